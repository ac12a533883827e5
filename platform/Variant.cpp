#include "platform/Variant.h"

#include "platform/UserLocale.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// An ASCII number ("-12.5e3") as a double. from_chars is used because it
// ignores the C library's locale, which Qt sets from the environment.
// Overflow gives an infinity, underflow 0.
double parseAscii(const std::string &s, bool *overflow = nullptr)
{
    if (overflow)
        *overflow = false;
    double value = 0.0;
    const char *first = s.data();
    const char *last = s.data() + s.size();
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Decide between too large and too small by where the first significant
        // digit stands once the exponent is applied.
        const bool negative = !s.empty() && s[0] == '-';
        std::size_t i = (negative || (!s.empty() && s[0] == '+')) ? 1 : 0;
        long long magnitude = 0;
        bool seenPoint = false, seenSignificant = false;
        for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
            if (s[i] == '.') { seenPoint = true; continue; }
            if (s[i] != '0')
                seenSignificant = true;
            if (!seenPoint && seenSignificant)
                ++magnitude;
            else if (seenPoint && !seenSignificant)
                --magnitude;
        }
        long long exponent = 0;
        if (i < s.size()) {
            // Exponents are bounded by the caller's digit limit, so this cannot overflow.
            exponent = std::atoll(s.c_str() + i + 1);
        }
        if (magnitude + exponent > 0) {
            if (overflow)
                *overflow = true;
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        }
        return 0.0;
    }
    if (r.ec != std::errc())
        return 0.0;
    return value == 0.0 ? 0.0 : value;   // no -0
}

// "e" and the exponent, its leading zeros already dropped. An exponent of more
// than six digits over- or underflows whatever the mantissa, so it is capped
// to keep the arithmetic in parseAscii small.
std::string exponentText(const std::string &sign, const std::string &digits)
{
    if (digits.empty())
        return "e0";
    if (digits.size() > 6)
        return "e" + sign + "999999";
    return "e" + sign + digits;
}

} // namespace

QString Variant::text() const
{
    switch (kind_) {
    case Kind::Text:
        return text_;
    case Kind::Number:
        return numberText(number_);
    case Kind::Empty:
    case Kind::Null:
        break;
    }
    return QString();
}

std::optional<double> Variant::toNumber() const
{
    switch (kind_) {
    case Kind::Number:
        return number_;
    case Kind::Empty:
        return 0.0;
    case Kind::Text:
        return regionalNumber(text_);
    case Kind::Null:
        break;
    }
    return std::nullopt;
}

bool Variant::operator==(const Variant &other) const
{
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::Text:
        return text_ == other.text_;
    case Kind::Number:
        return number_ == other.number_;
    case Kind::Empty:
    case Kind::Null:
        break;
    }
    return true;
}

QString numberText(double value) { return numberText(value, UserLocale::decimalSeparator()); }

QString numberText(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0.0)
        return QStringLiteral("0");   // covers -0
    // 15 significant digits hide the binary representation error (0.1 + 0.2
    // shows as 0.3), as the platform's own number text does; %g already drops
    // trailing zeros and the point.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString out;
    out.reserve(24);
    for (const char *p = buf; *p; ++p) {
        if (*p == '.') {
            out += decimalSeparator;
        } else if (*p == 'e') {
            // The platform writes exponents as E+20, E-07.
            out += QLatin1Char('E');
            ++p;
            out += QLatin1Char(*p);   // the sign
            ++p;
            std::string digits = p;
            while (digits.size() > 2 && digits[0] == '0')
                digits.erase(0, 1);
            while (digits.size() < 2)
                digits.insert(0, 1, '0');
            out += QString::fromLatin1(digits.c_str());
            break;
        } else {
            out += QLatin1Char(*p);
        }
    }
    if (out == QLatin1String("-0"))
        return QStringLiteral("0");
    return out;
}

std::optional<double> regionalNumber(const QString &text)
{
    return regionalNumber(text, UserLocale::decimalSeparator());
}

std::optional<double> regionalNumber(const QString &text, QChar separator)
{
    // Kept strict on purpose: only the given decimal separator, no grouping,
    // no currency signs or parentheses. A "1.234,5" or a "1,5" under a "."
    // locale must fail loudly instead of becoming another number.
    qsizetype i = 0, end = text.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    if (i == end)
        return std::nullopt;

    std::string ascii;
    ascii.reserve(std::size_t(end - i) + 1);
    if (text[i] == u'+' || text[i] == u'-') {
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            ascii += char(c.unicode());
            ++mantissaDigits;
        } else if (c == separator && !seenSeparator) {
            ascii += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        std::string sign;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                sign = "-";
            ++i;
        }
        std::string digits;
        bool anyDigit = false;
        for (; i < end && isAsciiDigit(text[i]); ++i) {
            anyDigit = true;
            if (digits.empty() && text[i] == u'0')
                continue;   // leading zeros
            digits += char(text[i].unicode());
        }
        if (!anyDigit)
            return std::nullopt;   // "1e", "1e+"
        ascii += exponentText(sign, digits);
    }
    if (i != end)
        return std::nullopt;
    bool overflow = false;
    const double value = parseAscii(ascii, &overflow);
    if (overflow)
        return std::nullopt;
    return value;
}

double leadingNumber(const QString &text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand ("1 2" reads
    // 12), as the platform's Val does; any other character ends the number.
    auto skipped = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < n && skipped(text[i]))
            ++i;
    };
    std::string ascii;
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    int digits = 0;
    bool seenPoint = false;
    for (;;) {
        skip();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            ascii += char(c.unicode());
            ++digits;
        } else if (c == u'.' && !seenPoint) {
            ascii += '.';
            seenPoint = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return 0.0;
    skip();
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        auto skipAt = [&] {
            while (j < n && skipped(text[j]))
                ++j;
        };
        skipAt();
        std::string sign;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            if (text[j] == u'-')
                sign = "-";
            ++j;
        }
        std::string digits;
        bool anyDigit = false;
        for (;;) {
            skipAt();
            if (j >= n || !isAsciiDigit(text[j]))
                break;
            anyDigit = true;
            if (!(digits.empty() && text[j] == u'0'))
                digits += char(text[j].unicode());
            ++j;
        }
        if (anyDigit)
            ascii += exponentText(sign, digits);
    }
    return parseAscii(ascii);
}

} // namespace platform
