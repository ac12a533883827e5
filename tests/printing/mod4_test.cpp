// The complementary pages in layout 4 (the form in lei, a row per article in
// its invoice currency and in lei, a totals line after the last sheet),
// printed through the scripted print dialog to a PDF file and read back as a
// reader gets them.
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
using printtest::Expect;
using printtest::Printed;
using printtest::Row;
using printtest::sheet;
using printtest::SheetLayout;

namespace {

// Three articles in three currencies, with value elements in lei on the first
// and a blank insurance on the third.
Row firstSheet()
{
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    r += {{"Incarc_Ext_Suma_Lei_1", 490.09}, {"Asig_Ext_Suma_Lei_1", 48.77}, {"Alte_Cost_Suma_Lei_1", 97.53},
          {"Deduceri_Suma_Lei_1", 121.91}, {"Incarc_Ext_Suma_Valuta_1", 100.5}, {"Deduceri_Suma_Valuta_1", 25}};
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    r += {{"Incarc_Ext_Suma_Lei_3", 100.5}, {"Alte_Cost_Suma_Lei_3", 20}};
    return r;
}

// A control of the totals line is looked for there, any other in the band.
QString textOf(const Printed &p, int page, const QString &control)
{
    const bool footer = printtest::controlDesign(printtest::designOf(4), "Total_Report", control) != nullptr;
    return printtest::shownText(4, p, page, control, footer ? "Total_Report" : "Detaliu");
}

// The form's boxes: they print whatever the value-element setting says.
const Expect kForm[] = {
    {"Articol_1", "1", "1"},
    {"Articol_2", "2", "2"},
    {"Articol_3", "3", "3"},
    {"Val_Fact_Suma_Valuta_1", "1,234.50", "1.234,50"},
    {"Val_Fact_Suma_Valuta_3", "12,000.00", "12.000,00"},
    {"Val_Fact_Rata", "1", "1"},
    {"Val_Fact_Moneda", "EUR", "EUR"},
    {"Val_Fact_Curs", "4.8765", "4,8765"},
    {"Val_Fact_Suma_Lei_1", "6020.04", "6020,04"},
    {"Val_Fact_Suma_Lei_2", "445.5", "445,5"},
    {"Incarc_Ext_Suma_Lei_1", "490.09", "490,09"},
    {"Alte_Cost_Suma_Lei_1", "97.53", "97,53"},
    {"Asig_Ext_Suma_Lei_1", "48.77", "48,77"},
    {"Aduna_1", "636.39", "636,39"},
    {"Aduna_2", "", ""},
    {"Incarc_Ext_Suma_Lei_3", "100.5", "100,5"},
    {"Asig_Ext_Suma_Lei_3", "", ""},
    {"Aduna_3", "", ""},   // a blank insurance leaves Total B blank
    {"Deduceri_Suma_Lei_1", "121.91", "121,91"},
    {"Scade_1", "121.91", "121,91"},
    {"Valoare_Statistica_1", "6625.34", "6625,34"},
    {"Valoare_Statistica_3", "148.14", "148,14"},
    // Empty unless the positions table gives them a caption.
    {"C_Transport", "", ""},
    {"C_Cheltuieli", "", ""},
};

// The per-article table and the totals line: only with the value elements.
const Expect kTable[] = {
    {"Suma_Valuta_1", "1,234.50", "1.234,50"},
    {"Suma_Valuta_T_1", "1,358.63", "1.358,63"},   // 6625.34 × 1 ÷ 4.8765
    {"Suma_LEI_1", "6020.04", "6020,04"},
    {"Suma_LEI_T_1", "6625.34", "6625,34"},
    {"Rata_1", "1", "1"},
    {"Moneda_1", "EUR =", "EUR ="},
    {"Curs_1", "4.8765 lei", "4,8765 lei"},
    {"Suma_Valuta_2", "99.00", "99,00"},
    {"Suma_Valuta_T_2", "99.00", "99,00"},
    {"Moneda_2", "USD =", "USD ="},
    {"Curs_2", "4.5000 lei", "4,5000 lei"},
    {"Suma_Valuta_T_3", "12,000.00", "12.000,00"},   // each article at its own unit and rate
    {"Suma_LEI_3", "148.14", "148,14"},
    {"Rata_3", "100", "100"},
    {"Moneda_3", "HUF =", "HUF ="},
    {"Curs_3", "1.2345 lei", "1,2345 lei"},
    {"Label49", "TOTAL:", "TOTAL:"},
    {"Total_Val_Fact_Valuta", "13,333.50", "13.333,50"},
    {"Total_Statistic_Valuta", "13,457.63", "13.457,63"},
    {"Total_Val_Fact", "6613.68", "6613,68"},
    {"Total_Statistic", "7218.98", "7218,98"},
    {"Label50", "M4", "M4"},
};

} // namespace

