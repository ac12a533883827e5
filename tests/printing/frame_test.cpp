// What every complementary layout does alike, case by case over the table of
// the layouts (SheetLayouts.h): each prints its fixture at its places under
// "." and ",", follows the value-element setting, prints its sheets in
// ascending ordonare, closes with the statistical total, prints the same DVV
// the same way twice, and says when there is nothing to print.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"

#include <gtest/gtest.h>

#include <string>

using platform::Variant;
using printtest::DvvFolder;
using printtest::Printed;
using printtest::Row;
using printtest::SheetLayout;

namespace {

using printtest::shownText;

// The table holds functions, so taking a layout means calling its description function. There is
// no range check: mod must lie in 0 to 7, which the parameter lists of the suites below keep to.
const SheetLayout &layoutNumber(int mod)
{
    using Description = const SheetLayout &(*)();
    static const Description all[] = {&printtest::sheetLayout0, &printtest::sheetLayout1, &printtest::sheetLayout2,
                                      &printtest::sheetLayout3, &printtest::sheetLayout4, &printtest::sheetLayout5,
                                      &printtest::sheetLayout6, &printtest::sheetLayout7};
    return all[mod]();
}

// Starts the generated case names, as in Layout3. gtest wants these names unique within a suite
// and made of letters, digits and underscores.
std::string layoutName(int mod) { return "Layout" + std::to_string(mod); }

// ---- Under "." and "," --------------------------------------------------------

class FrameLocale : public ::testing::TestWithParam<std::tuple<int, char>> {};

} // namespace

// Compares the text of each listed control with the one written down for the separator in use,
// then its position where the layout asks for that.
TEST_P(FrameLocale, PrintsEveryDataFieldAtItsPlace)
{
    const auto [mod, separator] = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    // Stands before the fixture is arranged and printed, and stays in scope for the layout's own
    // check at the end.
    printtest::SeparatorLocale locale(separator);
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    l.arrange(dvv);
    const Printed p = printtest::printSheets(mod, dvv, "locale");
    ASSERT_TRUE(p.ok);
    // Stops here on a wrong page count, since the loops below read the PDF by page number.
    ASSERT_EQ(printtest::pageCount(p.pdf), l.pages);
    for (const printtest::Shown &s : l.shows) {
        SCOPED_TRACE((s.section + " " + s.control + " page " + QString::number(s.page)).toStdString());
        // Both texts are written out in the table, so neither is derived from the other by
        // swapping separators.
        const QString expected = separator == '.' ? s.point : s.comma;
        EXPECT_EQ(shownText(mod, p, s.page, s.control, s.section), expected);
        // A control expected to be empty leaves no text on the page whose edge could be measured.
        if (l.everyEdge && !expected.isEmpty())
            printtest::expectAtItsEdge(printtest::designOf(mod), p, s.page, s.section, s.control, printtest::kLeft,
                                       printtest::sectionTop(mod, s.section));
    }
    // These places are checked whether or not everyEdge is set, so a layout can name just the
    // controls whose edge matters.
    for (const printtest::Edge &e : l.edges)
        printtest::expectAtItsEdge(printtest::designOf(mod), p, e.page, e.section, e.control, printtest::kLeft,
                                   printtest::sectionTop(mod, e.section));
    if (l.ownLocale)
        l.ownLocale(p, separator);
}

