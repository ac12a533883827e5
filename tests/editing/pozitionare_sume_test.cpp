/*
 * Drives the window that assigns form positions to customs sums as a user would, with clicks and
 * keys, and checks the grid, the lookup, the message boxes and the rows in the database. A
 * position is picked in the lookup, lands in the grid cell, and reaches the Pozitionare table when
 * the row is left or the window goes away, so cell() and stored() may differ in between. Callbacks
 * for the lookup and answers for message boxes have to be set up before the action that brings
 * them up. Fel_Comp selects the layout, and Param_Cautare carries the search from the grid to the
 * lookup.
 */
#include "PozitionareFixture.h"
#include "support/Fifo.h"
#include "support/RefusingRule.h"

#include "platform/Dialogs.h"
#include "printing/Frm_Setare_Margini.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QAction>

#include <QFile>
#include <QLabel>
#include <QToolButton>

using pozitionaretest::PozitionareTest;
using platform::DataGrid;

namespace {

class PozitionareSumeTest : public PozitionareTest {
protected:
    // Loading the form already reads the rows, so table changes a test needs must come before this
    // call. Showing it modeless returns control to the test, which can then send clicks and keys.
    Frm_Pozitionare_Sume *open()
    {
        Frm_Pozitionare_Sume *w = platform::Forms::get<Frm_Pozitionare_Sume>();
        w->showModeless();
        return w;
    }

    // Asks the database and not the grid, so an edit that is still pending in the current row does
    // not show here. The default of 3 is the layout these tests open the window in.
    QString stored(const QString &idAsy, int mod = 3)
    {
        return scalar("SELECT ID_DVV FROM Pozitionare WHERE ID_ASY = ? AND Mod = ?", {idAsy, mod}).text();
    }

    // The list's current code, read while the lookup is open.
    static QString lookupRow(Frm_CautareTabele *lookup)
    {
        // A marker is returned when no row is current, so that case cannot be mistaken for a row
        // with an empty code.
        return lookup->GridCautare->currentRow() < 0 ? QStringLiteral("<none>") : lookup->GridCautare->columnText(0);
    }
};

} // namespace

TEST_F(PozitionareSumeTest, ShowsTheRowsOfTheCurrentLayoutOnly)
{
    // Renames the sum in layout 3 alone. The layouts share sum names, so without this a grid that
    // showed another layout's rows could pass unnoticed.
    execute("UPDATE Pozitionare SET ID_ASY = 'Doar la 3' WHERE Mod = 3 AND ID_ASY = 'Deduceri'");
    Frm_Pozitionare_Sume *w = open();
    EXPECT_EQ(w->caption(), "Pozitionare SUME Asycuda pe formularul DVV");
    EXPECT_EQ(w->Label1->text(), "ATENTIE !!!  Aceasta setare este valabila doar pentru modul (tipul) de DVV : 3");

    DataGrid *grid = w->GridPozitionare;
    ASSERT_EQ(grid->columnCount(), 3);
    // Has to stop the test on failure, because the loop below reads exactly six rows.
    ASSERT_EQ(grid->model()->rowCount(), 6);
    QStringList sums;
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cell(grid, r, 2), "3");
        sums << cell(grid, r, 0);
    }
    EXPECT_TRUE(sums.contains("Doar la 3"));
    EXPECT_FALSE(sums.contains("Deduceri"));

    EXPECT_EQ(grid->columnCaption(0), "Suma Asycuda");
    EXPECT_EQ(grid->columnCaption(1), "Pozitie pe DVV");
    // The tolerance of 15 twips is one pixel at 96 dpi, which leaves room for a width rounded to
    // whole pixels.
    EXPECT_NEAR(grid->columnWidthTwips(0), 2500, 15);
    EXPECT_NEAR(grid->columnWidthTwips(1), 2500, 15);
    EXPECT_TRUE(grid->columnLocked(0));
    EXPECT_FALSE(grid->columnLocked(1));
    EXPECT_TRUE(grid->columnButton(1));
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(grid->allowAddNew());
    EXPECT_FALSE(grid->allowDelete());
    EXPECT_TRUE(Frm_Pozitionare_Sume::Conexiune().isOpen());
}

