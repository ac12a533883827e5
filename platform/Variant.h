#pragma once
// The one value type of the system: what a field, a setting or a routine's
// argument may hold. Empty (never set), Null (missing data), Text or Number.
#include <QString>

#include <optional>

namespace platform {

class Variant {
public:
    enum class Kind { Empty, Null, Text, Number };

    Variant() = default;                       // Empty
    Variant(const QString &text) : kind_(Kind::Text), text_(text) {}
    Variant(const char *text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
    Variant(double number) : kind_(Kind::Number), number_(number) {}
    Variant(int number) : kind_(Kind::Number), number_(number) {}
    Variant(long long number) : kind_(Kind::Number), number_(double(number)) {}
    Variant(bool flag) : kind_(Kind::Number), number_(flag ? -1.0 : 0.0) {}  // platform True is -1

    static Variant null() { Variant v; v.kind_ = Kind::Null; return v; }
    static Variant empty() { return Variant(); }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumber() const { return kind_ == Kind::Number; }

    // Raw access; text() of a number is its number text, of Empty/Null "".
    QString text() const;
    double number() const { return number_; }

    // The platform's implicit conversion of a value to a number: numbers as they
    // are, Empty as 0, texts by the regional conversion; nullopt when it fails
    // (Null, or a text that is not a number).
    std::optional<double> toNumber() const;

    bool operator==(const Variant &other) const;

private:
    Kind kind_ = Kind::Empty;
    QString text_;
    double number_ = 0.0;
};

// The text of a number: at most 15 significant digits, the user's decimal
// separator, no thousands separator, no trailing zeros, never "-0".
QString numberText(double value);
// The same with an explicit decimal separator (for files written with ".").
QString numberText(double value, QChar decimalSeparator);

// The regional conversion: the user's decimal separator, blanks around allowed;
// nullopt for anything that is not a number.
// Taken: spaces and tabs around; an optional "+" or "-"; digits with at most one
// decimal separator (a digit on at least one side: "5", ",5", "5,"); an optional
// exponent "e"/"E" with optional sign and at least one digit. Refused: the
// other separator ("1.5" under ","), thousands grouping, blanks inside,
// currency signs, parentheses, a trailing sign, "inf"/"nan", a number too large
// for a double. One too small reads as 0.
std::optional<double> regionalNumber(const QString &text);
// The same with an explicit decimal separator.
std::optional<double> regionalNumber(const QString &text, QChar decimalSeparator);

// The leading-number reading: "." is always the decimal point, leading blanks
// are skipped, reading stops at the first character that does not fit ("12abc"
// gives 12), and a text with no number gives 0. Never fails.
// As the platform's Val: spaces, tabs and line feeds are skipped wherever they
// stand ("1 2" gives 12, "- 5" gives -5); an exponent may be written with e, E,
// d or D ("1e3" gives 1000; "1e" gives 1); "," ends the number ("1,5" gives 1).
// A number too large for a double gives an infinity of its sign; never "-0".
double leadingNumber(const QString &text);

} // namespace platform
