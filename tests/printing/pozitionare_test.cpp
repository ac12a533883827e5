// Moving controls and setting captions from the rows of Pozitionare_Controale.
#include "PrintFixture.h"

#include "common/Eroare.h"
#include "platform/DataReport.h"
#include "printing/Pozitioneaza_Controale.h"
#include "printing/Rapoarte.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::Variant;
using printtest::DvvFolder;

namespace {

// Returns a fresh report on each call, so moves made by one test never reach another. The tops all
// differ in the detail band, which lets a resulting position tell which reference was used. Total
// stands in a second section, for captions outside Detaliu.
platform::DataReport smallLayout()
{
    return platform::DataReport(platform::ReportLayout::parse(R"({"name": "Rep_Test", "width": 5000, "sections": [
      {"kind": "detail", "name": "Detaliu", "height": 3000, "controls": [
        {"kind": "textBox", "name": "A", "left": 0, "top": 100, "width": 500, "height": 200},
        {"kind": "textBox", "name": "B", "left": 600, "top": 900, "width": 500, "height": 200},
        {"kind": "textBox", "name": "C", "left": 1200, "top": 1500, "width": 500, "height": 200},
        {"kind": "line", "name": "D", "left": 0, "top": 2500, "width": 5000, "height": 0},
        {"kind": "label", "name": "Eticheta", "left": 0, "top": 0, "width": 500, "height": 200, "caption": "design"}
      ]},
      {"kind": "reportFooter", "name": "Section5", "height": 200, "controls": [
        {"kind": "label", "name": "Total", "left": 0, "top": 0, "width": 500, "height": 200, "caption": "T"}
      ]}]})", "test"));
}

// Builds one positioning row. Mod selects the layout the row applies to, and Top_pozitie holds the
// name of the reference control, not a number. With the last three left null, the row only moves
// controls.
printtest::Row move(int mod, const Variant &controls, const Variant &reference, const Variant &label = Variant::null(),
                    const Variant &section = Variant::null(), const Variant &caption = Variant::null())
{
    return {{"Mod", mod}, {"Controale", controls}, {"Top_pozitie", reference},
            {"Label", label}, {"Sectiunea", section}, {"Valoare_Label", caption}};
}

// Reads the current top, after any moves, and looks only in Detaliu.
int top(platform::DataReport &r, const char *name) { return r.section("Detaliu").control(QString::fromLatin1(name)).top(); }

} // namespace

TEST(Pozitionare, NoRowForTheLayoutChangesNothing)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // The row is for layout 3 and the call below asks for 0, so it must be passed over.
    dvv.addPositioning(move(3, "A", "C"));
    platform::DataReport r = smallLayout();
    Pozitioneaza_Controale(r, 0);
    EXPECT_EQ(top(r, "A"), 100);
    EXPECT_EQ(r.section("Detaliu").control("Eticheta").caption(), "design");
}

TEST(Pozitionare, EveryPieceGoesBelowTheReferenceAsItStandsThen)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // A and B go 20 below C, wherever they were; then C goes below D, and a
    // later row that takes C as its reference uses C's new place.
    dvv.addPositioning(move(2, "A;b", "C"));
    dvv.addPositioning(move(2, "c", "D"));
    // Rows apply in the order they were added. C already stands at 2520 by now, so Eticheta lands
    // at 2540; measured from C's design position it would be 1520.
    dvv.addPositioning(move(2, "Eticheta", "c"));
    platform::DataReport r = smallLayout();
    Pozitioneaza_Controale(r, 2);
    // The distance runs from top to top, not from the reference's lower edge: C was still at 1500
    // when the first row ran, so A and B get 1500 + 20. The lower-case "b" and "c" show that names
    // match in any case.
    EXPECT_EQ(top(r, "A"), 1520);
    EXPECT_EQ(top(r, "B"), 1520);
    EXPECT_EQ(top(r, "C"), 2520);
    EXPECT_EQ(top(r, "Eticheta"), 2540);
    // A second pass over the moved layout puts A below C's new place: this is
    // why every print run starts from the design instead.
    Pozitioneaza_Controale(r, 2);
    EXPECT_EQ(top(r, "A"), 2540);
    // Puts C back at 1500, so the next pass gives A 1520 again instead of 2540.
    r.restoreDesign();
    Pozitioneaza_Controale(r, 2);
    EXPECT_EQ(top(r, "A"), 1520);
}

