/*
 * Runs the whole start-up through Main in a temporary program folder and checks what it leaves
 * behind: its result, the globals, the open database, the registry store, the messages and the
 * log. A test spoils something first, queues the answers to the messages it expects, and only then
 * calls Main, which shows them before it returns. A step that fails normally costs one log line
 * and Main still returns true; a held lock, a failed version query or a missing date.mdb gives a
 * message and false. The splash tests put fake windows in the place of the real ones and record
 * the order in which they load, show and unload.
 */
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/ShellFixture.h"

#include "common/EU_Registrii_Operatii.h"
#include "common/Registrii_Setatri_Default.h"
#include "common/RegistriiOperatii.h"
#include "common/Setare_Pagini.h"
#include "common/Setari_Valori.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/ProgramFolder.h"
#include "platform/UserLocale.h"

#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Variant;
namespace rs = platform::RegistryStore;

namespace {

// A line that says why has the reason after a TAB.
const QString kLinePattern =
    QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?\\tSUB\\tMain - PORNIRE(?:\\t(.+))?$");

// The connection lives only for this call, so Main finds settings.mdb with no other user of it.
void execSettings(const QString &sql)
{
    platform::Connection c;
    c.open(Cale_Setari());
    c.execute(sql);
}

class Startup : public shelltest::ShellTest {
protected:
    // The log's lines; every one must have the log's one form.
    QStringList logLines()
    {
        const QByteArray bytes = shelltest::readAll(Cale_Jurnal());
        // No log and an empty log both give an empty list, so a test that cares which it is checks
        // for the file itself.
        if (bytes.isEmpty())
            return {};
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a list.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        // Splitting at the line ends leaves an empty piece after the last one: "a\r\nb\r\n" gives
        // "a", "b" and "".
        lines.removeLast();
        const QRegularExpression form(kLinePattern);
        for (const QString &line : lines)
            EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
        return lines;
    }
    // The reason each line gives ("" for a line that gives none).
    QStringList reasons()
    {
        QStringList out;
        // Group 1 is the time, which a line written at midnight lacks, and group 2 the reason. A
        // group that took no part is captured as an empty text.
        for (const QString &line : logLines())
            out.append(QRegularExpression(kLinePattern).match(line).captured(2));
        return out;
    }
    // Looks only for the file: a start that ends early must not even create the store.
    static bool storeHasAnything() { return QFile::exists(rs::storeFilePath()); }

    // The comma and the date form pinned here are what kLinePattern and the checks on
    // Separator_Zecimal_Diferit count on. As a member it is in force before SetUp and until after
    // TearDown.
    testsupport::PinnedLocale locale{QLatin1Char(',')};
};

TEST_F(Startup, ACleanStartWritesNoLog)
{
    EXPECT_TRUE(Main());
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_TRUE(Conexiune_Principala.isOpen());
    // Canonical paths, so that two spellings of one file, through a link for instance, compare
    // equal.
    EXPECT_EQ(QFileInfo(Conexiune_Principala.path()).canonicalFilePath(),
              QFileInfo(file("System/DataBase/date.mdb")).canonicalFilePath());
    EXPECT_EQ(Conexiune_Principala.mode(), platform::Connection::Mode::ReadWrite);
    EXPECT_EQ(ElementeDeValoare, "DA");
    EXPECT_EQ(Declarant, 14);
    EXPECT_EQ(CStinga, 400);
    EXPECT_TRUE(Separator_Zecimal_Diferit);
    EXPECT_EQ(Fisier_Ajutor, platform::ProgramFolder::path() + "/DVVHelp.hlp");
    // With no store to begin with, the vendor's name comes from the built-in defaults, where it
    // stands at index 1.
    EXPECT_EQ(Date_Furnizor::NumeFirma, Date_Furnizor_Implicite()[1]);
    EXPECT_EQ(Citeste_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Program, "AppPath"),
              Variant(platform::ProgramFolder::path()));
    // No window was registered to come up: nothing is on the screen.
    EXPECT_TRUE(platform::Forms::loaded().isEmpty());
}

