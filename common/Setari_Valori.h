#pragma once
// The six settings of System\DataBase\settings.mdb (table Tbl_Setari: nume,
// valoare, both text). Names compare without regard to case. Every call opens
// its own connection and closes it before it returns; nothing traps errors:
// a missing, damaged or locked database throws platform::DbError.
#include "platform/Variant.h"

#include <QString>

// The valoare of the first row whose nume matches, or Null when none does.
platform::Variant Citeste_Setare(const QString &name);

// Loads ElementeDeValoare, Fel_Comp, LastPath, RotZecStatistic, Semnatura and
// Declarant in this order. A missing row, a Null valoare or a value that does
// not convert throws at that setting: those before it keep their new values,
// it and those after it keep their previous ones (Eroare 94 Invalid use of
// Null, 13 Type mismatch, 6 Overflow).
void Incarca_Setari();

// The full path of settings.mdb.
QString Cale_Setari();
