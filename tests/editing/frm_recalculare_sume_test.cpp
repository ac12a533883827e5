// The redistribution window driven as a user drives it: the totals it shows,
// the lei amounts it computes as the focus leaves a box, the indicator, Enter
// and the press of "Redistribuie Sumele", under "." and ",".
#include "EditorFixture.h"

#include "editing/Frm_Pagini_Restul.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/Screen.h"

#include <QLabel>

using namespace editingtest;
using platform::MsgResult;

namespace {

using Rand = Frm_Recalculare_Sume::Rand_Element;
// Indexes into Elemente, in the order of the rows in the window. The first three add to the total,
// Deductions is subtracted from it.
enum { Freight = 0, Insurance = 1, Other = 2, Deductions = 3 };

// Gives the window tests their steps: seed sheets or import a SAD, open the window, type, leave
// the box. Leaving matters, since the lei amounts and the total are worked out when the focus
// moves on and not while typing.
class RecalculareTest : public EditorTest {
protected:
    // The window is activated because the computations hang on focus changes, which need an active
    // window. The check is an EXPECT, as an ASSERT cannot be used in a function that returns a
    // value.
    Frm_Recalculare_Sume *open()
    {
        auto *w = platform::Forms::get<Frm_Recalculare_Sume>();
        w->showModeless();
        EXPECT_TRUE(activate(w));
        return w;
    }
    // Types into a box and leaves it with TAB, as the user moves on.
    static void typeAndLeave(QLineEdit *box, const QString &text)
    {
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Also checks that exactly one of the two messages is showing, so each call guards against
    // both or neither being visible.
    static bool ok(Frm_Recalculare_Sume *w)
    {
        EXPECT_NE(w->Lbl_Mesaj_OK->isVisible(), w->Lbl_Mesaj_NOT_OK->isVisible());
        return w->Lbl_Mesaj_OK->isVisible();
    }
    // One sheet whose first slot has this invoice and statistical value.
    void sheet1(double valuta, double lei, double stat, const QString &moneda = QStringLiteral("EUR"),
                double curs = 5)
    {
        // A sheet holds three article slots, so ordonare goes up in threes: the first call gives
        // 1, the second 0 + 1 more sheet x 3 + 1 = 4. The count is taken from the table, so after
        // a DELETE the numbering starts at 1 again. Columns not named here stay unset, among them
        // those of all four elements.
        Conexiune_Principala.execute(
            QStringLiteral("INSERT INTO Articole_3 (ordonare, articol, Val_Fact_Suma_Valuta_1, Val_Fact_Suma_Lei_1, "
                           "Valoare_Statistica_1, Val_Fact_Moneda_1, Val_Fact_Curs_1, Val_Fact_Rata_1) "
                           "VALUES (?, '1;', ?, ?, ?, ?, ?, 1)"),
            {count(QStringLiteral("Articole_3")) * 3 + 1, valuta, lei, stat, moneda, curs});
    }
};

// Runs a test once for each decimal separator. Test values are written with a point and passed
// through u(), so one expected amount serves both runs.
class RecalculareLocaleTest : public RecalculareTest, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        // The separator is set after the base SetUp so that the fixture's own preparation cannot
        // undo it, and before the window opens, since its texts are formatted with it.
        RecalculareTest::SetUp();
        separator(QLatin1Char(GetParam()));
    }
    static QString u(const char *withPoint)
    {
        return QString::fromLatin1(withPoint).replace(QLatin1Char('.'), QLatin1Char(GetParam()));
    }
};

} // namespace

