#pragma once
#include "platform/Variant.h"

#include <QString>

// The code as text, or "" when it is blank in the sense of Este_Gol. The path
// and the table are not used; nothing is opened. Never throws.
QString Cauta_Moneda(const platform::Variant &code, const QString &databasePath, const QString &table);
