// The print-selection window, driven as the user drives it.
#include "PrintFixture.h"

#include "common/Globale.h"
#include "platform/Screen.h"
#include "printing/Frm_selectie_tiparire.h"
#include "support/ScopedForms.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using printtest::DvvFolder;

namespace {

// Looks the window up afresh and gives nullptr when none is open. The tests use that to see that a
// click closed it, instead of keeping a pointer to a window that may be gone.
Frm_selectie_tiparire *window() { return platform::Forms::find<Frm_selectie_tiparire>(); }

// Sends a press and a release through the button's own event handling, so the handler runs before
// this returns.
void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

// A DVV with a first page and one sheet.
void fill(DvvFolder &dvv)
{
    dvv.addPag1({{"Semnatura", "Ion Popescu"}});
    printtest::Row sheet = {{"ordonare", 1}, {"articol", "1;"}};
    sheet += printtest::sheetSlot(1, 10, "EUR", 4.9, 1, 49);
    dvv.addSheet(sheet);
}

// Puts a scripted answerer in place of the current one for its own lifetime, and notes whether the
// screen was busy at print time. The callback captures this, so the object must stay where it was
// constructed.
struct Printing {
    std::shared_ptr<printtest::PeekAtPrintDialog> peek;
    // Kept so that the destructor can put it back; otherwise later tests would still meet this
    // test's script.
    std::shared_ptr<platform::DialogAnswerer> previous;
    // One entry for each call of the print callback, in order.
    std::vector<bool> busyAtPrint;
    Printing()
    {
        peek = std::make_shared<printtest::PeekAtPrintDialog>([this] { busyAtPrint.push_back(platform::Screen::isBusy()); });
        previous = platform::Dialogs::setAnswerer(peek);
    }
    ~Printing() { platform::Dialogs::setAnswerer(previous); }
    testsupport::ScriptedDialogs &script() { return peek->script(); }
    // The titles of the print dialogs, in the order they were asked for. Message boxes are
    // recorded in the same list and are filtered out here.
    QStringList printTitles() const
    {
        QStringList t;
        for (const auto &r : peek->script().requests())
            if (r.kind == platform::DialogRequest::Kind::Print)
                t << r.title;
        return t;
    }
};

} // namespace

// The scope is matched without regard to letter case but with its spaces: "tot" is known, while
// "TOT " gets the error label.
TEST(FrmSelectieTiparire, LabelNamesTheScope)
{
    testsupport::ScopedForms forms;
    const std::pair<const char *, const char *> cases[] = {
        {"PAG_1", "Tiparire pagina primara"},      {"pag_1", "Tiparire pagina primara"},
        {"PAG_RESTUL", "Tiparire pagini complementare"}, {"Pag_Restul", "Tiparire pagini complementare"},
        {"TOT", "Tiparire tot DVV"},               {"tot", "Tiparire tot DVV"},
        {"", "EROARE TIPARIRE"},                   {"TOT ", "EROARE TIPARIRE"},
    };
    for (const auto &[scope, text] : cases) {
        SCOPED_TRACE(scope);
        Deschide_Selectie_Tiparire(QString::fromLatin1(scope));
        Frm_selectie_tiparire *w = window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), "Frm_selectie_tiparire");
        EXPECT_EQ(w->caption(), "Selectie mod tiparire");
        // Controls are found by object name here, so renaming one of these objects fails the test
        // even if the member keeps its name.
        EXPECT_EQ(w->findChild<QLabel *>("Label1")->text(), QString::fromLatin1(text));
        EXPECT_EQ(w->findChild<QPushButton *>("Cmd_OK")->text(), "OK");
        EXPECT_EQ(w->findChild<QPushButton *>("Cmd_Renunta")->text(), "Renunta");
        EXPECT_TRUE(w->isVisible());
        // Without this the next scope would reuse the open window, and the loop would no longer
        // test a fresh opening.
        platform::Forms::unload(w);
    }
}

