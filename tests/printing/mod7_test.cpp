// The complementary pages in layout 7: the sheets, then the block of the DVV's
// totals from the totals file, printed through the scripted print dialog to a
// PDF file and read back as a reader gets them.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/TextFile.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using platform::Variant;
using printtest::DvvFolder;
using printtest::Expect;
using printtest::Printed;
using printtest::Row;
using printtest::shownText;
using printtest::sheet;
using printtest::SheetLayout;
using printtest::writeTotals;

namespace {

using Locale = printtest::SeparatorLocale;

QStringList fullTotals()
{
    QStringList l = {
        "1200.50", "EUR", "4.8765", "1", "5851.84",     //
        "20.56", "EUR", "4.8765", "1", "100.25",        //
        "8.88", "USD", "4.5", "0.5", "20",              //
        "3", "HUF", "1.2345", "100", "0.04",            //
        "65.83", "EUR", "4.8765", "1", "321.00",        //
        "2.10", "EUR", "4.9", "1", "10.25",
    };
    // Six groups fill 30 lines; blanks bring the list to 60, the most the print accepts. One line
    // more is the "sixty-one lines" failure.
    while (l.size() < 60)
        l << QString();
    return l;
}

// The totals layout reads no rate or unit of an element: amount, currency and lei.
Row element(const char *stem, const char *currencyStem, int slot, double amount, const char *currency, double lei)
{
    const QString s = QString::number(slot);
    const QString e = QString::fromLatin1(stem);
    const QString c = QString::fromLatin1(currencyStem);
    // The amount may sit under another stem than the currency and the lei: insurance has
    // Asig_Suma_Valuta_1 beside Asig_Ext_Moneda_1 and Asig_Ext_Suma_Lei_1. The other elements pass
    // the same stem twice.
    return {{e + "Suma_Valuta_" + s, amount}, {c + "Moneda_" + s, currency}, {c + "Suma_Lei_" + s, lei}};
}

// Three articles: the first with every value element, the second with its
// own currencies, the third without insurance.
Row firstSheet()
{
    // The amounts are chosen so that each printed sum can be worked out by hand: Total B of
    // article 1 is 1219.13 + 0 + 0.25 = 1219.38, that of article 2 is 452.25 + 45 + 90 = 587.25.
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    // The invoice value in lei (1234.5 x 4.8765) is set apart from the 6625.34 of the slot, so the
    // sheet shows whether Val_Fact_Suma_Lei_1 and Valoare_Statistica_1 read their own columns. In
    // articles 2 and 3 the two are equal.
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 250, "EUR", 1219.13);
    r += element("Asig_", "Asig_Ext_", 1, 0, "EUR", 0);
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "HUF", 0.25);
    r += element("Deduceri_", "Deduceri_", 1, 25, "USD", 112.5);
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += element("Incarc_Ext_", "Incarc_Ext_", 2, 100.5, "USD", 452.25);
    r += element("Asig_", "Asig_Ext_", 2, 10, "USD", 45);
    r += element("Alte_Cost_", "Alte_Cost_", 2, 20, "USD", 90);
    // The rate here is for 100 units: 12000 / 100 x 1.2345 = 148.14.
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    // The freight differs in currency (7) and in lei (100.5), and the box Incarc_Ext_Suma_Lei_3
    // must show the 7. No insurance column is set for this article, which leaves its Total B blank
    // although freight and other costs have lei.
    r += {{"Incarc_Ext_Suma_Lei_3", 100.5}, {"Alte_Cost_Suma_Lei_3", 20}, {"Incarc_Ext_Suma_Valuta_3", 7}};
    return r;
}

// The section and the control must exist in layout 7, as the pointer found is dereferenced at
// once. The reference points into the design and is not a copy.
const platform::ReportControlDesign &design(const QString &section, const QString &name)
{
    return *printtest::controlDesign(printtest::designOf(7), section, name);
}

