/*
 * Checks the replacement of a file's content on real files in a temporary folder. The tests write
 * a target with put, call replaceWithBytes or replaceWithCopyOf, and then compare three things:
 * the returned flag and error text, the target's bytes, and the folder's listing, which shows
 * whether a temporary file stayed behind. Failing writes are produced in a child process with a
 * limit on file size, so the limit does not touch the test process. The last tests cover the names
 * of temporary files and the removal of those left by an interrupted replacement, where a lock
 * tells a running one from a dead one.
 */
#include "platform/FileReplacement.h"
#include "platform/FileSizeLimit.h"

#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fr = platform::FileReplacement;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts in an empty folder of its own,
// which QTemporaryDir deletes at the end.
class FileReplacement : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }

    // A file that can't be opened gives a marker text and not empty bytes, so a missing target
    // can't pass for an empty one in a comparison.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // ASSERT leaves this function alone, not the calling test, which goes on with the failure
    // recorded. The QFile closes on return, so the bytes are written out before the next step
    // reads them.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Hidden is needed because the temporary names begin with a point; without it a forgotten
    // temporary file would go unseen.
    QStringList entries() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        return names;
    }
};

// Each size fails at another point: the first byte, inside a piece, the last
// byte; the file's old bytes stay and the temporary file goes.
TEST_F(FileReplacement, AWriteThatFailsAnywhereKeepsTheOldFileByteForByte)
{
    const QByteArray old = "vechi\r\n";
    // 204817 bytes, so the last limit, 204816, lets through everything but the final byte.
    const QByteArray fresh(200 * 1024 + 17, 'n');
    put(file("tinta.bin"), old);
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(65536), rlim_t(fresh.size() - 1)}) {
        for (const bool copy : {false, true}) {
            // The source is written in both rounds, also when the bytes are passed directly, so
            // the same listing is expected for both.
            put(file("sursa.bin"), fresh);
            testsupport::ChildConditions full;
            full.fileSizeLimit = limit;
            const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
                // Past the limit the system sends SIGXFSZ, which ends the process by default. With
                // the signal ignored, the write fails with an error that the replacement can
                // report.
                platform::FileSizeLimit::ignoreSignal();
                QString error;
                const bool ok = copy ? fr::replaceWithCopyOf(file("tinta.bin"), file("sursa.bin"), &error)
                                     : fr::replaceWithBytes(file("tinta.bin"), fresh, &error);
                report.add(error);
                // The refusal is the expected result, so it gives 0 and a replacement that wrongly
                // succeeds gives 1.
                return ok ? 1 : 0;
            });
            ASSERT_TRUE(child.ran()) << child.failure.toStdString();
            EXPECT_EQ(child.exitCode, 0) << limit;
            EXPECT_EQ(child.items, QStringList{"Nu am putut scrie fisierul \"" + file("tinta.bin")
                                               + "\": fisierul ar depasi marimea permisa."})
                << limit;
            EXPECT_EQ(bytesOf(file("tinta.bin")), old) << limit;
            EXPECT_EQ(entries(), (QStringList{"sursa.bin", "tinta.bin"})) << limit;
        }
    }
    // With room, the new bytes go in whole.
    EXPECT_TRUE(fr::replaceWithBytes(file("tinta.bin"), fresh));
    EXPECT_EQ(bytesOf(file("tinta.bin")), fresh);
    EXPECT_EQ(entries(), (QStringList{"sursa.bin", "tinta.bin"}));
}

TEST_F(FileReplacement, TheCheckSeesTheFinishedFileAndCanRefuseIt)
{
    put(file("tinta.txt"), "vechi");
    QString seen;
    QString error;
    // The last argument is called with the temporary file's path while the target still holds its
    // old bytes. The text it returns is the reason for refusing and ends up in the error message.
    EXPECT_FALSE(fr::replaceWithBytes(file("tinta.txt"), "nou", &error, [&](const QString &temporary) {
        seen = QString::fromLatin1(bytesOf(temporary));
        // removeLeftovers is given just the target's path, so a temporary file must lie beside its
        // target and carry a name made from it.
        EXPECT_EQ(QFileInfo(temporary).absolutePath(), dir.path());
        EXPECT_TRUE(fr::isTemporaryName(QFileInfo(temporary).fileName(), "tinta.txt"));
        return QStringLiteral("nu se potriveste.");
    }));
    EXPECT_EQ(seen, "nou");
    EXPECT_EQ(error, "Fisierul \"" + file("tinta.txt") + "\" nu a fost inlocuit: nu se potriveste.");
    EXPECT_EQ(bytesOf(file("tinta.txt")), "vechi");
    EXPECT_EQ(entries(), QStringList{"tinta.txt"});
}

