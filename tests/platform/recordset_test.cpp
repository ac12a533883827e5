/*
 * Tests the database layer, Connection and Recordset, against the delivered database files. Most
 * tests work on a temporary copy of date.mdb with five known rows, change it through a record set
 * and then read it back with db.scalar, so that what was stored is checked apart from what the
 * record set holds. A record set keeps its own copy of the rows and a hidden key for each; edits
 * stay pending until update() or a move, and are written by that key. Some tests open a second
 * connection to change rows behind the record set's back. The last tests read the delivered files
 * themselves and check their columns and contents.
 */
#include "platform/Database.h"
#include "platform/Recordset.h"

#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using platform::Connection;
using platform::DbError;
using platform::Recordset;
using platform::Variant;

namespace {

// Path of a database as delivered. Tests that write must copy it first; those that open it
// directly use read-only mode.
QString deliveredDatabase(const QString &name)
{
    return testsupport::TempProgramFolder::deliveredSystemFolder() + "/DataBase/" + name;
}

// Runs the callable and returns the message of the DbError it throws. Other exceptions pass
// through.
template <typename F>
QString errorOf(F &&f)
{
    try {
        f();
    } catch (const DbError &e) {
        return e.message();
    }
    // A missing error is already recorded as a failure here, so callers need not check for it; the
    // empty string merely lets the test go on.
    ADD_FAILURE() << "no DbError thrown";
    return {};
}

// Works on a copy of the delivered DVV database.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("date.mdb");
        ASSERT_TRUE(QFile::copy(deliveredDatabase("date.mdb"), path)) << deliveredDatabase("date.mdb").toStdString();
        // A copied file takes over the permissions of its source. Adding the owner's write
        // permission lets the tests change the copy even when the delivered file is read-only.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        db.open(path);
        // Gives ordonare the values 1, 4, 7, 10, 13, with articol "1;", "4;" and so on, and
        // amounts from 100 to 500. The tests rely on these numbers; row 3, for example, has 3 * (3
        // - 1) + 1 = 7.
        for (int i = 1; i <= 5; ++i)
            db.execute("INSERT INTO Articole_3 (ordonare, articol, Descriere_articol_1, Val_Fact_Suma_Valuta_1)"
                       " VALUES (?, ?, ?, ?)",
                       {3 * (i - 1) + 1, QString("%1;").arg(3 * (i - 1) + 1), QString("Articol %1").arg(i), 100.0 * i});
    }

    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, and then the directory with the file in it is removed.
    QTemporaryDir dir;
    QString path;
    Connection db;
};

