#pragma once
#include <QStringList>

#include <cstdint>
#include <optional>

// Writes printMediaReady = "A4" under each printer's DsDriver key (the key of
// the 95/98 family for platform id 1, of the NT family otherwise), for every
// printer the system lists, in its order. A printer without that key gets
// nothing; the key is not created. A store that cannot be written throws
// Eroare 75 naming it, after every printer has been tried.
void Seteaza_Hirtie_A4(std::int32_t platformId);

// The key of one printer for a platform id.
QString Cheie_Printer(std::int32_t platformId, const QString &printerName);

// Tests: the printers the system lists (nullopt: ask the system again).
void setPrintersForTests(std::optional<QStringList> printers);
