/*
 * Checks the conversions between numbers and text, and the Variant that carries either. The number
 * tests derive from UnderSeparator and run twice, since the decimal separator comes from
 * process-wide user settings that the fixture pins and then resets. They contrast two readers:
 * regionalNumber demands that the whole text be a number in the user's format, while leadingNumber
 * takes what it can from the start, with a point, and never fails. The last two tests cover
 * equality between kinds and the settings themselves.
 */
#include "platform/UserLocale.h"
#include "platform/Variant.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Variant;

namespace {

// Every number-sensitive case runs once with "." and once with "," as the
// user's decimal separator; "$" in a case stands for the separator in force.
class UnderSeparator : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { platform::UserLocale::setForTests(GetParam()); }
    // The pinned separator holds for the whole process, so without the reset it would leak into
    // the tests that follow.
    void TearDown() override { platform::UserLocale::reset(); }

    // Makes one table serve both runs: "12$5" becomes 12.5 in one and 12,5 in the other.
    QString sep(const char *text) const
    {
        QString s = QString::fromUtf8(text);
        s.replace(QLatin1Char('$'), GetParam());
        return s;
    }
    QChar other() const { return GetParam() == u'.' ? QLatin1Char(',') : QLatin1Char('.'); }
};

// Names the two runs in the test list. Such a name may hold just letters, digits and underscores,
// so the separator itself cannot be used.
std::string name(const ::testing::TestParamInfo<QChar> &info)
{
    return info.param == u'.' ? "Point" : "Comma";
}

// ---- number text ----------------------------------------------------------

class NumberText : public UnderSeparator {};

