/*
 * Works a visible DataGrid with simulated clicks and keys, over a Recordset on a table of three
 * rows. An edit passes from the cell's editor through beforeColumnUpdate into the current row,
 * where it stays pending until the row is left or commitRow is called; only then does it reach the
 * database. The tests look at these stages apart: cell() reads the grid, rs the record set, and
 * stored() the file. Grid rows count from 0 and the record set's positions from 1, so grid row 1
 * is position 2.
 */
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/Recordset.h"

#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using platform::Connection;
using platform::DataGrid;
using platform::DbError;
using platform::Recordset;
using platform::Variant;

namespace {

// A small table of our own in a copy of a delivered database: a text column,
// a number column and the hidden key.
class DataGridTest : public ::testing::Test {
protected:
    // The order matters: the table must exist before the query, and the grid is bound to the
    // record set before it is shown. The codes A1, B2 and B3 stand in the grid rows 0, 1 and 2.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("grid.mdb");
        // A database has to be there already, since Connection::open does not create one; so a
        // delivered one is copied and gets the table Lista added.
        const QString delivered = testsupport::TempProgramFolder::deliveredSystemFolder() + "/DataBase/Pozitionare.mdb";
        ASSERT_TRUE(QFile::copy(delivered, path)) << delivered.toStdString();
        // QFile::copy carries the permissions over, and a write-protected original would give a
        // copy in which no table can be created.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        db.open(path);
        db.execute("CREATE TABLE Lista (id INTEGER PRIMARY KEY, Cod TEXT, Suma REAL, Nota TEXT) STRICT");
        db.execute("INSERT INTO Lista (Cod, Suma, Nota) VALUES ('A1', 1.5, 'unu'), ('B2', 20, NULL), ('B3', -0.25, 'trei')");
        rs = db.query("SELECT Cod, Suma, Nota FROM Lista ORDER BY id");
        grid = new DataGrid;
        grid->setObjectName("Grid");
        grid->resize(600, 300);
        grid->setDataSource(&rs);
        grid->show();
        grid->activateWindow();
        // The tests click at rectangles taken from the shown grid, so the window has to be up
        // before they start.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
        grid->setFocus();
    }
    void TearDown() override
    {
        // The grid goes first because it holds a pointer to rs, then the record set, and last the
        // connection that it came from.
        delete grid;
        rs.close();
        db.close();
    }

    // Reads through a second connection and so sees only what has been saved, not an edit still
    // pending in rs. The column is pasted into the SQL, which lets callers pass COUNT(*) to count
    // the rows with that code; the code itself is bound.
    QString stored(const QString &column, const QString &cod)
    {
        Connection other;
        other.open(path, Connection::Mode::ReadOnly);
        return other.scalar("SELECT " + column + " FROM Lista WHERE Cod = ?", {cod}).text();
    }

    // The text as the grid displays it, pending edits and regional number format included.
    QString cell(int row, int column) const
    {
        return grid->model()->data(grid->model()->index(row, column)).toString();
    }

    // Clicks a cell as the user does.
    void clickCell(int row, int column)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid around it.
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

    // Null when no cell is being edited; the tests for locked cells rely on that.
    QLineEdit *editor() const { return grid->viewport()->findChild<QLineEdit *>(); }

    // Types into the current cell: the first key opens the cell's editor, the
    // rest go into it, Enter commits.
    void typeAndCommit(const QString &text)
    {
        // The text must not be empty, and its first character must be in Latin-1, as it is sent as
        // a single char. That key goes to the grid, the others to the editor it opened.
        QTest::keyClick(grid, text.at(0).toLatin1());
        QLineEdit *e = editor();
        ASSERT_NE(e, nullptr) << "typing opened no editor";
        QTest::keyClicks(e, text.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the folder declared first is removed last, after
    // the connection and the record set.
    QTemporaryDir dir;
    QString path;
    Connection db;
    Recordset rs;
    DataGrid *grid = nullptr;
};

// One beforeColumnUpdate event as the handler saw it. textDuringEvent is what columnText gave
// while the handler ran.
struct Update {
    int column;
    Variant oldValue;
    QString newText;
    QString textDuringEvent;
};

} // namespace

TEST_F(DataGridTest, ShowsTheFieldsInOrderWithoutTheKeyAndNumbersInTheUsersFormat)
{
    // The column Suma holds 1.5, 20 and -0.25. With a comma these show as "1,5", "20" and "-0,25":
    // a whole number gets no separator, and the NULL in Nota shows as empty text.
    for (QChar sep : {QChar('.'), QChar(',')}) {
        testsupport::PinnedLocale locale(sep);
        grid->refresh();
        ASSERT_EQ(grid->columnCount(), 3);
        EXPECT_EQ(grid->columnCaption(0), "Cod");
        EXPECT_EQ(grid->columnDataField(1), "Suma");
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Nota");
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(cell(0, 1), QString("1%1").arg(sep) + "5");
        EXPECT_EQ(cell(1, 1), "20");
        EXPECT_EQ(cell(2, 1), QString("-0%1").arg(sep) + "25");
        EXPECT_EQ(cell(1, 2), "");
        // The grid stands where the record set stands.
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->columnText(0), "A1");
    }
}