TEST_F(Startup, TheSeparatorFlagFollowsTheUser)
{
    // Covers the fixture's comma for the length of this test.
    testsupport::PinnedLocale point(QLatin1Char('.'));
    // Set to the wrong value first, so that false afterwards can only come from Main.
    Separator_Zecimal_Diferit = true;
    EXPECT_TRUE(Main());
    EXPECT_FALSE(Separator_Zecimal_Diferit);
}

// Each failing step gives one line and the start-up goes on to its end.
TEST_F(Startup, FailingStepsEachLeaveOneLine)
{
    // `spoil` runs on a new program folder before Main, `lines` is how many log lines that must
    // add, and `check` looks at the globals while the folder, its log and the connection are still
    // there.
    struct Case {
        const char *what;
        std::function<void()> spoil;
        int lines;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"no row RotZecStatistic",
         [] { execSettings("DELETE FROM Tbl_Setari WHERE nume = 'RotZecStatistic'"); }, 1,
         [] {
             // The settings load stops at the missing row: what was read before it keeps its
             // value, and what comes later stays as resetGlobals left it, hence Declarant 0 and
             // not 14.
             EXPECT_EQ(ElementeDeValoare, "DA");
             EXPECT_EQ(Fel_Comp, "0");
             EXPECT_EQ(LastPath, "");
             EXPECT_EQ(RotZecStatistic, 0);
             EXPECT_EQ(Declarant, 0);
             EXPECT_EQ(PSus, 567);   // the margins are still read
             EXPECT_TRUE(Conexiune_Principala.isOpen());
         }},
        {"no row Fel_Comp",
         [] { execSettings("DELETE FROM Tbl_Setari WHERE nume = 'Fel_Comp'"); }, 1,
         [] {
             EXPECT_EQ(ElementeDeValoare, "DA");
             EXPECT_EQ(Fel_Comp, "");
             EXPECT_EQ(Declarant, 0);
         }},
        {"letters on margins line 14",
         [] {
             QByteArray b = shelltest::readAll(Cale_Margini_DVV());
             // The two neighbouring lines together pick out one group of margins. Should the
             // delivered file change, nothing would be replaced, no step would fail and the count
             // of lines would show it.
             b.replace("jos = 567\r\nstinga = 400", "jos = abc\r\nstinga = 400");
             ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/pagini.ini"), b));
         }, 1,
         [] {
             // The margins are read in order: CSus stands before the bad line and has its 567,
             // while CJos and those after it stay 0.
             EXPECT_EQ(CSus, 567);
             EXPECT_EQ(CJos, 0);
             EXPECT_EQ(CDreapta, 0);
             EXPECT_EQ(Declarant, 14);
             EXPECT_TRUE(Separator_Zecimal_Diferit);   // the step after it ran
         }},
        {"a margins file of 61 lines",
         [] {
             QByteArray b = shelltest::readAll(Cale_Margini_DVV());
             // Adds 44 line ends, for 17 up to 60. The margins themselves are untouched, yet PSus
             // stays 0: a file of that length is refused as a whole.
             for (int i = 17; i < 61; ++i) b += "\r\n";
             ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/pagini.ini"), b));
         }, 1, [] { EXPECT_EQ(PSus, 0); }},
        {"no margins file", [] { QFile::remove(platform::ProgramFolder::file("System/pagini.ini")); }, 1,
         [] { EXPECT_EQ(PSus, 0); EXPECT_EQ(Declarant, 14); }},
        {"date.mdb is no database",
         [] { ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/DataBase/date.mdb"), QByteArray(8192, 'z'))); },
         1,
         [] {
             // The file is there, so the start does not end as it does when date.mdb is missing;
             // only the opening fails, and settings and margins load all the same.
             EXPECT_FALSE(Conexiune_Principala.isOpen());
             EXPECT_EQ(Declarant, 14);
             EXPECT_EQ(PSus, 567);
         }},
        {"settings.mdb missing", [] { QFile::remove(platform::ProgramFolder::file("System/DataBase/settings.mdb")); }, 1,
         [] {
             // One line for the whole load, not one for each setting, and the steps that do not
             // need settings.mdb are unaffected.
             EXPECT_EQ(ElementeDeValoare, "");
             EXPECT_TRUE(Conexiune_Principala.isOpen());
             EXPECT_EQ(PSus, 567);
         }},
        {"settings.mdb damaged",
         [] { ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/DataBase/settings.mdb"), "SQLite format 3")); },
         1, [] { EXPECT_EQ(ElementeDeValoare, ""); }},
        {"two failing steps",
         [] {
             // The row exists but holds a word where a number is needed. RotZecStatistic, read
             // earlier, keeps its 2.
             execSettings("UPDATE Tbl_Setari SET valoare = 'paisprezece' WHERE nume = 'Declarant'");
             QFile::remove(platform::ProgramFolder::file("System/pagini.ini"));
         }, 2, [] { EXPECT_EQ(Semnatura, ""); EXPECT_EQ(RotZecStatistic, 2); EXPECT_EQ(Declarant, 0); }},
        // The vendor's record and the program's records each fail, and say why.
        {"a registry store that does not parse",
         [] {
             QDir().mkpath(QFileInfo(rs::storeFilePath()).absolutePath());
             ASSERT_TRUE(shelltest::writeAll(rs::storeFilePath(), "[Software\\Talvorin\\EU\nNumeFirma=\"x"));
             // The store is reset after the file is written, so that Main meets the damaged text
             // and not records kept from before.
             rs::resetForTests();
         }, 2,
         [this] {
             EXPECT_EQ(Date_Furnizor::NumeFirma, "");
             // A store that cannot be read must not be replaced by a new one: the damaged bytes
             // stay for someone to repair.
             EXPECT_EQ(shelltest::readAll(rs::storeFilePath()), "[Software\\Talvorin\\EU\nNumeFirma=\"x");
             EXPECT_EQ(Declarant, 14);
             const QString why = "Registrul \"" + rs::storeFilePath() + "\" este deteriorat: linia 1: o cheie fara \"]\" la sfirsit.";
             // The first, empty reason belongs to the line the loop below puts in the log
             // beforehand; the other two come from the two writers of records.
             EXPECT_EQ(reasons(), (QStringList{"", why, why}));
         }},
        {"a registry store that cannot be written", [] { rs::setReadOnlyForTests(true); }, 2,
         [this] {
             EXPECT_EQ(Date_Furnizor::NumeFirma, "");
             EXPECT_EQ(Declarant, 14);
             const QString why = "Nu am putut scrie registrul \"" + rs::storeFilePath() + "\": nu aveti drept de acces.";
             EXPECT_EQ(reasons(), (QStringList{"", why, why}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the place of the fixture's program folder for one case, so the paths of the log
        // and the databases lead here.
        testsupport::TempProgramFolder own;
        ASSERT_TRUE(own.isValid());
        // Everything a previous case may have left is cleared before `spoil`, not after, because
        // some cases spoil the store itself and would be undone.
        shelltest::resetGlobals();
        rs::setReadOnlyForTests(false);
        QFile::remove(rs::storeFilePath());
        rs::resetForTests();
        c.spoil();
        // An earlier log is appended to, never replaced.
        ASSERT_TRUE(shelltest::writeAll(Cale_Jurnal(), "05.03.2024 14:07:09\tSUB\tMain - PORNIRE\r\n"));

        EXPECT_TRUE(Main());
        // The earlier line counts too: the case with two failing steps ends with three.
        EXPECT_EQ(logLines().size(), 1 + c.lines);
        EXPECT_TRUE(dialogs->requests().empty());
        c.check();
        // The connection and the lock belong to the process and not to the case; both must be let
        // go before the folder under them is deleted.
        Conexiune_Principala.close();
        Pornire::releaseInstanceLock();
        rs::setReadOnlyForTests(false);
    }
}

// A FIFO in the place of a file the start-up reads, whose open for reading
// would wait for a writer for good: refused at once, through what the
// start-up gives for a file it cannot read (for date.mdb its message and the
// end, for any other one line in the log), and left as it is. A FIFO in the
// log's place loses the line. Each start runs in a child with a time limit.
TEST_F(Startup, AFifoInPlaceOfAFileItReadsIsRefusedAtOnce)
{
    const QString store = rs::storeFilePath();
    const QString notRegular = "nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu";
    const QString storeWhy = "Nu am putut citi registrul \"" + store + "\": " + notRegular + ".";
    const struct {
        const char *what;
        QString relative;   // under the program folder; empty for the registry store
        bool started;
        QStringList reasons;   // of the log's lines, "" for one that gives none
    } cases[] = {
        {"date.mdb", "System/DataBase/date.mdb", false, {}},
        {"settings.mdb", "System/DataBase/settings.mdb", true, {""}},
        {"pagini.ini", "System/pagini.ini", true, {""}},
        {"the registry store", QString(), true, {storeWhy, storeWhy}},
        {"the log, with a step that fails", "System/erori.txt", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempProgramFolder own;
        ASSERT_TRUE(own.isValid());
        shelltest::resetGlobals();
        // The store lies outside the program folder, so a new folder does not bring a new store;
        // it has to be removed by hand.
        QFile::remove(store);
        rs::resetForTests();
        const QString fifo = c.relative.isEmpty() ? store : own.file(c.relative);
        QDir().mkpath(QFileInfo(fifo).absolutePath());
        ASSERT_TRUE(testsupport::putFifo(fifo));
        // The log is opened only when there is something to write, so a step must fail for the
        // FIFO to be met at all.
        if (c.relative == "System/erori.txt")
            QFile::remove(own.file("System/pagini.ini"));
        // Prepared before the child starts, which gets it with its copy of this process.
        dialogs->answerMessage();
        // What Main changes in the child's memory is lost with it, so the result and the messages
        // shown come back through the report.
        const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
            report.add(Main() ? "pornit" : "oprit");
            for (const QString &text : dialogs->messageTexts())
                report.add(text);
            return 0;
        });
        // The child used up its own copy of the answer; the one here is still waiting and would
        // reach the next case.
        dialogs->clear();
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        const QStringList shown =
            c.started ? QStringList{"pornit"}
                      : QStringList{"oprit", "EROARE INITIALIZARE\rNu exista : " + own.file("System/DataBase/date.mdb")};
        EXPECT_EQ(child.items.join('\n').toStdString(), shown.join('\n').toStdString());
        // With a FIFO in the log's place, reading the log here would itself wait for a writer.
        if (c.relative != "System/erori.txt") {
            EXPECT_EQ(reasons().join('\n').toStdString(), c.reasons.join('\n').toStdString());
        }
        // Neither deleted nor replaced by an ordinary file.
        EXPECT_TRUE(testsupport::isFifo(fifo));
        QFile::remove(fifo);
    }
}

// A registry store that cannot be written: in a folder its user may only
// read, or on a disk that is full. The start goes on; for each writer that
// needed a write the log says, naming the store, that it could not be written
// and why; the store stays byte for byte. It holds the vendor's record only,
// so that the program's records need writing.
TEST_F(Startup, AStoreThatCannotBeWrittenIsSaidInTheLog)
{
    // A home inside the program folder moves the store there, where its permissions and its disk
    // can be changed without touching the user's own.
    const QString home = file("acasa");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QString store = rs::storeFilePath();
    ASSERT_TRUE(store.startsWith(home)) << store.toStdString();
    const QString storeFolder = QFileInfo(store).absolutePath();
    const QByteArray vendorOnly = "[HKEY_LOCAL_MACHINE\\Software\\Talvorin\\EU]\n\"NumeFirma\"=sz:\"Firma Citita\"\n";

    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a folder that may only be read");
        if (fullDisk && !testsupport::runningAsRoot())
            GTEST_SKIP() << "mounting a small disk needs the superuser";
        QFile::remove(Cale_Jurnal());
        // The first pass leaves the folder without write permission, and nothing can be deleted
        // from such a folder; the right is given back before it is emptied.
        QFile::setPermissions(storeFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(storeFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(storeFolder));
        rs::resetForTests();
        // Runs in the child for both passes. The small disk has to be mounted in here, since the
        // mount is the child's own and the parent does not see it.
        const auto step = [&](testsupport::ChildReport &report) {
            if (fullDisk) {
                QString why;
                if (!testsupport::mountTmpfs(storeFolder, 16 * 1024, &why)) {
                    report.add(why);
                    return 2;
                }
                // Written after the mount, which hides whatever the folder held before.
                shelltest::writeAll(store, vendorOnly);
                // Every byte of the disk taken.
                QFile filler(storeFolder + "/umplutura");
                filler.open(QIODevice::WriteOnly);
                // The flush matters: QFile keeps small writes in its buffer, where they succeed
                // even when the disk has no room left.
                while (filler.write(QByteArray(512, 'u')) > 0 && filler.flush()) {
                }
            }
            report.add(Main() ? "pornit" : "oprit");
            report.add(Date_Furnizor::NumeFirma);
            // Read in the child, because on the full disk the parent would find only the folder
            // beneath the mount.
            report.add(QString::fromUtf8(shelltest::readAll(store)));
            return 0;
        };
        testsupport::ChildResult child;
        if (fullDisk) {
            testsupport::ChildConditions ownDisk;
            ownDisk.ownMounts = true;
            child = testsupport::runInChild(ownDisk, step);
        } else {
            ASSERT_TRUE(shelltest::writeAll(store, vendorOnly));
            ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            ASSERT_TRUE(QFile::setPermissions(storeFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Permission bits do not hold back the superuser, so under root the step has to run as
            // another user who owns the folder.
            child = testsupport::runningAsRoot() ? testsupport::runAsUnprivilegedOwner({folder.path()}, step)
                                                 : testsupport::runInChild({}, step);
        }
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        // "Firma Citita" shows that the record could still be read, although nothing could be
        // written.
        EXPECT_EQ(child.items, (QStringList{"pornit", "Firma Citita", QString::fromUtf8(vendorOnly)}));
        const QString why = fullDisk ? "Nu am putut scrie fisierul \"" + store + "\": discul este plin."
                                     : "Nu am putut scrie registrul \"" + store + "\": nu aveti drept de acces.";
        // On the full disk the vendor's record, already there, needs no write, so only the
        // program's records fail; a store that may not be written stops both. The log lies in the
        // program folder, outside the small disk, and still takes its lines.
        const QStringList expected = fullDisk ? QStringList{why} : QStringList{why, why};
        EXPECT_EQ(reasons().join('\n').toStdString(), expected.join('\n').toStdString());
    }
    // The temporary folder can be deleted only with its write permission back.
    QFile::setPermissions(storeFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", savedHome);
}

TEST_F(Startup, ALockedDvvDatabaseGivesOneLineNotAHang)
{
    platform::Connection other;
    other.open(file("System/DataBase/date.mdb"));
    // An exclusive transaction in SQLite keeps the start-up's connection from using the file until
    // the rollback.
    other.execute("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Main());
    // The start-up may wait a while for the file, but the wait must have an end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(Declarant, 14);
    other.execute("ROLLBACK");
}

TEST_F(Startup, ALogThatCannotBeWrittenLosesTheLine)
{
    // A folder under the log's name cannot be opened for writing by any user, not even the
    // superuser, so the case is the same whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(Cale_Jurnal()));
    // Gives the start-up something to log; without a failing step the log would not be tried.
    QFile::remove(file("System/pagini.ini"));
    EXPECT_TRUE(Main());
    EXPECT_EQ(Declarant, 14);
    EXPECT_TRUE(QFileInfo(Cale_Jurnal()).isDir());
}

TEST_F(Startup, WithoutTheDvvDatabaseTheRegistryIsWrittenAndTheProgramEnds)
{
    QFile::remove(file("System/DataBase/date.mdb"));
    QFile::remove(file("System/pagini.ini"));   // would fail later, if it got there
    dialogs->expectMessage("EROARE INITIALIZARE\rNu exista : " + platform::ProgramFolder::path()
                           + "/System/DataBase/date.mdb");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs->requests()[0].buttons, platform::MsgButtons::Ok);
    // Steps 4 to 6 ran, nothing after step 7 did.
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor));
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Program + "\\Setari\\FileLocation"));
    // The margins file is missing too, yet there is no log: the start ended before that step, and
    // the missing database is told by message only.
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(ElementeDeValoare, "");
    EXPECT_EQ(Fisier_Ajutor, "");
}

TEST_F(Startup, AFailedVersionQueryShowsBothMessages)
{
    Pornire::setVersionQueryFailsForTests(true);
    dialogs->expectMessage("Error Getting Version Information").expectMessage("ERROR");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(dialogs->requests()[1].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[1].icon, platform::MsgIcon::Critical);
    // The version query comes before the registry steps, so its failure leaves no store behind.
    EXPECT_FALSE(storeHasAnything());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

// ------------------------------------------------------------ one instance

TEST_F(Startup, ASecondCopyShowsItsMessageAndWritesNothing)
{
    // The running copy: another open file description holding the lock.
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    // flock ties a lock to the open file description, not to the process, so this descriptor keeps
    // out Main in the same process as another program would.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QFile::remove(file("System/pagini.ini"));   // a failing step, if it got that far
    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(storeHasAnything());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_FALSE(Conexiune_Principala.isOpen());

    // The running copy is not affected: it still holds its lock.
    EXPECT_NE(::flock(::open(path.constData(), O_RDWR | O_CLOEXEC), LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    // Drops the message already recorded. With the descriptor closed the lock is free, though the
    // file remains, and the same process can start.
    dialogs->clear();
    EXPECT_TRUE(Main());
}

TEST_F(Startup, TheRunningCopyHoldsTheLockUntilItEnds)
{
    EXPECT_TRUE(Main());
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    // Opened separately, so that its lock competes with the one Main holds; a duplicate of Main's
    // descriptor would share that lock and prove nothing.
    const int probe = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "a second copy would not see the first";
    Pornire::releaseInstanceLock();
    // The same probe now succeeds, so it was the held lock that refused it before and not
    // something about the file.
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
}

TEST_F(Startup, ACrashedCopyLeavesNoLockBehind)
{
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    // Tells the parent when the child has the lock; without it Main could run first and take the
    // lock itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls between fork and the end: this process has threads.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        // One byte carries the outcome, '1' for a lock taken and '0' for a failure, since the
        // child cannot use the test macros.
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
        (void)::write(ready[1], &ok, 1);
        // Holds the lock until the child is killed, and keeps it from returning into the test
        // runner as a second copy of it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    // The parent has closed its own writing end, so a child that died early gives an end of file
    // here instead of a wait.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');

    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());

    ::kill(child, SIGKILL);
    // A signal is only sent by kill; once waitpid returns the child has ended and the kernel has
    // closed its descriptors, which is what frees the lock.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The lock file is still there, but nobody holds it.
    EXPECT_TRUE(QFile::exists(Pornire::instanceLockPath()));
    EXPECT_TRUE(Main());
    // Still the one message from the refused start: the second showed none.
    EXPECT_EQ(dialogs->requests().size(), 1u);
}

// The lock belongs to the program folder, beside date.mdb, and whatever the
// umask of the user who made it, every user may open it for reading.
TEST_F(Startup, TheLockLivesBesideTheDatabaseReadableByEveryone)
{
    EXPECT_EQ(Pornire::instanceLockPath(), file("System/DataBase/Corvane.lock"));
    // Under this mask a file created with 0644 would come out as 0600, so the mode checked below
    // cannot come from the creating call alone.
    const mode_t umask = ::umask(077);
    // The result is kept and checked later, so that the mask is put back at once, whatever the
    // outcome.
    const bool started = Main();
    ::umask(umask);
    EXPECT_TRUE(started);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Pornire::instanceLockPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// What stands under the lock's name and is no file that can be locked (a
// FIFO, a folder) says nothing of the copies that run: it is taken for a lock
// that is held, at once, rather than waited on or passed over.
TEST_F(Startup, SomethingElseUnderTheLocksNameCountsAsHeld)
{
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        ASSERT_EQ(fifo ? ::mkfifo(path.constData(), 0666) : ::mkdir(path.constData(), 0755), 0);
        dialogs->expectMessage("Aplicatia ruleaza deja !");
        // Opening a FIFO can wait for its other end for ever; the limit shows that the answer came
        // without such a wait.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Main());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(storeHasAnything());
        EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
        // Each kind needs its own call to remove it, and the name must be free for the next pass.
        ASSERT_EQ(fifo ? ::unlink(path.constData()) : ::rmdir(path.constData()), 0);
    }
}

// ------------------------------------------------------------------ splash

QStringList *events = nullptr;

// Stands in for the main window under its form name. It writes to `events`, so it may be loaded
// only while a Splash test has set that pointer; with `fail` on it throws after recording the
// load.
class Fake_Meniu : public platform::Form {
public:
    Fake_Meniu() : platform::Form("Frm_Meniu_Principal") { setMainForm(true); }
    static bool fail;

protected:
    void onLoad() override
    {
        events->append("main load");
        if (fail)
            throw std::runtime_error("main window");
    }
};
bool Fake_Meniu::fail = false;

// Stands in for the splash. Its unload brings up the main window, so a failure there comes out
// through the unload and reaches Main as a failure of that step.
class Fake_Pornire : public platform::Form {
public:
    Fake_Pornire() : platform::Form("Frm_Pornire") {}

protected:
    void onLoad() override { events->append("splash load"); }
    void showEvent(QShowEvent *e) override
    {
        events->append("splash shown");
        platform::Form::showEvent(e);
    }
    void onUnload() override
    {
        events->append("splash unload");
        platform::Forms::get<Fake_Meniu>()->showModeless();
    }
};

// Adds the fake splash to the Startup fixture. `log` lives as long as the test, and the fake
// windows reach it through `events`.
class Splash : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        events = &log;
        // Static, so a test that turned it on would otherwise pass it on to the next.
        Fake_Meniu::fail = false;
        // Registers a function and not a window: the splash is created when the start-up first
        // asks for it, inside Main, where its load can be recorded.
        Pornire::Seteaza_Fereastra_Pornire([] { return platform::Forms::get<Fake_Pornire>(); });
    }
    void TearDown() override
    {
        // The base goes first while `events` is still set, since a window unloaded there would
        // still write to it.
        Startup::TearDown();
        events = nullptr;
    }
    QStringList log;
};

TEST_F(Splash, TheSplashBringsUpTheMainWindow)
{
    EXPECT_TRUE(Main());
    // The main window loads only after the splash has begun to unload. By the time Main returns it
    // is the only one left.
    EXPECT_EQ(log, QStringList({"splash load", "splash shown", "splash unload", "main load"}));
    const QList<platform::Form *> windows = platform::Forms::loaded();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->name(), "Frm_Meniu_Principal");
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

TEST_F(Splash, AMainWindowThatFailsLeavesOneLineAndNoWindow)
{
    Fake_Meniu::fail = true;
    EXPECT_TRUE(Main());
    // The exception passes from the main window's load through the splash's unload and is logged
    // once, not once for each window.
    EXPECT_EQ(logLines().size(), 1);
    // A form may remain loaded after the failure; what counts is that none is left on the screen.
    for (platform::Form *form : platform::Forms::loaded())
        EXPECT_FALSE(form->isVisible()) << form->name().toStdString();
}

TEST_F(Splash, ASplashThatDoesNotLoadFailsEachAction)
{
    // Throws each time it is asked, so each of the five actions fails by itself and none relies on
    // a window kept from the one before.
    Pornire::Seteaza_Fereastra_Pornire([]() -> platform::Form * { throw std::runtime_error("no splash"); });
    EXPECT_TRUE(Main());
    // Load, show, focus, repaint and unload each fail on their own.
    EXPECT_EQ(logLines().size(), 5);
    EXPECT_TRUE(platform::Forms::loaded().isEmpty());
}

// ---------------------------------------------------------------- the line

TEST(LogLine, IsTheGeneralDateThenSubAndTheProcedure)
{
    // With these formats 5 March gives "05.03.2024"; day and month differ, so a swapped order
    // would show.
    testsupport::PinnedLocale locale(QLatin1Char(','));
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              "05.03.2024 14:07:09\tSUB\tMain - PORNIRE");
    // At midnight sharp the general date form is the date alone.
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0))),
              "05.03.2024\tSUB\tMain - PORNIRE");
    // Another user's forms: the month comes first, 14 becomes 2 with PM, and there are no leading
    // zeros. The line follows the user's settings, and only the part after the first TAB is fixed.
    platform::UserLocale::setForTests(QLatin1Char('.'), "M/d/yyyy", "h:mm:ss AP");
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              "3/5/2024 2:07:09 PM\tSUB\tMain - PORNIRE");
}

} // namespace
