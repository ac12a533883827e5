/*
 * Drives the main window by mouse clicks, triggered actions and direct calls, and checks what it
 * asks of the rest of the program. Windows come from platform::Forms, messages and file dialogs
 * are scripted and recorded by dialogs, and documents, web pages and programs go to the recording
 * shell, so nothing outside the process is started. The MainWindow fixture replaces the table of
 * window openers with an empty one, which a test fills with lambdas that note the state on entry.
 * Fixtures derived from it cover the PDF command, manual creation and the exit, the last two
 * against a real database file.
 */
#include "support/DatabaseOfPages.h"
#include "support/ShellFixture.h"

#include "common/Salvare_La_Iesire.h"
#include "platform/Database.h"
#include "platform/MyButton.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "printing/Frm_selectie_tiparire.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Meniu_Principal.h"
#include "shell/Frm_Pornire.h"
#include "shell/Frm_Setari_Implicite.h"
#include "support/DatabaseLock.h"
#include "support/RecordingShell.h"

#include <QAction>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

using platform::Screen::twipsToPixels;
using platform::Variant;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A working window of another part, standing in for the editors and the import
// window: it counts its unloading and may store on the way out.
class Frm_Lucru : public platform::Form {
public:
    Frm_Lucru() : platform::Form(QStringLiteral("Frm_Lucru")) {}
    // Static, because the count is read after the window has been unloaded and its instance can no
    // longer be asked. For the same reason both members outlive a test and have to be reset in
    // SetUp.
    static inline int unloads = 0;
    static inline std::function<void()> atUnload;

protected:
    void onUnload() override
    {
        // Counted before the callback runs, so an unloading still counts if the callback throws.
        ++unloads;
        if (atUnload)
            atUnload();
    }
};

// Gives each test a known work area of 1920 by 1040 pixels, known vendor details and no window
// openers. A test that needs an item to open something installs its own opener after SetUp.
class MainWindow : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        savedOpeners_ = Deschideri_Meniu();
        // With an empty table an item carries out its own steps and opens nothing. The program's
        // openers stay in savedOpeners_ for TearDown and for the one test that wants the real
        // windows.
        Deschideri_Meniu() = Deschideri_Meniu_Principal{};
        Frm_Lucru::unloads = 0;
        Frm_Lucru::atUnload = nullptr;
        platform::Screen::setWorkAreaPixelsForTests(QSize(1920, 1040));
        // These must be in place before the main window is first requested, since it fills its
        // labels from them while loading.
        Date_Furnizor::NumeFirma = "Talvorin SRL";
        Date_Furnizor::Telefon = "0264-123456";
        Date_Furnizor::Email = "office@talvorin.ro";
    }
    void TearDown() override
    {
        // The windows go first, while the openers, the work area and the base fixture they were
        // built on are still in place.
        platform::Forms::resetForTests();
        Deschideri_Meniu() = savedOpeners_;
        Frm_Lucru::atUnload = nullptr;
        platform::Screen::setWorkAreaPixelsForTests(std::nullopt);
        shelltest::ShellTest::TearDown();
    }

    // Waits until the window is really on screen, because choose() and the other clicks aim at
    // geometry that is settled only then. The check is an EXPECT since an ASSERT cannot be used in
    // a function that returns a value.
    Frm_Meniu_Principal *shown()
    {
        auto *w = platform::Forms::get<Frm_Meniu_Principal>();
        w->showModeless();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    // Searches by object name, because captions are not unique: "Setare Locatii Sume DVV" stands
    // in two menus. Gives null when nothing matches, and callers assert on that.
    static QAction *actionNamed(const QList<QAction *> &actions, const QString &name)
    {
        for (QAction *a : actions)
            if (a->objectName() == name)
                return a;
        return nullptr;
    }

    // Chooses a menu item the way a user does: a click on the menu bar, then on
    // each submenu and on the item.
    void choose(Frm_Meniu_Principal *w, const QStringList &path)
    {
        // The assertions in this helper leave only the helper. The calling test goes on and fails
        // at its own checks.
        QMenuBar *bar = w->menuBar();
        QAction *top = actionNamed(bar->actions(), path.first());
        ASSERT_NE(top, nullptr) << path.first().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu *menu = top->menu();
        ASSERT_NE(menu, nullptr);
        QTRY_VERIFY(menu->isVisible());
        // For Creeare_DVV, Tipareste_DVV, Print_Tot_DVV the bar click above has opened the first
        // menu. At i = 1 the item has a submenu, so that becomes the current menu, and at i = 2
        // the click carries out the command.
        for (qsizetype i = 1; i < path.size(); ++i) {
            QAction *item = actionNamed(menu->actions(), path.at(i));
            ASSERT_NE(item, nullptr) << path.at(i).toStdString();
            // A click on a disabled item does nothing, which would look like a command without
            // effect, so it is ruled out here.
            ASSERT_TRUE(item->isEnabled());
            if (item->menu()) {
                QTest::mouseMove(menu, menu->actionGeometry(item).center());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                menu = item->menu();
                // The next item can be hit only once its menu is showing, so the loop waits for
                // that before it goes on.
                QTRY_VERIFY(menu->isVisible());
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            }
        }
    }

    QString database() const { return file("System/DataBase/date.mdb"); }

    Deschideri_Meniu_Principal savedOpeners_;
    // In force for the whole test, as a member of the fixture. It keeps each request with its
    // kind, target and arguments, and a test can set result to false to make the requests fail.
    testsupport::ScopedRecordingShell shell;
};

// ------------------------------------------------------------------ splash

