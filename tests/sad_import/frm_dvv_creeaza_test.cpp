// The import window driven as a user drives it: the folder and file lists,
// the path field and its information label, the favourites, the folder
// dialog, "Citeste fisier" with the totals check, and the three buttons that
// follow, on a real date.mdb and real files in a folder of the user's.
#include "support/ActiveWindow.h"
#include "support/ChildProcess.h"
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Compact_Database.h"
#include "common/Frm_bara_progres.h"
#include "common/Globale.h"
#include "common/Setari_Valori.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FileSystemLists.h"
#include "platform/Forms.h"
#include "platform/MyButton.h"
#include "platform/Screen.h"
#include "platform/UserLocale.h"
#include "printing/Frm_selectie_tiparire.h"
#include "sad_import/Frm_DVV_Creeaza.h"
#include "sad_import/Info_fisiere.h"
#include "sad_import/Lista_Preferinte.h"
#include "sad_import/Scrie_Tabele_2010.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

namespace {

// Runs the import window through its real controls, with mouse and key events, over a temporary
// program folder and a second folder that plays the user's. The fixture opens the database, stores
// the start folder and shows the main window; each test then opens the import window from the menu
// and clicks, types or presses Enter. Results are read from three places: the widgets, the tables
// written by the import, and the dialogs recorded on the way. Settings, connection and forms are
// shared by the whole process, so set-up and tear-down must stay in step.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure too, so a fixture copied only in part stops the test at its
// ASSERT.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(CORVANE_TEST_DATA "/sad_import/data/") + name);
}

using testsupport::activate;

