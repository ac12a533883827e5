/*
 * Prints a value by a format text whose sections stand between semicolons: positive, negative,
 * zero and Null for numbers; text, then Null or empty text, for texts. The format text is parsed
 * once, when a NumberFormat is built, into token lists that nothing changes afterwards. apply()
 * then branches on the kind of format: none, a named pair such as Yes/No, one for texts, or one
 * for numbers. For a number, formatNumber picks the section by sign, and renderNumber plans the
 * digit places, rounds in decimal and walks the tokens to print. The stored convention governs
 * only how the format text is read, not which separators are printed.
 */
#include "platform/NumberFormat.h"

#include "platform/UserLocale.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

// One token set serves both kinds of format. Digits, separators and percent act only in a number
// section, At to Upper only in a text section; tokenAsText gives back the character wherever a
// token is not active.
enum class Tok { Zero, Hash, Point, Comma, Percent, Literal, At, Amp, Bang, Lower, Upper };

struct Token {
    Tok type;
    QString text;   // literals only
};

struct Section {
    std::vector<Token> tokens;
    // Taken from the raw piece, so a section holding just a pair of quotes is not empty: 0;""
    // prints nothing for negatives, while 0; falls back to the first section with a minus sign.
    bool empty = true;   // nothing at all between the semicolons
};

enum class Named { None, YesNo, TrueFalse, OnOff };

} // namespace

// The defaults describe an empty format text. When general is false and named is None, sections
// holds at least one entry, which is why front() is used without a test.
struct NumberFormat::Parsed {
    bool general = true;
    Named named = Named::None;
    bool textFormat = false;
    std::vector<Section> sections;
};

namespace {

// Splits at ";" outside quotes and escapes, keeping the raw pieces.
QStringList splitSections(const QString &text)
{
    // Quotes and backslashes stay in the pieces because tokenize reads them again; both functions
    // must agree on what they protect. Inside quotes a backslash is an ordinary character, and
    // outside them it also keeps a following quote or semicolon from taking effect.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            cur += c;
            if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
            cur += c;
        } else if (c == u'\\' && i + 1 < text.size()) {
            cur += c;
            cur += text.at(++i);
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when it is blank, so the list has at least one entry, and "0;"
    // gives two pieces.
    out << cur;
    return out;
}

// Joins neighbouring literals into one token, so a run of plain characters such as " lei" is
// stored as a single text.
void addLiteral(std::vector<Token> &tokens, const QString &text)
{
    if (!tokens.empty() && tokens.back().type == Tok::Literal)
        tokens.back().text += text;
    else
        tokens.push_back({Tok::Literal, text});
}

Section tokenize(const QString &raw, FormatConvention convention)
{
    Section s;
    s.empty = raw.isEmpty();
    // A Romanian format writes the decimal point as "," and groups with ".":
    // read the two the other way round, outside quoted text.
    const QChar pointChar = convention == FormatConvention::Romanian ? u',' : u'.';
    const QChar commaChar = convention == FormatConvention::Romanian ? u'.' : u',';
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'"') {
            const int end = raw.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const int stop = end < 0 ? raw.size() : end;
            addLiteral(s.tokens, raw.mid(i + 1, stop - i - 1));
            // stop is the closing quote, and the loop's own increment steps past it.
            i = stop;
        } else if (c == u'\\') {
            // A backslash at the very end of the section has nothing to protect and leaves no
            // token.
            if (i + 1 < raw.size())
                addLiteral(s.tokens, QString(raw.at(++i)));
        } else if (c == u'0') {
            s.tokens.push_back({Tok::Zero, {}});
        } else if (c == u'#') {
            s.tokens.push_back({Tok::Hash, {}});
        } else if (c == pointChar) {
            s.tokens.push_back({Tok::Point, {}});
        } else if (c == commaChar) {
            s.tokens.push_back({Tok::Comma, {}});
        } else if (c == u'%') {
            s.tokens.push_back({Tok::Percent, {}});
        } else if (c == u'@') {
            s.tokens.push_back({Tok::At, {}});
        } else if (c == u'&') {
            s.tokens.push_back({Tok::Amp, {}});
        } else if (c == u'!') {
            s.tokens.push_back({Tok::Bang, {}});
        } else if (c == u'<') {
            s.tokens.push_back({Tok::Lower, {}});
        } else if (c == u'>') {
            s.tokens.push_back({Tok::Upper, {}});
        } else {
            addLiteral(s.tokens, QString(c));
        }
    }
    return s;
}