// Eight layouts under two separators make 16 cases.
INSTANTIATE_TEST_SUITE_P(Layouts, FrameLocale,
                         ::testing::Combine(::testing::Range(0, 8), ::testing::Values('.', ',')),
                         [](const auto &info) {
                             // The separator is spelled out because '.' and ',' are not allowed in
                             // a gtest case name.
                             return layoutName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// ---- The value-element setting ------------------------------------------------

namespace {

// A text for ElementeDeValoare and whether the value elements must print under it.
struct Setting {
    const char *text;
    bool shown;
};

// Letter case aside, only "DA" shows the value elements.
const Setting kSettings[] = {{"DA", true}, {"da", true},  {"Da", true},   {"dA", true},  {"NU", false},
                             {"", false},  {"DA ", false}, {" DA", false}, {"DA.", false}};

// The parameters are the layout number and an index into kSettings.
class FrameSwitch : public ::testing::TestWithParam<std::tuple<int, int>> {};


} // namespace

TEST_P(FrameSwitch, ValueElementsFollowTheSetting)
{
    const auto [mod, index] = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    const Setting &setting = kSettings[index];
    // Must be set, because the loop below calls it for the controls it goes through.
    ASSERT_TRUE(l.switched);
    printtest::SeparatorLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    l.arrange(dvv);
    // Set after arrange and before the print, so the fixture cannot replace the text being tested.
    ElementeDeValoare = QString::fromLatin1(setting.text);
    const Printed p = printtest::printSheets(mod, dvv, "switch");
    ASSERT_TRUE(p.ok);
    for (const printtest::Shown &s : l.shows) {
        SCOPED_TRACE((s.section + " " + s.control).toStdString());
        // Both conditions are needed: under "NU" a switched control must be empty, while the
        // others must still print their usual text. An empty text in the table also matches the
        // null QString, as Qt compares the two as equal.
        const bool hidden = l.switched(s.control) && !setting.shown;
        EXPECT_EQ(shownText(mod, p, s.page, s.control, s.section), hidden ? QString() : s.point);
    }
    if (l.closingLine) {
        // Checks just presence: text under "da", none under "DA ". The wording and the amount are
        // left to FrameTotal.
        EXPECT_EQ(shownText(mod, p, l.pages, "Suma_Total", "Section5").isEmpty(), !setting.shown);
    }
    if (l.ownSwitch)
        l.ownSwitch(p, setting.shown);
}

// Seven layouts by nine settings make 63 cases.
INSTANTIATE_TEST_SUITE_P(Layouts, FrameSwitch,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5, 6),
                                            ::testing::Range(0, int(std::size(kSettings)))),
                         [](const auto &info) {
                             // The index stands in for the setting text, since "" or "DA." could
                             // not be part of a case name.
                             return layoutName(std::get<0>(info.param)) + "_Setting" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- Ascending ordonare ---------------------------------------------------------

namespace {

class FrameOrder : public ::testing::TestWithParam<int> {};

} // namespace

// The fixture comes from arrangeOrder, and orderArticles holds the article numbers expected on
// each page, in printing order.
TEST_P(FrameOrder, SheetsPrintInAscendingOrdonareWithTheirArticleNumbers)
{
    const int mod = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    printtest::SeparatorLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    ASSERT_TRUE(l.arrangeOrder);
    l.arrangeOrder(dvv);
    const Printed p = printtest::printSheets(mod, dvv, "order");
    ASSERT_TRUE(p.ok);
    // One page is expected for each row of orderArticles, so the assertion below keeps the page
    // loop inside both the table and the PDF.
    const int pages = int(l.orderArticles.size());
    ASSERT_EQ(printtest::pageCount(p.pdf), pages);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // Pages and slots count from 1 and the table from 0: page 2, slot 3 is compared with
        // orderArticles[1][2].
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(shownText(mod, p, page, QString("Articol_%1").arg(slot)), l.orderArticles[page - 1][slot - 1]);
        if (l.markOnEveryPage) {
            // The mark is the letter M and the layout number, so layout 3 must show M3.
            EXPECT_EQ(shownText(mod, p, page, "Fel"), QString("M%1").arg(mod));
        }
    }
    if (l.ownOrder)
        l.ownOrder(p);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameOrder,
                         ::testing::Values(0, 1, 2, 3, 4, 7),
                         [](const auto &info) { return layoutName(info.param); });

// ---- The closing line -------------------------------------------------------------

namespace {

// One row of the closing-line table, with the values to store and the line they must add up to.
struct TotalCase {
    char separator;
    // The position in the inner list gives the slot. A list shorter than three leaves the later
    // slots out of the row, whereas Variant::null() stores a null in its slot.
    std::vector<std::vector<Variant>> sheets;   // statistical values per sheet
    const char *line;
};

// Nulls add nothing: 100 + 50.25 + 1000 gives 1,150.25 over two sheets, and sheets with nothing
// but nulls still print 0.00. 1234567.125 + 0.005 gives 1234567.13, and a further sheet holding a
// null leaves that unchanged.
const TotalCase kTotals[] = {
    {'.', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1,150.25"},
    {',', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1.150,25"},
    {'.', {{Variant::null(), Variant::null(), Variant::null()}}, "TOTAL DVV IN LEI : 0.00"},
    {',', {{Variant::null()}, {Variant::null()}}, "TOTAL DVV IN LEI : 0,00"},
    {'.', {{1234567.891}}, "TOTAL DVV IN LEI : 1,234,567.89"},
    {',', {{1234567.125, 0.005}}, "TOTAL DVV IN LEI : 1.234.567,13"},
    {',', {{1234567.125, 0.005}, {Variant::null()}}, "TOTAL DVV IN LEI : 1.234.567,13"},
};

class FrameTotal : public ::testing::TestWithParam<std::tuple<int, int>> {};

} // namespace

// Builds one sheet per inner list and reads the total from the report footer.
TEST_P(FrameTotal, ClosingLineAddsEveryStatisticalValue)
{
    const auto [mod, index] = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    const TotalCase &c = kTotals[index];
    ASSERT_TRUE(l.closingLine);
    printtest::SeparatorLocale locale(c.separator);
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Optional preparation by the layout, run while the folder has no sheets from this test yet.
    if (l.beforeTotals)
        l.beforeTotals(dvv);
    int ordonare = 1;
    for (const auto &values : c.sheets) {
        Row r = printtest::sheet(ordonare, QString("%1;").arg(ordonare));
        // Slot names count from 1, so values[0] goes to Valoare_Statistica_1.
        for (int slot = 1; slot <= int(values.size()); ++slot)
            r.append({QString("Valoare_Statistica_%1").arg(slot), values[slot - 1]});
        dvv.addSheet(r);
        // Moves on by three, the number of slots on a sheet: the second sheet has ordonare 4 and
        // article "4;".
        ordonare += 3;
    }
    const Printed p = printtest::printSheets(mod, dvv, "total");
    ASSERT_TRUE(p.ok);
    const int pages = printtest::pageCount(p.pdf);
    // One page per sheet also means that the footer must not spill over onto a page of its own.
    ASSERT_EQ(pages, int(c.sheets.size()));
    // The report footer follows the last band, on the last page only.
    EXPECT_EQ(shownText(mod, p, pages, "Suma_Total", "Section5"), QString::fromLatin1(c.line));
    // Searches the whole page text instead of the control's place, so a total printed elsewhere on
    // an earlier page is found too. With a single sheet there is no earlier page and the loop does
    // not run.
    for (int page = 1; page < pages; ++page)
        EXPECT_FALSE(printtest::pageText(p.pdf, page).contains("TOTAL DVV"));
}

// Five layouts by seven rows of kTotals make 35 cases.
INSTANTIATE_TEST_SUITE_P(Layouts, FrameTotal,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 7),
                                            ::testing::Range(0, int(std::size(kTotals)))),
                         [](const auto &info) {
                             return layoutName(std::get<0>(info.param)) + "_Case" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- Total B --------------------------------------------------------------------------

namespace {

// Freight, insurance and other costs in lei of a slot, and the Total B that
// slot prints: the sum in bani, halves to even, whatever binary noise the sum
// leaves (-0.57 + 0.28 + 0.38 is 0.0900000000000001 in binary; 0.1 + 0.02 +
// 0.005 reads 0.125).
struct TotalBCase {
    double freight, insurance, other;
    // The expected text for each separator. Unlike the closing line it has no thousands separator:
    // 1806.88, not 1,806.88.
    const char *point, *comma;
};

// The second and third rows are ties that round in opposite directions: 1000.5 + 800.25 + 6.125 is
// 1806.875 and goes up to the even 88, while 0.125 goes down to the even 12.
const TotalBCase kTotalB[] = {
    {-0.57, 0.28, 0.38, "0.09", "0,09"},
    {1000.5, 800.25, 6.125, "1806.88", "1806,88"},
    {0.1, 0.02, 0.005, "0.12", "0,12"},
};

class FrameTotalB : public ::testing::TestWithParam<std::tuple<int, char>> {};

} // namespace

// Puts all three rows of kTotalB on one sheet, the first in slot 1, so a slot that took its
// neighbour's amounts would show a different total.
TEST_P(FrameTotalB, TotalBIsTheSumInBani)
{
    const auto [mod, separator] = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    printtest::SeparatorLocale locale(separator);
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    if (l.beforeTotals)
        l.beforeTotals(dvv);
    Row r = printtest::sheet(1, "1;2;3;");
    for (int slot = 1; slot <= 3; ++slot) {
        const TotalBCase &c = kTotalB[slot - 1];
        r += {{QString("Incarc_Ext_Suma_Lei_%1").arg(slot), c.freight},
              {QString("Asig_Ext_Suma_Lei_%1").arg(slot), c.insurance},
              {QString("Alte_Cost_Suma_Lei_%1").arg(slot), c.other}};
    }
    dvv.addSheet(r);
    const Printed p = printtest::printSheets(mod, dvv, "totalb");
    ASSERT_TRUE(p.ok);
    for (int slot = 1; slot <= 3; ++slot) {
        const TotalBCase &c = kTotalB[slot - 1];
        EXPECT_EQ(shownText(mod, p, 1, QString("Aduna_%1").arg(slot)),
                  QString::fromLatin1(separator == '.' ? c.point : c.comma))
            << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameTotalB,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5, 7), ::testing::Values('.', ',')),
                         [](const auto &info) {
                             return layoutName(std::get<0>(info.param))
                                    + (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// ---- The same DVV twice -------------------------------------------------------------

namespace {

// Compares two prints word by word, in the order the words were read. The size check guards the
// indexing below; when it fails it leaves just this function, and the calling test goes on.
void expectSamePage(const Printed &a, const Printed &b)
{
    ASSERT_EQ(a.words.size(), b.words.size());
    for (std::size_t i = 0; i < a.words.size(); ++i) {
        EXPECT_EQ(a.words[i].text, b.words[i].text);
        // Positions may differ by up to 0.5, whereas the texts must be identical.
        EXPECT_NEAR(a.words[i].xMin, b.words[i].xMin, 0.5);
        EXPECT_NEAR(a.words[i].yMin, b.words[i].yMin, 0.5);
    }
}

class FrameTwice : public ::testing::TestWithParam<int> {};

} // namespace

// What one run moves, captions or hides, the next starts again from the design.
TEST_P(FrameTwice, SameDvvPrintsTheSamePageTwice)
{
    const int mod = GetParam();
    const SheetLayout &l = layoutNumber(mod);
    printtest::SeparatorLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    l.arrange(dvv);
    // Positioning is added just for layouts that supply some, so that a control moved by the first
    // run would show up as a shift in the second.
    if (!l.positioning.isEmpty())
        dvv.addPositioning(l.positioning);
    const Printed first = printtest::printSheets(mod, dvv, "first");
    const Printed second = printtest::printSheets(mod, dvv, "second");
    ASSERT_TRUE(first.ok && second.ok);
    expectSamePage(first, second);
    // A hidden run leaves nothing hidden for the next one.
    ElementeDeValoare = "NU";
    // This run is not compared here. It serves to hide the value elements before the next run, and
    // is handed to the layout's own check below.
    const Printed hidden = printtest::printSheets(mod, dvv, "hidden");
    // Must come before the last print, which is compared with the first one and so needs the value
    // elements shown again.
    ElementeDeValoare = "DA";
    const Printed again = printtest::printSheets(mod, dvv, "again");
    ASSERT_TRUE(hidden.ok && again.ok);
    expectSamePage(first, again);
    if (l.ownTwice)
        l.ownTwice(first, hidden, again);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameTwice, ::testing::Range(0, 8),
                         [](const auto &info) { return layoutName(info.param); });

// ---- Nothing to print ---------------------------------------------------------------

namespace {

class FrameEmpty : public ::testing::TestWithParam<int> {};

} // namespace

// No sheet, and no totals file either: the empty check comes before anything is read.
TEST_P(FrameEmpty, EmptyDvvSaysNothingToPrint)
{
    ASSERT_TRUE(layoutNumber(GetParam()).emptyCheck);
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // The scripted dialogs take the message in place of a user, and record what was asked.
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    // The lookup takes the layout number as text and returns the print procedure; the second pair
    // of parentheses runs it.
    Procedura_Pagini_Restul(QString::number(GetParam()))();
    // Exactly one request means that the message appeared and no print dialog came before or after
    // it.
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameEmpty,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 7),
                         [](const auto &info) { return layoutName(info.param); });