// The match is exact, case included. A text that is not listed gives -1, which clickRow and
// doubleClickRow stop at their first check.
int row(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// The row of the folder list that goes to this folder.
int folderRow(platform::DirList *list, const QString &folder)
{
    // Compares the full path an entry leads to and not its label, so one helper finds a subfolder,
    // the folder above and the root alike.
    for (int i = 0; i < list->count(); ++i)
        if (list->entryPath(i) == folder)
            return i;
    return -1;
}

// Members are destroyed in reverse order, so the scripted dialogs and the forms go before the
// program folder that the forms work on. TearDown runs earlier still, while all of them exist.
class ImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        ASSERT_TRUE(user.isValid());
        platform::UserLocale::setForTests(QLatin1Char(','));
        // The flag must agree with the separator set above: it is true whenever that is not a
        // point.
        Separator_Zecimal_Diferit = true;
        Declarant = 14;
        Conexiune_Principala.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        sadFolder = user.path() + QStringLiteral("/Declaratii SAD");
        ASSERT_TRUE(QDir().mkpath(sadFolder + QStringLiteral("/arhiva 2024")));
        // Four files for the filter: two text files whose extensions differ in case, which must be
        // listed, and two that must not be, one for its extension and one for its leading dot.
        ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/sad_4_articole.txt"), fixture("sad_4_articole.txt")));
        ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/SAD_7.TXT"), fixture("sad_7_articole.txt")));
        ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/alt.sad"), "x"));
        ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/.ascuns.txt"), "x"));
        // The setting is read when the import window opens, not here, so a test can still
        // overwrite it before it calls open().
        Scrie_Setare(QStringLiteral("LastPath"), sadFolder + QStringLiteral("/"));
        main = platform::Forms::get<Frm_Meniu_Principal>();
        main->showModeless();
    }
    void TearDown() override
    {
        // The forms go first, while the connection they work on is still open.
        platform::Forms::resetForTests();
        Conexiune_Principala.close();
        platform::UserLocale::reset();
        // These globals outlive the test; left as they are, they would reach the next one.
        Separator_Zecimal_Diferit = false;
        LastPath.clear();
    }

    // Goes through the menu action, as a user does. It returns a value, so it can only use EXPECT:
    // the ASSERT macros need a function that returns void.
    Frm_DVV_Creeaza *open()
    {
        main->Din_fisier_SAD->trigger();
        auto *w = platform::Forms::find<Frm_DVV_Creeaza>();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(activate(w));
        return w;
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void clickRow(QListWidget *list, int r)
    {
        ASSERT_GE(r, 0);
        // A row outside the visible part has its rectangle outside the viewport, so the click
        // would miss it without the scroll.
        list->scrollToItem(list->item(r));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
    }
    static void doubleClickRow(QListWidget *list, int r)
    {
        ASSERT_GE(r, 0);
        list->scrollToItem(list->item(r));
        // Taken after the scroll, since scrolling moves the row's rectangle.
        const QPoint p = list->visualItemRect(list->item(r)).center();
        // The plain click comes first, as with a real mouse, so the row is already selected when
        // the double click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    }
    // With the old text selected, the first key replaces it and the rest is typed after it. Empty
    // text has no key to send, so Delete clears the field. Real keys make the field report each
    // change, as in use.
    static void typePath(Frm_DVV_Creeaza *w, const QString &text)
    {
        w->fisier->setFocus(Qt::TabFocusReason);
        w->fisier->selectAll();
        if (text.isEmpty())
            QTest::keyClick(w->fisier, Qt::Key_Delete);
        else
            QTest::keyClicks(w->fisier, text);
    }
    // Each button has a fixed place, a letter if visible and a dash if not: "VR-" is view and
    // recalculate shown, print hidden. One comparison thus checks all three.
    static QString buttons(Frm_DVV_Creeaza *w)
    {
        QString s;
        s += w->Cmd_DVV->isVisible() ? QLatin1Char('V') : QLatin1Char('-');
        s += w->Cmd_Recalculeaza->isVisible() ? QLatin1Char('R') : QLatin1Char('-');
        s += w->CmdTipareste->isVisible() ? QLatin1Char('T') : QLatin1Char('-');
        return s;
    }
    int sheets() { return int(Conexiune_Principala.scalar(QStringLiteral("SELECT COUNT(*) FROM Articole_3")).number()); }
    // The import stores the file's name without its folder, which tells a test whose data the
    // tables hold now.
    QString fisierSad()
    {
        return Conexiune_Principala.scalar(QStringLiteral("SELECT Fisier_SAD FROM Pag_1")).text();
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    QTemporaryDir user;
    QString sadFolder;
    Frm_Meniu_Principal *main = nullptr;
};

} // namespace

TEST_F(ImportWindowTest, OpensOnTheLastFolderWithItsTextFiles)
{
    auto *w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("CITESTE FISIER DVV"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // Equal cache keys mean both windows hold the same icon, not merely one that looks alike.
    EXPECT_EQ(w->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    EXPECT_EQ(LastPath, sadFolder + QStringLiteral("/"));
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(w->ListaFisiere->path(), sadFolder);
    // "*.txt" in any case; no other files, no hidden ones, no folders.
    EXPECT_EQ(w->ListaFisiere->fileNames(), QStringList({QStringLiteral("sad_4_articole.txt"), QStringLiteral("SAD_7.TXT")}));
    // The folder list shows the way up as well as down: the subfolder and the root are both
    // entries.
    EXPECT_GE(folderRow(w->ListaDirectoare, sadFolder + QStringLiteral("/arhiva 2024")), 0);
    EXPECT_GE(folderRow(w->ListaDirectoare, QStringLiteral("/")), 0);
    // The folder list moved: the path field holds its pattern.
    EXPECT_EQ(w->fisier->text(), sadFolder + QStringLiteral("/*.TXT"));
    // A pattern has no file description, so only the first line and its line end remain.
    EXPECT_EQ(w->InfoFisier->text(), QStringLiteral("Fiser : ") + sadFolder + QStringLiteral("/*.TXT\n"));
    EXPECT_EQ(buttons(w), QStringLiteral("---"));
    EXPECT_TRUE(w->Creaza_DVV->isVisible());
    EXPECT_EQ(w->Creaza_DVV->text(), QStringLiteral("Citeste fisier"));
    EXPECT_EQ(QApplication::focusWidget(), w->ListaFisiere);
    // Every listed drive is a readable mounted root; the current one is there.
    EXPECT_TRUE(w->ListaDrive->drives().contains(platform::DriveList::rootOf(QDir::currentPath())));
    for (const QString &d : w->ListaDrive->drives())
        EXPECT_TRUE(QFileInfo(d).isDir() && QFileInfo(d).isReadable()) << d.toStdString();
    EXPECT_EQ(w->ListaDrive->drive(), platform::DriveList::rootOf(QDir::currentPath()));
}

TEST_F(ImportWindowTest, AStartFolderThatIsGoneLeavesTheListsOnTheCurrentFolder)
{
    // Replaces the start folder stored by SetUp; open() comes after it and therefore sees the
    // missing one.
    Scrie_Setare(QStringLiteral("LastPath"), user.path() + QStringLiteral("/sters/"));
    auto *w = open();
    EXPECT_EQ(w->ListaDirectoare->path(), QDir::cleanPath(QDir::currentPath()));
    EXPECT_EQ(w->ListaFisiere->path(), QDir::cleanPath(QDir::currentPath()));
    // The pattern is written when the folder list moves. Here it never moved, so the field stays
    // empty.
    EXPECT_EQ(w->fisier->text(), QString());
}

TEST_F(ImportWindowTest, ABlankLastPathStartsAtTheRoot)
{
    // A single space stands for the blank setting.
    Scrie_Setare(QStringLiteral("LastPath"), QStringLiteral(" "));
    auto *w = open();
    EXPECT_EQ(w->ListaDirectoare->path(), QStringLiteral("/"));
    // A root already ends in its separator: no doubled one.
    if (QDir::cleanPath(QDir::currentPath()) != QStringLiteral("/")) {
        // Checked only if the process does not itself run in the root: there the list would
        // already be on it and would not move, so no pattern would be written.
        EXPECT_EQ(w->fisier->text(), QStringLiteral("/*.TXT"));
    }
}

TEST_F(ImportWindowTest, WalkingTheFoldersMovesTheFileListAndThePattern)
{
    auto *w = open();
    const QString arhiva = sadFolder + QStringLiteral("/arhiva 2024");
    // Written after the window opened; it is listed because the file list reads the folder when it
    // moves there.
    ASSERT_TRUE(writeFile(arhiva + QStringLiteral("/vechi.txt"), fixture("sad_4_articole.txt")));
    doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, arhiva));
    EXPECT_EQ(w->ListaDirectoare->path(), arhiva);
    EXPECT_EQ(w->ListaFisiere->fileNames(), QStringList{QStringLiteral("vechi.txt")});
    EXPECT_EQ(w->fisier->text(), arhiva + QStringLiteral("/*.TXT"));
    // Up again through the entry of the folder above.
    w->ListaDirectoare->setFocus();
    doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, sadFolder));
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(w->ListaFisiere->count(), 2);

    // The pattern is not a file: the import's file check refuses it.
    dialogs->expectMessage(QStringLiteral("Selectati un fisier"));
    click(w->Creaza_DVV);
    EXPECT_EQ(buttons(w), QStringLiteral("---"));
    // The busy state must be undone on a refusal too, not only after a completed import.
    EXPECT_FALSE(platform::Screen::isBusy());
}

