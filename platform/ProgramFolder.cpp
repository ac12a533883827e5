/*
 * Finds the program folder and builds paths below it, turning "\" into "/" on the way; a folder
 * set for tests replaces the executable's until reset.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace platform {

namespace {
std::optional<QString> g_folder;

QString withoutTrailingSeparator(QString p)
{
    // The size test leaves a lone "/" alone, so the root folder does not become an empty path.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    if (g_folder)
        return *g_folder;
    return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

void setForTests(const QString &folder) { g_folder = withoutTrailingSeparator(fromWindowsPath(folder)); }

void reset() { g_folder.reset(); }

QString file(const QString &relativePath)
{
    QString rel = fromWindowsPath(relativePath);
    // Leading separators go, so "\System" joins below the program folder just as "System" does.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (rel.isEmpty())
        return path();
    return path() + QLatin1Char('/') + rel;
}

} // namespace ProgramFolder

QString fromWindowsPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString displayPath(const QString &path) { return QDir::toNativeSeparators(fromWindowsPath(path)); }

} // namespace platform
