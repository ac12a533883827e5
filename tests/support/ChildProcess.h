#pragma once
// Runs one step of a test in a forked child process, under a condition that
// the test process itself must not take on: without the superuser's rights
// (uid and gid 65534, no supplementary groups), with a small limit on the size
// of any file written (RLIMIT_FSIZE, with SIGXFSZ at its default action, which
// ends a process at the write past the limit: the step must ignore it as the
// program does, platform::FileSizeLimit::ignoreSignal(), to see the write fail
// with EFBIG as on a full disk), or in a mount namespace of its own (a small
// tmpfs mounted there gives ENOSPC and goes away with the child). A step that
// does not end within its time is killed, so a hang fails the test.
//
// The child inherits the test's memory: its windows, scripted dialogs and
// globals. Keep its work to the step under test; it reports back through
// ChildReport (nothing else it changes in memory reaches the parent) and ends
// with _exit, so no destructor, atexit handler or gtest report runs twice.
// Do not use EXPECT/ASSERT inside the step: report what the parent checks.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <functional>
#include <optional>

namespace testsupport {

constexpr unsigned UnprivilegedId = 65534;

struct ChildConditions {
    bool unprivileged = false;
    std::optional<rlim_t> fileSizeLimit;
    bool ownMounts = false;
    int timeoutSeconds = 60;
};

class ChildReport {
public:
    explicit ChildReport(int fd) : fd_(fd) {}
    // One item for the parent's ChildResult::items, in order.
    void add(const QString &item);
    void add(const QByteArray &item);
    void add(const char *item) { add(QByteArray(item)); }

private:
    int fd_;
};

struct ChildResult {
    int exitCode = -1;      // what the step returned; -1 when the child did not end by itself
    QStringList items;      // what the step added, UTF-8
    QString failure;        // why the step could not run (fork, conditions, a signal, a timeout)
    bool ran() const { return failure.isEmpty(); }
};

// Runs step in a child under the conditions; waits at most their time.
ChildResult runInChild(const ChildConditions &conditions, const std::function<int(ChildReport &)> &step);

bool runningAsRoot();

// For the superuser: gives folder and everything in it to uid/gid 65534, so
// that a child running as that user meets the owner's permission bits as the
// owner would. false (and why) when a folder above it cannot be passed by
// that user, or a chown fails.
bool giveToUnprivileged(const QString &folder, QString *why = nullptr);

// For the superuser: gives the folders to 65534 (giveToUnprivileged) and runs
// step as that user, the owner of what the test prepared there, without the
// superuser's rights.
ChildResult runAsUnprivilegedOwner(const QStringList &folders, const std::function<int(ChildReport &)> &step);

// Inside a child with ownMounts: a tmpfs of that many bytes at the folder
// (which must exist). false and why when the system refuses.
bool mountTmpfs(const QString &folder, qint64 bytes, QString *why = nullptr);

} // namespace testsupport