TEST_F(MainWindow, TheSplashMeasuresTheWorkAreaInThirtyTwoBits)
{
    struct Case {
        QSize pixels;
        int width, height;
    };
    // The expected sizes are pixels times 15. The first case stays inside a signed 16-bit number,
    // 2200 * 15 = 33000 passes its limit of 32767 in width only, and 2300 * 15 = 34500 passes it
    // in height as well.
    const Case cases[] = {
        {QSize(1920, 1040), 28800, 15600},
        {QSize(2200, 1200), 33000, 18000},   // more than 32767 twips wide
        {QSize(3840, 2300), 57600, 34500},   // and high
    };
    for (const Case &c : cases) {
        platform::Screen::setWorkAreaPixelsForTests(c.pixels);
        // Zeroed so that the sizes left by the previous case cannot satisfy the checks. The reset
        // at the end of the round makes the next request build a new splash, which measures again.
        Latime_Ecran = Inaltime_Ecran = 0;
        platform::Forms::get<Frm_Pornire>();
        EXPECT_EQ(Latime_Ecran, c.width);
        EXPECT_EQ(Inaltime_Ecran, c.height);
        platform::Forms::resetForTests();
    }
}

TEST_F(MainWindow, TheSplashShowsItsTextsWithoutFrame)
{
    auto *splash = platform::Forms::get<Frm_Pornire>();
    EXPECT_EQ(splash->objectName(), "Frm_Pornire");
    EXPECT_EQ(splash->Label1->text(), "DVV");
    EXPECT_EQ(splash->Label5->text(), Pagina_Web_Furnizor);
    EXPECT_EQ(splash->Label1->font().pointSizeF(), 48);
    EXPECT_EQ(splash->Label5->textFormat(), Qt::PlainText);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    // Sizes are given in twips and converted the same way the form does it. Label5 spans the full
    // width and ends at 2880 + 735 = 3615 twips, 75 short of the bottom edge at 3690.
    EXPECT_EQ(splash->size(), QSize(twipsToPixels(5295), twipsToPixels(3690)));
    EXPECT_EQ(splash->Label5->geometry(), QRect(0, twipsToPixels(2880), twipsToPixels(5295), twipsToPixels(735)));
}

TEST_F(MainWindow, UnloadingTheSplashBringsUpTheMainWindowMaximised)
{
    auto *splash = platform::Forms::get<Frm_Pornire>();
    splash->showModeless();
    ASSERT_TRUE(platform::Forms::unload(splash));
    // The pointer to the splash is not used after unloading. A list of exactly one window shows
    // both that the splash is gone and that the main window was loaded in its place.
    const QList<platform::Form *> windows = platform::Forms::loaded();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->name(), "Frm_Meniu_Principal");
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(windows[0]->isMainForm());
}

TEST_F(MainWindow, TheStartUpShowsTheSplashAndLeavesTheMainWindow)
{
    // The loader has to be registered before Main() runs, since that is how the start reaches the
    // splash.
    Pornire::Seteaza_Fereastra_Pornire(Incarca_Frm_Pornire);
    platform::Screen::setWorkAreaPixelsForTests(QSize(2400, 1300));
    ASSERT_TRUE(Main());
    const QList<platform::Form *> windows = platform::Forms::loaded();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->name(), "Frm_Meniu_Principal");
    EXPECT_TRUE(windows[0]->isVisible());
    // Loading the splash sets these two, so they show that it did run although it is gone by now:
    // 2400 * 15 = 36000 and 1300 * 15 = 19500.
    EXPECT_EQ(Latime_Ecran, 36000);
    EXPECT_EQ(Inaltime_Ecran, 19500);
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

// ------------------------------------------------------------- the window

TEST_F(MainWindow, TextsSetAtLoad)
{
    auto *w = platform::Forms::get<Frm_Meniu_Principal>();
    EXPECT_EQ(w->caption(), "Corvane   versiunea  10.2010");
    EXPECT_EQ(w->T->text(), "Corvane\nDVV pentru TOMIR");
    EXPECT_EQ(w->lbl_vers->text(), "Versiunea: 10.2010");
    // Taken from the clock, as the label does, so the expectation does not age. Only the end of
    // EU1 is compared, from the dash before the year.
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(w->EU1->text().endsWith("-" + year + ", Talvorin SRL")) << w->EU1->text().toStdString();
    EXPECT_EQ(w->EU2->text(), "Telefon : 0264-123456");
    EXPECT_EQ(w->EU3->text(), "Email : office@talvorin.ro");
    EXPECT_EQ(w->Label5->text(), Pagina_Web_Furnizor);
    EXPECT_EQ(w->Label1->text(), "ATENTIE !    Fisiere PDF trebuie deschise cu Foxit Reader si apoi salvate ca si "
                                 "text (file Save As .. si se alege TXT.) Click aici pentru exemplificare");
    EXPECT_EQ(w->CmdDVV->caption(), "DVV - Citeste fisier TXT");
    EXPECT_EQ(w->CmdDVV->toolTipTitle(), "DVV");
    EXPECT_EQ(w->CmdDVV->toolTipText(), "Citeste fisierul TXT si creaza DVV-ul");
    EXPECT_EQ(w->CmdPDF->caption(), "Prelucrare PDF");
    EXPECT_EQ(w->CmdPDF->toolTipTitle(), "PDF");
    EXPECT_EQ(w->CmdPDF->toolTipText(), "Transforma fisierul PDF in fisier TXT");
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_FALSE(w->CmdDVV->icon().isNull());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->T->font().pointSizeF(), 27.75);
    EXPECT_TRUE(w->T->font().bold());
}