TEST_P(RecalculareLocaleTest, RightAfterAnImportShowsTheTotalsAndNoElements)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Recalculare Sume"));
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_Recalculare_Sume"));
    // 2230 x 4.975 = 11094.25 lei invoiced; the statistical value of 11294.25 lies 200 above it.
    // With no element stored, that 200 is the whole difference to cover.
    EXPECT_EQ(w->Val_Fact_Suma_Valuta->text(), u("2230"));
    EXPECT_EQ(w->Val_Fact_Moneda->text(), QStringLiteral("EUR"));
    EXPECT_EQ(w->Val_Fact_Curs->text(), u("4.975"));
    EXPECT_EQ(w->Val_Fact_Suma_Lei->text(), u("11094.25"));
    EXPECT_EQ(w->Valoare_Statistica->text(), u("11294.25"));
    EXPECT_EQ(w->TXT_Diferenta->text(), u("200"));
    EXPECT_EQ(w->TXT_Alte_Adunate->text(), QStringLiteral("0"));
    for (const Rand &r : w->Elemente) {
        EXPECT_EQ(r.Suma_Valuta->text(), QStringLiteral("0"));
        EXPECT_EQ(r.Moneda->text(), QStringLiteral("RON"));
        EXPECT_EQ(r.Curs->text(), QStringLiteral("1"));
        EXPECT_EQ(r.Suma_Lei->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("0"));
    // Nothing has been added yet, and 0 against 200 is far outside the tolerance.
    EXPECT_FALSE(ok(w));
    EXPECT_EQ(w->Lbl_Mesaj_NOT_OK->text(), QStringLiteral("Sume cu Diferente !"));
    EXPECT_EQ(QApplication::focusWidget(), w->Val_Fact_Suma_Valuta);
    EXPECT_EQ(dialogs->requests().size(), 0u);
}

TEST_P(RecalculareLocaleTest, LeavingTheAmountOrTheRateComputesTheLei)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    const Rand &f = w->Elemente[Freight];
    typeInto(f.Suma_Valuta, QStringLiteral("100"));
    EXPECT_EQ(f.Suma_Lei->text(), QStringLiteral("0"));   // not while typing
    QTest::keyClick(f.Suma_Valuta, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Moneda);
    // The rate still holds its initial 1, so 100 in currency gives 100 lei; a rate of 4.9 then
    // makes it 490.
    EXPECT_EQ(f.Suma_Lei->text(), QStringLiteral("100"));
    QTest::keyClick(f.Moneda, Qt::Key_Tab);
    typeAndLeave(f.Curs, u("4.9"));
    EXPECT_EQ(f.Suma_Lei->text(), QStringLiteral("490"));
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("490"));

    // Leaving the currency box recomputes nothing.
    f.Moneda->setFocus(Qt::TabFocusReason);
    // The amount is changed from code while the focus is in the currency box. If leaving that box
    // recomputed the row, the lei would become 1 x 4.9 = 4.9.
    f.Suma_Valuta->setText(QStringLiteral("1"));
    QTest::keyClick(f.Moneda, Qt::Key_Tab);
    EXPECT_EQ(f.Suma_Lei->text(), QStringLiteral("490"));
}

TEST_P(RecalculareLocaleTest, EmptyBoxesCountAsZeroAndOneAndStayEmpty)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    const Rand &i = w->Elemente[Insurance];
    typeAndLeave(i.Suma_Valuta, u("12.5"));
    // An emptied rate counts as 1, so 12.5 stays 12.5 lei; an emptied amount counts as 0. The
    // boxes themselves are not filled in with these values.
    typeAndLeave(i.Curs, QString());
    EXPECT_EQ(i.Curs->text(), QString());
    EXPECT_EQ(i.Suma_Lei->text(), u("12.5"));
    typeAndLeave(i.Suma_Valuta, QString());
    EXPECT_EQ(i.Suma_Valuta->text(), QString());
    EXPECT_EQ(i.Suma_Lei->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("0"));
}

TEST_P(RecalculareLocaleTest, LeiAmountsRoundHalfToEven)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    // 0.125 and 0.375 are exact in binary, so both are true ties between two bani. The even
    // neighbour wins: 0.12 and 0.38. Rounding halves up would give 0.13 for the first.
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, u("0.125"));
    typeAndLeave(w->Elemente[Insurance].Suma_Valuta, u("0.375"));
    EXPECT_EQ(w->Elemente[Freight].Suma_Lei->text(), u("0.12"));
    EXPECT_EQ(w->Elemente[Insurance].Suma_Lei->text(), u("0.38"));
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), u("0.5"));
}

TEST_P(RecalculareLocaleTest, ADeductionAloneGivesANegativeTotal)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    typeAndLeave(w->Elemente[Deductions].Suma_Valuta, QStringLiteral("10"));
    typeAndLeave(w->Elemente[Deductions].Curs, u("4.975"));
    EXPECT_EQ(w->Elemente[Deductions].Suma_Lei->text(), u("49.75"));
    // The lei box of the deductions shows a positive 49.75; the minus sign appears only when the
    // total is formed.
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), u("-49.75"));
}