// Every text box of the sheet, with what it shows.
const Expect kSheet[] = {
    {"Articol_1", "1", "1"},
    {"Articol_2", "2", "2"},
    {"Articol_3", "3", "3"},
    {"Val_Fact_Rata", "1", "1"},
    {"Val_Fact_Moneda", "EUR", "EUR"},
    {"Val_Fact_Curs", "4.8765", "4,8765"},
    {"Val_Fact_Suma_Valuta_1", "1,234.50", "1.234,50"},
    {"Val_Fact_Suma_Valuta_2", "99.00", "99,00"},
    {"Val_Fact_Suma_Valuta_3", "12,000.00", "12.000,00"},
    {"Val_Fact_Suma_Lei_1", "6020.04", "6020,04"},
    {"Val_Fact_Suma_Lei_2", "445.5", "445,5"},
    {"Val_Fact_Suma_Lei_3", "148.14", "148,14"},
    // Box 17 and the deductions in their currency, Total B and C in lei.
    {"Incarc_Ext_Suma_Lei_1", "250", "250"},
    {"Asig_Ext_Suma_Lei_1", "0", "0"},
    {"Alte_Cost_Suma_Lei_1", "20", "20"},
    {"Aduna_1", "1219.38", "1219,38"},
    {"Deduceri_Suma_Lei_1", "25", "25"},
    {"Scade_1", "112.5", "112,5"},
    {"Valoare_Statistica_1", "6625.34", "6625,34"},
    {"Incarc_Ext_Suma_Lei_2", "100.5", "100,5"},
    {"Asig_Ext_Suma_Lei_2", "10", "10"},
    {"Alte_Cost_Suma_Lei_2", "20", "20"},
    {"Aduna_2", "587.25", "587,25"},
    {"Deduceri_Suma_Lei_2", "", ""},
    {"Scade_2", "", ""},
    {"Valoare_Statistica_2", "445.5", "445,5"},
    {"Incarc_Ext_Suma_Lei_3", "7", "7"},
    {"Asig_Ext_Suma_Lei_3", "", ""},
    {"Aduna_3", "", ""},   // a blank insurance in lei leaves Total B blank
    {"Valoare_Statistica_3", "148.14", "148,14"},
    // One currency per row, the first article's, whatever the others use.
    {"Incarc_Ext_Moneda_1", "EUR", "EUR"},
    {"Asig_Ext_Moneda_1", "EUR", "EUR"},
    {"Alte_Cost_Moneda_1", "HUF", "HUF"},
    {"Deduceri_Moneda_1", "USD", "USD"},
    // Nothing of ours writes the internal freight.
    {"Incarc_Int_Suma_Lei_1", "", ""},
    {"Incarc_Int_Moneda_1", "", ""},
};

// The footer block from fullTotals().
const Expect kFooter[] = {
    {"Suma_1", "1200.50 EUR", "1200.50 EUR"},
    {"Suma_1_LEI", "5851.84 LEI", "5851.84 LEI"},
    {"Curs_1", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    {"Suma_2", "20.56 EUR", "20.56 EUR"},
    {"Suma_2_LEI", "100.25 LEI", "100.25 LEI"},
    {"Curs_2", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    {"Suma_3", "8.88 USD", "8.88 USD"},
    {"Suma_3_LEI", "20 LEI", "20 LEI"},
    {"Curs_3", "0.5 USD = 4.5 LEI", "0,5 USD = 4.5 LEI"},
    {"Suma_4", "3 HUF", "3 HUF"},
    {"Suma_4_LEI", "0.04 LEI", "0.04 LEI"},
    {"Curs_4", "100 HUF = 1.2345 LEI", "100 HUF = 1.2345 LEI"},
    {"Suma_5", "65.83 EUR", "65.83 EUR"},
    {"Suma_5_LEI", "321.00 LEI", "321.00 LEI"},
    {"Curs_5", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    {"Suma_6", "2.10 EUR", "2.10 EUR"},
    {"Suma_6_LEI", "10.25 LEI", "10.25 LEI"},
    {"Curs_6", "1 EUR = 4.9 LEI", "1 EUR = 4.9 LEI"},
    {"Suma_Total", "TOTAL DVV IN LEI : 7,218.98", "TOTAL DVV IN LEI : 7.218,98"},
    {"Fel", "M7", "M7"},
};

} // namespace

// Without the value elements the block still closes the last sheet only.
TEST(Layout7, TheTotalsBlockClosesTheLastSheetAlsoWithoutValueElements)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Borrows the four sheets and the totals file of the shared layout description, hence the four
    // pages expected below.
    printtest::sheetLayout7().arrangeOrder(dvv);
    ElementeDeValoare = "NU";
    const Printed p = printtest::printSheets(7, dvv, "NU");
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 4);
    // The same check as for the order of the sheets: the block's texts on page 4, and blanks in
    // their places on pages 1 to 3.
    printtest::sheetLayout7().ownOrder(p);
}