TEST_F(RecordsetTest, ReadsAllRowsAndFindsFieldsWithoutRegardToCase)
{
    Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_TRUE(rs.isUpdatable());
    EXPECT_EQ(rs.table(), "Articole_3");
    EXPECT_EQ(rs.field("descriere_ARTICOL_1").text(), "Articol 1");
    EXPECT_EQ(rs.field("ORDONARE").number(), 1);
    // The column was not named in the INSERT and has no default, so it reads as null rather than
    // 0.
    EXPECT_TRUE(rs.field("Incarc_Ext_Suma_Lei_1").isNull());
    EXPECT_TRUE(rs.hasField("alte_cost_Suma_Lei_3"));
    EXPECT_FALSE(rs.hasField("Alte_Cost_Suma_Lei_4"));
    // The message has to name the missing column, so that a misspelt field can be found from the
    // error alone.
    const QString msg = errorOf([&] { rs.field("Alte_Cost_Suma_Lei_4"); });
    EXPECT_TRUE(msg.contains("Alte_Cost_Suma_Lei_4")) << msg.toStdString();
    // The statement is finished: another connection can write at once.
    Connection other;
    other.open(path);
    // This would run into a lock if the query above still held its statement open. The row with
    // ordonare 13 leaves the table, while the record set keeps its own five.
    other.execute("DELETE FROM Articole_3 WHERE ordonare = 13");
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(RecordsetTest, AFieldLookedUpOnceIsReadAndWrittenByIndex)
{
    Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    // The lookup ignores case, while fieldName() gives back the spelling of the table, not the one
    // asked for.
    const int descriere = rs.fieldIndex("descriere_ARTICOL_1");
    const int valuta = rs.fieldIndex("VAL_FACT_SUMA_VALUTA_1");
    const int articol = rs.fieldIndex("articol");
    EXPECT_EQ(rs.fieldName(descriere), "Descriere_articol_1");
    EXPECT_EQ(rs.fieldName(valuta), "Val_Fact_Suma_Valuta_1");
    // The counter follows the rows: row i holds "Articol i" and 100 * i, so a field index that
    // pointed to another column would show up at once.
    for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
        EXPECT_EQ(rs.field(descriere), rs.field("Descriere_articol_1"));
        EXPECT_EQ(rs.field(descriere).text(), QString("Articol %1").arg(i));
        EXPECT_EQ(rs.field(valuta).number(), 100.0 * i);
    }
    // Two fields set by index go back in one write of the row.
    rs.moveFirst();
    // key() returns an optional that is empty when there is no stored row. Here a row is current,
    // so it can be dereferenced.
    const long long key = *rs.key();
    rs.setField(valuta, 7.5);
    rs.setField(articol, "1;2;");
    EXPECT_EQ(rs.field(valuta).number(), 7.5);   // the pending value
    rs.update();
    // Reads both columns straight from the table by key, which shows that a single update() stored
    // the two pending fields together.
    EXPECT_EQ(db.scalar("SELECT Val_Fact_Suma_Valuta_1 || ' ' || articol FROM Articole_3 WHERE id = ?", {key}).text(),
              "7.5 1;2;");

    // The key is read by its name but has no index; an unknown name has none either.
    EXPECT_EQ(rs.field("ID").number(), double(key));
    // The hidden key has no index, so code that walks the fields by number cannot come across it.
    EXPECT_EQ(errorOf([&] { rs.fieldIndex("id"); }), "Setul de inregistrari nu are campul id.");
    EXPECT_EQ(errorOf([&] { rs.fieldIndex("Alte_Cost_Suma_Lei_4"); }),
              "Setul de inregistrari nu are campul Alte_Cost_Suma_Lei_4.");
    rs.close();
    // A closed record set reports being closed rather than saying that the field is missing.
    EXPECT_EQ(errorOf([&] { rs.fieldIndex("articol"); }), "Setul de inregistrari este inchis.");
}

TEST_F(RecordsetTest, TheKeyIsReadButNotListed)
{
    Recordset all = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    for (int i = 0; i < all.fieldCount(); ++i)
        EXPECT_NE(all.fieldName(i).toLower(), "id");
    // The number follows from the list in DateHoldsEveryColumnTheSystemNeeds: 4 single columns
    // plus 3 sets of 9 + 4 * 5 = 29 make 91. A new column in the table means changing both places.
    EXPECT_EQ(all.fieldCount(), 91);   // every column but the key
    ASSERT_TRUE(all.key());
    EXPECT_EQ(all.field("id").number(), double(*all.key()));

    // A query that does not name the key still writes by it.
    Recordset one = db.query("SELECT [ordonare], articol FROM Articole_3 WHERE ordonare >= ? ORDER BY ordonare",
                             {7});
    // The key is read along with the query but not counted, so exactly the two named columns are
    // listed.
    EXPECT_EQ(one.fieldCount(), 2);
    EXPECT_EQ(one.fieldName(0), "ordonare");
    ASSERT_TRUE(one.isUpdatable());
    const long long key = *one.key();
    one.setField("articol", "7;8;");
    one.update();
    EXPECT_EQ(db.scalar("SELECT articol FROM Articole_3 WHERE id = ?", {key}).text(), "7;8;");
    // One match in the whole table: the write went to the row with that key and to no other.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Articole_3 WHERE articol = '7;8;'").number(), 1);
    // Writing the key is refused with its own message, although reading it by name is allowed.
    EXPECT_EQ(errorOf([&] { one.setField("id", 99); }),
              "Campul id este cheia tabelului si nu se scrie niciodata.");

    // The key named and also read by "*": still one hidden key, rows still add.
    Recordset dup = db.query("SELECT id, * FROM Pag_1");
    // Pag_1 has 16 named columns and 7 pairs of yes/no options, so 16 + 14 = 30. The key is left
    // out even though this query names it twice.
    EXPECT_EQ(dup.fieldCount(), 30);
    dup.addNew();
    dup.setField("Semnatura", ".");
    dup.update();
    ASSERT_TRUE(dup.key());
    EXPECT_EQ(db.scalar("SELECT Semnatura FROM Pag_1 WHERE id = ?", {*dup.key()}).text(), ".");
}

