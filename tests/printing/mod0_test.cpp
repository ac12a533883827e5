// The complementary pages in layout 0, printed through the scripted print
// dialog to a PDF file and read back as a reader gets them.
#include "SheetLayouts.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"

#include <QFile>

#include <algorithm>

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

// Sheet 1 of the fixture: three articles; the first with every value element,
// the second with none, the third with freight and other costs but no insurance.
Row firstSheet()
{
    Row r = sheet(1, "1;2;3;");
    // The last number serves both as the invoice amount in lei and as the statistical value, as
    // articles 2 and 3 show. For article 1 the two differ, so the invoice amount is set separately
    // below: 1234.5 * 4.8765 = 6020.04.
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    printtest::put(r, "Descriere_articol_1", "Rulmenti cu bile");
    printtest::put(r, "Val_Fact_Suma_Lei_1", 6020.04);
    // Each amount in lei is sum * rate / units, rounded to two decimals: 100.5 * 4.8765 = 490.09,
    // 10 * 4.5 = 45, and 20 * 1.2345 / 100 = 0.25 for the currency quoted per 100. Aduna_1 in
    // kSheet is their total, 535.34.
    r += element("Incarc_Ext_", "Incarc_Ext_", 1, 100.5, "EUR", 4.8765, 1, 490.09);
    r += element("Asig_", "Asig_Ext_", 1, 10, "USD", 4.5, 1, 45);
    r += element("Alte_Cost_", "Alte_Cost_", 1, 20, "HUF", 1.2345, 100, 0.25);
    // The deduction is stored as a positive 25; the minus appears only in print.
    r += element("Deduceri_", "Deduceri_", 1, 25, "EUR", 4.8765, 1, 121.91);
    r += printtest::sheetSlot(2, 99, "USD", 4.5, 1, 445.5);
    r += printtest::sheetSlot(3, 12000, "HUF", 1.2345, 100, 148.14);
    // Just the amounts in lei are given, and insurance is left out, so that Aduna_3 has a blank
    // among its terms.
    r += {{"Incarc_Ext_Suma_Lei_3", 100.5}, {"Alte_Cost_Suma_Lei_3", 20}};
    return r;
}

// Every data-bearing control of the sheet, with what it shows.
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
    {"Incarc_Ext_Suma_Lei_1", "490.09", "490,09"},
    {"Alte_Cost_Suma_Lei_1", "0.25", "0,25"},
    {"Asig_Ext_Suma_Lei_1", "45", "45"},
    {"Aduna_1", "535.34", "535,34"},
    {"Aduna_2", "", ""},
    {"Incarc_Ext_Suma_Lei_3", "100.5", "100,5"},
    {"Alte_Cost_Suma_Lei_3", "20", "20"},
    {"Aduna_3", "", ""},   // a blank insurance leaves Total B blank
    {"Deduceri_Suma_Lei_1", "121.91", "121,91"},
    {"Scade_1", "121.91", "121,91"},
    {"Valoare_Statistica_1", "6625.34", "6625,34"},
    {"Valoare_Statistica_2", "445.5", "445,5"},
    {"Valoare_Statistica_3", "148.14", "148,14"},
    {"Descriere_articol_1", "Rulmenti cu bile", "Rulmenti cu bile"},
    {"Descriere_articol_2", "Articol de proba 2", "Articol de proba 2"},
    {"Suma_01", "1,234.50", "1.234,50"},
    {"Moneda_01", "EUR", "EUR"},
    {"Suma_02", "99.00", "99,00"},
    {"Moneda_03", "HUF", "HUF"},
    {"Suma_11", "100.50", "100,50"},
    {"Moneda11", "EUR", "EUR"},
    {"Rata_11", "1", "1"},
    {"Moneda_11", "EUR =", "EUR ="},
    {"Curs_11", "4.8765 lei", "4,8765 lei"},
    {"Suma_12", "10.00", "10,00"},
    {"Moneda12", "USD", "USD"},
    {"Curs_12", "4.5000 lei", "4,5000 lei"},
    {"Suma_13", "20.00", "20,00"},
    {"Rata_13", "100", "100"},
    {"Moneda_13", "HUF =", "HUF ="},
    {"Curs_13", "1.2345 lei", "1,2345 lei"},
    {"Suma_14", "-25.00", "-25,00"},   // a deduction prints with its minus
    {"Moneda14", "EUR", "EUR"},
    {"Suma_21", "", ""},
    {"Curs_31", "", ""},
    {"Fel", "M0", "M0"},
};

} // namespace

