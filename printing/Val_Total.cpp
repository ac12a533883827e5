#include "printing/Val_Total.h"

#include "common/Cauta_In_Tabele.h"
#include "common/Eroare.h"
#include "common/Verifica_Null.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/Variant.h"

#include <QFileInfo>
#include <QRegularExpression>

using platform::Variant;

std::optional<double> Numar_Cu_Punct(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            s += c;
    }
    if (s.contains(QLatin1Char(','))) {
        // Only as thousands grouping of the whole part; "5851,84" is a decimal
        // comma and would otherwise count as 5851.
        static const QRegularExpression grupat(QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+)([^,]*)$"));
        const QRegularExpressionMatch m = grupat.match(s);
        if (!m.hasMatch())
            return std::nullopt;
        const QString rest = m.captured(3);
        if (!rest.isEmpty() && rest.front() != QLatin1Char('.') && rest.front() != QLatin1Char('e')
            && rest.front() != QLatin1Char('E'))
            return std::nullopt;
        s = m.captured(1) + m.captured(2).remove(QLatin1Char(',')) + rest;
    }
    return platform::regionalNumber(s, QLatin1Char('.'));
}

Val_Total Val_Total::Citeste()
{
    const QString cale = platform::ProgramFolder::file(QStringLiteral("System\\ValTotal.txt"));
    if (!QFileInfo::exists(cale))
        throw Eroare::fisierNegasit(cale);
    QString text, motiv;
    if (!platform::TextFile::readSmallText(cale, platform::TextFile::SmallFileMaxBytes, text, &motiv))
        throw Eroare(75, motiv);
    return Din_Text(text, cale);
}

Val_Total Val_Total::Din_Text(const QString &text, const QString &fisier)
{
    Val_Total v;
    v.fisier_ = fisier;
    v.linii_ = platform::TextFile::splitLines(text);
    // The file has always been read into 60 places; a longer one is not a
    // totals file as the producer writes it, so it is refused whole rather
    // than printed from its first part.
    if (v.linii_.size() > Linii_Maxim) {
        throw Eroare(9, QStringLiteral("Fisierul totalurilor %1 are mai mult de %2 de linii.")
                            .arg(platform::displayPath(fisier), QString::number(Linii_Maxim)));
    }
    while (v.linii_.size() < Linii_Maxim)
        v.linii_.append(QString());
    return v;
}

QString Val_Total::linie(int numar) const
{
    if (numar < 1 || numar > linii_.size())
        throw Eroare::indiceInafara();
    return linii_[numar - 1];
}

namespace {

int Linie_Bloc(int bloc, int rind)
{
    if (bloc < 1 || bloc > 6)
        throw Eroare::indiceInafara();
    return 5 * bloc - 5 + rind;
}

} // namespace

QString Val_Total::Suma(int bloc) const
{
    return Implicit_Daca_Gol(linie(Linie_Bloc(bloc, 1)), QStringLiteral(" ")).text();
}

QString Val_Total::Moneda(int bloc) const
{
    return Cauta_Moneda(linie(Linie_Bloc(bloc, 2)), QString(), QStringLiteral("monezi"));
}

QString Val_Total::Curs(int bloc) const
{
    return Implicit_Daca_Gol(linie(Linie_Bloc(bloc, 3)), QStringLiteral(" ")).text();
}

QString Val_Total::Unitate(int bloc) const
{
    const int n = Linie_Bloc(bloc, 4);
    const Variant unitate = Implicit_Daca_Gol(linie(n), 1);
    if (unitate.isNumber())
        return platform::numberText(unitate.number());
    // One blank has always printed as a unit of 0.
    if (Este_Gol(unitate))
        return platform::numberText(0.0);
    // Read with "." whatever the user's separator: a unit of 0.5 is 0.5, not
    // the 0 that a round trip through the user's "," would leave of it.
    return platform::numberText(Numar(n));
}

QString Val_Total::Lei(int bloc) const
{
    return Implicit_Daca_Gol(linie(Linie_Bloc(bloc, 5)), QStringLiteral(" ")).text();
}

QString Val_Total::Text_Suma(int bloc) const
{
    return Suma(bloc) + QLatin1Char(' ') + Moneda(bloc);
}

QString Val_Total::Text_Curs(int bloc) const
{
    return Unitate(bloc) + QLatin1Char(' ') + Moneda(bloc) + QStringLiteral(" = ") + Curs(bloc) + QStringLiteral(" LEI");
}

double Val_Total::Numar(int numar) const
{
    const QString text = linie(numar);
    if (text.trimmed().isEmpty())
        return 0.0;
    // The whole line or nothing: a sum that counted only the front of an
    // amount ("1,234.50" as 1) would print a total that its lines do not give.
    const std::optional<double> n = Numar_Cu_Punct(text);
    if (!n) {
        throw Eroare(13, QStringLiteral("Linia %1 a fisierului totalurilor %2 nu este un numar: \"%3\".")
                             .arg(numar)
                             .arg(platform::displayPath(fisier_), text));
    }
    return *n;
}