TEST_F(RecordsetTest, QueriesThatCannotWriteSayWhy)
{
    // Each query lacks something a write needs: a table column, a one-to-one link to a row, a
    // single source table or a readable key. The message says which.
    const struct {
        const char *sql;
        const char *reason;
    } cases[] = {
        {"SELECT count(*) AS n FROM Articole_3",
         "Campul n nu poate fi scris: interogarea nu citeste niciun camp al unui tabel."},
        {"SELECT DISTINCT articol FROM Articole_3",
         "Campul articol nu poate fi scris: interogarea nu este o citire simpla dintr-un singur tabel."},
        {"SELECT a.articol, p.Fisier_SAD FROM Articole_3 a JOIN Pag_1 p",
         "Campul articol nu poate fi scris: interogarea nu este o citire simpla dintr-un singur tabel."},
        {"SELECT articol FROM (SELECT * FROM Articole_3)",
         "Campul articol nu poate fi scris: interogarea nu poate citi cheia tabelului Articole_3."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        Recordset rs = db.query(k.sql);
        EXPECT_FALSE(rs.isUpdatable());
        // With no current row there is nothing to set. The join gives no rows because Pag_1 is
        // empty as delivered, so for it only isUpdatable() is checked.
        if (rs.eof())
            continue;
        // The first column by index, whatever its name; the expected message must then still name
        // it.
        EXPECT_EQ(errorOf([&] { rs.setField(0, "x"); }), k.reason);
    }
    // An expression beside table columns: the row writes, the expression does not.
    Recordset rs = db.query("SELECT *, Val_Fact_Suma_Valuta_1 * 2 AS Dublu FROM Articole_3 ORDER BY ordonare");
    EXPECT_TRUE(rs.isUpdatable());
    // Computed by the query from the first row: 100 * 2.
    EXPECT_EQ(rs.field("Dublu").number(), 200);
    EXPECT_EQ(errorOf([&] { rs.setField("Dublu", 1); }),
              "Campul Dublu este calculat de interogare si nu poate fi scris.");
}

TEST_F(RecordsetTest, NavigationKeepsBofAndEof)
{
    Recordset rs = db.query("SELECT ordonare FROM Articole_3 ORDER BY ordonare");
    EXPECT_FALSE(rs.bof());
    // Positions count from 1; 0 stands for no current row, as after the last one below.
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.field("ordonare").number(), 13);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), 0);
    // Stepping onto the place after the last row is allowed, but stepping on from there is an
    // error, and so is reading a field there.
    EXPECT_FALSE(errorOf([&] { rs.moveNext(); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { rs.field("ordonare"); }).isEmpty());
    // From the end, one step back leads to the last row, position 5.
    rs.movePrevious();
    EXPECT_EQ(rs.absolutePosition(), 5);
    // 5 - 3 = 2, and row 2 holds ordonare 4.
    rs.move(-3);
    EXPECT_EQ(rs.field("ordonare").number(), 4);
    // From row 2 this would lead to -3. A move that goes too far stops before the first row
    // without an error; only a further step back from there fails.
    rs.move(-5);
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_FALSE(errorOf([&] { rs.movePrevious(); }).isEmpty());
    rs.move(2);   // the place before the first row counts as one step
    EXPECT_EQ(rs.absolutePosition(), 2);
    // From row 2 this overshoots the five rows and stops at the end, again without an error.
    rs.move(10);
    EXPECT_TRUE(rs.eof());
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.field("ordonare").number(), 7);
    // Unlike move(), a direct position is not clamped: 6 with five rows is refused.
    EXPECT_FALSE(errorOf([&] { rs.setAbsolutePosition(6); }).isEmpty());

    Recordset none = db.query("SELECT * FROM Pag_1");
    EXPECT_EQ(none.recordCount(), 0);
    // With no rows both ends are true at once, and moveFirst() and moveLast() do nothing instead
    // of failing.
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    none.moveFirst();
    none.moveLast();
    EXPECT_TRUE(none.eof());
}

