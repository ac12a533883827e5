// Layouts 1 and 2 share their sheet: the form's columns above a foot box that
// repeats each article's amounts in currency beside the first article's unit,
// currency and rate. What both do alike runs here over the two of them; what
// each shows for its fixture stays in mod1_test.cpp and mod2_test.cpp.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"

#include <gtest/gtest.h>

#include <string>

using platform::ReportAlignment;
using printtest::DvvFolder;
using printtest::Expect;
using printtest::Printed;
using printtest::SheetLayout;
using printtest::shownText;

namespace {

// What both sheets show for printtest::sheetInThreeCurrencies() beside their
// value-element columns.
const Expect kCommon[] = {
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
    {"Aduna_1", "535.34", "535,34"},
    {"Aduna_2", "", ""},   // freight alone: a blank part leaves Total B blank
    {"Aduna_3", "46.3", "46,3"},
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

// Tells which controls the value-elements setting switches, by the start of the name. A name must
// begin with one of the words: Suma_A1, Curs_B13 and Linia2 belong to the foot box, while
// Val_Fact_Curs and Val_Fact_Suma_Lei_1 merely contain such a word and stay with the form's
// columns.
bool switchedByTheSetting(const QString &control)
{
    if (printtest::startsWithAny(control, {"SUMA", "RATA", "CURS", "ELEMENT", "MONEDA", "LINIA"}))
        return true;
    // The article numbers are matched by full name because a prefix would not do: "ARTICOL" would
    // also take in Articol_1 to Articol_3, the numbers over the form's own columns, which print
    // whatever the setting. Upper case on both sides makes the comparison blind to case.
    const QString n = control.toUpper();
    return n == "ARTICOL_11" || n == "ARTICOL_22" || n == "ARTICOL_33";
}

// The page is rendered at kRuleDpi to look for a rule.
constexpr int kRuleDpi = 200;
// Looks for a rule in the picture of a page, since a rule leaves no text to search for. The page
// must have been rendered at kRuleDpi: the same figure is used to turn the design position,
// shifted by the left margin and the section's top, into pixels, so another resolution would
// search the wrong place.
bool footRuleDrawn(int mod, const QImage &page, const QString &line)
{
    return printtest::ruleDrawn(printtest::designOf(mod), page, kRuleDpi, line, printtest::kLeft,
                                printtest::sectionTop(mod));
}

// Finds a control in the layout's design, not on a printed page. The result is null when the
// section has no control of that name; the design test relies on this to show that Line22 or
// Line26 is absent, so check before dereferencing.
const platform::ReportControlDesign *design(int mod, const QString &section, const QString &name)
{
    return printtest::controlDesign(printtest::designOf(mod), section, name);
}

} // namespace

// Builds the description of one of the two layouts from what they share, plus the caller's own
// expectations. The layout number and ownTexts are captured by value because the lambdas stored in
// the result run after this function has returned. ownTexts may be null, and shows may be empty,
// when a caller wants just the shared part.
SheetLayout printtest::footBoxLayout(int mod, std::vector<Shown> shows, std::function<void(const Printed &)> ownTexts)
{
    SheetLayout d;
    d.mod = mod;
    d.arrange = [](DvvFolder &dvv) { dvv.addSheet(printtest::sheetInThreeCurrencies()); };
    // Three sources make up the expected texts: the shared table, then the caller's own entries,
    // then the mark Fel. The mark is the one shared entry that depends on the layout, M1 or M2,
    // and reads the same under both decimal signs.
    d.shows = printtest::shownIn(kCommon);
    d.shows.insert(d.shows.end(), shows.begin(), shows.end());
    d.shows.push_back({QStringLiteral("Fel"), QStringLiteral("M%1").arg(mod), QStringLiteral("M%1").arg(mod)});
    d.everyEdge = true;
    d.ownLocale = [mod, ownTexts](const Printed &p, char) {
        // Comparing with the point column is enough under either decimal sign, because the point
        // and comma texts are equal in each row of kHeadings. A heading that differed between the
        // two would need the sign passed to this lambda, which is ignored here.
        for (const Expect &e : kHeadings)
            EXPECT_EQ(shownText(mod, p, 1, e.control), e.point);
        // The form's own letters, in the fonts the form names.
        EXPECT_EQ(shownText(mod, p, 1, "Label43", "Section2"), QString::fromUtf8("COMUNITATEA EUROPEANĂ"));
        EXPECT_EQ(shownText(mod, p, 1, "Label45", "Section2"), QString::fromUtf8("PAGINĂ SUPLIMENTARĂ"));
        EXPECT_EQ(shownText(mod, p, 1, "Label44", "Section2"), "D.V. 1 BIS");
        EXPECT_EQ(shownText(mod, p, 1, "Label14"), QString::fromUtf8("a) materiale, componente, piese şi articole similare"));
        EXPECT_EQ(shownText(mod, p, 1, "Label70"), "MONEDA CURS");
        // An empty std::function throws std::bad_function_call when called, so a layout without
        // texts of its own has to be skipped here.
        if (ownTexts)
            ownTexts(p);
        // The design names Times New Roman, and the PDF is expected to carry LiberationSerif, its
        // metric-compatible counterpart. The check therefore depends on the fonts of the machine
        // that prints: with another substitute installed it fails, although the layout is
        // unchanged.
        const QStringList fonts = printtest::fonts(p.pdf);
        EXPECT_TRUE(fonts.contains("LiberationSerif")) << fonts.join(' ').toStdString();
        EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.join(' ').toStdString();
    };
    // The foot box's data, its row headings and its article numbers come and go
    // together; the form's columns print either way.
    d.switched = switchedByTheSetting;
    // Runs for both states of the setting. With shown false the same controls must come out blank,
    // so a heading that ignores the setting fails in one state and a heading that is missing fails
    // in the other.
    d.ownSwitch = [mod](const Printed &p, bool shown) {
        for (const Expect &e : kHeadings) {
            SCOPED_TRACE(e.control);
            // The blank case compares with a null QString, which Qt treats as equal to an empty
            // one, so it makes no difference which of the two shownText returns.
            EXPECT_EQ(shownText(mod, p, 1, e.control), shown ? QString::fromLatin1(e.point) : QString());
        }
        // The headings and the note stay whatever the setting.
        EXPECT_EQ(shownText(mod, p, 1, "Label35"), "ELEMENTUL DE VALOARE");
        EXPECT_EQ(shownText(mod, p, 1, "Label36"), "SUMA");
        EXPECT_EQ(shownText(mod, p, 1, "Label70"), "MONEDA CURS");
        // Only the opening words of the note are compared, so a change further on in these two
        // labels would not show up here.
        EXPECT_TRUE(shownText(mod, p, 1, "Label33").startsWith(QString::fromUtf8("(*) În cazul în care sumele")));
        EXPECT_TRUE(shownText(mod, p, 1, "Label34").startsWith("schimb raportat"));
        // The foot box's rules go with it; the form's own rules stay.
        const QImage page = printtest::renderPage(p.pdf, 1, kRuleDpi);
        // The switched rules are named Linia and the form's own are named Line, and the prefix
        // "LINIA" in switchedByTheSetting depends on that difference. A new foot box rule called
        // Line-something would be taken for one of the form's.
        for (const char *rule : {"Linia2", "Linia3", "Linia4", "Linia5", "Linia6", "Linia7", "Linia8", "Linia9"}) {
            SCOPED_TRACE(rule);
            EXPECT_EQ(footRuleDrawn(mod, page, rule), shown);
        }
        // These rules are looked for in both states. That also guards the search itself: if the
        // page were blank or the offsets wrong, the expected absence of the Linia rules would pass
        // for the wrong reason, but these checks would fail.
        for (const char *rule : {"Line1", "Line2", "Line13", "Line14", "Line36"}) {
            SCOPED_TRACE(rule);
            EXPECT_TRUE(footRuleDrawn(mod, page, rule));
        }
    };
    // Stored out of order; the last one was added by hand and has no list.
    d.arrangeOrder = [](DvvFolder &dvv) {
        // Sheet 4 has one article and a single amount, 5. That amount is unlike anything on the
        // other sheets, so finding "5.00" on page 2 proves that the foot box there took its data
        // from this sheet.
        printtest::Row last = printtest::sheet(4, "4;");
        printtest::put(last, "Val_Fact_Suma_Valuta_1", 5);
        dvv.addSheet(printtest::sheet(7, "7;8;"));
        dvv.addSheet(printtest::sheetInThreeCurrencies());
        // A null list is a different case from a short one such as "4;": there is no text to split
        // at all. The sheet must still get its page, the fifth, with its three article numbers
        // blank.
        dvv.addSheet(printtest::sheet(13, platform::Variant::null()));
        dvv.addSheet(last);
        // Sheet 10 is stored last but belongs on page 4, after 4 and 7. The numbers have two
        // digits on purpose of the check: sorted as text, 10 and 13 would come before 4, and the
        // pages would no longer match the list below.
        dvv.addSheet(printtest::sheet(10, "10;11;12;"));
    };
    // One entry for each page, in the order the pages should come out: sheets stored as 7, the
    // three-currency one, 13, 4, 10 are printed with the three-currency one first, then 4, 7, 10,
    // 13. Each entry needs three slots, padded with "", because the check below reads slots 1 to 3
    // without looking at the size.
    d.orderArticles = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"10", "11", "12"}, {"", "", ""}};
    // The lambda takes its own copy of the articles, as d is a local variable here and the lambda
    // outlives it. In the control name, arg() replaces both %1 marks with the same slot number, so
    // slot 2 gives Articol_22.
    d.ownOrder = [mod, articles = d.orderArticles](const Printed &p) {
        // The foot box repeats each sheet's article numbers.
        for (int page = 1; page <= int(articles.size()); ++page)
            for (int slot = 1; slot <= 3; ++slot)
                EXPECT_EQ(shownText(mod, p, page, QString("Articol_%1%1").arg(slot)), articles[page - 1][slot - 1])
                    << page << " " << slot;
        // Amounts must follow their sheet just as the article numbers do. Page 2 shows the single
        // 5 and a blank second slot, while page 1 keeps 1,234.50, so nothing is carried over from
        // one page to the next. The texts are written with a decimal point and hold under that
        // locale alone.
        EXPECT_EQ(shownText(mod, p, 2, "Suma_A1"), "5.00");
        EXPECT_EQ(shownText(mod, p, 2, "Suma_A2"), "");
        EXPECT_EQ(shownText(mod, p, 1, "Suma_A1"), "1,234.50");
    };
    d.closingLine = true;
    // Moves the mark up into the foot box's article row and renames a heading.
    d.positioning = {{"Mod", mod}, {"Controale", "Fel"}, {"Top_pozitie", "Linia4"}, {"Label", "Label36"},
                     {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}};
    return d;
}

