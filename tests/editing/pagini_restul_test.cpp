// The sheets editor driven as a user drives it: keys, clicks and focus, on a DVV
// that the real import wrote, with the rows checked in the database.
#include "EditorFixture.h"
#include "support/DatabaseLock.h"

#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "printing/Frm_selectie_tiparire.h"

#include <QLabel>

#include <cmath>

using namespace editingtest;
using platform::MsgResult;

namespace {

// Shared base for the sheet tests. The helpers keep to what a user could do (open the window,
// press keys), except setSheet, which writes to the table directly so that a test can play the
// part of another writer.
class SheetsTest : public EditorTest {
protected:
    // Whatever the window reads while it opens, such as the imported rows or Mod_Manual, has to be
    // set before this call. A failed activation is recorded but does not end the test, because an
    // ASSERT cannot be used in a function that returns a value.
    Frm_Pagini_Restul *open()
    {
        auto *w = platform::Forms::get<Frm_Pagini_Restul>();
        w->showModeless();
        EXPECT_TRUE(activate(w));
        return w;
    }
    // The boxes form arrays whose members are found by object name: box(w, "Rata_Deduceri", 2)
    // looks for the child named "Rata_Deduceri(2)". The index counts from 0, while the column
    // names in the table count from 1.
    QLineEdit *box(Frm_Pagini_Restul *w, const char *array, int index)
    {
        return child<QLineEdit>(w, QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index));
    }
    // Sets a sheet's values behind the editor's back.
    void setSheet(int ordonare, const QString &column, const Variant &value)
    {
        // A placeholder can stand for a value but not for a column name, so the column is spliced
        // in as a quoted identifier while the value and the order number are bound.
        Conexiune_Principala.execute(QStringLiteral("UPDATE Articole_3 SET \"%1\" = ? WHERE ordonare = ?").arg(column),
                                     {value, ordonare});
    }
    // The key goes to the widget that holds the focus, as a real key press would, and to the
    // window itself when nothing has the focus. Page keys are therefore tested from inside
    // whichever box the test left active.
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k, mods);
    }
};

// Runs its tests once per decimal separator; the parameter is the separator character itself.
class SheetsLocaleTest : public SheetsTest, public ::testing::WithParamInterface<char> {
protected:
    // The base fixture is set up first and the separator is pinned after it, before a test body
    // opens a window or formats a number.
    void SetUp() override
    {
        SheetsTest::SetUp();
        separator(QLatin1Char(GetParam()));
    }
    // A number as the user types it under the pinned separator.
    static QString typed(const char *withPoint)
    {
        // Tests write their numbers with a point: typed("4.9757") stays as it is under '.', and
        // becomes "4,9757" under ','.
        return QString::fromLatin1(withPoint).replace(QLatin1Char('.'), QLatin1Char(GetParam()));
    }
};

} // namespace

