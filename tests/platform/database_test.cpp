/*
 * Drives platform::Connection, Transaction, Recordset and roundHalfEven against real SQLite files
 * built for the tests. The raw sqlite3 API makes those files and acts as the other party: a second
 * writer, or a connection with default settings that shows what the same SQL does there. Most
 * tests share a fixture with a two-row table t, and its helpers turn a thrown DbError into a
 * message or cause to compare. Work that might never return goes to a child process with a time
 * limit, whose findings come back as a list of strings. Messages are compared in full, so a
 * changed wording fails here.
 */
#include "support/ChildProcess.h"
#include "support/TempProgramFolder.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>

using platform::Connection;
using platform::DbError;
using platform::Params;
using platform::Variant;

namespace {

// Makes a database with the raw API (the program itself never creates one).
void makeDatabase(const QString &path, const char *script)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it is not there yet. A failing ASSERT returns only from
    // this function; the calling test goes on, already marked as failed.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, &err);
    // The text is copied before sqlite3_free releases it, and the handle is closed before the
    // assertion, because ASSERT_EQ returns at once on failure and would leave both behind. On
    // success err stays null and the reason is empty.
    const std::string reason = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << reason;
}

// gtest makes a new fixture object for each test, so each starts from its own folder and its own
// t.mdb, and no test sees the changes of another.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.mdb");
        // The rows get the ids 1 and 2 in this order, and the tests count on that. STRICT makes
        // the column types binding: without it SQLite would store a text in the REAL column n, and
        // the tests that expect a refusal would find none.
        makeDatabase(path, "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, n REAL) STRICT;"
                           "INSERT INTO t (a, n) VALUES ('one', 1), ('two', 2);");
    }

    // The message of the DbError that f throws; fails the test when none is thrown.
    template <typename F>
    QString errorOf(F &&f)
    {
        // Only DbError is caught. An exception of another type passes through and fails the test
        // in gtest itself.
        try {
            f();
        } catch (const DbError &e) {
            return e.message();
        }
        // A non-fatal failure, because gtest's fatal macros return without a value and do not
        // compile in a function that returns a string. The caller goes on with an empty text.
        ADD_FAILURE() << "no DbError thrown";
        return {};
    }

    // Like errorOf, for the kind of failure. It runs f anew, so a test that asks for both the
    // message and the cause makes two attempts, and both have to fail.
    template <typename F>
    DbError::Cause causeOf(F &&f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e.cause();
        }
        ADD_FAILURE() << "no DbError thrown";
        // Just a value to return; the failure is already recorded.
        return DbError::Cause::Other;
    }

    // A file that cannot be opened gives an empty array, the same as a file without content.
    static QByteArray bytesOf(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Removes the folder with all its files when the fixture is destroyed, which is after the
    // locals of the test body are gone.
    QTemporaryDir dir;
    QString path;
};

// Two connections stand on one file at the same time. The DELETE refused on the read-only one must
// leave both rows in place for the other.
TEST_F(DatabaseTest, OpensAnExistingFileReadWriteAndReadOnly)
{
    Connection rw;
    rw.open(path);
    EXPECT_TRUE(rw.isOpen());
    EXPECT_EQ(rw.scalar("SELECT count(*) FROM t").number(), 2);
    // "delete" is SQLite's rollback-journal mode, in which the journal file is removed when a
    // transaction ends.
    EXPECT_EQ(rw.scalar("PRAGMA journal_mode").text(), "delete");

    Connection ro;
    ro.open(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(ro.scalar("SELECT a FROM t WHERE id = 2").text(), "two");
    const QString msg = errorOf([&] { ro.execute("DELETE FROM t"); });
    EXPECT_EQ(msg, "Comanda \"DELETE FROM t\" nu a reusit: in baza de date nu se poate scrie (este deschisa doar "
                   "pentru citire).");
    // The text that was thrown also stays readable on the connection.
    EXPECT_EQ(ro.lastError(), msg);
    EXPECT_EQ(rw.scalar("SELECT count(*) FROM t").number(), 2);
}

// SQLite's default open flags would create the missing file, so the test checks the disk as well
// as the error. The open is tried twice, and lastError answers although the connection never
// opened.
TEST_F(DatabaseTest, MissingFileFailsAndIsNotCreated)
{
    const QString missing = dir.filePath("nothing.mdb");
    Connection c;
    const QString msg = errorOf([&] { c.open(missing); });
    EXPECT_EQ(msg, "Fisierul bazei de date " + QFileInfo(missing).absoluteFilePath() + " nu exista.");
    EXPECT_EQ(causeOf([&] { c.open(missing); }), DbError::Cause::Missing);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.lastError(), msg);
}