TEST_F(ImportWindowTest, AFolderThatVanishedLeavesTheListsWhereTheyAre)
{
    auto *w = open();
    const QString arhiva = sadFolder + QStringLiteral("/arhiva 2024");
    // The row is looked up while the folder still exists; the list goes on showing the entry after
    // the folder is gone.
    const int r = folderRow(w->ListaDirectoare, arhiva);
    ASSERT_TRUE(QDir(arhiva).removeRecursively());
    doubleClickRow(w->ListaDirectoare, r);
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(w->ListaFisiere->path(), sadFolder);
    EXPECT_EQ(w->fisier->text(), sadFolder + QStringLiteral("/*.TXT"));
    // Nor does a file where a folder was expected.
    EXPECT_FALSE(w->ListaDirectoare->setPath(sadFolder + QStringLiteral("/SAD_7.TXT")));
    EXPECT_FALSE(w->ListaFisiere->setPath(sadFolder + QStringLiteral("/SAD_7.TXT")));
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(dialogs->requests().size(), 0u);
}

TEST_F(ImportWindowTest, AFolderThatCannotBeReadIsRefused)
{
    auto *w = open();
    const QString arhiva = sadFolder + QStringLiteral("/arhiva 2024");
    ASSERT_TRUE(QFile::setPermissions(arhiva, QFileDevice::WriteOwner));
    if (testsupport::runningAsRoot()) {
        // The superuser reads every folder: the folder's owner, without rights to read it, opens it.
        const testsupport::ChildResult child = testsupport::runAsUnprivilegedOwner(
            {user.path(), folder.path()}, [&](testsupport::ChildReport &report) {
                doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, arhiva));
                report.add(w->ListaDirectoare->path());
                report.add(QString::number(dialogs->requests().size()));
                return 0;
            });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.items, (QStringList{sadFolder, QStringLiteral("0")}));
    } else {
        doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, arhiva));
    }
    QFile::setPermissions(arhiva, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
}

