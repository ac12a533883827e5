/*
 * Builds the numbered errors that the program's routines raise, and turns a double into a bounded
 * whole number. The factory methods only return an Eroare; it is the caller that throws it.
 */
#include "shell/Eroare.h"

#include "platform/ProgramFolder.h"

#include <cmath>

// The base class gets the text as UTF-8, so a handler that knows only std::exception still finds
// the description in what().
Eroare::Eroare(int numar, const QString &descriere)
    : std::runtime_error(descriere.toStdString()), numar_(numar), descriere_(descriere)
{
}

Eroare Eroare::nepotrivireTip() { return Eroare(13, QStringLiteral("Type mismatch")); }
Eroare Eroare::depasire() { return Eroare(6, QStringLiteral("Overflow")); }
Eroare Eroare::indiceInafara() { return Eroare(9, QStringLiteral("Subscript out of range")); }

Eroare Eroare::fisierNegasit(const QString &cale)
{
    return Eroare(53, QStringLiteral("File not found: ") + platform::displayPath(cale));
}

Eroare Eroare::accesFisier(const QString &cale)
{
    return Eroare(75, QStringLiteral("Path/File access error: ") + platform::displayPath(cale));
}

long long Intreg_In_Domeniu(double number, long long minimum, long long maximum)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range
    // test: with a maximum of 255, 255.4 passes as 255, while 255.5 becomes 256 and overflows.
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded < double(minimum) || rounded > double(maximum))
        throw Eroare::depasire();
    return static_cast<long long>(rounded);
}