// Each case builds a sound database, spoils it in its own way and opens it twice, once for the
// message and once for the cause. A refused open leaves the connection closed and ready for
// another try.
TEST_F(DatabaseTest, FilesThatAreNoSoundDatabaseFailAtOpen)
{
    struct Case {
        const char *name;
        // Gets the path of a sound database and damages that file in place. It returns nothing,
        // which the ASSERT macros inside the lambdas need.
        std::function<void(const QString &)> spoil;
        const char *expected;   // %1: the file
        DbError::Cause cause;
    };
    const std::vector<Case> cases = {
        {"text file",
         [](const QString &p) {
             // 19 bytes repeated 500 times make 9500, more than the 100 bytes of an SQLite header,
             // so the file is refused for its content and not for being short.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("Declaratie vamala\r\n").repeated(500));
         },
         "Fisierul %1 nu este o baza de date.", DbError::Cause::NotADatabase},
        // SQLite would take an empty file for an empty database.
        {"empty file",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "Fisierul %1 este gol: nu este o baza de date.", DbError::Cause::NotADatabase},
        {"page overwritten",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The write covers the bytes 12288 to 16383, the fourth block of 4096. The size check
             // makes sure that this lies inside the file, so that content is replaced and the file
             // does not just grow. The header in front stays whole, hence "damaged" and not "no
             // database".
             ASSERT_GT(f.size(), 8 * 4096);
             f.seek(3 * 4096);
             f.write(QByteArray(4096, '\x5a'));
         },
         "Baza de date %1 este deteriorata.", DbError::Cause::Damaged},
        {"cut short",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The first half keeps the header, which still tells the page count of the full file.
             // That mismatch is damage; the file is still recognised as a database.
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "Baza de date %1 este deteriorata.", DbError::Cause::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own: "cut short" becomes cut_short.mdb.
        const QString p = dir.filePath(QString("%1.mdb").arg(c.name).replace(' ', '_'));
        // 2000 rows of 200 digits come to at least 400,000 bytes, so there are enough pages to
        // overwrite one in the middle or to cut half of them off.
        makeDatabase(p, "CREATE TABLE big (id INTEGER PRIMARY KEY, x TEXT);"
                        "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 2000)"
                        " INSERT INTO big (x) SELECT printf('%0200d', i) FROM r;");
        c.spoil(p);
        // Read after the spoiling, so the comparison below shows what the open did to the file and
        // not the damage itself.
        const QByteArray before = bytesOf(p);
        Connection conn;
        const QString msg = errorOf([&] { conn.open(p); });
        EXPECT_EQ(msg, QString(c.expected).arg(QFileInfo(p).absoluteFilePath()));
        EXPECT_EQ(causeOf([&] { conn.open(p); }), c.cause);
        EXPECT_FALSE(conn.isOpen());
        // Refused, and nothing written into it: no journal, no new database.
        EXPECT_EQ(bytesOf(p), before);
        EXPECT_FALSE(QFile::exists(p + "-journal"));
    }
}