TEST_F(SheetsTest, OpensOnTheFirstSheetOfTheImportedDvv)
{
    // Seven articles at three to a sheet give three sheets: 1 to 3, 4 to 6, and 7 alone. Their
    // rows have the order numbers 1, 4 and 7, which is why other tests look up sheet(4, ...) for
    // the second sheet.
    importa();
    auto *w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Declaratie de valoare in vama - pagini complementare    Fisier: "
                                           "sad_7_articole.txt"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(textOf(w->Aricole), QStringLiteral("1;2;3;"));
    EXPECT_EQ(QApplication::focusWidget(), w->Descriere[0]);
    EXPECT_EQ(w->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // Every box shows its column of the first sheet; numbers in the user's format.
    for (int k = 0; k < 3; ++k) {
        const QString slot = QString::number(k + 1);
        // Line breaks are CR LF in the table and a single LF in the text box, so the stored text
        // is converted before the two are compared.
        EXPECT_EQ(textOf(w->Descriere[size_t(k)]),
                  sheet(1, "Descriere_articol_" + slot).text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The expected text comes from the formatter instead of a fixed string, so this check
        // holds under whichever separator is in force.
        EXPECT_EQ(w->Val_Factura_valuta[size_t(k)]->text(),
                  platform::numberText(sheet(1, "Val_Fact_Suma_Valuta_" + slot).number()));
        EXPECT_EQ(w->Moneda_Factura[size_t(k)]->text(), sheet(1, "Val_Fact_Moneda_" + slot).text());
        EXPECT_EQ(w->Valoare_Statistica[size_t(k)]->text(),
                  platform::numberText(sheet(1, "Valoare_Statistica_" + slot).number()));
    }
}

// No import is needed here: positions, captions and read-only flags belong to the form and not to
// the sheet it shows.
TEST_F(SheetsTest, ControlsStandWhereTheFormPlacesThem)
{
    auto *w = open();
    const QRect twips = platform::Screen::geometryTwips(box(w, "Rata_Deduceri", 2));
    // Positions snap to whole pixels of 15 twips. A height of 280 twips is 18.67 pixels, which
    // rounds to 19, and 19 * 15 reads back as 285. The second summand of the x position is the
    // shift of the third article's boxes.
    EXPECT_EQ(twips, QRect(3960 + 7200, 5970, 735, 285));   // 280 twips round to 19 px
    EXPECT_EQ(platform::Screen::geometryTwips(w->Valoare_Statistica[0]).topLeft(), QPoint(1920, 7200));
    EXPECT_EQ(platform::Screen::geometryTwips(w->CmdTipareste).topLeft(), QPoint(10440, 7800));
    EXPECT_EQ(w->CmdRecalculeaza->text(), QStringLiteral("Recalculeaza valorile"));
    EXPECT_EQ(w->CmdRecalculeaza->toolTip(), QStringLiteral("Recalculeaza valorile din pagina curenta"));
    EXPECT_EQ(w->CmdAdaugaPaginaNou->text(), QStringLiteral("Adauga pagina noua"));
    EXPECT_EQ(w->CmdPaginaPrima->text(), QStringLiteral("Vizualizare Pagina Primara"));
    EXPECT_EQ(w->CmdTipareste->text(), QStringLiteral("Tipareste DVV-ul"));
    // The four captions are "<<", "<", ">" and ">>", compared as one joined string.
    EXPECT_EQ(w->CmdFirst->text() + w->CmdPrevious->text() + w->CmdNext->text() + w->CmdLast->text(),
              QStringLiteral("<<<>>>"));
    // The lei amount is a computed result and closed to typing. The statistical value is closed
    // for the first article but open for the second and third.
    EXPECT_TRUE(w->Val_Factura_Lei[1]->isReadOnly());
    EXPECT_TRUE(w->Valoare_Statistica[0]->isReadOnly());
    EXPECT_FALSE(w->Valoare_Statistica[1]->isReadOnly());
    EXPECT_FALSE(w->Valoare_Statistica[2]->isReadOnly());
    EXPECT_FALSE(w->Curs_factura[0]->accessibleName().isEmpty());
}

namespace {
// Position after each key, from the first of three sheets.
struct KeyMove {
    // One step of a walk, not a case of its own: it starts on the sheet where the step before it
    // ended, so the order of the rows matters.
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *after;
};
} // namespace

TEST_F(SheetsTest, PageKeysMoveAndStopAtBothEnds)
{
    importa();
    auto *w = open();
    // The walk goes 1, 1, 2, 3, 3, 1, 3, 2, 1. Both ends are tried with a plain key, and Ctrl with
    // Shift is pressed on the last sheet, where a step back (2) and a jump to the first (1) give
    // different results.
    const KeyMove moves[] = {
        {Qt::Key_PageUp, Qt::NoModifier, "1 of 3"},           // before the first: back to it
        {Qt::Key_PageDown, Qt::NoModifier, "2 of 3"},
        {Qt::Key_PageDown, Qt::ShiftModifier, "3 of 3"},      // Shift changes nothing
        {Qt::Key_PageDown, Qt::NoModifier, "3 of 3"},         // past the last: stays
        {Qt::Key_PageUp, Qt::ControlModifier, "1 of 3"},      // Ctrl alone: to the first
        {Qt::Key_PageDown, Qt::ControlModifier, "3 of 3"},    // Ctrl alone: to the last
        {Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier, "2 of 3"},   // not Ctrl alone
        {Qt::Key_PageUp, Qt::AltModifier, "1 of 3"},
    };
    for (const KeyMove &m : moves) {
        key(w, m.key, m.mods);
        EXPECT_EQ(w->Label5->text(), QString::fromLatin1(m.after));
    }
    // The walk ended on the first sheet, so this jump also checks that the boxes of articles
    // missing from the last sheet are cleared instead of keeping the old values.
    key(w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(textOf(w->Aricole), QStringLiteral("7;"));
    EXPECT_EQ(w->Val_Factura_valuta[1]->text(), QString());   // the last sheet holds one article
}

TEST_F(SheetsTest, ButtonsMoveAsTheKeysDo)
{
    importa();
    auto *w = open();
    click(w->CmdNext);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    click(w->CmdLast);
    // A second move past the end has to leave the editor on the last sheet; the first and previous
    // buttons below are tried in the same way at the other end.
    click(w->CmdNext);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("3 of 3"));
    click(w->CmdFirst);
    click(w->CmdPrevious);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(textOf(w->Aricole), QStringLiteral("1;2;3;"));
}

TEST_P(SheetsLocaleTest, EditsAreStoredWhenTheSheetIsLeft)
{
    importa();
    auto *w = open();
    // One box of each kind is edited: a number, a short text and a description of several lines.
    // The three lie in different articles, so a mix-up of columns between articles would show.
    typeInto(w->Curs_factura[0], typed("4.9757"));
    typeInto(w->Moneda_Incarc_ext[2], QStringLiteral("USD"));
    typeInto(w->Descriere[1], QStringLiteral("Piese"));
    QTest::keyClick(w->Descriere[1], Qt::Key_Return);   // a new line, not the next box
    QTest::keyClicks(w->Descriere[1], QStringLiteral("de schimb"));
    EXPECT_EQ(QApplication::focusWidget(), w->Descriere[1]);
    // Leaving the sheet is what stores it; no save command is given.
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(sheet(1, "Val_Fact_Curs_1"), Variant(4.9757));
    EXPECT_EQ(sheet(1, "Incarc_Ext_Moneda_3"), Variant("USD"));
    // The line break typed with Return reaches the table as CR LF, the form that imported
    // descriptions have too.
    EXPECT_EQ(sheet(1, "Descriere_articol_2"), Variant("Piese\r\nde schimb"));
    key(w, Qt::Key_PageUp);
    // Coming back shows the stored values, the number again with the user's separator and the line
    // break again as a single LF.
    EXPECT_EQ(w->Curs_factura[0]->text(), typed("4.9757"));
    EXPECT_EQ(textOf(w->Descriere[1]), QStringLiteral("Piese\nde schimb"));
}

// Guards against an editor that writes back the whole row, which would overwrite columns changed
// by someone else since the sheet was read.
TEST_P(SheetsLocaleTest, OnlyTheEditedColumnsAreWritten)
{
    importa();
    auto *w = open();
    // Another window changes the sheet meanwhile; the editor writes only what
    // was typed into it, so the other change survives.
    setSheet(1, "Asig_Suma_Valuta_2", 12.5);
    typeInto(w->Curs_Asig[0], typed("1.5"));
    click(w->CmdNext);
    EXPECT_EQ(sheet(1, "Asig_Ext_Curs_1"), Variant(1.5));
    EXPECT_EQ(sheet(1, "Asig_Suma_Valuta_2"), Variant(12.5));
}

namespace {

// One article's recomputation: boxes typed (amount, rate, unit per element,
// with "." standing for the user's separator), lei boxes and statistical value expected.
struct Recompute {
    // Lets googletest print a failing case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const Recompute &c, std::ostream *os) { *os << c.name; }
    const char *name;
    // Number of decimals the results are rounded to; it is put into RotZecStatistic before the
    // window opens.
    int decimals;
    // The three texts are amount, rate and unit, and the lei value is amount * rate / unit,
    // rounded. An empty text means that the box is emptied.
    const char *invoice[3];
    const char *freight[3];
    const char *deductions[3];
    const char *leiInvoice;
    const char *leiFreight;
    const char *leiOthers;   // insurance and other costs
    const char *leiDeductions;
    // Invoice plus freight plus insurance and other costs, less the deductions, for example 490 -
    // 50 = 440.
    const char *statistic;
};

// With a unit of 100, 250 * 4.9 / 100 = 12.25. With no decimals, 100.4 * 4.9 = 491.96 gives 492
// and 10 * 4.95 = 49.5 gives 50, together 542. The value 0.125 is exact in binary, so it is a true
// half: it must become 0.13, where rounding to even would give 0.12.
const Recompute Recomputations[] = {
    {"invoice only", 2, {"100", "4.9", "1"}, {"", "", ""}, {"", "", ""}, "490", "0", "0", "0", "490"},
    {"unit of 100", 2, {"250", "4.9", "100"}, {"", "", ""}, {"", "", ""}, "12.25", "0", "0", "0", "12.25"},
    {"empty unit divides by 1", 2, {"250", "4.9", ""}, {"", "", ""}, {"", "", ""}, "1225", "0", "0", "0", "1225"},
    {"zero unit divides by 1", 2, {"250", "4.9", "0"}, {"", "", ""}, {"", "", ""}, "1225", "0", "0", "0", "1225"},
    {"empty rate gives 0", 2, {"250", "", "1"}, {"", "", ""}, {"", "", ""}, "0", "0", "0", "0", "0"},
    {"half away from zero", 2, {"0.125", "1", "1"}, {"", "", ""}, {"", "", ""}, "0.13", "0", "0", "0", "0.13"},
    {"negative half", 2, {"-0.125", "1", "1"}, {"", "", ""}, {"", "", ""}, "-0.13", "0", "0", "0", "-0.13"},
    {"whole numbers", 0, {"100.4", "4.9", "1"}, {"10", "4.95", "1"}, {"", "", ""}, "492", "50", "0", "0", "542"},
    {"deduction taken off", 2, {"100", "4.9", "1"}, {"", "", ""}, {"50", "1", "1"}, "490", "0", "0", "50", "440"},
    {"freight added", 2, {"100", "4.9", "1"}, {"20", "4.9", "1"}, {"", "", ""}, "490", "98", "0", "0", "588"},
};

// The parameter pairs a row of the table with a separator, so the arithmetic is checked together
// with the reading and writing of numbers in both conventions.
class RecomputeTest : public SheetsTest, public ::testing::WithParamInterface<std::tuple<Recompute, char>> {};

} // namespace

TEST_P(RecomputeTest, RecomputesTheLeiAmountsAndTheStatisticalValue)
{
    const auto &[c, sep] = GetParam();
    separator(QLatin1Char(sep));
    // Set before the window is opened, as is the separator above.
    RotZecStatistic = std::uint8_t(c.decimals);
    importa();
    auto *w = open();
    // The separator is copied by an init capture, because in C++17 a lambda cannot capture a
    // structured binding by its name.
    auto user = [sep = sep](const char *text) {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLatin1Char(sep));
    };
    // The second article is used: index 1 in the box arrays, suffix _2 in the column names.
    const int k = 1;
    // These nine boxes are typed even when the text is empty, so that imported values do not enter
    // the sum. Insurance and other costs are left as the import filled them.
    typeInto(w->Val_Factura_valuta[k], user(c.invoice[0]));
    typeInto(w->Curs_factura[k], user(c.invoice[1]));
    typeInto(w->Rata_factura[k], user(c.invoice[2]));
    typeInto(w->Val_Incarc_Ext_valuta[k], user(c.freight[0]));
    typeInto(w->Curs_Incarc_Ext[k], user(c.freight[1]));
    typeInto(w->Rata_Incarc_Ext[k], user(c.freight[2]));
    typeInto(w->Val_Deduceri_valuta[k], user(c.deductions[0]));
    typeInto(w->Curs_Deduceri[k], user(c.deductions[1]));
    typeInto(w->Rata_Deduceri[k], user(c.deductions[2]));
    click(w->CmdRecalculeaza);
    EXPECT_EQ(w->Val_Factura_Lei[k]->text(), user(c.leiInvoice)) << c.name;
    EXPECT_EQ(w->Val_Incarc_Ext_Lei[k]->text(), user(c.leiFreight)) << c.name;
    EXPECT_EQ(w->Val_Asig_Lei[k]->text(), user(c.leiOthers)) << c.name;
    EXPECT_EQ(w->Val_Alte_Cost_Lei[k]->text(), user(c.leiOthers)) << c.name;
    EXPECT_EQ(w->Val_Deduceri_Lei[k]->text(), user(c.leiDeductions)) << c.name;
    EXPECT_EQ(w->Valoare_Statistica[k]->text(), user(c.statistic)) << c.name;
    // The recompute stores the sheet.
    const double expected = QString::fromLatin1(c.statistic).toDouble();
    EXPECT_EQ(sheet(1, "Valoare_Statistica_2"), Variant(expected)) << c.name;
    EXPECT_EQ(sheet(1, "Val_Fact_Suma_Lei_2"), Variant(QString::fromLatin1(c.leiInvoice).toDouble())) << c.name;
    // No message was queued, and an ordinary recompute has to finish without raising one.
    EXPECT_TRUE(dialogs->requests().empty());
}

// Ten rows with two separators make twenty tests.
INSTANTIATE_TEST_SUITE_P(Cases, RecomputeTest,
                         ::testing::Combine(::testing::ValuesIn(Recomputations), ::testing::Values('.', ',')),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so "unit
                             // of 100" becomes "unit_of_100_point" or "unit_of_100_comma".
                             QString n = QString::fromLatin1(std::get<0>(info.param).name);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return (n + (std::get<1>(info.param) == '.' ? "_point" : "_comma")).toStdString();
                         });

