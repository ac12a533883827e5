#pragma once
// Makes SAD texts as a PDF reader's "save as text" writes them: two columns
// of 90 characters, a header line, the first sheet with boxes 1 to 30 and one
// article, then the BIS sheets of three articles each. Used where a SAD of
// any size is needed (the large tests, the benchmark, the fuzz seeds); the
// small realistic SADs are the files in data/.
//
// Article i (from 1) has the price 100 + i + (i % 4) / 4 (in EUR), the
// statistical value price x 4.975 rounded to cents, and the description
// "Articol de test <i>, ..." (article 5 has none of its own: it repeats 4's).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>

namespace sadtext {

inline constexpr double kRata = 4.975;

inline QString row(const QString &c1, const QString &c2 = QString())
{
    QString l = c1.leftJustified(90, QLatin1Char(' '), true) + c2;
    while (l.endsWith(QLatin1Char(' ')))
        l.chop(1);
    return l;
}

inline double pret(int i) { return 100 + i + (i % 4) / 4.0; }
inline double valoare(int i) { return std::round(pret(i) * kRata * 100) / 100; }
inline bool areDescriere(int i) { return i != 5; }
inline QString descriere(int i)
{
    const int d = areDescriere(i) ? i : i - 1;
    return QStringLiteral("Articol de test %1, rulmenti cu bile din otel, cutie de 25 bucati").arg(d);
}
// The SAD writes its numbers with a comma.
inline QString suma(double v, char decimals = ',')
{
    QString t = QString::number(v, 'f', 2);
    t.replace(QLatin1Char('.'), QLatin1Char(decimals));
    return t;
}

inline QStringList articol(int i)
{
    QStringList l;
    l << row(QStringLiteral("31 Colete si descrierea marfurilor   Marci si numere  FARA"),
             QStringLiteral("32 Articol nr. %1     33 Codul marfurilor  84821010").arg(i));
    if (areDescriere(i))
        l << row(QStringLiteral("Nr. si tipul coletelor  1 CT                Cod T.Dest  RO"),
                 QStringLiteral("Descriere ") + descriere(i));
    l << row(QStringLiteral("34 Codul tarii de origine  DE"), QStringLiteral("35 Masa bruta (kg)  12,50"));
    l << row(QStringLiteral("37 Regim  4000   000"), QStringLiteral("38 Masa neta (kg)  11,00"));
    l << row(QStringLiteral("40 Declaratie sumara/Document precedent  X-380-FA"),
             QStringLiteral("41 Unitati suplimentare  25"));
    l << row(QStringLiteral("44 Mentiuni speciale/Documente prezentate/Certificate si autorizatii"),
             QStringLiteral("Cod A.S."));
    if (i == 1) {
        l << row(QStringLiteral("N935 DECLARATIE DE VALOARE"), QStringLiteral("N380 FA-2024/0999 din 12.03.2024"));
        l << row(QStringLiteral("Y901 CONTRACT 45/2023 din 10.11.2023"));
    }
    l << row(QStringLiteral("47 Calculul taxelor"));
    l << row(QStringLiteral("Tip   Baza de calcul      Cota        Suma       MP"));
    l << row(QStringLiteral("A00   %1            2,70%      ...        G").arg(suma(valoare(i))));
    l << row(QStringLiteral("46 Valoare statistica   ") + suma(valoare(i)),
             QStringLiteral("42 Pret articol   ") + suma(pret(i)));
    return l;
}

inline double total(int articole)
{
    double t = 0;
    for (int i = 1; i <= articole; ++i)
        t += pret(i);
    return t;
}

// The whole text, lines joined by CR LF, UTF-8.
inline QByteArray sad(int articole)
{
    const int foi = 1 + (articole + 1) / 3;
    QStringList l;
    l << row(QStringLiteral("ROMANIA  AUTORITATEA VAMALA ROMANA                 DECLARATIE VAMALA DE IMPORT"),
             QStringLiteral("Pagina 1"));
    l << row(QStringLiteral("2 Expeditor/Exportator Nr."), QStringLiteral("1 DECLARATIE   IM  4"));
    l << row(QStringLiteral("DE812345678"), QStringLiteral("3 Formulare 1 / %1").arg(foi));
    l << row(QStringLiteral("KUGELLAGER WERKE KG")) << row(QStringLiteral("RINGSTRASSE 1"))
      << row(QStringLiteral("97421 SCHWEINFURT")) << row(QStringLiteral("GERMANIA"));
    l << row(QString(), QStringLiteral("5 Articole %1       6 Total colete %1").arg(articole));
    l << row(QStringLiteral("8 Destinatar Nr. RO12345678"), QStringLiteral("7 Numar de referinta 24ROBU1030000999"));
    l << row(QStringLiteral("RO12345678"), QStringLiteral("9 Responsabil financiar Nr."));
    l << row(QStringLiteral("SC RULMENTI DISTRIBUTIE SRL")) << row(QStringLiteral("STR. INDUSTRIEI 7"))
      << row(QStringLiteral("BRASOV"));
    l << row(QString(), QStringLiteral("10 Prima tara dest.   11 Tara tranz.   13 P.A.C."));
    l << row(QStringLiteral("14 Declarant / Reprezentant Nr. RO87654321"),
             QStringLiteral("15 Tara de expediere/export   GERMANIA"));
    l << row(QStringLiteral("[2] RO87654321"));
    l << row(QStringLiteral("SC VAMA EXPRES SRL")) << row(QStringLiteral("CALEA VITAN 100"))
      << row(QStringLiteral("BUCURESTI"));
    l << row(QStringLiteral("18 Identitatea si nationalitatea mijlocului de transport la sosire"),
             QStringLiteral("19 Ctr.  1"));
    l << row(QStringLiteral("B-123-ABC / RO"), QStringLiteral("20 Conditii de livrare"));
    l << row(QStringLiteral("21 Identitatea si nationalitatea mijlocului de transport activ"), QStringLiteral("DAP"));
    l << row(QString(), QStringLiteral("DAP BRASOV"));
    l << row(QString(), QStringLiteral("22 Moneda si valoarea total factura        23 Curs de schimb"));
    l << row(QString(), QStringLiteral("EUR   %1   4,9750").arg(suma(total(articole))));
    l << row(QStringLiteral("25 Modul de transport la frontiera  3"), QStringLiteral("24 Natura tranzactiei  11"));
    if (articole >= 1)
        l << articol(1);
    l << row(QStringLiteral("48 Amanarea platii"), QStringLiteral("49 Identificarea antrepozitului"));
    l << row(QStringLiteral("B. DETALII CONTABILE"), QStringLiteral("54 Locul si data"));
    l << row(QString());
    l << row(QString(), QStringLiteral("BRASOV, 14.03.2024"));
    l << row(QString(), QStringLiteral("Semnatura si numele declarantului/reprezentantului"));
    for (int i = 2; i <= articole; ++i) {
        if ((i - 2) % 3 == 0) {
            l << row(QString());
            l << row(QStringLiteral("ROMANIA  DECLARATIE VAMALA BIS"), QStringLiteral("Pagina %1").arg(2 + (i - 2) / 3));
            l << row(QStringLiteral("2 Expeditor/Exportator Nr.  DE812345678"),
                     QStringLiteral("3 Formulare %1 / %2").arg(2 + (i - 2) / 3).arg(foi));
            l << row(QStringLiteral("8 Destinatar Nr. RO12345678"));
        }
        l << articol(i);
    }
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A text that holds what makes a SAD (the first page's markers, box 22, an
// article) but is none: the start markers of the first page's boxes at the
// top, `linii` lines of one character, then the end markers. Three boxes (1,
// 2.(b) and 5) would hold every one-character line, three characters each
// with their line break. LF line ends, as small as such a text gets.
inline QByteArray sandwich(int linii)
{
    QByteArray out = "SAD\n";
    for (const char *start : {"2 Expeditor/Exportator", "14 Declarant / Reprezentant", "44 Mentiuni speciale"})
        out += row(QLatin1String(start)).toUtf8() + '\n';
    for (const char *start : {"20 Conditii de livrare", "54 Locul si data"})
        out += row(QString(), QLatin1String(start)).toUtf8() + '\n';
    out.reserve(out.size() + 2 * qsizetype(linii) + 1024);
    for (int i = 0; i < linii; ++i)
        out += "x\n";
    for (const char *end : {"8 Destinatar", "18 Identitatea", "47 Calculul"})
        out += row(QLatin1String(end)).toUtf8() + '\n';
    out += row(QString(), QStringLiteral("Semnatura si numele")).toUtf8() + '\n';
    out += row(QString(), QStringLiteral("22 Moneda si valoarea total factura")).toUtf8() + '\n';
    out += row(QString(), QStringLiteral("EUR 10,00 4,9750")).toUtf8() + '\n';
    out += row(QStringLiteral("46 Valoare statistica 49,75"), QStringLiteral("42 Pret articol 10,00")).toUtf8() + '\n';
    return out;
}

// A SAD of one article, then article lines as short as they come (the price
// heading just past the 30 characters the statistical value is read from)
// until the text holds `octeti` bytes: a quarter of a million articles in
// 16 MiB.
inline QByteArray articoleDense(qsizetype octeti)
{
    QByteArray out = sad(1);
    const QByteArray linie = "Valoare statistica 1" + QByteArray(28, ' ') + "Pret articol 1\n";
    out.reserve(octeti + linie.size());
    while (out.size() + linie.size() <= octeti)
        out += linie;
    return out;
}

} // namespace sadtext
