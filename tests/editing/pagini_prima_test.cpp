// The first-page editor driven as a user drives it, on a DVV that the real
// import wrote or on an empty one (manual creation), with the row checked in
// the database.
#include "EditorFixture.h"
#include "support/DatabaseLock.h"

#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "printing/Frm_selectie_tiparire.h"

#include <QCheckBox>
#include <QLabel>

using namespace editingtest;

namespace {

// Drives the first-page editor with activation, typing, clicks and focus changes, then compares
// its widgets with the row in Pag_1. A case either imports a DVV first or starts from an empty
// Pag_1, and this decides whether the window edits an existing row or begins a new one. What is
// typed reaches the database when the window is unloaded or when a button or menu action closes
// it, so the row is read after that step. Cases that expect a message box arrange its answer
// before the action that raises it.
class FirstPageTest : public EditorTest {
protected:
    // Activation matters here because the editor fills in blank fields when its window becomes
    // active. EXPECT_TRUE is used since the ASSERT macros need a function returning void; a failed
    // activation is therefore reported and the case goes on.
    Frm_Pagini_Prima *open()
    {
        auto *w = platform::Forms::get<Frm_Pagini_Prima>();
        w->showModeless();
        EXPECT_TRUE(activate(w));
        return w;
    }
    // The row keeps line breaks as CR LF while the text fields report a bare LF. A stored "A\r\nB"
    // becomes "A\nB" and can be compared with what the widget returns.
    static QString lines(const Variant &stored)
    {
        return stored.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
};

} // namespace

TEST_F(FirstPageTest, OpensOnTheImportedFirstPage)
{
    importa();
    auto *w = open();
    EXPECT_EQ(w->caption(),
              QStringLiteral("Declaratie de valoare in vama - pagina primara   Fisier: sad_7_articole.txt"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2. CUMPARATOR     CF : ") + page1("Cod_Fiscal").text());
    // Without this, an empty code in the row would let the label comparison above pass with
    // nothing after the colon.
    EXPECT_FALSE(page1("Cod_Fiscal").text().isEmpty());
    EXPECT_TRUE(w->Nr_file->isReadOnly());
    EXPECT_EQ(w->Nr_file->text(), QStringLiteral("3"));
    // Makes sure the imported address has several lines, so that the comparison below really
    // covers the line break conversion.
    EXPECT_TRUE(page1("Cumparator_Nume_Adresa").text().contains(QStringLiteral("\r\n")));
    EXPECT_EQ(textOf(w->Cumparator), lines(page1("Cumparator_Nume_Adresa")));
    EXPECT_EQ(textOf(w->Vinzator), lines(page1("Vinzator_Nume_Adresa")));
    // QIcon has no equality operator; equal cache keys mean that both windows use the same icon
    // data.
    EXPECT_EQ(w->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w->Opt_NU[0]->isChecked());
    EXPECT_FALSE(w->Opt_DA[0]->isChecked());
}

TEST_F(FirstPageTest, ControlsAndTextsStandAsOnTheForm)
{
    auto *w = open();
    // Positions are in twips, 1440 to the inch. At 96 dpi one pixel is 15 twips, so this field
    // stands at 16, 24 and measures 267 by 83 pixels.
    EXPECT_EQ(platform::Screen::geometryTwips(w->Vinzator), QRect(240, 360, 4005, 1245));
    EXPECT_EQ(platform::Screen::geometryTwips(w->Nr_file).topLeft(), QPoint(3720, 7560));
    EXPECT_EQ(platform::Screen::geometryTwips(w->Opt_DA[4]).topLeft(), QPoint(10200, 5040));
    EXPECT_EQ(platform::Screen::geometryTwips(w->Opt_NU[5]).topLeft(), QPoint(11040, 6720));
    EXPECT_EQ(platform::Screen::geometryTwips(w->CmdTipareste).topLeft(), QPoint(7320, 0));
    EXPECT_EQ(w->Cmd_Restul_Paginilor->text(), QStringLiteral("Vizualizare restul de pagini"));
    EXPECT_EQ(w->CmdTipareste->text(), QStringLiteral("Tipareste DVV-ul"));
    EXPECT_EQ(w->Opt_DA[3]->text(), QStringLiteral("DA"));
    EXPECT_EQ(w->Opt_NU[3]->text(), QStringLiteral("NU"));
    // Labels are looked up by text among all descendants, so the check covers wording only, not
    // position or member name. A missing text is printed by the failing line.
    QStringList labels;
    for (QLabel *l : w->findChildren<QLabel *>())
        labels << l->text();
    for (const char *text : {"1. VINZATOR", "2. b) REPREZENTANT", "3. Conditia de livrare",
                             "4. Numarul si data facturilor", "5. Numarul si data contractului",
                             "10. a) Nr de file suplimentar anexate", "10. b) Locul intocmirii si data intocmirii",
                             "Semnatura (Nume si prenume)", "Bifati casuta adecvata",
                             "7.b) Legatura a influentat pretul marfurilor importate?",
                             "iii) nu afecteaza substantial valoarea marfurilor"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(w->Vinzator->accessibleName(), QStringLiteral("1. VINZATOR"));
}

TEST_F(FirstPageTest, ManualCreationStartsANewFirstPage)
{
    importa();
    auto *restul = platform::Forms::get<Frm_Pagini_Restul>();
    restul->showModeless();
    ASSERT_TRUE(activate(restul));
    // Leaves an unsaved edit in the sheets window. Manual creation must close that window without
    // the edit coming back as a row in Articole_3.
    typeInto(restul->Descriere[0], QStringLiteral("inainte de stergere"));
    main->Manual->trigger();
    EXPECT_TRUE(Mod_Manual);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_EQ(count("Articole_3"), 0);
    EXPECT_EQ(count("Pag_1"), 0);
    // find is used here because the menu action itself must have opened the window; get could
    // supply one and hide that none was there.
    auto *w = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w->caption(), QStringLiteral("Declaratie de valoare in vama - pagina primara"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("2. CUMPARATOR     CF : "));
    EXPECT_FALSE(w->Nr_file->isReadOnly());
    EXPECT_TRUE(w->Opt_NU[0]->isChecked());
    EXPECT_EQ(textOf(w->Locul_Intocmirii), QStringLiteral("."));
    EXPECT_EQ(w->Semnatura->text(), QStringLiteral("."));
    typeInto(w->Vinzator, QStringLiteral("FIRMA SRL"));
    // Return typed in this field starts a new line, which is stored as CR LF. The second line is
    // sent with keyClicks because typeInto replaces the text that is already there.
    QTest::keyClick(w->Vinzator, Qt::Key_Return);
    QTest::keyClicks(w->Vinzator, QStringLiteral("STR. MARE 1"));
    typeInto(w->Nr_file, QStringLiteral("2"));
    // Pag_1 was empty until here; unloading the window is what inserts the row.
    platform::Forms::unload(w);
    ASSERT_EQ(count("Pag_1"), 1);
    EXPECT_EQ(page1("Vinzator_Nume_Adresa"), Variant("FIRMA SRL\r\nSTR. MARE 1"));
    EXPECT_EQ(page1("Numar_File"), Variant(2));
    EXPECT_EQ(page1("Locul_Intocmirii"), Variant("."));
    EXPECT_EQ(page1("Semnatura"), Variant("."));
    // Check boxes are stored as -1 for ticked and 0 for clear.
    EXPECT_EQ(page1("Optiunea_1_NU"), Variant(-1));
    EXPECT_EQ(page1("Optiunea_1_DA"), Variant(0));
    // A page begun by hand has no source file, which is also why the caption above ends without a
    // file name.
    EXPECT_TRUE(page1("Fisier_SAD").isNull());
}

TEST_F(FirstPageTest, CoupledQuestionsKeepExactlyOneAnswer)
{
    importa();
    auto *w = open();
    click(w->Opt_DA[0]);
    EXPECT_TRUE(w->Opt_DA[0]->isChecked());
    EXPECT_FALSE(w->Opt_NU[0]->isChecked());
    // Clicking the ticked answer of a coupled pair does not leave the question open: the tick
    // passes to the other box.
    click(w->Opt_DA[0]);
    EXPECT_FALSE(w->Opt_DA[0]->isChecked());
    EXPECT_TRUE(w->Opt_NU[0]->isChecked());
    // The loop leaves DA ticked for each of these questions; the space bar check and the stored
    // values below build on that.
    for (int i : {3, 4, 5, 6}) {
        click(w->Opt_NU[size_t(i)]);   // from neither answer to NU
        EXPECT_TRUE(w->Opt_NU[size_t(i)]->isChecked());
        EXPECT_FALSE(w->Opt_DA[size_t(i)]->isChecked());
        click(w->Opt_DA[size_t(i)]);
        EXPECT_TRUE(w->Opt_DA[size_t(i)]->isChecked()) << i;
        EXPECT_FALSE(w->Opt_NU[size_t(i)]->isChecked()) << i;
    }
    // 7.b and 7.c are free: both, one or neither.
    click(w->Opt_DA[1]);
    click(w->Opt_NU[1]);
    EXPECT_TRUE(w->Opt_DA[1]->isChecked());
    EXPECT_TRUE(w->Opt_NU[1]->isChecked());
    // Two clicks bring a free box back to clear and leave its partner alone. In a coupled pair the
    // second click would have ticked DA.
    click(w->Opt_NU[2]);
    click(w->Opt_NU[2]);
    EXPECT_FALSE(w->Opt_DA[2]->isChecked());
    EXPECT_FALSE(w->Opt_NU[2]->isChecked());
    // The space bar answers as a click does.
    w->Opt_DA[6]->setFocus();
    // DA is still ticked from the loop, so the key clears it and NU takes over.
    QTest::keyClick(w->Opt_DA[6], Qt::Key_Space);
    EXPECT_FALSE(w->Opt_DA[6]->isChecked());
    EXPECT_TRUE(w->Opt_NU[6]->isChecked());
    platform::Forms::unload(w);
    // Columns count from 1 and the arrays from 0: Optiunea_1 is index 0, Optiunea_4 is index 3 and
    // Optiunea_7 is index 6.
    EXPECT_EQ(page1("Optiunea_1_DA"), Variant(0));
    EXPECT_EQ(page1("Optiunea_1_NU"), Variant(-1));
    EXPECT_EQ(page1("Optiunea_2_DA"), Variant(-1));
    EXPECT_EQ(page1("Optiunea_2_NU"), Variant(-1));
    EXPECT_EQ(page1("Optiunea_3_NU"), Variant(0));
    EXPECT_EQ(page1("Optiunea_4_DA"), Variant(-1));
    EXPECT_EQ(page1("Optiunea_4_NU"), Variant(0));
    EXPECT_EQ(page1("Optiunea_7_DA"), Variant(0));
    EXPECT_EQ(page1("Optiunea_7_NU"), Variant(-1));
}

TEST_F(FirstPageTest, BlankPlaceAndSignatureGetADotOnActivation)
{
    importa();
    // Changed before the window opens, so that the editor loads these values. The two fields show
    // the difference between a single blank and no value.
    Conexiune_Principala.execute(QStringLiteral("UPDATE Pag_1 SET Locul_Intocmirii = ' ', Semnatura = NULL"));
    auto *w = open();
    EXPECT_EQ(textOf(w->Locul_Intocmirii), QStringLiteral(" "));   // one blank is a value
    EXPECT_EQ(w->Semnatura->text(), QStringLiteral("."));
    typeInto(w->Semnatura, QString());
    EXPECT_EQ(w->Semnatura->text(), QString());
    // Emptying the field does not bring the dot back by itself. The window has to lose activation
    // to the main one and regain it.
    ASSERT_TRUE(activate(main));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w->Semnatura->text(), QStringLiteral("."));
    platform::Forms::unload(w);
    EXPECT_EQ(page1("Semnatura"), Variant("."));
    EXPECT_EQ(page1("Locul_Intocmirii"), Variant(" "));
}

TEST_F(FirstPageTest, FieldsSelectTheirWholeTextOnFocusWhereTheFormSaysSo)
{
    importa();
    auto *w = open();
    typeInto(w->ConditiaLivrare, QStringLiteral("CIF Constanta"));
    typeInto(w->Vinzator, QStringLiteral("Vanzator"));
    // Focus first goes to another field, so that the next call is a real focus change.
    w->Numar_Data_Contract->setFocus(Qt::TabFocusReason);
    // A line edit selects its text by itself on Tab focus but not on mouse focus, so the mouse
    // reason shows that the form does the selecting.
    w->ConditiaLivrare->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w->ConditiaLivrare->selectedText(), QStringLiteral("CIF Constanta"));
    w->Locul_Intocmirii->setFocus(Qt::TabFocusReason);
    // QTextCursor returns line breaks as U+2029, so this direct comparison holds only while the
    // text is a single line.
    EXPECT_EQ(w->Locul_Intocmirii->textCursor().selectedText(), textOf(w->Locul_Intocmirii));
    w->Vinzator->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->Vinzator->textCursor().hasSelection());
    // TAB moves on from a field of several lines instead of typing a tab.
    QTest::keyClick(w->Vinzator, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->Cumparator);
    EXPECT_EQ(textOf(w->Vinzator), QStringLiteral("Vanzator"));
}

TEST_F(FirstPageTest, SwitchingToTheSheetsFillsInAndStores)
{
    importa();
    // One field is NULL and the other an empty string; both must end up as a dot.
    Conexiune_Principala.execute(
        QStringLiteral("UPDATE Pag_1 SET Numar_Data_Contract = NULL, Numar_Data_Factura = '', Semnatura = 'Ion'"));
    auto *w = open();
    typeInto(w->Reprezentant, QStringLiteral("REPREZENTANT NOU"));
    // Cleared after the window was activated, so the dot found in the row below comes from the
    // switch to the sheets.
    typeInto(w->Semnatura, QString());
    click(w->Cmd_Restul_Paginilor);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    auto *restul = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(restul, nullptr);
    EXPECT_TRUE(restul->isVisible());
    EXPECT_EQ(page1("Reprezentant_Nume_Adresa"), Variant("REPREZENTANT NOU"));
    EXPECT_EQ(page1("Semnatura"), Variant("."));
    EXPECT_EQ(page1("Numar_Data_Contract"), Variant("."));
    EXPECT_EQ(page1("Numar_Data_Factura"), Variant("."));
}

TEST_F(FirstPageTest, PrintingStoresAndClosesEveryWindowButTheMainOne)
{
    importa();
    auto *other = platform::Forms::get<OtherStandIn>();
    other->showModeless();
    auto *restul = platform::Forms::get<Frm_Pagini_Restul>();
    restul->showModeless();
    ASSERT_TRUE(activate(restul));
    // This edit is still unsaved when printing starts. Index 1 of the array belongs to column
    // Val_Fact_Moneda_2 of sheet 1.
    typeInto(restul->Moneda_Factura[1], QStringLiteral("NOK"));
    auto *w = open();
    typeInto(w->ConditiaLivrare, QStringLiteral("EXW Berlin"));
    click(w->CmdTipareste);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_FALSE(platform::Forms::isLoaded<OtherStandIn>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
    EXPECT_EQ(page1("Conditia_Livrare"), Variant("EXW Berlin"));
    EXPECT_EQ(sheet(1, "Val_Fact_Moneda_2"), Variant("NOK"));   // the sheets editor stored its sheet
    EXPECT_EQ(Selectie_Tiparire, QStringLiteral("TOT"));
    auto *print = platform::Forms::find<Frm_selectie_tiparire>();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isVisible());
}

namespace {
// The parameter is the decimal separator. WithParamInterface adds it to the existing fixture, so
// open() and the other helpers stay available.
class FirstPageLocaleTest : public FirstPageTest, public ::testing::WithParamInterface<char> {};
} // namespace

TEST_P(FirstPageLocaleTest, ANumberOfSheetsThatIsNoNumberIsReportedAndKept)
{
    separator(QLatin1Char(GetParam()));
    auto *w = open();   // an empty Pag_1: the number of sheets can be typed
    typeInto(w->Nr_file, QStringLiteral("doua"));
    // Arranged before the click because the box appears while the click is still being handled.
    dialogs->answerMessage();
    click(w->Cmd_Restul_Paginilor);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    // The box is named by its label, as the window shows it.
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Prima pagina nu a fost salvata in baza de date:\r\nCaseta \"10. a) Nr de file suplimentar "
                             "anexate\" primeste un numar; \"doua\" nu este un numar."));
    // The window stays, with what was typed; nothing was stored.
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_EQ(w->Nr_file->text(), QStringLiteral("doua"));
    EXPECT_EQ(count("Pag_1"), 0);
    // The named box has the focus, its text selected for the correction.
    EXPECT_EQ(QApplication::focusWidget(), w->Nr_file);
    EXPECT_EQ(w->Nr_file->selectedText(), QStringLiteral("doua"));
    // Typed in the user's format, it goes in.
    typeInto(w->Nr_file, QStringLiteral("4"));
    click(w->Cmd_Restul_Paginilor);
    EXPECT_EQ(page1("Numar_File"), Variant(4));
}