// The characters that mean something in a number section but only stand for
// themselves in a text section, and the other way round.
QString tokenAsText(const Token &t, FormatConvention convention)
{
    // Undoes the exchange of "," and "." made by tokenize, so a separator that turns out to be
    // plain text comes back as it was written.
    const bool ro = convention == FormatConvention::Romanian;
    switch (t.type) {
    case Tok::Zero: return QStringLiteral("0");
    case Tok::Hash: return QStringLiteral("#");
    case Tok::Point: return ro ? QStringLiteral(",") : QStringLiteral(".");
    case Tok::Comma: return ro ? QStringLiteral(".") : QStringLiteral(",");
    case Tok::Percent: return QStringLiteral("%");
    case Tok::At: return QStringLiteral("@");
    case Tok::Amp: return QStringLiteral("&");
    case Tok::Bang: return QStringLiteral("!");
    case Tok::Lower: return QStringLiteral("<");
    case Tok::Upper: return QStringLiteral(">");
    case Tok::Literal: return t.text;
    }
    return {};
}

bool isDigitTok(Tok t) { return t == Tok::Zero || t == Tok::Hash; }

// ---- rounding on the 15-digit decimal form ---------------------------------

struct Decimal {
    QString whole;      // without leading zeros; "" for zero
    QString fraction;   // exactly `decimals` digits
    bool isZero() const
    {
        for (QChar c : whole)
            if (c != u'0')
                return false;
        for (QChar c : fraction)
            if (c != u'0')
                return false;
        return true;
    }
};

// |value| rounded half away from zero to `decimals` places, computed on the
// value's 15 significant digits so that 0.125 (stored as 0.1249999...) rounds
// as the 0.125 the user typed.
Decimal roundDecimal(double value, int decimals)
{
    Decimal out;
    value = std::fabs(value);
    if (value == 0.0 || !std::isfinite(value)) {
        out.fraction = QString(decimals, u'0');
        return out;
    }
    char buf[64];
    // Fourteen decimals in exponent form give 15 significant digits, which hides the binary error:
    // 2.675 is stored slightly below that value but prints here as 2.67500000000000e+00, so two
    // decimals give 2.68.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // buf: d.dddddddddddddde[+-]XX
    QString digits;
    int i = 0;
    // Only digits are collected, so the decimal point character that the C locale makes snprintf
    // write has no influence.
    for (; buf[i] && buf[i] != 'e'; ++i)
        if (buf[i] >= '0' && buf[i] <= '9')
            digits += QChar(buf[i]);
    const int exponent = buf[i] == 'e' ? std::atoi(buf + i + 1) : 0;
    // digits[0] stands for 10^exponent; keep `keep` digits from the left.
    const int keep = exponent + 1 + decimals;
    std::vector<int> d;
    for (QChar c : digits)
        d.push_back(c.unicode() - '0');
    int pointPos = exponent + 1;   // digits before the decimal point
    if (keep < static_cast<int>(d.size())) {
        // With keep below zero even the first digit lies more than one place beyond the last
        // decimal, so the result is zero: 0.004 to one decimal has keep -1.
        if (keep < 0) {
            d.clear();
        } else {
            // keep may be 0 here: 0.7 without decimals keeps no digit, but its 7 rounds up, and
            // the carry below inserts the 1.
            const bool up = d[std::size_t(keep)] >= 5;
            d.resize(std::size_t(keep));
            if (up) {
                // The carry runs left through the nines. For 9.996 and two decimals 9, 9, 9 become
                // zeros, a 1 goes in front, and the point moves one place right, giving 10.00.
                int k = keep - 1;
                while (k >= 0 && d[std::size_t(k)] == 9) {
                    d[std::size_t(k)] = 0;
                    --k;
                }
                if (k >= 0) {
                    ++d[std::size_t(k)];
                } else {
                    d.insert(d.begin(), 1);
                    ++pointPos;
                }
            }
        }
    }
    // Lay the kept digits out around the decimal point.
    QString whole, fraction;
    // Places beyond the kept digits are filled with zeros, both for large values with more than 15
    // whole digits and for decimals that the value does not reach.
    for (int pos = 0; pos < pointPos; ++pos) {
        const int v = pos < static_cast<int>(d.size()) ? d[std::size_t(pos)] : 0;
        whole += QChar(u'0' + v);
    }
    for (int f = 0; f < decimals; ++f) {
        // pointPos is zero or negative for values below 0.1 or so; the places before the first
        // digit then read as zero. For 0.05 and two decimals pointPos is -1, so the fraction is
        // "05".
        const int pos = pointPos + f;
        const int v = (pos >= 0 && pos < static_cast<int>(d.size())) ? d[std::size_t(pos)] : 0;
        fraction += QChar(u'0' + v);
    }
    int lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    out.whole = whole.mid(lead);
    out.fraction = fraction;
    return out;
}

