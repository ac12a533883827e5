/*
 * Asks for a folder through the platform's dialog and returns it in native form with a closing
 * separator, or the empty text when there is no choice.
 */
#include "common/Retur_Path_Network.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QStandardPaths>

QString Rasfoieste_Director(QWidget *)
{
    QString chosen;
    try {
        chosen = platform::Dialogs::chooseFolder(QStringLiteral("Select the search directory for") + QLatin1Char('.'),
                                                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    } catch (...) {
        return QString();
    }
    // Tested before Adauga_Backslash, which would turn the empty text into a bare separator.
    if (chosen.isEmpty())
        return QString();
    return Adauga_Backslash(QDir::toNativeSeparators(chosen));
}

QString Alege_Director(QWidget *owner)
{
    return Rasfoieste_Director(owner);
}

QString Adauga_Backslash(const QString &path)
{
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QDir::separator();
}