TEST_F(SheetsTest, AnEmptyInvoiceAmountEmptiesTheArticlesLeiBoxes)
{
    importa();
    auto *w = open();
    // A freight amount is present on purpose: without an invoice amount it must not yield a lei
    // value or a statistical value of its own.
    typeInto(w->Val_Incarc_Ext_valuta[0], QStringLiteral("30"));
    typeInto(w->Val_Factura_valuta[0], QString());
    click(w->CmdRecalculeaza);
    // The results become empty, not "0", and are stored as NULL. This differs from an empty rate,
    // which gives 0.
    for (QLineEdit *b : {w->Val_Factura_Lei[0], w->Val_Incarc_Ext_Lei[0], w->Val_Asig_Lei[0], w->Val_Alte_Cost_Lei[0],
                         w->Val_Deduceri_Lei[0], w->Valoare_Statistica[0]})
        EXPECT_EQ(b->text(), QString()) << b->objectName().toStdString();
    EXPECT_TRUE(sheet(1, "Valoare_Statistica_1").isNull());
    EXPECT_TRUE(sheet(1, "Val_Fact_Suma_Lei_1").isNull());
    EXPECT_TRUE(sheet(1, "Val_Fact_Suma_Valuta_1").isNull());
}

TEST_F(SheetsTest, ARateThatIsNoNumberStopsItsArticleAndIsReported)
{
    importa();
    auto *w = open();
    // The three articles start with the same valid figures, 100 * 2 / 1 = 200, so any difference
    // afterwards comes from the one rate that is spoilt below.
    for (int k = 0; k < 3; ++k) {
        typeInto(w->Val_Factura_valuta[k], QStringLiteral("100"));
        typeInto(w->Curs_factura[k], QStringLiteral("2"));
        typeInto(w->Rata_factura[k], QStringLiteral("1"));
    }
    // Taken before the recompute, to show that the article with the bad rate keeps its old results
    // and is neither cleared nor set to 0.
    const QString before = w->Val_Factura_Lei[1]->text();
    const QString statBefore = w->Valoare_Statistica[1]->text();
    typeInto(w->Curs_factura[1], QStringLiteral("doi"));
    // The answer is queued before the click because the message appears, and waits, while the
    // click is being handled.
    dialogs->answerMessage();
    click(w->CmdRecalculeaza);
    // The articles before and after the bad one are still computed, so the error does not end the
    // loop over the articles.
    EXPECT_EQ(w->Valoare_Statistica[0]->text(), QStringLiteral("200"));
    EXPECT_EQ(w->Valoare_Statistica[2]->text(), QStringLiteral("200"));
    EXPECT_EQ(w->Val_Factura_Lei[1]->text(), before);
    EXPECT_EQ(w->Valoare_Statistica[1]->text(), statBefore);
    // The table refuses the letters: the sheet is not stored, and the user hears
    // which box and why, the box named by its heading, its block and its article.
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Pagina curenta nu a fost salvata in baza de date:\r\nCaseta \"Curs\" de la \"1.Valoare "
                             "Facturata\" a articolului 2 primeste un numar; \"doi\" nu este un numar."));
    EXPECT_EQ(dialogs->requests().front().title, QStringLiteral("EROARE"));
    // Storing is all or nothing for a sheet: the valid 200 of article 1 is on the screen but not
    // yet in the table, because article 2 was refused.
    EXPECT_NE(sheet(1, "Valoare_Statistica_1"), Variant(200.0));
    // The named box has the focus, its text selected for the correction.
    EXPECT_EQ(QApplication::focusWidget(), w->Curs_factura[1]);
    EXPECT_EQ(w->Curs_factura[1]->selectedText(), QStringLiteral("doi"));
    // Moving on is refused the same way and keeps the sheet with what was typed.
    dialogs->answerMessage();
    // A second refusal needs a second queued answer. The editor stays on the sheet, so the typed
    // text is not lost.
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(w->Curs_factura[1]->text(), QStringLiteral("doi"));
    // Corrected, it goes in with everything else that was typed.
    typeInto(w->Curs_factura[1], QStringLiteral("3"));
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    // The value computed before the refusals is still pending and is stored along with the
    // corrected rate.
    EXPECT_EQ(sheet(1, "Valoare_Statistica_1"), Variant(200.0));
    EXPECT_EQ(sheet(1, "Val_Fact_Curs_2"), Variant(3.0));
}