TEST_F(PozitionareSumeTest, TheLayoutSettingReachesTheQueryOnlyAsAWholeNumber)
{
    struct Case {
        QString felComp;
        int rows;        // -1: refused with a message
    };
    // Blanks around a number are accepted, so " 7 " gives the six rows of layout 7. The number 9
    // is valid but has no rows, which is an empty grid and not an error. Text that is not entirely
    // a whole number is refused, even when it begins with a digit.
    const Case cases[] = {
        {"3", 6}, {" 7 ", 6}, {"9", 0}, {"x", -1}, {"", -1}, {"3 OR 1=1", -1}, {"3; DELETE FROM Pozitionare", -1},
    };
    for (const Case &c : cases) {
        dialogs->clear();
        // An answer is queued only where a message is due; the other cases check that no message
        // came up at all.
        if (c.rows < 0)
            dialogs->answerMessage();
        Fel_Comp = c.felComp;
        // After a refusal the form is no longer loaded, so w is used only in the branch for
        // accepted values.
        Frm_Pozitionare_Sume *w = platform::Forms::get<Frm_Pozitionare_Sume>();
        if (c.rows < 0) {
            EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pozitionare_Sume>()) << c.felComp.toStdString();
            ASSERT_EQ(dialogs->requests().size(), 1u) << c.felComp.toStdString();
            const platform::DialogRequest &r = dialogs->requests()[0];
            EXPECT_EQ(r.text, "Pozitionarea sumelor nu poate fi deschisa.\r\nSetarea \"Fel tiparire complementare\" are "
                                  "valoarea \"" + c.felComp + "\", care nu este un numar.");
            EXPECT_EQ(r.title, "EROARE");
        } else {
            EXPECT_EQ(w->GridPozitionare->model()->rowCount(), c.rows) << c.felComp.toStdString();
            EXPECT_TRUE(dialogs->requests().empty());
            // A layout without rows gives an empty grid that cannot grow.
            if (c.rows == 0) {
                w->showModeless();
                QTest::keyClick(w->GridPozitionare, Qt::Key_Down);
                EXPECT_EQ(w->GridPozitionare->model()->rowCount(), 0);
                EXPECT_EQ(w->GridPozitionare->currentRow(), -1);
            }
            // Unloading makes the next get() build a new window, which reads the new Fel_Comp.
            platform::Forms::unload(w);
        }
    }
    // The count covers all layouts: 48 rows still present means that no setting text ran as SQL.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Pozitionare").text(), "48");
}

