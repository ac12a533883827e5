#include "support/ChildProcess.h"
#include "support/DatabaseOfPages.h"
#include "support/ShellFixture.h"

#include "common/Compact_Database.h"
#include "common/Eroare.h"
#include "platform/Database.h"
#include "platform/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

using platform::Variant;

namespace {

const QString kCompactMessageHead = QStringLiteral("Se va compacta baza de date: \r\n");
const QString kCompactMessageTail = QStringLiteral("\r\nAstepati va rog .....");

class Compaction : public shelltest::ShellTest {
protected:
    QString database() const { return file("System/DataBase/date.mdb"); }
    QString workCopy() const { return file("System/DataBase/CompactDB/date.mdb"); }
    QString expectedMessage() const { return kCompactMessageHead + database() + kCompactMessageTail; }

    // date.mdb of exactly `pages` pages of 1 KB, with a row that a compaction must keep.
    void makeDatabaseOfPages(int pages)
    {
        {
            platform::Connection c;
            c.open(database());
            c.execute("INSERT INTO Pag_1 (Fisier_SAD, Vinzator_Nume_Adresa) VALUES ('sad.txt', 'Vinzator SRL')");
        }
        shelltest::makeDatabaseOfPages(database(), pages);
    }

    QByteArray hashOf(const QString &path) const
    {
        return QCryptographicHash::hash(shelltest::readAll(path), QCryptographicHash::Sha256);
    }

    QString sellerIn(const QString &path)
    {
        platform::Connection c;
        c.open(path, platform::Connection::Mode::ReadOnly);
        return c.scalar("SELECT Vinzator_Nume_Adresa FROM Pag_1").text();
    }

    // Articles enough for a compacted copy of some 280 KB, written in pieces.
    void addArticles(const QString &path)
    {
        platform::Connection c;
        c.open(path);
        platform::Transaction t(c);
        for (int i = 0; i < 1000; ++i)
            c.execute("INSERT INTO Articole_3 (articol, Descriere_articol_1) VALUES (?, ?)",
                      {Variant(QString::number(i)), Variant(QString(255, QChar('a' + i % 26)))});
        t.commit();
    }

    // The messages the child was shown; the parent's own copy of the script
    // answered nothing and is dropped.
    QString shownInChild(const QString &texts)
    {
        dialogs->clear();
        return texts;
    }

    // Everything in the database's folder, hidden files included.
    QStringList databaseFolder() const
    {
        QStringList names = QDir(file("System/DataBase")).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }

    // The log's lines; a failed compaction leaves exactly one of its own form.
    QStringList logLines() const
    {
        const QByteArray bytes = shelltest::readAll(Cale_Jurnal());
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        EXPECT_EQ(lines.takeLast(), QString()) << "every line ends with CR LF";
        return lines;
    }
    // The one line, which says after the procedure's name which step failed and why.
    void expectOneFailureLine(const QString &why) const
    {
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        const QRegularExpressionMatch m = QRegularExpression(kLogLine).match(lines[0]);
        ASSERT_TRUE(m.hasMatch()) << lines[0].toStdString();
        EXPECT_EQ(m.captured(2).toStdString(), why.toStdString());
    }

    static inline const QString kLogLine =
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?\\tSUB\\tCompacteaza_Pe_Loc - COMPACT_DATABASE\\t(.+)$");
    testsupport::PinnedLocale locale{QLatin1Char(',')};
};

TEST_F(Compaction, SizeGoesThroughTwoDecimalsAndRoundsHalfToEven)
{
    struct Case {
        qint64 bytes;
        int kb;
    };
    const Case cases[] = {
        {409600, 400},   // 400.00
        {410112, 400},   // 400.50: the even neighbour
        {411136, 402},   // 401.50
        {410620, 401},   // 400.996, written 401.00
        {410624, 401},
        {0, 0},
        {1535, 2},       // 1.499, written 1.50
        {1526, 1},       // 1.490
        {2560, 2},       // 2.50
        {3584, 4},       // 3.50
    };
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        testsupport::PinnedLocale locale(separator);
        for (const Case &c : cases) {
            const QString path = file("size.bin");
            ASSERT_TRUE(shelltest::writeAll(path, QByteArray(c.bytes, 'x')));
            EXPECT_EQ(Marime_Fisier_KB(path), c.kb) << c.bytes << " bytes under " << QString(separator).toStdString();
        }
    }
}