TEST_P(RecalculareLocaleTest, TextThatIsNoNumberKeepsThatElementsLeiAndTheTotal)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("10"));
    typeAndLeave(w->Elemente[Freight].Curs, QStringLiteral("5"));
    // Text that holds a blank is not the same as an empty box: it is no number, whereas an empty
    // amount counts as 0. "1,5.0" mixes both separators and so fails in either run.
    const char *bad[] = {"abc", " ", "1.2.3", "5 lei", "1,5.0"};
    for (const char *t : bad) {
        SCOPED_TRACE(t);
        typeAndLeave(w->Elemente[Other].Suma_Valuta, QStringLiteral("3"));
        // Freight 10 x 5 = 50 plus other costs 3 x 1 = 3. This also confirms that the total was
        // brought up to date after the bad text of the previous round.
        EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("53"));
        typeAndLeave(w->Elemente[Freight].Suma_Valuta, QString::fromLatin1(t));
        EXPECT_EQ(w->Elemente[Freight].Suma_Lei->text(), QStringLiteral("50"));
        // The other elements are still recomputed; the total is not.
        typeAndLeave(w->Elemente[Other].Suma_Valuta, QStringLiteral("7"));
        EXPECT_EQ(w->Elemente[Other].Suma_Lei->text(), QStringLiteral("7"));
        // A fresh total would be 50 + 7 = 57. It stays at 53 for as long as one element's text
        // cannot be read.
        EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("53"));
        // Puts a valid amount back, so the total can be computed again when the next round types
        // 3.
        typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("10"));
    }
    // The other separator is no number either.
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, GetParam() == '.' ? QStringLiteral("1,5") : QStringLiteral("1.5"));
    // Reading the text as 1.5 would have given 7.5 lei; the 50 from the last valid amount stays.
    EXPECT_EQ(w->Elemente[Freight].Suma_Lei->text(), QStringLiteral("50"));
}

TEST_P(RecalculareLocaleTest, HalfALeuEitherWayCoversTheDifference)
{
    sheet1(100, 500, 1500);   // a difference of 1000
    auto *w = open();
    EXPECT_EQ(w->TXT_Diferenta->text(), QStringLiteral("1000"));
    // The limit of 0.50 belongs to the accepted range on both sides, and one ban beyond it is
    // refused: 999.5 and 1000.5 pass, 999.49 and 1000.51 do not.
    const std::pair<const char *, bool> cases[] = {
        {"999.5", true}, {"1000.5", true}, {"1000", true}, {"999.49", false}, {"1000.51", false}, {"0", false},
    };
    for (const auto &[amount, covers] : cases) {
        SCOPED_TRACE(amount);
        typeAndLeave(w->Elemente[Other].Suma_Valuta, u(amount));
        EXPECT_EQ(ok(w), covers);
    }
    // Only the wording is checked; the last amount typed was 0, so this label is hidden at this
    // point.
    EXPECT_EQ(w->Lbl_Mesaj_OK->text(), QStringLiteral("Suma adauga este OK !"));
}

TEST_P(RecalculareLocaleTest, HalfALeuIsJudgedInBani)
{
    // The doubles of two amounts in bani leave noise in their difference:
    // 1024.15 - 1023.65 gives 0.5000000000001137 and 511.57 - 512.07 gives
    // -0.5000000000000568; both are half a leu and cover the difference.
    struct Caz {
        double statistica;   // against 500 lei invoiced: the difference
        const char *diferenta, *total;
        bool covers;
    };
    // Each pair straddles the limit by a single ban: 1024.15 - 1023.65 is 0.50 and passes, 1024.15
    // - 1023.64 is 0.51 and fails. The second pair does the same with the total above the
    // difference. A plain comparison of the doubles with 0.5 would refuse the first and third
    // cases.
    const Caz cases[] = {
        {1524.15, "1024.15", "1023.65", true},  {1524.15, "1024.15", "1023.64", false},
        {1011.57, "511.57", "512.07", true},    {1011.57, "511.57", "512.08", false},
    };
    for (const Caz &c : cases) {
        SCOPED_TRACE(c.total);
        // The table is emptied so that the sums come from one sheet only, and the window is
        // unloaded at the end of the round because it reads its totals when it opens.
        Conexiune_Principala.execute(QStringLiteral("DELETE FROM Articole_3"));
        sheet1(100, 500, c.statistica);
        auto *w = open();
        ASSERT_EQ(w->TXT_Diferenta->text(), u(c.diferenta));
        typeAndLeave(w->Elemente[Other].Suma_Valuta, u(c.total));
        ASSERT_EQ(w->TXT_Total_Adaugat->text(), u(c.total));
        EXPECT_EQ(ok(w), c.covers);
        platform::Forms::unload(w);
    }
}