TEST_F(RecordsetTest, FindTakesTheTextLiterallyAndWithoutRegardToCase)
{
    // The rows from SetUp would shift the positions expected below.
    db.execute("DELETE FROM Articole_3");
    // Several texts hold characters that are wildcards in LIKE patterns, or a quote. Ordered by
    // id, their positions are 1 to 6 in this order.
    const char *texts[] = {"ABC", "a%c", "A_1", "ab*", "O'Neil", "abd"};
    for (const char *t : texts)
        db.execute("INSERT INTO Articole_3 (articol) VALUES (?)", {t});
    // A null at position 7, so a search that finds nothing also has to get past a row without
    // text.
    db.execute("INSERT INTO Articole_3 (articol) VALUES (NULL)");
    Recordset rs = db.query("SELECT articol FROM Articole_3 ORDER BY id");
    const struct {
        const char *prefix;
        int position;   // 0: none, the record set ends at EOF
    } cases[] = {{"ab", 1}, {"AB*", 4}, {"a%", 2}, {"a_", 3}, {"o'n", 5}, {"abd", 6}, {"x", 0}, {"", 1}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.prefix);
        // find() starts at the current row, so each case has to go back to the beginning.
        rs.moveFirst();
        EXPECT_EQ(rs.find("ARTICOL", k.prefix), k.position != 0);
        EXPECT_EQ(rs.absolutePosition(), k.position);
        EXPECT_EQ(rs.eof(), k.position == 0);
    }
    // From the current row on, then backward.
    rs.setAbsolutePosition(2);
    // From row 2, "a%c" and "A_1" do not begin with "ab", so the search stops at "ab*" in row 4.
    EXPECT_TRUE(rs.find("articol", "ab"));
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_TRUE(rs.find("articol", "ab"));   // the current row itself matches
    EXPECT_EQ(rs.absolutePosition(), 4);
    // The false makes the search run backward: from row 4 over 3 and 2 to "ABC" in row 1.
    EXPECT_TRUE(rs.find("articol", "abc", false));
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_FALSE(rs.find("articol", "zz", false));
    // A backward search that finds nothing ends before the first row, as a forward one ends after
    // the last.
    EXPECT_TRUE(rs.bof());
}

TEST_F(RecordsetTest, AddNewKeepsTheNewKeyAndKeysAreNeverReused)
{
    Recordset rs = db.query("SELECT * FROM Pag_1");
    rs.addNew();
    // The key is assigned by the database, so a new row has none until update() has stored it.
    EXPECT_FALSE(rs.key());
    rs.setField("Fisier_SAD", "dvv.txt");
    rs.setField("Numar_file", 2);
    rs.update();
    ASSERT_TRUE(rs.key());
    const long long first = *rs.key();
    EXPECT_EQ(rs.field("fisier_sad").text(), "dvv.txt");
    EXPECT_EQ(rs.field("Optiunea_1_DA").number(), 0);   // the table's default, read back
    EXPECT_EQ(db.scalar("SELECT Numar_File FROM Pag_1 WHERE id = ?", {first}).number(), 2);

    db.execute("DELETE FROM Pag_1");
    rs.addNew();
    rs.update();
    // The table was empty again at this insert, so a key taken from the highest existing one would
    // have repeated the first. Old keys must not come back, or a stale record set could write to a
    // stranger's row.
    EXPECT_GT(*rs.key(), first);
    // The record set still counts the first row, which was deleted from the table by a direct
    // statement. The table itself holds one row, as the last check shows.
    EXPECT_EQ(rs.recordCount(), 2);

    rs.addNew();
    rs.setField("Fisier_SAD", "dropped");
    // Drops the new row altogether: it appears neither in the record set nor in the table.
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Pag_1").number(), 1);
}