// A QLabel left at its default format guesses whether its text is rich, and would turn the tags in
// a vendor name into bold or italic type. The values are set before the window is requested
// because its texts are composed at load.
TEST_F(MainWindow, VendorTextsAreShownAsPlainText)
{
    Date_Furnizor::NumeFirma = "<b>Firma</b> & Co";
    Date_Furnizor::Telefon = "<i>1</i>";
    auto *w = platform::Forms::get<Frm_Meniu_Principal>();
    // findChildren searches the whole tree below the client area, so a label added later has to be
    // plain text too.
    for (QLabel *label : w->client()->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_TRUE(w->EU1->text().endsWith(", <b>Firma</b> & Co"));
    EXPECT_EQ(w->EU2->text(), "Telefon : <i>1</i>");
}

TEST_F(MainWindow, TheWholeMenuInItsOrder)
{
    auto *w = platform::Forms::get<Frm_Meniu_Principal>();
    QStringList lines;
    // Writes the menu tree as flat lines, one dash per level, then object name and caption.
    // Viz_Prima_Pagina lies two levels down and gives "--Viz_Prima_Pagina|Prima Pagina", while a
    // separator gets "-" for a caption. The std::function type is spelled out because the lambda
    // calls itself by name.
    std::function<void(const QList<QAction *> &, int)> walk = [&](const QList<QAction *> &actions, int depth) {
        for (QAction *a : actions) {
            lines << QString(depth, '-') + a->objectName() + "|" + (a->isSeparator() ? QString("-") : a->text());
            if (a->menu())
                walk(a->menu()->actions(), depth + 1);
        }
    };
    walk(w->menuBar()->actions(), 0);
    EXPECT_EQ(lines, (QStringList{
                         "Creeare_DVV|Citire fisier DVV",
                         "-Din_fisier_SAD|Citire fisier DVV",
                         "-desp2|-",
                         "-Manual|Creeare manuala DVV",
                         "-Vizualizare_Ultimul_DVV|Vizualizare Ultimul DVV creeat",
                         "--Viz_Prima_Pagina|Prima Pagina",
                         "--Viz_restul_paginilor|Restul Paginilor",
                         "-Tipareste_DVV|Tipareste DVV",
                         "--Print_Tot_DVV|Tot DVV",
                         "--Print_prima_DVV|Prima pagina",
                         "--Print_restul_DVV|Restul paginilor",
                         "-Setare_Pozitie_DVV|Setare Locatii Sume DVV",
                         "Setari|Setari",
                         "-Setari_implicite|Setari implicite",
                         "-Setare_Pozitie_DVV_1|Setare Locatii Sume DVV",
                         "-Setari_margini|Setari margini DVV",
                         "Ajutor_|Ajutor",
                         "-Ajutor|Ajutor",
                         "-despartitor5|-",
                         "-Info|Despre program",
                         "Iesire_|Iesire",
                         "-Iesire|Iesire",
                     }));
}

TEST_F(MainWindow, TheContactLinesSitAtTheBottomRightOfTheWorkArea)
{
    struct Case {
        QSize pixels;
    };
    for (const QSize pixels : {QSize(1920, 1040), QSize(2560, 1400)}) {
        platform::Screen::setWorkAreaPixelsForTests(pixels);
        // No splash is loaded in this test, so the two sizes it would have measured are set by
        // hand, before the window reads them.
        Latime_Ecran = pixels.width() * 15;
        Inaltime_Ecran = pixels.height() * 15;
        auto *w = platform::Forms::get<Frm_Meniu_Principal>();
        const double W = Latime_Ecran, H = Inaltime_Ecran;
        // For 1920 by 1040 pixels H is 15600 twips, so EU1 starts at 15600 - 1500 = 14100, which
        // is pixel 940. The next two lines follow at steps of 250 twips, and Line1 runs 150 above
        // the first.
        EXPECT_EQ(w->EU1->pos(), QPoint(twipsToPixels(W - 4300), twipsToPixels(H - 1500)));
        EXPECT_EQ(w->EU2->pos(), QPoint(twipsToPixels(W - 4300), twipsToPixels(H - 1250)));
        EXPECT_EQ(w->EU3->pos(), QPoint(twipsToPixels(W - 4300), twipsToPixels(H - 1000)));
        EXPECT_EQ(w->Line1->y(), twipsToPixels(H - 1650));
        EXPECT_EQ(w->Line1->x(), 0);
        EXPECT_EQ(w->Line1->width(), twipsToPixels(W + 100));
        // Without this the second size would be checked against the window already laid out for
        // the first.
        platform::Forms::resetForTests();
    }
}

TEST_F(MainWindow, EveryResizeLaysTheWindowOut)
{
    Frm_Meniu_Principal *w = shown();
    // The second size is odd in both directions, so halving it leaves fractions and the rounding
    // of the conversion is tested too.
    for (const QSize size : {QSize(1000, 700), QSize(1301, 857)}) {
        // The window comes up maximised and has to be put back to normal before resize() can give
        // it a size of its own. The short wait lets the resize event arrive.
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        QTest::qWait(10);
        // The layout is reckoned from the outer frame, not from the client area, so the expected
        // values have to start from frameGeometry() as well.
        const double W = w->frameGeometry().width() * 15.0, H = w->frameGeometry().height() * 15.0;
        // For a frame of 1000 by 700 pixels, W is 15000 and H is 10500. Then tLeft is 7500 -
        // 3787.5 = 3712.5 and tTop is 5250 - 1935 - 1000 = 2315, with lbl_vers 1500 lower at 3815.
        const double tLeft = W / 2 - 7575.0 / 2, tTop = H / 2 - 1935 - 1000;
        EXPECT_EQ(w->T->pos(), QPoint(twipsToPixels(tLeft), twipsToPixels(tTop)));
        EXPECT_EQ(w->Label5->pos(), QPoint(twipsToPixels(tLeft), twipsToPixels(H / 2 - 1935.0 / 2 + 1935 - 1700)));
        EXPECT_EQ(w->CmdDVV->pos(), QPoint(twipsToPixels(W / 2 - 3375.0 / 2), twipsToPixels(H - 2800)));
        EXPECT_EQ(w->CmdPDF->pos(), QPoint(twipsToPixels(1000), twipsToPixels(H - 2800)));
        EXPECT_EQ(w->Label1->pos(), QPoint(twipsToPixels(480), twipsToPixels(H - 1500)));
        EXPECT_EQ(w->lbl_vers->pos(), QPoint(twipsToPixels(tLeft), twipsToPixels(tTop + 1500)));
    }
}

// ------------------------------------------------------ items that open windows

struct Opened {
    // One call of an opener, with the shared values copied at that moment. That is what proves the
    // order: a value set after the window had opened would be missing here.
    QString opener;
    bool otherStillLoaded = false;
    bool modManual = false;
    QString selectie;
    QString margini;
};

TEST_F(MainWindow, ItemsOpenTheirWindowsAfterTheirOwnSteps)
{
    std::vector<Opened> opened;
    // Makes an opener that only records. The name is captured by value because the parameter is
    // gone when the opener is called, while the list is captured by reference and outlives the
    // calls.
    auto recorder = [&](const QString &name) {
        return [&, name] {
            opened.push_back({name, platform::Forms::isLoaded<Frm_Lucru>(), Mod_Manual, Selectie_Tiparire,
                              Document_Margini});
        };
    };
    Deschideri_Meniu().Frm_DVV_Creeaza = recorder("Frm_DVV_Creeaza");
    Deschideri_Meniu().Frm_Pagini_Prima = recorder("Frm_Pagini_Prima");
    Deschideri_Meniu().Frm_Pagini_Restul = recorder("Frm_Pagini_Restul");
    Deschideri_Meniu().Frm_selectie_tiparire = recorder("Frm_selectie_tiparire");
    Deschideri_Meniu().Frm_Pozitionare_Sume = recorder("Frm_Pozitionare_Sume");
    Deschideri_Meniu().Frm_Setare_Margini = recorder("Frm_Setare_Margini");

    struct Case {
        QStringList path;
        QString opener;
        bool closesOthers;
        bool modManual;       // after the command (it starts true)
        QString selectie;     // after the command (it starts "x")
        QString margini;      // after the command (it starts "x")
    };
    // A value still equal to its start shows that the command left it alone. Setari_margini, for
    // example, closes the other windows and sets only Document_Margini to "DVV", whereas the print
    // items set only Selectie_Tiparire and close nothing.
    const Case cases[] = {
        {{"Creeare_DVV", "Din_fisier_SAD"}, "Frm_DVV_Creeaza", true, false, "x", "x"},
        {{"Creeare_DVV", "Vizualizare_Ultimul_DVV", "Viz_Prima_Pagina"}, "Frm_Pagini_Prima", true, false, "x", "x"},
        {{"Creeare_DVV", "Vizualizare_Ultimul_DVV", "Viz_restul_paginilor"}, "Frm_Pagini_Restul", true, false, "x", "x"},
        {{"Creeare_DVV", "Tipareste_DVV", "Print_Tot_DVV"}, "Frm_selectie_tiparire", false, true, "TOT", "x"},
        {{"Creeare_DVV", "Tipareste_DVV", "Print_prima_DVV"}, "Frm_selectie_tiparire", false, true, "PAG_1", "x"},
        {{"Creeare_DVV", "Tipareste_DVV", "Print_restul_DVV"}, "Frm_selectie_tiparire", false, true, "PAG_RESTUL", "x"},
        {{"Creeare_DVV", "Setare_Pozitie_DVV"}, "Frm_Pozitionare_Sume", true, true, "x", "x"},
        {{"Setari", "Setare_Pozitie_DVV_1"}, "Frm_Pozitionare_Sume", true, true, "x", "x"},
        {{"Setari", "Setari_margini"}, "Frm_Setare_Margini", true, true, "x", "DVV"},
    };
    Frm_Meniu_Principal *w = shown();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        // Each round begins with a working window loaded and the three shared values at their
        // marks, so no case can pass on what the one before it left.
        platform::Forms::get<Frm_Lucru>()->showModeless();
        Mod_Manual = true;
        Selectie_Tiparire = "x";
        Document_Margini = "x";
        opened.clear();
        choose(w, c.path);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].opener, c.opener);
        // Closing comes first: the window is gone when the next one opens.
        EXPECT_EQ(opened[0].otherStillLoaded, !c.closesOthers);
        EXPECT_EQ(opened[0].modManual, c.modManual);
        EXPECT_EQ(opened[0].selectie, c.selectie);
        EXPECT_EQ(opened[0].margini, c.margini);
        EXPECT_EQ(platform::Forms::isLoaded<Frm_Lucru>(), !c.closesOthers);
        EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
        // After a print item the working window is still loaded and would carry over into the next
        // round.
        platform::Forms::unload<Frm_Lucru>();
    }

    // The large button does what "Citire fisier DVV" does.
    platform::Forms::get<Frm_Lucru>()->showModeless();
    opened.clear();
    QTest::mouseClick(w->CmdDVV, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].opener, "Frm_DVV_Creeaza");
    EXPECT_FALSE(opened[0].otherStillLoaded);
    // The last case of the table left Mod_Manual true, so false here is the button's own doing.
    EXPECT_FALSE(opened[0].modManual);
}