TEST_P(SheetsLocaleTest, ANumberInTheOtherConventionIsReportedNotGuessed)
{
    importa();
    auto *w = open();
    // The separator that is not in force: "4,5" while the point is set, "4.5" while the comma is.
    // Reading it loosely could turn 4.5 into 45, so it has to be refused.
    const QString other = GetParam() == '.' ? QStringLiteral("4,5") : QStringLiteral("4.5");
    click(w->CmdNext);   // the second sheet: articles 4 to 6
    // On the second sheet, index 2 is article 6. The message must give the article's number in the
    // whole DVV, not its place on the sheet.
    typeInto(w->Rata_Asig[2], other);
    dialogs->answerMessage();
    click(w->CmdNext);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Pagina curenta nu a fost salvata in baza de date:\r\nCaseta \"Rata\" de la \"3.Valoare "
                             "Asigurare\" a articolului 6 primeste un numar; \"")
                  + other + QStringLiteral("\" nu este un numar."));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    // The row with order number 4 is the second sheet; its column for the third article stays NULL
    // after the refusal.
    EXPECT_TRUE(sheet(4, "Asig_Ext_Rata_3").isNull());
}

TEST_F(SheetsTest, ADescriptionLongerThanItsColumnIsReported)
{
    importa();
    auto *w = open();
    // One character more than the 255 that the column takes, so the limit itself is tested.
    const QString longText(256, QLatin1Char('x'));
    w->Descriere[2]->setFocus();
    w->Descriere[2]->selectAll();
    // Inserted in one piece, without a key event per character, so a length check tied to key
    // presses would miss it.
    w->Descriere[2]->insertPlainText(longText);   // pasted
    dialogs->answerMessage();
    // A jump to the last sheet is held back by the failed save just as a single step is, and the
    // text stays in the box uncut.
    key(w, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Pagina curenta nu a fost salvata in baza de date:\r\nDescrierea articolului 3 poate "
                             "avea cel mult 255 de caractere; textul dat are 256 de caractere."));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(textOf(w->Descriere[2]), longText);
}

