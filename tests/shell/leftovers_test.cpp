/*
 * Runs the program's real start, Main(), over planted files and compares what is on disk
 * afterwards. One test puts temporary files beside the replaced files together with look-alikes,
 * and expects the start to remove just the former. The other holds the instance lock itself, so
 * the start is refused and must leave the planted file in place. Both plant files through put(),
 * which has to happen before Main() is called.
 */
#include "support/ShellFixture.h"

#include "common/Setare_Pagini.h"
#include "platform/RegistryStore.h"
#include "shell/Pornire.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class Leftovers : public shelltest::ShellTest {
protected:
    // The planted names begin with a dot, so QDir::Hidden is needed to see them. Sorting makes the
    // result comparable with a literal list.
    static QStringList namesIn(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
    void put(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(shelltest::writeAll(path, bytes));
    }
};

// A start removes what a replacement cut short left beside each file the
// program replaces, and nothing else.
TEST_F(Leftovers, AStartRemovesOurTemporaryFilesAndKeepsTheUsers)
{
    const QString database = file("System/DataBase");
    const QString system = file("System");
    const QString store = QFileInfo(platform::RegistryStore::storeFilePath()).absolutePath();
    // Ours, from a replacement that never ended.
    put(database + "/.date.mdb.corvane-nou-Ab12Cd", QByteArray(4096, 'p'));
    put(system + "/.pagini.ini.corvane-nou-x0X0x0");
    put(system + "/.ListaPreferinte.txt.corvane-nou-QQQQQQ");
    put(store + "/.registry.ini.corvane-nou-r3g1st");
    // The user's, of like names.
    const QStringList kept = {database + "/date.mdb.corvane-nou-Ab12Cd", database + "/.date.mdb.corvane-nou-copie",
                              database + "/date.mdb.bak", system + "/pagini.ini.tmp",
                              system + "/.pagini.ini.corvane-nou-x0X0x0.vechi", system + "/.erori.txt.corvane-nou-aaaaaa",
                              store + "/registry.ini~"};
    // Each kept name misses the removed form somewhere: no leading dot, five characters after the
    // marker instead of six, more text after the six, no marker, or the base name erori.txt.
    for (const QString &path : kept)
        put(path, "al utilizatorului");
    const QStringList databaseBefore = namesIn(database);

    EXPECT_TRUE(Main());

    // The single-copy lock is the start's own.
    EXPECT_EQ(namesIn(database), (QStringList{".date.mdb.corvane-nou-copie", "Corvane.lock", "Pozitionare.mdb",
                                              "date.mdb", "date.mdb.bak", "date.mdb.corvane-nou-Ab12Cd",
                                              "settings.mdb"}));
    EXPECT_FALSE(QFile::exists(system + "/.pagini.ini.corvane-nou-x0X0x0"));
    EXPECT_FALSE(QFile::exists(system + "/.ListaPreferinte.txt.corvane-nou-QQQQQQ"));
    EXPECT_FALSE(QFile::exists(store + "/.registry.ini.corvane-nou-r3g1st"));
    for (const QString &path : kept)
        EXPECT_EQ(shelltest::readAll(path), "al utilizatorului") << path.toStdString();
    EXPECT_TRUE(QFile::exists(Cale_Margini_DVV()));
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

// A second copy that is refused touches nothing: the running copy may be in
// the middle of a replacement.
TEST_F(Leftovers, ARefusedSecondCopyRemovesNothing)
{
    const QString leftover = file("System/.pagini.ini.corvane-nou-x0X0x0");
    put(leftover);
    // flock() belongs to the open file description, so this descriptor conflicts with the one
    // Main() opens, even inside one process.
    const int other = ::open(QFile::encodeName(Pornire::instanceLockPath()).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());
    ::close(other);
    EXPECT_TRUE(QFile::exists(leftover));
}

} // namespace