TEST(FrmSelectieTiparire, OpenWindowShowsTheScopeOfTheLatestCommand)
{
    testsupport::ScopedForms forms;
    Deschide_Selectie_Tiparire("PAG_1");
    Frm_selectie_tiparire *first = window();
    Deschide_Selectie_Tiparire("PAG_RESTUL");
    // The same pointer shows that the second command reused the window instead of opening another.
    EXPECT_EQ(window(), first);
    EXPECT_EQ(Selectie_Tiparire, "PAG_RESTUL");
    EXPECT_EQ(first->Label1->text(), "Tiparire pagini complementare");
}

TEST(FrmSelectieTiparire, OkOnTotPrintsTheFirstPageThenTheSheets)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    Printing printing;
    // The answers are used up in order, so the first file takes the first page and the second
    // takes the sheets.
    printing.script().answerPrintToPdf(dvv.pdf("p1")).answerPrintToPdf(dvv.pdf("restul"));
    Deschide_Selectie_Tiparire("TOT");
    click(window()->Cmd_OK);
    EXPECT_EQ(printing.printTitles(), QStringList({"DVV Pagina Primara", "DVV Pagini Complementare"}));
    EXPECT_TRUE(QFile::exists(dvv.pdf("p1")));
    EXPECT_TRUE(QFile::exists(dvv.pdf("restul")));
    // M0 is the mark printed by layout 0, which tells that the sheets went through that layout.
    EXPECT_TRUE(printtest::pageText(dvv.pdf("restul"), 1).contains("M0"));
    // The hourglass is up while printing and gone afterwards; the window is closed.
    EXPECT_EQ(printing.busyAtPrint, std::vector<bool>({true, true}));
    EXPECT_FALSE(platform::Screen::isBusy());
    EXPECT_EQ(window(), nullptr);
}

TEST(FrmSelectieTiparire, TheSecondDialogOfTotProposesTheFolderTheFirstWentTo)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    // The remembered folder outlives a single test, so without this the first dialog could propose
    // a folder chosen by an earlier one.
    platform::Dialogs::forgetPrintChoicesForTests();
    // A folder apart from dvv.path(), so the assertions below can tell which of the two was
    // proposed.
    const QString chosen = dvv.path() + "/Declaratii tiparite";
    ASSERT_TRUE(QDir().mkpath(chosen));
    Printing printing;
    printing.script().answerPrintToPdf(chosen + "/p1.pdf").answerPrintToPdf(dvv.pdf("restul"));
    Deschide_Selectie_Tiparire("TOT");
    click(window()->Cmd_OK);
    std::vector<platform::DialogRequest> prints;
    for (const auto &r : printing.script().requests())
        if (r.kind == platform::DialogRequest::Kind::Print)
            prints.push_back(r);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].initialPath, "");   // nothing chosen yet in this run
    // The proposal is the folder alone, without the name of the file printed there.
    EXPECT_EQ(prints[1].initialPath, chosen);
    EXPECT_TRUE(QFile::exists(chosen + "/p1.pdf"));

    // The next print of the run starts where the last PDF went.
    printing.script().answerPrintToPdf(chosen + "/p1b.pdf");
    Deschide_Selectie_Tiparire("PAG_1");
    click(window()->Cmd_OK);
    // The script keeps its earlier requests: two from TOT and one from this print, which is
    // therefore at index 2.
    ASSERT_EQ(printing.script().requests().size(), 3u);
    // The last PDF before this one was "restul" in the DVV folder, so that folder is proposed and
    // no longer the chosen one.
    EXPECT_EQ(printing.script().requests()[2].initialPath, dvv.path());
}