struct NumberPlan {
    int wholePlaces = 0;     // digit places before the point
    int minWhole = 0;        // places from the first "0" on
    int decimals = 0;
    bool grouping = false;
    int scaleThousands = 0;
    int percents = 0;
    bool hasPoint = false;
};

// Gathers everything that must be known before the first digit can be printed, since rounding and
// scaling depend on tokens to the right. Only the first point divides whole places from decimals;
// digit places after a second point still count as decimals.
NumberPlan planOf(const Section &s)
{
    NumberPlan p;
    const auto &t = s.tokens;
    std::size_t pointAt = t.size();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].type == Tok::Point) {
            pointAt = i;
            p.hasPoint = true;
            break;
        }
    bool seenZero = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i < pointAt && isDigitTok(t[i].type)) {
            ++p.wholePlaces;
            if (t[i].type == Tok::Zero)
                seenZero = true;
            // From the first "0" on, "#" places are padded as well: "#0#" has three whole places
            // and a minimum of two digits.
            if (seenZero)
                ++p.minWhole;
        } else if (i > pointAt && isDigitTok(t[i].type)) {
            ++p.decimals;
        } else if (t[i].type == Tok::Percent) {
            ++p.percents;
        }
    }
    // A "," between two whole places groups; one after the last whole place
    // (before the point or the end) scales by a thousand.
    for (std::size_t i = 0; i < pointAt; ++i) {
        if (t[i].type != Tok::Comma)
            continue;
        bool digitBefore = false, digitAfter = false;
        for (std::size_t j = 0; j < i; ++j)
            digitBefore = digitBefore || isDigitTok(t[j].type);
        for (std::size_t j = i + 1; j < pointAt; ++j)
            digitAfter = digitAfter || isDigitTok(t[j].type);
        // In "#,##0," the first comma groups and the last scales, so 1234567 prints as 1,235. A
        // comma before the first digit place does neither.
        if (digitBefore && digitAfter)
            p.grouping = true;
        else if (digitBefore)
            ++p.scaleThousands;
    }
    return p;
}

