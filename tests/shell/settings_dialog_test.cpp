/*
 * Drives the default settings window with simulated clicks and key presses and compares the three
 * places a value lives in: the window's controls, the globals, and the rows of settings.mdb. SetUp
 * loads the globals from the rows, a test may then change either side, and the window copies the
 * globals into its controls while it loads. Globals therefore have to be set before the window is
 * opened. Cmd_Ok carries the controls into globals and rows, Cmd_Cancel leaves the rows alone, and
 * both unload the window, so the next open starts from the globals again.
 */
#include "support/ShellFixture.h"

#include "common/Setari_Valori.h"
#include "platform/Database.h"
#include "shell/Frm_Meniu_Principal.h"
#include "shell/Frm_Setari_Implicite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Variant;

namespace {

class SettingsDialog : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        // The delivered rows, as the start-up loads them.
        Incarca_Setari();
    }
    // A test that stops at a failed ASSERT leaves its window loaded, so the forms are reset here,
    // before the base fixture goes, and the next test loads a new one.
    void TearDown() override
    {
        platform::Forms::resetForTests();
        shelltest::ShellTest::TearDown();
    }

    // Getting the form loads it, and the load reads the globals, so whatever a test wants shown
    // must be set before this call. The wait lets the simulated clicks meet a window that is
    // really on the screen.
    Frm_Setari_Implicite *open()
    {
        auto *d = platform::Forms::get<Frm_Setari_Implicite>();
        d->showModeless();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }

    // What settings.mdb holds for the five names, in their order.
    static QStringList stored()
    {
        QStringList values;
        for (const char *name : {"RotZecStatistic", "Fel_Comp", "ElementeDeValoare", "Semnatura", "Declarant"}) {
            // A value that is null comes back as "<null>", so it cannot pass for a text that was
            // stored empty, such as a signature left blank.
            const Variant v = Citeste_Setare(QString::fromLatin1(name));
            values << (v.isNull() ? QStringLiteral("<null>") : v.text());
        }
        return values;
    }
    // Gives the globals in the order stored() uses, as one text to compare at once: 3, 5, NU, a
    // name and 8 become "3|5|NU|name|8".
    static QString globals()
    {
        return QStringList{QString::number(RotZecStatistic), Fel_Comp, ElementeDeValoare, Semnatura,
                           QString::number(Declarant)}
            .join('|');
    }
    static void clickOk(Frm_Setari_Implicite *d) { QTest::mouseClick(d->Cmd_Ok, Qt::LeftButton); }
};

TEST_F(SettingsDialog, EveryControlWithItsText)
{
    auto *d = open();
    EXPECT_EQ(d->caption(), "Setari implicite");
    EXPECT_EQ(d->Label6->text(), "Nr.Zecimale Val.Statistica");
    EXPECT_EQ(d->Frame1->title(), "");
    EXPECT_EQ(d->Option1->text(),
              "Foloseste la rubrica (2b) datele din declaratia vamala de la rubrica 14 Declarant / Reprezentant");
    EXPECT_EQ(d->Option2->text(), "Foloseste la rubrica (2b) datele din declaratia vamala de la rubrica 8 Destinatar");
    EXPECT_EQ(d->Label2->text(), "Semnatura : ");
    EXPECT_EQ(d->Label5->text(), "Fel tiparire complementare :  (va recomandam 0)     ");
    EXPECT_EQ(d->Check2->text(), "Afiseaza elemente de valoare");
    EXPECT_EQ(d->Cmd_Ok->text(), "Retine modificari");
    EXPECT_EQ(d->Cmd_Cancel->text(), "Renunta");
    // One character at most, so the number of decimals can only be 0 to 9.
    EXPECT_EQ(d->NrZecStatistic->maxLength(), 1);
    EXPECT_FALSE(d->FelComp->isEditable());
    QStringList items;
    for (int i = 0; i < d->FelComp->count(); ++i)
        items << d->FelComp->itemText(i);
    // The position in the list is also the value stored: choosing position 5 stores "5". Moving or
    // inserting an entry would change what rows already saved mean.
    EXPECT_EQ(items, (QStringList{
                         "0 - Normal valori in lei , elemente de valoare in valuta/detaliu",
                         "1 - Normal valori in lei , elemente de valoare in valuta/element/articol",
                         "2 - Valori in valuta , elemente de valoare in valuta/element/articol",
                         "3 - Valori in valuta , elemente de valoare in valuta/suma - element",
                         "4 - Valori in lei , elemente de valoare in valuta/suma - articol",
                         "5 - Valori in lei/valuta , elemente de valoare in valuta/suma - articol",
                         "6 - TOTAL Valori in lei/valuta (Bucuresti-Otopeni/Tirguri)",
                         "7 - Model B.V. Vurared",
                     }));
    // The accessible names are the label texts with outer spaces dropped and inner runs made one:
    // "Semnatura : " is read as "Semnatura :".
    EXPECT_EQ(d->NrZecStatistic->accessibleName(), "Nr.Zecimale Val.Statistica");
    EXPECT_EQ(d->Semnatura->accessibleName(), "Semnatura :");
    EXPECT_EQ(d->FelComp->accessibleName(), "Fel tiparire complementare : (va recomandam 0)");
    // Qt makes radio buttons exclude each other among children of one parent, so both must sit in
    // the same frame for a click on one to clear the other.
    EXPECT_EQ(d->Option1->parentWidget(), d->Frame1);
    EXPECT_EQ(d->Option2->parentWidget(), d->Frame1);
}