namespace {

// The sheet as the form has it: sections, counts, and every data-bearing or
// switched control with its place, font, alignment and format.
struct Control {
    const char *name;   // a "%d" stands for the slots 1, 2, 3 at the lefts (and tops, widths) given
    // Unlike top and width, the left positions have no fallback: a name with "%d" must list three
    // values, or slots 2 and 3 are compared with 0. A single control uses the first value and
    // leaves the rest zero.
    int left[3];
    // A value left out is zero, and zero in slot 2 or 3 stands for "as in slot 1". So {480} means
    // 480 for the three slots, while {11805, 11805, 11790} sets the third one apart. A real top of
    // 0 in a later slot can't be expressed this way.
    int top[3];
    int width[3];
    int height;
    ReportAlignment align;
    double size;
    bool bold;
    // The format text as the design stores it, compared character by character; "" means the
    // control has none.
    const char *format;
};

// A horizontal rule has height 0 and a vertical one width 0: Linia4 runs 10320 across, Linia6 runs
// 1980 down.
struct Rule {
    const char *name;
    int left, top, width, height;
};

struct FootBoxDesign {
    int mod;
    int width;
    // Heights in the order of the names array in the test: Section4, Section2, Detaliu, Section3,
    // Section5. The two are paired by index, so they must be changed together.
    int heights[5];
    // Counts for the section Detaliu alone. They catch a control that was added or dropped without
    // being listed below. Layout 2 has 70 text boxes against 66, which matches its four extra
    // boxes Incarc_Ext_Moneda_1, Alte_Cost_Moneda_1, Asig_Ext_Moneda_1 and Deduceri_Moneda_1.
    int boxes, labels, lines;
    std::vector<Control> controls;
    std::vector<Rule> rules;
    // Line22 exists in layout 2 alone, which matches its 43 lines against 42.
    bool hasLine22;
};

constexpr auto R = ReportAlignment::Right, C = ReportAlignment::Center, L = ReportAlignment::Left;

// Each "%d" in a name takes the slot digit, so "Suma_B%d1" covers Suma_B11, Suma_B21 and Suma_B31:
// the first digit is the article, the second the element. On the sheet the elements stand in the
// order 1, 3, 2; in layout 1 their tops are 12450, 12720 and 12990. The copies are not quite
// aligned, and the small offsets, such as 3645 beside 3660, are part of the design being held. The
// rate format swaps point and comma, so it has to be read by the Romanian convention.
const FootBoxDesign kDesigns[] = {
    {1, 11037, {0, 315, 13980, 0, 225}, 66, 54, 42,
     {
        {"Articol_%d", {5280, 6990, 8715}, {480}, {1695}, 255, C, 9.75, true, ""},
        {"Val_Fact_Suma_Valuta_%d", {5250, 6990, 8685}, {1365}, {1695}, 255, R, 9.75, false, "#,##0.00"},
        {"Val_Fact_Rata", {2790}, {1845}, {405}, 225, R, 9, false, ""},
        {"Val_Fact_Moneda", {3180}, {1845}, {510}, 225, C, 9, false, ""},
        {"Val_Fact_Curs", {3945}, {1845}, {870}, 225, C, 9, false, "#,##0.0000"},
        {"Val_Fact_Suma_Lei_%d", {5235, 6975, 8685}, {2190}, {1695}, 285, R, 9.75, true, ""},
        {"Incarc_Ext_Suma_Lei_%d", {5265, 7005, 8715}, {7335}, {1695}, 240, R, 9.75, false, ""},
        {"Alte_Cost_Suma_Lei_%d", {5250, 6990, 8700}, {7680}, {1695}, 240, R, 9.75, false, ""},
        {"Asig_Ext_Suma_Lei_%d", {5250, 6990, 8700}, {7980}, {1695}, 240, R, 9.75, false, ""},
        {"Aduna_%d", {5250, 6990, 8700}, {8250}, {1695}, 240, R, 9.75, true, ""},
        {"Deduceri_Suma_Lei_%d", {5250, 6990, 8700}, {9585}, {1695}, 255, R, 9.75, false, ""},
        {"Scade_%d", {5235, 6975, 8685}, {10020}, {1695}, 285, R, 9.75, true, ""},
        {"Valoare_Statistica_%d", {5235, 6975, 8685}, {10575}, {1695}, 285, R, 9.75, true, ""},
        {"Articol_%d%d", {4605, 6315, 7995}, {11805, 11805, 11790}, {405}, 225, L, 8.25, false, ""},
        {"Suma_A%d", {3660, 5295, 6930}, {12090}, {1305}, 225, R, 8.25, true, "#,##0.00"},
        {"Rata_A1", {8550}, {12090}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_A1", {8940}, {12090}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_A1", {9510}, {12090}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d1", {3660, 5295, 6930}, {12450}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B11", {8550}, {12450}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B11", {8925}, {12450}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B11", {9510}, {12450}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d3", {3660, 5295, 6930}, {12720}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B13", {8550}, {12720}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B13", {8925}, {12720}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B13", {9510}, {12720}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_B%d2", {3645, 5280, 6915}, {12990}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_B12", {8535}, {12990}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B12", {8910}, {12990}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B12", {9495}, {12990}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Suma_C%d", {3660, 5295, 6930}, {13365}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_C1", {8550}, {13365}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_C1", {8925}, {13365}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_C1", {9510}, {13365}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"ELEMENT_0%d", {3765, 5445, 7095}, {11805, 11805, 11790}, {825}, 225, R, 8.25, false, ""},
        {"ELEMENT_1", {120}, {12090}, {2655}, 255, L, 8.25, false, ""},
        {"ELEMENT_11a", {2895}, {12105}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17a", {2895}, {12465}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17b", {2895}, {12690}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17c", {2880}, {12930}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_2", {135}, {12675}, {2700}, 225, L, 8.25, false, ""},
        {"ELEMENT_3", {135}, {13365}, {2730}, 225, L, 8.25, false, ""},
        {"ELEMENT_21", {2895}, {13380}, {600}, 225, R, 8.25, false, ""},
        {"Fel", {10080}, {13785}, {375}, 195, C, 6, false, ""},
     },
     {{"Linia4", 30, 11775, 10320, 0}, {"Linia5", 3555, 12045, 4875, 0}, {"Linia2", 45, 12405, 10320, 0},
        {"Linia3", 60, 13245, 10320, 0}, {"Linia6", 3540, 11800, 0, 1980}, {"Linia7", 5160, 11800, 0, 1980},
        {"Linia8", 6825, 11800, 0, 1980}, {"Linia9", 8430, 11800, 0, 1980},},
     false},
    {2, 10530, {0, 330, 13965, 0, 225}, 70, 54, 43,
     {
        {"Articol_%d", {5280, 6990, 8715}, {480}, {1695}, 255, C, 9.75, true, ""},
        {"Val_Fact_Suma_Valuta_%d", {5250, 6990, 8685}, {1365}, {1695}, 255, R, 9.75, false, "#,##0.00"},
        {"Val_Fact_Rata", {2790}, {1890}, {405}, 225, R, 9, false, ""},
        {"Val_Fact_Moneda", {3180}, {1890}, {510}, 225, C, 9, false, ""},
        {"Val_Fact_Curs", {3945}, {1890}, {870}, 225, C, 9, false, "#,##0.0000"},
        {"Val_Fact_Suma_Lei_%d", {5235, 6975, 8685}, {2190}, {1695}, 285, R, 9.75, true, ""},
        {"Incarc_Ext_Moneda_1", {4560}, {7260}, {525}, 240, C, 9.75, false, ""},
        {"Incarc_Ext_Suma_Lei_%d", {5235, 6975, 8745}, {7335}, {1680, 1695, 1665}, 240, R, 9.75, false, ""},
        {"Alte_Cost_Moneda_1", {4560}, {7590}, {525}, 240, C, 9.75, false, ""},
        {"Alte_Cost_Suma_Lei_%d", {5235, 6975, 8745}, {7680}, {1680, 1695, 1665}, 240, R, 9.75, false, ""},
        {"Asig_Ext_Moneda_1", {4560}, {7920}, {525}, 240, C, 9.75, false, ""},
        {"Asig_Ext_Suma_Lei_%d", {5235, 6975, 8745}, {7980}, {1680, 1695, 1665}, 240, R, 9.75, false, ""},
        {"Aduna_%d", {5250, 6990, 8700}, {8250}, {1695}, 240, R, 9.75, true, ""},
        {"Deduceri_Moneda_1", {4515}, {9390}, {525}, 240, C, 9.75, false, ""},
        {"Deduceri_Suma_Lei_%d", {5265, 7005, 8775}, {9390}, {1680, 1695, 1665}, 255, R, 9.75, false, ""},
        {"Scade_%d", {5235, 6975, 8685}, {10020}, {1695}, 285, R, 9.75, true, ""},
        {"Valoare_Statistica_%d", {5235, 6975, 8685}, {10575}, {1695}, 285, R, 9.75, true, ""},
        {"Articol_%d%d", {4575, 6285, 7965}, {11820, 11820, 11805}, {405}, 225, L, 8.25, false, ""},
        {"Suma_A%d", {3630, 5265, 6900}, {12105}, {1305}, 225, R, 8.25, true, "#,##0.00"},
        {"Suma_B%d1", {3630, 5265, 6900}, {12465}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Suma_B%d3", {3645, 5265, 6900}, {12705}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Suma_B%d2", {3645, 5265, 6900}, {12945}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Suma_C%d", {3630, 5265, 6900}, {13380}, {1305}, 225, R, 8.25, false, "#,##0.00"},
        {"Rata_A1", {8520}, {12105}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_A1", {8910}, {12105}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_A1", {9480}, {12105}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Rata_B11", {8520}, {12465}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B11", {8895}, {12465}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B11", {9480}, {12465}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Rata_B13", {8520}, {12705}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B13", {8895}, {12705}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B13", {9480}, {12705}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Rata_B12", {8520}, {12945}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_B12", {8895}, {12945}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_B12", {9480}, {12945}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"Rata_C1", {8520}, {13380}, {375}, 225, R, 8.25, false, ""},
        {"Moneda_C1", {8895}, {13380}, {570}, 225, C, 8.25, false, "@@@&\" = \""},
        {"Curs_C1", {9480}, {13380}, {855}, 225, L, 8.25, false, "#.##0,0000 \"lei\""},
        {"ELEMENT_0%d", {3735, 5415, 7065}, {11820, 11820, 11805}, {825}, 225, R, 8.25, false, ""},
        {"ELEMENT_1", {90}, {12105}, {2655}, 255, L, 8.25, false, ""},
        {"ELEMENT_11a", {2865}, {12120}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17a", {2865}, {12480}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17b", {2865}, {12705}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_17c", {2850}, {12945}, {600}, 225, R, 8.25, false, ""},
        {"ELEMENT_2", {105}, {12690}, {2700}, 225, L, 8.25, false, ""},
        {"ELEMENT_3", {105}, {13380}, {2730}, 225, L, 8.25, false, ""},
        {"ELEMENT_21", {2865}, {13395}, {600}, 225, R, 8.25, false, ""},
        {"Fel", {10080}, {13770}, {375}, 195, C, 6, false, ""},
     },
     {{"Linia4", 0, 11790, 10320, 0}, {"Linia5", 3525, 12060, 4875, 0}, {"Linia2", 15, 12420, 10320, 0},
        {"Linia3", 30, 13260, 10320, 0}, {"Linia6", 3510, 11790, 0, 1980}, {"Linia7", 5130, 11790, 0, 1980},
        {"Linia8", 6795, 11790, 0, 1980}, {"Linia9", 8400, 11790, 0, 1980},},
     true},
};

class FootBox : public ::testing::TestWithParam<FootBoxDesign> {};

} // namespace

// Compares the built-in design with the table and prints nothing, so a failure here points at the
// layout's data and not at the printing code.
TEST_P(FootBox, HoldsTheSheetAsDesigned)
{
    const FootBoxDesign &f = GetParam();
    const platform::ReportLayout &l = printtest::designOf(f.mod);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, f.width);
    const char *names[] = {"Section4", "Section2", "Detaliu", "Section3", "Section5"};
    // The loop below indexes five sections, so a different count has to end the test here.
    ASSERT_EQ(l.sections.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, names[i]);
        EXPECT_EQ(l.sections[i].height, f.heights[i]);
    }
    int boxes = 0, labels = 0, lines = 0;
    for (const auto &c : l.findSection("Detaliu")->controls) {
        boxes += c.kind == platform::ReportControlKind::TextBox;
        labels += c.kind == platform::ReportControlKind::Label;
        lines += c.kind == platform::ReportControlKind::Line;
    }
    EXPECT_EQ(boxes, f.boxes);
    EXPECT_EQ(labels, f.labels);
    EXPECT_EQ(lines, f.lines);
    for (const Control &t : f.controls) {
        const QString pattern = QString::fromLatin1(t.name);
        // A name without "%d" is checked once, with the first value of each array. One with it is
        // checked three times, and replace() fills in each occurrence: "Articol_%d%d" becomes
        // Articol_11, Articol_22, Articol_33.
        const int copies = pattern.contains("%d") ? 3 : 1;
        for (int i = 0; i < copies; ++i) {
            // The slot digit; the words in front of the article numbers count from 0.
            QString name = pattern;
            name.replace("%d", QString::number(pattern.startsWith("ELEMENT") ? i : i + 1));
            SCOPED_TRACE(name.toStdString());
            const platform::ReportControlDesign *c = design(f.mod, "Detaliu", name);
            // Ends the test for this layout at the first missing control, because the lines below
            // dereference the pointer. Controls later in the table are then not checked, so fix
            // the first name before trusting the rest of the report.
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->left, t.left[i]);
            // Zero falls back to the first slot's value: for Suma_A2 the table gives {12090}, so
            // top[1] is 0 and 12090 is expected.
            EXPECT_EQ(c->top, t.top[i] ? t.top[i] : t.top[0]);
            EXPECT_EQ(c->width, t.width[i] ? t.width[i] : t.width[0]);
            EXPECT_EQ(c->height, t.height);
            EXPECT_EQ(c->alignment, t.align);
            EXPECT_EQ(c->font.family, "Times New Roman");
            EXPECT_DOUBLE_EQ(c->font.pointSize, t.size);
            EXPECT_EQ(c->font.bold, t.bold);
            EXPECT_EQ(c->dataFormat.formatText(), QString::fromLatin1(t.format));
            // In "#.##0,0000" the comma marks the decimals and the point the thousands. Read the
            // other way round, the text would mean something else, so the convention must be
            // stored with it. It governs how the format is read, not what is printed: the rate
            // still shows as 4.8765 lei or 4,8765 lei depending on the locale.
            if (QString::fromLatin1(t.format).contains("lei")) {
                EXPECT_EQ(c->dataFormat.convention(), platform::FormatConvention::Romanian);
            }
        }
    }
    for (const Rule &r : f.rules) {
        SCOPED_TRACE(r.name);
        const platform::ReportControlDesign *c = design(f.mod, "Detaliu", r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, platform::ReportControlKind::Line);
        // Comparing the four figures as one vector puts the whole place of the rule into a single
        // failure message.
        EXPECT_EQ(std::vector<int>({c->left, c->top, c->width, c->height}),
                  std::vector<int>({r.left, r.top, r.width, r.height}));
    }
    // Checked in both directions: the line must be there in layout 2 and must not be in layout 1.
    EXPECT_EQ(design(f.mod, "Detaliu", "Line22") != nullptr, f.hasLine22);
    EXPECT_EQ(design(f.mod, "Detaliu", "Line26"), nullptr);
    // The grand total is checked apart from the table because it stands in Section5, while the
    // table's names are looked up in Detaliu. Its height of 225 fills that section in both
    // layouts.
    const platform::ReportControlDesign *total = design(f.mod, "Section5", "Suma_Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(std::vector<int>({total->left, total->top, total->width, total->height}),
              std::vector<int>({0, 0, 4260, 225}));
}

