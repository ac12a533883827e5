/*
 * Drives the lookup window with key and mouse events and checks which row it lands on and which
 * cells reach the grid that asked for it. A test fills the global Param_Cautare (connection,
 * query, search text, column pairs, target grid), then opens the window, so changes to the request
 * must come before open(). Closing the window by Enter, double click or the close box copies the
 * current row into the target; Escape does not. The copied cells stay an edit of the target's row
 * until that row is committed. The target works on a connection of its own, separate from
 * Conexiune_Cautare, whose state the tests check after the window has gone.
 */
#include "PozitionareFixture.h"

#include <QLabel>

#include <memory>

using pozitionaretest::PozitionareTest;
using platform::DataGrid;

namespace {

// The lookup over a list of codes, some of which hold the characters a LIKE
// pattern would take as wildcards, and a target grid over rows of Pozitionare.
class CautareTest : public PozitionareTest {
protected:
    // The base SetUp runs first because the table creation, the inserts and databasePath() below
    // all depend on the database it prepares.
    void SetUp() override
    {
        PozitionareTest::SetUp();
        execute("CREATE TABLE Coduri (id INTEGER PRIMARY KEY, Cod TEXT, Nume TEXT) STRICT");
        // The insertion order matters: ids follow it and the query orders by id, so AB is row 0,
        // A*E row 4, #1 row 6 and 17B row 8. AB comes before the codes with _, % and *, so a
        // pattern match on "A_" would stop at AB instead of A_C.
        const char *rows[][2] = {
            {"AB", "a b"},     {"A_C", "a sub c"}, {"A%D", "a la suta d"}, {"O'Brien", "apostrof"},
            {"A*E", "a stea e"}, {"[X]", "paranteze"}, {"#1", "diez"},      {"ABX", "a b x"},
            {"17B", "saptesprezece b"},
        };
        for (const auto &row : rows)
            execute("INSERT INTO Coduri (Cod, Nume) VALUES (?, ?)", {row[0], row[1]});

        targetDb.open(databasePath());
        targetRs = targetDb.query("SELECT [ID_ASY], [ID_DVV], [Mod] FROM Pozitionare WHERE [Mod]=0");
        target = std::make_unique<DataGrid>();
        target->setObjectName("Tinta");
        target->resize(500, 300);
        target->setDataSource(&targetRs);
        // The grid has to be shown for the focus checks made on its window later.
        target->show();
        // The target stands on its second row ("Transport extern", 17A).
        targetRs.setAbsolutePosition(2);
        // Positions in the recordset count from 1 and grid rows from 0, so position 2 is the
        // grid's row 1. The grid is told to follow the recordset here; the tests then expect
        // currentRow() to be 1.
        target->syncPosition();

        Param_Cautare.Sir_Conexiune = "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=True;Data Source="
                                      + databasePath();
        Param_Cautare.Sql_Cautare = "SELECT [Cod], [Nume] FROM Coduri ORDER BY id";
        Param_Cautare.Grid_Tinta = target.get();
        // One pair is active: target column 1 (ID_DVV) receives source column 0 (Cod). Pairs
        // beyond Nr_Coloane are not used.
        Param_Cautare.Nr_Coloane = 1;
        Param_Cautare.Col_Tinta[0] = 1;
        Param_Cautare.Col_Sursa[0] = 0;
    }
    // The order follows the pointers: the forms go first, as a lookup may still refer to the
    // target grid, then the grid, which was given the address of targetRs, then the recordset and
    // the connection it was opened on.
    void TearDown() override
    {
        platform::Forms::resetForTests();
        target.reset();
        targetRs.close();
        targetDb.close();
        PozitionareTest::TearDown();
    }

    // Each call takes the form from the registry again. After a window has been unloaded its old
    // pointer must not be used, so tests that open twice assign the result anew.
    Frm_CautareTabele *open()
    {
        Frm_CautareTabele *lookup = platform::Forms::get<Frm_CautareTabele>();
        lookup->showModeless();
        return lookup;
    }