// The lock must be noticed by open itself and not by the first query. Since sqlite3_open alone
// does not read the file, Connection::open has to touch the content before it returns.
TEST_F(DatabaseTest, FileLockedByAnotherWriterFailsAfterTheBusyTimeout)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN EXCLUSIVE keeps readers out too in rollback-journal mode. The row 'held' is never
    // committed: the ROLLBACK below drops it, so the count at the end is 2 again.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO t (a) VALUES ('held');", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Connection c;
    QElapsedTimer timer;
    timer.start();
    const QString msg = errorOf([&] { c.open(path); });
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(msg, "Baza de date " + QFileInfo(path).absoluteFilePath() + " este blocata de alt program.");
    // The lower bound shows that the open waited for the lock and did not give up at the first
    // try. The upper one leaves room for a slow machine but still catches a wait without end.
    EXPECT_GE(waited, 1500);
    EXPECT_LT(waited, 6000);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    c.open(path);   // once the lock is gone the same file opens
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").number(), 2);
}

// WAL mode is recorded in the database file and outlasts the connection that set it, so a plain
// open would carry on with it. The switch back has to happen in Connection::open.
TEST_F(DatabaseTest, AWalFileIsTurnedBackIntoOneFile)
{
    makeDatabase(dir.filePath("w.mdb"), "PRAGMA journal_mode=WAL; CREATE TABLE x (id INTEGER PRIMARY KEY);");
    Connection c;
    c.open(dir.filePath("w.mdb"));
    EXPECT_EQ(c.scalar("PRAGMA journal_mode").text(), "delete");
    c.execute("INSERT INTO x DEFAULT VALUES");
    // Checked while c is still open. In WAL mode the insert would have made a -wal file, and the
    // last connection to close normally removes it, so a check after closing would prove nothing.
    EXPECT_FALSE(QFile::exists(dir.filePath("w.mdb-wal")));
}

TEST_F(DatabaseTest, ParametersBindByKindAndNeverBecomeStatementText)
{
    Connection c;
    c.open(path);
    // Pasted into the statement text, this value would end the string and start a DELETE of its
    // own. Bound as a parameter it is stored as it stands and reads back unchanged.
    const QString hostile = "x'); DELETE FROM t; --";
    EXPECT_EQ(c.execute("INSERT INTO t (a, n) VALUES (?, ?)", {hostile, 2.5}), 1);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").number(), 3);
    EXPECT_EQ(c.scalar("SELECT a FROM t WHERE n = ?", {2.5}).text(), hostile);

    // A default Variant and Variant::null() both arrive as NULL, in a text column as well as in a
    // number column.
    c.execute("INSERT INTO t (a, n) VALUES (?, ?)", {Variant(), Variant::null()});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE a IS NULL AND n IS NULL").number(), 1);
    // A whole number is bound as a real: a division stays a division.
    EXPECT_DOUBLE_EQ(c.scalar("SELECT ? / 2", {5}).number(), 2.5);
    // And a STRICT whole-number column still takes it.
    c.execute("CREATE TEMP TABLE w (k INTEGER) STRICT");
    // The 7 arrives as 7.0. A STRICT INTEGER column converts a real that has no fraction, so
    // typeof gives "integer"; 7.5 would be refused.
    c.execute("INSERT INTO w VALUES (?)", {7});
    EXPECT_EQ(c.scalar("SELECT typeof(k) FROM w").text(), "integer");
}

