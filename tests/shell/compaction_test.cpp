/*
 * Checks how a database file is measured and compacted in place. The typical test builds date.mdb
 * with a known row and an exact page count, scripts the message that announces the work, and runs
 * Compacteaza_Pe_Loc. The compacted file is first written to the CompactDB folder and then copied
 * over the database. The failure tests block one of these steps and compare SHA-256 hashes from
 * before and after, since the old database must survive byte for byte.
 */
#include "DatabaseOfPages.h"
#include "ShellFixture.h"

#include "platform/Database.h"
#include "shell/Compact_Database.h"
#include "shell/Eroare.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

using platform::Variant;

namespace {

const QString kCompactMessageHead = QStringLiteral("Se va compacta baza de date: \r\n");
const QString kCompactMessageTail = QStringLiteral("\r\nAstepati va rog .....");

class Compaction : public shelltest::ShellTest {
protected:
    void TearDown() override
    {
        // The limit is static, so it is lifted here even after a test that failed half-way;
        // otherwise later replacements in the process would stop at it.
        Compact_Database::setReplaceLimitForTests(std::nullopt);
        shelltest::ShellTest::TearDown();
    }

    QString database() const { return file("System/DataBase/date.mdb"); }
    QString workCopy() const { return file("System/DataBase/CompactDB/date.mdb"); }
    QString expectedMessage() const { return kCompactMessageHead + database() + kCompactMessageTail; }

    // date.mdb of exactly `pages` pages of 1 KB, with a row that a compaction must keep.
    void makeDatabaseOfPages(int pages)
    {
        {
            // The inner block closes this connection before the helper opens the same file and
            // runs VACUUM on it.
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
};

TEST_F(Compaction, SizeGoesThroughTwoDecimalsAndRoundsHalfToEven)
{
    // The bytes are divided by 1024, rounded to two decimals and then to a whole number: 1535
    // gives 1.499, then 1.50, then 2, where rounding once would give 1. Exact halves go to the
    // even number, so 400.50 gives 400 and 401.50 gives 402.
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
    // The two-decimal value passes through text, so the result is checked with both the point and
    // the comma as decimal separator.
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
    // Both global connections hold the file open, so the checks below show that the compaction
    // closes them itself.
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
    // Equal hashes show that the database is the copy byte for byte. The ASSERT above is needed
    // because two absent files would hash alike.
    EXPECT_EQ(hashOf(workCopy()), hashOf(database()));
    // The database is one file: no journal left beside it.
    EXPECT_FALSE(QFile::exists(database() + "-journal"));
}

TEST_F(Compaction, APreviousCopyIsReplaced)
{
    makeDatabaseOfPages(401);
    // This text is no database, so reading a seller from the copy afterwards shows that the file
    // was replaced.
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
    // A rewrite with the same bytes would pass the hash check but move the time stamp.
    const QDateTime modified = QFileInfo(database()).lastModified();
    dialogs->expectMessage(expectedMessage());

    Compacteaza_Pe_Loc(database());

    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(QFileInfo(database()).lastModified(), modified);
    EXPECT_FALSE(QFileInfo::exists(file("System/DataBase/CompactDB")));   // never created
}

TEST_F(Compaction, AnOldCopyThatCannotBeDeletedStopsTheCompaction)
{
    makeDatabaseOfPages(401);
    // A folder with something in it now sits at the path of the copy, and deleting a file cannot
    // remove that.
    ASSERT_TRUE(QDir().mkpath(workCopy() + "/inside"));
    const QByteArray before = hashOf(database());
    dialogs->expectMessage(expectedMessage());
    Compacteaza_Pe_Loc(database());
    EXPECT_EQ(hashOf(database()), before);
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

    // The insert was not committed; rolling it back and closing before the hash is taken leaves no
    // trace of this connection in the comparison.
    other.rollback();
    other.close();
    EXPECT_EQ(hashOf(database()), before);
}

TEST_F(Compaction, ACopyBackThatFailsHalfWayLeavesTheOldFileWhole)
{
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    // The replacement stops at 4096 bytes. The last check of the test proves that the copy is
    // larger, so the failure comes in the middle of the writing and not after it.
    Compact_Database::setReplaceLimitForTests(4096);   // the copy is larger
    dialogs->expectMessage(expectedMessage());

    Compacteaza_Pe_Loc(database());

    EXPECT_EQ(hashOf(database()), before);
    EXPECT_EQ(sellerIn(database()), "Vinzator SRL");
    // The compacted copy stays in the work folder, and nothing else is left behind.
    EXPECT_TRUE(QFile::exists(workCopy()));
    QStringList left = QDir(file("System/DataBase")).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Pozitionare.mdb", "date.mdb", "settings.mdb"}));
    EXPECT_GT(QFileInfo(workCopy()).size(), 4096);
}

TEST_F(Compaction, AReadOnlyFolderLeavesTheDatabaseAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    makeDatabaseOfPages(401);
    const QByteArray before = hashOf(database());
    const QString folder = file("System/DataBase");
    const auto permissions = QFile::permissions(folder);
    // Without write permission on the folder no entry in it can be created, renamed or deleted,
    // while date.mdb keeps its own permissions. The old permissions are put back before the check,
    // so that the folder can be cleaned up.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    dialogs->expectMessage(expectedMessage());
    Compacteaza_Pe_Loc(database());
    QFile::setPermissions(folder, permissions);
    EXPECT_EQ(hashOf(database()), before);
}

TEST_F(Compaction, CompactingIntoAnExistingTargetFails)
{
    makeDatabaseOfPages(401);
    ASSERT_TRUE(shelltest::writeAll(workCopy(), "already here"));
    EXPECT_FALSE(Compacteaza_Baza(database(), workCopy()));
    EXPECT_EQ(shelltest::readAll(workCopy()), "already here");
    // With the target gone the same call succeeds, so the existing file was the sole reason for
    // the refusal.
    QFile::remove(workCopy());
    EXPECT_TRUE(Compacteaza_Baza(database(), workCopy()));
    EXPECT_EQ(sellerIn(workCopy()), "Vinzator SRL");
}

} // namespace
