/*
 * Keeps the favourite folders in a text file with no copy in memory: a read returns its lines, and
 * a change writes the whole file again. Adding and removing take the caller's loaded list, to
 * check for a duplicate or to find the chosen row, and leave the widget alone. The caller
 * therefore loads the list again after a change to show it.
 */
#include "sad_import/Lista_Preferinte.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QListWidget>

namespace sad_import {

QString Fisier_Lista_Preferinte()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\ListaPreferinte.txt"));
}

std::optional<QStringList> Citeste_Lista_Preferinte()
{
    QStringList lines;
    if (!platform::TextFile::readSmallLines(Fisier_Lista_Preferinte(), platform::TextFile::SmallFileMaxBytes, lines))
        return std::nullopt;
    return lines;
}

bool Incarca_Lista_Preferinte(QListWidget *ListaPref)
{
    const std::optional<QStringList> lines = Citeste_Lista_Preferinte();
    // Tested before the clear below, so a failed read keeps the rows already shown.
    if (!lines || !ListaPref)
        return false;
    ListaPref->clear();
    ListaPref->addItems(*lines);
    return true;
}

bool Adauga_Locatie_Preferata(const QStringList &lista, const QString &folder)
{
    // Only case is levelled: "C:/Sad" equals "C:/SAD", but "C:/Sad/" counts as another folder.
    const QString upper = folder.toUpper();
    for (const QString &entry : lista) {
        if (entry.toUpper() == upper) {
            platform::Dialogs::msgBox(folder + QLatin1Char('\r') + Mesaj_Exista_Deja, platform::MsgButtons::Ok,
                                      platform::MsgIcon::Critical, QStringLiteral("INFORMARE"));
            return false;
        }
    }
    // The entry goes after what the file holds now, not after the list as it
    // was loaded: lines added by hand in between stay.
    const QString path = Fisier_Lista_Preferinte();
    QStringList lines;
    QString why;
    // A missing file skips the read and starts from no lines; one that exists but cannot be read
    // must not reach the write, which would replace its entries with this folder alone.
    if (!QFileInfo::exists(path)
        || platform::TextFile::readSmallLines(path, platform::TextFile::SmallFileMaxBytes, lines, &why)) {
        lines.append(folder);
        if (platform::TextFile::writeLines(path, lines, platform::TextFile::LineEnd::CrLf, true, &why))
            return true;
    }
    platform::Dialogs::msgBox(Mesaj_Neadaugat.arg(folder) + QLatin1Char('\r') + why, platform::MsgButtons::Ok,
                              platform::MsgIcon::Critical, QStringLiteral("EROARE"));
    return false;
}

bool Sterge_Locatie_Preferata(const QStringList &lista, int selectat)
{
    if (selectat < 0 || selectat >= lista.size() || lista.at(selectat).isEmpty())
        return false;
    platform::Dialogs::msgBox(Mesaj_Nu_Se_Sterge, platform::MsgButtons::Ok, platform::MsgIcon::Information);
    // Built from `lista` because `selectat` counts its rows: index 1 of A, B, C writes A, C.
    QStringList rest = lista;
    rest.removeAt(selectat);
    QString why;
    if (!platform::TextFile::writeLines(Fisier_Lista_Preferinte(), rest, platform::TextFile::LineEnd::CrLf, true,
                                        &why)) {
        platform::Dialogs::msgBox(why, platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                                  QStringLiteral("EROARE"));
        return false;
    }
    return true;
}

} // namespace sad_import