namespace {

struct TotalCase {
    char separator;
    std::vector<std::vector<Variant>> statistic;   // per sheet
    std::vector<std::vector<Variant>> invoice;     // per sheet, in currency
    const char *totalStatistic;
    const char *totalInvoice;
};

class Layout4Total : public ::testing::TestWithParam<TotalCase> {};

} // namespace

TEST_P(Layout4Total, LeiTotalsAsNumbersCurrencyTotalsGrouped)
{
    const TotalCase &c = GetParam();
    testsupport::PinnedLocale locale(QChar::fromLatin1(c.separator));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    for (std::size_t s = 0; s < c.statistic.size(); ++s) {
        Row r = sheet(int(1 + 3 * s), QString("%1;").arg(1 + 3 * s));
        for (std::size_t slot = 0; slot < c.statistic[s].size(); ++slot)
            r.append({QString("Valoare_Statistica_%1").arg(slot + 1), c.statistic[s][slot]});
        for (std::size_t slot = 0; slot < c.invoice[s].size(); ++slot)
            r.append({QString("Val_Fact_Suma_Valuta_%1").arg(slot + 1), c.invoice[s][slot]});
        dvv.addSheet(r);
    }
    const Printed p = printtest::printSheets(4, dvv);
    ASSERT_TRUE(p.ok);
    const int last = printtest::pageCount(p.pdf);
    ASSERT_EQ(last, int(c.statistic.size()));
    EXPECT_EQ(textOf(p, last, "Total_Statistic"), QString::fromLatin1(c.totalStatistic));
    EXPECT_EQ(textOf(p, last, "Total_Val_Fact_Valuta"), QString::fromLatin1(c.totalInvoice));
    // No rate, no declared value in currency: the sum of nothing.
    EXPECT_EQ(textOf(p, last, "Total_Statistic_Valuta"), c.separator == '.' ? "0.00" : "0,00");
    EXPECT_EQ(textOf(p, last, "Total_Val_Fact"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Totals, Layout4Total,
    ::testing::Values(
        TotalCase{'.', {{12000.0, Variant::null(), 345.5}}, {{12000.0, 345.5}}, "12345.5", "12,345.50"},
        TotalCase{',', {{12000.0, Variant::null(), 345.5}}, {{12000.0, 345.5}}, "12345,5", "12.345,50"},
        TotalCase{'.', {{0.1}, {0.2}}, {{0.125}, {Variant::null()}}, "0.3", "0.13"},
        TotalCase{',', {{Variant::null()}}, {{Variant::null()}}, "0", "0,00"},
        // In bani: -0.57 + 0.28 + 0.38 leaves binary noise in the fifteenth digit.
        TotalCase{'.', {{-0.57, 0.28}, {0.38}}, {{Variant::null()}, {Variant::null()}}, "0.09", "0.00"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// A rate of 0 has no declared value in currency: the cell stays empty, the row
// adds nothing to that total, and the pages print.
TEST(Layout4, ZeroRateLeavesTheCurrencyValueEmpty)
{
    testsupport::PinnedLocale locale(',');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    Row r = firstSheet();
    printtest::put(r, "Val_Fact_Curs_2", 0);
    printtest::put(r, "Val_Fact_Rata_3", Variant::null());
    dvv.addSheet(r);
    const Printed p = printtest::printSheets(4, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(textOf(p, 1, "Suma_Valuta_T_1"), "1.358,63");
    EXPECT_EQ(textOf(p, 1, "Suma_Valuta_T_2"), "");
    EXPECT_EQ(textOf(p, 1, "Curs_2"), "0,0000 lei");
    EXPECT_EQ(textOf(p, 1, "Suma_Valuta_T_3"), "");
    EXPECT_EQ(textOf(p, 1, "Total_Statistic_Valuta"), "1.358,63");
    EXPECT_EQ(textOf(p, 1, "Total_Statistic"), "7218,98");
}

// The labels beside the element rows have no caption of their own: the
// positions table for layout 4 gives them one. Its captions come after the
// layout's own, so it may also rename the mark. Rows of other layouts do not
// reach this one.
TEST(Layout4, PositioningCaptionsTheElementLabelsAndMovesControls)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    dvv.addPositioning({{"Mod", 4}, {"Controale", "Curs_1"}, {"Top_pozitie", "Label34"}, {"Label", "C_Transport"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "100.5 EUR"}});
    dvv.addPositioning({{"Mod", 3}, {"Controale", "Rata_1"}, {"Top_pozitie", "Suma_LEI_3"}, {"Label", "C_Cheltuieli"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "alt mod"}});
    dvv.addPositioning({{"Mod", 4}, {"Controale", "C_Asigurare"}, {"Top_pozitie", "C_Alte_Costuri"},
                        {"Label", "Label50"}, {"Sectiunea", "total_report"}, {"Valoare_Label", "M4*"}});
    const Printed p = printtest::printSheets(4, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(textOf(p, 1, "C_Transport"), "100.5 EUR");
    EXPECT_EQ(textOf(p, 1, "C_Cheltuieli"), "");
    EXPECT_EQ(textOf(p, 1, "Rata_1"), "1");
    EXPECT_EQ(textOf(p, 1, "Curs_1"), "");
    EXPECT_EQ(textOf(p, 1, "Label50"), "M4*");
    const printtest::Place curs = printtest::placeIn(4, "Curs_1");
    const double moved = printtest::sectionTop(4) + 11145 + 20;
    EXPECT_EQ(printtest::textIn(p.words, 1, curs.left, moved, curs.width, curs.height), "4.8765 lei");
}

TEST(Layout4, LayoutHoldsTheSheetForm)
{
    const platform::ReportLayout &l = printtest::designOf(4);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    const QStringList order = {"Section4", "Section2", "Detaliu", "Section3", "Total_Report"};
    const std::vector<int> heights = {0, 300, 13215, 0, 300};
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, order[i]);
        EXPECT_EQ(l.sections[i].height, heights[i]);
    }
    auto kinds = [&](const char *section) {
        std::map<platform::ReportControlKind, int> k;
        for (const auto &c : l.findSection(section)->controls)
            ++k[c.kind];
        return k;
    };
    auto d = kinds("Detaliu");
    EXPECT_EQ(d[platform::ReportControlKind::TextBox], 54);
    EXPECT_EQ(d[platform::ReportControlKind::Label], 52);
    EXPECT_EQ(d[platform::ReportControlKind::Line], 39);
    auto f = kinds("Total_Report");
    EXPECT_EQ(f[platform::ReportControlKind::Label], 8);
    EXPECT_EQ(f[platform::ReportControlKind::Line], 3);
    // The value-element prefixes take exactly the 21 boxes of the table.
    int prefixed = 0;
    for (const auto &c : l.findSection("Detaliu")->controls) {
        const QString n = c.name.toUpper();
        for (const char *p : {"SUMA", "RATA", "CURS", "TOTAL", "MONEDA"})
            if (n.startsWith(QLatin1String(p))) {
                ++prefixed;
                break;
            }
    }
    EXPECT_EQ(prefixed, 21);
}

namespace {

// The controls of the totals line stand in Total_Report, the others in the band.
QString sectionOf(const char *control)
{
    const QString n = QString::fromLatin1(control);
    return n.startsWith("Total") || n == "Label49" || n == "Label50" ? QStringLiteral("Total_Report")
                                                                      : QStringLiteral("Detaliu");
}

} // namespace

namespace {

SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 4;
        d.arrange = [](DvvFolder &dvv) { dvv.addSheet(firstSheet()); };
        d.shows = printtest::shownIn(kForm);
        for (const Expect &e : kTable)
            d.shows.push_back({QString::fromLatin1(e.control), QString::fromLatin1(e.point),
                               QString::fromLatin1(e.comma), sectionOf(e.control)});
        for (const char *name : {"Articol_3", "Val_Fact_Curs", "Deduceri_Suma_Lei_1", "Suma_Valuta_1", "Suma_Valuta_T_2",
                                 "Suma_LEI_T_3", "Rata_3", "Moneda_2", "Curs_1", "Total_Statistic",
                                 "Total_Val_Fact_Valuta", "Label50"})
            d.edges.push_back({QString::fromLatin1(name), sectionOf(name)});
        // The per-article table and the totals line follow the setting; the form's boxes print whatever it says.
        d.switched = [](const QString &name) {
            return std::any_of(std::begin(kTable), std::end(kTable),
                               [&](const Expect &e) { return name == QLatin1String(e.control); });
        };
        d.ownSwitch = [](const Printed &p, bool shown) {
            // The table keeps its headings and its six separators.
            EXPECT_EQ(textOf(p, 1, "Label35"), "ELEMENTUL DE VALOARE");
            EXPECT_EQ(textOf(p, 1, "Label36"), "SUMA LEI");
            EXPECT_EQ(textOf(p, 1, "Label37"), "CURS DE SCHIMB");
            for (const char *slash : {"Label41", "Label42", "Label43", "Label44", "Label45", "Label46"})
                EXPECT_EQ(textOf(p, 1, slash), "/") << slash;
            // The row lines come and go with the values; the frame stays.
            constexpr int dpi = 200;
            const QImage page = printtest::renderPage(p.pdf, 1, dpi);
            for (const char *rule : {"Linia1", "Linia2", "Linia3"}) {
                SCOPED_TRACE(rule);
                const printtest::Place r = printtest::placeIn(4, rule);
                // Between the lei amounts and the rates, clear of the text of the rows.
                EXPECT_EQ(printtest::darkest(page, dpi, printtest::kLeft + 7950, r.top - 20, 450, 40) < 128, shown);
            }
            const printtest::Place frame = printtest::placeIn(4, "Line14");
            EXPECT_LT(printtest::darkest(page, dpi, printtest::kLeft + 7950, frame.top - 20, 450, 40), 128);
        };
        // Four articles: the second sheet lists one, its empty slots print empty
        // boxes and add nothing; the totals line prints once, after it.
        d.arrangeOrder = [](DvvFolder &dvv) {
            Row second = sheet(4, "4;");
            second += printtest::sheetSlot(1, 500, "EUR", 5, 1, 2600);
            dvv.addSheet(second);
            dvv.addSheet(firstSheet());
        };
        d.orderArticles = {{"1", "2", "3"}, {"4", "", ""}};
        d.markOnEveryPage = false;
        d.ownOrder = [](const Printed &p) {
            EXPECT_EQ(textOf(p, 2, "Suma_Valuta_1"), "500.00");
            EXPECT_EQ(textOf(p, 2, "Suma_Valuta_T_1"), "520.00");
            EXPECT_EQ(textOf(p, 2, "Curs_1"), "5.0000 lei");
            for (const char *empty : {"Suma_Valuta_2", "Suma_Valuta_T_2", "Suma_LEI_2", "Suma_LEI_T_3", "Rata_2",
                                      "Moneda_3", "Curs_3", "Val_Fact_Suma_Lei_2", "Valoare_Statistica_3"}) {
                SCOPED_TRACE(empty);
                EXPECT_EQ(textOf(p, 2, empty), "");
            }
            // Not on the first page; on the last one, the whole DVV.
            EXPECT_EQ(textOf(p, 1, "Label50"), "");
            EXPECT_EQ(textOf(p, 1, "Total_Statistic"), "");
            EXPECT_EQ(textOf(p, 2, "Label50"), "M4");
            EXPECT_EQ(textOf(p, 2, "Total_Statistic"), "9818.98");
            EXPECT_EQ(textOf(p, 2, "Total_Val_Fact"), "9113.68");
            EXPECT_EQ(textOf(p, 2, "Total_Val_Fact_Valuta"), "13,833.50");
            EXPECT_EQ(textOf(p, 2, "Total_Statistic_Valuta"), "13,977.63");
        };
        d.positioning = {{"Mod", 4}, {"Controale", "Curs_1"}, {"Top_pozitie", "Label34"}, {"Label", "C_Transport"},
                         {"Sectiunea", "Detaliu"}, {"Valoare_Label", "100.5 EUR"}};
        return d;
    }();
}

} // namespace

const printtest::SheetLayout &printtest::sheetLayout4()
{
    static const SheetLayout l = describeLayout();
    return l;
}
