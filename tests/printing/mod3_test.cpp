// The complementary pages in layout 3 (value elements in their currency, the
// sheet's sums in a foot box), printed through the scripted print dialog to a
// PDF file and read back as a reader gets them.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"

#include <QFile>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using platform::Variant;
using printtest::DvvFolder;
using printtest::element;
using printtest::Expect;
using printtest::Printed;
using printtest::Row;
using printtest::shownText;
using printtest::sheet;
using printtest::SheetLayout;

namespace {

// Three articles in three currencies. Article 1 has every value element, all
// in EUR; article 2 none; article 3 freight and other costs but no insurance.
Row firstSheet()
{
    // The second argument lists the article numbers, each closed by a semicolon, and fills
    // Articol_1 to Articol_3 in that order.
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    // Replaces the lei amount of slot 1 alone: 1234.5 × 4.8765 gives 6020.04, while the
    // statistical value stays 6625.34. In slots 2 and 3 both boxes show the same figure, so only
    // slot 1 can tell them apart on the page.
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    // Each lei amount is the currency amount times the rate, here 100.5 × 4.8765 = 490.09. The two
    // differ clearly, so a box that shows the wrong one of them fails its check.
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, "EUR", 4.8765, 1, 490.09);
    r += element("Asig_", "Asig_Ext_", 1, 10, "EUR", 4.8765, 1, 48.77);
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "EUR", 4.8765, 1, 97.53);
    r += element("Deduceri_", "Deduceri_", 1, 25, "EUR", 4.8765, 1, 121.91);
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    // The rate holds for 100 units: 12000 × 1.2345 ÷ 100 = 148.14.
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    // With the insurance left out, Total B of article 3 (Aduna_3) prints blank. The sheet's sum
    // still counts what is there: 100.5 + 10 + 20 from article 1 and 30 + 5 from article 3 make
    // the 165.5 of SUMA_B.
    r += {{"Incarc_Ext_Suma_Valuta_3", 30}, {"Incarc_Ext_Suma_Lei_3", 0.37},
          {"Alte_Cost_Suma_Valuta_3", 5}, {"Alte_Cost_Suma_Lei_3", 0.06}};
    return r;
}

// Every data-bearing control of the first sheet, with what it shows.
const Expect kSheet[] = {
    {"Articol_1", "1", "1"},
    {"Articol_2", "2", "2"},
    {"Articol_3", "3", "3"},
    {"Val_Fact_Suma_Valuta_1", "1,234.50", "1.234,50"},
    {"Val_Fact_Suma_Valuta_2", "99.00", "99,00"},
    {"Val_Fact_Suma_Valuta_3", "12,000.00", "12.000,00"},
    {"Val_Fact_Rata", "1", "1"},
    {"Val_Fact_Moneda", "EUR", "EUR"},
    {"Val_Fact_Curs", "4.8765", "4,8765"},
    {"Val_Fact_Suma_Lei_1", "6020.04", "6020,04"},
    {"Val_Fact_Suma_Lei_2", "445.5", "445,5"},
    {"Val_Fact_Suma_Lei_3", "148.14", "148,14"},
    // The element boxes show the amounts in currency, beside slot 1's code.
    {"Incarc_Ext_Moneda_1", "EUR", "EUR"},
    {"Incarc_Ext_Suma_Lei_1", "100.5", "100,5"},
    {"Alte_Cost_Moneda_1", "EUR", "EUR"},
    {"Alte_Cost_Suma_Lei_1", "20", "20"},
    {"Asig_Ext_Suma_Lei_1", "10", "10"},
    {"Asig_Ext_Moneda_1", "EUR", "EUR"},
    {"Incarc_Ext_Suma_Lei_2", "", ""},
    {"Incarc_Ext_Suma_Lei_3", "30", "30"},
    {"Alte_Cost_Suma_Lei_3", "5", "5"},
    {"Asig_Ext_Suma_Lei_3", "", ""},
    // Total B stays in lei, and blank when a part is blank.
    {"Aduna_1", "636.39", "636,39"},
    {"Aduna_2", "", ""},
    {"Aduna_3", "", ""},
    {"Deduceri_Suma_Lei_1", "25", "25"},
    {"Deduceri_Moneda_1", "EUR", "EUR"},
    {"Scade_1", "121.91", "121,91"},
    {"Scade_2", "", ""},
    {"Valoare_Statistica_1", "6625.34", "6625,34"},
    {"Valoare_Statistica_2", "445.5", "445,5"},
    {"Valoare_Statistica_3", "148.14", "148,14"},
    // The foot box: the sheet's sums in currency, slot 1's code, rate and unit.
    {"ELEMENT_1", "A. BAZA DE CALCUL", "A. BAZA DE CALCUL"},
    {"SUMA_A", "13333.5", "13333,5"},
    {"MONEDA_A", "EUR", "EUR"},
    {"Curs_A", "4.8765", "4,8765"},
    {"ELEMENT_11", "/", "/"},
    {"Rata_A", "1", "1"},
    {"ELEMENT_2", "B. ELEMENTE CARE SE ADAUGA", "B. ELEMENTE CARE SE ADAUGA"},
    {"SUMA_B", "165.5", "165,5"},
    {"MONEDA_B_2", "EUR", "EUR"},
    {"Curs_B_3", "4.8765", "4,8765"},
    {"ELEMENT_22", "/", "/"},
    {"Rata_B_1", "1", "1"},
    {"ELEMENT_3", "C. ELEMENTE CARE SE DEDUC", "C. ELEMENTE CARE SE DEDUC"},
    {"SUMA_C", "25", "25"},
    {"MONEDA_C", "EUR", "EUR"},
    {"Curs_C", "4.8765", "4,8765"},
    {"ELEMENT_33", "/", "/"},
    {"Rata_C", "1", "1"},
    {"Fel", "M3", "M3"},
};

