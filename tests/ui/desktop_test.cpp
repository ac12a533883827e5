// What a desktop user meets on the road through the program: Enter presses the
// button that has the focus, and a refused value brings the focus back to its
// box through the real message box.
#include "UiFixture.h"
#include "support/WhenShown.h"

#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace {

using uitest::activate;

class Desktop : public uitest::UiTest {
protected:
    // The real message boxes and file dialogs, instead of the scripted answers.
    class RealDialogs {
    public:
        RealDialogs() : scripted_(platform::Dialogs::setAnswerer(nullptr)) {}
        ~RealDialogs() { platform::Dialogs::setAnswerer(scripted_); }

    private:
        std::shared_ptr<platform::DialogAnswerer> scripted_;
    };

    template <class W>
    W *shown()
    {
        W *w = platform::Forms::get<W>();
        w->showModeless();
        return w;
    }
};

} // namespace

TEST_F(Desktop, AfterAnImportEnterOpensTheDvv)
{
    Frm_DVV_Creeaza *w = importa();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(activate(w));
    ASSERT_EQ(QApplication::focusWidget(), w->Cmd_DVV);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *first = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(w->isVisible());   // the import window stays beneath it
}

TEST_F(Desktop, ARefusedValueGetsTheFocusBackWithItsTextSelected)
{
    importa();
    auto *w = shown<Frm_Pagini_Restul>();
    ASSERT_TRUE(activate(w));
    w->Curs_factura[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->Curs_factura[1], "abc");
    w->CmdNext->setFocus(Qt::TabFocusReason);

    // ">" pressed with Enter stores the sheet, which the database refuses.
    QString said;
    bool closedByEnter = false;
    {
        RealDialogs real;
        testsupport::whenShown<QMessageBox>([&](QMessageBox *box) {
            said = box->text();
            if (activate(box))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            closedByEnter = !box->isVisible();
            if (!closedByEnter)
                box->button(QMessageBox::Ok)->click();
        });
        QTest::keyClick(w->CmdNext, Qt::Key_Return);
    }
    EXPECT_EQ(said, "Pagina curenta nu a fost salvata in baza de date:\nCaseta \"Curs\" de la \"1.Valoare Facturata\" a "
                    "articolului 2 primeste un numar; \"abc\" nu este un numar.");
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(w->Label5->text(), "1 of 3");

    // The window under the box becomes active again (the window manager's part,
    // which the offscreen platform leaves to the test), with the focus in the
    // named box, not on the button; typing replaces the refused text.
    ASSERT_TRUE(activate(w));
    ASSERT_EQ(QApplication::focusWidget(), w->Curs_factura[1])
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_EQ(w->Curs_factura[1]->selectedText(), "abc");
    QTest::keyClicks(QApplication::focusWidget(), "4.9");
    EXPECT_EQ(w->Curs_factura[1]->text(), "4.9");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    EXPECT_EQ(w->Label5->text(), "2 of 3");
}
