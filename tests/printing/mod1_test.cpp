// The complementary pages in layout 1, printed through the scripted print
// dialog to a PDF file and read back as a reader gets them.
#include "PrintFixture.h"

#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"
#include "shell/Globale.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using platform::ReportAlignment;
using platform::Variant;
using printtest::DvvFolder;
using printtest::Expect;
using printtest::Printed;
using printtest::Row;
using printtest::sheet;

namespace {

// The fixture's margins: 400 at the left, 567 at the top; the page header
// (315) stands above the one detail band of every page.
constexpr double kLeft = 400;
constexpr double kDetailTop = 567 + 315;
constexpr double kFooterTop = kDetailTop + 13980;

const platform::ReportLayout &layout1() { return Raport("Rep_DVV_pag_restul_Mod_1").layout(); }

const platform::ReportControlDesign *design(const QString &section, const QString &name)
{
    return printtest::controlDesign(layout1(), section, name);
}

// Three articles in three currencies: the first and the third with every value
// element, the second with freight only.
Row firstSheet() { return printtest::sheetInThreeCurrencies(); }

Printed printLayout1(DvvFolder &dvv, const QString &name = QStringLiteral("mod1"))
{
    return printtest::printToPdf(dvv, &Tipareste_Pagini_Restul_Mod_1, name);
}

QString textOf(const Printed &p, int page, const QString &control, const QString &section = QStringLiteral("Detaliu"),
               double sectionTop = kDetailTop)
{
    return printtest::textOf(layout1(), p, page, section, control, kLeft, sectionTop);
}

void expectAtItsEdge(const Printed &p, int page, const QString &control)
{
    printtest::expectAtItsEdge(layout1(), p, page, "Detaliu", control, kLeft, kDetailTop);
}

// The page is rendered at kRuleDpi to look for a rule.
constexpr int kRuleDpi = 200;
bool ruleDrawn(const QImage &page, const QString &line)
{
    return printtest::ruleDrawn(layout1(), page, kRuleDpi, line, kLeft, kDetailTop);
}

// Every text box of the sheet, with what it shows for firstSheet().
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
    // The value elements of the form's columns, in lei.
    {"Incarc_Ext_Suma_Lei_1", "490.09", "490,09"},
    {"Incarc_Ext_Suma_Lei_2", "31.5", "31,5"},
    {"Incarc_Ext_Suma_Lei_3", "37.04", "37,04"},
    {"Alte_Cost_Suma_Lei_1", "0.25", "0,25"},
    {"Alte_Cost_Suma_Lei_2", "", ""},
    {"Alte_Cost_Suma_Lei_3", "3.09", "3,09"},
    {"Asig_Ext_Suma_Lei_1", "45", "45"},
    {"Asig_Ext_Suma_Lei_2", "", ""},
    {"Asig_Ext_Suma_Lei_3", "6.17", "6,17"},
    {"Aduna_1", "535.34", "535,34"},
    {"Aduna_2", "", ""},   // freight alone: a blank part leaves Total B blank
    {"Aduna_3", "46.3", "46,3"},
    {"Deduceri_Suma_Lei_1", "121.91", "121,91"},
    {"Deduceri_Suma_Lei_2", "", ""},
    {"Deduceri_Suma_Lei_3", "12.35", "12,35"},
    {"Scade_1", "121.91", "121,91"},
    {"Scade_3", "12.35", "12,35"},
    {"Valoare_Statistica_1", "6625.34", "6625,34"},
    {"Valoare_Statistica_2", "445.5", "445,5"},
    {"Valoare_Statistica_3", "148.14", "148,14"},
    // The foot box: article numbers and amounts in currency.
    {"Articol_11", "1", "1"},
    {"Articol_22", "2", "2"},
    {"Articol_33", "3", "3"},
    {"Suma_A1", "1,234.50", "1.234,50"},
    {"Suma_A2", "99.00", "99,00"},
    {"Suma_A3", "12,000.00", "12.000,00"},
    {"Suma_B11", "100.50", "100,50"},
    {"Suma_B12", "10.00", "10,00"},
    {"Suma_B13", "20.00", "20,00"},
    {"Suma_B21", "7.00", "7,00"},
    {"Suma_B22", "", ""},
    {"Suma_B23", "", ""},
    {"Suma_B31", "3,000.00", "3.000,00"},
    {"Suma_B32", "500.00", "500,00"},
    {"Suma_B33", "250.00", "250,00"},
    {"Suma_C1", "25.00", "25,00"},
    {"Suma_C2", "", ""},
    {"Suma_C3", "1,000.00", "1.000,00"},
    // One unit, currency and rate per row, the first article's, although the
    // other two were invoiced in other currencies.
    {"Rata_A1", "1", "1"},
    {"Moneda_A1", "EUR =", "EUR ="},
    {"Curs_A1", "4.8765 lei", "4,8765 lei"},
    {"Rata_B11", "1", "1"},
    {"Moneda_B11", "EUR =", "EUR ="},
    {"Curs_B11", "4.8765 lei", "4,8765 lei"},
    {"Rata_B12", "1", "1"},
    {"Moneda_B12", "USD =", "USD ="},
    {"Curs_B12", "4.5000 lei", "4,5000 lei"},
    {"Rata_B13", "100", "100"},
    {"Moneda_B13", "HUF =", "HUF ="},
    {"Curs_B13", "1.2345 lei", "1,2345 lei"},
    {"Rata_C1", "1", "1"},
    {"Moneda_C1", "EUR =", "EUR ="},
    {"Curs_C1", "4.8765 lei", "4,8765 lei"},
    {"Fel", "M1", "M1"},
};