TEST_F(PozitionareSumeTest, ATypedPositionIsNotStoredButPickedInTheLookupOpenedOnIt)
{
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    ASSERT_EQ(cell(grid, 0, 0), "Valoare factura");
    QString openedOn;
    QString storedMeanwhile;
    // Registered before the typing, because the lookup opens and closes inside typeAndCommit. The
    // values are captured in locals since the state they describe is gone when that call returns.
    whenLookupShown([&](Frm_CautareTabele *lookup) {
        openedOn = lookupRow(lookup);
        storedMeanwhile = stored("Valoare factura");
        EXPECT_EQ(Param_Cautare.Text_Cautat, "17B");
        EXPECT_EQ(Param_Cautare.Sql_Cautare, "SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");
        // One column is copied back: column 0 of the lookup, the code, goes into column 1 of the
        // grid, the position. The typed "17b" is searched for as "17B".
        EXPECT_EQ(Param_Cautare.Nr_Coloane, 1);
        EXPECT_EQ(Param_Cautare.Col_Tinta[0], 1);
        EXPECT_EQ(Param_Cautare.Col_Sursa[0], 0);
        EXPECT_EQ(Param_Cautare.Grid_Tinta.data(), grid);
        EXPECT_EQ(lookup->GridCautare->columnCaption(1), "Pozitie_DVV");
        QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    });
    clickCell(grid, 0, 1);
    typeAndCommit(grid, "17b");
    EXPECT_EQ(openedOn, "17B");
    // While the lookup is open the table still holds the old position; the typed text has not been
    // written.
    EXPECT_EQ(storedMeanwhile, "11A");
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(cell(grid, 0, 1), "17B");
    EXPECT_EQ(grid->currentRow(), 0);

    // Stored when the row is left, in this layout's row only.
    clickCell(grid, 1, 1);
    EXPECT_EQ(stored("Valoare factura"), "17B");
    EXPECT_EQ(stored("Valoare factura", 0), "11A");
    // The comparison is case sensitive, so this shows that the typed spelling never reached the
    // table, only the code picked in the lookup.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Pozitionare WHERE ID_DVV = '17b'").text(), "0");
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(PozitionareSumeTest, ATextThatNoPositionBeginsWithOpensTheLookupWithoutARowAndTypingThereFindsOne)
{
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    QString openedOn;
    // Enter with no current row copies nothing; the cell keeps its position.
    whenLookupShown([&](Frm_CautareTabele *lookup) {
        openedOn = lookupRow(lookup);
        QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    });
    clickCell(grid, 2, 1);
    typeAndCommit(grid, "ab");
    EXPECT_EQ(openedOn, "<none>");
    EXPECT_EQ(cell(grid, 2, 1), "17B");

    // The same again, this time picking by typing in the lookup.
    whenLookupShown([&](Frm_CautareTabele *lookup) {
        QTest::keyClick(lookup->GridCautare, '1');
        QTest::keyClick(lookup->GridCautare, '9');
        // The keys typed in the list add up to one search text, so '1' then '9' look for 19 and
        // not for 9.
        EXPECT_EQ(lookup->Label2->text(), "In curs de cautare : 19");
        QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    });
    typeAndCommit(grid, "ab");
    EXPECT_EQ(cell(grid, 2, 1), "19");
    // The row has not been left, so unloading the window is what writes the pending 19.
    platform::Forms::unload(w);
    EXPECT_EQ(stored("Alte costuri"), "19");
}

TEST_F(PozitionareSumeTest, TheCellButtonOnAnEmptyPositionOpensTheLookupOnItsFirstRow)
{
    // Runs before open(), since the grid shows what was in the table when the window loaded.
    execute("UPDATE Pozitionare SET ID_DVV = NULL WHERE Mod = 3 AND ID_ASY = 'Asigurare'");
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    ASSERT_EQ(cell(grid, 3, 0), "Asigurare");
    clickCell(grid, 3, 1);
    ASSERT_TRUE(grid->cellButton()->isVisible());
    QString openedOn;
    whenLookupShown([&](Frm_CautareTabele *lookup) {
        openedOn = lookupRow(lookup);
        EXPECT_EQ(Param_Cautare.Text_Cautat, "");
        // Row 10 counts from zero. A double click picks the row just as Enter does in the other
        // tests.
        doubleClickCell(lookup->GridCautare, 10, 1);   // 15
    });
    QTest::mouseClick(grid->cellButton(), Qt::LeftButton);
    EXPECT_EQ(openedOn, "11A");
    EXPECT_EQ(cell(grid, 3, 1), "15");
    // Closing the window stores the row that was not left.
    w->close();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pozitionare_Sume>());
    EXPECT_EQ(stored("Asigurare"), "15");
}

