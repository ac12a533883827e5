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