// Without its positioning row, the print after a moved and hidden one is the
// design again.
TEST(Layout0, WithoutItsPositioningRowTheNextPrintIsTheDesign)
{
    // Fixes the separators, since the checks below compare printed text such as "1,234.50".
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    dvv.addPositioning(printtest::sheetLayout0().positioning);
    ASSERT_TRUE(printtest::printSheets(0, dvv, "moved").ok);
    platform::Connection c;
    c.open(dvv.file("System/DataBase/Pozitionare.mdb"));
    // With the row gone, any moved control or changed caption in the later prints could only be
    // left over from the first one.
    c.execute("DELETE FROM Pozitionare_Controale");
    ElementeDeValoare = "NU";
    const Printed hidden = printtest::printSheets(0, dvv, "hidden");
    // Set back before the assertion on the two prints, so that a failure there cannot leave the
    // setting at "NU" for later tests.
    ElementeDeValoare = "DA";
    const Printed third = printtest::printSheets(0, dvv, "third");
    ASSERT_TRUE(hidden.ok && third.ok);
    EXPECT_EQ(shownText(0, hidden, 1, "Suma_01"), "");
    // The third print must undo both earlier changes: the values hidden by "NU" are back, and
    // Label36 has its own caption instead of the "SUMA VALUTA" of the first print.
    EXPECT_EQ(shownText(0, third, 1, "Suma_01"), "1,234.50");
    EXPECT_EQ(shownText(0, third, 1, "Label36"), "SUMA");
}

TEST(Layout0, DatabaseIsFreeWhileThePrintDialogIsUp)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    dvv.addPag1({{"Semnatura", "S"}});
    QStringList heldAtPrint;
    // Runs each time the print dialog comes up, which is the moment when a user may keep the
    // program waiting for long.
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>([&] {
        heldAtPrint += printtest::openFiles(".mdb");
        // Another connection can write at once: nothing of the printing holds a lock.
        platform::Connection c;
        c.open(dvv.file("System/DataBase/date.mdb"));
        c.execute("UPDATE Pag_1 SET Semnatura = 'T'");
    });
    // One PDF answer for each of the two prints below, the complementary pages and page 1.
    peek->script().answerPrintToPdf(dvv.pdf("free0")).answerPrintToPdf(dvv.pdf("free1"));
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_0();
    Tipareste_Pagina_1();
    platform::Dialogs::setAnswerer(previous);
    // Also proves that the check ran twice; without it an empty heldAtPrint could mean that no
    // dialog was ever reached.
    EXPECT_EQ(peek->printDialogs(), 2);
    EXPECT_TRUE(heldAtPrint.isEmpty()) << heldAtPrint.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(dvv.pdf("free0")));
    EXPECT_TRUE(QFile::exists(dvv.pdf("free1")));
}

namespace {

// One way to make the print fail: arrange spoils a folder that already holds a good sheet, and
// reasonContains is a piece of the message that must name the cause.
struct FailureCase {
    const char *what;
    std::function<void(DvvFolder &)> arrange;
    const char *reasonContains;
};

class Layout0Failure : public ::testing::TestWithParam<FailureCase> {};

} // namespace

