#include "common/Transforma_Nr_EN.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Verifica_Null.h"
#include "platform/UserLocale.h"

QString Separator_Zecimal()
{
    const QChar separator = platform::UserLocale::decimalSeparator();
    if (separator.isNull())
        return QString();
    return QString(separator);
}

QString Taie_La_Nul(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0));
    if (at < 0)
        return QString();
    return text.left(at);
}

double Valoare_Nr_EN(const platform::Variant &value)
{
    if (Este_Gol(value, QString(), false))
        return 0.0;
    if (value.isNumber())
        return value.number();
    const QString text = value.text();
    if (Separator_Zecimal_Diferit && text.contains(QLatin1Char('.'))) {
        // The totals file and the SAD write "." whatever the user's settings;
        // read the number as written, so that a trailing blank or an exponent
        // does not shift the decimal point.
        return platform::leadingNumber(text);
    }
    const std::optional<double> number = platform::regionalNumber(text);
    if (!number)
        throw Eroare::nepotrivireTip();
    return *number;
}
