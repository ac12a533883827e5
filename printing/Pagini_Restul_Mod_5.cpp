// Complementary pages, layout 5: the grid shows the value elements in their own
// currencies and the totals in lei; beside each element row a caption gives the
// element's currency and rate (from the first article of the first sheet).
// Under the form a table gives, per article, the invoice and declared values in
// the invoice currency and in lei with the article's rate; a totals line after
// the last sheet adds them up over the whole DVV.
#include "platform/NumberFormat.h"
#include "printing/Tipariri.h"
#include "shell/Eroare.h"
#include "shell/Verifica_Null.h"

#include <memory>

namespace {

// The n-th number of `articol` ("1;2;3;"): each piece ends at its ";". A last
// piece without ";" still counts, an absent one is Null.
QString Articol_N(int n)
{
    QString rest = QStringLiteral("[articol]");
    for (int i = 1; i < n; ++i)
        rest = QStringLiteral("CASE WHEN instr(%1, ';') > 0 THEN substr(%1, instr(%1, ';') + 1) END").arg(rest);
    return QStringLiteral("CASE WHEN instr(%1, ';') > 0 THEN substr(%1, 1, instr(%1, ';') - 1) ELSE NULLIF(%1, '') END")
        .arg(rest);
}

QString Sql_Mod_5()
{
    QString sql = QStringLiteral("SELECT Articole_3.*");
    for (int n = 1; n <= 3; ++n) {
        // "+" keeps Null: a Total B with a blank part prints empty.
        sql += QStringLiteral(", [Incarc_Ext_Suma_Lei_%1]+[Asig_Ext_Suma_Lei_%1]+[Alte_Cost_Suma_Lei_%1] AS Aduna_%1")
                   .arg(n);
    }
    sql += QStringLiteral(", ") + Articol_N(1) + QStringLiteral(" AS Articol_1");
    sql += QStringLiteral(", ") + Articol_N(2) + QStringLiteral(" AS Articol_2");
    sql += QStringLiteral(", ") + Articol_N(3) + QStringLiteral(" AS articol_3");
    for (int n = 1; n <= 3; ++n) {
        // The declared value back in the article's invoice currency. In floating
        // point whatever the stored numbers look like; a zero rate gives Null
        // (the database's division by zero), which prints empty and adds 0.
        sql += QStringLiteral(", CAST([Valoare_Statistica_%1]*[Val_Fact_Rata_%1] AS REAL)/[Val_Fact_Curs_%1] AS Valuta_T_%1")
                   .arg(n);
    }
    sql += QStringLiteral(" From Articole_3 ORDER BY Articole_3.Ordonare;");
    return sql;
}

std::vector<Legatura> Legaturi_Mod_5()
{
    std::vector<Legatura> l = {
        {QStringLiteral("Val_Fact_Rata"), QStringLiteral("Val_Fact_Rata_1")},
        {QStringLiteral("Val_Fact_Moneda"), QStringLiteral("Val_Fact_Moneda_1")},
        {QStringLiteral("Val_Fact_Curs"), QStringLiteral("Val_Fact_Curs_1")},
        {QStringLiteral("Articol_1"), QStringLiteral("articol_1")},
        {QStringLiteral("Articol_2"), QStringLiteral("articol_2")},
        {QStringLiteral("Articol_3"), QStringLiteral("articol_3")},
    };
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
        pe("Val_Fact_Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Val_Fact_Suma_Lei_" + s, "Val_Fact_Suma_Lei_" + s);
        // The element rows keep the names of the lei layouts but show each
        // element in its own currency; the captions beside them say which.
        pe("Incarc_Ext_Suma_Lei_" + s, "Incarc_Ext_Suma_Valuta_" + s);
        pe("Asig_Ext_Suma_Lei_" + s, "Asig_Suma_Valuta_" + s);
        pe("Alte_Cost_Suma_Lei_" + s, "Alte_Cost_Suma_Valuta_" + s);
        pe("Aduna_" + s, "Aduna_" + s);
        pe("Deduceri_Suma_Lei_" + s, "Deduceri_Suma_Valuta_" + s);
        pe("Scade_" + s, "Deduceri_Suma_Lei_" + s);
        pe("Valoare_Statistica_" + s, "Valoare_Statistica_" + s);
        pe("Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Suma_Valuta_T_" + s, "Valuta_T_" + s);
        pe("Suma_LEI_" + s, "Val_Fact_Suma_Lei_" + s);
        pe("Suma_LEI_T_" + s, "Valoare_Statistica_" + s);
        pe("RATA_" + s, "Val_Fact_Rata_" + s);
        pe("Moneda_" + s, "Val_Fact_Moneda_" + s);
        pe("Curs_" + s, "Val_Fact_Curs_" + s);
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

// What one run computes from the rows before the layout takes them.
struct Totaluri_Mod_5 {
    double statistic = 0.0;         // Valoare_Statistica_
    double valFact = 0.0;           // Val_Fact_Suma_Lei_
    double valFactValuta = 0.0;     // Val_Fact_Suma_Valuta_
    double statisticValuta = 0.0;   // Valuta_T_
};

// Adds the three slots of a column of the current row to a total, one at a
// time; a blank value counts as 0.
void Aduna_Sloturi(double &total, const platform::Recordset &rs, const char *stem)
{
    for (int n = 1; n <= 3; ++n)
        total += Numar(Implicit_Daca_Gol(rs.field(QLatin1String(stem) + QString::number(n)), 0));
}

// "EUR=4.8" for an element of the current row, slot 1; a single blank when the
// element has no currency, so the label prints nothing but keeps its place.
QString Eticheta_Element(const platform::Recordset &rs, const QString &moneda, const QString &curs)
{
    const platform::Variant cod = rs.field(moneda);
    if (Este_Gol(cod, moneda, false))
        return QStringLiteral(" ");
    return cod.text() + QLatin1Char('=') + rs.field(curs).text();
}

const Definitie_Pagini_Restul &Definitie_Mod_5()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_5");
        d.mod = 5;
        d.sql = Sql_Mod_5();
        d.legaturi = Legaturi_Mod_5();
        d.prefixe = {QStringLiteral("SUMA"), QStringLiteral("RATA"), QStringLiteral("CURS"), QStringLiteral("TOTAL"),
                     QStringLiteral("MONEDA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            // The totals line belongs to the per-article table and follows it.
            raport.section(QStringLiteral("Total_report")).setVisible(vizibil);
            platform::ReportSection &detaliu = Detaliu(raport);
            for (const char *nume : {"Linia1", "Linia2", "Linia3"})
                detaliu.control(QLatin1String(nume)).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

} // namespace

void Tipareste_Pagini_Restul_Mod_5()
{
    Definitie_Pagini_Restul d = Definitie_Mod_5();
    auto totaluri = std::make_shared<Totaluri_Mod_5>();
    d.inainteDeRaport = [totaluri](platform::Recordset &rs) {
        while (!rs.eof()) {
            Aduna_Sloturi(totaluri->statistic, rs, "Valoare_Statistica_");
            Aduna_Sloturi(totaluri->valFact, rs, "Val_Fact_Suma_Lei_");
            Aduna_Sloturi(totaluri->valFactValuta, rs, "Val_Fact_Suma_Valuta_");
            Aduna_Sloturi(totaluri->statisticValuta, rs, "Valuta_T_");
            rs.moveNext();
        }
    };
    // After the positioning, so that the run's own captions win over any that
    // a positioning row gives the same labels.
    d.dupaPozitionare = [totaluri](platform::DataReport &raport, platform::Recordset &rs) {
        platform::ReportSection &total = raport.section(QStringLiteral("Total_report"));
        total.control(QStringLiteral("total_statistic")).setCaption(totaluri->statistic);
        total.control(QStringLiteral("total_val_fact")).setCaption(totaluri->valFact);
        total.control(QStringLiteral("total_val_fact_Valuta"))
            .setCaption(platform::format(totaluri->valFactValuta, QStringLiteral("##,##0.00")));
        total.control(QStringLiteral("total_statistic_Valuta"))
            .setCaption(platform::format(totaluri->statisticValuta, QStringLiteral("##,##0.00")));
        total.control(QStringLiteral("Label50")).setCaption(QStringLiteral("M5"));

        // The element captions come from the first sheet and stand on every page.
        rs.moveFirst();
        platform::ReportSection &detaliu = Detaliu(raport);
        detaliu.control(QStringLiteral("C_Transport"))
            .setCaption(Eticheta_Element(rs, QStringLiteral("Incarc_Ext_Moneda_1"), QStringLiteral("Incarc_Ext_Curs_1")));
        detaliu.control(QStringLiteral("C_Alte_costuri"))
            .setCaption(Eticheta_Element(rs, QStringLiteral("Alte_Cost_Moneda_1"), QStringLiteral("Alte_Cost_Curs_1")));
        detaliu.control(QStringLiteral("C_Asigurare"))
            .setCaption(Eticheta_Element(rs, QStringLiteral("Asig_Ext_Moneda_1"), QStringLiteral("Asig_Ext_Curs_1")));
        detaliu.control(QStringLiteral("C_Cheltuieli"))
            .setCaption(Eticheta_Element(rs, QStringLiteral("Deduceri_Moneda_1"), QStringLiteral("Deduceri_Curs_1")));
    };
    Ruleaza_Pagini_Restul(d);
}