// The foot box's row headings, switched with its data.
const Expect kHeadings[] = {
    {"ELEMENT_00", "Articol", "Articol"},
    {"ELEMENT_01", "Articol", "Articol"},
    {"ELEMENT_02", "Articol", "Articol"},
    {"ELEMENT_1", "A. BAZA DE CALCUL", "A. BAZA DE CALCUL"},
    {"ELEMENT_11a", "11. a)", "11. a)"},
    {"ELEMENT_17a", "17. a)", "17. a)"},
    {"ELEMENT_17b", "17. b)", "17. b)"},
    {"ELEMENT_17c", "17. c)", "17. c)"},
    {"ELEMENT_2", "B. ELEMENTE CARE SE ADAUGA", "B. ELEMENTE CARE SE ADAUGA"},
    {"ELEMENT_3", "C. ELEMENTE CARE SE DEDUC", "C. ELEMENTE CARE SE DEDUC"},
    {"ELEMENT_21", "21", "21"},
};

bool switchedByTheSetting(const QString &control)
{
    if (printtest::startsWithAny(control, {"SUMA", "RATA", "CURS", "ELEMENT", "MONEDA", "LINIA"}))
        return true;
    const QString n = control.toUpper();
    return n == "ARTICOL_11" || n == "ARTICOL_22" || n == "ARTICOL_33";
}

} // namespace