TEST_F(ImportWindowTest, AClickedFileFillsThePathAndItsInformation)
{
    auto *w = open();
    clickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("sad_4_articole.txt")));
    const QString path = sadFolder + QStringLiteral("/sad_4_articole.txt");
    EXPECT_EQ(w->fisier->text(), path);
    const QString info = w->InfoFisier->text();
    // The label holds the text as displayText gives it, with a plain LF where the file description
    // has CR LF.
    EXPECT_EQ(info, platform::Dialogs::displayText(Frm_DVV_Creeaza::Text_Info_Fisier(path)));
    EXPECT_TRUE(info.startsWith(QStringLiteral("Fiser : ") + path + QStringLiteral("\nCreat : "))) << info.toStdString();
    // The first line plus the four of the description make five lines, hence four breaks.
    EXPECT_EQ(info.count(QLatin1Char('\n')), 4);
    EXPECT_TRUE(info.endsWith(QStringLiteral(" bytes")));
    // Typing refreshes it on every change: a path that names no file shows
    // the first line alone.
    QTest::keyClick(w->fisier, Qt::Key_X);
    // The expected path is read back from the field, so it does not matter where the typed letter
    // landed.
    EXPECT_EQ(w->InfoFisier->text(), QStringLiteral("Fiser : ") + w->fisier->text() + QStringLiteral("\n"));
}

TEST_F(ImportWindowTest, ABlankPathIsRequired)
{
    auto *w = open();
    // One blank counts as an empty path.
    typePath(w, QStringLiteral(" "));
    dialogs->answerMessage();
    click(w->Creaza_DVV);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].text, QStringLiteral("Fisier SAD  -  Obligatoriu de completat !"));
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("EROARE"));
    // Focus goes to the field that has to be filled in.
    EXPECT_EQ(QApplication::focusWidget(), w->fisier);
    EXPECT_EQ(sheets(), 0);
}

TEST_F(ImportWindowTest, ReadingOffersTheNextStepByTheTotals)
{
    auto *w = open();
    // sad_4_articole: the statistical values are 200 lei above the invoice.
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("sad_4_articole.txt")));
    EXPECT_EQ(dialogs->requests().size(), 0u);
    // The double click has already read the file, without the button; four articles take two rows.
    EXPECT_EQ(sheets(), 2);
    // A difference of 200 is far over the half leu allowed, so recalculation is offered in place
    // of printing.
    EXPECT_EQ(buttons(w), QStringLiteral("VR-"));
    // The window's focus (the progress window may still hold the activation).
    EXPECT_EQ(w->focusWidget(), w->Cmd_DVV);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_FALSE(platform::Screen::isBusy());
    // A successful read stores the file's folder, with its trailing slash, as the next start
    // folder.
    EXPECT_EQ(Citeste_Setare(QStringLiteral("LastPath")), platform::Variant(sadFolder + QStringLiteral("/")));

    // SAD_7.TXT agrees to the ban: the print button instead; Enter reads too.
    w->ListaFisiere->setFocus();
    clickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("SAD_7.TXT")));
    // The click before it only selects the row; Enter starts the read.
    QTest::keyClick(w->ListaFisiere, Qt::Key_Return);
    EXPECT_EQ(fisierSad(), QStringLiteral("SAD_7.TXT"));
    EXPECT_EQ(buttons(w), QStringLiteral("V-T"));
}

namespace {

// sad_4_articole.txt at a rate of 1, with these statistical values and
// prices for its four articles (in the file's own "," form). Each value
// replaces the old one in its column, the line keeping its two columns.
QByteArray sadLaCurs1(const QStringList &statistice, const QStringList &preturi)
{
    const QString stat = QStringLiteral("46 Valoare statistica   "), pret = QStringLiteral("42 Pret articol   ");
    QStringList linii = QString::fromLatin1(fixture("sad_4_articole.txt")).split(QStringLiteral("\r\n"));
    int a = 0;
    for (QString &l : linii) {
        if (l.trimmed() == QStringLiteral("EUR   2230,00   4,9750"))
            l = l.left(l.indexOf(QLatin1Char('E'))) + QStringLiteral("EUR   2230,00   1");
        if (l.startsWith(stat) && a < statistice.size()) {
            const QString dreapta = l.mid(90);
            l = (stat + statistice[a]).leftJustified(90) + dreapta.left(dreapta.indexOf(pret) + pret.size())
                + preturi[a];
            ++a;
        }
    }
    return linii.join(QStringLiteral("\r\n")).toLatin1();
}

} // namespace