TEST_F(FileReplacement, KeepsTheFilesModeAndReplacesWhatALinkPointsTo)
{
    put(file("tinta.txt"), "vechi");
    ASSERT_TRUE(QFile::setPermissions(file("tinta.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(file("tinta.txt"), file("legatura.txt")));
    ASSERT_TRUE(fr::replaceWithBytes(file("legatura.txt"), "nou"));
    EXPECT_TRUE(QFileInfo(file("legatura.txt")).isSymLink());
    EXPECT_EQ(bytesOf(file("tinta.txt")), "nou");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file("tinta.txt")).constData(), &st), 0);
    // The mask drops the file type bits that stat also reports; 0640 is the owner's read and write
    // plus the group's read set above.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileReplacement, AFolderInTheFilesPlaceIsReported)
{
    // The folder has a subfolder, so the test also sees that its content survives the refusal.
    ASSERT_TRUE(QDir().mkpath(file("tinta.txt/in")));
    QString error;
    EXPECT_FALSE(fr::replaceWithBytes(file("tinta.txt"), "nou", &error));
    EXPECT_EQ(error, "In locul fisierului \"" + file("tinta.txt") + "\" se afla un folder.");
    EXPECT_TRUE(QFileInfo(file("tinta.txt/in")).isDir());
    EXPECT_FALSE(fr::replaceWithBytes(file("nu_exista/tinta.txt"), "nou", &error));
    EXPECT_EQ(error, "Nu am putut scrie fisierul \"" + file("nu_exista/tinta.txt")
                         + "\": fisierul sau folderul nu exista.");
}

TEST_F(FileReplacement, OurTemporaryNamesAndNoOthers)
{
    struct Case {
        const char *name;
        bool ours;
    };
    // A name is ours when it is a point, the target's exact name, the fixed middle part and
    // exactly six letters or digits.
    const Case cases[] = {
        {".pagini.ini.corvane-nou-a8Zk3Q", true},
        {".pagini.ini.corvane-nou-000000", true},
        {"pagini.ini.corvane-nou-a8Zk3Q", false},   // no leading point
        {".pagini.ini.corvane-nou-a8Zk3", false},   // five
        {".pagini.ini.corvane-nou-a8Zk3QQ", false}, // seven
        {".pagini.ini.corvane-nou-a8Zk-Q", false},
        {".PAGINI.INI.corvane-nou-a8Zk3Q", false},
        {".date.mdb.corvane-nou-a8Zk3Q", false},    // another file's
        {"pagini.ini.bak", false},
        {"pagini.ini", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fr::isTemporaryName(QString::fromLatin1(c.name), "pagini.ini"), c.ours) << c.name;
}

// What a replacement cut short left goes; a user's file of a like name stays,
// and so does the temporary file of a replacement still running.
TEST_F(FileReplacement, LeftoversGoOnlyWhenTheyAreOursAndNobodyHoldsThem)
{
    // Each file holds its own name as content, which lets the check below tell that pagini.ini was
    // not touched.
    for (const char *name : {"pagini.ini", ".pagini.ini.corvane-nou-a8Zk3Q", ".pagini.ini.corvane-nou-RUNNIN",
                             "pagini.ini.corvane-nou-a8Zk3Q", ".pagini.ini.corvane-nou-copie", "pagini.ini.bak",
                             ".date.mdb.corvane-nou-Zz0011", "date.mdb"})
        put(file(QString::fromLatin1(name)), name);
    // flock belongs to the open file and not to the process, so this lock also holds against a
    // second open made by removeLeftovers in the same process. A read-only descriptor is enough
    // for an exclusive lock.
    const int held = ::open(QFile::encodeName(file(".pagini.ini.corvane-nou-RUNNIN")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The two are the a8Zk3Q file of pagini.ini and the Zz0011 file of date.mdb; "copie" has five
    // characters and stays.
    EXPECT_EQ(fr::removeLeftovers({file("pagini.ini"), file("date.mdb")}), 2);
    ::close(held);
    EXPECT_EQ(entries(), (QStringList{".pagini.ini.corvane-nou-RUNNIN", ".pagini.ini.corvane-nou-copie", "date.mdb",
                                      "pagini.ini", "pagini.ini.bak", "pagini.ini.corvane-nou-a8Zk3Q"}));
    EXPECT_EQ(bytesOf(file("pagini.ini")), "pagini.ini");
    // Once let go, it is a leftover like any other.
    EXPECT_EQ(fr::removeLeftovers({file("pagini.ini")}), 1);
}

} // namespace