// Prints the magnitude only; the sign is left to the section's own text or to formatNumber.
// isZero, when given, receives whether the scaled value rounded to zero at this section's
// decimals.
QString renderNumber(const Section &s, double magnitude, QChar dec, QChar grp, bool *isZero)
{
    const NumberPlan p = planOf(s);
    // Scaling comes before rounding, because the decimals apply to the printed number: "0.0%"
    // prints 0.1234 as 12.3%.
    double x = std::fabs(magnitude);
    for (int i = 0; i < p.percents; ++i)
        x *= 100.0;
    for (int i = 0; i < p.scaleThousands; ++i)
        x /= 1000.0;
    const Decimal d = roundDecimal(x, p.decimals);
    if (isZero)
        *isZero = d.isZero();

    // Zero has no whole digits at this point, so "0" pads it to "0" while "#" prints nothing for
    // it.
    QString whole = d.whole;
    while (whole.size() < p.minWhole)
        whole.prepend(u'0');

    // Trailing decimal zeros on "#" places are dropped.
    std::vector<Tok> decPlaces;
    bool afterPoint = false;
    for (const Token &t : s.tokens) {
        if (t.type == Tok::Point && !afterPoint)
            afterPoint = true;
        else if (afterPoint && isDigitTok(t.type))
            decPlaces.push_back(t.type);
    }
    // decPlaces has one entry for each planned decimal, so both can be indexed alike. Dropping
    // stops at the first "0" place or nonzero digit: "0.0##" prints 1.5 as 1.5 and 1 as 1.0.
    int shownDecimals = p.decimals;
    while (shownDecimals > 0 && decPlaces[std::size_t(shownDecimals - 1)] == Tok::Hash
           && d.fraction.at(shownDecimals - 1) == u'0')
        --shownDecimals;

    QString out;
    const int len = whole.size();
    auto emitWholeDigit = [&](int index) {   // index from the left of `whole`
        out += whole.at(index);
        // The group separator depends on the digits still to come, not on where the commas stand
        // in the format.
        const int fromRight = len - 1 - index;
        if (p.grouping && fromRight > 0 && fromRight % 3 == 0)
            out += grp;
    };
    int wholeSeen = 0;
    int decSeen = 0;
    afterPoint = false;
    for (const Token &t : s.tokens) {
        switch (t.type) {
        case Tok::Zero:
        case Tok::Hash:
            if (!afterPoint) {
                const int place = wholeSeen++;                 // 0-based from the left
                // Digits are matched to places from the right. With "#,##0" and 1234567 the first
                // place prints 1,234, and the other three print 567; with 5 the first three places
                // find no digit and print nothing.
                const int fromRight = p.wholePlaces - 1 - place;
                if (place == 0) {
                    // The first place takes every digit the format has no place for.
                    for (int i = 0; i <= len - 1 - fromRight; ++i)
                        emitWholeDigit(i);
                } else if (len - 1 - fromRight >= 0) {
                    emitWholeDigit(len - 1 - fromRight);
                }
            } else {
                const int place = decSeen++;
                if (place < shownDecimals)
                    out += d.fraction.at(place);
            }
            break;
        case Tok::Point:
            if (!afterPoint) {
                afterPoint = true;
                // With ".00" no token would otherwise print the whole digits, and 12.5 would lose
                // its 12; here it gives 12.50.
                if (p.wholePlaces == 0)
                    out += whole;   // no whole places: the digits still print
                out += dec;
            } else {
                out += dec;
            }
            break;
        // Its effect is already in the plan, as grouping or scaling.
        case Tok::Comma:
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::Literal:
            out += t.text;
            break;
        default:   // text placeholders stand for themselves in a number section
            // The convention passed has no influence here, since only separators depend on it and
            // these are handled above.
            out += tokenAsText(t, FormatConvention::English);
            break;
        }
    }
    return out;
}