TEST_P(FirstPageLocaleTest, ClosingWithARefusedValueTellsTheUser)
{
    separator(QLatin1Char(GetParam()));
    auto *w = open();
    // Uses the separator that is not in force: with a point set, "1,5" is typed and must be
    // refused, not read as some other number.
    const QString other = GetParam() == '.' ? QStringLiteral("1,5") : QStringLiteral("1.5");
    typeInto(w->Nr_file, other);
    dialogs->answerMessage();
    // Unlike the button, unloading closes the window even though the value was refused, so the
    // message is the user's only notice.
    platform::Forms::unload(w);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Prima pagina nu a fost salvata in baza de date:\r\nCaseta \"10. a) Nr de file suplimentar "
                             "anexate\" primeste un numar; \"")
                  + other + QStringLiteral("\" nu este un numar."));
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
}

// Test names may hold only letters, digits and underscores, so the separators are spelled out.
INSTANTIATE_TEST_SUITE_P(Separators, FirstPageLocaleTest, ::testing::Values('.', ','),
                         [](const auto &info) { return std::string(info.param == '.' ? "point" : "comma"); });

TEST_F(FirstPageTest, AFirstPageOfAReplacedDvvIsReportedAndNotWrittenAgain)
{
    importa();
    auto *w = open();
    // The second import replaces the row under the open window, which still belongs to the former
    // DVV.
    importa(QStringLiteral("sad_4_articole.txt"));
    // Read after the second import, as the reference that the late save must leave untouched.
    const Variant seller = page1("Vinzator_Nume_Adresa");
    typeInto(w->Vinzator, QStringLiteral("vechi"));
    dialogs->answerMessage();
    platform::Forms::unload(w);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Prima pagina nu mai exista in baza de date (DVV-ul a fost intre timp sters sau "
                             "recitit).\r\nModificarile nu au fost salvate."));
    // The refused save neither overwrites the new row nor adds one beside it.
    EXPECT_EQ(count("Pag_1"), 1);
    EXPECT_EQ(page1("Vinzator_Nume_Adresa"), seller);
    EXPECT_EQ(page1("Fisier_SAD"), Variant("sad_4_articole.txt"));
}