    // The code of the list's current row; "" when it has none.
    static QString current(Frm_CautareTabele *lookup)
    {
        return lookup->GridCautare->currentRow() < 0 ? QString() : lookup->GridCautare->columnText(0);
    }

    platform::Connection targetDb;
    platform::Recordset targetRs;
    std::unique_ptr<DataGrid> target;
};

} // namespace

TEST_F(CautareTest, LoadsTheQueryIntoAReadOnlyGridOnItsOwnConnection)
{
    Frm_CautareTabele *lookup = open();
    EXPECT_EQ(lookup->caption(), "Selectie / Cautare");
    EXPECT_EQ(lookup->Label1->text(), "[ENTER]  sau DUBLU CLICK- Pentru a selecta inregistrarea curenta    ");
    EXPECT_EQ(lookup->Label2->text(), "");
    DataGrid *grid = lookup->GridCautare;
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->columnDataField(0), "Cod");
    EXPECT_EQ(grid->columnCaption(1), "Nume");
    EXPECT_EQ(grid->model()->rowCount(), 9);
    EXPECT_FALSE(grid->allowUpdate());
    EXPECT_FALSE(grid->allowAddNew());
    EXPECT_FALSE(grid->allowDelete());
    EXPECT_TRUE(Conexiune_Cautare.isOpen());
    EXPECT_EQ(current(lookup), "AB");

    // Typing into the list edits nothing.
    QTest::keyClick(grid, 'z');
    // An in-place editor would appear as a line edit inside the grid's viewport, so finding none
    // shows that the key did not start an edit.
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(), nullptr);

    // Unloading closes the connection.
    platform::Forms::unload(lookup);
    EXPECT_FALSE(Conexiune_Cautare.isOpen());
}

TEST_F(CautareTest, OpensOnTheFirstRowThatBeginsWithTheSearchTextTakenLiterally)
{
    struct Case {
        QString text;
        QString row;   // "" = no current row
    };
    // A blank text counts as no search and leaves the first row current, and letter case is
    // ignored ("ab" finds AB). A text that matches nothing leaves no current row at all, unlike
    // typing in the open window, which returns to the first row. "A?" would match AB if the
    // question mark stood for any character.
    const Case cases[] = {
        {"", "AB"},        {" ", "AB"},      {"ab", "AB"},   {"A_", "A_C"},  {"A%", "A%D"},
        {"O'B", "O'Brien"}, {"A*", "A*E"},   {"[", "[X]"},   {"#", "#1"},    {"ABX", "ABX"},
        {"ZZ", ""},        {"A?", ""},
    };
    for (const Case &c : cases) {
        Param_Cautare.Text_Cautat = c.text;
        Frm_CautareTabele *lookup = open();
        EXPECT_EQ(current(lookup), c.row) << c.text.toStdString();
        if (c.row.isEmpty()) {
            EXPECT_EQ(lookup->GridCautare->currentRow(), -1);
        }
        // Leave without copying anything back.
        Param_Cautare.Nr_Coloane = 0;
        platform::Forms::unload(lookup);
        // The count is restored so that the next round starts from the same request.
        Param_Cautare.Nr_Coloane = 1;
    }
}