// A complementary print that fails says why, and prints nothing.
TEST_P(Layout0Failure, ShowsTheReason)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    GetParam().arrange(dvv);
    // No callback is needed; the object is used to count the print dialogs and to answer the
    // message.
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
    const QString pdf = dvv.pdf("failed");
    // A single answer is queued, and the checks below want exactly one message and no answer left
    // over.
    peek->script().answerMessage();
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_0();
    platform::Dialogs::setAnswerer(previous);
    const QStringList texts = peek->script().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(GetParam().reasonContains)) << texts[0].toStdString();
    EXPECT_EQ(peek->script().requests().back().title, "Tiparire");
    EXPECT_EQ(peek->script().requests().back().icon, platform::MsgIcon::Critical);
    // The failure has to be found before the dialog, so the user is not asked for a printer first.
    EXPECT_EQ(peek->printDialogs(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(peek->script().pendingAnswers(), 0u);
}

// The test names are built from the index because the descriptions contain spaces, which
// GoogleTest does not accept in names. In the missing control case Suma_01 does exist, so one bad
// name in the list is enough to refuse the print. In the margins case the sheet needs 315 + 15120
// = 15435 twips, 14 more than the 15421 available.
INSTANTIATE_TEST_SUITE_P(
    Failures, Layout0Failure,
    ::testing::Values(
        FailureCase{"no database", [](DvvFolder &d) { QFile::remove(d.file("System/DataBase/date.mdb")); }, "date.mdb"},
        FailureCase{"positioning names a missing control",
                    [](DvvFolder &d) {
                        d.addPositioning({{"Mod", 0}, {"Controale", "Suma_01;Nu_Exista"}, {"Top_pozitie", "Suma_11"}});
                    },
                    "Nu_Exista"},
        FailureCase{"no positions database",
                    [](DvvFolder &d) { QFile::remove(d.file("System/DataBase/Pozitionare.mdb")); }, "Pozitionare.mdb"},
        FailureCase{"a column the table lacks",
                    [](DvvFolder &d) { d.execute("ALTER TABLE Articole_3 DROP COLUMN Deduceri_Curs_3"); },
                    "Deduceri_Curs_3"},
        // 16837.8 - 850 - 567 leaves 15421 twips for the page header (315) and a
        // sheet (15120): every layout-0 print is refused, and the user learns
        // where to change it. The whole message, from its first line on.
        FailureCase{"margins too large for the sheet", [](DvvFolder &) { CSus = 850; },
                    "Paginile complementare nu au fost tiparite.\r\n5\r\nSectiunea Detaliu are 15435 twips inaltime "
                    "impreuna cu antetul si subsolul paginii, iar intre marginile de sus si de jos ale hirtiei sunt "
                    "doar 15421 twips. Micsorati marginile paginilor complementare in \"Setari margini DVV\"."}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout0, UnwritablePdfIsReported)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    testsupport::ScopedScriptedDialogs dialogs;
    // Here the dialog is accepted and the failure comes afterwards, when the PDF cannot be created
    // in a folder that does not exist. The message starts with the same sentence as for failures
    // found before the dialog.
    dialogs->answerPrintToPdf(dvv.path() + "/no/such/folder/x.pdf").answerMessage();
    Tipareste_Pagini_Restul_Mod_0();
    const QStringList texts = dialogs->messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.")) << texts[0].toStdString();
}

TEST(Layout0, PositioningMovesControlsAndSetsCaptions)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    // Moves the invoice amount of article 1 and the layout mark to just below the
    // top of its description, renames a heading; a row of another layout
    // changes nothing here.
    dvv.addPositioning({{"Mod", 0}, {"Controale", "Suma_01;Fel"}, {"Top_pozitie", "Descriere_articol_1"},
                        {"Label", "Label36"}, {"Sectiunea", "detaliu"}, {"Valoare_Label", "SUMA VALUTA"}});
    // Suma_02 must keep its place, because this row belongs to layout 1 and layout 0 is printed.
    dvv.addPositioning({{"Mod", 1}, {"Controale", "Suma_02"}, {"Top_pozitie", "Descriere_articol_1"}});
    const Printed p = printtest::printSheets(0, dvv);
    ASSERT_TRUE(p.ok);
    // The expected height in twips; the words found may lie up to 40 twips from it.
    const double top = printtest::sectionTop(0) + 11883 + 20;
    for (const char *name : {"Suma_01", "Fel"}) {
        SCOPED_TRACE(name);
        // Only the height changes in a move: left edge, width and height are still taken from the
        // design.
        const printtest::Place design = printtest::placeIn(0, name);
        const auto in = printtest::wordsIn(p.words, 1, design.left, top, design.width, design.height);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_NEAR(in[0].yMin, top, 40);
        // The old place must be empty, otherwise the control was printed twice rather than moved.
        EXPECT_TRUE(printtest::wordsIn(p.words, 1, design.left, design.top, design.width, design.height).empty());
    }
    EXPECT_EQ(shownText(0, p, 1, "Suma_02"), "99.00");
    // The section is written "detaliu" in this row and "Detaliu" in describeLayout, and the new
    // caption is expected in both, so the letter case of the section name must not matter.
    EXPECT_EQ(shownText(0, p, 1, "Label36"), "SUMA VALUTA");
}

