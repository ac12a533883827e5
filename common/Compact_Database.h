#pragma once
// Writing a setting. (The compaction of the DVV database on exit lives in this
// module as well.)
#include "platform/Variant.h"

#include <QString>

// Sets valoare of every row whose nume matches name (without regard to case)
// to value's text (a number in the user's format); inserts one row with nume
// exactly as given when none matches. Throws platform::DbError when the
// settings database is missing, read-only, damaged or locked.
void Scrie_Setare(const QString &name, const platform::Variant &value);

#include <cstdint>

// ---- Compaction of the DVV database on exit --------------------------------

// The file's size in KB: bytes / 1024 written with two decimals in the user's
// format, read back and rounded half to even (410,112 bytes give 400, 411,136
// give 402). Throws Eroare 53 when the file is missing.
std::int32_t Marime_Fisier_KB(const QString &path);

// Compacts the database at path in place, through a compacted copy in the
// CompactDB folder beside it: after "Se va compacta baza de date: ..." the copy
// is made, checked, and put in place of the database by a rename, so the
// database is either the old file or the whole compacted one, never a part.
// One exclusive lock on the database holds from before the copy until after
// the rename: no program writes it in between, whose work would be lost.
// A missing file does nothing. Any failure leaves the database as it was,
// byte for byte, and one line in System\erori.txt: the start-up log's form,
// naming "Compacteaza_Pe_Loc - COMPACT_DATABASE", then a TAB and which step
// failed and why ("Copia veche \"...\" nu poate fi stearsa: ..."). Never throws.
void Compacteaza_Pe_Loc(const QString &path);

// Closes Conexiune_Principala and Conexiune_Cautare, then compacts source into
// a new file target (which must not exist yet) and checks the result; true only
// when the whole copy is sound, otherwise *motiv says why. Never throws.
bool Compacteaza_Baza(const QString &source, const QString &target, QString *motiv = nullptr);

// Puts the compacted copy in place of the database: its bytes go to a new file
// beside the database, which must pass the integrity check and hold as many
// rows of Pag_1, Articole_3 and pozitii_text as the database before a rename
// puts it in place, all under an exclusive lock on the database. false, the
// database untouched and *motiv saying why, on any failure. Never throws.
bool Inlocuieste_Cu_Copia(const QString &copy, const QString &database, QString *motiv = nullptr);