TEST_F(FirstPageTest, ANewFirstPageNeverBecomesASecondRow)
{
    auto *w = open();   // begun on an empty Pag_1
    importa();          // a DVV is read in meanwhile
    typeInto(w->Vinzator, QStringLiteral("de mana"));
    dialogs->answerMessage();
    // The window began as a new page and would insert a row, but the import has filled Pag_1
    // meanwhile. The save ends in a message and the imported row stays alone.
    platform::Forms::unload(w);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(count("Pag_1"), 1);
    EXPECT_EQ(page1("Fisier_SAD"), Variant("sad_7_articole.txt"));
}

TEST_F(FirstPageTest, OpenedFromTheMainWindowItClosesTheOthers)
{
    importa();
    // Set beforehand so that the reset by the menu action can be seen.
    Mod_Manual = true;
    auto *restul = platform::Forms::get<Frm_Pagini_Restul>();
    restul->showModeless();
    ASSERT_TRUE(activate(restul));
    typeInto(restul->Val_Factura_valuta[0], QStringLiteral("11"));
    main->Viz_Prima_Pagina->trigger();
    EXPECT_FALSE(Mod_Manual);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    // Closing the sheets window stored its pending edit, and the typed "11" arrives as the number
    // 11.
    EXPECT_EQ(sheet(1, "Val_Fact_Suma_Valuta_1"), Variant(11.0));
    auto *w = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FirstPageTest, ADatabaseLockedByAnotherProgramKeepsTheWindowClosedUntilItIsFree)
{
    importa();
    // As after a start-up that found date.mdb locked.
    Conexiune_Principala.close();
    const QString path = folder.file(QStringLiteral("System/DataBase/date.mdb"));
    testsupport::DatabaseLock lock(path);
    // If the lock were not held, the database would open normally and the rest would prove
    // nothing.
    ASSERT_TRUE(lock.held());
    dialogs->expectMessage(QStringLiteral("Baza de date DVV nu poate fi deschisa:\r\n") + path
                           + QStringLiteral("\r\nFisierul este blocat de alt program. Inchideti programul care il "
                                            "foloseste si incercati din nou."));
    main->Viz_Prima_Pagina->trigger();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests().front().title, QStringLiteral("EROARE"));

    // Once the other program lets go, the same item opens the page, no restart.
    lock.release();
    main->Viz_Prima_Pagina->trigger();
    auto *w = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(),
              QStringLiteral("Declaratie de valoare in vama - pagina primara   Fisier: sad_7_articole.txt"));
    // Still the one request from the first attempt, so the second opening raised no message.
    EXPECT_EQ(dialogs->requests().size(), 1u);
}
