// The complementary pages in layout 5, printed through the scripted print
// dialog to a PDF file and read back as a reader gets them.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using platform::Variant;
using printtest::DvvFolder;
using printtest::element;
using printtest::Printed;
using printtest::Row;
using printtest::shownText;
using printtest::sheet;
using printtest::SheetLayout;

namespace {

const QString kLayout = QStringLiteral("Rep_DVV_pag_restul_Mod_5");

platform::DataReport &layout5() { return Raport(kLayout); }

// Sheet 1: three articles in three currencies; the first with every value
// element, each in a currency of its own, the third without insurance.
Row firstSheet()
{
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, "EUR", 4.8765, 1, 490.09);
    r += element("Asig_", "Asig_Ext_", 1, 10, "USD", 4.5, 1, 45);
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "HUF", 1.2345, 100, 0.25);
    r += element("Deduceri_", "Deduceri_", 1, 25, "EUR", 4.8765, 1, 121.91);
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    r += {{"Incarc_Ext_Suma_Lei_3", 100.5}, {"Alte_Cost_Suma_Lei_3", 20}};
    return r;
}

// Sheet 2: two articles; other element currencies than sheet 1 (the captions
// still come from sheet 1), and a zero exchange rate in the second slot.
Row secondSheet()
{
    Row r = sheet(4, "4;5;");
    r += printtest::sheetSlot(1, 1000, "EUR", 5, 1, 5100);
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 7, "CHF", 4.9, 1, 34.3);
    r += printtest::sheetSlot(2, 50, "GBP", 0, 1, 300);
    return r;
}

struct Expect {
    int page;
    const char *control;
    const char *point;   // with "." as the decimal separator
    const char *comma;   // with ","
};

// Every data-bearing control of "Detaliu", with what it shows.
const Expect kSheets[] = {
    {1, "Articol_1", "1", "1"},
    {1, "Articol_2", "2", "2"},
    {1, "Articol_3", "3", "3"},
    {1, "Val_Fact_Suma_Valuta_1", "1,234.50", "1.234,50"},
    {1, "Val_Fact_Suma_Valuta_2", "99.00", "99,00"},
    {1, "Val_Fact_Suma_Valuta_3", "12,000.00", "12.000,00"},
    {1, "Val_Fact_Rata", "1", "1"},
    {1, "Val_Fact_Moneda", "EUR", "EUR"},
    {1, "Val_Fact_Curs", "4.8765", "4,8765"},
    {1, "Val_Fact_Suma_Lei_1", "6020.04", "6020,04"},
    {1, "Val_Fact_Suma_Lei_2", "445.5", "445,5"},
    // Box 17 and the deductions in the elements' own currencies...
    {1, "Incarc_Ext_Suma_Lei_1", "100.5", "100,5"},
    {1, "Alte_Cost_Suma_Lei_1", "20", "20"},
    {1, "Asig_Ext_Suma_Lei_1", "10", "10"},
    {1, "Deduceri_Suma_Lei_1", "25", "25"},
    {1, "Incarc_Ext_Suma_Lei_3", "", ""},
    // ... and the two totals in lei.
    {1, "Aduna_1", "535.34", "535,34"},
    {1, "Aduna_2", "", ""},
    {1, "Aduna_3", "", ""},   // a blank insurance in lei leaves Total B blank
    {1, "Scade_1", "121.91", "121,91"},
    {1, "Valoare_Statistica_1", "6625.34", "6625,34"},
    {1, "Valoare_Statistica_3", "148.14", "148,14"},
    // The element captions: currency and rate of sheet 1, article 1.
    {1, "C_Transport", "EUR=4.8765", "EUR=4,8765"},
    {1, "C_Alte_Costuri", "HUF=1.2345", "HUF=1,2345"},
    {1, "C_Asigurare", "USD=4.5", "USD=4,5"},
    {1, "C_Cheltuieli", "EUR=4.8765", "EUR=4,8765"},
    // The per-article table.
    {1, "Suma_Valuta_1", "1,234.50", "1.234,50"},
    {1, "Suma_Valuta_T_1", "1,358.63", "1.358,63"},   // 6625.34 x 1 / 4.8765
    {1, "Suma_LEI_1", "6020.04", "6020,04"},
    {1, "Suma_LEI_T_1", "6625.34", "6625,34"},
    {1, "Rata_1", "1", "1"},
    {1, "Moneda_1", "EUR =", "EUR ="},
    {1, "Curs_1", "4.8765 lei", "4,8765 lei"},
    {1, "Suma_Valuta_2", "99.00", "99,00"},
    {1, "Suma_Valuta_T_2", "99.00", "99,00"},
    {1, "Curs_2", "4.5000 lei", "4,5000 lei"},
    {1, "Suma_Valuta_T_3", "12,000.00", "12.000,00"},   // 148.14 x 100 / 1.2345
    {1, "Suma_LEI_T_3", "148.14", "148,14"},
    {1, "Rata_3", "100", "100"},
    {1, "Moneda_3", "HUF =", "HUF ="},
    {1, "Curs_3", "1.2345 lei", "1,2345 lei"},
    {2, "Articol_1", "4", "4"},
    {2, "Articol_2", "5", "5"},
    {2, "Articol_3", "", ""},
    {2, "Incarc_Ext_Suma_Lei_1", "7", "7"},
    {2, "C_Transport", "EUR=4.8765", "EUR=4,8765"},   // sheet 1's, on every page
    {2, "Val_Fact_Curs", "5.0000", "5,0000"},
    {2, "Suma_Valuta_T_1", "1,020.00", "1.020,00"},
    {2, "Suma_Valuta_2", "50.00", "50,00"},
    {2, "Suma_Valuta_T_2", "", ""},   // a zero rate: nothing to convert with
    {2, "Suma_LEI_T_2", "300", "300"},
    {2, "Moneda_3", "", ""},
};