TEST_F(CautareTest, TypingSearchesTheCurrentColumnAndStartsAgainWhenNothingMatches)
{
    Frm_CautareTabele *lookup = open();
    DataGrid *grid = lookup->GridCautare;
    struct Step {
        char key;
        QString label;
        QString row;
    };
    // The steps depend on each other: each key is added to the text the step before left. A key
    // that leads to no match clears the text, so 'a' after 'q' searches for "a" and not "17qa".
    // The last step leaves the text empty for the keys typed after the loop.
    const Step steps[] = {
        {'1', "In curs de cautare : 1", "17B"},
        {'7', "In curs de cautare : 17", "17B"},
        {'q', "In curs de cautare : ", "AB"},     // "17q" matches nothing: back to the first row
        {'a', "In curs de cautare : a", "AB"},
        {'_', "In curs de cautare : a_", "A_C"},  // "_" is no wildcard
        {'x', "In curs de cautare : ", "AB"},
        {'\'', "In curs de cautare : ", "AB"},   // no code begins with a quote
    };
    for (const Step &s : steps) {
        QTest::keyClick(grid, s.key);
        EXPECT_EQ(lookup->Label2->text(), s.label) << s.key;
        EXPECT_EQ(current(lookup), s.row) << s.key;
    }

    // The quote is searched for as itself within a text.
    for (char k : {'o', '\'', 'b'})
        QTest::keyClick(grid, k);
    EXPECT_EQ(current(lookup), "O'Brien");
    EXPECT_EQ(lookup->Label2->text(), "In curs de cautare : o'b");

    // Another column is searched when the cursor stands in it.
    grid->setCurrentColumn(1);
    QTest::keyClick(grid, Qt::Key_Backspace);   // a character too: matches nothing, starts again
    EXPECT_EQ(lookup->Text_Cautare(), "");
    for (char k : {'d', 'i'})
        QTest::keyClick(grid, k);
    // current() reads column 0, so "#1" proves that "di" was looked up in the second column, where
    // that row holds "diez"; no code begins with "di".
    EXPECT_EQ(current(lookup), "#1");
}

TEST_F(CautareTest, BackspaceIsAppendedNotErased)
{
    Frm_CautareTabele *lookup = open();
    DataGrid *grid = lookup->GridCautare;
    QTest::keyClick(grid, 'a');
    QTest::keyClick(grid, 'b');
    EXPECT_EQ(lookup->Text_Cautare(), "ab");
    QTest::keyClick(grid, Qt::Key_Backspace);
    // Erasing would have left "a". The appended character makes a text that no code begins with,
    // so the whole search is cleared.
    EXPECT_EQ(lookup->Text_Cautare(), "");
    EXPECT_EQ(current(lookup), "AB");
    // Tab is left out of the search.
    QTest::keyClick(grid, 'o');
    QTest::keyClick(grid, Qt::Key_Tab);
    // Had Tab been appended, nothing would have matched and the text would now be empty.
    EXPECT_EQ(lookup->Text_Cautare(), "o");
}

TEST_F(CautareTest, EnterCopiesTheChosenCellsIntoTheTargetsCurrentRowAndGivesItTheFocus)
{
    Param_Cautare.Nr_Coloane = 2;
    // The pairs are crossed on purpose: Cod goes to target column 1 and Nume to column 0. Swapping
    // the two arrays, or ignoring either, would put the texts in the wrong cells.
    Param_Cautare.Col_Tinta = {1, 0, 0, 0, 0};
    Param_Cautare.Col_Sursa = {0, 1, 0, 0, 0};
    Frm_CautareTabele *lookup = open();
    for (char k : {'a', '%'})
        QTest::keyClick(lookup->GridCautare, k);
    QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_FALSE(Conexiune_Cautare.isOpen());
    EXPECT_EQ(target->currentRow(), 1);
    EXPECT_EQ(target->columnText(1), "A%D");
    EXPECT_EQ(target->columnText(0), "a la suta d");
    EXPECT_EQ(target->window()->focusWidget(), target.get());
    // The cells are a user edit of the target's row, stored with the row.
    EXPECT_TRUE(target->commitRow());
    EXPECT_EQ(scalar("SELECT ID_DVV FROM Pozitionare WHERE Mod = 0 AND ID_ASY = 'a la suta d'").text(), "A%D");
}

TEST_F(CautareTest, DoubleClickAndTheCloseBoxCopyTheCurrentRow)
{
    Frm_CautareTabele *lookup = open();
    // Row 6 is "#1". The click lands in the Nume column, yet the Cod cell is copied: the column
    // pairs decide what is taken, not the clicked cell.
    doubleClickCell(lookup->GridCautare, 6, 1);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(target->columnText(1), "#1");

    lookup = open();
    clickCell(lookup->GridCautare, 4, 0);
    // Closing the window accepts the row just clicked, in contrast to Escape.
    lookup->close();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(target->columnText(1), "A*E");
}