// Parameterised tests are expanded when the test program starts, so the one defined further down
// in this suite also runs for both separators.
INSTANTIATE_TEST_SUITE_P(Separators, RecalculareLocaleTest, ::testing::Values('.', ','));

TEST_F(RecalculareTest, EnterWalksTheFocusOrder)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    // The expected order: the six totals, then the four elements from left to right, then the
    // total added and the button. The read-only boxes are stops too.
    QList<QWidget *> order{w->Val_Fact_Suma_Valuta, w->Val_Fact_Moneda, w->Val_Fact_Curs, w->Val_Fact_Suma_Lei,
                           w->Valoare_Statistica, w->TXT_Diferenta};
    for (const Rand &r : w->Elemente)
        order << r.Suma_Valuta << r.Moneda << r.Curs << r.Suma_Lei;
    order << w->TXT_Total_Adaugat << w->CmdRecalculeaza;
    ASSERT_EQ(QApplication::focusWidget(), order.first());
    // The loop ends one short of the button, the only entry that is not a line edit and on which
    // Enter has a different effect.
    for (int i = 0; i + 1 < order.size(); ++i) {
        auto *box = qobject_cast<QLineEdit *>(order[i]);
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), before);   // the Enter character went nowhere
    }
    // TAB from the button reaches the stored elements' total last.
    QTest::keyClick(w->CmdRecalculeaza, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->TXT_Alte_Adunate);
}

// Enter walks the boxes to the button; on the button it presses it.
TEST_F(RecalculareTest, EnterOnTheButtonSpreadsTheSums)
{
    // The difference is 550 - 500 = 50 lei, which freight of 10 at a rate of 5 covers exactly.
    sheet1(100, 500, 550);
    auto *w = open();
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("10"));
    typeAndLeave(w->Elemente[Freight].Curs, QStringLiteral("5"));
    w->TXT_Total_Adaugat->setFocus();
    QTest::keyClick(w->TXT_Total_Adaugat, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->CmdRecalculeaza);
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    QTest::keyClick(w->CmdRecalculeaza, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Recalculare_Sume>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
}

TEST_F(RecalculareTest, ABoxReceivingTheFocusSelectsItsText)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *w = open();
    // Selection on focus is checked for Tab and for the mouse, and on a read-only box as well. The
    // stored elements' total is the exception: it takes the focus without selecting its text.
    QTest::keyClick(w->Val_Fact_Suma_Valuta, Qt::Key_Tab);
    EXPECT_EQ(w->Val_Fact_Moneda->selectedText(), QStringLiteral("EUR"));
    w->Elemente[Freight].Suma_Lei->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w->Elemente[Freight].Suma_Lei->selectedText(), QStringLiteral("0"));
    EXPECT_TRUE(w->Elemente[Freight].Suma_Lei->isReadOnly());
    EXPECT_FALSE(w->Elemente[Freight].Suma_Valuta->isReadOnly());
    w->TXT_Alte_Adunate->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->TXT_Alte_Adunate->selectedText(), QString());
}

TEST_F(RecalculareTest, ControlsStandWhereTheFormPlacesThem)
{
    auto *w = open();
    EXPECT_EQ(platform::Screen::geometryTwips(w->Elemente[Insurance].Curs), QRect(6120, 3810, 975, 285));
    EXPECT_EQ(platform::Screen::geometryTwips(w->Elemente[Deductions].Suma_Lei).topLeft(), QPoint(7680, 5490));
    EXPECT_EQ(platform::Screen::geometryTwips(w->CmdRecalculeaza).topLeft(), QPoint(7680, 7320));
    EXPECT_EQ(w->CmdRecalculeaza->text(), QStringLiteral("Redistribuie Sumele"));
    // The two messages share one place, which works because only one of them is visible at a time,
    // as ok() checks.
    EXPECT_EQ(w->Lbl_Mesaj_OK->geometry(), w->Lbl_Mesaj_NOT_OK->geometry());
    // The insurance amount's name lacks the "Ext" that its currency box has. The object names
    // match the aliases of the totals query, so one cannot be renamed without the other.
    EXPECT_EQ(w->Elemente[Insurance].Suma_Valuta->objectName(),
              QStringLiteral("Asig_Suma_Valuta"));
    EXPECT_EQ(w->Elemente[Insurance].Moneda->objectName(), QStringLiteral("Asig_Ext_Moneda"));
    EXPECT_FALSE(w->Elemente[Other].Curs->accessibleName().isEmpty());
    QStringList notes;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->objectName().startsWith(QStringLiteral("Label_Nota_")))
            notes << l->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("ATENTIE ! Valoarea STATISTICA NU SE VA RECALCULA !")));
}

