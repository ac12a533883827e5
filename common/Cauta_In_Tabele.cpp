#include "common/Cauta_In_Tabele.h"

#include "common/Verifica_Null.h"

QString Cauta_Moneda(const platform::Variant &code, const QString &, const QString &)
{
    // The lookup in the currency table was dropped long ago; callers still pass
    // the table, and the code comes back as it was typed.
    if (Este_Gol(code, QString(), false))
        return QString();
    return code.text();
}
