/*
 * Runs a table of values and format strings through platform::format, once for each decimal
 * separator a user may have. The expected texts are written for the point and converted for the
 * comma run, so each row is checked under both settings. The fixture forces the separator before a
 * test and resets it afterwards. Separate tests cover a parsed format applied with explicit
 * separators, and numbers at the limits of double.
 */
#include "platform/NumberFormat.h"
#include "platform/UserLocale.h"

#include <gtest/gtest.h>

#include <limits>

using platform::FormatConvention;
using platform::NumberFormat;
using platform::Variant;

namespace {

struct FormatCase {
    Variant value;
    const char *format;
    // Says how the format string is to be read, that is, which of "." and "," groups and which
    // marks the decimals. The separators in the output come from the user's setting instead.
    FormatConvention convention;
    const char *expectedWithPoint;   // as printed when the user's decimal separator is "."
};

// Some rows traced: 1.005 is slightly less in binary, but its 15-digit form is exactly 1.005, so
// it rounds to 1.01. The trailing comma in "#,##0," divides by a thousand, so 1234567 becomes
// 1234.567 and prints as 1,235. In "@@@&" the text "AB" fills the last two places and each unused
// @ prints a space, while an unused & prints nothing. In "0;;\"zero\"" the negative section is
// empty, so -7 falls back to the first section with a minus sign.
const FormatCase kCases[] = {
    // Grouping and fixed decimals, as the totals lines use them.
    {1150.25, "##,##0.00", FormatConvention::English, "1,150.25"},
    {0.0, "##,##0.00", FormatConvention::English, "0.00"},
    {1234567.891, "##,##0.00", FormatConvention::English, "1,234,567.89"},
    {999.999, "#,##0.00", FormatConvention::English, "1,000.00"},
    {123456789012345678.0, "#,##0", FormatConvention::English, "123,456,789,012,346,000"},
    {1.5, "#,##0.0000", FormatConvention::English, "1.5000"},
    // Half away from zero on the 15-digit decimal form, not on the binary value.
    {0.125, "0.00", FormatConvention::English, "0.13"},
    {1.005, "0.00", FormatConvention::English, "1.01"},
    {2.675, "0.00", FormatConvention::English, "2.68"},
    {9.995, "0.00", FormatConvention::English, "10.00"},
    {-0.125, "0.00", FormatConvention::English, "-0.13"},
    {0.0049, "0.00", FormatConvention::English, "0.00"},
    // A value that rounds to nothing is zero, not "-0.00".
    {-0.001, "0.00", FormatConvention::English, "0.00"},
    // One section: the sign comes before the format's own literal minus.
    {25.0, "-#,##0.00", FormatConvention::English, "-25.00"},
    {-25.0, "-#,##0.00", FormatConvention::English, "--25.00"},
    // The rate format stored for Romanian: "." groups, "," marks the decimals.
    {4.9755, "#.##0,0000 \"lei\"", FormatConvention::Romanian, "4.9755 lei"},
    {12345.5, "#.##0,0000 \"lei\"", FormatConvention::Romanian, "12,345.5000 lei"},
    {0.0, "#.##0,0000 \"lei\"", FormatConvention::Romanian, "0.0000 lei"},
    // Optional and required digits.
    {1.5, "0.##", FormatConvention::English, "1.5"},
    {1.0, "#.##", FormatConvention::English, "1."},
    {0.5, "#.##", FormatConvention::English, ".5"},
    {5.0, "000", FormatConvention::English, "005"},
    {12345.0, "00-000", FormatConvention::English, "12-345"},
    {1234567.0, "#,##0,", FormatConvention::English, "1,235"},
    {0.256, "0.0%", FormatConvention::English, "25.6%"},
    {3.0, "0 lei", FormatConvention::English, "3 lei"},
    {5.0, "\\$0", FormatConvention::English, "$5"},
    // Sections: positive;negative;zero;null.
    {-5.0, "0;(0)", FormatConvention::English, "(5)"},
    {-3.5, "0.0;0.0-", FormatConvention::English, "3.5-"},
    {0.0, "0;(0);\"zero\"", FormatConvention::English, "zero"},
    {-0.001, "0.00;(0.00);\"zero\"", FormatConvention::English, "zero"},
    {-7.0, "0;;\"zero\"", FormatConvention::English, "-7"},
    {Variant::null(), "0;-0;0;\"n/a\"", FormatConvention::English, "n/a"},
    // Texts: a currency code passes a number format; placeholders fill from the right.
    {"EUR", "#,##0.00", FormatConvention::English, "EUR"},
    {"EUR", "@@@&\" = \"", FormatConvention::English, " EUR = "},
    {"USDX", "@@@&\" = \"", FormatConvention::English, "USDX = "},
    {"AB", "@@@&\" = \"", FormatConvention::English, "  AB = "},
    {"ABCDEF", "@@@&", FormatConvention::English, "ABCDEF"},
    {"ab", ">@@", FormatConvention::English, "AB"},
    {"AB", "!@@@|", FormatConvention::English, "AB |"},
    {"AB", "!&&&|", FormatConvention::English, "AB|"},
    {12.5, "@@@@@@", FormatConvention::English, "  12.5"},
    // Null prints nothing, literals included; Empty likewise.
    {Variant::null(), "@@@&\" = \"", FormatConvention::English, ""},
    {Variant::null(), "#,##0.00", FormatConvention::English, ""},
    {Variant::null(), "#.##0,0000 \"lei\"", FormatConvention::Romanian, ""},
    {Variant::null(), "-#,##0.00", FormatConvention::English, ""},
    {Variant(), "0.00", FormatConvention::English, ""},
    // The general format.
    {12.5, "", FormatConvention::English, "12.5"},
    {0.1 + 0.2, "", FormatConvention::English, "0.3"},
    {"text", "", FormatConvention::English, "text"},
    {Variant::null(), "", FormatConvention::English, ""},
    // Boolean formats.
    {-1.0, "Yes/No", FormatConvention::English, "Yes"},
    {0.0, "Yes/No", FormatConvention::English, "No"},
    {true, "True/False", FormatConvention::English, "True"},
    {0.0, "on/off", FormatConvention::English, "Off"},
    {Variant::null(), "Yes/No", FormatConvention::English, ""},
};

// Swaps both characters in one pass, so "1,150.25" becomes "1.150,25"; two replacements in a row
// would merge them into one character. Literals are swapped too, so a row whose literal text holds
// a point or comma would get a wrong expectation in the comma run.
QString withComma(QString s)
{
    // The user's separators: "," for the decimals and "." for the groups.
    for (QChar &c : s) {
        if (c == u'.')
            c = u',';
        else if (c == u',')
            c = u'.';
    }
    return s;
}

class NumberFormatTest : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { platform::UserLocale::setForTests(GetParam()); }
    // The separator is set through a static call, not held by the fixture, so without the reset it
    // would remain in force for later tests.
    void TearDown() override { platform::UserLocale::reset(); }
};