TEST_F(CautareTest, EscapeClosesWithoutCopyingAndKeepsTheTargetsValue)
{
    // The user looks for 17B, moves on to the next code and then changes their
    // mind: Escape leaves the target's 17A as it was, with no pending edit.
    Param_Cautare.Text_Cautat = "17B";
    Frm_CautareTabele *lookup = open();
    DataGrid *grid = lookup->GridCautare;
    ASSERT_EQ(current(lookup), "17B");
    QTest::keyClick(grid, 'a');
    ASSERT_EQ(current(lookup), "AB");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_FALSE(Conexiune_Cautare.isOpen());
    EXPECT_EQ(target->currentRow(), 1);
    EXPECT_EQ(target->columnText(1), "17A");
    EXPECT_FALSE(targetRs.editPending());
    EXPECT_EQ(target->window()->focusWidget(), target.get());
    EXPECT_TRUE(dialogs->requests().empty());

    // Straight after opening, too: nothing is appended to a search, nothing copied.
    lookup = open();
    // Text_Cautat is still "17B", so the list stands on 17B; a copy would have changed the
    // target's 17A.
    QTest::keyClick(lookup->GridCautare, Qt::Key_Escape);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(target->columnText(1), "17A");
}

TEST_F(CautareTest, TheListIsReadableItsRowLitAndAnEmptySearchShowsNoBand)
{
    execute("INSERT INTO Coduri (Cod, Nume) VALUES (?, ?)",
            {"11A", "Pretul net in valuta al marfurilor importate, conform facturii"});
    // The new code is the tenth row, so the window must move away from the first row for its
    // selection to be checked below.
    Param_Cautare.Text_Cautat = "11A";
    Frm_CautareTabele *lookup = open();
    DataGrid *grid = lookup->GridCautare;
    ASSERT_EQ(current(lookup), "11A");
    EXPECT_FALSE(lookup->Label2->isVisible());

    // Every text of both columns fits its column, and the last column reaches
    // the grid's right edge.
    const QFontMetrics fm(grid->font());
    for (int column = 0; column < 2; ++column) {
        const int width = grid->columnWidth(column);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->model()->index(row, column).data().toString();
            EXPECT_LE(fm.horizontalAdvance(text), width) << text.toStdString();
        }
    }
    EXPECT_EQ(grid->columnViewportPosition(1) + grid->columnWidth(1), grid->viewport()->width());

    // The whole current row is selected.
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    // Two selected cells in a list of two columns, both on the current row, mean exactly one full
    // row.
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].row(), grid->currentRow());
    EXPECT_EQ(selected[1].row(), grid->currentRow());

    QTest::keyClick(grid, 'a');
    EXPECT_TRUE(lookup->Label2->isVisible());
    // The label shows "a" and not "11Aa": the text given in the request positions the list but
    // does not become the start of the typed search.
    EXPECT_EQ(lookup->Label2->text(), "In curs de cautare : a");
}

TEST_F(CautareTest, ACountOutsideOneToFiveCopiesNothingButStillClosesAndFocusesTheTarget)
{
    // The column arrays hold five pairs, so 1 to 5 are the usable counts. 0 and 6 are the nearest
    // values on either side.
    for (int count : {0, 6}) {
        Param_Cautare.Nr_Coloane = std::uint8_t(count);
        // Focus is taken away first, so that finding it on the target afterwards is the work of
        // the closing window and not left over from an earlier round.
        target->clearFocus();
        Frm_CautareTabele *lookup = open();
        QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
        EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>()) << count;
        EXPECT_EQ(target->columnText(1), "17A") << count;
        EXPECT_EQ(target->window()->focusWidget(), target.get()) << count;
    }
}

