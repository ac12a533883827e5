// Complementary pages, layout 2: the invoice price and the value elements of
// the three article columns in their foreign currency, each element row with
// the first article's currency code in front of it, the totals and the
// declared value in lei; below the form a table of each article's amounts in
// currency beside the first article's rate unit, currency and rate. A closing
// line gives the statistical total of the DVV.
#include "platform/NumberFormat.h"
#include "printing/Tipariri.h"
#include "shell/Eroare.h"
#include "shell/Verifica_Null.h"

#include <memory>

namespace {

// `articol` lists the sheet's numbers, each closed by ";" ("1;2;3;"). Blank
// pieces are Null, so an empty slot prints nothing.
const QString kArticol = QStringLiteral("[articol]");

// What follows the first ";" of `text`; Null when there is none.
QString Dupa_Separator(const QString &text)
{
    return QStringLiteral("CASE WHEN instr(%1, ';') > 0 THEN substr(%1, instr(%1, ';') + 1) END").arg(text);
}

// The piece of `text` up to its first ";". A last number whose ";" is missing
// still counts, rather than failing the whole print on a hand-typed list.
QString Pina_La_Separator(const QString &text)
{
    return QStringLiteral("NULLIF(CASE WHEN instr(%1, ';') > 0 THEN substr(%1, 1, instr(%1, ';') - 1) ELSE %1 END, '')")
        .arg(text);
}

QString Sql_Mod_2()
{
    QString sql = QStringLiteral("SELECT Articole_3.*");
    for (int n = 1; n <= 3; ++n) {
        // "+" keeps Null: a Total B with a blank part prints empty.
        sql += QStringLiteral(", [Incarc_Ext_Suma_Lei_%1]+[Asig_Ext_Suma_Lei_%1]+[Alte_Cost_Suma_Lei_%1] AS Aduna_%1")
                   .arg(n);
    }
    sql += QStringLiteral(", ") + Pina_La_Separator(kArticol) + QStringLiteral(" AS Articol_1");
    sql += QStringLiteral(", ") + Pina_La_Separator(Dupa_Separator(kArticol)) + QStringLiteral(" AS Articol_2");
    sql += QStringLiteral(", ") + Pina_La_Separator(Dupa_Separator(Dupa_Separator(kArticol)))
           + QStringLiteral(" AS articol_3");
    sql += QStringLiteral(" FROM Articole_3 ORDER BY Articole_3.Ordonare");
    return sql;
}

// Bound before the positioning, which may move them.
std::vector<Legatura> Legaturi_Fixe()
{
    return {
        {QStringLiteral("Val_Fact_Rata"), QStringLiteral("Val_Fact_Rata_1")},
        {QStringLiteral("Val_Fact_Moneda"), QStringLiteral("Val_Fact_Moneda_1")},
        {QStringLiteral("Val_Fact_Curs"), QStringLiteral("Val_Fact_Curs_1")},
        {QStringLiteral("Articol_1"), QStringLiteral("Articol_1")},
        {QStringLiteral("Articol_2"), QStringLiteral("Articol_2")},
        {QStringLiteral("Articol_3"), QStringLiteral("articol_3")},
        {QStringLiteral("Articol_11"), QStringLiteral("Articol_1")},
        {QStringLiteral("Articol_22"), QStringLiteral("Articol_2")},
        {QStringLiteral("Articol_33"), QStringLiteral("articol_3")},
    };
}

std::vector<Legatura> Legaturi_Mod_2()
{
    std::vector<Legatura> l;
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    // The columns of the form. The element boxes keep their "_Suma_Lei_" names
    // but show the amounts in currency; the totals and box 24 stay in lei.
    // Insurance alone names its currency amount "Asig_", its other parts "Asig_Ext_".
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        pe("Val_Fact_Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Val_Fact_Suma_Lei_" + s, "Val_Fact_Suma_Lei_" + s);
        pe("Incarc_Ext_Suma_Lei_" + s, "Incarc_Ext_Suma_Valuta_" + s);
        pe("Asig_Ext_Suma_Lei_" + s, "Asig_Suma_Valuta_" + s);
        pe("Alte_Cost_Suma_Lei_" + s, "Alte_Cost_Suma_Valuta_" + s);
        pe("Aduna_" + s, "Aduna_" + s);
        pe("Deduceri_Suma_Lei_" + s, "Deduceri_Suma_Valuta_" + s);
        pe("Scade_" + s, "Deduceri_Suma_Lei_" + s);
        pe("Valoare_Statistica_" + s, "Valoare_Statistica_" + s);
    }
    // The currency code in front of each element row: the first article's.
    for (const char *stem : {"Incarc_Ext_Moneda_1", "Asig_Ext_Moneda_1", "Alte_Cost_Moneda_1", "Deduceri_Moneda_1"})
        pe(QLatin1String(stem), QLatin1String(stem));
    // The table: each article's amounts in currency. Row B's element digit is
    // 1 freight, 2 insurance, 3 other costs.
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        pe("Suma_A" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Suma_B" + s + "1", "Incarc_Ext_Suma_Valuta_" + s);
        pe("Suma_B" + s + "2", "Asig_Suma_Valuta_" + s);
        pe("Suma_B" + s + "3", "Alte_Cost_Suma_Valuta_" + s);
        pe("Suma_C" + s, "Deduceri_Suma_Valuta_" + s);
    }
    // One rate unit, currency and rate per row, always the first article's.
    const std::pair<const char *, const char *> rinduri[] = {
        {"A1", "Val_Fact_"}, {"B11", "Incarc_Ext_"}, {"B12", "Asig_Ext_"}, {"B13", "Alte_Cost_"}, {"C1", "Deduceri_"}};
    for (const auto &[rind, stem] : rinduri) {
        pe("Rata_" + QLatin1String(rind), QLatin1String(stem) + "Rata_1");
        pe("Moneda_" + QLatin1String(rind), QLatin1String(stem) + "Moneda_1");
        pe("Curs_" + QLatin1String(rind), QLatin1String(stem) + "Curs_1");
    }
    return l;
}