// The controls that the value-element setting switches.
bool inFootBox(const QString &control)
{
    // The prefixes match in any letter case, so Curs_A and Rata_A belong to the box. They count
    // only at the start of a name: Val_Fact_Suma_Valuta_1 and Incarc_Ext_Moneda_1 contain the same
    // words and are not switched.
    return printtest::startsWithAny(control, {"SUMA", "RATA", "CURS", "ELEMENT", "MONEDA"});
}

} // namespace

// The three B-row codes, rates and units share one place by design: the rows
// of the positions table for layout 3 are what takes them apart. A row for
// another layout changes nothing here, and a caption the table gives the mark
// wins over "M3", which is set before the positioning.
// The sheet's sums print in cents, halves to even, whatever binary noise the
// sum leaves: -0.57 + 0.28 + 0.38 is 0.0900000000000001 in binary.
TEST(Layout3, TheSheetSumsPrintInCents)
{
    testsupport::PinnedLocale locale(',');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    Row r = sheet(1, "1;2;3;");
    r += {{"Val_Fact_Suma_Valuta_1", 1000.5}, {"Val_Fact_Suma_Valuta_2", 800.25}, {"Val_Fact_Suma_Valuta_3", 6.125},
          {"Incarc_Ext_Suma_Valuta_1", -0.57}, {"Alte_Cost_Suma_Valuta_1", 0.28}, {"Asig_Suma_Valuta_1", 0.38},
          {"Deduceri_Suma_Valuta_1", 0.1}, {"Deduceri_Suma_Valuta_2", 0.02}, {"Deduceri_Suma_Valuta_3", 0.005}};
    dvv.addSheet(r);
    const Printed p = printtest::printSheets(3, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(shownText(3, p, 1, "SUMA_A"), "1806,88");
    EXPECT_EQ(shownText(3, p, 1, "SUMA_B"), "0,09");
    EXPECT_EQ(shownText(3, p, 1, "SUMA_C"), "0,12");
}

TEST(Layout3, PositioningSeparatesTheBRowAndMayRenameTheMark)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    Row r = firstSheet();
    printtest::put(r, "Asig_Ext_Moneda_1", "USD");
    printtest::put(r, "Asig_Ext_Curs_1", 4.5);
    dvv.addSheet(r);
    dvv.addPositioning({{"Mod", 3}, {"Controale", "MONEDA_B_2;Curs_B_2;Rata_B_2"}, {"Top_pozitie", "Fel"},
                        {"Label", "Fel"}, {"Sectiunea", "Detaliu"}, {"Valoare_Label", "M3*"}});
    dvv.addPositioning({{"Mod", 0}, {"Controale", "Curs_A"}, {"Top_pozitie", "Fel"}});
    const Printed p = printtest::printSheets(3, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(shownText(3, p, 1, "MONEDA_B_1"), "EUR");
    EXPECT_EQ(shownText(3, p, 1, "Curs_B_1"), "4.8765");
    EXPECT_EQ(shownText(3, p, 1, "Curs_A"), "4.8765");
    const double moved = printtest::sectionTop(3) + 13530 + 20;
    for (const auto &[name, text] : {std::pair{"MONEDA_B_2", "USD"}, std::pair{"Curs_B_2", "4.5"},
                                     std::pair{"Rata_B_2", "1"}}) {
        SCOPED_TRACE(name);
        const printtest::Place design = printtest::placeIn(3, name);
        const auto in = printtest::wordsIn(p.words, 1, design.left, moved, design.width, design.height);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].text, text);
        EXPECT_NEAR(in[0].yMin, moved, 40);
    }
    EXPECT_EQ(shownText(3, p, 1, "Fel"), "M3*");
}

TEST(Layout3, LayoutHoldsTheSheetForm)
{
    const platform::ReportLayout &l = printtest::designOf(3);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    const QStringList order = {"Section4", "Section2", "Detaliu", "Section3", "Section5"};
    const std::vector<int> heights = {0, 300, 13725, 0, 225};
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, order[i]);
        EXPECT_EQ(l.sections[i].height, heights[i]);
    }
    std::map<platform::ReportControlKind, int> kinds;
    for (const auto &c : l.findSection("Detaliu")->controls)
        ++kinds[c.kind];
    EXPECT_EQ(kinds[platform::ReportControlKind::TextBox], 55);
    EXPECT_EQ(kinds[platform::ReportControlKind::Label], 48);
    EXPECT_EQ(kinds[platform::ReportControlKind::Line], 36);
}