TEST_F(SettingsDialog, TheIconIsTheMainWindows)
{
    auto *main = platform::Forms::get<Frm_Meniu_Principal>();
    auto *d = open();
    // Equal cache keys mean the two windows share one icon; the same picture loaded twice would
    // give two different keys.
    EXPECT_EQ(d->windowIcon().cacheKey(), main->windowIcon().cacheKey());
}

TEST_F(SettingsDialog, TabOrder)
{
    auto *d = open();
    d->activateWindow();
    // QApplication has no focus widget while none of its windows is active, and the loop below
    // uses that pointer unchecked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->NrZecStatistic->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"NrZecStatistic", "Semnatura", "Check2", "Cmd_Ok", "Cmd_Cancel", "FelComp",
                                    "Option1"}));
}

TEST_F(SettingsDialog, ShowsTheGlobalsAsTheyStand)
{
    struct Case {
        std::int16_t declarant;
        QString felComp;
        QString elemente;
        bool option2, ticked;
        int position;
        QString elementeAfter;   // the tick at load counts as a click
    };
    // Only 8 selects Option2; 14 and 0 both give Option1. "da" ticks the box in small letters too
    // and comes back as "DA", while "nu" ticks nothing and keeps its spelling. "9", an empty text
    // and " 2" with its leading space all fall back to position 0.
    const Case cases[] = {
        {14, "3", "DA", false, true, 3, "DA"},
        {8, "7", "da", true, true, 7, "DA"},
        {0, "9", "NU", false, false, 0, "NU"},
        {8, "", "nu", true, false, 0, "nu"},
        {14, " 2", "", false, false, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.felComp.toStdString() + "/" + c.elemente.toStdString());
        Declarant = c.declarant;
        Fel_Comp = c.felComp;
        ElementeDeValoare = c.elemente;
        RotZecStatistic = 4;
        Semnatura = "Ion Popescu";
        // The window is loaded but never shown: the load alone must fill the controls.
        auto *d = platform::Forms::get<Frm_Setari_Implicite>();
        EXPECT_EQ(d->Option2->isChecked(), c.option2);
        EXPECT_EQ(d->Option1->isChecked(), !c.option2);
        EXPECT_EQ(d->Check2->isChecked(), c.ticked);
        EXPECT_EQ(d->FelComp->currentIndex(), c.position);
        EXPECT_EQ(d->NrZecStatistic->text(), "4");
        EXPECT_EQ(d->Semnatura->text(), "Ion Popescu");
        EXPECT_EQ(ElementeDeValoare, c.elementeAfter);
        // Unloaded so that the next case loads a new window from its own globals.
        platform::Forms::unload(d);
    }
}

TEST_F(SettingsDialog, ConfirmingStoresAllFive)
{
    auto *d = open();
    // The box already holds a digit and takes only one character, so without the selection the
    // typed 3 would be refused.
    d->NrZecStatistic->selectAll();
    QTest::keyClicks(d->NrZecStatistic, "3");
    d->Semnatura->clear();
    // Both kinds of quote in one name: a value pasted into the SQL text would break at one of
    // them.
    QTest::keyClicks(d->Semnatura, "O'Brien \"Ion\"");
    d->FelComp->setCurrentIndex(5);
    QTest::mouseClick(d->Option2, Qt::LeftButton);
    QTest::mouseClick(d->Check2, Qt::LeftButton);   // was ticked: "DA" becomes "NU"
    clickOk(d);

    EXPECT_EQ(globals(), "3|5|NU|O'Brien \"Ion\"|8");
    EXPECT_EQ(stored(), (QStringList{"3", "5", "NU", "O'Brien \"Ion\"", "8"}));
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setari_Implicite>());
}