double Numar(const platform::Variant &v)
{
    const std::optional<double> n = v.toNumber();
    if (!n)
        throw Eroare::nepotrivireTip();
    return *n;
}

const Definitie_Pagini_Restul &Definitie_Mod_2()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_2");
        d.mod = 2;
        d.sql = Sql_Mod_2();
        d.legaturi = Legaturi_Mod_2();
        d.prefixe = {QStringLiteral("SUMA"),    QStringLiteral("RATA"),   QStringLiteral("CURS"),
                     QStringLiteral("ELEMENT"), QStringLiteral("MONEDA"), QStringLiteral("LINIA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            platform::ReportSection &detaliu = Detaliu(raport);
            // The article numbers of the table go with its rows.
            for (const char *nume : {"Articol_11", "Articol_22", "Articol_33"})
                detaliu.control(QLatin1String(nume)).setVisible(vizibil);
            raport.section(QStringLiteral("Section5")).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

} // namespace

void Tipareste_Pagini_Restul_Mod_2()
{
    Definitie_Pagini_Restul d = Definitie_Mod_2();
    // A pass over every sheet before the layout takes the rows; a blank
    // statistical value counts as 0.
    auto total = std::make_shared<double>(0.0);
    d.inainteDeRaport = [total](platform::Recordset &rs) {
        while (!rs.eof()) {
            for (int n = 1; n <= 3; ++n)
                *total += Numar(Implicit_Daca_Gol(rs.field(QStringLiteral("Valoare_Statistica_") + QString::number(n)), 0));
            rs.moveNext();
        }
    };
    d.dupaSursa = [total](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M2"));
        raport.section(QStringLiteral("Section5"))
            .control(QStringLiteral("Suma_Total"))
            .setCaption(QStringLiteral("TOTAL DVV IN LEI : ") + platform::format(*total, QStringLiteral("##,##0.00")));
        Leaga_Campuri(raport, Legaturi_Fixe());
    };
    Ruleaza_Pagini_Restul(d);
}