TEST_P(NumberText, FifteenDigitsUserSeparatorNoGrouping)
{
    struct Case { double value; const char *text; };
    // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and prints as 0.3. The form changes at both ends: 999999999999999 is
    // still written out while 1e15 takes an exponent, and 0.0001 is written out while 0.00001
    // becomes 1E-05. The exponent has a sign and at least two digits.
    const Case cases[] = {
        {0.1 + 0.2, "0$3"},
        {12.5, "12$5"},
        {-2.5, "-2$5"},
        {100.0, "100"},
        {1234567.891, "1234567$891"},
        {1.0 / 3.0, "0$333333333333333"},
        {2.0 / 3.0, "0$666666666666667"},
        {12.50, "12$5"},
        {4.8765, "4$8765"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1$23456789012346E+17"},
        {0.0001, "0$0001"},
        {0.00001, "1E-05"},
        {-1.5e-20, "-1$5E-20"},
        {1e300, "1E+300"},
        {1.005 * 1000, "1005"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::numberText(c.value), sep(c.text)) << c.text;
}

TEST_P(NumberText, NeverMinusZero)
{
    EXPECT_EQ(platform::numberText(-0.0), "0");
    EXPECT_EQ(platform::numberText(0.0), "0");
    EXPECT_EQ(platform::numberText(-1e-16 + 1e-16), "0");
    EXPECT_EQ(Variant(-0.0).text(), "0");
}

TEST_P(NumberText, ExplicitSeparatorIgnoresTheUsers)
{
    EXPECT_EQ(platform::numberText(12.5, QLatin1Char('.')), "12.5");
    EXPECT_EQ(platform::numberText(12.5, QLatin1Char(',')), "12,5");
}

TEST_P(NumberText, RoundTripsThroughRegionalConversion)
{
    for (double v : {0.1 + 0.2, -1234.5678, 1e-7, 6.02214076e23, 1.0 / 7.0}) {
        // Both directions use the separator pinned by the fixture, so the text must be readable
        // under either one.
        const auto back = platform::regionalNumber(platform::numberText(v));
        ASSERT_TRUE(back.has_value()) << v;
        // 15 digits: equal up to the last representable decimal digit
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-14) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberText, ::testing::Values(QChar(u'.'), QChar(u',')), name);

// ---- regional conversion ----------------------------------------------------

class RegionalNumber : public UnderSeparator {};

TEST_P(RegionalNumber, ReadsTheUsersFormat)
{
    struct Case { const char *text; double value; };
    // Blanks and tabs around the number are ignored, and digits may be missing on one side of the
    // separator. A number too small for a double becomes 0.
    const Case cases[] = {
        {"12$5", 12.5},      {"  12$5  ", 12.5}, {"\t7\t", 7},      {"-3", -3},
        {"+3", 3},           {"1e3", 1000},      {"1$5E-2", 0.015}, {"$5", 0.5},
        {"5$", 5},           {"007", 7},         {"-0", 0},         {"1e-400", 0},
        {"12345$67", 12345.67}, {"1E+0005", 1e5},
    };
    for (const Case &c : cases) {
        const auto v = platform::regionalNumber(sep(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    // Needs its own check, because the comparison above treats -0 and 0 as equal.
    EXPECT_FALSE(std::signbit(*platform::regionalNumber(QStringLiteral("-0"))));
}

TEST_P(RegionalNumber, FailsOnAnythingElse)
{
    // Blanks inside a number are refused, and so is an exponent without digits. A number too large
    // (1e999) fails, although one too small was accepted as 0. The "$" alone becomes a lone
    // separator.
    const char *cases[] = {
        "", "   ", "abc", "12abc", "1 2", "--1", "+-1", "1e", "1e+", "e5", "$", "-", "1e999",
        "1$2$3", "0x10", "inf", "nan", "1 000", "(5)", "5-", "12 $5", "\xD9\xA3" /* Arabic-Indic 3 */,
    };
    for (const char *c : cases)
        EXPECT_FALSE(platform::regionalNumber(sep(c)).has_value()) << c;
}

TEST_P(RegionalNumber, TheOtherSeparatorIsNotADecimalPoint)
{
    // Kept strict: "1.5" under a "," locale (or "1,5" under ".") is not 1.5,
    // and neither is a grouped number of either convention.
    EXPECT_FALSE(platform::regionalNumber(QStringLiteral("1") + other() + QStringLiteral("5")).has_value());
    // Each of these two texts contains both signs, so it fails whichever one is the decimal
    // separator.
    EXPECT_FALSE(platform::regionalNumber(QStringLiteral("1.234,5")).has_value());
    EXPECT_FALSE(platform::regionalNumber(QStringLiteral("1,234.5")).has_value());
}

TEST_P(RegionalNumber, VariantToNumber)
{
    // Empty counts as 0 but null has no number. The same line is drawn for text below: an empty
    // string is not an empty Variant and does not convert.
    EXPECT_EQ(Variant().toNumber(), 0.0);
    EXPECT_FALSE(Variant::null().toNumber().has_value());
    EXPECT_EQ(Variant(2.5).toNumber(), 2.5);
    // True is -1, not 1.
    EXPECT_EQ(Variant(true).toNumber(), -1.0);
    EXPECT_EQ(Variant(sep(" 2$5 ")).toNumber(), 2.5);
    EXPECT_FALSE(Variant(QStringLiteral("")).toNumber().has_value());
    EXPECT_FALSE(Variant(QStringLiteral("EUR")).toNumber().has_value());
}

TEST_P(RegionalNumber, VariantTextOfANumberUsesTheUsersSeparator)
{
    EXPECT_EQ(Variant(0.1 + 0.2).text(), sep("0$3"));
    EXPECT_EQ(Variant(7).text(), "7");
    EXPECT_EQ(Variant().text(), "");
    EXPECT_EQ(Variant::null().text(), "");
    EXPECT_EQ(Variant("x").text(), "x");
}

INSTANTIATE_TEST_SUITE_P(Separators, RegionalNumber, ::testing::Values(QChar(u'.'), QChar(u',')), name);

// ---- leading-number reading ------------------------------------------------

class LeadingNumber : public UnderSeparator {};

TEST_P(LeadingNumber, ReadsWithAPointWhateverTheUserHas)
{
    struct Case { const char *text; double value; };
    // Blanks, tabs and line feeds are skipped even between digits, so " 1 2 3" is 123, but a
    // carriage return stops the reading. An exponent may be written with "d", and one without
    // digits is ignored: "1e+" is 1. The "$" is not replaced in this table, so it is just a
    // character that is no number.
    const Case cases[] = {
        {"12abc", 12},    {"1 2", 12},      {" 1 2 3", 123},  {"  -3.5xyz", -3.5},
        {"1,5", 1},       {"abc", 0},       {"", 0},          {"1e3", 1000},
        {"1E-2", 0.01},   {"1d2", 100},     {"1e", 1},        {"1e+", 1},
        {"1ex", 1},       {".5", 0.5},      {"-.5", -0.5},    {"1.2.3", 1.2},
        {"\t\n 7", 7},    {"\r7", 0},       {"+5", 5},        {"--5", 0},
        {"- 5", -5},      {"1 e 3", 1000},  {"12.50", 12.5},  {"0012", 12},
        {"12.5 ", 12.5},  {"1.5e2x", 150},  {"$", 0},         {"-", 0},
        {"1e-400", 0},    {"3 . 5", 3.5},   {"1e0003", 1000}, {"12%", 12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(platform::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_P(LeadingNumber, NeverFailsNeverMinusZero)
{
    // A sign without a value, or before a zero, must not leave a negative zero behind.
    EXPECT_FALSE(std::signbit(platform::leadingNumber(QStringLiteral("-0"))));
    EXPECT_FALSE(std::signbit(platform::leadingNumber(QStringLiteral("-abc"))));
    // Overflow gives infinity here, where regionalNumber reports a failure.
    EXPECT_TRUE(std::isinf(platform::leadingNumber(QStringLiteral("1e400"))));
    EXPECT_LT(platform::leadingNumber(QStringLiteral("-1e400")), 0);
    const QString manyDigits = QString(5000, QLatin1Char('9'));
    EXPECT_TRUE(std::isinf(platform::leadingNumber(manyDigits)));
    EXPECT_DOUBLE_EQ(platform::leadingNumber(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + "1"), 0.0);
    // The exponent itself is too long for an integer type, and must still end as infinity rather
    // than wrap around.
    EXPECT_DOUBLE_EQ(platform::leadingNumber(QStringLiteral("1e99999999999999999999")),
                     std::numeric_limits<double>::infinity());
}

INSTANTIATE_TEST_SUITE_P(Separators, LeadingNumber, ::testing::Values(QChar(u'.'), QChar(u',')), name);

TEST(VariantValue, KindsAndEquality)
{
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_TRUE(Variant("a").isText());
    EXPECT_TRUE(Variant(1).isNumber());
    EXPECT_EQ(Variant(), Variant::empty());
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_NE(Variant(), Variant::null());
    // Values of different kinds are unequal even if their text would be the same; nothing is
    // converted for the comparison. An integer and a double are the same kind, as the next line
    // shows.
    EXPECT_NE(Variant("1"), Variant(1));
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(""), Variant());
}

TEST(UserLocaleSeam, PinAndReset)
{
    // Here the two formats are pinned along with the separator; the fixture above passes just the
    // separator.
    platform::UserLocale::setForTests(QLatin1Char(','), QStringLiteral("dd/MM/yyyy"), QStringLiteral("H:mm"));
    EXPECT_EQ(platform::UserLocale::decimalSeparator(), u',');
    EXPECT_EQ(platform::UserLocale::shortDateFormat(), "dd/MM/yyyy");
    EXPECT_EQ(platform::UserLocale::longTimeFormat(), "H:mm");
    // Everything after this reads the system's settings again, so the checks below avoid exact
    // values.
    platform::UserLocale::reset();
    // The system's own settings: test processes run under C.UTF-8.
    EXPECT_FALSE(platform::UserLocale::decimalSeparator().isNull());
    EXPECT_FALSE(platform::UserLocale::longTimeFormat().contains(QLatin1Char('t')));
}

} // namespace