TEST_F(DataGridTest, FollowsTheRecordSetAndHasNoCurrentRowPastTheEnd)
{
    // find moves only the record set; the grid follows when syncPosition is called.
    ASSERT_TRUE(rs.find("Cod", "B3"));
    grid->syncPosition();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->columnText(2), "trei");

    // A search without a match leaves the record set past its end. The grid then has no current
    // row, and asking for a cell text throws instead of giving an empty text.
    EXPECT_FALSE(rs.find("Cod", "ZZ"));
    grid->syncPosition();
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_THROW(grid->columnText(0), DbError);

    // Taking the focus does not put the cursor on a row (Qt's views would).
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(grid, &focusIn);
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_TRUE(rs.eof());

    // A click moves the record set.
    clickCell(1, 0);
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(grid->currentColumn(), 0);
}

TEST_F(DataGridTest, ATypedCellIsCommittedThroughBeforeColumnUpdateAndStoredWhenTheRowIsLeft)
{
    std::vector<Update> updates;
    // The handler runs while Enter commits the cell. It gets cancel as false, and leaving it so
    // lets the text into the row.
    QObject::connect(grid, &DataGrid::beforeColumnUpdate, grid,
                     [&](int column, const Variant &oldValue, const QString &newText, bool *cancel) {
                         EXPECT_FALSE(*cancel);
                         updates.push_back({column, oldValue, newText, grid->columnText(column)});
                     });
    clickCell(0, 2);
    typeAndCommit("nou");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].column, 2);
    EXPECT_EQ(updates[0].oldValue, Variant("unu"));
    EXPECT_EQ(updates[0].newText, "nou");
    EXPECT_EQ(updates[0].textDuringEvent, "nou");   // the column gives the text being committed
    EXPECT_EQ(cell(0, 2), "nou");
    EXPECT_EQ(grid->columnText(2), "nou");
    // Pending until the row is left.
    EXPECT_EQ(stored("Nota", "A1"), "unu");
    // A click on another row is what saves the pending one.
    clickCell(2, 2);
    EXPECT_EQ(stored("Nota", "A1"), "nou");
    EXPECT_EQ(grid->currentRow(), 2);

    // Leaving a cell unchanged is no edit.
    clickCell(2, 0);
    // F2 opens the editor on the existing text, and Enter hands back the same text, so the list of
    // events must not grow.
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(DataGridTest, ACancelledUpdateKeepsTheTypedTextOutOfTheRow)
{
    int events = 0;
    QObject::connect(grid, &DataGrid::beforeColumnUpdate, grid, [&](int, const Variant &, const QString &, bool *cancel) {
        ++events;
        *cancel = true;
    });
    clickCell(1, 0);
    typeAndCommit("xy");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(cell(1, 0), "B2");
    // Nothing is pending after the refusal, so the click on row 0 that follows has nothing to
    // save.
    EXPECT_FALSE(rs.editPending());
    clickCell(0, 0);
    EXPECT_EQ(stored("Cod", "B2"), "B2");
    // Counts the rows whose code is the typed "xy".
    EXPECT_EQ(stored("COUNT(*)", "xy"), "0");
}

TEST_F(DataGridTest, ALockedColumnAndAReadOnlyGridTakeNoTyping)
{
    int events = 0;
    QObject::connect(grid, &DataGrid::beforeColumnUpdate, grid, [&] { ++events; });
    // Locks the first column only. The second half of the test types into column 2, which is not
    // locked, so there it is setAllowUpdate that keeps the editor away.
    grid->setColumnLocked(0, true);
    clickCell(0, 0);
    QTest::keyClick(grid, 'z');
    EXPECT_EQ(editor(), nullptr);

    grid->setAllowUpdate(false);
    clickCell(0, 2);
    QTest::keyClick(grid, 'z');
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(stored("Nota", "A1"), "unu");
}

