/*
 * Runs a CUPS server of the test's own from a temporary folder, so that printing can be tested
 * without touching the machine's printers. The constructor writes the configuration, starts cupsd,
 * points this process's CUPS client at its socket and waits until it answers; whatever goes wrong
 * on the way ends up in error_. After that, queues are added and asked about through lpadmin and
 * lpstat, and each queue prints into a file. The destructor stops the server and then puts the
 * environment back.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>

namespace printtest {

namespace {

// cupsd and lpadmin usually live in the sbin folders, which an ordinary user's PATH often lacks;
// tool() looks here after PATH.
const QStringList kSbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")};

QString tool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, kSbin) : found;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// libcups reads CUPS_SERVER once and keeps the answer for the life of the
// thread; an earlier QPrinter of this process may have asked already. The
// library is Qt's own CUPS client, loaded the way its plugin loads it.
void pointCupsClientAt(const char *server)
{
    void *cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!cups)
        return;
    using SetServer = void (*)(const char *);
    // A null server makes the client go back to its default; the destructor relies on that.
    // Without the library or the function nothing happens.
    if (auto setServer = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
        setServer(server);
}

} // namespace

PrivateCups::PrivateCups()
{
    if (!root_.isValid()) {
        error_ = QStringLiteral("no temporary folder: ") + root_.errorString();
        return;
    }
    // The tools are looked up before anything is started, so a machine without CUPS gets a message
    // that names the package.
    const QString cupsd = tool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || tool(QStringLiteral("lpadmin")).isEmpty() || tool(QStringLiteral("lpstat")).isEmpty()) {
        error_ = QStringLiteral("cupsd, lpadmin or lpstat is missing (Debian package \"cups\")");
        return;
    }
    const QString r = root_.path();
    // The filters run as CUPS's own unprivileged user: they must reach the spool.
    QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *d : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "jobs"})
        QDir(r).mkpath(QLatin1String(d));
    // A Unix socket in the folder takes no port, so this server can run beside the system's own.
    socket_ = r + QStringLiteral("/cups.sock");
    const QByteArray conf = "Listen " + socket_.toLocal8Bit()
                            + "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    const QByteArray root = r.toLocal8Bit();
    const QByteArray files = "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root
                             + "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nAccessLog "
                             + root + "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root
                             + "/log/page_log\nPrintcap " + root + "/printcap\nFileDevice Yes\n";
    if (!writeFile(r + QStringLiteral("/cupsd.conf"), conf) || !writeFile(r + QStringLiteral("/cups-files.conf"), files)) {
        error_ = QStringLiteral("cannot write the server's configuration");
        return;
    }

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // Goes to a file instead of a pipe, as nobody reads a pipe while the tests run; log() reads
    // the file back.
    cupsd_->setStandardOutputFile(r + QStringLiteral("/log/stdout"));
    // Should the test process die, the server goes with it.
    cupsd_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. Otherwise it would detach, and state() and terminate()
    // would no longer deal with the server itself.
    cupsd_->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), r + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), r + QStringLiteral("/cups-files.conf")});
    if (!cupsd_->waitForStarted(5000)) {
        error_ = QStringLiteral("cupsd did not start: ") + cupsd_->errorString();
        return;
    }

    // Whether the variable was set is kept apart from its value, since a variable that is set but
    // empty must not come back as unset, or the other way round.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    savedServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    pointCupsClientAt(socket_.toLocal8Bit().constData());
    // A user's own choice of printer would stand before the server's default.
    for (const char *name : {"LPDEST", "PRINTER"}) {
        cleared_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }

    // cupsd has started, but may not listen yet. It is asked every 50 ms until lpstat -r says
    // "scheduler is running"; the answer "scheduler is not running" doesn't contain that text. A
    // server that has ended is noticed first, which saves the full wait.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (cupsd_->state() != QProcess::Running) {
            error_ = QStringLiteral("cupsd ended at once:\n") + log();
            return;
        }
        QString failure;
        if (QFile::exists(socket_) && lp(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &failure)
                                              .contains("scheduler is running"))
            return;
        QThread::msleep(50);
    }
    error_ = QStringLiteral("cupsd did not answer within 10 s:\n") + log();
}

PrivateCups::~PrivateCups()
{
    // The server gets 5 s to end on its own before it is killed. It has to be gone before root_ is
    // destroyed, because its spool and logs are in there.
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(5000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(2000);
        }
    }
    if (hadServer_)
        qputenv("CUPS_SERVER", savedServer_);
    else
        qunsetenv("CUPS_SERVER");
    pointCupsClientAt(hadServer_ ? savedServer_.constData() : nullptr);
    for (const Cleared &c : cleared_)
        if (c.was)
            qputenv(c.name, c.value);
}

// Runs a CUPS tool against this server for at most 10 s. failure is written only when the call
// fails and is never cleared, so callers pass an empty string and look at it afterwards: empty
// output alone can also mean that there was nothing to list.
QByteArray PrivateCups::lp(const QString &program, const QStringList &arguments, QString *failure)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(env);
    p.start(tool(program), arguments);
    const bool finished = p.waitForFinished(10000);
    if (!finished) {
        p.kill();
        p.waitForFinished(1000);
    }
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (failure)
            *failure = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                       + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

QString PrivateCups::log() const
{
    QString text;
    for (const char *name : {"log/stdout", "log/error_log"}) {
        QFile f(root_.path() + QLatin1Char('/') + QLatin1String(name));
        // Only the last 4000 bytes of each file are taken, to keep messages short; a file that
        // can't be opened is left out.
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(f.readAll().right(4000));
    }
    return text;
}

// Returns an empty string on success, otherwise the tool's message followed by the server's log.
QString PrivateCups::addQueue(const QString &name, const QByteArray &ppd, bool makeDefault)
{
    const QString ppdFile = root_.path() + QStringLiteral("/") + name + QStringLiteral(".ppd");
    if (!writeFile(ppdFile, ppd))
        return QStringLiteral("cannot write ") + ppdFile;
    QString failure;
    lp(QStringLiteral("lpadmin"),
       {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
        QStringLiteral("file://") + jobFile(name), QStringLiteral("-P"), ppdFile},
       &failure);
    if (failure.isEmpty() && makeDefault)
        lp(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, &failure);
    return failure.isEmpty() ? QString() : failure + QLatin1Char('\n') + log();
}

QString PrivateCups::jobFile(const QString &queue) const
{
    return root_.path() + QStringLiteral("/jobs/") + queue + QStringLiteral(".pdf");
}

// A failed lpstat doesn't count as idle, even though its output is empty too. False means that
// time ran out; with ms = 0 the queue isn't asked at all.
bool PrivateCups::waitUntilIdle(const QString &queue, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QString failure;
        const QByteArray pending = lp(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &failure);
        if (failure.isEmpty() && pending.trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    }
    return false;
}

QStringList PrivateCups::jobs(const QString &queue)
{
    QString failure;
    // -W all adds the completed jobs to the pending ones and must stand before -o to take effect.
    // Each line of the answer is one job.
    const QString out = QString::fromLocal8Bit(
        lp(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue}, &failure));
    if (!failure.isEmpty())
        ADD_FAILURE() << failure.toStdString();
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace printtest