namespace {

// One content of the totals file and what some footer labels must then show. The lines are a
// function, so the list is built when the test runs and not when the cases are registered.
struct FileCase {
    const char *what;
    std::function<QStringList()> lines;
    std::vector<std::pair<const char *, const char *>> shown;   // footer label, text ("." separator)
};

class Layout7File : public ::testing::TestWithParam<FileCase> {};

// The number counts from 1, as the print's own messages do, and must lie between 1 and 60.
// withLine(24, "x") replaces index 23, the unit of element 5.
QStringList withLine(int number, const QString &text)
{
    QStringList l = fullTotals();
    l[number - 1] = text;
    return l;
}

} // namespace

TEST_P(Layout7File, TheBlockPrintsWhatTheFileHolds)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // A single sheet makes page 1 also the last page, the one that carries the block.
    dvv.addSheet(firstSheet());
    writeTotals(dvv, GetParam().lines());
    const Printed p = printtest::printSheets(7, dvv);
    ASSERT_TRUE(p.ok);
    for (const auto &[control, text] : GetParam().shown) {
        SCOPED_TRACE(control);
        // The section is named because these labels stand in the totals block and not in the
        // detail band, where shownText looks when no section is given.
        EXPECT_EQ(shownText(7, p, 1, control, "Section5"), QString::fromUtf8(text));
    }
}

// A missing amount or rate leaves a gap, while a missing unit prints as 1: the first 12 lines end
// after the amount and currency of element 3, which gives "1 USD = LEI". The total does not come
// from the file. Even when that is empty it is the sum of the statistical values of the sheet,
// 6625.34 + 445.5 + 148.14 = 7218.98.
INSTANTIATE_TEST_SUITE_P(
    Files, Layout7File,
    ::testing::Values(
        FileCase{"empty file", [] { return QStringList(); },
                 {{"Suma_1", ""}, {"Suma_1_LEI", "LEI"}, {"Curs_1", "1 = LEI"}, {"Suma_5_LEI", "LEI"},
                  {"Curs_6", "1 = LEI"}, {"Fel", "M7"}, {"Suma_Total", "TOTAL DVV IN LEI : 7,218.98"}}},
        FileCase{"empty internal freight", [] { return withLine(25, ""); }, {{"Suma_5_LEI", "LEI"}}},
        // No line of the block is summed here: it prints as written.
        FileCase{"amounts as written", [] { return withLine(30, "1,234.5 lei"); }, {{"Suma_6_LEI", "1,234.5 lei LEI"}}},
        FileCase{"currency one blank", [] { return withLine(7, " "); },
                 {{"Suma_2", "20.56"}, {"Curs_2", "1 = 4.8765 LEI"}}},
        FileCase{"fewer lines", [] { return fullTotals().mid(0, 12); },
                 {{"Suma_3", "8.88 USD"}, {"Curs_3", "1 USD = LEI"}, {"Suma_3_LEI", "LEI"}, {"Suma_2_LEI", "100.25 LEI"}}}),
    [](const auto &info) {
        // GoogleTest takes no spaces in the name of a case, so "empty file" becomes "empty_file".
        // A new case needs a text that is unique and otherwise made of letters, digits and
        // underscores.
        QString n = QString::fromLatin1(info.param.what);
        n.replace(' ', '_');
        return n.toStdString();
    });

namespace {

// The arrange step runs after the sheet has been added, so it can still alter the table. The
// reason is only a part of the message, since the full text may hold a path that changes from run
// to run.
struct FailureCase {
    const char *what;
    std::function<void(DvvFolder &)> arrange;
    const char *reasonContains;
};

class Layout7Failure : public ::testing::TestWithParam<FailureCase> {};

} // namespace

// Without a totals file the sheets do not print either: the print stops, says
// why, and nothing comes out.
TEST_P(Layout7Failure, ShowsTheReasonAndPrintsNothing)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    GetParam().arrange(dvv);
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
    // Exactly one answer is queued, for the one message expected; the last check of the test
    // confirms that it was used.
    peek->script().answerMessage();
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_7();
    // The previous answerer goes back before the first assertion, because a failing ASSERT leaves
    // the test at once and the later tests would otherwise inherit this script.
    platform::Dialogs::setAnswerer(previous);
    const QStringList texts = peek->script().messageTexts();
    // This has to be an ASSERT: the checks after it read texts[0].
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QString::fromUtf8(GetParam().reasonContains))) << texts[0].toStdString();
    // The failure must come before the print dialog is opened, not after the user has already
    // chosen a printer.
    EXPECT_EQ(peek->printDialogs(), 0);
    EXPECT_EQ(peek->script().pendingAnswers(), 0u);
}

