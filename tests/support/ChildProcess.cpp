/*
 * Runs a test step in a forked child under conditions the test process can't take on itself: its
 * own mounts, a file size limit or an unprivileged user. The child takes the conditions first,
 * then runs the step, which sends items back through a pipe. The parent reads that pipe until it
 * closes or the deadline passes, reaps the child, and turns the items and the way it ended into
 * one result. The remaining functions prepare folders for such steps, by changing their owner or
 * by mounting a tmpfs on them.
 */
#include "support/ChildProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

namespace testsupport {

namespace {

// Exit codes kept for the child's own failures. A step that returned 126 itself would be reported
// as one whose conditions failed.
constexpr int ConditionsFailed = 126;
constexpr int StepThrew = 125;

void writeAll(int fd, const char *data, size_t size)
{
    // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
    // stopped.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

// Items travel as a 4-byte length and the bytes.
QStringList decodeItems(const QByteArray &bytes)
{
    QStringList items;
    qsizetype at = 0;
    // A child that is killed may leave its last item unfinished. Fewer than 4 bytes of length are
    // dropped; a body cut short is kept as far as it came, since mid() stops at the end, and the
    // loop then ends.
    while (at + 4 <= bytes.size()) {
        quint32 length = 0;
        std::memcpy(&length, bytes.constData() + at, 4);
        at += 4;
        items.append(QString::fromUtf8(bytes.mid(at, qsizetype(length))));
        at += qsizetype(length);
    }
    return items;
}

[[noreturn]] void failInChild(ChildReport &report, const char *what)
{
    // errno is turned into text before add() writes to the pipe, as that could change it.
    report.add(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))));
    ::_exit(ConditionsFailed);
}

void takeConditions(const ChildConditions &conditions, ChildReport &report)
{
    // The order matters: unshare and mount need the privileges that the change of user at the end
    // gives up.
    if (conditions.ownMounts) {
        if (::unshare(CLONE_NEWNS) != 0)
            failInChild(report, "unshare");
        // Nothing mounted here may reach the test's own namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            failInChild(report, "mount --make-rprivate /");
    }
    if (conditions.fileSizeLimit) {
        // As a process started under `ulimit -f` meets it, whatever the test
        // process itself does with the signal.
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{*conditions.fileSizeLimit, *conditions.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            failInChild(report, "setrlimit");
    }
    // Groups go before the user, because after setresuid the process may no longer change them.
    // Setting the real, effective and saved ids together leaves no way back to root.
    if (conditions.unprivileged) {
        const gid_t gid = UnprivilegedId;
        const uid_t uid = UnprivilegedId;
        if (::setgroups(0, nullptr) != 0)
            failInChild(report, "setgroups");
        if (::setresgid(gid, gid, gid) != 0)
            failInChild(report, "setresgid");
        if (::setresuid(uid, uid, uid) != 0)
            failInChild(report, "setresuid");
        if (::geteuid() != uid)
            failInChild(report, "still privileged");
    }
}

} // namespace

void ChildReport::add(const QByteArray &item)
{
    // The length is in the machine's own byte order, which suffices as both ends are the same
    // program. "ab" travels as 6 bytes: 4 for the length 2, then the text. An empty item is 4
    // bytes and still arrives as an item.
    const quint32 length = quint32(item.size());
    char head[4];
    std::memcpy(head, &length, 4);
    writeAll(fd_, head, 4);
    writeAll(fd_, item.constData(), size_t(item.size()));
}

void ChildReport::add(const QString &item) { add(item.toUtf8()); }

ChildResult runInChild(const ChildConditions &conditions, const std::function<int(ChildReport &)> &step)
{
    ChildResult result;
    int fds[2];
    // With O_CLOEXEC a program started by the step doesn't inherit the write end, which would keep
    // the parent waiting for the end of the data.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.failure = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.failure = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ChildReport report(fds[1]);
        takeConditions(conditions, report);
        // The child leaves by _exit whatever the step does, even when it throws, so it never
        // returns into the test runner or runs the exit handlers copied from the parent.
        int code = StepThrew;
        try {
            code = step(report);
        } catch (const std::exception &e) {
            report.add(QStringLiteral("the step threw: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            report.add(QStringLiteral("the step threw"));
        }
        ::_exit(code);
    }

    ::close(fds[1]);
    QByteArray bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(conditions.timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        // Worked out anew on each pass, so neither arriving data nor an interrupting signal
        // extends the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means that every write end is closed, normally because the child has ended.
        // Reading comes before waitpid: a child with more to say than the pipe holds would
        // otherwise block while the parent waited for it.
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.items = decodeItems(bytes);
    if (timedOut)
        result.failure = QStringLiteral("the child did not end within %1 s").arg(conditions.timeoutSeconds);
    else if (WIFSIGNALED(status))
        result.failure = QStringLiteral("the child ended by signal %1").arg(WTERMSIG(status));
    else if (WIFEXITED(status)) {
        // Set only on a normal exit; after a timeout or a signal, failure tells what happened.
        result.exitCode = WEXITSTATUS(status);
        if (result.exitCode == ConditionsFailed)
            result.failure = QStringLiteral("the child could not take its conditions: ") + result.items.join(u'\n');
    }
    return result;
}

bool runningAsRoot() { return ::geteuid() == 0; }

bool giveToUnprivileged(const QString &folder, QString *why)
{
    auto fail = [&](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    // Every folder above must let others pass.
    for (QString above = QFileInfo(folder).absolutePath(); ; above = QFileInfo(above).absolutePath()) {
        struct stat st {};
        if (::stat(QFile::encodeName(above).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return fail(QStringLiteral("%1 cannot be passed by uid %2").arg(above).arg(UnprivilegedId));
        if (QFileInfo(above).isRoot())
            break;
    }
    auto give = [&](const QString &path) {
        // lchown changes a symbolic link itself, not the file it points to, which may lie outside
        // the folder.
        return ::lchown(QFile::encodeName(path).constData(), UnprivilegedId, UnprivilegedId) == 0;
    };
    if (!give(folder))
        return fail(QStringLiteral("chown %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!give(path))
            return fail(QStringLiteral("chown %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

ChildResult runAsUnprivilegedOwner(const QStringList &folders, const std::function<int(ChildReport &)> &step)
{
    // The first folder that can't be handed over ends the call with the reason in failure, and the
    // step is not run.
    for (const QString &folder : folders) {
        ChildResult refused;
        if (!giveToUnprivileged(folder, &refused.failure))
            return refused;
    }
    ChildConditions user;
    user.unprivileged = true;
    return runInChild(user, step);
}

bool mountTmpfs(const QString &folder, qint64 bytes, QString *why)
{
    // Mode 0755 lets other users read and enter the new file system, but only its owner write to
    // its top folder.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        if (why)
            *why = QStringLiteral("mount tmpfs on %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace testsupport
