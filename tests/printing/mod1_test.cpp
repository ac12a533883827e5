// Layout 1: what its sheet shows for the fixture of the foot-box layouts
// (footbox_test.cpp), for the cases that every layout shares (frame_test.cpp).
#include "SheetLayouts.h"

#include <gtest/gtest.h>

using printtest::Expect;

namespace {

// The boxes of the form's value-element columns, with what they show for
// printtest::sheetInThreeCurrencies(); the rest of the sheet is the same for
// layouts 1 and 2 (footbox_test.cpp).
const Expect kColumns[] = {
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
    {"Deduceri_Suma_Lei_1", "121.91", "121,91"},
    {"Deduceri_Suma_Lei_2", "", ""},
    {"Deduceri_Suma_Lei_3", "12.35", "12,35"},
};

} // namespace

const printtest::SheetLayout &printtest::sheetLayout1()
{
    static const SheetLayout l = footBoxLayout(1, shownIn(kColumns), nullptr);
    return l;
}
