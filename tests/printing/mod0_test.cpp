// The complementary pages in layout 0, printed through the scripted print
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

using platform::Variant;
using printtest::DvvFolder;
using printtest::element;
using printtest::Expect;
using printtest::Printed;
using printtest::Row;
using printtest::sheet;

namespace {

// The page header (315) stands above the one detail band of every page.
constexpr double kLeft = 400;
constexpr double kDetailTop = 567 + 315;

// Sheet 1 of the fixture: three articles; the first with every value element,
// the second with none, the third with freight and other costs but no insurance.
Row firstSheet()
{
    Row r = sheet(1, "1;2;3;");
    r += printtest::sheetSlot(1, 1234.5, "EUR", 4.8765, 1, 6625.34);
    printtest::put(r, "Descriere_articol_1", "Rulmenti cu bile");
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

Printed printLayout0(DvvFolder &dvv, const QString &name = QStringLiteral("mod0"))
{
    return printtest::printToPdf(dvv, &Tipareste_Pagini_Restul_Mod_0, name);
}

QString textOf(const Printed &p, int page, const QString &control, const QString &section = QStringLiteral("Detaliu"),
               double sectionTop = kDetailTop)
{
    return printtest::textOf(Rep_DVV_pag_restul_Mod_0().layout(), p, page, section, control, kLeft, sectionTop);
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

class Layout0Locale : public ::testing::TestWithParam<char> {};

} // namespace

TEST_P(Layout0Locale, PrintsEveryDataFieldAtItsPlace)
{
    testsupport::PinnedLocale locale(QChar::fromLatin1(GetParam()));
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    const Printed p = printLayout0(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 1);
    for (const Expect &e : kSheet) {
        SCOPED_TRACE(e.control);
        EXPECT_EQ(textOf(p, 1, e.control), QString::fromLatin1(GetParam() == '.' ? e.point : e.comma));
    }
    // And each text at its control's edge: left, right or centred as designed.
    const platform::ReportLayout &layout = Rep_DVV_pag_restul_Mod_0().layout();
    for (const char *name : {"Descriere_articol_1", "Suma_01", "Curs_11", "Val_Fact_Suma_Lei_1", "Suma_14", "Rata_13",
                             "Articol_2", "Val_Fact_Curs"}) {
        SCOPED_TRACE(name);
        const printtest::Place pl = printtest::placeOf(layout, "Detaliu", name, kLeft, kDetailTop);
        const auto in = printtest::wordsIn(p.words, 1, pl.left, pl.top, pl.width, pl.height);
        ASSERT_FALSE(in.empty());
        const platform::ReportSectionDesign *d = layout.findSection("Detaliu");
        const auto c = std::find_if(d->controls.begin(), d->controls.end(),
                                    [&](const auto &x) { return x.name == QLatin1String(name); });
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

INSTANTIATE_TEST_SUITE_P(Separators, Layout0Locale, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

TEST(Layout0, SheetsPrintInAscendingOrdonareWithTheirArticleNumbers)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // Stored out of order; the last one added by hand has no article list.
    dvv.addSheet(sheet(7, "7;8;"));
    dvv.addSheet(sheet(1, "1;2;3;"));
    dvv.addSheet(sheet(10, Variant::null()));
    dvv.addSheet(sheet(4, "4;"));
    const Printed p = printLayout0(dvv);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(printtest::pageCount(p.pdf), 4);
    const QStringList expected[] = {{"1", "2", "3"}, {"4", "", ""}, {"7", "8", ""}, {"", "", ""}};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(textOf(p, page, QString("Articol_%1").arg(slot)), expected[page - 1][slot - 1]);
        EXPECT_EQ(textOf(p, page, "Fel"), "M0");
    }
}

namespace {

struct TotalCase {
    char separator;
    std::vector<std::vector<Variant>> sheets;   // statistical values per sheet
    const char *line;
};

class Layout0Total : public ::testing::TestWithParam<TotalCase> {};

} // namespace

TEST_P(Layout0Total, ClosingLineAddsEveryStatisticalValue)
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
    const Printed p = printLayout0(dvv);
    ASSERT_TRUE(p.ok);
    const int pages = printtest::pageCount(p.pdf);
    ASSERT_EQ(pages, int(c.sheets.size()));
    // The report footer follows the last band on the last page.
    const double footerTop = kDetailTop + 15120;
    EXPECT_EQ(textOf(p, pages, "Suma_Total", "Section5", footerTop), QString::fromLatin1(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Totals, Layout0Total,
    ::testing::Values(
        TotalCase{'.', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1,150.25"},
        TotalCase{',', {{100.0, Variant::null(), 50.25}, {1000.0}}, "TOTAL DVV IN LEI : 1.150,25"},
        TotalCase{'.', {{Variant::null(), Variant::null(), Variant::null()}}, "TOTAL DVV IN LEI : 0.00"},
        TotalCase{',', {{1234567.125, 0.005}}, "TOTAL DVV IN LEI : 1.234.567,13"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

namespace {

struct SwitchCase {
    const char *setting;
    bool shown;
};

class Layout0Switch : public ::testing::TestWithParam<SwitchCase> {};

} // namespace

TEST_P(Layout0Switch, ValueElementsFollowTheSetting)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    ElementeDeValoare = QString::fromLatin1(GetParam().setting);
    const Printed p = printLayout0(dvv);
    ASSERT_TRUE(p.ok);
    const bool shown = GetParam().shown;
    // The detail block and the closing line come and go together.
    for (const Expect &e : kSheet) {
        const QString name = QString::fromLatin1(e.control).toUpper();
        const bool switched = name.startsWith("SUMA") || name.startsWith("MONEDA") || name.startsWith("RATA")
                              || name.startsWith("CURS") || name.startsWith("DESCRIERE");
        SCOPED_TRACE(e.control);
        EXPECT_EQ(textOf(p, 1, e.control), switched && !shown ? QString() : QString::fromLatin1(e.point));
    }
    EXPECT_EQ(textOf(p, 1, "Suma_Total", "Section5", kDetailTop + 15120).isEmpty(), !shown);
    // The headings of the block stay, whatever the setting.
    EXPECT_EQ(textOf(p, 1, "Label35"), "ELEMENTUL DE VALOARE");
    EXPECT_EQ(textOf(p, 1, "Label70"), "RATA MONEDA CURS");
    // The dashed rules above the three blocks come and go with them.
    const QImage page = printtest::renderPage(p.pdf, 1, 100);
    const printtest::Place rule = printtest::placeOf(Rep_DVV_pag_restul_Mod_0().layout(), "Detaliu", "Linia2", kLeft, kDetailTop);
    EXPECT_EQ(printtest::darkest(page, 100, rule.left + 1500, rule.top - 20, 3000, 40) < 128, shown);
}

INSTANTIATE_TEST_SUITE_P(Settings, Layout0Switch,
                         ::testing::Values(SwitchCase{"DA", true}, SwitchCase{"da", true}, SwitchCase{"Da", true},
                                           SwitchCase{"NU", false}, SwitchCase{"", false}, SwitchCase{"DA ", false}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout0, EmptyDvvSaysNothingToPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    Tipareste_Pagini_Restul_Mod_0();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

TEST(Layout0, SameDvvPrintsTheSamePageTwice)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    // The first run moves controls and hides the block; the second starts again
    // from the design and the setting of its own time.
    dvv.addPositioning({{"Mod", 0}, {"Controale", "Suma_01"}, {"Top_pozitie", "Suma_11"}, {"Label", "Label36"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}});
    const Printed first = printLayout0(dvv, "first");
    const Printed second = printLayout0(dvv, "second");
    ASSERT_TRUE(first.ok && second.ok);
    ASSERT_EQ(first.words.size(), second.words.size());
    for (std::size_t i = 0; i < first.words.size(); ++i) {
        EXPECT_EQ(first.words[i].text, second.words[i].text);
        EXPECT_NEAR(first.words[i].xMin, second.words[i].xMin, 0.5);
        EXPECT_NEAR(first.words[i].yMin, second.words[i].yMin, 0.5);
    }

    // Without the row, the next print is the design again.
    platform::Connection c;
    c.open(dvv.file("System/DataBase/Pozitionare.mdb"));
    c.execute("DELETE FROM Pozitionare_Controale");
    ElementeDeValoare = "NU";
    const Printed hidden = printLayout0(dvv, "hidden");
    ElementeDeValoare = "DA";
    const Printed third = printLayout0(dvv, "third");
    ASSERT_TRUE(hidden.ok && third.ok);
    EXPECT_EQ(textOf(hidden, 1, "Suma_01"), "");
    EXPECT_EQ(textOf(third, 1, "Suma_01"), "1,234.50");
    EXPECT_EQ(textOf(third, 1, "Label36"), "SUMA");
}

TEST(Layout0, DatabaseIsFreeWhileThePrintDialogIsUp)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    dvv.addPag1({{"Semnatura", "S"}});
    QStringList heldAtPrint;
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>([&] {
        heldAtPrint += printtest::openFiles(".mdb");
        // Another connection can write at once: nothing of the printing holds a lock.
        platform::Connection c;
        c.open(dvv.file("System/DataBase/date.mdb"));
        c.execute("UPDATE Pag_1 SET Semnatura = 'T'");
    });
    peek->script().answerPrintToPdf(dvv.pdf("free0")).answerPrintToPdf(dvv.pdf("free1"));
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_0();
    Tipareste_Pagina_1();
    platform::Dialogs::setAnswerer(previous);
    EXPECT_EQ(peek->printDialogs(), 2);
    EXPECT_TRUE(heldAtPrint.isEmpty()) << heldAtPrint.join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(dvv.pdf("free0")));
    EXPECT_TRUE(QFile::exists(dvv.pdf("free1")));
}

namespace {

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
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
    const QString pdf = dvv.pdf("failed");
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
    EXPECT_EQ(peek->printDialogs(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(peek->script().pendingAnswers(), 0u);
}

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
                    "Deduceri_Curs_3"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// 16837.8 - 850 - 567 leaves 15421 twips for the page header (315) and a sheet
// (15120): every layout-0 print is refused, and the user learns where to change it.
TEST(Layout0, MarginsTooLargeForTheSheetAreRefusedThroughTheFramesMessage)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    CSus = 850;
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
    peek->script().answerMessage();
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_0();
    platform::Dialogs::setAnswerer(previous);
    const QStringList texts = peek->script().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "Paginile complementare nu au fost tiparite.\r\n5\r\nSectiunea Detaliu are 15435 twips inaltime "
                        "impreuna cu antetul si subsolul paginii, iar intre marginile de sus si de jos ale hirtiei sunt "
                        "doar 15421 twips. Micsorati marginile paginilor complementare in \"Setari margini DVV\".");
    EXPECT_EQ(peek->script().requests().back().title, "Tiparire");
    EXPECT_EQ(peek->script().requests().back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(peek->printDialogs(), 0);
}

TEST(Layout0, UnwritablePdfIsReported)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addSheet(firstSheet());
    testsupport::ScopedScriptedDialogs dialogs;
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
    dvv.addPositioning({{"Mod", 1}, {"Controale", "Suma_02"}, {"Top_pozitie", "Descriere_articol_1"}});
    const Printed p = printLayout0(dvv);
    ASSERT_TRUE(p.ok);
    const double top = kDetailTop + 11883 + 20;
    for (const char *name : {"Suma_01", "Fel"}) {
        SCOPED_TRACE(name);
        const printtest::Place design = printtest::placeOf(Rep_DVV_pag_restul_Mod_0().layout(), "Detaliu", name, kLeft, kDetailTop);
        const auto in = printtest::wordsIn(p.words, 1, design.left, top, design.width, design.height);
        ASSERT_EQ(in.size(), 1u);
        EXPECT_NEAR(in[0].yMin, top, 40);
        EXPECT_TRUE(printtest::wordsIn(p.words, 1, design.left, design.top, design.width, design.height).empty());
    }
    EXPECT_EQ(textOf(p, 1, "Suma_02"), "99.00");
    EXPECT_EQ(textOf(p, 1, "Label36"), "SUMA VALUTA");
}
