// The complementary pages in layout 3 (value elements in their currency, the
// sheet's sums in a foot box), printed through the scripted print dialog to a
// PDF file and read back as a reader gets them.
#include "PrintFixture.h"

#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"
#include "shell/Globale.h"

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
using printtest::sheet;

namespace {

// The page header (300) stands above the one detail band of every page.
constexpr double kLeft = 400;
constexpr double kDetailTop = 567 + 300;
constexpr double kDetailHeight = 13725;

const platform::ReportLayout &layout3() { return Raport("Rep_DVV_pag_restul_Mod_3").layout(); }

// Three articles in three currencies. Article 1 has every value element, all
// in EUR; article 2 none; article 3 freight and other costs but no insurance.
Row firstSheet()
{
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, "EUR", 4.8765, 1, 490.09);
    r += element("Asig_", "Asig_Ext_", 1, 10, "EUR", 4.8765, 1, 48.77);
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "EUR", 4.8765, 1, 97.53);
    r += element("Deduceri_", "Deduceri_", 1, 25, "EUR", 4.8765, 1, 121.91);
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    r += {{"Incarc_Ext_Suma_Valuta_3", 30}, {"Incarc_Ext_Suma_Lei_3", 0.37},
          {"Alte_Cost_Suma_Valuta_3", 5}, {"Alte_Cost_Suma_Lei_3", 0.06}};
    return r;
}

Printed printLayout3(DvvFolder &dvv, const QString &name = QStringLiteral("mod3"))
{
    return printtest::printToPdf(dvv, &Tipareste_Pagini_Restul_Mod_3, name);
}

QString textOf(const Printed &p, int page, const QString &control, const QString &section = QStringLiteral("Detaliu"),
               double sectionTop = kDetailTop)
{
    return printtest::textOf(layout3(), p, page, section, control, kLeft, sectionTop);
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
    return printtest::startsWithAny(control, {"SUMA", "RATA", "CURS", "ELEMENT", "MONEDA"});
}

class Layout3Locale : public ::testing::TestWithParam<char> {};

} // namespace

TEST_P(Layout3Locale, PrintsEveryDataFieldAtItsPlace)
{
    testsupport::PinnedLocale locale(QChar::fromLatin1(GetParam()));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    const Printed p = printLayout3(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 1);
    for (const Expect &e : kSheet) {
        SCOPED_TRACE(e.control);
        EXPECT_EQ(textOf(p, 1, e.control), QString::fromLatin1(GetParam() == '.' ? e.point : e.comma));
    }
    // Each text at its control's edge: left, right or centred as designed.
    const platform::ReportSectionDesign *d = layout3().findSection("Detaliu");
    for (const char *name : {"Articol_2", "Val_Fact_Curs", "Val_Fact_Suma_Valuta_3", "Incarc_Ext_Moneda_1",
                             "Incarc_Ext_Suma_Lei_3", "Deduceri_Suma_Lei_1", "Valoare_Statistica_2", "ELEMENT_2",
                             "SUMA_A", "MONEDA_C", "Curs_B_1", "Rata_A", "Fel"}) {
        SCOPED_TRACE(name);
        const printtest::Place pl = printtest::placeOf(layout3(), "Detaliu", name, kLeft, kDetailTop);
        const auto in = printtest::wordsIn(p.words, 1, pl.left, pl.top, pl.width, pl.height);
        ASSERT_FALSE(in.empty());
        const auto c = std::find_if(d->controls.begin(), d->controls.end(),
                                    [&](const auto &x) { return x.name == QLatin1String(name); });
        ASSERT_NE(c, d->controls.end());
        EXPECT_NEAR(in.front().yMin, pl.top, 40);
        switch (c->alignment) {
        case platform::ReportAlignment::Left: EXPECT_NEAR(in.front().xMin, pl.left, 30); break;
        case platform::ReportAlignment::Right: EXPECT_NEAR(in.back().xMax, pl.left + pl.width, 30); break;
        case platform::ReportAlignment::Center:
            EXPECT_NEAR((in.front().xMin + in.back().xMax) / 2, pl.left + pl.width / 2, 30);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, Layout3Locale, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

TEST(Layout3, SheetsPrintInAscendingOrdonareAndTheTotalLineOnceAtTheEnd)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Stored out of order; the one added by hand has no article list, and the
    // last real one has no value elements at all.
    Row last = sheet(7, "7;8;");
    last += {{"Val_Fact_Suma_Valuta_1", 40}, {"Val_Fact_Suma_Valuta_2", 2.5}, {"Valoare_Statistica_1", 1000}};
    dvv.addSheet(last);
    dvv.addSheet(firstSheet());
    dvv.addSheet(sheet(10, Variant::null()));
    dvv.addSheet(sheet(4, "4;"));
    const Printed p = printLayout3(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 4);
    const QStringList articles[] = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"", "", ""}};
    const char *sums[][3] = {{"13333.5", "165.5", "25"}, {"0", "0", "0"}, {"42.5", "0", "0"}, {"0", "0", "0"}};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(textOf(p, page, QString("Articol_%1").arg(slot)), articles[page - 1][slot - 1]);
        // Blank amounts count 0 in the sheet's sums.
        EXPECT_EQ(textOf(p, page, "SUMA_A"), sums[page - 1][0]);
        EXPECT_EQ(textOf(p, page, "SUMA_B"), sums[page - 1][1]);
        EXPECT_EQ(textOf(p, page, "SUMA_C"), sums[page - 1][2]);
        EXPECT_EQ(textOf(p, page, "Fel"), "M3");
        // The total line follows the last sheet only.
        const QString footer = textOf(p, page, "Suma_Total", "Section5", kDetailTop + kDetailHeight);
        EXPECT_EQ(footer, page == 4 ? "TOTAL DVV IN LEI : 8,218.98" : "") << footer.toStdString();
    }
}