TEST(FrmSelectieTiparire, EachScopePrintsItsPart)
{
    struct Case {
        const char *scope;
        const char *felComp;
        // The expected print titles; their number also decides how many answers are scripted.
        QStringList titles;
    };
    // TOT with "00" shows that the two parts are independent: the first page prints although no
    // layout matches for the sheets.
    const Case cases[] = {
        {"PAG_1", "0", {"DVV Pagina Primara"}},
        {"pag_restul", "0", {"DVV Pagini Complementare"}},
        {"PAG_RESTUL", "", {}},       // no layout named: nothing printed, no message
        {"PAG_RESTUL", " 0", {}},     // Fel_Comp is compared as stored
        {"PAG_RESTUL", "9", {}},
        {"TOT", "00", {"DVV Pagina Primara"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.scope) + "/" + c.felComp);
        testsupport::ScopedForms forms;
        DvvFolder dvv;
        ASSERT_TRUE(dvv.isValid());
        fill(dvv);
        // Set after the folder has been prepared, so the value of this case is the one in force at
        // the click.
        Fel_Comp = QString::fromLatin1(c.felComp);
        Printing printing;
        for (int i = 0; i < c.titles.size(); ++i)
            printing.script().answerPrintToPdf(dvv.pdf(QString::number(i)));
        Deschide_Selectie_Tiparire(QString::fromLatin1(c.scope));
        click(window()->Cmd_OK);
        EXPECT_EQ(printing.printTitles(), c.titles);
        EXPECT_TRUE(printing.script().messageTexts().isEmpty());
        // The window must close and the hourglass must go even in the cases where nothing was
        // printed.
        EXPECT_EQ(window(), nullptr);
        EXPECT_FALSE(platform::Screen::isBusy());
    }
}

TEST(FrmSelectieTiparire, TotWithoutSheetsPrintsTheFirstPageThenSaysSo)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1({{"Semnatura", "S"}});
    Printing printing;
    printing.script().answerPrintToPdf(dvv.pdf("p1")).expectMessage("Nimic de tiparit");
    Deschide_Selectie_Tiparire("TOT");
    click(window()->Cmd_OK);
    EXPECT_EQ(printing.printTitles(), QStringList({"DVV Pagina Primara"}));
    // No answer left over means that the message really was shown after the first page.
    EXPECT_EQ(printing.script().pendingAnswers(), 0u);
}

TEST(FrmSelectieTiparire, ScopeIsTakenAtTheClick)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    Printing printing;
    printing.script().answerPrintToPdf(dvv.pdf("restul"));
    Deschide_Selectie_Tiparire("PAG_1");
    // Changes the global behind the open window, without a new command. The sheets must print
    // although the window was opened for the first page.
    Selectie_Tiparire = "PAG_RESTUL";
    click(window()->Cmd_OK);
    EXPECT_EQ(printing.printTitles(), QStringList({"DVV Pagini Complementare"}));
}

TEST(FrmSelectieTiparire, UnknownScopeSaysSoAndCloses)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    Printing printing;
    printing.script().expectMessage("Eroare selectie tiparire");
    Deschide_Selectie_Tiparire("ALTCEVA");
    EXPECT_EQ(window()->Label1->text(), "EROARE TIPARIRE");
    click(window()->Cmd_OK);
    // A single request, the message, so no print dialog was opened for the unknown scope.
    ASSERT_EQ(printing.script().requests().size(), 1u);
    EXPECT_EQ(printing.script().requests()[0].title, "Corvane");
    EXPECT_EQ(printing.script().requests()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(window(), nullptr);
}

TEST(FrmSelectieTiparire, RenuntaPrintsNothing)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    Printing printing;
    Deschide_Selectie_Tiparire("TOT");
    click(window()->Cmd_Renunta);
    EXPECT_TRUE(printing.script().requests().empty());
    // Cancelling leaves the stored scope as the opening command set it.
    EXPECT_EQ(Selectie_Tiparire, "TOT");
    EXPECT_EQ(window(), nullptr);
}

TEST(FrmSelectieTiparire, EnterOnOpeningPrints)
{
    testsupport::ScopedForms forms;
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    fill(dvv);
    Printing printing;
    printing.script().answerPrintToPdf(dvv.pdf("p1"));
    Deschide_Selectie_Tiparire("PAG_1");
    Frm_selectie_tiparire *w = window();
    w->activateWindow();
    // A window that is not active has no focus widget, so the focus check below has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The test does not set the focus itself. Because the key is then sent straight to Cmd_OK,
    // this check is what shows that a user's Enter would land there.
    EXPECT_EQ(QApplication::focusWidget(), w->Cmd_OK);
    QTest::keyClick(w->Cmd_OK, Qt::Key_Return);
    EXPECT_EQ(printing.printTitles(), QStringList({"DVV Pagina Primara"}));
}
