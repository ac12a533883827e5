#pragma once
#include <QString>
#include <QStringList>

// The vendor's contact record Software\Talvorin\EU (HKEY_LOCAL_MACHINE):
// created with the defaults when missing (never overwritten), then read into
// the twelve globals of Date_Furnizor; a missing value reads as "". A store
// that cannot be read or written throws Eroare 75 naming it, after the globals
// have been read.
void Incarca_Date_Furnizor();

// The twelve value names, in their order.
QStringList Nume_Date_Furnizor();
// The default of each, in the same order.
QStringList Date_Furnizor_Implicite();
inline const QString Cheie_Furnizor = QStringLiteral("Software\\Talvorin\\EU");
