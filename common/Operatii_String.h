#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// Splits text at every occurrence of separator (exact, case-sensitive, not
// overlapping). pieces is resized: pieces[0] is the empty text and the pieces
// are at 1..n; returns n = occurrences + 1. Empty pieces count ("a;;b" gives
// a, "", b; "1;4;7;" gives 4 with an empty last piece). More than 32767
// pieces throws Eroare 6 (Overflow). separator must not be empty (throws 5).
std::int16_t Imparte_Sir(QStringList &pieces, const QString &text, const QString &separator);