TEST_F(MainWindow, ThePrintItemsOpenTheSelectionWithTheirScope)
{
    // The program's own openers, not the recorders: the print items must reach
    // the real selection window and name what it will print.
    Deschideri_Meniu() = savedOpeners_;
    Frm_Meniu_Principal *w = shown();
    const struct {
        const char *item;
        const char *label;
    } cases[] = {
        {"Print_Tot_DVV", "Tiparire tot DVV"},
        {"Print_prima_DVV", "Tiparire pagina primara"},
        {"Print_restul_DVV", "Tiparire pagini complementare"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        choose(w, {"Creeare_DVV", "Tipareste_DVV", c.item});
        // Looked up again in each round, as find() gives the window loaded now. Its label has to
        // follow the new scope even when the selection is already open from the round before.
        auto *selectie = platform::Forms::find<Frm_selectie_tiparire>();
        ASSERT_NE(selectie, nullptr);
        EXPECT_TRUE(selectie->isVisible());
        EXPECT_EQ(selectie->Label1->text(), QString::fromUtf8(c.label));
    }
    // Opening it closed nothing: the main window and the selection are loaded.
    EXPECT_EQ(platform::Forms::loaded().size(), 2);
}

// Relies on the empty table from SetUp. The step that belongs to the item, clearing Mod_Manual, is
// still carried out, and the empty opener is then passed over instead of being called.
TEST_F(MainWindow, AnItemWithoutItsWindowYetDoesNothingMore)
{
    Frm_Meniu_Principal *w = shown();
    Mod_Manual = true;
    choose(w, {"Creeare_DVV", "Din_fisier_SAD"});
    EXPECT_FALSE(Mod_Manual);
    EXPECT_EQ(platform::Forms::loaded().size(), 1);
}

TEST_F(MainWindow, AWindowThatFailsToOpenIsReported)
{
    // The exception comes out of the opener while the click is being handled. The command has to
    // catch it and show its text, because an exception must not travel through Qt's event
    // handling.
    Deschideri_Meniu().Frm_Pagini_Restul = [] { throw platform::DbError("no such table: Articole_3"); };
    dialogs->expectMessage("no such table: Articole_3");
    Frm_Meniu_Principal *w = shown();
    choose(w, {"Creeare_DVV", "Vizualizare_Ultimul_DVV", "Viz_restul_paginilor"});
    EXPECT_EQ(dialogs->requests().at(0).title, "EROARE");
}

TEST_F(MainWindow, TheSettingsItemClosesTheOthersAndOpensTheDialog)
{
    Frm_Meniu_Principal *w = shown();
    platform::Forms::get<Frm_Lucru>()->showModeless();
    choose(w, {"Setari", "Setari_implicite"});
    EXPECT_EQ(Frm_Lucru::unloads, 1);
    auto *dialog = platform::Forms::find<Frm_Setari_Implicite>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isShownModal());
    // Equal cache keys mean that both windows share the same icon data, not merely icons that look
    // alike.
    EXPECT_EQ(dialog->windowIcon().cacheKey(), w->windowIcon().cacheKey());
}

