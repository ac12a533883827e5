#include "sad_import/Info_fisiere.h"

#include "platform/NumberFormat.h"
#include "platform/RegularFile.h"
#include "platform/Variant.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

QString dataUtc(const QDateTime &moment)
{
    // The file system keeps its times in UTC and the description has always
    // shown that calendar date, not the local one.
    const QDate d = moment.toUTC().date();
    return Formateaza_Data(d.year(), d.month(), d.day());
}

QDateTime momentCreare(const QFileInfo &info)
{
    const QDateTime birth = info.birthTime();
    if (birth.isValid())
        return birth;
    // Some file systems keep no creation time; the oldest time they do keep is
    // the nearest thing to it.
    const QDateTime changed = info.metadataChangeTime();
    const QDateTime written = info.lastModified();
    if (changed.isValid() && written.isValid())
        return changed < written ? changed : written;
    // With one valid time that one is used; with none the result is invalid, and Descriere_Fisier
    // then returns an empty text.
    return written.isValid() ? written : changed;
}

} // namespace

QString Formateaza_Data(int an, int luna, int zi)
{
    return QStringLiteral("%1.%2.%3")
        .arg(zi, 2, 10, QLatin1Char('0'))
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(an);
}

QString Text_Atribut(unsigned atribut)
{
    // The whole word is compared, not its bits: a hidden read-only file gives 1 | 2 = 3, which
    // reaches the default.
    switch (atribut) {
    case 0: return QStringLiteral("Attribute : Normal");
    case 1: return QStringLiteral("Attribute : ReadOnly");
    case 2: return QStringLiteral("Attribute : Hidden");
    case 4: return QStringLiteral("Attribute : System");
    case 8: return QStringLiteral("Attribute : Volume");
    case 16: return QStringLiteral("Attribute : Directory");
    case 32: return QStringLiteral("Attribute : Archive");
    case 64: return QStringLiteral("Attribute : Alias");
    case 128: return QStringLiteral("Attribute : Compressed");
    default: return QStringLiteral("Attribute : NECUNOSCUT");
    }
}

unsigned Atribut_Fisier(const QString &cale)
{
    const QFileInfo info(cale);
    unsigned word = 0;
    if (!(info.permissions() & QFileDevice::WriteOwner))
        word |= 1;
    if (info.fileName().startsWith(QLatin1Char('.')))
        word |= 2;
    return word;
}

QString Descriere_Fisier(const QString &cale)
{
    if (cale.isEmpty())
        return QString();
    const QFileInfo info(cale);
    // A folder opens on this system but is no file to describe.
    if (!info.exists() || !info.isFile())
        return QString();
    // Swapped for a FIFO since the look at it, it must not keep the window waiting.
    QFile file;
    if (!platform::RegularFile::open(file, cale))
        return QString();

    const QDateTime creat = momentCreare(info);
    const QDateTime modificat = info.lastModified();
    if (!creat.isValid() || !modificat.isValid())
        return QString();

    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Creat : ") + dataUtc(creat) + crlf
        + QStringLiteral("Modificat : ") + dataUtc(modificat) + crlf
        + Text_Atribut(Atribut_Fisier(cale)) + crlf
        + QStringLiteral("Size : ")
        + platform::format(platform::Variant(double(file.size())), QStringLiteral("##,##0.00"))
        + QStringLiteral(" bytes");
}
