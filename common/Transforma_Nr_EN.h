#pragma once
#include "platform/Variant.h"

#include <QString>

// The user's decimal separator as text; "" when it cannot be read.
QString Separator_Zecimal();
// The part of text before its first NUL; "" when it holds no NUL.
QString Taie_La_Nul(const QString &text);
// A number written with "." as the decimal point. Blank (Este_Gol) gives 0.
// When Separator_Zecimal_Diferit is true and the text holds a ".", the text is
// read with "." as the decimal point, whatever follows the digits ("12.5 " and
// "1.5E2" read as 12.5 and 150). Otherwise the regional conversion; a text it
// cannot read throws Eroare 13.
double Valoare_Nr_EN(const platform::Variant &value);
