// One copy per program folder, whoever starts the copies: a second process of
// the program (tests/helpers/corvane_second_copy, which runs Main on the folder
// it is given), started as another user, with a runtime folder, a home and a
// temporary folder of its own, or with no runtime folder at all.
#include "support/ChildProcess.h"
#include "support/ShellFixture.h"

#include "common/Globale.h"
#include "platform/ProgramFolder.h"
#include "shell/Pornire.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

using testsupport::UnprivilegedId;

// The other copy's process. Its lines come back as it writes them.
class SecondCopy {
public:
    struct Options {
        bool runtimeFolder = true;   // XDG_RUNTIME_DIR of its own, or none at all
        bool hold = false;           // stays running until finish()
        mode_t umask = 022;
    };

    SecondCopy(const QString &programFolder, const QString &ownFolder, const Options &options)
    {
        const QByteArray helper = CORVANE_SECOND_COPY;
        std::vector<QByteArray> args{helper, QFile::encodeName(programFolder)};
        if (options.hold)
            args.push_back("--hold");
        std::vector<QByteArray> env{"HOME=" + QFile::encodeName(ownFolder + "/acasa"),
                                    "TMPDIR=" + QFile::encodeName(ownFolder + "/tmp"), "QT_QPA_PLATFORM=offscreen",
                                    "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
        if (options.runtimeFolder)
            env.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(ownFolder + "/run"));
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                env.push_back(QByteArray(name) + '=' + qgetenv(name));
        std::vector<char *> argv, envp;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2], in[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
            return;
        const bool root = ::geteuid() == 0;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls from here on: the test process has threads.
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0
                         || ::setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0))
                ::_exit(126);
            ::umask(options.umask);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        output_ = out[0];
        input_ = in[1];
    }
    ~SecondCopy() { finish(); }

    // Reads its lines until `line` comes (true) or it ends or a minute passes.
    bool waitFor(const QString &line)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!lines_.contains(line)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (output_ < 0 || left.count() <= 0)
                return false;
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0) {
                ::close(output_);
                output_ = -1;
                continue;
            }
            pending_.append(chunk, n);
            for (qsizetype end; (end = pending_.indexOf('\n')) >= 0; pending_.remove(0, end + 1))
                lines_.append(QString::fromUtf8(pending_.left(end)));
        }
        return true;
    }

    // Lets a holding copy end, waits for it and gives everything it said.
    QStringList finish()
    {
        if (input_ >= 0) {
            ::close(input_);
            input_ = -1;
        }
        waitFor(QStringLiteral("\n"));   // no such line: reads to the end
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            exitedWell_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            pid_ = -1;
        }
        return lines_;
    }
    bool exitedWell() const { return exitedWell_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int input_ = -1;
    QByteArray pending_;
    QStringList lines_;
    bool exitedWell_ = false;
};

class SecondCopyTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        if (!testsupport::runningAsRoot())
            GTEST_SKIP() << "another user's copy needs the superuser to start it";
        ASSERT_TRUE(own.isValid());
        for (const char *sub : {"acasa", "tmp", "run"})
            ASSERT_TRUE(QDir().mkpath(own.path() + '/' + sub));
        ASSERT_TRUE(testsupport::giveToUnprivileged(own.path()));
        ASSERT_EQ(::chmod(QFile::encodeName(own.path() + "/run").constData(), 0700), 0);
    }
    void TearDown() override
    {
        Conexiune_Principala.close();
        shelltest::ShellTest::TearDown();
    }

    QStringList runSecond(const SecondCopy::Options &options = {})
    {
        SecondCopy second(folder.path(), own.path(), options);
        const QStringList lines = second.finish();
        EXPECT_TRUE(second.exitedWell()) << lines.join('\n').toStdString();
        return lines;
    }
    // What the other copy wrote of its own: its registry store, its log lines.
    QStringList writtenBySecond() const
    {
        QStringList found;
        for (const QString &path : {own.path() + "/acasa/.config/Talvorin/registry.ini", Cale_Jurnal()})
            if (QFile::exists(path))
                found << path;
        return found;
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    QByteArray hashOf(const QString &path) const
    {
        return QCryptographicHash::hash(shelltest::readAll(path), QCryptographicHash::Sha256);
    }

    QTemporaryDir own;
};

// The program folder is the superuser's, which the other user may read but not
// write. While no copy runs there is no lock to meet, and that user cannot
// make one: such a copy, which cannot change date.mdb either, starts. Then a
// copy of the superuser's holds the lock, in a file every user may open
// whatever the umask it was made under, and the other user's copy, with a
// runtime folder of its own, is refused and writes nothing. Once the first
// copy ends, the other starts.
TEST_F(SecondCopyTest, AnotherUsersCopyMeetsTheLockOfTheProgramFolder)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString lock = Pornire::instanceLockPath();
    const QByteArray database = hashOf(file("System/DataBase/date.mdb"));

    EXPECT_EQ(runSecond(), QStringList{"Main: 1"});
    EXPECT_FALSE(QFile::exists(lock));
    QFile::remove(own.path() + "/acasa/.config/Talvorin/registry.ini");

    const mode_t umask = ::umask(077);
    const bool started = Main();
    ::umask(umask);
    ASSERT_TRUE(started);
    EXPECT_EQ(modeOf(lock), 0644u);

    EXPECT_EQ(runSecond(), (QStringList{"Aplicatia ruleaza deja !", "Main: 0"}));
    EXPECT_TRUE(writtenBySecond().isEmpty()) << writtenBySecond().join(' ').toStdString();
    EXPECT_EQ(hashOf(file("System/DataBase/date.mdb")), database);
    // The running copy still holds its lock.
    const int probe = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);

    Conexiune_Principala.close();
    Pornire::releaseInstanceLock();
    EXPECT_EQ(runSecond(), QStringList{"Main: 1"});
}

// The other user's copy, on a folder it owns and without any runtime folder,
// starts first and holds the lock: the superuser's copy is refused, without a
// line in the log or a record in its store, until the other ends.
TEST_F(SecondCopyTest, WhoeverStartsFirstTheOtherIsRefused)
{
    ASSERT_TRUE(testsupport::giveToUnprivileged(folder.path()));
    SecondCopy first(folder.path(), own.path(), {.runtimeFolder = false, .hold = true, .umask = 077});
    ASSERT_TRUE(first.waitFor("Main: 1")) << first.finish().join('\n').toStdString();
    EXPECT_EQ(modeOf(Pornire::instanceLockPath()), 0644u);

    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());
    EXPECT_FALSE(QFile::exists(platform::RegistryStore::storeFilePath()));
    EXPECT_FALSE(Conexiune_Principala.isOpen());

    EXPECT_EQ(first.finish(), QStringList{"Main: 1"});
    EXPECT_TRUE(first.exitedWell());
    EXPECT_TRUE(Main());
}

// A lock file that the other user cannot even open, left by hand: it cannot
// tell whether a copy holds it, and takes it for held.
TEST_F(SecondCopyTest, ALockFileThatCannotBeOpenedCountsAsHeld)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_TRUE(shelltest::writeAll(Pornire::instanceLockPath(), QByteArray()));
    ASSERT_EQ(::chmod(QFile::encodeName(Pornire::instanceLockPath()).constData(), 0600), 0);
    EXPECT_EQ(runSecond(), (QStringList{"Aplicatia ruleaza deja !", "Main: 0"}));
    EXPECT_TRUE(writtenBySecond().isEmpty());
}

} // namespace
