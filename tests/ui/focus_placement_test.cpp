// A box that selects its text on focus keeps it selected whichever way the
// focus came, a real mouse click included, so that typing replaces it; and the
// small windows open in the middle, never in a corner of the screen.
#include "UiFixture.h"

#include "editing/Cautare.h"
#include "editing/Frm_CautareTabele.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pozitionare_Sume.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/DataGrid.h"
#include "platform/ProgramFolder.h"
#include "printing/Frm_Setare_Margini.h"
#include "printing/Frm_selectie_tiparire.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Pornire.h"
#include "shell/Frm_Setari_Implicite.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

namespace {

using uitest::activate;

class SelectOnFocus : public uitest::UiTest {
protected:
    // A window of the DVV just imported, open and active.
    template <class W>
    W *opened()
    {
        importa();
        auto *w = platform::Forms::get<W>();
        w->showModeless();
        EXPECT_TRUE(activate(w));
        return w;
    }
    Frm_Recalculare_Sume *redistribution() { return opened<Frm_Recalculare_Sume>(); }
    Frm_Pagini_Prima *firstPage() { return opened<Frm_Pagini_Prima>(); }
    static QLineEdit *box(QWidget *window, const char *name)
    {
        auto *b = window->findChild<QLineEdit *>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
};

} // namespace

TEST_F(SelectOnFocus, TypingAfterAnyWayIntoTheBoxReplacesItsText)
{
    Frm_Recalculare_Sume *w = redistribution();
    QLineEdit *freight = box(w, "Incarc_Ext_Suma_Valuta");
    QLineEdit *before = box(w, "TXT_Diferenta");   // the box before it in the focus order
    ASSERT_EQ(freight->text(), "0");

    struct Way {
        const char *name;
        std::function<void()> focus;
    };
    const Way ways[] = {
        {"mouse click", [&] { QTest::mouseClick(freight, Qt::LeftButton, {}, freight->rect().center()); }},
        {"click at the left edge", [&] { QTest::mouseClick(freight, Qt::LeftButton, {}, QPoint(3, 5)); }},
        {"Tab", [&] {
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(before, Qt::Key_Tab);
         }},
        {"Enter", [&] {
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(before, Qt::Key_Return);
         }},
        {"window switch", [&] {
             freight->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(freight, Qt::Key_End);
             ASSERT_TRUE(activate(main));
             ASSERT_TRUE(activate(w));
         }},
    };
    for (const Way &way : ways) {
        freight->setText("0");
        before->setFocus(Qt::OtherFocusReason);
        way.focus();
        ASSERT_EQ(QApplication::focusWidget(), freight) << way.name;
        EXPECT_EQ(freight->selectedText(), "0") << way.name;
        QTest::keyClicks(freight, "30");
        EXPECT_EQ(freight->text(), "30") << way.name;
    }

    // A click into the box that already has the focus places the cursor as
    // usual: at the left edge of the right-aligned "30", before the 3.
    QTest::mouseClick(freight, Qt::LeftButton, {}, QPoint(freight->width() - 40, 5));
    QTest::keyClick(freight, Qt::Key_Home);
    QTest::mouseClick(freight, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(freight->selectedText(), "");
    QTest::keyClicks(freight, "1");
    EXPECT_EQ(freight->text(), "130");
}

TEST_F(SelectOnFocus, TheFirstPageSelectsOnClickOnlyWhereItSelectsOnTab)
{
    Frm_Pagini_Prima *w = firstPage();
    // Several lines that select their text: the click keeps the selection.
    QPlainTextEdit *place = w->Locul_Intocmirii;
    place->setPlainText("Cluj\nazi");
    w->Vinzator->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(place->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(QApplication::focusWidget(), place);
    QTest::keyClicks(place, "Oradea");
    EXPECT_EQ(place->toPlainText(), "Oradea");

    // The seller's box never selects: the click puts the cursor at its start.
    QPlainTextEdit *seller = w->Vinzator;
    seller->setPlainText("Firma");
    place->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(seller->viewport(), Qt::LeftButton, {}, QPoint(2, 4));
    ASSERT_EQ(QApplication::focusWidget(), seller);
    QTest::keyClicks(seller, "O ");
    EXPECT_EQ(seller->toPlainText(), "O Firma");
}

TEST_F(SelectOnFocus, AClickOnTheScrollBarThatGaveTheFocusLeavesTheNextClickAlone)
{
    Frm_Pagini_Prima *w = firstPage();
    QPlainTextEdit *place = w->Locul_Intocmirii;
    place->setPlainText("Cluj\nstrada\nMare\nnr\n1\nazi");
    w->Vinzator->setFocus(Qt::OtherFocusReason);

    // Six lines overflow the box, which shows its scroll bar. A press on it
    // gives the box the focus, by the mouse, and goes to the scroll bar: the
    // text is selected as on any focus.
    QScrollBar *bar = place->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), place);
    EXPECT_EQ(place->textCursor().selectedText().size(), place->toPlainText().size());

    // The next click, a moment later, into the text, puts the cursor where it
    // lands, and typing adds to the text instead of replacing it all.
    place->verticalScrollBar()->setValue(0);
    QTest::qWait(10);
    QTest::mouseClick(place->viewport(), Qt::LeftButton, {}, QPoint(2, 4));
    EXPECT_EQ(place->textCursor().selectedText(), "");
    QTest::keyClicks(place, "X");
    EXPECT_EQ(place->toPlainText(), "XCluj\nstrada\nMare\nnr\n1\nazi");
}

// ------------------------------------------------------------------ placement

namespace {

class Placement : public uitest::UiTest {
protected:
    static constexpr int kFrame = 4;
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        platform::Screen::setWorkAreaPixelsForTests(QSize(1280, 1024));
    }
    // How far a window's middle stands from a point, in pixels. A window is
    // placed before it is shown, with the frame of the windows already on the
    // screen; a window manager may give it a border of a few pixels more.
    static int offset(const QWidget *w, QPoint centre)
    {
        const QPoint d = w->frameGeometry().center() - centre;
        return std::max(std::abs(d.x()), std::abs(d.y()));
    }
};

} // namespace