TEST_F(RecalculareTest, AnEmptyDvvStopsAtTheInvoiceCurrency)
{
    Conexiune_Principala.execute(QStringLiteral("DELETE FROM Articole_3"));
    auto *w = open();
    EXPECT_EQ(dialogs->requests().size(), 0u);   // the sums still make one row
    // An aggregate query without grouping returns one row even over an empty table. The sums are
    // wrapped to give 0 there, while MAX gives null, which leaves the invoice currency and rate
    // empty and ends the filling at that point.
    EXPECT_EQ(w->Valoare_Statistica->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TXT_Diferenta->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Val_Fact_Suma_Valuta->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Val_Fact_Moneda->text(), QString());
    EXPECT_EQ(w->Val_Fact_Curs->text(), QString());
    // The element rows were not filled; the recomputation counts them 0 at 1.
    for (const Rand &r : w->Elemente) {
        EXPECT_EQ(r.Suma_Valuta->text(), QString());
        EXPECT_EQ(r.Moneda->text(), QString());
        EXPECT_EQ(r.Suma_Lei->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("0"));
}

TEST_F(RecalculareTest, StoredElementsAndMixedCurrencies)
{
    // Two sheets with different currencies: the amounts are added as plain numbers, 100 + 10 =
    // 110, while the currency and the rate are each the greatest found. They can come from
    // different sheets, here USD from the second and 5 from the first.
    sheet1(100, 500, 700, QStringLiteral("EUR"), 5);
    sheet1(10, 40, 60, QStringLiteral("USD"), 4);
    Conexiune_Principala.execute(QStringLiteral(
        "UPDATE Articole_3 SET Incarc_Ext_Suma_Valuta_1 = 20, Incarc_Ext_Suma_Lei_1 = 100, Incarc_Ext_Curs_1 = 5, "
        "Incarc_Ext_Moneda_1 = 'EUR', Deduceri_Suma_Lei_1 = 10 WHERE ordonare = 1"));
    auto *w = open();
    EXPECT_EQ(w->Val_Fact_Moneda->text(), QStringLiteral("USD"));   // the greatest code
    EXPECT_EQ(w->Val_Fact_Curs->text(), QStringLiteral("5"));       // the greatest rate
    EXPECT_EQ(w->Val_Fact_Suma_Valuta->text(), QStringLiteral("110"));
    // Freight 100 less deductions 10, both in lei as stored.
    EXPECT_EQ(w->TXT_Alte_Adunate->text(), QStringLiteral("90"));
    EXPECT_EQ(w->TXT_Diferenta->text(), QStringLiteral("130"));   // 760 - 540 - 90
    EXPECT_EQ(w->Elemente[Freight].Suma_Valuta->text(), QStringLiteral("20"));
    EXPECT_EQ(w->Elemente[Freight].Moneda->text(), QStringLiteral("EUR"));
    EXPECT_EQ(w->Elemente[Freight].Curs->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Elemente[Freight].Suma_Lei->text(), QStringLiteral("100"));
    // The deductions' rows hold only a lei amount: recomputed from 0 at 1.
    EXPECT_EQ(w->Elemente[Deductions].Suma_Lei->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), QStringLiteral("100"));
    EXPECT_FALSE(ok(w));
}

TEST_F(RecalculareTest, TheTotalsQueryNamesEveryBox)
{
    auto *w = open();
    const QString q = Frm_Recalculare_Sume::Interogare_Totaluri();
    EXPECT_TRUE(q.startsWith(QStringLiteral("SELECT COALESCE(SUM(Valoare_Statistica_1),0)")));
    EXPECT_TRUE(q.endsWith(QStringLiteral(" MAX(Deduceri_Curs_1) AS Deduceri_Curs FROM Articole_3")));
    // Five totals and four elements of four boxes each: 5 + 16 = 21. Together with the loops
    // below, this shows that each alias has its box and none is left over. The total of the stored
    // elements has no alias of its own.
    EXPECT_EQ(q.count(QStringLiteral(" AS ")), 21);
    for (QLineEdit *box : {w->Val_Fact_Suma_Valuta, w->Val_Fact_Moneda, w->Val_Fact_Curs, w->Val_Fact_Suma_Lei,
                           w->Valoare_Statistica})
        EXPECT_TRUE(q.contains(QStringLiteral(" AS ") + box->objectName())) << box->objectName().toStdString();
    for (const Rand &r : w->Elemente)
        for (QLineEdit *box : {r.Suma_Valuta, r.Moneda, r.Curs, r.Suma_Lei})
            EXPECT_TRUE(q.contains(QStringLiteral(" AS ") + box->objectName())) << box->objectName().toStdString();
}