// The totals line on the last page: every sheet, every slot, a blank as 0.
const Expect kTotals[] = {
    {2, "Total_Val_Fact_Valuta", "14,383.50", "14.383,50"},    // as stored, whatever the currency
    {2, "Total_Statistic_Valuta", "14,477.63", "14.477,63"},   // the zero-rate slot adds 0
    {2, "Total_Val_Fact", "11613.68", "11613,68"},
    {2, "Total_Statistic", "12618.98", "12618,98"},
    {2, "Label50", "M5", "M5"},
    {2, "Label49", "TOTAL:", "TOTAL:"},
};

// The controls that the value-element setting switches.
bool isTableField(const QString &name)
{
    return printtest::startsWithAny(name, {"SUMA", "RATA", "CURS", "MONEDA"});
}

} // namespace

TEST(Layout5, FormTextsPrintLetterForLetter)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    const Printed p = printtest::printSheets(5, dvv);
    ASSERT_TRUE(p.ok);
    const struct { const char *section; const char *label; const char *text; } texts[] = {
        {"Section2", "Label55", "COMUNITATEA EUROPEANĂ"},
        {"Section2", "Label57", "PAGINĂ SUPLIMENTARĂ"},
        {"Section2", "Label56", "D.V. 1 BIS"},
        {"Detaliu", "Label14", "a) materiale, componente, piese şi articole similare încorporate în mărfurile importate"},
        {"Detaliu", "Label22", "(b) cheltuieli de încarcare, de descarcare si de manipulare"},
        {"Detaliu", "Label28", "22. Drepturi de import si taxe de platit în Comunitate"},
        {"Detaliu", "Label35", "ELEMENTUL DE VALOARE"},
        {"Detaliu", "Label36", "SUMA LEI"},
        {"Detaliu", "Label37", "CURS DE SCHIMB"},
        {"Detaliu", "Label41", "/"},
        {"Detaliu", "Label46", "/"},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(shownText(5, p, 1, t.label, t.section), QString::fromUtf8(t.text));
    }
    EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSerif"));
    EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSans-Bold"));
}

namespace {

struct CaptionCase {
    const char *what;
    Variant currency;
    Variant rate;
    const char *caption;   // as the label holds it
};

class Layout5Caption : public ::testing::TestWithParam<CaptionCase> {};

} // namespace