// The cases are named by index because their descriptions hold characters, such as the hyphen of
// "sixty-one", that a test name cannot have. Inserting a case therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Failures, Layout7Failure,
    ::testing::Values(FailureCase{"missing file", [](DvvFolder &) {}, "53\r\nFisierul nu a fost gasit: "},
                      FailureCase{"sixty-one lines", [](DvvFolder &d) { writeTotals(d, fullTotals() << "61"); },
                                  "mai mult de 60 de linii"},
                      FailureCase{"unit in letters", [](DvvFolder &d) { writeTotals(d, withLine(24, "x")); },
                                  "Linia 24 a fisierului"},
                      FailureCase{"a column the table lacks",
                                  [](DvvFolder &d) {
                                      // A complete totals file is written first, so that the
                                      // dropped column is the only thing left to fail.
                                      writeTotals(d, fullTotals());
                                      d.execute("ALTER TABLE Articole_3 DROP COLUMN Incarc_Int_Moneda_1");
                                  },
                                  "Incarc_Int_Moneda_1"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout7, InternalFreightPrintsWhenTheDatabaseHoldsIt)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    Row r = firstSheet();
    // These columns are spelled with a small v in "valuta". Article 2 gets no amount, so its box
    // must stay blank between two filled ones.
    r += {{"Incarc_Int_Suma_valuta_1", 12.5}, {"Incarc_Int_Suma_valuta_3", 3}, {"Incarc_Int_Moneda_1", "RON"}};
    dvv.addSheet(r);
    writeTotals(dvv, fullTotals());
    const Printed p = printtest::printSheets(7, dvv);
    ASSERT_TRUE(p.ok);
    // The boxes named Suma_Lei show the amounts in currency here too, 12.5 and 3, as those of the
    // external freight do.
    EXPECT_EQ(shownText(7, p, 1, "Incarc_Int_Suma_Lei_1"), "12.5");
    EXPECT_EQ(shownText(7, p, 1, "Incarc_Int_Suma_Lei_2"), "");
    EXPECT_EQ(shownText(7, p, 1, "Incarc_Int_Suma_Lei_3"), "3");
    EXPECT_EQ(shownText(7, p, 1, "Incarc_Int_Moneda_1"), "RON");
}

TEST(Layout7, PositioningMovesControlsOfTheSheet)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    writeTotals(dvv, fullTotals());
    // The deductions onto the empty row of the internal freight; a heading of
    // the totals block renamed; a row of layout 6 changes nothing here.
    dvv.addPositioning({{"Mod", 7}, {"Controale", "Deduceri_Suma_Lei_1"}, {"Top_pozitie", "Incarc_Int_Suma_Lei_1"},
                        {"Label", "Label36"}, {"Sectiunea", "Section5"}, {"Valoare_Label", "VALUTA"}});
    // Were the layout number ignored, this row would lift the mark Fel from its own top, 2565, to
    // that of Curs_5, 2310, and the last check of the test would miss it.
    dvv.addPositioning({{"Mod", 6}, {"Controale", "Fel"}, {"Top_pozitie", "Curs_5"}});
    const Printed p = printtest::printSheets(7, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(shownText(7, p, 1, "Label36", "Section5"), "VALUTA");
    // This is the place in the design, before any positioning, so it serves both as the old place
    // to find empty and as the source of the left edge, width and height, which the move keeps.
    const printtest::Place d = printtest::placeIn(7, "Deduceri_Suma_Lei_1");
    // The row of the internal freight starts at 9420 in the detail band. Only the top of the box
    // is taken from there.
    const double top = printtest::sectionTop(7) + 9420 + 20;
    EXPECT_EQ(printtest::textIn(p.words, 1, d.left, top, d.width, d.height), "25");
    // The value must be gone from its old row, or it would have been printed twice rather than
    // moved.
    EXPECT_EQ(printtest::textIn(p.words, 1, d.left, d.top, d.width, d.height), "");
    EXPECT_EQ(shownText(7, p, 1, "Fel", "Section5"), "M7");
}