// The last sheet holds article 7 alone, so two places are free. The editor shows that sheet
// instead of adding a row.
TEST_F(SheetsTest, AddingASheetWhenTheLastHasRoomChangesNothing)
{
    importa();
    auto *w = open();
    dialogs->expectMessage(Frm_Pagini_Restul::Mesaj_Loc_Pe_Ultima_Pagina);
    click(w->CmdAdaugaPaginaNou);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("MESAJ"));
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(count("Articole_3"), 3);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(textOf(w->Aricole), QStringLiteral("7;"));
}

namespace {

// The order number the last sheet has before the addition, and the one the new sheet must get.
struct AddCase {
    const char *name;
    Variant lastOrdonare;
    double expected;
    friend void PrintTo(const AddCase &c, std::ostream *os) { *os << c.name; }
};

class AddSheetTest : public SheetsTest, public ::testing::WithParamInterface<AddCase> {};

} // namespace

TEST_P(AddSheetTest, AddsASheetAfterAFullLastSheet)
{
    importa();
    // An invoice amount for the third article is enough to make the last sheet count as full. The
    // row is found by its order number 7, so this must run before the next statement changes that
    // number.
    setSheet(7, "Val_Fact_Suma_Valuta_3", 15.5);
    Conexiune_Principala.execute(QStringLiteral("UPDATE Articole_3 SET ordonare = ? WHERE ordonare = 7"),
                                 {GetParam().lastOrdonare});
    auto *w = open();
    // Adding a sheet reads the table again, so an edit still pending on the first sheet has to be
    // stored beforehand or it would be lost.
    typeInto(w->Moneda_Factura[0], QStringLiteral("CHF"));   // stored before the table is read again
    click(w->CmdAdaugaPaginaNou);
    EXPECT_TRUE(dialogs->requests().empty());
    // The new sheet is counted and shown at once, though its row reaches the table only when the
    // sheet is left.
    EXPECT_EQ(w->Label5->text(), QStringLiteral("4 of 4"));
    EXPECT_EQ(w->Val_Factura_valuta[2]->text(), QString());
    EXPECT_EQ(textOf(w->Aricole), QString());
    EXPECT_EQ(sheet(1, "Val_Fact_Moneda_1"), Variant("CHF"));
    // The new sheet goes in when it is left, with its order number.
    typeInto(w->Descriere[0], QStringLiteral("Articol adaugat"));
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(count("Articole_3"), 4);
    EXPECT_EQ(scalar("SELECT ordonare FROM Articole_3 WHERE Descriere_articol_1 = 'Articol adaugat'"),
              Variant(GetParam().expected));
    // A sheet added by hand has no article numbers and no source file, so both columns stay NULL.
    EXPECT_TRUE(scalar("SELECT articol FROM Articole_3 WHERE Descriere_articol_1 = 'Articol adaugat'").isNull());
    EXPECT_TRUE(scalar("SELECT Fisier_SAD FROM Articole_3 WHERE Descriere_articol_1 = 'Articol adaugat'").isNull());
    EXPECT_EQ(w->Label5->text(), QStringLiteral("3 of 4"));
}