// What the first sheet's first article holds decides the caption on every page;
// later sheets, whatever they hold, do not.
TEST_P(Layout5Caption, FromTheFirstArticleOfTheFirstSheet)
{
    const CaptionCase &c = GetParam();
    testsupport::PinnedLocale locale(',');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    Row first = sheet(1, "1;");
    first += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, c.currency, c.rate, 1, 490.09);
    first += element("Asig_", "Asig_Ext_", 1, 10, c.currency, c.rate, 1, 45);
    dvv.addSheet(first);
    Row later = sheet(4, "4;");
    later += element("Incarc_Ext_", "Incarc_Ext_", 1, 7, "CHF", 4.9, 1, 34.3);
    dvv.addSheet(later);
    const Printed p = printtest::printSheets(5, dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 2);
    platform::ReportSection &detaliu = layout5().section("Detaliu");
    EXPECT_EQ(detaliu.control("C_Transport").caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(detaliu.control("C_Asigurare").caption(), QString::fromLatin1(c.caption));
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(shownText(5, p, page, "C_Transport"), QString::fromLatin1(c.caption).trimmed());
        // The amounts print whatever the caption says.
        EXPECT_EQ(shownText(5, p, page, "Asig_Ext_Suma_Lei_1"), page == 1 ? "10" : "");
    }
    // An element without a currency anywhere on sheet 1 gets the single blank.
    EXPECT_EQ(detaliu.control("C_Cheltuieli").caption(), " ");
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Layout5Caption,
    ::testing::Values(CaptionCase{"code and rate", "EUR", 4.8, "EUR=4,8"},
                      CaptionCase{"blank rate", "EUR", Variant::null(), "EUR="},
                      CaptionCase{"no currency", Variant::null(), 4.8, " "},
                      CaptionCase{"a single blank", " ", 4.8, " "},
                      CaptionCase{"an empty text", "", 4.8, " "},
                      CaptionCase{"two blanks count as a code", "  ", 4.8, "  =4,8"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

namespace {

struct TotalCase {
    char separator;
    std::vector<Row> sheets;
    const char *statistic, *invoiceLei, *invoiceCurrency, *declaredCurrency;
};

class Layout5Total : public ::testing::TestWithParam<TotalCase> {};

Row amounts(int ordonare, std::initializer_list<std::initializer_list<Variant>> values)
{
    // Per slot: statistical value, invoice in lei, invoice in currency, rate, unit.
    Row r = sheet(ordonare, QString("%1;").arg(ordonare));
    int n = 1;
    for (const auto &v : values) {
        const QString s = QString::number(n++);
        const Variant *x = v.begin();
        r += {{"Valoare_Statistica_" + s, x[0]}, {"Val_Fact_Suma_Lei_" + s, x[1]}, {"Val_Fact_Suma_Valuta_" + s, x[2]},
              {"Val_Fact_Curs_" + s, x[3]}, {"Val_Fact_Rata_" + s, x[4]}};
    }
    return r;
}

const Variant N = Variant::null();

} // namespace

TEST_P(Layout5Total, TotalsLineAddsEverySlotOfEverySheet)
{
    const TotalCase &c = GetParam();
    testsupport::PinnedLocale locale(QChar::fromLatin1(c.separator));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    for (const Row &r : c.sheets)
        dvv.addSheet(r);
    const Printed p = printtest::printSheets(5, dvv);
    ASSERT_TRUE(p.ok);
    const int pages = printtest::pageCount(p.pdf);
    ASSERT_EQ(pages, int(c.sheets.size()));
    EXPECT_EQ(shownText(5, p, pages, "Total_Statistic", "Total_Report"), QString::fromLatin1(c.statistic));
    EXPECT_EQ(shownText(5, p, pages, "Total_Val_Fact", "Total_Report"), QString::fromLatin1(c.invoiceLei));
    EXPECT_EQ(shownText(5, p, pages, "Total_Val_Fact_Valuta", "Total_Report"),
              QString::fromLatin1(c.invoiceCurrency));
    EXPECT_EQ(shownText(5, p, pages, "Total_Statistic_Valuta", "Total_Report"),
              QString::fromLatin1(c.declaredCurrency));
}

INSTANTIATE_TEST_SUITE_P(
    Totals, Layout5Total,
    ::testing::Values(
        // A number caption in lei, a formatted total in currency.
        TotalCase{'.', {amounts(1, {{1234.5, 1234.5, 1234.5, 1, 1}})}, "1234.5", "1234.5", "1,234.50", "1,234.50"},
        TotalCase{',', {amounts(1, {{1234.5, 1234.5, 1234.5, 1, 1}})}, "1234,5", "1234,5", "1.234,50", "1.234,50"},
        // Blank values count as 0; a blank rate or unit leaves the declared
        // value in currency blank, and the whole numbers divide exactly.
        TotalCase{'.',
                  {amounts(1, {{100, N, 10, 3, 1}, {N, 20, N, 2, 1}, {50, 5, 5, N, 1}}), amounts(4, {{0.1, 0.2, 0.3, 2, N}}),
                   amounts(7, {{1000, 1000, 200, 4, 100}})},
                  "1150.1", "1025.2", "215.30", "25,033.33"},
        TotalCase{',', {amounts(1, {{N, N, N, N, N}})}, "0", "0", "0,00", "0,00"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout5, RunsOwnCaptionsReplaceThoseOfThePositioning)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    // Layout 5's rows: one moves the table's first amounts up beside the
    // invoice amount of box 11 (a), where the form is free, and renames a
    // heading; the others caption labels that the run captions itself.
    dvv.addPositioning({{"Mod", 5}, {"Controale", "Suma_Valuta_1;Suma_LEI_1"}, {"Top_pozitie", "Val_Fact_Suma_Valuta_1"},
                        {"Label", "Label37"}, {"Sectiunea", "Detaliu"}, {"Valoare_Label", "CURS"}});
    dvv.addPositioning({{"Mod", 5}, {"Controale", "Rata_1"}, {"Top_pozitie", "Rata_1"}, {"Label", "Label50"},
                        {"Sectiunea", "Total_Report"}, {"Valoare_Label", "XX"}});
    dvv.addPositioning({{"Mod", 5}, {"Controale", "Rata_2"}, {"Top_pozitie", "Rata_2"}, {"Label", "C_Transport"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "YY"}});
    dvv.addPositioning({{"Mod", 5}, {"Controale", "Rata_3"}, {"Top_pozitie", "Rata_3"}, {"Label", "total_statistic"},
                        {"Sectiunea", "total_report"}, {"Valoare_Label", "ZZ"}});
    const Printed p = printtest::printSheets(5, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(shownText(5, p, 1, "Label37"), "CURS");
    EXPECT_EQ(shownText(5, p, 1, "C_Transport"), "EUR=4.8765");
    EXPECT_EQ(shownText(5, p, 1, "Label50", "Total_Report"), "M5");
    EXPECT_EQ(shownText(5, p, 1, "Total_Statistic", "Total_Report"), "7218.98");
    // Moved: the first row's places are empty, the amounts stand 20 twips
    // below the reference's top.
    EXPECT_EQ(shownText(5, p, 1, "Suma_Valuta_1"), "");
    EXPECT_EQ(shownText(5, p, 1, "Suma_LEI_1"), "");
    const double top = printtest::sectionTop(5) + 1365 + 20;
    for (const auto &[name, text] : {std::pair{"Suma_Valuta_1", "1,234.50"}, std::pair{"Suma_LEI_1", "6020.04"}}) {
        SCOPED_TRACE(name);
        const printtest::Place design = printtest::placeIn(5, name);
        const auto in = printtest::wordsIn(p.words, 1, design.left, top, design.width, design.height);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].text, text);
        EXPECT_NEAR(in[0].yMin, top, 40);
    }
}

TEST(Layout5, TheLayoutHoldsTheFormsControls)
{
    const platform::ReportLayout &l = printtest::designOf(5);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    const QStringList order = {"Section4", "Section2", "Detaliu", "Section3", "Total_Report"};
    const std::vector<int> heights = {0, 300, 13215, 0, 300};
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, order[i]);
        EXPECT_EQ(l.sections[i].height, heights[i]);
    }
    auto count = [](const platform::ReportSectionDesign &s, platform::ReportControlKind k) {
        return std::count_if(s.controls.begin(), s.controls.end(), [k](const auto &c) { return c.kind == k; });
    };
    const platform::ReportSectionDesign &d = *l.findSection("Detaliu");
    EXPECT_EQ(count(d, platform::ReportControlKind::TextBox), 54);
    EXPECT_EQ(count(d, platform::ReportControlKind::Label), 53);
    EXPECT_EQ(count(d, platform::ReportControlKind::Line), 39);
    const platform::ReportSectionDesign &f = *l.findSection("Total_Report");
    EXPECT_EQ(count(f, platform::ReportControlKind::Label), 8);
    EXPECT_EQ(count(f, platform::ReportControlKind::Line), 3);
    // Every prefixed control of "Detaliu" is one of the table's 21 fields.
    int prefixed = 0;
    for (const auto &c : d.controls)
        prefixed += isTableField(c.name) || c.name.toUpper().startsWith("TOTAL");
    EXPECT_EQ(prefixed, 21);
}