TEST_F(ImportWindowTest, TotalsAgreeWithinHalfALeuCountedInBani)
{
    // The difference is the one the database's sums give: slot 1 adds
    // articles 1 and 4, slots 2 and 3 hold articles 2 and 3, and the six sums
    // are subtracted in that order. Worked by hand on the amounts, article 3
    // making the difference:
    //   statistical 1000 + 20 + 3.65 + 0.50 = 1024.15 against invoice
    //   1000 + 20 + 3.15 + 0.50 = 1023.65: +0.50 (the doubles give
    //   0.500000000000091); 3.15 against 3.65: -0.50 (the doubles give
    //   -0.5000000000000226); 3.64: +0.49; 3.66: +0.51; 4.65: +1.50, which
    //   rounds to 2; 3.15 against 5.65: -2.50, which rounds to -2.
    struct Caz {
        const char *statistica3, *pret3;   // article 3; the others agree
        double diferenta;
        const char *butoane;
    };
    const Caz cases[] = {
        {"3,65", "3,15", 0.5, "V-T"},   {"3,15", "3,65", -0.5, "V-T"}, {"3,64", "3,15", 0.49, "V-T"},
        {"3,66", "3,15", 0.51, "VR-"},  {"4,65", "3,15", 1.5, "VR-"},  {"3,15", "5,65", -2.5, "VR-"},
    };
    auto *w = open();
    for (const Caz &c : cases) {
        SCOPED_TRACE(c.statistica3);
        const QString cale = sadFolder + QStringLiteral("/la_ban.txt");
        ASSERT_TRUE(writeFile(cale, sadLaCurs1({QStringLiteral("1000,00"), QStringLiteral("20,00"),
                                                 QString::fromLatin1(c.statistica3), QStringLiteral("0,50")},
                                                {QStringLiteral("1000,00"), QStringLiteral("20,00"),
                                                 QString::fromLatin1(c.pret3), QStringLiteral("0,50")})));
        typePath(w, cale);
        click(w->Creaza_DVV);
        ASSERT_EQ(dialogs->requests().size(), 0u) << dialogs->messageTexts().join('|').toStdString();
        ASSERT_EQ(sheets(), 2);
        const std::optional<double> d = Frm_DVV_Creeaza::Diferenta_Totaluri();
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(*d, c.diferenta, 1e-9);
        if (std::fabs(c.diferenta) == 0.5) {
            EXPECT_NE(*d, c.diferenta);   // the database's own sums, not a clean half
        }
        EXPECT_EQ(buttons(w), QString::fromLatin1(c.butoane));
    }
    // A totals query that fails disagrees.
    EXPECT_FALSE(Frm_DVV_Creeaza::Totaluri_Corecte(std::nullopt));
    Conexiune_Principala.close();
    EXPECT_EQ(Frm_DVV_Creeaza::Diferenta_Totaluri(), std::nullopt);
}

TEST_F(ImportWindowTest, AFailedImportHidesAllThreeButtonsAndKeepsTheDvv)
{
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("sad_4_articole.txt")));
    ASSERT_EQ(buttons(w), QStringLiteral("VR-"));

    // A price that is no number fails the import on the way.
    QByteArray bad = fixture("sad_4_articole.txt");
    // The price gets a letter O for its middle zero. replace does nothing if the text is not
    // found, so the string must match the fixture exactly, blanks included; otherwise the import
    // would succeed and the test fail.
    bad.replace("42 Pret articol   200,00", "42 Pret articol   2O0,00");
    ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/stricat.txt"), bad));
    typePath(w, sadFolder + QStringLiteral("/stricat.txt"));
    dialogs->answerMessage();
    click(w->Creaza_DVV);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(dialogs->requests()[0].text.startsWith(QStringLiteral("Am intilnit o eroare: 13")));
    // The buttons offered after the first read go away, although the tables still hold that read.
    EXPECT_EQ(buttons(w), QStringLiteral("---"));
    EXPECT_EQ(fisierSad(), QStringLiteral("sad_4_articole.txt"));   // the DVV read before
    EXPECT_FALSE(platform::Screen::isBusy());

    // A file that cannot be opened, or a text of one line, changes no button.
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("sad_4_articole.txt")));
    // Brings two buttons back first: only then can "changes no button" be told apart from "hides
    // them all".
    ASSERT_EQ(buttons(w), QStringLiteral("VR-"));
    typePath(w, sadFolder + QStringLiteral("/lipsa.txt"));
    dialogs->expectMessage(QStringLiteral("Selectati un fisier"));
    click(w->Creaza_DVV);
    EXPECT_EQ(buttons(w), QStringLiteral("VR-"));
    ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/o_linie.txt"), "ROMANIA  AUTORITATEA VAMALA ROMANA\r\n"));
    typePath(w, sadFolder + QStringLiteral("/o_linie.txt"));
    dialogs->expectMessage(sad_import::Mesaj_Doar_O_Linie);
    click(w->Creaza_DVV);
    EXPECT_EQ(buttons(w), QStringLiteral("VR-"));
}