TEST_F(CautareTest, APickThatCannotBeCopiedClosesWithoutCopyingAnything)
{
    // The second target column does not exist: the first is not written either.
    Param_Cautare.Nr_Coloane = 2;
    // The target has three columns, 0 to 2, so 9 is out of range while the first pair is valid.
    // All pairs must be checked before any cell is written, or the 17A in column 1 would be lost.
    Param_Cautare.Col_Tinta = {1, 9, 0, 0, 0};
    Param_Cautare.Col_Sursa = {0, 1, 0, 0, 0};
    Frm_CautareTabele *lookup = open();
    QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(target->columnText(1), "17A");
    EXPECT_EQ(target->columnText(0), "Transport extern");
    EXPECT_FALSE(targetRs.editPending());

    // A list with no current row has nothing to copy.
    Param_Cautare.Nr_Coloane = 1;
    Param_Cautare.Col_Tinta = {1, 0, 0, 0, 0};
    Param_Cautare.Text_Cautat = "ZZ";
    lookup = open();
    QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_EQ(target->columnText(1), "17A");

    // No target grid at all.
    Param_Cautare.Text_Cautat.clear();
    // With no grid to write to or focus, Enter must still close the window, and without a message.
    Param_Cautare.Grid_Tinta = nullptr;
    lookup = open();
    QTest::keyClick(lookup->GridCautare, Qt::Key_Return);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(CautareTest, AListThatCannotBeOpenedIsReportedAndTheWindowDoesNotComeUp)
{
    struct Case {
        QString connection;
        QString sql;
        QString reasonPart;
    };
    // The array takes its copies of the connection and the query before the loop starts
    // overwriting Param_Cautare; the second and third cases would otherwise reuse altered values.
    // The three reasons are a missing table, a missing file and a connection string without a data
    // source.
    const Case cases[] = {
        {Param_Cautare.Sir_Conexiune, "SELECT [Cod] FROM Lipsa", "Lipsa"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder.file("System/DataBase/Lipsa.mdb"),
         Param_Cautare.Sql_Cautare, "Lipsa.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;", Param_Cautare.Sql_Cautare,
         "Cererea de cautare nu spune in ce baza de date se cauta."},
    };
    for (const Case &c : cases) {
        dialogs->clear();
        // An answer is queued before the window opens, because the message appears while
        // showModal() is still running.
        dialogs->answerMessage();
        Param_Cautare.Sir_Conexiune = c.connection;
        Param_Cautare.Sql_Cautare = c.sql;
        Frm_CautareTabele *lookup = platform::Forms::get<Frm_CautareTabele>();
        lookup->showModal();   // returns at once: the window unloaded itself
        EXPECT_FALSE(platform::Forms::isLoaded<Frm_CautareTabele>());
        ASSERT_EQ(dialogs->requests().size(), 1u);
        const platform::DialogRequest &r = dialogs->requests()[0];
        EXPECT_TRUE(r.text.startsWith("Lista de selectie nu poate fi deschisa.\r\n")) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(c.reasonPart)) << r.text.toStdString();
        EXPECT_EQ(r.title, "EROARE");
        EXPECT_EQ(r.icon, platform::MsgIcon::Critical);
        EXPECT_FALSE(Conexiune_Cautare.isOpen());
        EXPECT_EQ(target->columnText(1), "17A");
        EXPECT_FALSE(targetRs.editPending());
    }
    // The missing file was not created.
    EXPECT_FALSE(QFile::exists(folder.file("System/DataBase/Lipsa.mdb")));
}

TEST_F(CautareTest, TheRequestNamesTheFileByItsDataSource)
{
    // The key is matched without regard to case, blanks around the value and enclosing quotes are
    // dropped, and the value ends at the semicolon. Without the key the result is empty, the
    // situation the last case of the previous test reports to the user.
    EXPECT_EQ(Sursa_Date("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=True;Data Source=/a/b.mdb"), "/a/b.mdb");
    EXPECT_EQ(Sursa_Date("data source = \"/a b/c.mdb\" ;Mode=Read"), "/a b/c.mdb");
    EXPECT_EQ(Sursa_Date("Provider=x"), "");
}