TEST(Layout3, PageReadsAsTheForm)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    const Printed p = printtest::printSheets(3, dvv);
    ASSERT_TRUE(p.ok);
    const QString text = printtest::pageText(p.pdf, 1);
    for (const char *words : {"COMUNITATEA EUROPEANĂ", "PAGINĂ SUPLIMENTARĂ", "D.V. 1 BIS", "PENTRU UZ OFICIAL",
                              "12.Total A in MONEDA NATIONALA", "a) materiale, componente, piese şi articole similare",
                              "23. Total C", "24 . VALOAREA DECLARATA (A+B-C)"}) {
        SCOPED_TRACE(words);
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(words))) << text.toStdString();
    }
    EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSerif"));
    EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSans-Bold"));
}

namespace {

SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 3;
        d.arrange = [](DvvFolder &dvv) { dvv.addSheet(firstSheet()); };
        d.shows = printtest::shownIn(kSheet);
        for (const char *name : {"Articol_2", "Val_Fact_Curs", "Val_Fact_Suma_Valuta_3", "Incarc_Ext_Moneda_1",
                                 "Incarc_Ext_Suma_Lei_3", "Deduceri_Suma_Lei_1", "Valoare_Statistica_2", "ELEMENT_2",
                                 "SUMA_A", "MONEDA_C", "Curs_B_1", "Rata_A", "Fel"})
            d.edges.push_back({QString::fromLatin1(name)});
        d.switched = inFootBox;
        d.ownSwitch = [](const Printed &p, bool) {
            // Exactly the 24 controls of the foot box carry the prefixes.
            int switchedControls = 0;
            for (const auto &c : printtest::designOf(3).findSection("Detaliu")->controls)
                switchedControls += inFootBox(c.name);
            EXPECT_EQ(switchedControls, 24);
            // The headings of the box and the note above it stay, whatever the setting.
            EXPECT_EQ(shownText(3, p, 1, "Label35"), "ELEMENTUL DE VALOARE");
            EXPECT_EQ(shownText(3, p, 1, "Label36"), "SUMA");
            EXPECT_EQ(shownText(3, p, 1, "Label37"), "CURSUL DE SCHIMB");
            EXPECT_TRUE(shownText(3, p, 1, "Label33").startsWith(
                QString::fromUtf8("(*) În cazul în care sumele sunt exprimate în MONEDĂ STRĂINĂ")));
        };
        // Stored out of order; the one added by hand has no article list, and the
        // last real one has no value elements at all.
        d.arrangeOrder = [](DvvFolder &dvv) {
            Row last = sheet(7, "7;8;");
            last += {{"Val_Fact_Suma_Valuta_1", 40}, {"Val_Fact_Suma_Valuta_2", 2.5}, {"Valoare_Statistica_1", 1000}};
            dvv.addSheet(last);
            dvv.addSheet(firstSheet());
            dvv.addSheet(sheet(10, Variant::null()));
            dvv.addSheet(sheet(4, "4;"));
        };
        d.orderArticles = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"", "", ""}};
        d.ownOrder = [](const Printed &p) {
            const char *sums[][3] = {{"13333.5", "165.5", "25"}, {"0", "0", "0"}, {"42.5", "0", "0"}, {"0", "0", "0"}};
            for (int page = 1; page <= 4; ++page) {
                SCOPED_TRACE(page);
                // Blank amounts count 0 in the sheet's sums.
                EXPECT_EQ(shownText(3, p, page, "SUMA_A"), sums[page - 1][0]);
                EXPECT_EQ(shownText(3, p, page, "SUMA_B"), sums[page - 1][1]);
                EXPECT_EQ(shownText(3, p, page, "SUMA_C"), sums[page - 1][2]);
                // The total line follows the last sheet only.
                const QString footer = shownText(3, p, page, "Suma_Total", "Section5");
                EXPECT_EQ(footer, page == 4 ? "TOTAL DVV IN LEI : 8,218.98" : "") << footer.toStdString();
            }
        };
        d.closingLine = true;
        // A move and a caption that a second run must not apply twice.
        d.positioning = {{"Mod", 3}, {"Controale", "SUMA_A"}, {"Top_pozitie", "Rata_C"}, {"Label", "Label36"},
                         {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}};
        d.ownTwice = [](const Printed &first, const Printed &hidden, const Printed &) {
            EXPECT_EQ(shownText(3, first, 1, "Label36"), "SUMA VALUTA");
            EXPECT_EQ(shownText(3, hidden, 1, "SUMA_B"), "");
        };
        return d;
    }();
}

} // namespace

const printtest::SheetLayout &printtest::sheetLayout3()
{
    static const SheetLayout l = describeLayout();
    return l;
}