// The generated names, Layout1 and Layout2, must be unique and may hold only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Layouts, FootBox, ::testing::ValuesIn(kDesigns),
                         [](const auto &info) { return "Layout" + std::to_string(info.param.mod); });

namespace {

// These tests print real sheets and need just the layout number, so they take an int and not the
// design table.
class FootBoxRun : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(FootBoxRun, SettingChangedBetweenTwoPrintsTakesEffect)
{
    const int mod = GetParam();
    // The expected texts below use a decimal point, so the locale is pinned for the whole test and
    // does not depend on the machine.
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(printtest::sheetInThreeCurrencies());
    // The setting is a global variable that the test changes between two prints of the same
    // folder. If the printing code kept the first value, or altered the stored design when hiding
    // the foot box, the second print would come out blank as well. The order matters: hiding first
    // is what would reveal such a leftover.
    ElementeDeValoare = "NU";
    const Printed hidden = printtest::printSheets(mod, dvv, "hidden");
    ElementeDeValoare = "DA";
    const Printed shown = printtest::printSheets(mod, dvv, "shown");
    ASSERT_TRUE(hidden.ok && shown.ok);
    EXPECT_EQ(shownText(mod, hidden, 1, "Articol_22"), "");
    EXPECT_EQ(shownText(mod, shown, 1, "Articol_22"), "2");
    EXPECT_EQ(shownText(mod, shown, 1, "Curs_B13"), "1.2345 lei");
    // The total is the sum of the three statistical values on the sheet: 6625.34 + 445.50 + 148.14
    // = 7218.98.
    EXPECT_EQ(shownText(mod, shown, 1, "Suma_Total", "Section5"), "TOTAL DVV IN LEI : 7,218.98");
}

// Prints twice with the same positions rows. Both pages must show the mark in the same new place,
// so a move that was added on top of the previous one would fail on the second print.
TEST_P(FootBoxRun, PositioningTakesTheRowsOfItsLayout)
{
    const int mod = GetParam();
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(printtest::sheetInThreeCurrencies());
    // The row of layout 0 names a control this layout lacks and must not be read.
    dvv.addPositioning(printtest::footBoxLayout(mod, {}, nullptr).positioning);
    dvv.addPositioning({{"Mod", 0}, {"Controale", "Suma_01"}, {"Top_pozitie", "Suma_11"}});
    const Printed first = printtest::printSheets(mod, dvv, "first");
    const Printed second = printtest::printSheets(mod, dvv, "second");
    ASSERT_TRUE(first.ok && second.ok);
    // The place of the mark as designed. Only its top is moved, so left, width and height still
    // serve to search for it at the new position.
    const printtest::Place design = printtest::placeIn(mod, "Fel");
    // Linia4, the rule over the foot box, stands at 11775 in layout 1 and 11790 in layout 2.
    const double top = printtest::sectionTop(mod) + (mod == 1 ? 11775 : 11790) + 20;
    for (const Printed *p : {&first, &second}) {
        // The search area is the mark's own size at the new top: in layout 1 it starts at 11775 +
        // 20 = 11795 and ends at 11990, above the rule Linia5 at 12045. Exactly one word must lie
        // there.
        const auto moved = printtest::wordsIn(p->words, 1, design.left, top, design.width, design.height);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].text, QString("M%1").arg(mod));
        // The old place must be empty as well, which tells a moved mark from one printed twice.
        EXPECT_TRUE(printtest::wordsIn(p->words, 1, design.left, design.top, design.width, design.height).empty());
        EXPECT_EQ(shownText(mod, *p, 1, "Label36"), "SUMA VALUTA");
    }
}

