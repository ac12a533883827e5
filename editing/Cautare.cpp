/*
 * Holds the one lookup request that its opener and the lookup window share, and cuts the database
 * file out of a connection string.
 */
#include "editing/Cautare.h"

#include <QStringList>

Tip_Param_Cautare Param_Cautare;

QString Sursa_Date(const QString &sirConexiune)
{
    const QStringList parts = sirConexiune.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(eq + 1).trimmed();
        // At least two characters, so that a lone quote is not taken for both ends of a pair.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}
