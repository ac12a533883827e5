/*
 * Gives a test its own writable copy of the delivered files and redirects the program folder to
 * it. A constructor cannot use ASSERT, so the outcome is kept in valid_ and error_ for the test to
 * check. The redirections here are process-wide and end with a plain reset, not a return to an
 * earlier value, so objects of the same type should not be nested.
 */
#include "support/TempProgramFolder.h"

#include "platform/ProgramFolder.h"
#include "platform/UserLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// Recursive; the innermost failing level writes the reason and the callers pass it up unchanged.
// What was copied before a failure stays, and a file already at the target is a failure, because
// QFile::copy does not overwrite.
bool copyFolder(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    if (!source.exists()) {
        if (error)
            *error = QStringLiteral("no folder %1").arg(from);
        return false;
    }
    if (!QDir().mkpath(to)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(to);
        return false;
    }
    // Without NoDotAndDotDot the recursion would enter "." again and again.
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // The single-copy lock that a Corvane started from the build (make run)
        // leaves beside date.mdb is not part of what is delivered.
        if (entry.fileName() == QLatin1String("Corvane.lock"))
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyFolder(entry.absoluteFilePath(), target, error))
                return false;
        } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
            if (error)
                *error = QStringLiteral("cannot copy %1 to %2").arg(entry.absoluteFilePath(), target);
            return false;
        } else {
            // Delivered files may be read-only in the build tree; the tests write to the copy.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

QString TempProgramFolder::deliveredSystemFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/System");
}

TempProgramFolder::TempProgramFolder()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary folder: %1").arg(dir_.errorString());
        return;
    }
    // The redirection below takes place even when the copy failed.
    valid_ = copyFolder(deliveredSystemFolder(), dir_.path() + QStringLiteral("/System"), &error_);
    platform::ProgramFolder::setForTests(dir_.path());
}

TempProgramFolder::~TempProgramFolder() { platform::ProgramFolder::reset(); }

QString TempProgramFolder::path() const { return dir_.path(); }

QString TempProgramFolder::file(const QString &relativePath) const
{
    QString rel = platform::fromWindowsPath(relativePath);
    // Leading slashes go, so "/System/a.ini" and "System/a.ini" name the same file under the
    // folder.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return dir_.path() + QLatin1Char('/') + rel;
}

PinnedLocale::PinnedLocale(QChar decimalSeparator) { platform::UserLocale::setForTests(decimalSeparator); }

PinnedLocale::~PinnedLocale() { platform::UserLocale::reset(); }

} // namespace testsupport