TEST_F(ImportWindowTest, FileNamesWithQuotesBlanksAndRomanianLetters)
{
    // Names with characters that mean something to a shell, to SQL or to an encoding. Each one
    // passes through the file list, the path field and the database and must come out unchanged.
    const QString names[] = {
        QStringLiteral("declaratie \"urgenta\" 5.txt"),
        QStringLiteral("it's o declaratie.txt"),
        QString::fromUtf8("Declaraţie vamală ŞTEFĂNESCU.txt"),
        QStringLiteral("a;b & c $HOME `x`.txt"),
    };
    auto *w = open();
    for (const QString &n : names) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_TRUE(writeFile(sadFolder + QLatin1Char('/') + n, fixture("sad_7_articole.txt")));
        // The list already stands on this folder and has to be told to read it again to show the
        // new file.
        w->ListaFisiere->refresh();
        doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, n));
        EXPECT_EQ(dialogs->requests().size(), 0u);
        EXPECT_EQ(fisierSad(), n);
        EXPECT_EQ(buttons(w), QStringLiteral("V-T"));
    }
}

TEST_F(ImportWindowTest, FavouritesMoveTheFolderList)
{
    const QString arhiva = sadFolder + QStringLiteral("/arhiva 2024");
    // The file is written before open(), because the window loads its favourites as it opens. The
    // second entry names a folder that does not exist.
    ASSERT_TRUE(writeFile(sad_import::Fisier_Lista_Preferinte(),
                          (arhiva + QStringLiteral("\r\n") + user.path() + QStringLiteral("/disparut\r\n")).toUtf8()));
    auto *w = open();
    ASSERT_EQ(w->ListaPref->count(), 2);
    // A single click is enough for a favourite; the folder list needs a double click.
    clickRow(w->ListaPref, 0);
    EXPECT_EQ(w->ListaDirectoare->path(), arhiva);
    EXPECT_EQ(w->ListaFisiere->path(), arhiva);
    // A favourite that no longer exists leaves the lists where they are.
    clickRow(w->ListaPref, 1);
    EXPECT_EQ(w->ListaDirectoare->path(), arhiva);
    EXPECT_EQ(dialogs->requests().size(), 0u);

    // Adding a folder that is listed already is refused.
    doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, sadFolder));
    // What is added is the folder the folder list stands on; it goes to the end, at index 2.
    click(w->CmdAdaugaLista);
    EXPECT_EQ(w->ListaPref->count(), 3);
    EXPECT_EQ(w->ListaPref->item(2)->text(), sadFolder);
    doubleClickRow(w->ListaDirectoare, folderRow(w->ListaDirectoare, arhiva));
    dialogs->expectMessage(arhiva + QStringLiteral("\rExista deja in lista de preferinte"));
    click(w->CmdAdaugaLista);
    EXPECT_EQ(w->ListaPref->count(), 3);

    // Removing: nothing without a selection; the selected entry otherwise.
    w->ListaPref->clearSelection();
    // Without a selection not even the notice appears, so no answer is queued.
    click(w->CmdStergeLista);
    EXPECT_EQ(w->ListaPref->count(), 3);
    clickRow(w->ListaPref, 1);
    // The notice comes before the removal and says that only the list entry goes, not a file.
    dialogs->expectMessage(sad_import::Mesaj_Nu_Se_Sterge);
    click(w->CmdStergeLista);
    // The stale entry is gone and the other two keep their order.
    EXPECT_EQ(readFile(sad_import::Fisier_Lista_Preferinte()),
              (arhiva + QStringLiteral("\r\n") + sadFolder + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(w->ListaPref->count(), 2);
    // No entry is selected after the reload, so a second click on the button would remove nothing.
    EXPECT_TRUE(w->ListaPref->selectedItems().isEmpty());
    EXPECT_TRUE(QDir(user.path()).exists());
}

TEST_F(ImportWindowTest, TheFolderDialogMovesBothListsAndOffersSadFiles)
{
    auto *w = open();
    const QString arhiva = sadFolder + QStringLiteral("/arhiva 2024");
    dialogs->answerFolder(QString());   // cancelled: nothing changes
    click(w->CmdNetwork);
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(w->fisier->text(), sadFolder + QStringLiteral("/*.TXT"));
    dialogs->answerFolder(arhiva);
    click(w->CmdNetwork);
    EXPECT_EQ(w->ListaDirectoare->path(), arhiva);
    EXPECT_EQ(w->ListaFisiere->path(), arhiva);
    // After the dialog the path field offers *.SAD, while the file list goes on filtering by
    // *.txt; the two patterns are independent.
    EXPECT_EQ(w->fisier->text(), arhiva + QStringLiteral("/*.SAD"));
    EXPECT_EQ(w->ListaFisiere->pattern(), QStringLiteral("*.txt"));
}

TEST_F(ImportWindowTest, ADriveThatCannotBeReadLeavesTheLists)
{
    auto *w = open();
    // Going to the drive of a folder remembers the folder: choosing that
    // drive again comes back to it.
    const QString root = platform::DriveList::rootOf(sadFolder);
    // The folder list has stood on this folder since the window opened, so it is the one
    // remembered for the drive.
    EXPECT_EQ(w->ListaDirectoare->folderOnDrive(root), sadFolder);
    // A drive with nothing remembered gives back its own path.
    EXPECT_EQ(w->ListaDirectoare->folderOnDrive(QStringLiteral("/nicaieri")), QStringLiteral("/nicaieri"));
    EXPECT_FALSE(w->ListaDirectoare->setPath(QStringLiteral("/nicaieri")));
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_FALSE(w->ListaDrive->setDriveOf(QString()));
    // A drive chosen that cannot be read: the folder list stays, and the
    // drive list goes back to the drive it showed.
    const QString before = w->ListaDrive->drive();
    // The signal is sent by hand, since the list offers only readable drives. It carries the new
    // drive and the previous one, to which the drive list returns on failure.
    emit w->ListaDrive->driveChanged(QStringLiteral("/nicaieri"), before);
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
    EXPECT_EQ(w->ListaFisiere->path(), sadFolder);
    EXPECT_EQ(w->ListaDrive->drive(), before);
    EXPECT_EQ(w->fisier->text(), sadFolder + QStringLiteral("/*.TXT"));
    // A readable one: the folder last visited on it.
    ASSERT_TRUE(w->ListaDirectoare->setPath(QStringLiteral("/")));
    ASSERT_TRUE(w->ListaDirectoare->setPath(sadFolder));
    emit w->ListaDrive->driveChanged(root, before);
    EXPECT_EQ(w->ListaDirectoare->path(), sadFolder);
}

TEST_F(ImportWindowTest, TheFollowUpButtons)
{
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("SAD_7.TXT")));
    ASSERT_EQ(buttons(w), QStringLiteral("V-T"));

    // "Vizualizare DVV": the first-page editor over this window.
    click(w->Cmd_DVV);
    auto *prima = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(prima, nullptr);
    EXPECT_TRUE(prima->isVisible());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    // The new signature is typed but not saved here; the print button has to store it.
    prima->Semnatura->setText(QStringLiteral("MARIA POPESCU"));

    // "Tipareste DVV-ul": the editor stores and closes, this window stays.
    activate(w);
    click(w->CmdTipareste);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    // The value comes from the table, so the editor wrote its fields before it closed.
    EXPECT_EQ(Conexiune_Principala.scalar(QStringLiteral("SELECT Semnatura FROM Pag_1")),
              platform::Variant("MARIA POPESCU"));
    // The global carries the choice to the print window, whose label then names the whole DVV.
    EXPECT_EQ(Selectie_Tiparire, QStringLiteral("TOT"));
    auto *sel = platform::Forms::find<Frm_selectie_tiparire>();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->Label1->text(), QStringLiteral("Tiparire tot DVV"));
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
}