TEST_F(Compaction, SizeOfAMissingFileIsAnError)
{
    try {
        Marime_Fisier_KB(file("System/DataBase/nimic.mdb"));
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 53);
    }
}

TEST_F(Compaction, CompactsInPlaceAndKeepsTheCopy)
{
    makeDatabaseOfPages(401);
    Conexiune_Principala.open(database());
    Conexiune_Cautare.open(database(), platform::Connection::Mode::ReadOnly);
    dialogs->expectMessage(expectedMessage());

    Compacteaza_Pe_Loc(database());

    EXPECT_EQ(dialogs->requests().at(0).icon, platform::MsgIcon::Information);
    EXPECT_EQ(dialogs->requests().at(0).title, "Corvane");
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_FALSE(Conexiune_Cautare.isOpen());
    EXPECT_LT(QFileInfo(database()).size(), 401 * 1024);
    EXPECT_EQ(sellerIn(database()), "Vinzator SRL");
    ASSERT_TRUE(QFile::exists(workCopy()));
    EXPECT_EQ(hashOf(workCopy()), hashOf(database()));
    // The database is one file: no journal left beside it.
    EXPECT_FALSE(QFile::exists(database() + "-journal"));
}

TEST_F(Compaction, APreviousCopyIsReplaced)
{
    makeDatabaseOfPages(401);
    ASSERT_TRUE(shelltest::writeAll(workCopy(), "an old copy"));
    dialogs->expectMessage(expectedMessage());
    Compacteaza_Pe_Loc(database());
    EXPECT_EQ(sellerIn(workCopy()), "Vinzator SRL");
    EXPECT_EQ(hashOf(workCopy()), hashOf(database()));
}

TEST_F(Compaction, AMissingFileShowsNothingAndDoesNothing)
{
    Compacteaza_Pe_Loc(file("System/DataBase/nimic.mdb"));
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_FALSE(QFile::exists(file("System/DataBase/CompactDB/nimic.mdb")));
}

// Whatever keeps the compaction from ending well, date.mdb stays the file it was.
TEST_F(Compaction, WithoutTheWorkFolderTheDatabaseStaysAsItWas)
{
    makeDatabaseOfPages(401);
    ASSERT_TRUE(QDir(file("System/DataBase/CompactDB")).removeRecursively());
    const QByteArray before = hashOf(database());
    const QDateTime modified = QFileInfo(database()).lastModified();
    dialogs->expectMessage(expectedMessage());

    Compacteaza_Pe_Loc(database());

    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(QFileInfo(database()).lastModified(), modified);
    EXPECT_FALSE(QFileInfo::exists(file("System/DataBase/CompactDB")));   // never created
    expectOneFailureLine(QString() + "Baza de date \"" + database() + "\" nu a putut fi compactata in \"" + workCopy() + "\": Comanda \"VACUUM INTO ?\" nu a reusit: fisierul nu poate fi deschis.");
}

TEST_F(Compaction, AnOldCopyThatCannotBeDeletedStopsTheCompaction)
{
    makeDatabaseOfPages(401);
    ASSERT_TRUE(QDir().mkpath(workCopy() + "/inside"));
    const QByteArray before = hashOf(database());
    dialogs->expectMessage(expectedMessage());
    Compacteaza_Pe_Loc(database());
    EXPECT_EQ(hashOf(database()), before);
    expectOneFailureLine(QString() + "Copia veche \"" + workCopy() + "\" nu poate fi stearsa: in locul fisierului se afla un folder.");
}

TEST_F(Compaction, ADatabaseLockedByAnotherProgramStaysAsItWas)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    platform::Connection other;
    other.open(database());
    other.begin();   // holds the write lock, as another program in the middle of its work
    other.execute("INSERT INTO Pag_1 (Fisier_SAD) VALUES ('in lucru')");
    dialogs->expectMessage(expectedMessage());

    Compacteaza_Pe_Loc(database());

    other.rollback();
    other.close();
    EXPECT_EQ(hashOf(database()), before);
    expectOneFailureLine(QString() + "Baza de date \"" + database() + "\" nu a putut fi compactata in \"" + workCopy() + "\": Comanda \"BEGIN EXCLUSIVE\" nu a reusit: baza de date este blocata de alt program.");
}