TEST_F(Placement, TheWindowsPlacedInTheMiddleOfTheScreenOpenThere)
{
    const QPoint middle(639, 511);   // of a work area of 1280 x 1024 pixels
    struct Case {
        const char *name;
        std::function<platform::Form *()> open;
    };
    const Case cases[] = {
        {"Frm_Pornire", [] { return platform::Forms::get<Frm_Pornire>(); }},
        {"Frm_Setari_Implicite", [] { return platform::Forms::get<Frm_Setari_Implicite>(); }},
        {"FRM_About", [] { return platform::Forms::get<FRM_About>(); }},
        {"Frm_Recalculare_Sume", [] { return platform::Forms::get<Frm_Recalculare_Sume>(); }},
        {"Frm_Pozitionare_Sume", [] { return platform::Forms::get<Frm_Pozitionare_Sume>(); }},
        {"Frm_CautareTabele", [this] {
             Param_Cautare.Sir_Conexiune = QStringLiteral("Data Source=")
                 + platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Pozitionare.mdb"));
             Param_Cautare.Sql_Cautare = QStringLiteral("SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");
             Param_Cautare.Grid_Tinta = nullptr;
             return platform::Forms::get<Frm_CautareTabele>();
         }},
    };
    for (const Case &c : cases) {
        platform::Form *w = c.open();
        ASSERT_NE(w, nullptr) << c.name;
        w->showModeless();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << c.name;
        EXPECT_LE(offset(w, middle), kFrame) << c.name << " at " << w->frameGeometry().x() << ","
                                        << w->frameGeometry().y();
        EXPECT_GT(w->frameGeometry().x(), 100) << c.name;   // not in the corner
    }
}

TEST_F(Placement, TheSmallWindowsOfTheMenuOpenOverTheMainWindow)
{
    // The main window, restored from maximised and moved, stands off the middle.
    main->setWindowState(Qt::WindowNoState);
    main->setGeometry(300, 200, 700, 500);
    const QPoint over = main->frameGeometry().center();
    ASSERT_GT(offset(main, QPoint(639, 511)), 50);

    Selectie_Tiparire = QStringLiteral("TOT");
    auto *selection = platform::Forms::get<Frm_selectie_tiparire>();
    selection->showModeless();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(selection));
    EXPECT_LE(offset(selection, over), kFrame);

    Document_Margini = QStringLiteral("DVV");
    auto *margins = platform::Forms::get<Frm_Setare_Margini>();
    margins->showModeless();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(margins));
    EXPECT_LE(offset(margins, over), kFrame);
}