TEST_F(ImportWindowTest, RecalculeazaSumeOpensTheRedistributionAndCloses)
{
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("sad_4_articole.txt")));
    ASSERT_EQ(buttons(w), QStringLiteral("VR-"));
    click(w->Cmd_Recalculeaza);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    auto *r = platform::Forms::find<Frm_Recalculare_Sume>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    // The same 200 lei that made the import window offer this button.
    EXPECT_EQ(r->TXT_Diferenta->text(), QStringLiteral("200"));
}

TEST_F(ImportWindowTest, TheMainWindowOpensAFreshImportWindow)
{
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("SAD_7.TXT")));
    ASSERT_EQ(buttons(w), QStringLiteral("V-T"));
    // Set to true on purpose, so that the check below proves the menu action sets it back to
    // false.
    Mod_Manual = true;
    main->Din_fisier_SAD->trigger();
    // Clears away the form that was unloaded, so find returns the new window. From here on the
    // test uses nou and leaves w alone.
    platform::Forms::destroyUnloaded();
    auto *nou = platform::Forms::find<Frm_DVV_Creeaza>();
    ASSERT_NE(nou, nullptr);
    // The read before left "V-T"; a new window starts with all three hidden.
    EXPECT_EQ(buttons(nou), QStringLiteral("---"));
    EXPECT_FALSE(Mod_Manual);
    // The button in the main window leads to the import window as the menu entry does.
    click(main->CmdDVV);
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    // The main window and one import window: opening it repeatedly leaves no second copy loaded.
    EXPECT_EQ(platform::Forms::loaded().size(), 2);
}

