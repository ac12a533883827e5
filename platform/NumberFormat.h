#pragma once
// The platform's Format function: a value written through a format text.
//
// Syntax of a format text (one to four sections separated by ";"):
//   0      a digit; a leading or trailing zero is printed
//   #      a digit when there is one; no leading zeros, trailing decimal
//          zeros on "#" places are dropped ("0.##" gives "1.5" for 1.5)
//   .      the decimal point: the first "." of a section; every place after it
//          is a decimal. It is printed even when no decimal follows ("#." gives "1.")
//   ,      thousands grouping when it stands between digit places of the whole
//          part ("#,##0"); each "," right after the last whole place, before the
//          decimal point or the end, divides the value by 1000 instead ("#,," ).
//   %      the value times 100, and a "%" printed in its place
//   "..."  quoted text, printed as it stands
//   \c     the character c, printed as it stands
//   other characters (blanks, "-", "+", "(", ")", letters, ...) print as they stand
//   @      a character of a text, or a blank when the text has none left
//   &      a character of a text, or nothing
//   ! < >  in a text format: fill the places from the left instead of from the
//          right; lower case; upper case
//   Sections of a number format: positive;negative;zero;null. With one
//   section a negative value gets a "-" before the whole result (so
//   "-#,##0.00" prints 25 as "-25.00" and -25 as "--25.00"); with two or more
//   the negative section prints the absolute value and adds no sign. An empty
//   section takes the positive one's place. A value that rounds to zero at the
//   format's decimals counts as zero (no "-0.00").
//   Sections of a text format (one with "@" or "&"): text;null-or-empty.
//   The whole format "Yes/No", "True/False" or "On/Off" (any case) prints a
//   number as the second word when it is 0 and the first word otherwise.
//
// Values: a number is rounded to the format's decimals half away from zero on
// its decimal form of 15 significant digits (0.125 with "0.00" gives "0.13").
// A text that the regional conversion (Variant.h) reads is formatted as that
// number; any other text passes a number format unchanged (a currency code
// "EUR" with "#,##0.00" prints "EUR"). A number given to a text format is
// placed as its number text. Null and Empty print nothing, literals included;
// only a format that has a fourth (number) or second (text) section prints that
// section for them, as the platform does.
//
// No format text at all is the general format: numberText() for numbers, the
// text itself for texts, nothing for Null and Empty.
//
// Separators: a stored format is read in the convention of the locale it was
// stored for (FormatConvention). The output always uses the user's separators:
// the decimal separator of UserLocale, and as grouping "." when that separator
// is "," and "," otherwise. The user locale seam carries only the decimal
// separator, so the grouping follows from it; a system whose grouping is a
// blank still prints "." or ",".
//
// Not built (no layout or procedure of ours uses them): scientific notation
// ("E+", "e-": printed as plain characters), date and time formats, and the
// named number formats ("Fixed", "Standard", "Currency", "Percent", ...).
#include "platform/Variant.h"

#include <QChar>
#include <QString>

#include <memory>

namespace platform {

// How "," and "." of a stored format text are read.
enum class FormatConvention {
    English,    // English (United States), 1033: "." decimal point, "," grouping
    Romanian,   // Romanian, 1048: "," decimal point, "." grouping
};

class NumberFormat {
public:
    NumberFormat();   // the general format
    explicit NumberFormat(const QString &formatText,
                          FormatConvention stored = FormatConvention::English);
    NumberFormat(const NumberFormat &);
    NumberFormat &operator=(const NumberFormat &);
    NumberFormat(NumberFormat &&) noexcept;
    NumberFormat &operator=(NumberFormat &&) noexcept;
    ~NumberFormat();

    bool isGeneral() const;
    QString formatText() const;            // as given
    FormatConvention convention() const;

    // The value in the user's separators.
    QString apply(const Variant &value) const;
    // The same with explicit output separators.
    QString apply(const Variant &value, QChar decimalSeparator, QChar groupSeparator) const;

    struct Parsed;

private:
    QString text_;
    FormatConvention convention_ = FormatConvention::English;
    std::shared_ptr<const Parsed> parsed_;   // shared: a parsed format never changes
};

// Format(value, formatText): the platform's function, for the procedures.
QString format(const Variant &value, const QString &formatText,
               FormatConvention stored = FormatConvention::English);

// The grouping separator that goes with a decimal separator on output.
QChar groupSeparatorFor(QChar decimalSeparator);

} // namespace platform
