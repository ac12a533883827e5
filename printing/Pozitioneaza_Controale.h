#pragma once
// Moves controls of a complementary layout's "Detaliu" and sets label captions
// from the rows of Pozitionare_Controale (System\DataBase\Pozitionare.mdb) that
// belong to the layout's number, so that a layout can be adjusted without a new
// program.
#include "platform/DataReport.h"

#include <cstdint>

// For each row with Mod = mod: every control named in Controale (";"-separated)
// gets Top := Top of the Top_pozitie control + 20; a non-blank Label in the
// section Sectiunea gets Caption := Valoare_Label. Traps nothing: a database
// that does not open or a name the layout lacks throws to the caller, after the
// rows before it have been applied.
void Pozitioneaza_Controale(platform::DataReport &raport, std::uint8_t mod);