TEST_F(RecordsetTest, UpdateWritesOnlyTheChangedFields)
{
    Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    Connection other;
    other.open(path);
    // Done after the record set was read, so its copy of articol is now out of date. Writing back
    // the whole row would undo this change.
    other.execute("UPDATE Articole_3 SET articol = 'changed elsewhere' WHERE ordonare = 1");
    rs.setField("Descriere_articol_1", "mine");
    EXPECT_TRUE(rs.editPending());
    EXPECT_EQ(rs.field("Descriere_articol_1").text(), "mine");
    rs.moveNext();   // moving on stores the pending change, as the platform does
    EXPECT_FALSE(rs.editPending());
    EXPECT_EQ(db.scalar("SELECT Descriere_articol_1 || '/' || articol FROM Articole_3 WHERE ordonare = 1").text(),
              "mine/changed elsewhere");
    // The move led to row 2, so this edit and its cancellation concern "Articol 2".
    rs.setField("Descriere_articol_1", "not kept");
    rs.cancelUpdate();
    EXPECT_EQ(rs.field("Descriere_articol_1").text(), "Articol 2");
    rs.requery();
    // requery() reads the rows again and stands on the first one, where the other connection's
    // change can now be seen.
    EXPECT_EQ(rs.field("articol").text(), "changed elsewhere");
}

TEST_F(RecordsetTest, ARowDeletedBehindTheRecordsetsBackIsReportedNotRecreated)
{
    Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    // Row 2 is the one with ordonare 4, which the other connection deletes next.
    rs.setAbsolutePosition(2);
    Connection other;
    other.open(path);
    other.execute("DELETE FROM Articole_3 WHERE ordonare = 4");
    // Same ordonare but a new key. A write that looked for the row by its contents would hit this
    // one by mistake.
    other.execute("INSERT INTO Articole_3 (ordonare, articol) VALUES (4, 'newer')");

    rs.setField("articol", "old sheet");
    const QString msg = errorOf([&] { rs.update(); });
    EXPECT_EQ(msg, "Randul din tabelul Articole_3 nu mai exista in baza de date (a fost sters intre timp); "
                   "modificarile nu au fost salvate.");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Articole_3 WHERE articol = 'old sheet'").number(), 0);
    // The newer row kept its text, so the failed write neither landed there nor inserted the old
    // row again.
    EXPECT_EQ(db.scalar("SELECT articol FROM Articole_3 WHERE ordonare = 4").text(), "newer");
    EXPECT_TRUE(rs.editPending());   // still there for the caller to drop
    // The failed edit is still pending and has to be dropped before the next operation, since
    // moving on would try to store it again.
    rs.cancelUpdate();

    EXPECT_EQ(errorOf([&] { rs.deleteCurrent(); }),
              "Randul din tabelul Articole_3 nu mai exista in baza de date (a fost sters intre timp).");
    // Five rows at the start, one deleted and one inserted by the other connection; the failed
    // calls changed nothing.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Articole_3").number(), 5);

    rs.setAbsolutePosition(1);
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 4);
    // The next row in the record set is its old copy of the one with ordonare 4, deleted from the
    // table earlier and not yet read again.
    EXPECT_EQ(rs.field("ordonare").number(), 4);   // on the next row
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Articole_3 WHERE ordonare = 1").number(), 0);
}

// The parameter is the decimal separator, so each test below runs once for each one.
class TypedWrites : public RecordsetTest, public ::testing::WithParamInterface<QChar> {};