namespace {

SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 5;
        // Stored out of order: the pages follow ordonare.
        d.arrange = [](DvvFolder &dvv) {
            dvv.addSheet(secondSheet());
            dvv.addSheet(firstSheet());
        };
        d.pages = 2;
        for (const Expect &e : kSheets)
            d.shows.push_back({QString::fromLatin1(e.control), QString::fromLatin1(e.point),
                               QString::fromLatin1(e.comma), QStringLiteral("Detaliu"), e.page});
        for (const Expect &e : kTotals)
            d.shows.push_back({QString::fromLatin1(e.control), QString::fromLatin1(e.point),
                               QString::fromLatin1(e.comma), QStringLiteral("Total_Report"), e.page});
        for (const char *name : {"Articol_2", "Val_Fact_Curs", "Val_Fact_Suma_Lei_1", "Incarc_Ext_Suma_Lei_1",
                                 "C_Alte_Costuri", "Suma_Valuta_T_1", "Suma_LEI_3", "Moneda_2", "Curs_3", "Rata_3"})
            d.edges.push_back({QString::fromLatin1(name)});
        for (const char *name : {"Total_Val_Fact_Valuta", "Total_Statistic", "Label50"})
            d.edges.push_back({QString::fromLatin1(name), QStringLiteral("Total_Report"), 2});
        d.ownLocale = [](const Printed &p, char) {
            // The totals line prints once, after the last sheet.
            EXPECT_EQ(shownText(5, p, 1, "Total_Statistic", "Total_Report"), "");
        };
        // The table's values and the whole totals line, the mark with it.
        d.switched = [](const QString &name) {
            return isTableField(name) || name.startsWith("Total_") || name == "Label49" || name == "Label50";
        };
        d.ownSwitch = [](const Printed &p, bool shown) {
            int tableFields = 0;
            for (const Expect &e : kSheets)
                tableFields += e.page == 1 && isTableField(QString::fromLatin1(e.control));
            EXPECT_EQ(tableFields, 15);
            // The headings, the separators and the note above the table stay.
            EXPECT_EQ(shownText(5, p, 1, "Label36"), "SUMA LEI");
            EXPECT_EQ(shownText(5, p, 1, "Label42"), "/");
            EXPECT_EQ(shownText(5, p, 1, "Label45"), "/");
            EXPECT_EQ(shownText(5, p, 1, "Label34"), QString::fromUtf8("schimb raportat la fiecare element, pentru fiecare articol în parte."));
            // The rules between the rows of the table come and go with its values.
            const QImage page = printtest::renderPage(p.pdf, 1, 100);
            const printtest::Place rule = printtest::placeIn(5, "Linia2");
            EXPECT_EQ(printtest::darkest(page, 100, rule.left + 3000, rule.top - 20, 900, 40) < 128, shown);
        };
        return d;
    }();
}

} // namespace

const printtest::SheetLayout &printtest::sheetLayout5()
{
    static const SheetLayout l = describeLayout();
    return l;
}