TEST(Pozitionare, CaptionsFromNonBlankLabels)
{
    struct Case {
        Variant label, section, caption;
        QString expected;
    };
    // Label and section names match in any case, and a number is turned into text. A null, empty
    // or blank label means the row sets no caption, so the design's stays.
    const Case cases[] = {
        {"Eticheta", "detaliu", "Nou", "Nou"},
        {"ETICHETA", "Detaliu", "", ""},            // an empty caption empties the label
        {"Eticheta", "Detaliu", 12.5, "12.5"},
        {Variant::null(), "Detaliu", "Nou", "design"},
        {"", "Detaliu", "Nou", "design"},
        {" ", "Detaliu", "Nou", "design"},           // a single blank counts as blank
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        DvvFolder dvv;
        ASSERT_TRUE(dvv.isValid());
        // The number 12.5 is shown with the locale's decimal separator, so the locale is pinned to
        // a point for the comparison.
        testsupport::PinnedLocale locale('.');
        dvv.addPositioning(move(0, "A", "B", c.label, c.section, c.caption));
        platform::DataReport r = smallLayout();
        Pozitioneaza_Controale(r, 0);
        // The move happens whether or not the row has a label: B stands at 900, so A goes to 920.
        EXPECT_EQ(top(r, "A"), 920);
        EXPECT_EQ(r.section("Detaliu").control("Eticheta").caption(), c.expected);
    }
}

TEST(Pozitionare, LabelOfAnotherSection)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Sectiunea says where the label is to be found; A and B of the same row stand in Detaliu.
    dvv.addPositioning(move(5, "A", "B", "Total", "Section5", "TOTAL"));
    platform::DataReport r = smallLayout();
    Pozitioneaza_Controale(r, 5);
    EXPECT_EQ(r.section("Section5").control("Total").caption(), "TOTAL");
}

TEST(Pozitionare, FailureStopsAfterTheRowsBeforeIt)
{
    struct Case {
        const char *what;
        printtest::Row row;
    };
    // Unlike a null label, which just skips the caption, null controls or a null reference are
    // errors. Once a label is named, its section and caption must not be null either, though an
    // empty caption is allowed. A stray separator gives an empty name, which fails like an unknown
    // one.
    const Case cases[] = {
        {"unknown control", move(0, "Nu_Exista", "B")},
        {"unknown reference", move(0, "A", "Nu_Exista")},
        {"empty piece", move(0, "A;", "B")},
        {"two separators", move(0, "A;;B", "B")},
        {"missing controls", move(0, Variant::null(), "B")},
        {"missing reference", move(0, "A", Variant::null())},
        {"unknown section", move(0, "A", "B", "Eticheta", "Nu_Exista", "x")},
        {"missing section", move(0, "A", "B", "Eticheta", Variant::null(), "x")},
        {"unknown label", move(0, "A", "B", "Nu_Exista", "Detaliu", "x")},
        {"missing caption", move(0, "A", "B", "Eticheta", "Detaliu", Variant::null())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DvvFolder dvv;
        ASSERT_TRUE(dvv.isValid());
        // A valid row goes first, moving C to 2500 + 20, so that the check after the failure can
        // show its effect was not undone.
        dvv.addPositioning(move(0, "C", "D"));
        dvv.addPositioning(c.row);
        platform::DataReport r = smallLayout();
        EXPECT_ANY_THROW(Pozitioneaza_Controale(r, 0));
        EXPECT_EQ(top(r, "C"), 2520);   // the row before stays applied
    }
}

TEST(Pozitionare, MissingDatabaseFails)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // The positioning rows live in their own database file, separate from the date.mdb that holds
    // the page data.
    ASSERT_TRUE(QFile::remove(dvv.file("System/DataBase/Pozitionare.mdb")));
    platform::DataReport r = smallLayout();
    // The error reaches the caller as an exception, while printing page 1 without its database
    // reports by message and carries on.
    EXPECT_THROW(Pozitioneaza_Controale(r, 0), platform::DbError);
}

TEST(Pozitionare, DeliveredRowsNameControlsTheLayoutsHave)
{
    // The delivered table may hold rows for the layouts this build prints; every
    // one of them must find its controls, or that layout would never print. It
    // is delivered empty, so one row of the test's own, for layout 3 only,
    // names a control no layout has: it stops layout 3, and no other.
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPositioning(move(3, "Nu_Exista_In_Macheta", "Nici_Aceasta"));
    int layouts = 0;
    for (const QString &name : Rapoarte_Disponibile()) {
        if (!name.startsWith("Rep_DVV_pag_restul_Mod_"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++layouts;
        const auto mod = std::uint8_t(name.right(1).toInt());
        platform::DataReport layout(Cale_Raport(name));
        if (mod == 3)
            EXPECT_ANY_THROW(Pozitioneaza_Controale(layout, mod));
        else
            EXPECT_NO_THROW(Pozitioneaza_Controale(layout, mod));
    }
    EXPECT_EQ(layouts, 8);
}