// The first pass applies the case change to the whole value, wherever "<" or ">" stands, and
// counts the places; the second fills them. Places fill from the right unless "!" is present.
QString renderText(const Section &s, QString value)
{
    bool leftToRight = false;
    int places = 0;
    for (const Token &t : s.tokens) {
        if (t.type == Tok::Bang)
            leftToRight = true;
        else if (t.type == Tok::Lower)
            value = value.toLower();
        else if (t.type == Tok::Upper)
            value = value.toUpper();
        else if (t.type == Tok::At || t.type == Tok::Amp)
            ++places;
    }
    // Measured after the case change, as upper-casing can lengthen a text ("ß" becomes "SS").
    const int len = value.size();
    QString out;
    int place = 0;
    for (const Token &t : s.tokens) {
        switch (t.type) {
        case Tok::At:
        case Tok::Amp: {
            QString piece;
            if (leftToRight) {
                if (place < len)
                    piece = value.at(place);
                if (place == places - 1 && len > places)
                    piece += value.mid(places);   // what has no place follows the last
            } else {
                // Negative while the value is shorter than the places left: "ab" in "@@@@" gives
                // -2, -1, 0, 1, so two blanks come first. "abcdef" starts at 2, and the first
                // place prints "abc".
                const int index = len - places + place;
                if (place == 0 && index > 0)
                    piece = value.left(index);    // what has no place precedes the first
                if (index >= 0)
                    piece += value.at(index);
            }
            // An unfilled "@" holds its place with a blank, an unfilled "&" vanishes.
            if (piece.isEmpty() && t.type == Tok::At)
                piece = QStringLiteral(" ");
            out += piece;
            ++place;
            break;
        }
        case Tok::Bang:
        case Tok::Lower:
        case Tok::Upper:
            break;
        case Tok::Literal:
            out += t.text;
            break;
        default:
            out += tokenAsText(t, FormatConvention::English);
            break;
        }
    }
    return out;
}

std::shared_ptr<const NumberFormat::Parsed> parseFormat(const QString &text, FormatConvention conv)
{
    auto p = std::make_shared<NumberFormat::Parsed>();
    if (text.isEmpty())
        return p;
    p->general = false;
    // Named formats are recognised regardless of case and of blanks around them; any other text is
    // tokenized untrimmed, so its outer blanks are printed.
    const QString lower = text.trimmed().toLower();
    if (lower == u"yes/no")
        p->named = Named::YesNo;
    else if (lower == u"true/false")
        p->named = Named::TrueFalse;
    else if (lower == u"on/off")
        p->named = Named::OnOff;
    if (p->named != Named::None)
        return p;
    for (const QString &raw : splitSections(text))
        p->sections.push_back(tokenize(raw, conv));
    // The first section decides whether the whole format is one for texts.
    for (const Token &t : p->sections.front().tokens)
        if (t.type == Tok::At || t.type == Tok::Amp)
            p->textFormat = true;
    // A section's characters keep the meaning of its own kind of format.
    if (p->textFormat) {
        // Folding these into literals lets renderText print them unchanged, with "," and "." as
        // written in the stored convention. It has to follow the test above, as the kind is known
        // only once the first section is tokenized.
        for (Section &s : p->sections) {
            std::vector<Token> fixed;
            for (const Token &t : s.tokens) {
                if (isDigitTok(t.type) || t.type == Tok::Point || t.type == Tok::Comma
                    || t.type == Tok::Percent)
                    addLiteral(fixed, tokenAsText(t, conv));
                else
                    fixed.push_back(t);
            }
            s.tokens = std::move(fixed);
        }
    }
    return p;
}

QString namedText(Named named, bool truth)
{
    switch (named) {
    case Named::YesNo: return truth ? QStringLiteral("Yes") : QStringLiteral("No");
    case Named::TrueFalse: return truth ? QStringLiteral("True") : QStringLiteral("False");
    case Named::OnOff: return truth ? QStringLiteral("On") : QStringLiteral("Off");
    case Named::None: break;
    }
    return {};
}

// Treats a section left blank like one that is absent, so the caller falls back in the same way
// for both.
const Section *usable(const std::vector<Section> &sections, std::size_t index)
{
    if (index < sections.size() && !sections[index].empty)
        return &sections[index];
    return nullptr;
}

QString formatNumber(const NumberFormat::Parsed &p, double v, QChar dec, QChar grp)
{
    const Section &positive = p.sections.front();
    const Section *negative = usable(p.sections, 1);
    const Section *zero = usable(p.sections, 2);

    // Zero without a section of its own prints through the positive one, so "0.00" gives 0.00.
    auto asZero = [&]() {
        if (zero)
            return renderNumber(*zero, 0.0, dec, grp, nullptr);
        return renderNumber(positive, 0.0, dec, grp, nullptr);
    };
    if (v == 0.0)
        return asZero();
    bool roundedZero = false;
    QString out;
    if (v > 0) {
        out = renderNumber(positive, v, dec, grp, &roundedZero);
    } else if (negative) {
        // No minus sign is added, as a negative section shows the sign in its own way: "0;(0)"
        // prints -5 as (5).
        out = renderNumber(*negative, v, dec, grp, &roundedZero);
    } else {
        out = QStringLiteral("-") + renderNumber(positive, v, dec, grp, &roundedZero);
    }
    // A value that the format's decimals round to nothing prints as zero,
    // never as "-0.00".
    if (roundedZero)
        return asZero();
    return out;
}

} // namespace