TEST_F(DataGridTest, NeverAddsOrDeletesRows)
{
    grid->setAllowAddNew(false);
    grid->setAllowDelete(false);
    // Starts from the last row, where Down could otherwise lead to a new one.
    clickCell(2, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(stored("COUNT(*)", "B3"), "1");
}

TEST_F(DataGridTest, ARefusedValueOrRowIsReportedAndNotLost)
{
    // Message boxes go to the script while this object lives. Each expected text must be announced
    // before the action that raises it.
    testsupport::ScopedScriptedDialogs dialogs;
    testsupport::PinnedLocale locale(',');
    // A number column refuses a text that is no number, naming the column by
    // its heading.
    dialogs->expectMessage("Coloana \"Suma\" primeste un numar; \"abc\" nu este un numar.");
    clickCell(0, 1);
    typeAndCommit("abc");
    EXPECT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    // The refused text is dropped, and the cell shows its former 1.5 again.
    EXPECT_EQ(cell(0, 1), "1,5");

    // A regional number is taken.
    clickCell(0, 1);
    typeAndCommit("2,75");
    EXPECT_EQ(cell(0, 1), "2,75");

    // The row is deleted behind the grid's back: leaving it reports that, and
    // the row stays current with its change pending.
    db.execute("DELETE FROM Lista WHERE Cod = 'A1'");
    dialogs->expectMessage("Randul din tabelul Lista nu mai exista in baza de date (a fost sters intre timp); "
                           "modificarile nu au fost salvate.");
    // The click asks for row 1, but leaving row 0 means saving its 2,75 first, and that fails.
    clickCell(1, 1);
    EXPECT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(grid->currentRow(), 0);
    // The view's own current index has to return to row 0 along with the record set, or the two
    // would stand on different rows.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(rs.editPending());
    EXPECT_EQ(stored("COUNT(*)", "A1"), "0");   // nothing recreated
}

TEST_F(DataGridTest, CodeSetsACellAsAUserEditCommittedWithTheRow)
{
    int events = 0;
    QObject::connect(grid, &DataGrid::beforeColumnUpdate, grid, [&] { ++events; });
    clickCell(1, 0);
    // Works on the current row, here the one just clicked. It raises no beforeColumnUpdate, and
    // the text stays pending like a typed one.
    grid->setColumnText(2, "din cod");
    EXPECT_EQ(events, 0);
    EXPECT_EQ(cell(1, 2), "din cod");
    EXPECT_EQ(stored("Nota", "B2"), "");
    // Saves the row without leaving it.
    EXPECT_TRUE(grid->commitRow());
    EXPECT_EQ(stored("Nota", "B2"), "din cod");
    // The columns run from 0 to 2; a number outside that range throws.
    EXPECT_THROW(grid->setColumnText(7, "x"), DbError);
}

TEST_F(DataGridTest, KeysComeAsKeyDownThenKeyPressAndCanBeSwallowed)
{
    // Without editing, a typed letter opens no editor, so the keys stay with the grid.
    grid->setAllowUpdate(false);
    std::vector<std::pair<int, int>> downs;
    std::vector<int> presses;
    // The code comes as a pointer so that a handler can change it; the handler at the end of this
    // test swallows a key by setting it to 0.
    QObject::connect(grid, &DataGrid::keyDown, grid, [&](int *code, int shift) { downs.push_back({*code, shift}); });
    QObject::connect(grid, &DataGrid::keyPress, grid, [&](int *ascii) { presses.push_back(*ascii); });

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        // In the cases below Shift gives 1 and Ctrl gives 2.
        int shift;
        int character;   // 0: no key-press
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, 0, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, 65, 1, 'A'},
        {Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0, 8},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0, 27},
        {Qt::Key_Down, Qt::ControlModifier, 40, 2, 0},
        {Qt::Key_F1, Qt::NoModifier, 0x70, 0, 0},
        {Qt::Key_5, Qt::NoModifier, '5', 0, '5'},
    };
    for (const Case &c : cases) {
        downs.clear();
        presses.clear();
        // The two cases with A are sent as characters, since upper or lower case matters for the
        // key-press; the others go by their key.
        const char ascii = c.key == Qt::Key_A ? (c.modifiers & Qt::ShiftModifier ? 'A' : 'a') : 0;
        if (ascii)
            QTest::keyClick(grid, ascii, c.modifiers);
        else
            QTest::keyClick(grid, c.key, c.modifiers);
        // A modifier key is a key of its own; the last one down is ours.
        ASSERT_FALSE(downs.empty()) << c.code;
        EXPECT_EQ(downs.back().first, c.code);
        EXPECT_EQ(downs.back().second, c.shift);
        if (c.character) {
            ASSERT_EQ(presses.size(), 1u) << c.code;
            EXPECT_EQ(presses[0], c.character);
        } else {
            EXPECT_TRUE(presses.empty()) << c.code;
        }
    }

    // A key-down handler that swallows the key stops it: no key-press, no move.
    clickCell(0, 0);
    // Joins the recording handler above, which stays connected and runs first. Code 40 is the Down
    // key, as in the cases.
    QObject::connect(grid, &DataGrid::keyDown, grid, [](int *code, int) {
        if (*code == 40)
            *code = 0;
    });
    presses.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(DataGridTest, QtsOwnTypeToFindCanBeTurnedOff)
{
    grid->setAllowUpdate(false);
    // The first half shows that the key does move the row by default; without that, the second
    // half would prove nothing.
    clickCell(0, 0);
    QTest::keyClick(grid, 'b');
    EXPECT_EQ(grid->currentRow(), 1) << "Qt's type-to-find moves to B2";

    clickCell(0, 0);
    // Qt joins keys that follow within this interval into one search text. After the wait the
    // second "b" would start a search of its own.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    grid->setKeyboardSearchEnabled(false);
    QTest::keyClick(grid, 'b');
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_F(DataGridTest, TheCellButtonShowsInTheCurrentCellOfItsColumnAndTellsItsClick)
{
    std::vector<int> clicks;
    QObject::connect(grid, &DataGrid::cellButtonClicked, grid, [&](int column) { clicks.push_back(column); });
    // The button belongs to column 2 and shows only while the current cell is in that column, so
    // the first click, in column 0, must not bring it up.
    grid->setColumnButton(2, true);
    clickCell(1, 0);
    EXPECT_FALSE(grid->cellButton()->isVisible());
    clickCell(1, 2);
    ASSERT_TRUE(grid->cellButton()->isVisible());
    // The name is built from the grid's own object name, "Grid", set in SetUp.
    EXPECT_EQ(grid->cellButton()->objectName(), "Grid_Buton");
    EXPECT_TRUE(grid->visualRect(grid->model()->index(1, 2)).contains(grid->cellButton()->geometry()));
    QTest::mouseClick(grid->cellButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, std::vector<int>{2});

    // Hidden columns show no button.
    grid->setColumnVisible(2, false);
    EXPECT_FALSE(grid->cellButton()->isVisible());
    EXPECT_TRUE(grid->isColumnHidden(2));
}

TEST_F(DataGridTest, ADoubleClickIsTold)
{
    grid->setAllowUpdate(false);
    QSignalSpy spy(grid, &DataGrid::dblClick);
    const QRect r = grid->visualRect(grid->model()->index(2, 0));
    // A user's double click begins with a single one, so both are sent. The count of 1 shows that
    // the single click raises no dblClick.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(rs.absolutePosition(), 3);
}

TEST_F(DataGridTest, ColumnsTakeHeadingWidthAndVisibility)
{
    grid->setColumnCaption(0, "Codul");
    grid->setColumnWidthTwips(0, 2500);
    grid->setColumnVisible(1, false);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Codul");
    EXPECT_EQ(grid->columnWidth(0), 167);   // 2500 twips at 15 a pixel
    // The width is kept in whole pixels: 167 of them make 2505 twips, so the way back may differ
    // by up to one pixel.
    EXPECT_NEAR(grid->columnWidthTwips(0), 2500, 15);
    // A hidden column keeps its number, so those after it do not move up.
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_FALSE(grid->columnVisible(1));
    EXPECT_THROW(grid->columnCaption(3), DbError);

    // Unbinding empties the grid.
    grid->setDataSource(nullptr);
    // With no record set the grid must report no rows, no columns and no current row, and asking
    // for them must not throw.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->columnCount(), 0);
    EXPECT_EQ(grid->currentRow(), -1);
}