// The cases fail at different stages: while the statement is prepared (unknown names, a second
// command), when the parameters are counted, and while it runs (wrong type, duplicate key). All
// use one connection, so a failure must not spoil the next statement.
TEST_F(DatabaseTest, FailuresNameTheStatementAndTheReason)
{
    Connection c;
    c.open(path);
    const struct {
        const char *sql;
        Params params;
        const char *message;
    } cases[] = {
        {"SELECT nope FROM t", {},
         "Comanda \"SELECT nope FROM t\" nu poate fi pregatita: campul nope nu exista in baza de date."},
        {"SELECT a FROM nowhere", {},
         "Comanda \"SELECT a FROM nowhere\" nu poate fi pregatita: tabelul nowhere nu exista in baza de date."},
        {"SELECT a FROM t WHERE id = ?", {}, "Comanda \"SELECT a FROM t WHERE id = ?\" primeste 1 parametru; s-au dat 0."},
        {"DELETE FROM t; DELETE FROM t", {},
         "Comanda \"DELETE FROM t; DELETE FROM t\" nu poate fi pregatita: se ruleaza o singura comanda odata."},
        {"INSERT INTO t (n) VALUES (?)", {"abc"},
         "Comanda \"INSERT INTO t (n) VALUES (?)\" nu a reusit: campul t.n primeste un numar, nu un text."},
        {"INSERT INTO t (id, a) VALUES (1, 'x')", {},
         "Comanda \"INSERT INTO t (id, a) VALUES (1, 'x')\" nu a reusit: tabelul are deja un rand cu aceeasi "
         "valoare in t.id."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        const QString msg = errorOf([&] { c.execute(k.sql, k.params); });
        EXPECT_EQ(msg, k.message);
        EXPECT_EQ(c.lastError(), msg);
    }
    // Also shows that the double DELETE was refused as a whole: had its first half run, the count
    // would be 0.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").number(), 2);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    Connection c;
    c.open(path);
    {
        // Nothing commits this transaction, so the end of the block, which destroys tx, has to
        // roll it back.
        platform::Transaction tx(c);
        c.execute("DELETE FROM t");
        EXPECT_TRUE(c.inTransaction());
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").number(), 2);
    try {
        // The second statement throws because STRICT refuses a text in n. That skips commit, and
        // tx is destroyed on the way to the catch, which brings the row with id 1 back.
        platform::Transaction tx(c);
        c.execute("DELETE FROM t WHERE id = 1");
        c.execute("INSERT INTO t (n) VALUES ('bad')");   // fails: the delete goes too
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").number(), 2);
    {
        platform::Transaction tx(c);
        c.execute("DELETE FROM t WHERE id = 1");
        tx.commit();
    }
    // A second connection sees only what was committed to the file: of the two rows the one with
    // id 2 is left, so the count is 1.
    Connection other;
    other.open(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM t").number(), 1);
}

TEST_F(DatabaseTest, CloseLeavesRecordsetsReadableButNotWritable)
{
    Connection c;
    c.open(path);
    // The rows must outlive the connection they were read through: the field is read only after
    // close.
    platform::Recordset rs = c.query("SELECT a FROM t ORDER BY id");
    c.close();
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(rs.field("a").text(), "one");
    // Does not throw: the new value waits in the record set, and only update needs the connection
    // to store it.
    rs.setField("a", "uno");
    try {
        rs.update();
        ADD_FAILURE() << "update after close did not fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Randul nu poate fi salvat: legatura cu baza de date este inchisa.");
    }
    c.close();   // twice is harmless
}

// A file made by someone else may carry views of its own; the delivered files
// have none, and our connections use none: a query that names one is refused
// before it runs, also one that would never end. Each statement runs in a
// child with a time limit, so that one that did run fails the test.
TEST_F(DatabaseTest, AViewOfTheFileIsRefused)
{
    // The second statement writes the view as [V], quoted and in the other case, yet the message
    // names v. The refusal therefore has to go by the view that SQLite resolves and not by the
    // text of the statement.
    const struct {
        const char *name;
        const char *schema;
        const char *statement;
        bool plainRunsIt;   // whether a connection with SQLite's defaults gets through it
    } cases[] = {
        {"a plain view", "CREATE TABLE t (x); INSERT INTO t VALUES (1); CREATE VIEW v AS SELECT x FROM t;",
         "SELECT * FROM v", true},
        {"a view over a pragma",
         "CREATE TABLE t (x); INSERT INTO t VALUES (1);"
         "CREATE VIEW v AS SELECT name FROM pragma_table_info('t');",
         "SELECT * FROM [V]", true},
        {"a view without end",
         "CREATE VIEW v AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;",
         "SELECT count(*) FROM v", false},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString p = dir.filePath(QString("vedere%1.mdb").arg(++n));
        makeDatabase(p, k.schema);
        const QByteArray before = bytesOf(p);
        testsupport::ChildConditions limited;
        limited.timeoutSeconds = 20;
        // The child tells its findings only through the report; the parent compares them once it
        // has ended. The open stands outside errorOf because a file that holds a view still opens,
        // and only a statement that uses the view is refused.
        const testsupport::ChildResult child = testsupport::runInChild(limited, [&](testsupport::ChildReport &report) {
            Connection c;
            c.open(p);
            report.add(errorOf([&] { c.execute(k.statement); }));
            return 0;
        });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.items.join('|').toStdString(),
                  QString("Comanda \"%1\" nu poate fi pregatita: vederea v a fisierului nu poate fi folosita: bazele "
                          "de date ale programului nu au vederi.")
                      .arg(k.statement)
                      .toStdString());
        EXPECT_EQ(bytesOf(p), before);
        // The counter-check: the same statement passes with SQLite's defaults, so the refusal
        // comes from our connection and not from a mistake in the SQL. The view without end is
        // left out, as it would never return here.
        if (k.plainRunsIt) {
            sqlite3 *plain = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(p).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(plain, k.statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(plain);
            sqlite3_close(plain);
        }
    }
}

// Nor triggers: on our connections none of the file's runs, so a write does
// what it says and no more, whatever the trigger would do (read a pragma,
// write a shadow table, never end, fill the disk). The same statement on a
// connection with SQLite's defaults does fire the first one.
TEST_F(DatabaseTest, NoTriggerOfTheFileRuns)
{
    const struct {
        const char *name;
        const char *schema;
        const char *statement;
        const char *untouched;   // counts 0 if no trigger ran
    } cases[] = {
        {"a trigger reading a pragma",
         "CREATE TABLE t (x); CREATE TABLE names (n);"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO names SELECT name FROM pragma_table_info('t'); END;",
         "INSERT INTO t VALUES (1)", "SELECT count(*) FROM names"},
        {"a trigger writing a shadow table",
         "CREATE TABLE t (x); INSERT INTO t VALUES (1); CREATE VIRTUAL TABLE ft USING fts4(y);"
         "CREATE TRIGGER tr AFTER UPDATE ON t BEGIN INSERT INTO ft_segdir (level, idx, start_block, "
         "leaves_end_block, end_block, root) VALUES (0, 0, 0, 0, 0, x'00'); END;",
         "UPDATE t SET x = 2", "SELECT count(*) FROM ft_segdir"},
        {"a trigger without end",
         "CREATE TABLE t (x); CREATE TABLE c (n);"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO c WITH RECURSIVE r(k) AS (SELECT 1 UNION ALL "
         "SELECT k + 1 FROM r) SELECT count(*) FROM r; END;",
         "INSERT INTO t VALUES (1)", "SELECT count(*) FROM c"},
        {"a trigger filling the disk",
         "CREATE TABLE t (x); CREATE TABLE b (y);"
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO b VALUES (zeroblob(200000000)); END;",
         "INSERT INTO t VALUES (1)", "SELECT count(*) FROM b"},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString p = dir.filePath(QString("regula%1.mdb").arg(++n));
        makeDatabase(p, k.schema);
        // Taken before the child runs, as the base for the growth limit below.
        const qint64 size = QFileInfo(p).size();
        testsupport::ChildConditions limited;
        limited.timeoutSeconds = 20;
        const testsupport::ChildResult child = testsupport::runInChild(limited, [&](testsupport::ChildReport &report) {
            Connection c;
            c.open(p);
            // The row count shows that the statement itself did its work; the second item shows
            // that the trigger's target table stayed empty.
            report.add(QString::number(c.execute(k.statement)));
            report.add(c.scalar(k.untouched).text());
            return 0;
        });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.items, (QStringList{"1", "0"}));
        // An ordinary one-row write may add a few pages, and 65,536 bytes leave room for them. The
        // blob of 200,000,000 bytes from the last case would go far beyond that.
        EXPECT_LT(QFileInfo(p).size(), size + 64 * 1024);
    }
    // The counter-check on the first case's file. Its trigger adds one row to names for each
    // column of t, and t has the single column x. A result of 1 and not 2 also confirms that the
    // child's own insert fired nothing.
    sqlite3 *plain = nullptr;
    const QByteArray first = QFile::encodeName(dir.filePath("regula1.mdb"));
    ASSERT_EQ(sqlite3_open_v2(first.constData(), &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, "INSERT INTO t VALUES (2)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT count(*) FROM names", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(plain);
}

// The program's own files need neither: none holds a view or a trigger.
TEST(DeliveredDatabases, HoldNoViewAndNoTrigger)
{
    // Opened read-only, so that the check cannot change the delivered files.
    for (const char *name : {"date.mdb", "settings.mdb", "Pozitionare.mdb"}) {
        Connection c;
        c.open(testsupport::TempProgramFolder::deliveredSystemFolder() + "/DataBase/" + name,
               Connection::Mode::ReadOnly);
        EXPECT_EQ(c.scalar("SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')"), Variant(0))
            << name;
        // Without this a database with no content at all would pass the check above.
        EXPECT_GT(c.scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'table'").number(), 0) << name;
    }
}

// A FIFO under the database's name, or under its journal's, whose open for
// reading would wait for a writer for good: refused at once, and the file
// stays as it was. The journal is opened by SQLite itself.
TEST_F(DatabaseTest, AFifoInPlaceOfTheFileOrItsJournalIsRefusedAtOnce)
{
    const QString fifo = dir.filePath("conducta.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    // The link is no FIFO itself, so the check has to look at what it points to. The message still
    // names the link, the path that was asked for.
    const QString link = dir.filePath("legatura.mdb");
    ASSERT_TRUE(QFile::link(fifo, link));
    // SQLite finds a journal by its name alone, the database path with "-journal" added. This FIFO
    // therefore counts as the journal of the sound t.mdb.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path + "-journal").constData(), 0666), 0);
    const QByteArray before = bytesOf(path);
    const struct {
        QString file;
        Connection::Mode mode;
        QString message;
    } cases[] = {
        {fifo, Connection::Mode::ReadWrite, fifo + " nu este o baza de date: nu este un fisier."},
        {fifo, Connection::Mode::ReadOnly, fifo + " nu este o baza de date: nu este un fisier."},
        {link, Connection::Mode::ReadOnly, link + " nu este o baza de date: nu este un fisier."},
        {path, Connection::Mode::ReadWrite,
         "Baza de date " + path + " nu poate fi citita: jurnalul ei " + path
             + "-journal nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu."},
        {path, Connection::Mode::ReadOnly,
         "Baza de date " + path + " nu poate fi citita: jurnalul ei " + path
             + "-journal nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.file.toStdString() + (k.mode == Connection::Mode::ReadOnly ? " read-only" : " read/write"));
        testsupport::ChildConditions limited;
        limited.timeoutSeconds = 20;
        const testsupport::ChildResult child = testsupport::runInChild(limited, [&](testsupport::ChildReport &report) {
            Connection c;
            // Here the open itself must fail, so it stands inside errorOf, unlike in the tests on
            // views and triggers.
            report.add(errorOf([&] { c.open(k.file, k.mode); }));
            return 0;
        });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.items.join('|').toStdString(), k.message.toStdString());
    }
    EXPECT_EQ(bytesOf(path), before);
    // isFile holds for regular files, so this fails when an ordinary journal has taken the place
    // of the FIFO.
    EXPECT_TRUE(QFileInfo(path + "-journal").isSymLink() || !QFileInfo(path + "-journal").isFile());
}

// The trick by which a statement rewrites the schema behind SQLite's back
// (writable_schema, then an update of sqlite_schema) does not work on our
// connections: the file stays byte for byte.
TEST_F(DatabaseTest, TheSchemaCannotBeRewrittenInPlace)
{
    // The new text drops the column n. If it took effect, t would lose a column without any ALTER
    // TABLE.
    const char *rewrite = "UPDATE sqlite_schema SET sql = 'CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)'"
                          " WHERE name = 't'";
    Connection c;
    c.open(path);
    const QByteArray before = bytesOf(path);
    try {
        c.execute("PRAGMA writable_schema = ON");
    } catch (const DbError &) {
        // Refused outright is as good as ignored.
    }
    // The message says sqlite_master, the older name of the same table, though the statement says
    // sqlite_schema. A long statement is quoted by its first 77 characters and "...", 80 in all.
    EXPECT_EQ(errorOf([&] { c.execute(rewrite); }),
              QString("Comanda \"%1\" nu poate fi pregatita: tabelul sqlite_master nu poate fi modificat.")
                  .arg(QString(rewrite).left(77) + "..."));
    c.close();
    EXPECT_EQ(bytesOf(path), before);

    // The same two steps succeed with SQLite's defaults, so the refusal above is the connection's
    // doing. This has to follow the byte comparison because it does change the file.
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, rewrite, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(plain);
    sqlite3_close(plain);
}

// Half to even on the number as it is written with 15 digits: 0.135 is stored
// a hair above the half and 2.675 a hair below, and both are taken as the
// halves they were typed as.
TEST(RoundHalfEven, SqlAndProgramAgree)
{
    // On a tie the last kept digit decides. 4.87645 to 4 places keeps 4.8764, as 4 is even, while
    // 4.87655 goes up from 5 to 4.8766. 9.995 goes up from 9 and carries over to 10.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {2.5, 0, 2},      {3.5, 0, 4},        {-2.5, 0, -2},
        {-3.5, 0, -4},    {0.135, 2, 0.14}, {2.675, 2, 2.68}, {1.005, 2, 1.0},    {0.1 + 0.2, 2, 0.3},
        {1234.5, 0, 1234}, {0.5, 0, 0},     {1.5, 0, 2},      {9.995, 2, 10.0},   {4.87655, 4, 4.8766},
        {4.87645, 4, 4.8764}, {123.456, 1, 123.5}, {0.0004, 2, 0}, {1e20, 2, 1e20}, {2.4999999, 0, 2},
    };
    QTemporaryDir dir;
    // The table is not used. It gives the file some content, since Connection::open refuses an
    // empty one.
    makeDatabase(dir.filePath("r.mdb"), "CREATE TABLE x (id INTEGER PRIMARY KEY);");
    Connection c;
    c.open(dir.filePath("r.mdb"));
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.value << " to " << k.decimals);
        EXPECT_EQ(platform::roundHalfEven(k.value, k.decimals), k.expected);
        // Parameters are bound as reals, so ROUND gets its number of places as 2.0 here and as the
        // whole number 2 in the literal calls below. It has to take both.
        EXPECT_EQ(c.scalar("SELECT ROUND(?, ?)", {k.value, k.decimals}).number(), k.expected);
    }
    // SQLite's built-in ROUND takes halves away from zero and would give 3. The 2 shows that the
    // connection puts its own function in its place.
    EXPECT_EQ(c.scalar("SELECT ROUND(2.5)").number(), 2);
    EXPECT_EQ(c.scalar("SELECT ROUND(0.125, 2)").number(), 0.12);
    EXPECT_TRUE(c.scalar("SELECT ROUND(NULL, 2)").isNull());
    EXPECT_TRUE(c.scalar("SELECT ROUND(1.5, NULL)").isNull());
    // -0.4 rounds to zero, and a comparison cannot tell -0.0 from 0.0. signbit can, so a zero that
    // kept its minus sign fails here.
    EXPECT_FALSE(std::signbit(c.scalar("SELECT ROUND(-0.4)").number()));
}

} // namespace
