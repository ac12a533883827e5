#pragma once
#include "platform/Variant.h"

#include <QString>

// Blank: Null, Empty, the empty text or a text of exactly one blank (two
// blanks are not blank, nor is the number 0). When blank and showMessage,
// first shows field + "  -  Obligatoriu de completat !" (critical, "EROARE").
// Never throws.
bool Este_Gol(const platform::Variant &value, const QString &field = QString(), bool showMessage = false);

// The default when value is Null, Empty or ""; else value itself (" " stays).
platform::Variant Implicit_Daca_Gol(const platform::Variant &value, const platform::Variant &implicit);

// The default when value is Null, Empty, "" or its text reads 0 by the
// leading-number reading ("0,5" reads 0); else value itself.
platform::Variant Implicit_Daca_Zero(const platform::Variant &value, const platform::Variant &implicit);