// Another program writes date.mdb all through its compaction, one row at a
// time, each through a connection of its own. None of the writes it was told
// had gone in is lost: none can go in between the copy and the rename, which
// would throw it away; a write that meets the compaction waits for it, or
// fails and says so.
TEST_F(Compaction, AWriteDuringTheCompactionIsNeverLost)
{
    makeDatabaseOfPages(401);
    addArticles(database());
    const QByteArray path = QFile::encodeName(database());
    int stop[2], done[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(stop[1]);
        ::close(done[0]);
        for (int n = 0;; ++n) {
            pollfd p{stop[0], POLLIN, 0};
            if (::poll(&p, 1, 0) != 0)
                ::_exit(0);
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, 5000);
                const QByteArray insert = "INSERT INTO Pag_1 (Fisier_SAD) VALUES ('scris " + QByteArray::number(n) + "')";
                if (sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                    (void)::write(done[1], &n, sizeof n);
            }
            sqlite3_close(db);
            ::usleep(10000);   // room for the compaction to take its lock
        }
    }
    ::close(stop[0]);
    ::close(done[1]);
    // The writes reported until `enough` says so or the time is up; after the
    // stop, until the writer has gone.
    std::vector<int> written;
    const auto collect = [&](std::chrono::milliseconds time, const std::function<bool()> &enough) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        pollfd p{done[0], POLLIN, 0};
        int n = 0;
        while (!enough() && std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 100) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP)))
                continue;
            if (::read(done[0], &n, sizeof n) != sizeof n)
                break;
            written.push_back(n);
        }
    };
    collect(std::chrono::seconds(10), [&] { return !written.empty(); });
    const std::size_t before = written.size();
    ASSERT_GT(before, 0u);

    dialogs->expectMessage(expectedMessage());
    Compacteaza_Pe_Loc(database());
    collect(std::chrono::milliseconds(300), [] { return false; });
    (void)::write(stop[1], "x", 1);
    ::close(stop[1]);
    collect(std::chrono::seconds(30), [] { return false; });
    ::close(done[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);

    EXPECT_FALSE(QFile::exists(Cale_Jurnal())) << logLines().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(workCopy())) << "the compaction took place";
    EXPECT_GT(written.size(), before) << "the other program wrote after the compaction too";
    platform::Connection c;
    c.open(database(), platform::Connection::Mode::ReadOnly);
    for (const int n : written)
        EXPECT_EQ(c.scalar("SELECT count(*) FROM Pag_1 WHERE Fisier_SAD = ?", {Variant("scris " + QString::number(n))}),
                  Variant(1))
            << "write " << n << " is lost";
}

// The copy back runs into a file size limit: write() fails with EFBIG, as it
// fails with ENOSPC on a full disk, at the first byte, within a piece and at
// the very last byte.
TEST_F(Compaction, ACopyBackThatFailsLeavesTheOldFileWhole)
{
    makeDatabaseOfPages(401);
    addArticles(database());
    ASSERT_TRUE(Compacteaza_Baza(database(), workCopy()));
    const qint64 copySize = QFileInfo(workCopy()).size();
    ASSERT_GT(copySize, 3 * 65536) << "the copy is written in more than one piece";
    const QByteArray before = hashOf(database());
    const QStringList folderBefore = databaseFolder();
    EXPECT_EQ(folderBefore, (QStringList{"Pozitionare.mdb", "date.mdb", "settings.mdb"}));

    for (const rlim_t limit : {rlim_t(0), rlim_t(65536 + 100), rlim_t(copySize - 8192), rlim_t(copySize - 1)}) {
        testsupport::ChildConditions full;
        full.fileSizeLimit = limit;
        const testsupport::ChildResult child = testsupport::runInChild(
            full, [&](testsupport::ChildReport &) {
                platform::FileSizeLimit::ignoreSignal();
                return Inlocuieste_Cu_Copia(workCopy(), database()) ? 1 : 0;
            });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.exitCode, 0) << "limit " << limit;
        EXPECT_EQ(hashOf(database()), before) << "limit " << limit;
        EXPECT_EQ(databaseFolder(), folderBefore) << "limit " << limit;
        EXPECT_EQ(QFileInfo(workCopy()).size(), copySize);
    }
    EXPECT_EQ(sellerIn(database()), "Vinzator SRL");

    // Without the limit the same copy goes in.
    EXPECT_TRUE(Inlocuieste_Cu_Copia(workCopy(), database()));
    EXPECT_EQ(hashOf(database()), hashOf(workCopy()));
    EXPECT_EQ(databaseFolder(), folderBefore);
}

