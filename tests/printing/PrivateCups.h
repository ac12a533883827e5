#pragma once
// A print server of the test's own: cupsd started from a temporary folder with
// its own configuration, listening on a unix socket there, and this process's
// CUPS client pointed at it, so that Qt sees the queues the test makes and no
// system service is needed or touched. Queues are made with lpadmin from a PPD
// text and write each job, byte for byte as Qt sent it, to a file of their own.
// The server stops when the object goes (and with the test process, should it
// die first).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace printtest {

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Empty when the server is up, else what went wrong (with its log).
    QString error() const { return error_; }

    // Makes a queue whose driver is the PPD text; the default one when asked.
    // Empty on success, else lpadmin's complaint.
    QString addQueue(const QString &name, const QByteArray &ppd, bool makeDefault);
    // Where the queue writes its jobs.
    QString jobFile(const QString &queue) const;
    // The server's folder: its configuration, spool, logs and printcap.
    QString root() const { return root_.path(); }
    // Waits until no job of the queue is pending; false after `ms`.
    bool waitUntilIdle(const QString &queue, int ms = 20000);
    // Every job the queue was given, finished or not (lpstat's lines).
    QStringList jobs(const QString &queue);

private:
    QByteArray lp(const QString &program, const QStringList &arguments, QString *failure = nullptr);
    QString log() const;

    QTemporaryDir root_;
    QString socket_;
    std::unique_ptr<QProcess> cupsd_;
    QString error_;
    QByteArray savedServer_;
    bool hadServer_ = false;
    struct Cleared {
        const char *name;
        bool was;
        QByteArray value;
    };
    std::vector<Cleared> cleared_;
};

} // namespace printtest