// A text that is no SAD, read over a DVV that was read and then corrected:
// refused with its reason, date.mdb byte for byte as it was, and the window
// offers nothing to do with a DVV that was not read.
TEST_F(ImportWindowTest, AShoppingListIsRefusedAndTheCorrectedDvvStaysByteForByte)
{
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("SAD_7.TXT")));
    ASSERT_EQ(buttons(w), QStringLiteral("V-T"));
    // Corrected by hand, as the editors write it.
    Conexiune_Principala.execute(QStringLiteral("UPDATE Pag_1 SET Semnatura = 'MARIA POPESCU'"));
    Conexiune_Principala.execute(QStringLiteral("UPDATE Articole_3 SET Incarc_Ext_Suma_Lei_1 = 12.5 WHERE ordonare = 1"));
    const QString mdb = folder.file(QStringLiteral("System\\DataBase\\date.mdb"));
    const QByteArray before = readFile(mdb);

    ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/cumparaturi.txt"),
                          "Lista de cumparaturi\r\npaine 2\r\nlapte 1 l\r\nrosii 1 kg\r\n"));
    typePath(w, sadFolder + QStringLiteral("/cumparaturi.txt"));
    dialogs->expectMessage(QStringLiteral("Am intilnit o eroare: 75\r\nFisierul cumparaturi.txt nu este o declaratie "
                                          "SAD salvata ca text: in el nu se gaseste niciuna din casetele primei "
                                          "pagini a declaratiei."));
    click(w->Creaza_DVV);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("MESAJ"));
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(buttons(w), QStringLiteral("---"));
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_FALSE(platform::Screen::isBusy());
    EXPECT_EQ(readFile(mdb), before);
    EXPECT_EQ(fisierSad(), QStringLiteral("SAD_7.TXT"));
}

// A megabyte of line feeds: a million empty lines read, progress window and
// all, and refused within 3 s. The sanitizer build runs unoptimized under its
// checks and gets five times as long.
TEST_F(ImportWindowTest, AMegabyteOfLineFeedsIsRefusedWithinThreeSeconds)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    constexpr qint64 limitMs = 5 * 3000;
#else
    constexpr qint64 limitMs = 3000;
#endif
    auto *w = open();
    doubleClickRow(w->ListaFisiere, row(w->ListaFisiere, QStringLiteral("SAD_7.TXT")));
    ASSERT_EQ(buttons(w), QStringLiteral("V-T"));
    const QString mdb = folder.file(QStringLiteral("System\\DataBase\\date.mdb"));
    const QByteArray before = readFile(mdb);

    ASSERT_TRUE(writeFile(sadFolder + QStringLiteral("/goale.txt"), QByteArray(1024 * 1024, '\n')));
    typePath(w, sadFolder + QStringLiteral("/goale.txt"));
    dialogs->expectMessage(QStringLiteral("Am intilnit o eroare: 75\r\nFisierul goale.txt nu este o declaratie SAD "
                                          "salvata ca text: in el nu se gaseste niciuna din casetele primei pagini "
                                          "a declaratiei."));
    QElapsedTimer t;
    t.start();
    click(w->Creaza_DVV);
    const qint64 ms = t.elapsed();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_LT(ms, limitMs);
    EXPECT_EQ(buttons(w), QStringLiteral("---"));
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_EQ(readFile(mdb), before);
}