// ---------------------------------------------------------------- the press

TEST_F(RecalculareTest, PressingSpreadsClosesAndOpensTheSheetsEditor)
{
    sheet1(100, 500, 550);
    auto *w = open();
    // 10 x 5 = 50 lei is exactly the difference of 550 - 500, so the single article takes the full
    // amount and the rounding pass has nothing to add.
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("10"));
    typeAndLeave(w->Elemente[Freight].Curs, QStringLiteral("5"));
    EXPECT_TRUE(ok(w));
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    click(w->CmdRecalculeaza);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Information);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Recalculare_Sume>());
    EXPECT_FALSE(platform::Forms::isLoaded(QStringLiteral("Frm_bara_progres")));
    auto *foi = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(foi, nullptr);
    EXPECT_TRUE(foi->isVisible());
    EXPECT_EQ(foi->Val_Incarc_Ext_valuta[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(foi->Val_Incarc_Ext_Lei[0]->text(), QStringLiteral("50"));
    // The currency box was never touched, so its initial RON is what gets stored.
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Moneda_1")), Variant("RON"));
}

TEST_F(RecalculareTest, AnOpenSheetsEditorStoresFirstAndShowsTheNewValues)
{
    importa(QStringLiteral("sad_4_articole.txt"));
    auto *foi = platform::Forms::get<Frm_Pagini_Restul>();
    foi->showModeless();
    ASSERT_TRUE(activate(foi));
    // Both boxes are edited in the open sheets editor and not yet saved when the button is
    // pressed. The description must be stored before the spreading, or reopening the sheets would
    // lose it; the freight amount is overwritten by the spreading afterwards.
    typeInto(foi->Descriere[1], QStringLiteral("Monitor corectat"));
    typeInto(foi->Val_Incarc_Ext_valuta[0], QStringLiteral("999"));   // replaced by the spreading

    auto *w = open();
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("40"));
    typeAndLeave(w->Elemente[Freight].Curs, QStringLiteral("5"));
    dialogs->answerMessage();
    click(w->CmdRecalculeaza);
    EXPECT_EQ(dialogs->messageTexts(), QStringList{QStringLiteral("Redistribuire Terminata")});

    // The editor is looked up again after the press; the checks below go through this pointer and
    // not through the earlier one.
    auto *nou = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(nou, nullptr);
    EXPECT_EQ(sheet(1, QStringLiteral("Descriere_articol_2")), Variant("Monitor corectat"));
    // 2000 of 2230 EUR: 35.87 EUR, 179.37 lei, then the pass adds 20.63 lei of
    // the first article's 200 difference.
    EXPECT_EQ(nou->Val_Incarc_Ext_Lei[0]->text(), platform::numberText(sheet(1, "Incarc_Ext_Suma_Lei_1").number()));
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Suma_Lei_1")), Variant(200.0));
    // 200 lei at a rate of 5 give 40 in currency, so the currency amount follows the lei after the
    // pass instead of staying at 35.87.
    EXPECT_EQ(nou->Val_Incarc_Ext_valuta[0]->text(), QStringLiteral("40"));
    EXPECT_EQ(textOf(nou->Descriere[1]), QStringLiteral("Monitor corectat"));
}