TEST_F(MainWindow, TheAboutBoxIsModalAndClosesNothing)
{
    Frm_Meniu_Principal *w = shown();
    platform::Forms::get<Frm_Lucru>()->showModeless();
    bool seen = false;
    // Queued before the box is opened, because trigger() returns only when the modal box has
    // closed. The timer fires in the box's own event loop, looks at it and presses OK. Without
    // that click the test would hang.
    QTimer::singleShot(0, [&] {
        auto *about = platform::Forms::find<FRM_About>();
        ASSERT_NE(about, nullptr);
        seen = about->isVisible() && about->isShownModal();
        QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    });
    w->Info->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(platform::Forms::isLoaded<FRM_About>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Lucru>());
}

// ------------------------------------------------------ the shell requests

TEST_F(MainWindow, HelpAndWebPageGoThroughTheShell)
{
    Frm_Meniu_Principal *w = shown();
    const QString help = file("System/Ajutor/PDF_to_TXT/Dvv_1_demo.htm");
    choose(w, {"Ajutor_", "Ajutor"});
    QTest::mouseClick(w->Label1, Qt::LeftButton);
    QTest::mouseClick(w->Label5, Qt::LeftButton);
    // One request for each click, in the order of the clicks. The menu item and Label1 lead to the
    // same help page as a document, and Label5 goes out as a web address.
    ASSERT_EQ(shell->requests.size(), 3u);
    EXPECT_EQ(shell->requests[0].kind, platform::ShellRequest::Kind::Document);
    EXPECT_EQ(shell->requests[0].target, help);
    EXPECT_EQ(shell->requests[1].kind, platform::ShellRequest::Kind::Document);
    EXPECT_EQ(shell->requests[1].target, help);
    EXPECT_EQ(shell->requests[2].kind, platform::ShellRequest::Kind::Url);
    EXPECT_EQ(shell->requests[2].target, Pagina_Web_Furnizor);
}

TEST_F(MainWindow, AHelpPageThatNothingCanOpenIsNamedAFailingWebPageShowsNothing)
{
    shell->result = false;
    Frm_Meniu_Principal *w = shown();
    const QString help = file("System/Ajutor/PDF_to_TXT/Dvv_1_demo.htm");
    // The wording depends on whether the file is there. While it exists the message blames a
    // missing browser, and after its removal below it says that the file does not exist.
    ASSERT_TRUE(QFileInfo::exists(help));
    dialogs->expectMessage("Nu pot deschide pagina de ajutor " + help + kCrLf
                           + "Nu exista un program care sa deschida paginile .htm (instalati un browser).");
    w->Ajutor->trigger();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);

    // The red hint opens the same page; a page that is gone is named as well.
    ASSERT_TRUE(QFile::remove(help));
    dialogs->expectMessage("Nu pot deschide pagina de ajutor " + help + kCrLf + "Fisierul nu exista.");
    QTest::mouseClick(w->Label1, Qt::LeftButton);

    // The vendor's web page is not the program's to explain.
    w->Label5_Click();
    // Three requests but two messages: the removed page was still passed to the shell before its
    // absence was explained, and the failed web page added no message.
    EXPECT_EQ(shell->requests.size(), 3u);
    EXPECT_EQ(dialogs->requests().size(), 2u);
}

