// Complementary pages, layout 7: the sheets with the value elements in their
// currency beside the lei totals, closed after the last sheet by a block with
// the totals of the whole DVV per value element, taken from the totals file,
// and the statistical total of the sheets.
#include "platform/NumberFormat.h"
#include "printing/Tipariri.h"
#include "printing/Val_Total.h"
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

QString Sql_Mod_7()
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
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [Ordonare]");
    return sql;
}

std::vector<Legatura> Legaturi_Mod_7()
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
        // The rows of box 17, of the deductions and of the internal freight
        // carry the amounts in their currency, though the boxes keep the names
        // of the lei amounts; Total B and Total C stay in lei.
        pe("Incarc_Ext_Suma_Lei_" + s, "Incarc_Ext_Suma_Valuta_" + s);
        pe("Asig_Ext_Suma_Lei_" + s, "Asig_Suma_Valuta_" + s);
        pe("Alte_Cost_Suma_Lei_" + s, "Alte_Cost_Suma_Valuta_" + s);
        pe("Aduna_" + s, "Aduna_" + s);
        pe("Incarc_Int_Suma_Lei_" + s, "Incarc_Int_Suma_valuta_" + s);
        pe("Deduceri_Suma_Lei_" + s, "Deduceri_Suma_Valuta_" + s);
        pe("Scade_" + s, "Deduceri_Suma_Lei_" + s);
        pe("Valoare_Statistica_" + s, "Valoare_Statistica_" + s);
    }
    // One currency per row, the first article's.
    for (const char *moneda : {"Incarc_Ext_Moneda_1", "Asig_Ext_Moneda_1", "Alte_Cost_Moneda_1", "Incarc_Int_Moneda_1",
                               "Deduceri_Moneda_1"})
        l.emplace_back(QLatin1String(moneda), QLatin1String(moneda));
    return l;
}

double Numar(const platform::Variant &v)
{
    const std::optional<double> n = v.toNumber();
    if (!n)
        throw Eroare::nepotrivireTip();
    return *n;
}

void Completeaza_Subsol(platform::DataReport &raport, const Val_Total &t)
{
    platform::ReportSection &subsol = raport.section(QStringLiteral("Section5"));
    for (int b = 1; b <= 6; ++b) {
        const QString n = QString::number(b);
        subsol.control(QStringLiteral("Suma_") + n).setCaption(t.Text_Suma(b));
        subsol.control(QStringLiteral("Curs_") + n).setCaption(t.Text_Curs(b));
        subsol.control(QStringLiteral("Suma_") + n + QStringLiteral("_LEI")).setCaption(t.Lei(b) + QStringLiteral(" LEI"));
    }
}

} // namespace

void Tipareste_Pagini_Restul_Mod_7()
{
    Definitie_Pagini_Restul d;
    d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_7");
    d.mod = 7;
    d.sql = Sql_Mod_7();
    d.legaturi = Legaturi_Mod_7();
    // No prefixes: the footer block prints whatever ElementeDeValoare says.

    // The statistical total is the run's own: a pass over every sheet before
    // the layout takes the rows, a blank value counting as 0.
    auto total = std::make_shared<double>(0.0);
    d.inainteDeRaport = [total](platform::Recordset &rs) {
        while (!rs.eof()) {
            for (int n = 1; n <= 3; ++n)
                *total += Numar(Implicit_Daca_Gol(rs.field(QStringLiteral("Valoare_Statistica_") + QString::number(n)), 0));
            rs.moveNext();
        }
    };
    d.dupaSursa = [total](platform::DataReport &raport) {
        platform::ReportSection &subsol = raport.section(QStringLiteral("Section5"));
        subsol.control(QStringLiteral("FEL")).setCaption(QStringLiteral("M7"));
        subsol.control(QStringLiteral("Suma_Total"))
            .setCaption(QStringLiteral("TOTAL DVV IN LEI : ") + platform::format(*total, QStringLiteral("##,##0.00")));
    };
    // The totals file is read once the sheets are bound; the visibility step
    // before this has no prefixes to switch.
    d.dupaVizibilitate = [](platform::DataReport &raport, bool) { Completeaza_Subsol(raport, Val_Total::Citeste()); };
    Ruleaza_Pagini_Restul(d);
}
