#include "shell/Eroare.h"

#include "platform/ProgramFolder.h"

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