TEST_F(SettingsDialog, DecimalsBoxEmptyGivesTwoAndALetterKeepsTheOldNumber)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // The global starts at 4 and an empty box gives 2, so the result tells a kept number from the
    // default: "x" and "," keep 4.
    const Case cases[] = {{"", "2"}, {"x", "4"}, {"0", "0"}, {"9", "9"}, {",", "4"}};
    // The comma is the decimal separator in one pass and not in the other; the outcome must be the
    // same.
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        testsupport::PinnedLocale locale(separator);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            RotZecStatistic = 4;
            auto *d = open();
            d->NrZecStatistic->clear();
            QTest::keyClicks(d->NrZecStatistic, c.typed);
            clickOk(d);
            EXPECT_EQ(QString::number(RotZecStatistic), c.stored);
            EXPECT_EQ(Citeste_Setare("RotZecStatistic").text(), c.stored);
        }
    }
}

TEST_F(SettingsDialog, ALayoutOutsideTheListIsStoredAsTheFirst)
{
    Fel_Comp = "9";
    // "9" is shown as position 0 and confirming stores the position shown, so the old value is
    // lost without anyone touching the list.
    clickOk(open());
    EXPECT_EQ(Fel_Comp, "0");
    EXPECT_EQ(Citeste_Setare("Fel_Comp").text(), "0");
}

TEST_F(SettingsDialog, ConfirmingWithoutChangesStillWritesEveryRow)
{
    {
        // The block ends this connection before the window writes to the same file.
        platform::Connection c;
        c.open(Cale_Setari());
        // No WHERE: the LastPath row is marked as well, which shows afterwards that the window
        // leaves it alone.
        c.execute("UPDATE Tbl_Setari SET valoare = 'vechi'");
    }
    RotZecStatistic = 2;
    Fel_Comp = "1";
    ElementeDeValoare = "DA";
    Semnatura = "";
    Declarant = 14;
    clickOk(open());
    EXPECT_EQ(stored(), (QStringList{"2", "1", "DA", "", "14"}));
    // LastPath is not the dialog's.
    EXPECT_EQ(Citeste_Setare("LastPath").text(), "vechi");
}

TEST_F(SettingsDialog, UntickingThenCancellingHoldsOnlyUntilTheNextStart)
{
    ElementeDeValoare = "DA";
    const QStringList before = stored();
    auto *d = open();
    // The click changes ElementeDeValoare at once, without waiting for Cmd_Ok, and cancelling does
    // not put it back.
    QTest::mouseClick(d->Check2, Qt::LeftButton);
    QTest::mouseClick(d->Cmd_Cancel, Qt::LeftButton);
    EXPECT_EQ(ElementeDeValoare, "NU");
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setari_Implicite>());
    EXPECT_EQ(stored(), before);
    // Loading the settings again, as a start does, brings back "DA" from the row that was never
    // changed.
    Incarca_Setari();
    EXPECT_EQ(ElementeDeValoare, "DA");
}

TEST_F(SettingsDialog, CancelKeepsTheOtherGlobals)
{
    const QString before = globals();
    auto *d = open();
    // Unlike the tick box, these three controls reach their globals only through Cmd_Ok.
    QTest::keyClicks(d->Semnatura, " schimbat");
    d->FelComp->setCurrentIndex(6);
    QTest::mouseClick(d->Option2, Qt::LeftButton);
    QTest::mouseClick(d->Cmd_Cancel, Qt::LeftButton);
    EXPECT_EQ(globals(), before);
}

TEST_F(SettingsDialog, AStoreThatFailsIsReportedAndTheValuesStillHold)
{
    // With the file gone every row fails, yet one message names all five, the globals take the new
    // values and the window still closes.
    ASSERT_TRUE(QFile::remove(Cale_Setari()));
    // The answer is prepared first, because the message comes up during the click on Cmd_Ok.
    dialogs->answerMessage();
    auto *d = open();
    d->FelComp->setCurrentIndex(2);
    clickOk(d);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_TRUE(dialogs->messageTexts()[0].startsWith(
        "Setarile nu au putut fi salvate: RotZecStatistic, Fel_Comp, ElementeDeValoare, Semnatura, Declarant\r\n"));
    EXPECT_EQ(dialogs->requests()[0].title, "EROARE");
    EXPECT_EQ(Fel_Comp, "2");
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setari_Implicite>());
}

TEST_F(SettingsDialog, TheLongOptionsAnswerAClickAnywhereOnTheirLines)
{
    // 14 selects Option1 at load, so the click has to change something to pass.
    Declarant = 14;
    auto *d = open();
    // The second line of the wrapped caption, far right of the indicator.
    QTest::mouseClick(d->Option2, Qt::LeftButton, {}, QPoint(d->Option2->width() - 5, d->Option2->height() - 3));
    EXPECT_TRUE(d->Option2->isChecked());
    EXPECT_FALSE(d->Option1->isChecked());
}

} // namespace