TEST_P(TypedWrites, ValuesAreCheckedAgainstTheColumn)
{
    // Keeps the separator fixed for the length of the test, so the result does not depend on the
    // settings of the machine.
    testsupport::PinnedLocale locale(GetParam());
    const QString sep = GetParam();
    Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
    const QString long256(256, QChar('x'));
    // This letter takes two bytes in UTF-8, so the text is 510 bytes long. A limit counted in
    // bytes would refuse it.
    const QString long255(255, QChar(0x0103));   // counted in characters, not bytes
    // The same number written with the separator not in force. It must be refused, not read as a
    // different value.
    const QString otherSep = sep == "," ? "4.8765" : "4,8765";
    // One case for each rule of conversion. Numbers as text follow the locale and may have spaces
    // around them, and an empty text is no number although null is accepted. Whole-number columns
    // round halves to the even neighbour, 2.5 to 2 and 3.5 to 4, and a number put into a text
    // column is written with the locale's separator.
    const struct {
        const char *column;
        Variant value;
        std::function<bool(const Variant &)> stored;   // empty: must fail
        QString refusal;                               // what follows the column's name then
    } cases[] = {
        {"Val_Fact_Curs_1", QString("4" + sep + "8765"), [](const Variant &v) { return v.number() == 4.8765; }, {}},
        {"Val_Fact_Curs_1", QString(" 12" + sep + "5 "), [](const Variant &v) { return v.number() == 12.5; }, {}},
        {"Val_Fact_Curs_1", 3.25, [](const Variant &v) { return v.number() == 3.25; }, {}},
        {"Val_Fact_Curs_1", otherSep, {}, " primeste un numar; \"" + otherSep + "\" nu este un numar."},
        {"Val_Fact_Curs_1", "abc", {}, " primeste un numar; \"abc\" nu este un numar."},
        {"Val_Fact_Curs_1", "", {}, " primeste un numar; \"\" nu este un numar."},
        {"Val_Fact_Curs_1", Variant::null(), [](const Variant &v) { return v.isNull(); }, {}},
        {"Val_Fact_Curs_1", Variant(), [](const Variant &v) { return v.isNull(); }, {}},
        {"ordonare", 2.5, [](const Variant &v) { return v.number() == 2; }, {}},
        {"ordonare", 3.5, [](const Variant &v) { return v.number() == 4; }, {}},
        {"ordonare", "x", {}, " primeste un numar; \"x\" nu este un numar."},
        {"ordonare", 1e16, {}, " primeste un numar intreg; 1E+16 este prea mare."},
        {"Descriere_articol_2", long255, [&](const Variant &v) { return v.text() == long255; }, {}},
        {"Descriere_articol_2", long256, {},
         " poate avea cel mult 255 de caractere; textul dat are 256 de caractere."},
        {"articol", 12.5, [&](const Variant &v) { return v.text() == QString("12" + sep + "5"); }, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.column << " <- " << k.value.text().left(12).toStdString());
        // No checker means that the value has to be refused.
        if (!k.stored) {
            // Said of the column, or of whatever the caller calls it.
            try {
                rs.setField(k.column, k.value);
                ADD_FAILURE() << "no refusal";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), "Campul " + QString(k.column) + k.refusal);
                EXPECT_EQ(e.field(), k.column);
                // about() puts the caller's wording in place of "Campul" and the column name, so a
                // form can speak of its text box while the rest of the message stays the same.
                EXPECT_EQ(e.about("Caseta \"Curs\""), "Caseta \"Curs\"" + k.refusal);
            }
            continue;
        }
        rs.setField(k.column, k.value);
        rs.update();
        // Checked twice: in the record set after the update, and through a new query, so that a
        // converted value such as 2.5 stored as 2 reads the same in both.
        EXPECT_TRUE(k.stored(rs.field(k.column)));
        // A column name cannot be bound as a parameter, so it is put into the text of the query;
        // the key is bound.
        Recordset again = db.query(QString("SELECT %1 FROM Articole_3 WHERE id = ?").arg(k.column), {*rs.key()});
        EXPECT_TRUE(k.stored(again.field(0)));
    }
    EXPECT_FALSE(rs.editPending());
}

TEST_P(TypedWrites, YesNoColumnsHoldZeroOrMinusOne)
{
    testsupport::PinnedLocale locale(GetParam());
    Recordset rs = db.query("SELECT * FROM Pag_1");
    rs.addNew();
    rs.setField("Optiunea_1_DA", true);
    rs.setField("Optiunea_1_NU", false);
    rs.setField("Optiunea_2_DA", 1);
    rs.update();
    // The three values are joined without a separator: -1 for true, 0 for false and -1 for the
    // number 1 give "-10-1". Any nonzero input has to end up as -1 here, not as 1.
    EXPECT_EQ(db.scalar("SELECT Optiunea_1_DA || Optiunea_1_NU || Optiunea_2_DA FROM Pag_1").text(), "-10-1");
    // Unlike the number columns above, a yes/no column does not accept null; setField() itself
    // refuses it, before any update.
    EXPECT_EQ(errorOf([&] { rs.setField("Optiunea_3_DA", Variant::null()); }),
              "Campul Optiunea_3_DA trebuie sa aiba o valoare.");
}