class PdfCommand : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The expected messages and targets hold only if the program folder is the one place a
        // reader can be found. An installed one would change the outcome, so the tests are skipped
        // there.
        if (QFileInfo::exists(Frm_Meniu_Principal::Cale_Foxit_Sistem()))
            GTEST_SKIP() << "a reader is installed on this machine";
    }
    // Puts a small file where the command looks for the reader and returns its path. Its contents
    // do not matter, since the recording shell takes the request and nothing is run.
    QString installReaderInProgramFolder()
    {
        const QString reader = file("FoxitReader/FoxitReader");
        EXPECT_TRUE(QDir().mkpath(file("FoxitReader")));
        EXPECT_TRUE(shelltest::writeAll(reader, "#!/bin/sh\n"));
        return reader;
    }
};

TEST_F(PdfCommand, WithoutTheReaderTheFiveLineMessageAndNoDialog)
{
    EXPECT_EQ(Frm_Meniu_Principal::Cale_Foxit_Program(), folder.path() + "/FoxitReader/FoxitReader");
    dialogs->expectMessage("Nu pot sa localizez aplicatia Foxit Reader" + kCrLf
                           + "Descarcati Foxit Reader si instalati in locatia: " + kCrLf
                           + "/opt/foxitsoftware/foxitreader/FoxitReader" + kCrLf + "SAU" + kCrLf + folder.path()
                           + "/FoxitReader/FoxitReader");
    Frm_Meniu_Principal *w = shown();
    QTest::mouseClick(w->CmdPDF, Qt::LeftButton);
    // A single request, the message itself, shows that the reader is looked for before the file
    // dialog is offered.
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_TRUE(shell->requests.empty());
}

TEST_F(PdfCommand, CancellingTheDialogEndsTheCommand)
{
    installReaderInProgramFolder();
    // An empty name is how the scripted dialog reports that the user cancelled. The one request
    // counted below is the dialog, so no message follows a cancel.
    dialogs->answerFileOpen(QString());
    Frm_Meniu_Principal *w = shown();
    QTest::mouseClick(w->CmdPDF, Qt::LeftButton);
    EXPECT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(shell->requests.empty());
}

TEST_F(PdfCommand, TheChosenFileReachesTheReaderAsOneArgument)
{
    const QString reader = installReaderInProgramFolder();
    // Spaces, quotes, a semicolon and a capital extension in one name. It must come out as a
    // single list element, unchanged, which fails as soon as the path is pasted into a command
    // line or split at blanks.
    const QString pdf = file("SAD de import/Declaratie vamala \"1\"; rm -rf.PDF");
    ASSERT_TRUE(QDir().mkpath(file("SAD de import")));
    ASSERT_TRUE(shelltest::writeAll(pdf, "%PDF-1.4"));
    dialogs->answerFileOpen(pdf);
    dialogs->expectMessage("Folositi optiunea: File -> Save As...  si apoi selectati Save As Type: Text");
    Frm_Meniu_Principal *w = shown();
    QTest::mouseClick(w->CmdPDF, Qt::LeftButton);

    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].kind, platform::DialogRequest::Kind::FileOpen);
    EXPECT_EQ(dialogs->requests()[1].icon, platform::MsgIcon::Information);
    ASSERT_EQ(shell->requests.size(), 1u);
    EXPECT_EQ(shell->requests[0].kind, platform::ShellRequest::Kind::Program);
    EXPECT_EQ(shell->requests[0].target, reader);
    EXPECT_EQ(shell->requests[0].arguments, QStringList{pdf});
}

TEST_F(PdfCommand, AChosenFileThatIsGoneEndsTheCommandSilently)
{
    installReaderInProgramFolder();
    dialogs->answerFileOpen(file("nu exista.pdf"));
    Frm_Meniu_Principal *w = shown();
    w->CmdPDF_Click();
    // The one request is the file dialog. The command checks the chosen path again and stops
    // before both the advice and the reader.
    EXPECT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(shell->requests.empty());
}

TEST_F(PdfCommand, TheFilterTakesPdfInAnyLetterCase)
{
    installReaderInProgramFolder();
    dialogs->answerFileOpen(QString());
    shown()->CmdPDF_Click();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    // The filter is one string of descriptions and patterns separated by bars, so part 0 is the
    // text shown and part 1 the pattern belonging to it.
    const QStringList parts = dialogs->requests()[0].text.split('|');
    ASSERT_GE(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith("Pdf Files ("));
    // The expression is matched with regard to case, so the pattern itself has to cover both cases
    // of each letter. The conversion anchors it to the whole name, which is why "a.pdf.txt" must
    // not match.
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(parts[1]));
    for (const QString name : {"a.pdf", "B.PDF", "c.Pdf", "d d.pDf"})
        EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
    for (const QString name : {"a.txt", "a.pdf.txt", "pdf"})
        EXPECT_FALSE(pattern.match(name).hasMatch()) << name.toStdString();
    // The description names the same patterns, which is what the dialog lists by.
    EXPECT_TRUE(parts[0].contains(parts[1]));
}

// ------------------------------------------------------------ manual creation

class ManualCreation : public MainWindow {
protected:
    // Counts over the program's own connection, so that has to be open. The table name is joined
    // into the statement as it stands and must be a fixed name from the test.
    int rows(const QString &table)
    {
        return int(Conexiune_Principala.scalar("SELECT COUNT(*) FROM " + table).number());
    }
};

