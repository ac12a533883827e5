// Complementary pages, layout 4: the article columns in lei, and under the
// note on foreign currencies one row per article with its invoice amount and
// declared value in the invoice currency and in lei, beside the article's own
// rate unit, code and rate; a totals line after the last sheet adds up the
// four amount columns over the whole DVV.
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

QString Sql_Mod_4()
{
    QString sql = QStringLiteral("SELECT *");
    for (int n = 1; n <= 3; ++n) {
        // "+" keeps Null: a Total B with a blank part prints empty.
        sql += QStringLiteral(", [Incarc_Ext_Suma_Lei_%1]+[Asig_Ext_Suma_Lei_%1]+[Alte_Cost_Suma_Lei_%1] AS Aduna_%1")
                   .arg(n);
    }
    sql += QStringLiteral(", ") + Articol_N(1) + QStringLiteral(" AS Articol_1");
    sql += QStringLiteral(", ") + Articol_N(2) + QStringLiteral(" AS Articol_2");
    sql += QStringLiteral(", ") + Articol_N(3) + QStringLiteral(" AS articol_3");
    for (int n = 1; n <= 3; ++n) {
        // The declared value in the article's own currency. A blank part gives
        // Null, and so does a rate of 0 (SQLite divides by zero to Null): the
        // cell stays empty and the row adds nothing to the currency total.
        sql += QStringLiteral(", 1.0 * [Valoare_Statistica_%1] * [Val_Fact_Rata_%1] / [Val_Fact_Curs_%1] AS Valuta_T_%1")
                   .arg(n);
    }
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [ordonare]");
    return sql;
}

// The box 11 b line and the article numbers: bound before the positioning.
std::vector<Legatura> Legaturi_Antet()
{
    return {
        {QStringLiteral("Val_Fact_Rata"), QStringLiteral("Val_Fact_Rata_1")},
        {QStringLiteral("Val_Fact_Moneda"), QStringLiteral("Val_Fact_Moneda_1")},
        {QStringLiteral("Val_Fact_Curs"), QStringLiteral("Val_Fact_Curs_1")},
        {QStringLiteral("Articol_1"), QStringLiteral("articol_1")},
        {QStringLiteral("Articol_2"), QStringLiteral("articol_2")},
        {QStringLiteral("Articol_3"), QStringLiteral("articol_3")},
    };
}

// The sixteen boxes of each slot, after the positioning.
std::vector<Legatura> Legaturi_Mod_4()
{
    std::vector<Legatura> l;
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        pe("Val_Fact_Suma_Valuta_" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Val_Fact_Suma_Lei_" + s, "Val_Fact_Suma_Lei_" + s);
        pe("Incarc_Ext_Suma_Lei_" + s, "Incarc_Ext_Suma_Lei_" + s);
        pe("Asig_Ext_Suma_Lei_" + s, "Asig_Ext_Suma_Lei_" + s);
        pe("Alte_Cost_Suma_Lei_" + s, "Alte_Cost_Suma_Lei_" + s);
        pe("Aduna_" + s, "Aduna_" + s);
        pe("Deduceri_Suma_Lei_" + s, "Deduceri_Suma_Lei_" + s);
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

const Definitie_Pagini_Restul &Definitie_Mod_4()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_4");
        d.mod = 4;
        d.sql = Sql_Mod_4();
        d.legaturi = Legaturi_Mod_4();
        // "TOTAL" finds nothing in the detail band; the totals line is switched
        // as a section below.
        d.prefixe = {QStringLiteral("SUMA"), QStringLiteral("RATA"), QStringLiteral("CURS"), QStringLiteral("TOTAL"),
                     QStringLiteral("MONEDA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            raport.section(QStringLiteral("Total_report")).setVisible(vizibil);
            platform::ReportSection &detaliu = Detaliu(raport);
            for (const char *nume : {"Linia1", "Linia2", "Linia3"})
                detaliu.control(QLatin1String(nume)).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

// The four DVV totals, in the order the pass adds them.
struct Totaluri {
    double statistic = 0;       // Valoare_Statistica_
    double facturaLei = 0;      // Val_Fact_Suma_Lei_
    double facturaValuta = 0;   // Val_Fact_Suma_Valuta_
    double statisticValuta = 0; // Valuta_T_
};

} // namespace

void Tipareste_Pagini_Restul_Mod_4()
{
    Definitie_Pagini_Restul d = Definitie_Mod_4();
    auto t = std::make_shared<Totaluri>();
    d.inainteDeRaport = [t](platform::Recordset &rs) {
        auto aduna = [&rs](double &total, const char *stem) {
            for (int n = 1; n <= 3; ++n)
                total += Numar(Implicit_Daca_Gol(rs.field(QLatin1String(stem) + QString::number(n)), 0));
        };
        while (!rs.eof()) {
            aduna(t->statistic, "Valoare_Statistica_");
            aduna(t->facturaLei, "Val_Fact_Suma_Lei_");
            aduna(t->facturaValuta, "Val_Fact_Suma_Valuta_");
            aduna(t->statisticValuta, "Valuta_T_");
            rs.moveNext();
        }
    };
    d.dupaSursa = [t](platform::DataReport &raport) {
        platform::ReportSection &total = raport.section(QStringLiteral("Total_Report"));
        // The lei totals print as plain numbers, the currency ones grouped with
        // two decimals.
        total.control(QStringLiteral("total_statistic")).setCaption(t->statistic);
        total.control(QStringLiteral("total_val_fact")).setCaption(t->facturaLei);
        total.control(QStringLiteral("total_val_fact_Valuta"))
            .setCaption(platform::format(t->facturaValuta, QStringLiteral("##,##0.00")));
        total.control(QStringLiteral("total_statistic_Valuta"))
            .setCaption(platform::format(t->statisticValuta, QStringLiteral("##,##0.00")));
        total.control(QStringLiteral("Label50")).setCaption(QStringLiteral("M4"));
        // This layout binds its header line before the positioning and the
        // slots after it.
        Leaga_Campuri(raport, Legaturi_Antet());
    };
    Ruleaza_Pagini_Restul(d);
}