namespace {

SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 0;
        d.arrange = [](DvvFolder &dvv) { dvv.addSheet(firstSheet()); };
        // The expected texts come from kSheet, where each control has one text for the point and
        // one for the comma separator.
        d.shows = printtest::shownIn(kSheet);
        for (const char *name : {"Descriere_articol_1", "Suma_01", "Curs_11", "Val_Fact_Suma_Lei_1", "Suma_14",
                                 "Rata_13", "Articol_2", "Val_Fact_Curs"})
            d.edges.push_back({QString::fromLatin1(name)});
        // The detail block and the closing line come and go together.
        d.switched = [](const QString &name) {
            // Only the start of the name counts: Suma_01 and Curs_11 belong to the block, while
            // Val_Fact_Suma_Lei_1 does not and stays printed.
            return printtest::startsWithAny(name, {"SUMA", "MONEDA", "RATA", "CURS", "DESCRIERE"});
        };
        d.ownSwitch = [](const Printed &p, bool shown) {
            // The headings of the block stay, whatever the setting.
            EXPECT_EQ(shownText(0, p, 1, "Label35"), "ELEMENTUL DE VALOARE");
            EXPECT_EQ(shownText(0, p, 1, "Label70"), "RATA MONEDA CURS");
            // The dashed rules above the three blocks come and go with them.
            const QImage page = printtest::renderPage(p.pdf, 1, 100);
            const printtest::Place rule = printtest::placeIn(0, "Linia2");
            // Looks for a dark pixel in a band 40 twips high around the rule's top edge, starting
            // 1500 twips in from its left end. Finding one must agree with shown, so the check
            // works in both directions.
            EXPECT_EQ(printtest::darkest(page, 100, rule.left + 1500, rule.top - 20, 3000, 40) < 128, shown);
        };
        // Stored out of order; the last one added by hand has no article list.
        d.arrangeOrder = [](DvvFolder &dvv) {
            // Added as 7, 1, 10, 4 and expected as 1, 4, 7, 10. The order is numeric: sorted as
            // text, 10 would come right after 1.
            dvv.addSheet(sheet(7, "7;8;"));
            dvv.addSheet(sheet(1, "1;2;3;"));
            // A null article list must still give a page, with its three article cells blank.
            dvv.addSheet(sheet(10, Variant::null()));
            dvv.addSheet(sheet(4, "4;"));
        };
        d.orderArticles = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"", "", ""}};
        d.closingLine = true;
        // Puts Suma_01 at the height of Suma_11 and renames Label36;
        // WithoutItsPositioningRowTheNextPrintIsTheDesign uses this same row for its first print.
        d.positioning = {{"Mod", 0}, {"Controale", "Suma_01"}, {"Top_pozitie", "Suma_11"}, {"Label", "Label36"},
                         {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}};
        // The caption must be there in the first print and again in the last one; the print
        // between them is not looked at here.
        d.ownTwice = [](const Printed &first, const Printed &, const Printed &again) {
            EXPECT_EQ(shownText(0, first, 1, "Label36"), "SUMA VALUTA");
            EXPECT_EQ(shownText(0, again, 1, "Label36"), "SUMA VALUTA");
        };
        return d;
    }();
}

} // namespace

const printtest::SheetLayout &printtest::sheetLayout0()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // every caller and the description is made once.
    static const SheetLayout l = describeLayout();
    return l;
}