INSTANTIATE_TEST_SUITE_P(Separators, TypedWrites, ::testing::Values(QChar('.'), QChar(',')));

TEST(DeliveredDatabases, DateHoldsEveryColumnTheSystemNeeds)
{
    Connection db;
    // Opens the delivered file itself rather than a copy, so read-only mode keeps the test from
    // changing it.
    db.open(deliveredDatabase("date.mdb"), Connection::Mode::ReadOnly);
    // Collects a table's column names in lower case, since the checks below compare without regard
    // to case.
    auto columns = [&](const char *table) {
        QSet<QString> names;
        Recordset rs = db.query("SELECT name FROM pragma_table_info(?)", {table});
        for (; !rs.eof(); rs.moveNext())
            names << rs.field(0).text().toLower();
        return names;
    };
    QStringList pag1 = {"Fisier_SAD", "Cod_Fiscal", "Reprezentant_CF", "Nr_Articole", "moneda", "Curs",
                        "Valoare_totala", "Numar_Data_Factura", "Numar_File", "Vinzator_Nume_Adresa",
                        "Cumparator_Nume_Adresa", "Reprezentant_Nume_Adresa", "Conditia_Livrare",
                        "Numar_Data_Contract", "Locul_Intocmirii", "Semnatura"};
    // Adds 14 option columns to the 16 above, 30 in all.
    for (int i = 1; i <= 7; ++i)
        pag1 << QString("Optiunea_%1_DA").arg(i) << QString("Optiunea_%1_NU").arg(i);
    QStringList art = {"ordonare", "articol", "Fisier_SAD", "Incarc_Int_Moneda_1"};
    // Each of the 3 articles on a sheet has its own set of numbered columns: 9 from the single
    // stems and 4 * 5 from the cost elements.
    for (int s = 1; s <= 3; ++s) {
        for (const char *stem : {"Descriere_articol_", "Valoare_Statistica_", "Total_Adunat_", "Val_Fact_Suma_Valuta_",
                                 "Val_Fact_Moneda_", "Val_Fact_Curs_", "Val_Fact_Rata_", "Val_Fact_Suma_Lei_",
                                 "Incarc_Int_Suma_valuta_"})
            art << QString("%1%2").arg(stem).arg(s);
        for (const char *element : {"Incarc_Ext", "Alte_Cost", "Deduceri", "Asig_Ext"})
            for (const char *part : {"_Suma_Valuta_", "_Moneda_", "_Curs_", "_Rata_", "_Suma_Lei_"})
                art << QString("%1%2%3").arg(element, part).arg(s);
    }
    // The loop builds these names by its pattern, but in the table the three columns are called
    // Asig_Suma_Valuta_n, so they are swapped and the total stays 91.
    art.removeAll("Asig_Ext_Suma_Valuta_1");
    art.removeAll("Asig_Ext_Suma_Valuta_2");
    art.removeAll("Asig_Ext_Suma_Valuta_3");
    art << "Asig_Suma_Valuta_1" << "Asig_Suma_Valuta_2" << "Asig_Suma_Valuta_3";
    const struct {
        const char *table;
        QStringList needed;
        // Added to the list's length for the size check. It is 0 for pozitii_text because that
        // list already names id.
        int extra;   // the hidden key
    } tables[] = {
        {"Pag_1", pag1, 1},
        {"Articole_3", art, 1},
        {"pozitii_text", {"id", "NrField", "str_inceput", "linia_inceput", "str_sfarsit", "linia_sfarsit", "camp"}, 0},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        const QSet<QString> have = columns(t.table);
        for (const QString &c : t.needed)
            EXPECT_TRUE(have.contains(c.toLower())) << c.toStdString();
        // Together with the check of each name this makes the match exact: a column too many fails
        // as well. For Pag_1 that is 30 + 1 = 31.
        EXPECT_EQ(have.size(), t.needed.size() + t.extra);
        EXPECT_TRUE(have.contains("id"));
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Pag_1").number(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Articole_3").number(), 0);

    // The marker rows: what the import relies on.
    Recordset rs = db.query("SELECT * FROM pozitii_text ORDER BY id");
    EXPECT_EQ(rs.recordCount(), 6);
    QSet<QString> targets;
    for (; !rs.eof(); rs.moveNext()) {
        SCOPED_TRACE(rs.field("camp").text().toStdString());
        const double field = rs.field("NrField").number();
        EXPECT_TRUE(field == 0 || field == 1);
        EXPECT_FALSE(rs.field("str_inceput").text().trimmed().isEmpty());
        EXPECT_FALSE(rs.field("str_sfarsit").text().trimmed().isEmpty());
        EXPECT_EQ(rs.field("linia_inceput").number(), 0);
        EXPECT_EQ(rs.field("linia_sfarsit").number(), 0);
        // The text in camp is used as a column name, so each value must exist in Pag_1.
        EXPECT_TRUE(columns("Pag_1").contains(rs.field("camp").text().toLower()));
        targets << rs.field("camp").text();
    }
    // Six rows and six different names: no column is the target of two marker rows.
    EXPECT_EQ(targets, (QSet<QString>{"Vinzator_Nume_Adresa", "Cumparator_Nume_Adresa", "Reprezentant_Nume_Adresa",
                                      "Conditia_Livrare", "Numar_Data_Contract", "Locul_Intocmirii"}));
    // Updatable through a record set, as the import marks the lines found.
    EXPECT_TRUE(db.query("SELECT * FROM pozitii_text ORDER BY id").isUpdatable());
}

