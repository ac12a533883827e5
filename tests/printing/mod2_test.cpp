// Layout 2: what its sheet shows for the fixture of the foot-box layouts
// (footbox_test.cpp), for the cases that every layout shares (frame_test.cpp).
#include "SheetLayouts.h"

#include <gtest/gtest.h>

using printtest::Expect;

namespace {

// The boxes of the form's value-element columns, with what they show for
// printtest::sheetInThreeCurrencies(); the rest of the sheet is the same for
// layouts 1 and 2 (footbox_test.cpp).
const Expect kColumns[] = {
    // The value elements of the form's columns in their currency, after the
    // first article's currency code, although the third was invoiced in HUF.
    {"Incarc_Ext_Moneda_1", "EUR", "EUR"},
    {"Incarc_Ext_Suma_Lei_1", "100.5", "100,5"},
    {"Incarc_Ext_Suma_Lei_2", "7", "7"},
    {"Incarc_Ext_Suma_Lei_3", "3000", "3000"},
    {"Alte_Cost_Moneda_1", "HUF", "HUF"},
    {"Alte_Cost_Suma_Lei_1", "20", "20"},
    {"Alte_Cost_Suma_Lei_2", "", ""},
    {"Alte_Cost_Suma_Lei_3", "250", "250"},
    {"Asig_Ext_Moneda_1", "USD", "USD"},
    {"Asig_Ext_Suma_Lei_1", "10", "10"},
    {"Asig_Ext_Suma_Lei_2", "", ""},
    {"Asig_Ext_Suma_Lei_3", "500", "500"},
    {"Deduceri_Moneda_1", "EUR", "EUR"},
    {"Deduceri_Suma_Lei_1", "25", "25"},
    {"Deduceri_Suma_Lei_2", "", ""},
    {"Deduceri_Suma_Lei_3", "1000", "1000"},
};

} // namespace

const printtest::SheetLayout &printtest::sheetLayout2()
{
    static const SheetLayout l = footBoxLayout(2, shownIn(kColumns), [](const printtest::Printed &p) {
        EXPECT_EQ(printtest::shownText(2, p, 1, "Label21"), "a) Cheltuieli de transport");
    });
    return l;
}