namespace {

struct TotalCase {
    char separator;
    std::vector<std::vector<Variant>> sheets;   // statistical values per sheet
    const char *line;
};

class Layout3Total : public ::testing::TestWithParam<TotalCase> {};

} // namespace

TEST_P(Layout3Total, TotalLineAddsEveryStatisticalValue)
{
    const TotalCase &c = GetParam();
    testsupport::PinnedLocale locale(QChar::fromLatin1(c.separator));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    int ordonare = 1;
    for (const auto &values : c.sheets) {
        Row r = sheet(ordonare, QString("%1;").arg(ordonare));
        for (int slot = 1; slot <= int(values.size()); ++slot)
            r.append({QString("Valoare_Statistica_%1").arg(slot), values[slot - 1]});
        dvv.addSheet(r);
        ordonare += 3;
    }
    const Printed p = printLayout3(dvv);
    ASSERT_TRUE(p.ok);
    const int pages = printtest::pageCount(p.pdf);
    ASSERT_EQ(pages, int(c.sheets.size()));
    EXPECT_EQ(textOf(p, pages, "Suma_Total", "Section5", kDetailTop + kDetailHeight), QString::fromLatin1(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Totals, Layout3Total,
    ::testing::Values(
        TotalCase{'.', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1,150.25"},
        TotalCase{',', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1.150,25"},
        TotalCase{'.', {{Variant::null(), Variant::null(), Variant::null()}}, "TOTAL DVV IN LEI : 0.00"},
        TotalCase{',', {{Variant::null()}, {Variant::null()}}, "TOTAL DVV IN LEI : 0,00"},
        TotalCase{',', {{1234567.125, 0.005}}, "TOTAL DVV IN LEI : 1.234.567,13"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

namespace {

struct SwitchCase {
    const char *setting;
    bool shown;
};

class Layout3Switch : public ::testing::TestWithParam<SwitchCase> {};

} // namespace

TEST_P(Layout3Switch, FootBoxAndTotalLineFollowTheSetting)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    ElementeDeValoare = QString::fromLatin1(GetParam().setting);
    const Printed p = printLayout3(dvv);
    ASSERT_TRUE(p.ok);
    const bool shown = GetParam().shown;
    for (const Expect &e : kSheet) {
        SCOPED_TRACE(e.control);
        const bool switched = inFootBox(QString::fromLatin1(e.control));
        EXPECT_EQ(textOf(p, 1, e.control), switched && !shown ? QString() : QString::fromLatin1(e.point));
    }
    // Exactly the 24 controls of the foot box carry the prefixes.
    int switchedControls = 0;
    for (const auto &c : layout3().findSection("Detaliu")->controls)
        switchedControls += inFootBox(c.name);
    EXPECT_EQ(switchedControls, 24);
    EXPECT_EQ(textOf(p, 1, "Suma_Total", "Section5", kDetailTop + kDetailHeight).isEmpty(), !shown);
    // The headings of the box and the note above it stay, whatever the setting.
    EXPECT_EQ(textOf(p, 1, "Label35"), "ELEMENTUL DE VALOARE");
    EXPECT_EQ(textOf(p, 1, "Label36"), "SUMA");
    EXPECT_EQ(textOf(p, 1, "Label37"), "CURSUL DE SCHIMB");
    EXPECT_TRUE(textOf(p, 1, "Label33").startsWith("(*) În cazul în care sumele sunt exprimate în MONEDĂ STRĂINĂ"));
}

INSTANTIATE_TEST_SUITE_P(Settings, Layout3Switch,
                         ::testing::Values(SwitchCase{"DA", true}, SwitchCase{"da", true}, SwitchCase{"dA", true},
                                           SwitchCase{"NU", false}, SwitchCase{"", false}, SwitchCase{" DA", false}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout3, EmptyDvvSaysNothingToPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    Tipareste_Pagini_Restul_Mod_3();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

// The three B-row codes, rates and units share one place by design: the rows
// of the positions table for layout 3 are what takes them apart. A row for
// another layout changes nothing here, and a caption the table gives the mark
// wins over "M3", which is set before the positioning.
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
    const Printed p = printLayout3(dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(textOf(p, 1, "MONEDA_B_1"), "EUR");
    EXPECT_EQ(textOf(p, 1, "Curs_B_1"), "4.8765");
    EXPECT_EQ(textOf(p, 1, "Curs_A"), "4.8765");
    const double moved = kDetailTop + 13530 + 20;
    for (const auto &[name, text] : {std::pair{"MONEDA_B_2", "USD"}, std::pair{"Curs_B_2", "4.5"},
                                     std::pair{"Rata_B_2", "1"}}) {
        SCOPED_TRACE(name);
        const printtest::Place design = printtest::placeOf(layout3(), "Detaliu", name, kLeft, kDetailTop);
        const auto in = printtest::wordsIn(p.words, 1, design.left, moved, design.width, design.height);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].text, text);
        EXPECT_NEAR(in[0].yMin, moved, 40);
    }
    EXPECT_EQ(textOf(p, 1, "Fel"), "M3*");
}

namespace {

void expectSamePage(const Printed &a, const Printed &b)
{
    ASSERT_EQ(a.words.size(), b.words.size());
    for (std::size_t i = 0; i < a.words.size(); ++i) {
        EXPECT_EQ(a.words[i].text, b.words[i].text);
        EXPECT_NEAR(a.words[i].xMin, b.words[i].xMin, 0.5);
        EXPECT_NEAR(a.words[i].yMin, b.words[i].yMin, 0.5);
    }
}

} // namespace

TEST(Layout3, SameDvvPrintsTheSamePageTwice)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    // A move and a caption that a second run must not apply twice.
    dvv.addPositioning({{"Mod", 3}, {"Controale", "SUMA_A"}, {"Top_pozitie", "Rata_C"}, {"Label", "Label36"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}});
    const Printed first = printLayout3(dvv, "first");
    const Printed second = printLayout3(dvv, "second");
    ASSERT_TRUE(first.ok && second.ok);
    expectSamePage(first, second);
    EXPECT_EQ(textOf(first, 1, "Label36"), "SUMA VALUTA");
    // A hidden run leaves nothing hidden for the next one.
    ElementeDeValoare = "NU";
    const Printed hidden = printLayout3(dvv, "hidden");
    ElementeDeValoare = "DA";
    const Printed again = printLayout3(dvv, "again");
    ASSERT_TRUE(hidden.ok && again.ok);
    EXPECT_EQ(textOf(hidden, 1, "SUMA_B"), "");
    expectSamePage(first, again);
}

TEST(Layout3, LayoutHoldsTheSheetForm)
{
    const platform::ReportLayout &l = layout3();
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
    const Printed p = printLayout3(dvv);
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
