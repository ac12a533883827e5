#pragma once
// The cases every complementary layout goes through alike (the locale, the
// value-element setting, the order of the sheets, the closing line, the same
// DVV printed twice, the empty DVV) run once over a table of the layouts in
// frame_test.cpp. Each modN_test.cpp describes its layout for them here, and
// keeps the cases that only its layout has.
#include "PrintFixture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace printtest {

// A control and what it shows for a layout's fixture DVV, under each separator.
struct Shown {
    QString control;
    QString point;
    QString comma;
    QString section = QStringLiteral("Detaliu");
    int page = 1;
};

// The rows of a layout's table of expectations, in one section and page.
template <std::size_t N>
std::vector<Shown> shownIn(const Expect (&table)[N], const QString &section = QStringLiteral("Detaliu"), int page = 1)
{
    std::vector<Shown> out;
    for (const Expect &e : table)
        out.push_back({QString::fromUtf8(e.control), QString::fromUtf8(e.point), QString::fromUtf8(e.comma), section, page});
    return out;
}

// A control whose text is checked at the edge its alignment gives.
struct Edge {
    QString control;
    QString section = QStringLiteral("Detaliu");
    int page = 1;
};

struct SheetLayout {
    int mod = 0;
    // The fixture DVV: its sheets, and the totals file where the layout reads one.
    std::function<void(DvvFolder &)> arrange;
    int pages = 1;                              // what the fixture prints
    std::vector<Shown> shows;                   // its data-bearing controls
    std::vector<Edge> edges;                    // checked at their edge
    bool everyEdge = false;                     // every text of `shows` too
    std::function<void(const Printed &, char separator)> ownLocale;

    // The controls that ElementeDeValoare switches; none when null (no such case).
    std::function<bool(const QString &control)> switched;
    std::function<void(const Printed &, bool shown)> ownSwitch;

    // Sheets stored out of order, and the article numbers each page prints in
    // ascending ordonare; no case when orderArticles is empty.
    std::function<void(DvvFolder &)> arrangeOrder;
    std::vector<QStringList> orderArticles;
    bool markOnEveryPage = true;                // "Fel" of Detaliu carries "M<mod>"
    std::function<void(const Printed &)> ownOrder;

    // The closing line "TOTAL DVV IN LEI : ..." in Suma_Total of Section5.
    bool closingLine = false;
    std::function<void(DvvFolder &)> beforeTotals;   // what else the print needs

    // A positioning row a second run must not apply twice (may be empty).
    Row positioning;
    std::function<void(const Printed &first, const Printed &hidden, const Printed &again)> ownTwice;

    bool emptyCheck = true;                     // "Nimic de tiparit" for no sheet
};

const SheetLayout &sheetLayout0();
const SheetLayout &sheetLayout1();
const SheetLayout &sheetLayout2();
const SheetLayout &sheetLayout3();
const SheetLayout &sheetLayout4();
const SheetLayout &sheetLayout5();
const SheetLayout &sheetLayout6();
const SheetLayout &sheetLayout7();

// Layouts 1 and 2 (footbox_test.cpp): the sheet of three currencies, what it
// shows, and what else the locale case reads on the page of that layout.
SheetLayout footBoxLayout(int mod, std::vector<Shown> shows, std::function<void(const Printed &)> ownTexts);

// The complementary pages' left margin (CStinga), as DvvFolder pins it.
constexpr double kLeft = 400;

// "Rep_DVV_pag_restul_Mod_<mod>" and its design.
const platform::ReportLayout &designOf(int mod);
// Where a section of the layout stands on a page of one band: the page header
// under the top margin (CSus), the band under it, a report footer after the band.
double sectionTop(int mod, const QString &section = QStringLiteral("Detaliu"));
// Where a control of the layout stands on such a page.
Place placeIn(int mod, const QString &control, const QString &section = QStringLiteral("Detaliu"));
// The words inside a control's box on a page of the layout's print.
QString shownText(int mod, const Printed &p, int page, const QString &control,
                  const QString &section = QStringLiteral("Detaliu"));
// Prints the layout through its procedure to the PDF `name` ("mod<mod>" when
// none is given).
Printed printSheets(int mod, DvvFolder &dvv, const QString &name = QString());

} // namespace printtest