// The new number is the last one plus one: 7 gives 8, and a missing number counts as 0 and gives
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, AddSheetTest,
                         ::testing::Values(AddCase{"after7", Variant(7), 8.0},
                                           AddCase{"emptyOrdonareCountsZero", Variant::null(), 1.0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SheetsTest, AnEmptyTableOpensOnANewSheetThatIsStoredOnLeaving)
{
    auto *w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Declaratie de valoare in vama - pagini complementare"));
    // The editor stands on a new sheet that is not counted yet, hence position 1 of 0. The first
    // key typed makes it a sheet that counts.
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 0"));
    EXPECT_EQ(textOf(w->Descriere[0]), QString());
    QTest::keyClick(w->Descriere[0], Qt::Key_A);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 1"));   // refreshed after every key
    // Unloading the window counts as leaving the sheet, so the new row is inserted here.
    platform::Forms::unload(w);
    EXPECT_EQ(count("Articole_3"), 1);
    EXPECT_EQ(scalar("SELECT Descriere_articol_1 FROM Articole_3"), Variant("a"));
}

TEST_F(SheetsTest, EnterMovesToTheNextBoxExceptInADescription)
{
    importa();
    auto *w = open();
    w->Curs_factura[0]->setFocus();
    QTest::keyClick(w->Curs_factura[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Rata_factura[0]);
    QTest::keyClick(w->Rata_factura[0], Qt::Key_Enter);
    // From the unit, Enter goes on to the freight amount and not to the computed lei box of the
    // invoice.
    EXPECT_EQ(QApplication::focusWidget(), w->Val_Incarc_Ext_valuta[0]);
    // The last box of article 1 leads to the description of article 2.
    w->Rata_Deduceri[0]->setFocus();
    QTest::keyClick(w->Rata_Deduceri[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Descriere[1]);
    // In a description Return belongs to the text: the focus stays and a line break is inserted.
    QTest::keyClick(w->Descriere[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Descriere[1]);
    EXPECT_TRUE(textOf(w->Descriere[1]).contains(QLatin1Char('\n')));
}

// Enter walks the fields as far as the buttons; a button is no field, and Enter
// presses it as Space does.
TEST_F(SheetsTest, EnterOnAButtonPressesIt)
{
    importa();
    auto *w = open();
    w->Aricole->setFocus();
    key(w, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->CmdPaginaPrima);
    // The focus is set directly, without a click, because a click would already move to the next
    // sheet.
    w->CmdNext->setFocus(Qt::TabFocusReason);
    key(w, Qt::Key_Return);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    // The button keeps the focus after it is pressed, so a repeated Enter goes on through the
    // sheets.
    EXPECT_EQ(QApplication::focusWidget(), w->CmdNext);
    // The keypad Enter is a different key in Qt and carries its own modifier, so it is tried apart
    // from Return.
    key(w, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("3 of 3"));
    w->CmdPaginaPrima->setFocus(Qt::TabFocusReason);
    key(w, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
}

TEST_F(SheetsTest, BoxesSelectTheirWholeTextOnFocusWhereTheFormSaysSo)
{
    importa();
    auto *w = open();
    // The box gets a known text, then the focus goes elsewhere, so that the next setFocus is a
    // real change of focus and not a call without effect.
    typeInto(w->Curs_factura[0], QStringLiteral("4.5"));
    w->Descriere[0]->setFocus(Qt::TabFocusReason);
    // The selection must also come when the focus arrives by mouse, not just by Tab.
    w->Curs_factura[0]->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w->Curs_factura[0]->selectedText(), QStringLiteral("4.5"));
    w->Val_Factura_Lei[0]->setFocus(Qt::TabFocusReason);
    // Computed lei boxes and descriptions do not select themselves. In a description a selection
    // would let the first key wipe out the whole text.
    EXPECT_EQ(w->Val_Factura_Lei[0]->selectedText(), QString());
    w->Descriere[0]->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->Descriere[0]->textCursor().hasSelection());
    // Typing into a box that selected itself replaces its text.
    w->Moneda_Factura[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->Moneda_Factura[1], QStringLiteral("GBP"));
    EXPECT_EQ(w->Moneda_Factura[1]->text(), QStringLiteral("GBP"));
}

TEST_F(SheetsTest, ManualModeSetsTheUnitsAndCopiesTheInvoiceCurrency)
{
    importa();
    // Manual mode is switched on before the window opens, since its first activation already sets
    // the units.
    Mod_Manual = true;
    auto *w = open();
    // Five blocks of three articles: fifteen unit boxes, each of which must show 1 whatever the
    // import stored.
    for (auto *array : {&w->Rata_factura, &w->Rata_Incarc_Ext, &w->Rata_Asig, &w->Rata_Alte_Cost, &w->Rata_Deduceri})
        for (QLineEdit *b : *array)
            EXPECT_EQ(b->text(), QStringLiteral("1")) << b->objectName().toStdString();
    typeInto(w->Rata_Asig[1], QStringLiteral("100"));
    // To another window of the program and back: the units are 1 again.
    ASSERT_TRUE(activate(main));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w->Rata_Asig[1]->text(), QStringLiteral("1"));
    typeInto(w->Moneda_Factura[0], QStringLiteral("JPY"));
    // Tab leaves the box, and leaving it is what copies the currency to the other two articles.
    QTest::keyClick(w->Moneda_Factura[0], Qt::Key_Tab);
    EXPECT_EQ(w->Moneda_Factura[1]->text(), QStringLiteral("JPY"));
    EXPECT_EQ(w->Moneda_Factura[2]->text(), QStringLiteral("JPY"));
    // Emptied, the empty text is copied as well.
    typeInto(w->Moneda_Factura[2], QString());
    // The click takes the focus from the emptied box, so the copying happens before the recompute
    // stores the sheet. It starts from the third article here, so the copy runs from whichever box
    // was edited.
    click(w->CmdRecalculeaza);
    EXPECT_EQ(w->Moneda_Factura[0]->text(), QString());
    // An emptied text counts as stored whether the column holds NULL or an empty string.
    EXPECT_TRUE(sheet(1, "Val_Fact_Moneda_2").isNull() || sheet(1, "Val_Fact_Moneda_2") == Variant(""));
    EXPECT_EQ(sheet(1, "Val_Fact_Rata_1"), Variant(1.0));
}

TEST_F(SheetsTest, AfterTheFirstPageAndBackManualModeIsOver)
{
    importa();
    Mod_Manual = true;
    auto *w = open();
    click(w->CmdPaginaPrima);
    // Going to the first page ends manual mode as well as closing this window; coming back does
    // not turn it on again.
    EXPECT_FALSE(Mod_Manual);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    auto *prima = platform::Forms::find<Frm_Pagini_Prima>();
    ASSERT_NE(prima, nullptr);
    ASSERT_TRUE(activate(prima));
    click(prima->Cmd_Restul_Paginilor);
    auto *again = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(activate(again));
    // A unit other than 1 and a currency of its own: manual mode would reset the first on
    // activation and copy the second on Tab, so both effects can be seen to be absent.
    typeInto(again->Rata_factura[0], QStringLiteral("100"));
    typeInto(again->Moneda_Factura[0], QStringLiteral("SEK"));
    QTest::keyClick(again->Moneda_Factura[0], Qt::Key_Tab);
    ASSERT_TRUE(activate(main));
    ASSERT_TRUE(activate(again));
    EXPECT_EQ(again->Rata_factura[0]->text(), QStringLiteral("100"));
    EXPECT_NE(again->Moneda_Factura[1]->text(), QStringLiteral("SEK"));
}

TEST_F(SheetsTest, SwitchingToTheFirstPageStoresTheSheet)
{
    importa();
    auto *w = open();
    // The edit is made on the second sheet, so a save that wrote to the first row whatever sheet
    // was shown would be found out.
    click(w->CmdNext);
    typeInto(w->Val_Asig_valuta[0], QStringLiteral("7.25"));
    click(w->CmdPaginaPrima);
    EXPECT_EQ(sheet(4, "Asig_Suma_Valuta_1"), Variant(7.25));
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
}

TEST_F(SheetsTest, PrintingStoresTheSheetAndClosesEveryOtherWindow)
{
    importa();
    // Stands for any other open window of the program, to show what printing closes.
    auto *other = platform::Forms::get<OtherStandIn>();
    other->showModeless();
    auto *w = open();
    typeInto(w->Val_Alte_Cost_valuta[1], QStringLiteral("3"));
    click(w->CmdTipareste);
    // The printout is made from the table, so the pending edit must be there before the print
    // window opens.
    EXPECT_EQ(sheet(1, "Alte_Cost_Suma_Valuta_2"), Variant(3.0));
    EXPECT_FALSE(platform::Forms::isLoaded<OtherStandIn>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
    EXPECT_EQ(Selectie_Tiparire, QStringLiteral("TOT"));
    auto *print = platform::Forms::find<Frm_selectie_tiparire>();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isVisible());
    EXPECT_EQ(print->Label1->text(), QStringLiteral("Tiparire tot DVV"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
}

TEST_F(SheetsTest, ClosingTheWindowStoresTheSheet)
{
    importa();
    auto *w = open();
    click(w->CmdLast);
    typeInto(w->Val_Deduceri_valuta[0], QStringLiteral("2"));
    // Takes the path of the window's close box, whereas other tests call Forms::unload; both have
    // to store the sheet.
    w->close();   // the close box
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    EXPECT_EQ(sheet(7, "Deduceri_Suma_Valuta_1"), Variant(2.0));
}

TEST_F(SheetsTest, ASheetOfAReplacedDvvIsReportedAndNotWrittenAgain)
{
    importa();
    auto *w = open();
    // The DVV is read in again while the editor is open: its rows are new rows.
    importa(QStringLiteral("sad_4_articole.txt"));
    // Joins order number and rate of the rows into one string to compare before and after.
    // COALESCE is needed because NULL makes the whole concatenation NULL, and group_concat skips
    // NULLs; a row 4 without a rate gives "4:".
    const auto before = scalar("SELECT group_concat(ordonare || ':' || COALESCE(Val_Fact_Curs_1, ''), ',') FROM Articole_3");
    typeInto(w->Curs_factura[0], QStringLiteral("9"));
    dialogs->answerMessage();
    key(w, Qt::Key_PageDown);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts().first(),
              QStringLiteral("Pagina curenta nu mai exista in baza de date (DVV-ul a fost intre timp sters sau "
                             "recitit).\r\nModificarile nu au fost salvate."));
    EXPECT_EQ(scalar("SELECT group_concat(ordonare || ':' || COALESCE(Val_Fact_Curs_1, ''), ',') FROM Articole_3"),
              before);
    EXPECT_EQ(count("Articole_3"), 2);
    // The user was told; the editor moves on and does not ask again.
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    // No further answer is queued, and unloading must not insert the lost sheet as a new row.
    platform::Forms::unload(w);
    EXPECT_EQ(count("Articole_3"), 2);
}

TEST_F(SheetsTest, AnEmptiedDvvIsReportedWhenTheEditorCloses)
{
    importa();
    auto *w = open();
    typeInto(w->Descriere[0], QStringLiteral("modificat"));
    // The row vanishes while an edit is pending. An update then matches nothing, which must be
    // reported and must not turn into an insert.
    Conexiune_Principala.execute(QStringLiteral("DELETE FROM Articole_3"));
    dialogs->answerMessage();
    platform::Forms::unload(w);
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_TRUE(dialogs->messageTexts().first().startsWith(QStringLiteral("Pagina curenta nu mai exista")));
    EXPECT_EQ(count("Articole_3"), 0);
}

TEST_F(SheetsTest, OpenedFromTheMainWindowItClosesTheOthers)
{
    importa();
    // Set beforehand to show that opening the sheets from the main window switches manual mode
    // off.
    Mod_Manual = true;
    auto *other = platform::Forms::get<OtherStandIn>();
    other->showModeless();
    main->Viz_restul_paginilor->trigger();
    EXPECT_FALSE(Mod_Manual);
    EXPECT_FALSE(platform::Forms::isLoaded<OtherStandIn>());
    auto *w = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
}

// Three tests use this fixture, so with two separators six are run.
INSTANTIATE_TEST_SUITE_P(Separators, SheetsLocaleTest, ::testing::Values('.', ','),
                         [](const auto &info) { return std::string(info.param == '.' ? "point" : "comma"); });

// However the program ends, an open editor keeps what was typed.
TEST_F(SheetsTest, EndingThroughTheMainWindowsCloseBoxStoresTheSheet)
{
    importa();
    auto *w = open();
    click(w->CmdNext);
    typeInto(w->Curs_Alte_Cost[2], QStringLiteral("5.5"));
    main->close();
    // The end of the program is recorded by the fixture instead of ending the test process, so the
    // database can still be read afterwards.
    EXPECT_EQ(forms.programEnds(), 1);
    EXPECT_EQ(sheet(4, "Alte_Cost_Curs_3"), Variant(5.5));
}

TEST_F(SheetsTest, EndingThroughIesireStoresBothEditorsOnce)
{
    importa();
    // Two editors are open at once, each with a pending edit in a different table, and one command
    // has to store both.
    auto *prima = platform::Forms::get<Frm_Pagini_Prima>();
    prima->showModeless();
    ASSERT_TRUE(activate(prima));
    typeInto(prima->ConditiaLivrare, QStringLiteral("DAP Arad"));
    auto *w = open();
    typeInto(w->Descriere[2], QStringLiteral("ultima editare"));
    main->Iesire->trigger();
    EXPECT_EQ(forms.programEnds(), 1);
    EXPECT_EQ(sheet(1, "Descriere_articol_3"), Variant("ultima editare"));
    EXPECT_EQ(page1("Conditia_Livrare"), Variant("DAP Arad"));
    // A second attempt to store either editor during the shutdown must not raise a message.
    EXPECT_TRUE(dialogs->requests().empty());
}

namespace {
// Gives the whole content of the file, or an empty array when it cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(SheetsTest, ADatabaseLockedByAnotherProgramKeepsTheWindowClosedUntilItIsFree)
{
    importa();
    // As after a start-up that found date.mdb locked.
    Conexiune_Principala.close();
    const QString path = folder.file(QStringLiteral("System/DataBase/date.mdb"));
    // Read before the lock is taken and again after it is released, so that the lock does not get
    // in the way of the reading.
    const QByteArray before = bytesOf(path);
    testsupport::DatabaseLock lock(path);
    // Without a held lock the rest would prove nothing, so the test ends here if it was not
    // obtained.
    ASSERT_TRUE(lock.held());
    dialogs->expectMessage(QStringLiteral("Baza de date DVV nu poate fi deschisa:\r\n") + path
                           + QStringLiteral("\r\nFisierul este blocat de alt program. Inchideti programul care il "
                                            "foloseste si incercati din nou."));
    main->Viz_restul_paginilor->trigger();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Restul>());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    lock.release();
    EXPECT_EQ(bytesOf(path), before);

    // The same command works once the file is free: it tries the connection anew, and no restart
    // is needed.
    main->Viz_restul_paginilor->trigger();
    auto *w = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    // Still the one message from the first attempt; the second raised none.
    EXPECT_EQ(dialogs->requests().size(), 1u);
}

TEST_F(SheetsTest, ABoxPutBackAfterARefusalIsNotWrittenWithTheRefusedAttempt)
{
    importa();
    auto *w = open();
    // The imported currency is remembered so that it can be typed back exactly as it was.
    const QString currency = w->Moneda_Asig[0]->text();
    typeInto(w->Moneda_Asig[0], QStringLiteral("ZZZ"));
    // The bad rate makes the whole save fail, and the currency typed with it is refused too.
    typeInto(w->Curs_Asig[0], QStringLiteral("x"));
    dialogs->answerMessage();
    click(w->CmdNext);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1 of 3"));
    // The user puts the currency back and mends the rate.
    typeInto(w->Moneda_Asig[0], currency);
    typeInto(w->Curs_Asig[0], QStringLiteral("2"));
    click(w->CmdNext);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(sheet(1, "Asig_Ext_Curs_1"), Variant(2.0));
    EXPECT_NE(sheet(1, "Asig_Ext_Moneda_1"), Variant("ZZZ"));
}