TEST_F(RecalculareTest, AFailedRunSaysSoAndChangesNothing)
{
    sheet1(100, 500, 560);
    // Lei are stored with a rate of 0. Working out a currency amount means dividing lei by the
    // rate, which is impossible here, so the run has to stop.
    Conexiune_Principala.execute(
        QStringLiteral("UPDATE Articole_3 SET Incarc_Ext_Suma_Lei_1 = 10, Incarc_Ext_Curs_1 = 0"));
    // Both values are joined into one text, so a single comparison afterwards covers the amount
    // and the rate.
    const Variant before = scalar(QStringLiteral("SELECT Incarc_Ext_Suma_Lei_1 || '/' || Incarc_Ext_Curs_1 FROM Articole_3"));
    auto *w = open();
    typeAndLeave(w->Elemente[Other].Suma_Valuta, QStringLiteral("5"));
    dialogs->answerMessage();
    click(w->CmdRecalculeaza);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    const platform::DialogRequest &m = dialogs->requests()[0];
    EXPECT_EQ(m.text, QStringLiteral("Redistribuirea nu a fost facuta: sumele DVV-ului au ramas cele de dinainte.\r\n"
                                     "Caseta \"2.Incarcatura Externa - Curs\" are cursul 0 pe pagina 1 (articolele 1;), "
                                     "coloana 1: suma in valuta nu se poate calcula."));
    EXPECT_EQ(m.title, QStringLiteral("EROARE"));
    EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    // The 5 lei typed for other costs must not be in the table: either every change of a run is
    // kept or none is.
    EXPECT_TRUE(sheet(1, QStringLiteral("Alte_Cost_Suma_Lei_1")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Incarc_Ext_Suma_Lei_1 || '/' || Incarc_Ext_Curs_1 FROM Articole_3")), before);
    // An open transaction would hold back later writes on this shared connection, so a failed run
    // must end its own.
    EXPECT_FALSE(Conexiune_Principala.inTransaction());
    EXPECT_FALSE(platform::Forms::isLoaded(QStringLiteral("Frm_bara_progres")));
    // The sheets editor opens after a failure too, showing the sheets as they were before.
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
}

TEST_F(RecalculareTest, NothingToSpreadStillEndsWithTheMessage)
{
    Conexiune_Principala.execute(QStringLiteral("DELETE FROM Articole_3"));
    auto *w = open();
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("50"));
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    click(w->CmdRecalculeaza);
    // The 50 has no article to go to, and the spreading must not create a sheet for it.
    EXPECT_EQ(count(QStringLiteral("Articole_3")), 0);
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
}

TEST_F(RecalculareTest, AnEmptiedRateIsSpreadAtOneAndLettersAreLeftAlone)
{
    sheet1(100, 500, 600);
    auto *w = open();
    // Freight with its rate box emptied: the window shows 10 lei at a rate of
    // 1, and that is what is spread. Insurance with letters for its amount:
    // no number, left alone. Other costs 90 at 1: spread. The one article
    // takes all of T = 100: freight 10 in currency and in lei, other costs 90;
    // 500 + 10 + 90 = 600 leaves the pass nothing to add.
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("10"));
    typeAndLeave(w->Elemente[Freight].Curs, QString());
    EXPECT_EQ(w->Elemente[Freight].Suma_Lei->text(), QStringLiteral("10"));
    typeAndLeave(w->Elemente[Insurance].Suma_Valuta, QStringLiteral("zece"));
    typeAndLeave(w->Elemente[Other].Suma_Valuta, QStringLiteral("90"));
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    click(w->CmdRecalculeaza);
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Suma_Valuta_1")), Variant(10.0));
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Suma_Lei_1")), Variant(10.0));
    // The rate is written as 1 although its box was empty, so the stored currency amount, rate and
    // lei agree with each other.
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Curs_1")), Variant(1.0));
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Rata_1")), Variant(1.0));
    EXPECT_EQ(sheet(1, QStringLiteral("Incarc_Ext_Moneda_1")), Variant("RON"));
    // An element that cannot be read is skipped whole: neither its amount nor the RON shown in its
    // currency box reaches the sheet.
    EXPECT_TRUE(sheet(1, QStringLiteral("Asig_Ext_Suma_Lei_1")).isNull());
    EXPECT_TRUE(sheet(1, QStringLiteral("Asig_Ext_Moneda_1")).isNull());
    EXPECT_EQ(sheet(1, QStringLiteral("Alte_Cost_Suma_Lei_1")), Variant(90.0));
    EXPECT_EQ(sheet(1, QStringLiteral("Alte_Cost_Suma_Valuta_1")), Variant(90.0));
    // The statistical value is only read as the target for the pass; spreading leaves it as it
    // was.
    EXPECT_EQ(sheet(1, QStringLiteral("Valoare_Statistica_1")), Variant(600.0));
}