TEST(DeliveredDatabases, SettingsAndPositions)
{
    Connection settings;
    settings.open(deliveredDatabase("settings.mdb"), Connection::Mode::ReadOnly);
    Recordset rs = settings.query("SELECT nume, valoare FROM Tbl_Setari ORDER BY id");
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs.field("nume").text() + "=" + rs.field("valoare").text();
    // Compared as a whole and in key order, so a setting that is added, missing or given another
    // default fails here.
    EXPECT_EQ(got, (QStringList{"ElementeDeValoare=DA", "Fel_Comp=0", "LastPath=", "RotZecStatistic=2", "Semnatura=",
                                "Declarant=14"}));

    Connection positions;
    positions.open(deliveredDatabase("Pozitionare.mdb"), Connection::Mode::ReadOnly);
    // Each of the eight modes must have at least one position, so an empty mode fails the count
    // check.
    for (int mode = 0; mode <= 7; ++mode) {
        Recordset p = positions.query(QString("SELECT [ID_ASY], [ID_DVV], [Mod] FROM Pozitionare WHERE [Mod]=%1").arg(mode));
        EXPECT_GT(p.recordCount(), 0);
        EXPECT_TRUE(p.isUpdatable());
        EXPECT_EQ(p.fieldCount(), 3);
        // Every position is one that the lookup lists.
        for (; !p.eof(); p.moveNext())
            EXPECT_EQ(positions.scalar("SELECT count(*) FROM DVV WHERE ID_DVV = ?", {p.field("id_dvv")}).number(), 1);
    }
    // Reads the lookup in the order in which the table gives it, with the code first and its
    // position second.
    Recordset lookup = positions.query("SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");
    EXPECT_EQ(lookup.fieldCount(), 2);
    // The search is by prefix, so "17" stops at "17A". Code that needs an exact match has to
    // compare the field it found.
    EXPECT_TRUE(lookup.find("ID_DVV", "17"));
    EXPECT_EQ(lookup.field(0).text(), "17A");
    EXPECT_EQ(positions.scalar("SELECT count(*) FROM pragma_table_info('Pozitionare_Controale')").number(), 7);
}

} // namespace
