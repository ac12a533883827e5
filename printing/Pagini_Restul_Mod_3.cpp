// Complementary pages, layout 3: the value elements stand in their own
// currency in the article columns, and a box at the foot of each sheet sums the
// invoice amounts, the added elements and the deductions of the sheet in
// currency beside the first article's code and rate; a closing line gives the
// statistical total of the DVV in lei.
#include "printing/Tipariri.h"

#include <memory>

namespace {

// The sum of the stems' slots 1 to 3, stem by stem, a blank counting as 0;
// to the cent, as it prints in the general format.
QString Suma_Pagina(std::initializer_list<const char *> stems, const char *alias)
{
    QStringList termeni;
    for (const char *stem : stems)
        for (int n = 1; n <= 3; ++n)
            termeni << QStringLiteral("COALESCE([%1%2], 0)").arg(QLatin1String(stem)).arg(n);
    return QStringLiteral("ROUND(") + termeni.join(QStringLiteral(" + ")) + QStringLiteral(", 2) AS ")
           + QLatin1String(alias);
}

QString Sql_Mod_3()
{
    QString sql = QStringLiteral("SELECT *");
    sql += Sql_Aduna();
    sql += Sql_Articole();
    // The sheet's sums add the amounts as stored, whatever their currencies;
    // the foot box shows them beside slot 1's code and rate.
    sql += QStringLiteral(", ") + Suma_Pagina({"Val_Fact_Suma_Valuta_"}, "SUMA_A");
    sql += QStringLiteral(", ") + Suma_Pagina({"Incarc_Ext_Suma_Valuta_", "Alte_Cost_Suma_Valuta_", "Asig_Suma_Valuta_"}, "SUMA_B");
    sql += QStringLiteral(", ") + Suma_Pagina({"Deduceri_Suma_Valuta_"}, "SUMA_C");
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [ordonare]");
    return sql;
}

// Everything else, after the positioning.
std::vector<Legatura> Legaturi_Mod_3()
{
    std::vector<Legatura> l;
    auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
    for (int n = 1; n <= 3; ++n)
        Leaga_Coloana_Articol(l, n, true);
    pe("Incarc_Ext_Moneda_1", "Incarc_Ext_Moneda_1");
    pe("Asig_Ext_Moneda_1", "Asig_Ext_Moneda_1");
    pe("Alte_Cost_Moneda_1", "Alte_Cost_Moneda_1");
    pe("Deduceri_Moneda_1", "Deduceri_Moneda_1");
    pe("SUMA_A", "SUMA_A");
    pe("SUMA_B", "SUMA_B");
    pe("SUMA_C", "SUMA_C");
    pe("MONEDA_A", "Val_Fact_Moneda_1");
    pe("MONEDA_B_1", "Incarc_Ext_Moneda_1");
    pe("MONEDA_B_2", "Asig_Ext_Moneda_1");
    pe("MONEDA_B_3", "Alte_Cost_Moneda_1");
    pe("MONEDA_C", "Deduceri_Moneda_1");
    pe("Curs_A", "Val_Fact_Curs_1");
    pe("Curs_B_1", "Incarc_Ext_Curs_1");
    pe("Curs_B_2", "Asig_Ext_Curs_1");
    pe("Curs_B_3", "Alte_Cost_Curs_1");
    pe("Curs_C", "Deduceri_Curs_1");
    pe("Rata_A", "Val_Fact_Rata_1");
    pe("Rata_B_1", "Incarc_Ext_Rata_1");
    pe("Rata_B_2", "Asig_Ext_Rata_1");
    pe("Rata_B_3", "Alte_Cost_Rata_1");
    pe("Rata_C", "Deduceri_Rata_1");
    return l;
}

const Definitie_Pagini_Restul &Definitie_Mod_3()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_3");
        d.mod = 3;
        d.sql = Sql_Mod_3();
        d.legaturi = Legaturi_Mod_3();
        // "ELEMENT" takes the row titles and the "/" of the foot box along
        // with its amounts, codes, rates and units.
        d.prefixe = {QStringLiteral("SUMA"), QStringLiteral("RATA"), QStringLiteral("CURS"), QStringLiteral("ELEMENT"),
                     QStringLiteral("MONEDA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            raport.section(QStringLiteral("Section5")).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

} // namespace

void Tipareste_Pagini_Restul_Mod_3()
{
    Definitie_Pagini_Restul d = Definitie_Mod_3();
    auto total = std::make_shared<double>(0.0);
    d.inainteDeRaport = [total](platform::Recordset &rs) { *total = Total_Statistic(rs); };
    d.dupaSursa = [total](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M3"));
        Seteaza_Total_DVV(raport, *total);
        // This layout binds its header line before the positioning and the
        // slots after it.
        Leaga_Campuri(raport, Legaturi_Antet());
    };
    Ruleaza_Pagini_Restul(d);
}
