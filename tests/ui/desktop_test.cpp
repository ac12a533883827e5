// What a desktop user meets on the road through the program: Enter presses the
// button that has the focus, a refused value brings the focus back to its box
// through the real message box, and every window and box carries the
// program's icon.
#include "UiFixture.h"
#include "support/WhenShown.h"

#include "common/Frm_bara_progres.h"
#include "editing/Cautare.h"
#include "editing/Frm_CautareTabele.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "editing/Frm_Pozitionare_Sume.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "printing/Frm_Setare_Margini.h"
#include "printing/Frm_selectie_tiparire.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Pornire.h"
#include "shell/Frm_Setari_Implicite.h"

#include <QFileDialog>
#include <QImage>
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

QImage picture(const QIcon &icon) { return icon.pixmap(32).toImage(); }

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

TEST_F(Desktop, EveryWindowAndBoxCarriesTheProgramsIcon)
{
    const QImage icon = picture(Frm_Meniu_Principal::Iconita_Program());
    ASSERT_FALSE(icon.isNull());
    std::vector<std::string> without;
    const auto check = [&](QWidget *w) {
        if (picture(w->windowIcon()) != icon)
            without.push_back(w->objectName().toStdString());
    };

    check(shown<Frm_Pornire>());
    check(main);
    Frm_DVV_Creeaza *import = importa();
    ASSERT_NE(import, nullptr);
    check(import);
    check(Frm_bara_progres::Arata());
    Frm_bara_progres::Inchide();
    check(shown<Frm_Recalculare_Sume>());
    check(shown<Frm_Pagini_Prima>());
    check(shown<Frm_Pagini_Restul>());
    check(shown<Frm_Setari_Implicite>());
    check(shown<FRM_About>());
    auto *pozitii = shown<Frm_Pozitionare_Sume>();
    check(pozitii);
    Param_Cautare.Sir_Conexiune = QStringLiteral("Data Source=")
                                  + platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Pozitionare.mdb"));
    Param_Cautare.Sql_Cautare = QStringLiteral("SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");
    Param_Cautare.Grid_Tinta = pozitii->GridPozitionare;
    Param_Cautare.Nr_Coloane = 1;
    check(shown<Frm_CautareTabele>());
    platform::Forms::unload<Frm_CautareTabele>();
    Document_Margini = QStringLiteral("DVV");
    check(shown<Frm_Setare_Margini>());
    Selectie_Tiparire = QStringLiteral("TOT");
    auto *selection = shown<Frm_selectie_tiparire>();
    check(selection);

    // A message box over the print selection, and the file dialog.
    RealDialogs real;
    ASSERT_TRUE(activate(selection));
    testsupport::whenShown<QMessageBox>([&](QMessageBox *box) {
        check(box);
        box->button(QMessageBox::Ok)->click();
    });
    platform::Dialogs::msgBox(QStringLiteral("Nimic de tiparit"), platform::MsgButtons::Ok,
                              platform::MsgIcon::Information, QStringLiteral("Tiparire"));
    testsupport::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        check(dialog);
        dialog->reject();
    });
    platform::Dialogs::fileOpen(QString(), QStringLiteral("Pdf Files (*.pdf)|*.pdf|"), user.path());

    for (const std::string &name : without)
        ADD_FAILURE() << name << " has another icon or none";
}