// The sheet as the form has it: sections, counts, and every data-bearing or
// switched control with its place, font, alignment and format.
TEST(Layout1, HoldsTheSheetAsDesigned)
{
    const platform::ReportLayout &l = layout1();
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 11037);
    const char *names[] = {"Section4", "Section2", "Detaliu", "Section3", "Section5"};
    const int heights[] = {0, 315, 13980, 0, 225};
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, names[i]);
        EXPECT_EQ(l.sections[i].height, heights[i]);
    }
    int boxes = 0, labels = 0, lines = 0;
    for (const auto &c : l.findSection("Detaliu")->controls) {
        boxes += c.kind == platform::ReportControlKind::TextBox;
        labels += c.kind == platform::ReportControlKind::Label;
        lines += c.kind == platform::ReportControlKind::Line;
    }
    EXPECT_EQ(boxes, 66);
    EXPECT_EQ(labels, 54);
    EXPECT_EQ(lines, 42);

    // A "%d" in a name stands for the slots 1, 2, 3 at the lefts (and tops) given.
    struct Control {
        const char *name;
        int left[3];
        int top[3];
        int width, height;
        ReportAlignment align;
        double size;
        bool bold;
        const char *format;
    };
    constexpr auto R = ReportAlignment::Right, C = ReportAlignment::Center, L = ReportAlignment::Left;
    const Control table[] = {
        {"Articol_%d", {5280, 6990, 8715}, {480}, 1695, 255, C, 9.75, true, ""},
        {"Val_Fact_Suma_Valuta_%d", {5250, 6990, 8685}, {1365}, 1695, 255, R, 9.75, false, "#,##0.00"},
        {"Val_Fact_Rata", {2790}, {1845}, 405, 225, R, 9, false, ""},
        {"Val_Fact_Moneda", {3180}, {1845}, 510, 225, C, 9, false, ""},
        {"Val_Fact_Curs", {3945}, {1845}, 870, 225, C, 9, false, "#,##0.0000"},
        {"Val_Fact_Suma_Lei_%d", {5235, 6975, 8685}, {2190}, 1695, 285, R, 9.75, true, ""},
        {"Incarc_Ext_Suma_Lei_%d", {5265, 7005, 8715}, {7335}, 1695, 240, R, 9.75, false, ""},
        {"Alte_Cost_Suma_Lei_%d", {5250, 6990, 8700}, {7680}, 1695, 240, R, 9.75, false, ""},
        {"Asig_Ext_Suma_Lei_%d", {5250, 6990, 8700}, {7980}, 1695, 240, R, 9.75, false, ""},
        {"Aduna_%d", {5250, 6990, 8700}, {8250}, 1695, 240, R, 9.75, true, ""},
        {"Deduceri_Suma_Lei_%d", {5250, 6990, 8700}, {9585}, 1695, 255, R, 9.75, false, ""},
        {"Scade_%d", {5235, 6975, 8685}, {10020}, 1695, 285, R, 9.75, true, ""},
        {"Valoare_Statistica_%d", {5235, 6975, 8685}, {10575}, 1695, 285, R, 9.75, true, ""},
        {"Articol_%d%d", {4605, 6315, 7995}, {11805, 11805, 11790}, 405, 225, L, 8.25, false, ""},
        {"Suma_A%d", {3660, 5295, 6930}, {12090}, 1305, 225, R, 8.25, true, "#,##0.00"},
        {"Rata_A1", {8550}, {12090}, 375, 225, R, 8.25, false, ""},
        {"Moneda_A1", {8940}, {12090}, 570, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_A1", {9510}, {12090}, 855, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d1", {3660, 5295, 6930}, {12450}, 1305, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B11", {8550}, {12450}, 375, 225, R, 8.25, false, ""},
        {"Moneda_B11", {8925}, {12450}, 570, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B11", {9510}, {12450}, 855, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d3", {3660, 5295, 6930}, {12720}, 1305, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B13", {8550}, {12720}, 375, 225, R, 8.25, false, ""},
        {"Moneda_B13", {8925}, {12720}, 570, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B13", {9510}, {12720}, 855, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d2", {3645, 5280, 6915}, {12990}, 1305, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B12", {8535}, {12990}, 375, 225, R, 8.25, false, ""},
        {"Moneda_B12", {8910}, {12990}, 570, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B12", {9495}, {12990}, 855, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_C%d", {3660, 5295, 6930}, {13365}, 1305, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_C1", {8550}, {13365}, 375, 225, R, 8.25, false, ""},
        {"Moneda_C1", {8925}, {13365}, 570, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_C1", {9510}, {13365}, 855, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"ELEMENT_0%d", {3765, 5445, 7095}, {11805, 11805, 11790}, 825, 225, R, 8.25, false, ""},
        {"ELEMENT_1", {120}, {12090}, 2655, 255, L, 8.25, false, ""},
        {"ELEMENT_11a", {2895}, {12105}, 600, 225, R, 8.25, false, ""},
        {"ELEMENT_17a", {2895}, {12465}, 600, 225, R, 8.25, false, ""},
        {"ELEMENT_17b", {2895}, {12690}, 600, 225, R, 8.25, false, ""},
        {"ELEMENT_17c", {2880}, {12930}, 600, 225, R, 8.25, false, ""},
        {"ELEMENT_2", {135}, {12675}, 2700, 225, L, 8.25, false, ""},
        {"ELEMENT_3", {135}, {13365}, 2730, 225, L, 8.25, false, ""},
        {"ELEMENT_21", {2895}, {13380}, 600, 225, R, 8.25, false, ""},
        {"Fel", {10080}, {13785}, 375, 195, C, 6, false, ""},
    };
    for (const Control &t : table) {
        const QString pattern = QString::fromLatin1(t.name);
        const int copies = pattern.contains("%d") ? 3 : 1;
        for (int i = 0; i < copies; ++i) {
            // The slot digit; the words in front of the article numbers count from 0.
            QString name = pattern;
            name.replace("%d", QString::number(pattern.startsWith("ELEMENT") ? i : i + 1));
            SCOPED_TRACE(name.toStdString());
            const platform::ReportControlDesign *c = design("Detaliu", name);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->left, t.left[i]);
            EXPECT_EQ(c->top, t.top[i] ? t.top[i] : t.top[0]);
            EXPECT_EQ(c->width, t.width);
            EXPECT_EQ(c->height, t.height);
            EXPECT_EQ(c->alignment, t.align);
            EXPECT_EQ(c->font.family, "Times New Roman");
            EXPECT_DOUBLE_EQ(c->font.pointSize, t.size);
            EXPECT_EQ(c->font.bold, t.bold);
            EXPECT_EQ(c->dataFormat.formatText(), QString::fromLatin1(t.format));
            if (QString::fromLatin1(t.format).contains("lei")) {
                EXPECT_EQ(c->dataFormat.convention(), platform::FormatConvention::Romanian);
            }
        }
    }
    struct Rule {
        const char *name;
        int left, top, width, height;
    };
    const Rule rules[] = {
        {"Linia4", 30, 11775, 10320, 0}, {"Linia5", 3555, 12045, 4875, 0}, {"Linia2", 45, 12405, 10320, 0},
        {"Linia3", 60, 13245, 10320, 0}, {"Linia6", 3540, 11800, 0, 1980}, {"Linia7", 5160, 11800, 0, 1980},
        {"Linia8", 6825, 11800, 0, 1980}, {"Linia9", 8430, 11800, 0, 1980},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.name);
        const platform::ReportControlDesign *c = design("Detaliu", r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, platform::ReportControlKind::Line);
        EXPECT_EQ(std::vector<int>({c->left, c->top, c->width, c->height}),
                  std::vector<int>({r.left, r.top, r.width, r.height}));
    }
    EXPECT_EQ(design("Detaliu", "Line22"), nullptr);
    EXPECT_EQ(design("Detaliu", "Line26"), nullptr);
    const platform::ReportControlDesign *total = design("Section5", "Suma_Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(std::vector<int>({total->left, total->top, total->width, total->height}),
              std::vector<int>({0, 0, 4260, 225}));
}

namespace {

class Layout1Locale : public ::testing::TestWithParam<char> {};

} // namespace

TEST_P(Layout1Locale, PrintsEveryDataFieldAtItsPlace)
{
    testsupport::PinnedLocale locale(QChar::fromLatin1(GetParam()));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    const Printed p = printLayout1(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 1);
    for (const Expect &e : kSheet) {
        SCOPED_TRACE(e.control);
        const QString expected = QString::fromLatin1(GetParam() == '.' ? e.point : e.comma);
        EXPECT_EQ(textOf(p, 1, e.control), expected);
        if (!expected.isEmpty())
            expectAtItsEdge(p, 1, e.control);
    }
    for (const Expect &e : kHeadings)
        EXPECT_EQ(textOf(p, 1, e.control), e.point);
    // The form's own letters, in the fonts the form names.
    EXPECT_EQ(textOf(p, 1, "Label43", "Section2", 567), QString::fromUtf8("COMUNITATEA EUROPEANĂ"));
    EXPECT_EQ(textOf(p, 1, "Label45", "Section2", 567), QString::fromUtf8("PAGINĂ SUPLIMENTARĂ"));
    EXPECT_EQ(textOf(p, 1, "Label44", "Section2", 567), "D.V. 1 BIS");
    EXPECT_EQ(textOf(p, 1, "Label14"), QString::fromUtf8("a) materiale, componente, piese şi articole similare"));
    EXPECT_EQ(textOf(p, 1, "Label70"), "MONEDA CURS");
    const QStringList fonts = printtest::fonts(p.pdf);
    EXPECT_TRUE(fonts.contains("LiberationSerif")) << fonts.join(' ').toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Separators, Layout1Locale, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

TEST(Layout1, SheetsPrintInAscendingOrdonareWithTheirArticleNumbers)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Stored out of order; the last one was added by hand and has no list.
    Row last = sheet(4, "4;");
    printtest::put(last, "Val_Fact_Suma_Valuta_1", 5);
    dvv.addSheet(sheet(7, "7;8;"));
    dvv.addSheet(firstSheet());
    dvv.addSheet(sheet(13, Variant::null()));
    dvv.addSheet(last);
    dvv.addSheet(sheet(10, "10;11;12;"));
    const Printed p = printLayout1(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 5);
    const QStringList expected[] = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"10", "11", "12"}, {"", "", ""}};
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        for (int slot = 1; slot <= 3; ++slot) {
            const QString n = expected[page - 1][slot - 1];
            EXPECT_EQ(textOf(p, page, QString("Articol_%1").arg(slot)), n);
            EXPECT_EQ(textOf(p, page, QString("Articol_%1%1").arg(slot)), n);
        }
        EXPECT_EQ(textOf(p, page, "Fel"), "M1");
    }
    EXPECT_EQ(textOf(p, 2, "Suma_A1"), "5.00");
    EXPECT_EQ(textOf(p, 2, "Suma_A2"), "");
    EXPECT_EQ(textOf(p, 1, "Suma_A1"), "1,234.50");
}

