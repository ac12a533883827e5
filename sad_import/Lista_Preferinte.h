#pragma once
// The favourite folders of the import window: System\ListaPreferinte.txt under
// the program folder, one folder a line, in the order the list shows them.
// The file is read as any text from outside (UTF-8 or Windows-1250, any line
// end) and written whole, UTF-8 with CR LF line ends, through a safe save so a
// failed write leaves the previous file.
#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;

namespace sad_import {

// <program folder>/System/ListaPreferinte.txt
QString Fisier_Lista_Preferinte();

// The lines of the favourites file as they stand (hand-made duplicates and
// empty lines included); nullopt when the file is missing or cannot be read.
std::optional<QStringList> Citeste_Lista_Preferinte();

// Incarca_Lista_Preferinte: fills the list with the file's lines. When the file
// cannot be read the list is left untouched and false comes back.
bool Incarca_Lista_Preferinte(QListWidget *ListaPref);

// Adds `folder` (as the folder list reports it) after the entries of `lista`
// (the list as loaded). An entry equal to it without regard to case: the
// message "<folder>" CR "Exista deja in lista de preferinte" (critical icon,
// title "INFORMARE") and nothing changes. Otherwise the file is written with
// the entries and the folder appended (created when missing). Returns true
// when the file was written. A file that cannot be read or written (a
// read-only folder, a full disk) stays as it was, and a message says so and
// why (Mesaj_Neadaugat, CR, the reason naming the file; critical icon, title
// "EROARE"). The caller reloads the list either way.
bool Adauga_Locatie_Preferata(const QStringList &lista, const QString &folder);

// Removes entry `selectat` (0-based) of `lista` from the favourites file. An
// index outside the list or an empty entry: nothing happens, false. Otherwise
// the notice "NU SE VA STERGERE NICI UN FISIER !" CR "Aceasta operatie va sterge
// doar lista locatia selectata" (information icon, the application's title),
// then the file is rewritten with every other entry, in order. A rewrite that
// fails leaves the previous file and shows why (critical icon, title "EROARE");
// then false. No folder or file on disk besides the favourites file is touched.
bool Sterge_Locatie_Preferata(const QStringList &lista, int selectat);

// The texts of the messages.
inline const QString Mesaj_Exista_Deja = QStringLiteral("Exista deja in lista de preferinte");
inline const QString Mesaj_Neadaugat = QStringLiteral("Locatia %1 nu a fost adaugata in lista de preferinte.");
inline const QString Mesaj_Nu_Se_Sterge =
    QStringLiteral("NU SE VA STERGERE NICI UN FISIER !\rAceasta operatie va sterge doar lista locatia selectata");

} // namespace sad_import