TEST_P(RecalculareLocaleTest, AnEmptiedRateBoxOverTheFixtureSad)
{
    // Four articles of 1200, 350, 87.50 and 612.50 EUR (T = 2250) at 4.975:
    // invoice 5970, 1741.25, 435.31, 3047.19 lei; statistical 6527.73,
    // 1903.92, 480.00, 3331.86.
    QFile f(QStringLiteral(CORVANE_TEST_DATA "/editing/data/sad_redistribuire.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    sad_import::Setari_Import setari;
    // The import gets the same separator setting as the window, so the file's amounts are handled
    // consistently in both runs.
    setari.Separator_Zecimal_Diferit = GetParam() != '.';
    // The result must be Scris, meaning the articles are in the table; the amounts expected below
    // make no sense otherwise.
    ASSERT_EQ(sad_import::Importa_SAD(Conexiune_Principala, f.readAll(), QStringLiteral("sad_redistribuire.txt"), setari)
                  .stare,
              sad_import::Rezultat_Import::Stare::Scris);
    auto *w = open();
    // Freight 150 EUR at 4.975 (746.25 lei); other costs 200 RON with the
    // rate box emptied, which the window shows as 200 lei.
    typeAndLeave(w->Elemente[Freight].Suma_Valuta, QStringLiteral("150"));
    typeAndLeave(w->Elemente[Freight].Curs, u("4.975"));
    typeAndLeave(w->Elemente[Other].Suma_Valuta, QStringLiteral("200"));
    typeAndLeave(w->Elemente[Other].Curs, QString());
    EXPECT_EQ(w->Elemente[Other].Suma_Lei->text(), QStringLiteral("200"));
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    click(w->CmdRecalculeaza);

    // By hand, shares rounded half to even:
    //   other costs (rate 1): 200 x 1200/2250 = 106.666.. -> 106.67;
    //     x 350/2250 = 31.111.. -> 31.11; x 87.5/2250 = 7.777.. -> 7.78;
    //     x 612.5/2250 = 54.444.. -> 54.44, in currency and in lei alike;
    //   freight in lei: 746.25 x 1200/2250 = 398.00; 116.0833.. -> 116.08;
    //     29.0208.. -> 29.02; 203.1458.. -> 203.15;
    //   the pass gives freight what the article still lacks:
    //     6527.73 - (5970 + 398.00 + 106.67) = 53.06 -> 451.06 lei, 451.06 / 4.975 = 90.666.. -> 90.67 EUR
    //     1903.92 - (1741.25 + 116.08 + 31.11) = 15.48 -> 131.56 lei, 26.443.. -> 26.44 EUR
    //     480.00 - (435.31 + 29.02 + 7.78) = 7.89 -> 36.91 lei, 7.419.. -> 7.42 EUR
    //     3331.86 - (3047.19 + 203.15 + 54.44) = 27.08 -> 230.23 lei, 46.277.. -> 46.28 EUR
    // (Left out, other costs would have gone to freight: 557.73 lei on article 1.)
    struct Asteptat {
        int ordonare, slot;
        double altele, freightLei, freightValuta;
    };
    // Three slots fit on a sheet, so the fourth article is slot 1 of the sheet with ordonare 4.
    // The trace number turns this back into the article's number: 1 + 3 - 1 = 3 for the third, 4 +
    // 1 - 1 = 4 for the fourth.
    const Asteptat art[] = {
        {1, 1, 106.67, 451.06, 90.67},
        {1, 2, 31.11, 131.56, 26.44},
        {1, 3, 7.78, 36.91, 7.42},
        {4, 1, 54.44, 230.23, 46.28},
    };
    for (const Asteptat &a : art) {
        SCOPED_TRACE(a.ordonare + a.slot - 1);
        const QString n = QString::number(a.slot);
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Alte_Cost_Suma_Lei_") + n), Variant(a.altele));
        // At a rate of 1 the currency amount equals the lei amount, hence one expected value for
        // both columns.
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Alte_Cost_Suma_Valuta_") + n), Variant(a.altele));
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Alte_Cost_Curs_") + n), Variant(1.0));
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Alte_Cost_Moneda_") + n), Variant("RON"));
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Incarc_Ext_Suma_Lei_") + n), Variant(a.freightLei));
        // The currency amount is derived from the lei after the pass, not from the share of the
        // 150 EUR: article 1 would have 80 by its share and has 90.67.
        EXPECT_EQ(sheet(a.ordonare, QStringLiteral("Incarc_Ext_Suma_Valuta_") + n), Variant(a.freightValuta));
    }
}