TEST_P(NumberFormatTest, FormatsTable)
{
    const bool comma = GetParam() == u',';
    for (const FormatCase &c : kCases) {
        const QString expected = comma ? withComma(QString::fromUtf8(c.expectedWithPoint))
                                       : QString::fromUtf8(c.expectedWithPoint);
        const QString got = platform::format(c.value, QString::fromUtf8(c.format), c.convention);
        // The message names the value, format and separator because all rows share this one
        // assertion and the failing row could not be told otherwise.
        EXPECT_EQ(got, expected) << "value " << c.value.text().toStdString() << " format "
                                 << c.format << " decimal '" << char(GetParam().unicode()) << "'";
    }
}

TEST_P(NumberFormatTest, NumericTextIsFormattedAsItsNumber)
{
    // A text the regional conversion reads is a number; under the other
    // separator the same text is no number and passes unchanged.
    const QString userText = GetParam() == u',' ? QStringLiteral("1234,5") : QStringLiteral("1234.5");
    // With the comma set, "1234,5" is read as a number and grouped to "1.234,50", while "1234.5"
    // comes back as it is; with the point set, the roles are exchanged.
    const QString otherText = GetParam() == u',' ? QStringLiteral("1234.5") : QStringLiteral("1234,5");
    EXPECT_EQ(platform::format(userText, QStringLiteral("#,##0.00")),
              GetParam() == u',' ? QStringLiteral("1.234,50") : QStringLiteral("1,234.50"));
    EXPECT_EQ(platform::format(otherText, QStringLiteral("#,##0.00")), otherText);
}

// The lambda supplies words as test name suffixes, since GoogleTest allows only letters, digits
// and underscores there and "." or "," would be rejected.
INSTANTIATE_TEST_SUITE_P(Separators, NumberFormatTest, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const auto &info) { return info.param == u'.' ? "point" : "comma"; });

TEST(NumberFormat, ExplicitSeparatorsAndParsedFormatReuse)
{
    // The format is parsed once under the Romanian reading. The separators passed to apply decide
    // the output alone, so 1234.5 prints as "1.234,50" or "1,234.50" from the same object.
    const NumberFormat f(QStringLiteral("#.##0,00"), FormatConvention::Romanian);
    EXPECT_FALSE(f.isGeneral());
    EXPECT_EQ(f.formatText(), QStringLiteral("#.##0,00"));
    EXPECT_EQ(f.apply(1234.5, u',', u'.'), QStringLiteral("1.234,50"));
    EXPECT_EQ(f.apply(1234.5, u'.', u','), QStringLiteral("1,234.50"));
    const NumberFormat copy = f;
    // A copy formats on its own, and a format with one section puts the minus in front of the
    // number.
    EXPECT_EQ(copy.apply(-1234.5, u'.', u','), QStringLiteral("-1,234.50"));
    // A default-constructed format is the general one, the counterpart of the empty format string
    // in the table.
    EXPECT_TRUE(NumberFormat().isGeneral());
}

TEST(NumberFormat, GroupSeparatorFollowsTheDecimalSeparator)
{
    EXPECT_EQ(platform::groupSeparatorFor(u','), QChar(u'.'));
    EXPECT_EQ(platform::groupSeparatorFor(u'.'), QChar(u','));
}

TEST(NumberFormat, NonFiniteNumbersDoNotCrash)
{
    // Only the absence of an exception is required; the printed text is left open. 1e308 has 309
    // digits before the decimal point, which stresses grouping, and 1e-308 lies far below the four
    // decimals asked for.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_NO_THROW(platform::format(inf, QStringLiteral("#,##0.00")));
    EXPECT_NO_THROW(platform::format(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0.00")));
    EXPECT_NO_THROW(platform::format(1e308, QStringLiteral("#,##0.00")));
    EXPECT_NO_THROW(platform::format(1e-308, QStringLiteral("0.0000")));
}

} // namespace