// The layout as the form has it: its bands, its controls, and the boxes of
// the sheet and of the totals block where the form has them.
TEST(Layout7, LayoutHoldsTheSheetAndTheTotalsBlock)
{
    const platform::ReportLayout &l = printtest::designOf(7);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    // The order counts as well as the heights, since the loop compares band by band. A height of 0
    // is a band that is present but takes no room.
    const std::pair<const char *, int> bands[] = {{"Section4", 0}, {"Section2", 360}, {"Detaliu", 11625},
                                                  {"Section3", 0}, {"Section5", 2940}};
    ASSERT_EQ(l.sections.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, bands[i].first);
        EXPECT_EQ(l.sections[i].height, bands[i].second);
    }
    // The section must exist, as the result of findSection is used without a test for null.
    auto count = [&](const char *section, platform::ReportControlKind kind) {
        const auto &cs = l.findSection(section)->controls;
        return std::count_if(cs.begin(), cs.end(), [&](const auto &c) { return c.kind == kind; });
    };
    EXPECT_EQ(count("Detaliu", platform::ReportControlKind::TextBox), 41);
    EXPECT_EQ(count("Detaliu", platform::ReportControlKind::Label), 39);
    EXPECT_EQ(count("Detaliu", platform::ReportControlKind::Line), 36);
    EXPECT_EQ(count("Section5", platform::ReportControlKind::Label), 34);
    EXPECT_EQ(count("Section5", platform::ReportControlKind::Line), 10);
    EXPECT_EQ(count("Section5", platform::ReportControlKind::TextBox), 0);
    EXPECT_EQ(count("Section2", platform::ReportControlKind::Label), 3);

    struct Box {
        const char *section;
        const char *name;
        int left, top, width, height;
        const char *format;
    };
    // The numbers are left, top, width and height in twips, measured from the band and not from
    // the page. Articol_3 ends at 8715 + 1695 = 10410, inside the layout's width of 10530.
    const Box boxes[] = {
        {"Detaliu", "Articol_3", 8715, 480, 1695, 255, ""},
        {"Detaliu", "Val_Fact_Suma_Valuta_2", 6990, 1365, 1695, 255, "#,##0.00"},
        {"Detaliu", "Val_Fact_Curs", 3945, 1890, 870, 225, "#,##0.0000"},
        {"Detaliu", "Incarc_Ext_Suma_Lei_3", 8745, 7335, 1665, 240, ""},
        {"Detaliu", "Asig_Ext_Suma_Lei_1", 5235, 7980, 1680, 240, ""},
        {"Detaliu", "Deduceri_Suma_Lei_2", 7005, 8565, 1695, 255, ""},
        {"Detaliu", "Incarc_Int_Suma_Lei_3", 8805, 9420, 1665, 255, ""},
        {"Detaliu", "Scade_3", 8685, 10020, 1695, 285, ""},
        {"Detaliu", "Incarc_Int_Moneda_1", 4680, 9435, 495, 240, ""},
        {"Detaliu", "Deduceri_Moneda_1", 4650, 8580, 525, 240, ""},
        {"Section5", "Suma_4", 3555, 1185, 1995, 225, ""},
        {"Section5", "Suma_3_LEI", 5835, 1425, 1950, 225, ""},
        {"Section5", "Curs_5", 7965, 2310, 2265, 225, ""},
        {"Section5", "Suma_Total", 0, 2565, 4260, 225, ""},
        {"Section5", "Fel", 10065, 2565, 375, 195, ""},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        const platform::ReportControlDesign &c = design(b.section, b.name);
        EXPECT_EQ(c.left, b.left);
        EXPECT_EQ(c.top, b.top);
        EXPECT_EQ(c.width, b.width);
        EXPECT_EQ(c.height, b.height);
        // Only text boxes carry a format to compare. The block has none, so the empty format in
        // its rows is not checked.
        if (c.kind == platform::ReportControlKind::TextBox) {
            EXPECT_EQ(c.dataFormat.formatText(), QString::fromLatin1(b.format));
            // The pattern is kept in English notation whatever the user's locale. The separators
            // change only in print: "#,##0.00" gives 1,234.50 or 1.234,50.
            EXPECT_EQ(c.dataFormat.convention(), platform::FormatConvention::English);
        }
    }
    EXPECT_EQ(design("Section5", "ELEMENT_21").caption, "20 ");
    EXPECT_EQ(design("Section5", "Label41").caption, "21 ");
    // The caption keeps its leading spaces in the design, while the text read back from the page
    // comes without them.
    EXPECT_EQ(design("Section5", "Label37").caption, "    INCARCATURA INTERNA *)");
    EXPECT_EQ(design("Section2", "Label48").caption, QString::fromUtf8("PAGINĂ SUPLIMENTARĂ"));
}