// What the check refuses: a copy that is not a sound database, or one that has
// lost rows of the user's tables.
TEST_F(Compaction, ACopyThatFailsItsCheckIsNotPutInPlace)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    ASSERT_TRUE(Compacteaza_Baza(database(), workCopy()));
    const QString cases[] = {"DELETE FROM Pag_1", "DELETE FROM pozitii_text WHERE id = 6",
                             "INSERT INTO Articole_3 (articol) VALUES ('in plus')"};
    for (const QString &change : cases) {
        const QString copy = file("System/DataBase/CompactDB/schimbat.mdb");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(workCopy(), copy));
        {
            platform::Connection c;
            c.open(copy);
            c.execute(change);
        }
        EXPECT_FALSE(Inlocuieste_Cu_Copia(copy, database())) << change.toStdString();
        EXPECT_EQ(hashOf(database()), before) << change.toStdString();
    }
    // Damaged: a page in the middle overwritten.
    QByteArray bytes = shelltest::readAll(workCopy());
    bytes.replace(4 * 1024, 1024, QByteArray(1024, '\x5A'));
    ASSERT_TRUE(shelltest::writeAll(file("System/DataBase/CompactDB/stricat.mdb"), bytes));
    EXPECT_FALSE(Inlocuieste_Cu_Copia(file("System/DataBase/CompactDB/stricat.mdb"), database()));
    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(databaseFolder(), (QStringList{"Pozitionare.mdb", "date.mdb", "settings.mdb"}));
}

// The check reads the file that the rename would put in place, not the copy it
// came from: a copy whose last rows still stand in its -wal file reads whole
// through SQLite, but its own bytes, the ones copied beside date.mdb, lack
// those rows.
TEST_F(Compaction, TheCheckReadsTheBytesThatWouldTakeThePlace)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    ASSERT_TRUE(Compacteaza_Baza(database(), workCopy()));
    const QString copy = file("System/DataBase/CompactDB/cu_wal.mdb");
    ASSERT_TRUE(QFile::copy(workCopy(), copy));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &other), SQLITE_OK);
    // Row 6 leaves the file itself and comes back only in the -wal file,
    // which the other program keeps open.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TEMP TABLE rind AS SELECT * FROM pozitii_text WHERE id = 6;"
                           "DELETE FROM pozitii_text WHERE id = 6; PRAGMA wal_checkpoint(TRUNCATE);"
                           "INSERT INTO pozitii_text SELECT * FROM temp.rind;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    ASSERT_TRUE(QFile::exists(copy + "-wal"));

    EXPECT_FALSE(Inlocuieste_Cu_Copia(copy, database()));
    sqlite3_close(other);
    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(databaseFolder(), (QStringList{"Pozitionare.mdb", "date.mdb", "settings.mdb"}));
}

// The whole compaction under the limit fails already at the compacted copy:
// the database stays and the log says that the compaction failed, and why.
TEST_F(Compaction, AFailedCompactionWritesOneLogLine)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    dialogs->expectMessage(expectedMessage());
    testsupport::ChildConditions full;
    full.fileSizeLimit = 8192;
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
        platform::FileSizeLimit::ignoreSignal();
        Compacteaza_Pe_Loc(database());
        report.add(dialogs->messageTexts().join('|'));
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    ASSERT_EQ(child.items.size(), 1);
    EXPECT_EQ(shownInChild(child.items[0]), expectedMessage());
    EXPECT_EQ(hashOf(database()), before);
    expectOneFailureLine(QString() + "Baza de date \"" + database() + "\" nu a putut fi compactata in \"" + workCopy() + "\": Comanda \"VACUUM INTO ?\" nu a reusit: fisierul ar depasi marimea permisa.");
}