TEST_F(PozitionareSumeTest, TheButtonOpensTheLookupOnTheCurrentPositionAndItsCloseBoxCopiesTheRowBack)
{
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    clickCell(grid, 4, 1);   // Transport intern, 19
    QString openedOn;
    whenLookupShown([&](Frm_CautareTabele *lookup) {
        openedOn = lookupRow(lookup);
        // Moves from 19 to the next code, 20, so the value copied back can be told apart from the
        // one the lookup opened on.
        QTest::keyClick(lookup->GridCautare, Qt::Key_Down);
        lookup->close();
    });
    QTest::mouseClick(grid->cellButton(), Qt::LeftButton);
    EXPECT_EQ(openedOn, "19");
    EXPECT_EQ(cell(grid, 4, 1), "20");
    // The lookup's connection ends with the lookup, unlike the window's own, which stays open
    // after an unload.
    EXPECT_FALSE(Conexiune_Cautare.isOpen());
    clickCell(grid, 0, 1);
    EXPECT_EQ(stored("Transport intern"), "20");
}

TEST_F(PozitionareSumeTest, TheSumColumnCannotBeEditedAndOpensNothing)
{
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    clickCell(grid, 0, 0);
    EXPECT_FALSE(grid->cellButton()->isVisible());
    QTest::keyClick(grid, 'x');
    // Lets queued events run first, so that an editor opened with a delay would also be found by
    // the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(cell(grid, 0, 0), "Valoare factura");
}

TEST_F(PozitionareSumeTest, OpeningAgainClosesTheConnectionLeftOpenAndOpensItAfresh)
{
    Frm_Pozitionare_Sume *w = open();
    platform::Forms::unload(w);
    // The window's connection outlives it.
    ASSERT_TRUE(Frm_Pozitionare_Sume::Conexiune().isOpen());

    // A new file takes the old one's name; only a connection opened afresh sees it.
    const QString path = databasePath();
    const QString copy = path + ".nou";
    ASSERT_TRUE(QFile::copy(path, copy));
    {
        // Kept in its own block so that this connection is gone before the file is moved into
        // place.
        platform::Connection db;
        db.open(copy);
        db.execute("UPDATE Pozitionare SET ID_ASY = 'Fisier nou' WHERE Mod = 3 AND ID_ASY = 'Deduceri'");
    }
    // QFile::rename does not overwrite an existing file, so the old one must be removed first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(copy, path));

    w = open();
    QStringList sums;
    for (int r = 0; r < w->GridPozitionare->model()->rowCount(); ++r)
        sums << cell(w->GridPozitionare, r, 0);
    EXPECT_TRUE(sums.contains("Fisier nou"));
}

TEST_F(PozitionareSumeTest, AMissingOrDamagedDatabaseIsReportedAndNothingOpens)
{
    const QString path = databasePath();
    // The damaged file comes first; the next pass removes it and leaves nothing in its place,
    // which is the missing case.
    for (bool damaged : {true, false}) {
        dialogs->clear();
        dialogs->answerMessage();
        QFile::remove(path);
        if (damaged) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' lack the header of a database file. The block around f closes it,
            // so the bytes are on disk before the window tries to read them.
            f.write(QByteArray(4096, 'x'));
        }
        platform::Forms::get<Frm_Pozitionare_Sume>()->showModal();   // returns at once
        EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pozitionare_Sume>());
        ASSERT_EQ(dialogs->requests().size(), 1u);
        const platform::DialogRequest &r = dialogs->requests()[0];
        EXPECT_TRUE(r.text.startsWith("Pozitionarea sumelor nu poate fi deschisa.\r\n")) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains("Pozitionare.mdb")) << r.text.toStdString();
        EXPECT_EQ(r.icon, platform::MsgIcon::Critical);
        // SQLite by default creates a missing file when asked to open it, so the missing case
        // checks that the path stays empty.
        EXPECT_EQ(QFile::exists(path), damaged);   // never created
    }
}