TEST_F(ManualCreation, ClosesTheOthersThenEmptiesBothTablesThenOpensTheEditor)
{
    Conexiune_Principala.open(database());
    Conexiune_Principala.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('vechi.txt')");
    Conexiune_Principala.execute("INSERT INTO Articole_3 (ordonare) VALUES (1)");
    Conexiune_Principala.execute("INSERT INTO Articole_3 (ordonare) VALUES (4)");
    // An editor stores its record as it closes: the deletions must come after.
    Frm_Lucru::atUnload = [] { Conexiune_Principala.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('nou.txt')"); };
    int pag1AtOpen = -1, articoleAtOpen = -1;
    bool modManualAtOpen = false;
    Deschideri_Meniu().Frm_Pagini_Prima = [&] {
        // Pag_1 starts with one row and the closing editor adds a second. Zero here means that the
        // deletion saw both; had it run before the closing, 'nou.txt' would be left and the count
        // would be 1.
        pag1AtOpen = rows("Pag_1");
        articoleAtOpen = rows("Articole_3");
        modManualAtOpen = Mod_Manual;
    };
    Frm_Meniu_Principal *w = shown();
    platform::Forms::get<Frm_Lucru>()->showModeless();

    choose(w, {"Creeare_DVV", "Manual"});

    EXPECT_EQ(Frm_Lucru::unloads, 1);
    EXPECT_EQ(pag1AtOpen, 0);
    EXPECT_EQ(articoleAtOpen, 0);
    EXPECT_TRUE(modManualAtOpen);
    // The connection stays open for the editor, which works on the same tables.
    EXPECT_TRUE(Conexiune_Principala.isOpen());
}

TEST_F(ManualCreation, ADeletionThatFailsIsReportedAndOpensNothing)
{
    Conexiune_Principala.open(database());
    Conexiune_Principala.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('vechi.txt')");
    bool opened = false;
    Deschideri_Meniu().Frm_Pagini_Prima = [&] { opened = true; };
    // Another program takes the file after the connection was opened.
    testsupport::DatabaseLock lock(database());
    // Were the lock not held, the deletion would succeed and the rest of the test would prove
    // nothing.
    ASSERT_TRUE(lock.held());
    dialogs->expectMessage("DVV-ul nu a putut fi sters din baza de date:\r\nComanda \"DELETE FROM Pag_1\" nu a reusit: "
                           "baza de date este blocata de alt program.");
    shown()->Manual->trigger();
    EXPECT_FALSE(opened);
    // The lock has to go before the count, because reading the table needs the same file. The one
    // row from the start must still be there.
    lock.release();
    EXPECT_EQ(rows("Pag_1"), 1);
}

// With date.mdb unusable since start-up, the item says why and changes
// nothing: no window closes, no table is emptied, the editor does not open.
TEST_F(ManualCreation, ADatabaseThatCannotBeOpenedIsExplainedAndNothingHappens)
{
    const QByteArray before = shelltest::readAll(database());
    testsupport::DatabaseLock lock(database());
    ASSERT_TRUE(lock.held());
    bool opened = false;
    Deschideri_Meniu().Frm_Pagini_Prima = [&] { opened = true; };
    Frm_Meniu_Principal *w = shown();
    // The working window is there to show that the database is tried before anything is closed:
    // its unload count has to stay at zero.
    platform::Forms::get<Frm_Lucru>()->showModeless();
    dialogs->expectMessage("Baza de date DVV nu poate fi deschisa:\r\n" + database()
                           + "\r\nFisierul este blocat de alt program. Inchideti programul care il foloseste si "
                             "incercati din nou.");
    choose(w, {"Creeare_DVV", "Manual"});
    EXPECT_FALSE(opened);
    EXPECT_EQ(Frm_Lucru::unloads, 0);
    // Mod_Manual changes only once the database has opened: still false after the refusal, true
    // after the second attempt below.
    EXPECT_FALSE(Mod_Manual);
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    lock.release();
    EXPECT_EQ(shelltest::readAll(database()), before);

    // Free again: the same item works, no restart.
    choose(w, {"Creeare_DVV", "Manual"});
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Mod_Manual);
}

// ------------------------------------------------------------------- the exit

class Exit : public MainWindow {
protected:
    // A page is 1024 bytes, so the number of pages is also the size in KB. The tests use 400 and
    // 401 to stand on either side of the limit for compaction.
    void makeDatabaseOfPages(int pages) { shelltest::makeDatabaseOfPages(database(), pages); }
    QString compactMessage() const
    {
        return "Se va compacta baza de date: " + kCrLf + database() + kCrLf + "Astepati va rog .....";
    }
    // Reads the names back over a connection of its own, opened read-only, so that it works after
    // the program has closed its connection and cannot alter the file under test. Ordering by id
    // makes the list predictable.
    QStringList sad(const QString &path)
    {
        platform::Connection c;
        c.open(path, platform::Connection::Mode::ReadOnly);
        QStringList names;
        platform::Recordset rs = c.query("SELECT Fisier_SAD FROM Pag_1 ORDER BY id");
        for (; !rs.eof(); rs.moveNext())
            names << rs.field("Fisier_SAD").text();
        return names;
    }
};

TEST_F(Exit, FourHundredKbIsLeftAlone)
{
    // Exactly at the limit: 400 KB is not yet compacted, and one page more is, as the next test
    // shows.
    makeDatabaseOfPages(400);
    const QByteArray before = shelltest::readAll(database());
    Conexiune_Principala.open(database());
    Frm_Meniu_Principal *w = shown();
    platform::Forms::get<Frm_Lucru>()->showModeless();

    choose(w, {"Iesire_", "Iesire"});

    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_EQ(shelltest::readAll(database()), before);
    // The fixture counts the requests to end the program, and the process itself goes on, which is
    // what lets the checks after the exit run.
    EXPECT_EQ(forms.programEnds(), 1);
    // The main window went first, and with it the program: no other unload ran.
    EXPECT_EQ(Frm_Lucru::unloads, 0);
    EXPECT_FALSE(platform::Screen::isBusy());
}