namespace {

struct TotalCase {
    char separator;
    std::vector<std::vector<Variant>> sheets;   // statistical values per sheet
    const char *line;
};

class Layout1Total : public ::testing::TestWithParam<TotalCase> {};

} // namespace

TEST_P(Layout1Total, ClosingLineAddsEveryStatisticalValue)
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
    const Printed p = printLayout1(dvv);
    ASSERT_TRUE(p.ok);
    const int pages = printtest::pageCount(p.pdf);
    ASSERT_EQ(pages, int(c.sheets.size()));
    // The report footer follows the last band, on the last page.
    EXPECT_EQ(textOf(p, pages, "Suma_Total", "Section5", kFooterTop), QString::fromLatin1(c.line));
    for (int page = 1; page < pages; ++page)
        EXPECT_FALSE(printtest::pageText(p.pdf, page).contains("TOTAL DVV"));
}

INSTANTIATE_TEST_SUITE_P(
    Totals, Layout1Total,
    ::testing::Values(
        TotalCase{'.', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1,150.25"},
        TotalCase{',', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1.150,25"},
        TotalCase{'.', {{Variant::null(), Variant::null(), Variant::null()}}, "TOTAL DVV IN LEI : 0.00"},
        TotalCase{'.', {{1234567.891}}, "TOTAL DVV IN LEI : 1,234,567.89"},
        TotalCase{',', {{1234567.125, 0.005}, {Variant::null()}}, "TOTAL DVV IN LEI : 1.234.567,13"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

namespace {

struct SwitchCase {
    const char *setting;
    bool shown;
};

class Layout1Switch : public ::testing::TestWithParam<SwitchCase> {};

} // namespace

TEST_P(Layout1Switch, FootBoxFollowsTheSetting)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    ElementeDeValoare = QString::fromLatin1(GetParam().setting);
    const Printed p = printLayout1(dvv);
    ASSERT_TRUE(p.ok);
    const bool shown = GetParam().shown;
    // The foot box's data, its row headings and its article numbers come and go
    // together; the form's columns print either way.
    std::vector<Expect> all(std::begin(kSheet), std::end(kSheet));
    all.insert(all.end(), std::begin(kHeadings), std::end(kHeadings));
    for (const Expect &e : all) {
        SCOPED_TRACE(e.control);
        const bool hidden = switchedByTheSetting(e.control) && !shown;
        EXPECT_EQ(textOf(p, 1, e.control), hidden ? QString() : QString::fromLatin1(e.point));
    }
    EXPECT_EQ(textOf(p, 1, "Suma_Total", "Section5", kFooterTop).isEmpty(), !shown);
    // The headings and the note stay whatever the setting.
    EXPECT_EQ(textOf(p, 1, "Label35"), "ELEMENTUL DE VALOARE");
    EXPECT_EQ(textOf(p, 1, "Label36"), "SUMA");
    EXPECT_EQ(textOf(p, 1, "Label70"), "MONEDA CURS");
    EXPECT_TRUE(textOf(p, 1, "Label33").startsWith(QString::fromUtf8("(*) În cazul în care sumele")));
    EXPECT_TRUE(textOf(p, 1, "Label34").startsWith("schimb raportat"));
    // The foot box's rules go with it; the form's own rules stay.
    const QImage page = printtest::renderPage(p.pdf, 1, kRuleDpi);
    for (const char *rule : {"Linia2", "Linia3", "Linia4", "Linia5", "Linia6", "Linia7", "Linia8", "Linia9"}) {
        SCOPED_TRACE(rule);
        EXPECT_EQ(ruleDrawn(page, rule), shown);
    }
    for (const char *rule : {"Line1", "Line2", "Line13", "Line14", "Line36"}) {
        SCOPED_TRACE(rule);
        EXPECT_TRUE(ruleDrawn(page, rule));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, Layout1Switch,
                         ::testing::Values(SwitchCase{"DA", true}, SwitchCase{"da", true}, SwitchCase{"Da", true},
                                           SwitchCase{"NU", false}, SwitchCase{"", false}, SwitchCase{"DA ", false}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout1, SettingChangedBetweenTwoPrintsTakesEffect)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    ElementeDeValoare = "NU";
    const Printed hidden = printLayout1(dvv, "hidden");
    ElementeDeValoare = "DA";
    const Printed shown = printLayout1(dvv, "shown");
    ASSERT_TRUE(hidden.ok && shown.ok);
    EXPECT_EQ(textOf(hidden, 1, "Articol_22"), "");
    EXPECT_EQ(textOf(shown, 1, "Articol_22"), "2");
    EXPECT_EQ(textOf(shown, 1, "Curs_B13"), "1.2345 lei");
    EXPECT_EQ(textOf(shown, 1, "Suma_Total", "Section5", kFooterTop), "TOTAL DVV IN LEI : 7,218.98");
}

TEST(Layout1, EmptyDvvSaysNothingToPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    Tipareste_Pagini_Restul_Mod_1();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

TEST(Layout1, PositioningTakesTheRowsOfLayout1)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    // Moves the mark up into the foot box's article row and renames a heading; the
    // row of layout 0 names a control this layout lacks and must not be read.
    dvv.addPositioning({{"Mod", 1}, {"Controale", "Fel"}, {"Top_pozitie", "Linia4"}, {"Label", "Label36"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}});
    dvv.addPositioning({{"Mod", 0}, {"Controale", "Suma_01"}, {"Top_pozitie", "Suma_11"}});
    const Printed first = printLayout1(dvv, "first");
    const Printed second = printLayout1(dvv, "second");
    ASSERT_TRUE(first.ok && second.ok);
    const printtest::Place design = printtest::placeOf(layout1(), "Detaliu", "Fel", kLeft, kDetailTop);
    const double top = kDetailTop + 11775 + 20;
    for (const Printed *p : {&first, &second}) {
        const auto moved = printtest::wordsIn(p->words, 1, design.left, top, design.width, design.height);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].text, "M1");
        EXPECT_TRUE(printtest::wordsIn(p->words, 1, design.left, design.top, design.width, design.height).empty());
        EXPECT_EQ(textOf(*p, 1, "Label36"), "SUMA VALUTA");
    }
}

// A positions row of this layout that names a control the sheet lacks stops
// the print, and the user is told which one.
TEST(Layout1, PositioningThatNamesAMissingControlIsReported)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    dvv.addPositioning({{"Mod", 1}, {"Controale", "Suma_A1;Suma_01"}, {"Top_pozitie", "Suma_B11"}});
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->answerMessage();
    Tipareste_Pagini_Restul_Mod_1();
    const QStringList texts = dialogs->messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("Suma_01")) << texts[0].toStdString();
    for (const platform::DialogRequest &r : dialogs->requests())
        EXPECT_NE(r.kind, platform::DialogRequest::Kind::Print);
}
