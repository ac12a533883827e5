#pragma once
// The DVV margins file System\pagini.ini (17 lines, CR LF) and its delivered
// copy System\default_pagini.ini.
#include <QString>

#include <cstdint>

// Reads System\pagini.ini into PSus, PJos, PStinga, PDreapta, CSus, CJos,
// CStinga, CDreapta, from the text behind the first " = " of lines 4-7 and
// 13-16, each by the regional conversion rounded half to even. Throws Eroare:
// a missing or unreadable file (53/75; 75 also for a file above a megabyte,
// refused unread) or one of more than 60 lines (9; changes nothing); a value
// that is not a number (13) or out of range (6), after the margins before it
// have been assigned.
void Citeste_Margini_DVV();

// Replaces System\pagini.ini by the 17-line layout holding these values, in
// one atomic write (a failed write leaves the old file whole). Does not change
// the margin set. Throws Eroare 75 when the file cannot be written.
void Scrie_Margini_DVV(std::int32_t pSus, std::int32_t pJos, std::int32_t pStinga, std::int32_t pDreapta,
                       std::int32_t cSus, std::int32_t cJos, std::int32_t cStinga, std::int32_t cDreapta);

// The file's text for these values (what Scrie_Margini_DVV writes).
QString Text_Margini_DVV(std::int32_t pSus, std::int32_t pJos, std::int32_t pStinga, std::int32_t pDreapta,
                         std::int32_t cSus, std::int32_t cJos, std::int32_t cStinga, std::int32_t cDreapta);

// Full paths of the margins file and of its delivered default.
QString Cale_Margini_DVV();
QString Cale_Margini_DVV_Implicite();