// The disk fills up while the compacted copy goes back beside date.mdb: a
// tmpfs holds the database and room for all but the last 8 KB of the copy.
TEST_F(Compaction, AFullDiskDuringTheCopyBackLeavesTheOldFileWhole)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "mounting a small disk needs the superuser";
    makeDatabaseOfPages(401);
    addArticles(database());
    ASSERT_TRUE(Compacteaza_Baza(database(), workCopy()));
    const qint64 copySize = QFileInfo(workCopy()).size();
    QFile::remove(workCopy());
    const qint64 databaseSize = QFileInfo(database()).size();
    const auto pages = [](qint64 bytes) { return (bytes + 4095) / 4096 * 4096; };
    const QString disk = file("disc");
    ASSERT_TRUE(QDir().mkpath(disk));
    const QByteArray before = hashOf(database());
    dialogs->expectMessage(kCompactMessageHead + disk + "/date.mdb" + kCompactMessageTail);

    testsupport::ChildConditions ownDisk;
    ownDisk.ownMounts = true;
    const testsupport::ChildResult child = testsupport::runInChild(ownDisk, [&](testsupport::ChildReport &report) {
        QString why;
        if (!testsupport::mountTmpfs(disk, pages(databaseSize) + pages(copySize) - 8192, &why)
            || !QFile::copy(database(), disk + "/date.mdb") || !QDir().mkpath(disk + "/CompactDB")
            || !testsupport::mountTmpfs(disk + "/CompactDB", 4 * 1024 * 1024, &why)) {
            report.add(why);
            return 2;
        }
        Compacteaza_Pe_Loc(disk + "/date.mdb");
        report.add(hashOf(disk + "/date.mdb").toHex());
        QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.sort();
        report.add(left.join('|'));
        report.add(QString::number(QFileInfo(disk + "/CompactDB/date.mdb").size()));
        report.add(dialogs->messageTexts().join('|'));
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    ASSERT_EQ(child.exitCode, 0) << child.items.join('\n').toStdString();
    ASSERT_EQ(child.items.size(), 4);
    EXPECT_EQ(child.items[0], QString::fromLatin1(before.toHex()));
    EXPECT_EQ(child.items[1], "date.mdb");
    EXPECT_EQ(child.items[2], QString::number(copySize)) << "the compacted copy was made";
    EXPECT_EQ(shownInChild(child.items[3]), kCompactMessageHead + disk + "/date.mdb" + kCompactMessageTail);
    expectOneFailureLine(QString() + "Copia compactata nu a luat locul bazei de date: Nu am putut scrie fisierul \"" + disk + "/date.mdb\": discul este plin.");
}

TEST_F(Compaction, AReadOnlyFolderLeavesTheDatabaseAsItWas)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    const QString folder = file("System/DataBase");
    dialogs->expectMessage(expectedMessage());
    const auto step = [&] {
        const auto permissions = QFile::permissions(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Compacteaza_Pe_Loc(database());
        QFile::setPermissions(folder, permissions);
    };
    if (testsupport::runningAsRoot()) {
        const testsupport::ChildResult child =
            testsupport::runAsUnprivilegedOwner({this->folder.path()}, [&](testsupport::ChildReport &report) {
                step();
                report.add(dialogs->messageTexts().join('|'));
                return 0;
            });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        ASSERT_EQ(child.items.size(), 1);
        EXPECT_EQ(shownInChild(child.items[0]), expectedMessage());
    } else {
        step();
    }
    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(databaseFolder(), (QStringList{"Pozitionare.mdb", "date.mdb", "settings.mdb"}));
    expectOneFailureLine(QString() + "Copia compactata nu a luat locul bazei de date: Nu am putut scrie fisierul \"" + database() + "\": nu aveti drept de acces.");
}

TEST_F(Compaction, CompactingIntoAnExistingTargetFails)
{
    makeDatabaseOfPages(401);
    ASSERT_TRUE(shelltest::writeAll(workCopy(), "already here"));
    EXPECT_FALSE(Compacteaza_Baza(database(), workCopy()));
    EXPECT_EQ(shelltest::readAll(workCopy()), "already here");
    QFile::remove(workCopy());
    EXPECT_TRUE(Compacteaza_Baza(database(), workCopy()));
    EXPECT_EQ(sellerIn(workCopy()), "Vinzator SRL");
}

} // namespace