TEST_F(Exit, FourHundredAndOneKbIsCompactedAfterTheEditorStored)
{
    makeDatabaseOfPages(401);
    Conexiune_Principala.open(database());
    QStringList order;
    Frm_Meniu_Principal *w = shown();
    auto *editor = platform::Forms::get<Frm_Lucru>();
    editor->showModeless();
    // Saving on exit goes through this registration and not through onUnload(), because the exit
    // does not unload the editors. The unload count of zero below confirms it.
    Inregistreaza_Salvare_La_Iesire(editor, [&] {
        order << "store";
        Conexiune_Principala.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('tastat.txt')");
    });
    dialogs->expectMessage(compactMessage());

    choose(w, {"Iesire_", "Iesire"});

    EXPECT_EQ(order, QStringList{"store"});   // once, before the compaction, never after
    // Smaller than before although a row was added. Together with the row found in the file, this
    // shows that the store reached the database before it was compacted.
    EXPECT_LT(QFileInfo(database()).size(), 401 * 1024);
    EXPECT_EQ(sad(database()), QStringList{"tastat.txt"});
    EXPECT_TRUE(QFile::exists(file("System/DataBase/CompactDB/date.mdb")));
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(forms.programEnds(), 1);
    EXPECT_EQ(Frm_Lucru::unloads, 0);
    EXPECT_FALSE(platform::Screen::isBusy());
}

TEST_F(Exit, ADatabaseThatCannotBeCompactedStaysAndTheProgramStillEnds)
{
    makeDatabaseOfPages(401);
    // Without this folder the compaction has nowhere to write. The message is expected all the
    // same, since it is shown before the attempt, and the database must keep its bytes.
    ASSERT_TRUE(QDir(file("System/DataBase/CompactDB")).removeRecursively());
    const QByteArray before = shelltest::readAll(database());
    dialogs->expectMessage(compactMessage());
    shown()->Iesire->trigger();
    EXPECT_EQ(shelltest::readAll(database()), before);
    EXPECT_EQ(forms.programEnds(), 1);
}

TEST_F(Exit, ALockedDatabaseIsExplainedLeftAloneAndTheProgramStillEnds)
{
    makeDatabaseOfPages(401);
    const QByteArray before = shelltest::readAll(database());
    testsupport::DatabaseLock lock(database());
    ASSERT_TRUE(lock.held());
    dialogs->expectMessage("Baza de date DVV nu poate fi deschisa:\r\n" + database()
                           + "\r\nFisierul este blocat de alt program. Inchideti programul care il foloseste si "
                             "incercati din nou.");
    shown()->Iesire->trigger();
    // The explanation takes the place of the compaction message. The single request shows that a
    // file which cannot be opened is not announced as being compacted.
    EXPECT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(forms.programEnds(), 1);
    lock.release();
    EXPECT_EQ(shelltest::readAll(database()), before);
    EXPECT_FALSE(QFile::exists(file("System/DataBase/CompactDB/date.mdb")));
}

TEST_F(Exit, AMissingDatabaseStillEndsTheProgram)
{
    // A missing file is no obstacle to leaving: neither the compaction message nor the one about a
    // database that cannot be opened appears.
    ASSERT_TRUE(QFile::remove(database()));
    shown()->Iesire->trigger();
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_EQ(forms.programEnds(), 1);
}

TEST_F(Exit, TheCloseBoxStoresTheEditorButDoesNotCompact)
{
    makeDatabaseOfPages(401);
    // The file is over the limit, so an unchanged size shows that the close box skipped the
    // compaction. The added row fits into the file without making it grow.
    const qint64 size = QFileInfo(database()).size();
    Conexiune_Principala.open(database());
    Frm_Meniu_Principal *w = shown();
    auto *editor = platform::Forms::get<Frm_Lucru>();
    editor->showModeless();
    int stores = 0;
    Inregistreaza_Salvare_La_Iesire(editor, [&] {
        ++stores;
        Conexiune_Principala.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('tastat.txt')");
    });

    w->close();

    EXPECT_EQ(stores, 1);
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_EQ(QFileInfo(database()).size(), size);
    // The program's connection is closed before the file is read back through a second one.
    Conexiune_Principala.close();
    EXPECT_EQ(sad(database()), QStringList{"tastat.txt"});
    EXPECT_EQ(forms.programEnds(), 1);
    EXPECT_EQ(Frm_Lucru::unloads, 0);
}

TEST_F(Exit, OnlyWindowsStillLoadedStoreAndOneFailureStopsNoOther)
{
    QStringList order;
    Frm_Meniu_Principal *w = shown();
    auto *first = platform::Forms::get<Frm_Lucru>();
    // This store is replaced by the later registration for the same window and must not run. The
    // replacement keeps the original place in the order, which is why "first" comes before "main"
    // in the result.
    Inregistreaza_Salvare_La_Iesire(first, [&] { order << "first, replaced"; });
    auto gone = std::make_unique<platform::Form>(QStringLiteral("Frm_Plecat"));
    Inregistreaza_Salvare_La_Iesire(gone.get(), [&] { order << "gone"; });
    // Destroyed while still registered. The exit has to pass over the entry, since calling its
    // store would act for a window that no longer exists.
    gone.reset();
    Inregistreaza_Salvare_La_Iesire(w, [&] { order << "main"; });
    Inregistreaza_Salvare_La_Iesire(first, [&] {
        order << "first";
        // The exception must stop neither the store of the main window, which comes next, nor the
        // closing itself.
        throw std::runtime_error("refused");
    });

    w->close();
    EXPECT_EQ(order, (QStringList{"first", "main"}));
}

TEST_F(Exit, AnUnregisteredWindowDoesNotStore)
{
    Frm_Meniu_Principal *w = shown();
    auto *editor = platform::Forms::get<Frm_Lucru>();
    int stores = 0;
    Inregistreaza_Salvare_La_Iesire(editor, [&] { ++stores; });
    // Withdrawing takes effect even though the window stays loaded, so being loaded is not enough
    // to have a store called.
    Retrage_Salvare_La_Iesire(editor);
    w->close();
    EXPECT_EQ(stores, 0);
}

} // namespace