// A FIFO in the place of Pozitionare.mdb: refused at once, as a file that is
// no database, and the window does not come up.
TEST_F(PozitionareSumeTest, AFifoInPlaceOfTheDatabaseIsRefusedAtOnce)
{
    ASSERT_TRUE(testsupport::putFifo(databasePath()));
    dialogs->answerMessage();
    // Opening a FIFO can block until someone opens its other end, so the attempt runs under a time
    // limit. What the child saw comes back as text through the report: first whether the window is
    // loaded, then the messages.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        platform::Forms::get<Frm_Pozitionare_Sume>()->showModal();
        report.add(platform::Forms::isLoaded<Frm_Pozitionare_Sume>() ? "deschisa" : "inchisa");
        report.add(dialogs->messageTexts().join('|'));
        return 0;
    });
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.items.join('\n').toStdString(),
              ("inchisa\nPozitionarea sumelor nu poate fi deschisa.\r\n" + databasePath()
               + " nu este o baza de date: nu este un fisier.")
                  .toStdString());
    EXPECT_TRUE(testsupport::isFifo(databasePath()));
}

TEST_F(PozitionareSumeTest, APositionTheDatabaseRefusesIsReported)
{
    {
        // The database's own rule keeps the position of "Valoare factura" where it is.
        platform::Connection db;
        db.open(databasePath());
        // A row is accepted when any one part of the condition holds. "Valoare factura" in layout
        // 3 with position 12 meets none and is refused; the same sum in another layout, or with
        // 11A, passes.
        testsupport::addRefusingRule(db, "Pozitionare", "pozitii blocate",
                                     "ID_ASY IS NOT 'Valoare factura' OR Mod IS NOT 3 OR ID_DVV IS '11A'");
    }
    Frm_Pozitionare_Sume *w = open();
    DataGrid *grid = w->GridPozitionare;
    whenLookupShown([](Frm_CautareTabele *lookup) { QTest::keyClick(lookup->GridCautare, Qt::Key_Return); });
    clickCell(grid, 0, 1);
    typeAndCommit(grid, "12");
    // The grid accepts the new position, because the rule is tested only when the row is written.
    EXPECT_EQ(cell(grid, 0, 1), "12");

    dialogs->answerMessage();
    // Moving to another row triggers the write, which the rule refuses, so the answer had to be
    // queued before this click.
    clickCell(grid, 1, 1);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(dialogs->requests()[0].text.contains("pozitii blocate")) << dialogs->requests()[0].text.toStdString();
    EXPECT_EQ(grid->currentRow(), 0);   // the refused row stays current

    // Closing tries once more and says so again; the old position stands.
    dialogs->answerMessage();
    platform::Forms::unload(w);
    // The requests were not cleared, so the count of 2 is the first message plus the one from
    // closing.
    EXPECT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(stored("Valoare factura"), "11A");
}

TEST_F(PozitionareSumeTest, BothMenuItemsCloseTheOtherWindowsAndOpenTheWindowModally)
{
    auto *main = platform::Forms::get<Frm_Meniu_Principal>();
    main->showModeless();
    for (QAction *item : {main->Setare_Pozitie_DVV, main->Setare_Pozitie_DVV_1}) {
        ASSERT_EQ(item->text(), "Setare Locatii Sume DVV");
        Document_Margini = "DVV";
        // Opened again for each menu item, since triggering the item closes it.
        platform::Forms::get<Frm_Setare_Margini>()->showModeless();
        bool modal = false;
        bool othersClosed = false;
        int rows = -1;
        // trigger() blocks while the modal window is up, so the state is recorded here and checked
        // afterwards. The callback must close the window or trigger() would not return. The
        // starting values false and -1 make the checks fail if the window never appears.
        whenShown<Frm_Pozitionare_Sume>([&](Frm_Pozitionare_Sume *w) {
            modal = w->isShownModal();
            othersClosed = !platform::Forms::isLoaded<Frm_Setare_Margini>();
            rows = w->GridPozitionare->model()->rowCount();
            w->close();
        });
        item->trigger();   // returns when the modal window has closed
        EXPECT_TRUE(modal);
        EXPECT_TRUE(othersClosed);
        EXPECT_EQ(rows, 6);
        EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pozitionare_Sume>());
        EXPECT_TRUE(platform::Forms::isLoaded<Frm_Meniu_Principal>());
    }
}