// A positions row of this layout that names a control the sheet lacks stops
// the print, and the user is told which one.
TEST_P(FootBoxRun, PositioningThatNamesAMissingControlIsReported)
{
    const int mod = GetParam();
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(printtest::sheetInThreeCurrencies());
    // Suma_A1 exists in both layouts and Suma_01 in neither, so one good name in the list must not
    // hide the missing one.
    dvv.addPositioning({{"Mod", mod}, {"Controale", "Suma_A1;Suma_01"}, {"Top_pozitie", "Suma_B11"}});
    // The scripted dialogs have to be in place, with an answer waiting, before the print starts;
    // the message box would otherwise have nobody to close it.
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->answerMessage();
    // Goes through the procedure that reports to the user, where the other tests call printSheets
    // and look at its ok flag. It takes the layout number as text and returns a callable, which
    // the second pair of parentheses runs.
    Procedura_Pagini_Restul(QString::number(mod))();
    const QStringList texts = dialogs->messageTexts();
    // One message and no more. The count must hold before texts[0] is read.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("Suma_01")) << texts[0].toStdString();
    // No print dialog may have been requested: the missing control has to be found before the user
    // is asked about printing.
    for (const platform::DialogRequest &r : dialogs->requests())
        EXPECT_NE(r.kind, platform::DialogRequest::Kind::Print);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FootBoxRun, ::testing::Values(1, 2),
                         [](const auto &info) { return "Layout" + std::to_string(info.param); });