namespace {

// Gathers what the shared sheet tests need to know about layout 7. The lambdas capture nothing, so
// the description stays valid after this function returns.
SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 7;
        d.arrange = [](DvvFolder &dvv) {
            dvv.addSheet(firstSheet());
            writeTotals(dvv, fullTotals());
        };
        d.shows = printtest::shownIn(kSheet);
        // With a decimal comma only two kinds of text in the block change, the unit of a rate and
        // the total: "0.5 USD = 4.5 LEI" becomes "0,5 USD = 4.5 LEI". The rest is printed as the
        // file has it.
        const auto footer = printtest::shownIn(kFooter, QStringLiteral("Section5"));
        d.shows.insert(d.shows.end(), footer.begin(), footer.end());
        // A sample of boxes from different rows and columns of the sheet; the next list does the
        // same for the block, with its section named.
        for (const char *name : {"Articol_2", "Val_Fact_Curs", "Val_Fact_Suma_Valuta_3", "Incarc_Ext_Suma_Lei_1",
                                 "Deduceri_Suma_Lei_1", "Asig_Ext_Moneda_1", "Valoare_Statistica_2"})
            d.edges.push_back({QString::fromLatin1(name)});
        for (const char *name : {"Suma_1", "Suma_5_LEI", "Curs_6", "Suma_Total", "Fel", "ELEMENT_3", "Label36"})
            d.edges.push_back({QString::fromLatin1(name), QStringLiteral("Section5")});
        // The separator goes unused, because these headings and the font are the same under both
        // locales.
        d.ownLocale = [](const Printed &p, char) {
            EXPECT_EQ(shownText(7, p, 1, "Label35", "Section5"), "ELEMENTE DE VALOARE - TOTAL DVV");
            EXPECT_EQ(shownText(7, p, 1, "Label37", "Section5"), "INCARCATURA INTERNA *)");
            EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSerif"));
        };
        // The sheets go in out of order on purpose. They must print by article number, 1, 4, 7,
        // 10; sorting the numbers as text would put 10 before 4.
        d.arrangeOrder = [](DvvFolder &dvv) {
            dvv.addSheet(sheet(7, "7;8;"));
            dvv.addSheet(sheet(1, "1;2;3;"));
            dvv.addSheet(sheet(10, "10;"));
            dvv.addSheet(sheet(4, "4;5;6;"));
            writeTotals(dvv, fullTotals());
        };
        // One entry per page, in print order, with an empty text for each slot that the sheet
        // leaves free, as the third one after articles 7 and 8.
        d.orderArticles = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", ""}, {"10", "", ""}};
        // The mark M7 belongs to the totals block and so prints once, not on each page.
        d.markOnEveryPage = false;
        d.ownOrder = [](const Printed &p) {
            for (int page = 1; page <= 4; ++page) {
                SCOPED_TRACE(page);
                // The block with its mark closes the last sheet only, whatever the setting.
                const bool last = page == 4;
                EXPECT_EQ(shownText(7, p, page, "Fel", "Section5"), last ? "M7" : "");
                EXPECT_EQ(shownText(7, p, page, "Suma_5_LEI", "Section5"), last ? "321.00 LEI" : "");
                EXPECT_EQ(shownText(7, p, page, "ELEMENT_17a", "Section5"), last ? "17. a)" : "");
            }
            // Searches the whole text of page 1, so a mark printed away from its usual place is
            // found too.
            EXPECT_EQ(printtest::pageText(p.pdf, 1).count("M7"), 0);
        };
        d.closingLine = true;
        // The totals file has to be there before any print of this layout; without it nothing
        // prints, as the "missing file" case shows.
        d.beforeTotals = [](DvvFolder &dvv) { writeTotals(dvv, fullTotals()); };
        return d;
    }();
}

} // namespace

// The description is built on the first call and kept until the program ends, so callers may hold
// on to the reference. It is const and shared between tests, which must put their own data in the
// DvvFolder they pass to it.
const printtest::SheetLayout &printtest::sheetLayout7()
{
    static const SheetLayout l = describeLayout();
    return l;
}