// The two separators always differ: a decimal comma groups with a point, and any other decimal
// separator groups with a comma.
QChar groupSeparatorFor(QChar decimalSeparator)
{
    return decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
}

NumberFormat::NumberFormat() : parsed_(parseFormat(QString(), FormatConvention::English)) {}

NumberFormat::NumberFormat(const QString &formatText, FormatConvention stored)
    : text_(formatText), convention_(stored), parsed_(parseFormat(formatText, stored))
{
}

NumberFormat::NumberFormat(const NumberFormat &) = default;
NumberFormat &NumberFormat::operator=(const NumberFormat &) = default;
NumberFormat::NumberFormat(NumberFormat &&) noexcept = default;
NumberFormat &NumberFormat::operator=(NumberFormat &&) noexcept = default;
NumberFormat::~NumberFormat() = default;

// A moved-from object has no parsed form left and then behaves as one without a format.
bool NumberFormat::isGeneral() const { return !parsed_ || parsed_->general; }
QString NumberFormat::formatText() const { return text_; }
FormatConvention NumberFormat::convention() const { return convention_; }

QString NumberFormat::apply(const Variant &value) const
{
    // Asked for on each call rather than kept in the object.
    const QChar dec = UserLocale::decimalSeparator();
    return apply(value, dec, groupSeparatorFor(dec));
}

QString NumberFormat::apply(const Variant &value, QChar dec, QChar grp) const
{
    // Without a format a number prints plainly, a text passes as it is, and Null or Empty gives an
    // empty string.
    if (isGeneral()) {
        if (value.isNumber())
            return numberText(value.number(), dec);
        if (value.isText())
            return value.text();
        return {};
    }
    const Parsed &p = *parsed_;
    const bool missing = value.isNull() || value.isEmpty();

    if (p.named != Named::None) {
        if (missing)
            return {};
        std::optional<double> n;
        if (value.isNumber())
            n = value.number();
        else
            n = regionalNumber(value.text());
        // A text that does not read as a number is returned unchanged; otherwise any value but
        // zero takes the first word of the pair.
        if (!n)
            return value.text();
        return namedText(p.named, *n != 0.0);
    }

    if (p.textFormat) {
        // Null, Empty and an empty text share the second section. Without one, Null and Empty
        // print nothing, but an empty text still goes through the first section, where each "@"
        // becomes a blank.
        if (missing || (value.isText() && value.text().isEmpty())) {
            if (const Section *second = usable(p.sections, 1))
                return renderText(*second, QString());
            if (missing)
                return {};
        }
        const QString text = value.isNumber() ? numberText(value.number(), dec) : value.text();
        return renderText(p.sections.front(), text);
    }

    if (missing) {
        // The fourth section is rendered with zero, so digit places in it print as they would for
        // 0.
        if (const Section *nullSection = usable(p.sections, 3))
            return renderNumber(*nullSection, 0.0, dec, grp, nullptr);
        return {};
    }
    std::optional<double> n;
    if (value.isNumber())
        n = value.number();
    else
        n = regionalNumber(value.text());
    if (!n)
        return value.text();   // a text that is no number passes unchanged
    // Infinity and NaN must leave here, because roundDecimal would turn them into zeros.
    if (!std::isfinite(*n))
        return numberText(*n, dec);
    return formatNumber(p, *n, dec, grp);
}

QString format(const Variant &value, const QString &formatText, FormatConvention stored)
{
    // The format text is parsed again on each call; code that prints many values by one format can
    // keep a NumberFormat instead.
    return NumberFormat(formatText, stored).apply(value);
}

} // namespace platform
