// Complementary pages, layout 2: the invoice price and the value elements of
// the three article columns in their foreign currency, each element row with
// the first article's currency code in front of it, the totals and the
// declared value in lei; below the form a table of each article's amounts in
// currency beside the first article's rate unit, currency and rate. A closing
// line gives the statistical total of the DVV.
#include "printing/Tipariri.h"

#include <memory>

namespace {

QString Sql_Mod_2()
{
    QString sql = QStringLiteral("SELECT Articole_3.*");
    sql += Sql_Aduna();
    // Blank pieces of `articol` are Null here, so an empty slot prints nothing.
    sql += Sql_Articole(Articol_Gol::Null);
    sql += QStringLiteral(" FROM Articole_3 ORDER BY Articole_3.Ordonare");
    return sql;
}

// Bound before the positioning, which may move them; the foot box repeats the
// article numbers.
std::vector<Legatura> Legaturi_Fixe()
{
    std::vector<Legatura> l = Legaturi_Antet();
    l.emplace_back(QStringLiteral("Articol_11"), QStringLiteral("Articol_1"));
    l.emplace_back(QStringLiteral("Articol_22"), QStringLiteral("Articol_2"));
    l.emplace_back(QStringLiteral("Articol_33"), QStringLiteral("articol_3"));
    return l;
}

std::vector<Legatura> Legaturi_Mod_2()
{
    std::vector<Legatura> l;
    // The columns of the form, the value elements in their currency.
    for (int n = 1; n <= 3; ++n)
        Leaga_Coloana_Articol(l, n, true);
    // The currency code in front of each element row: the first article's.
    for (const char *stem : {"Incarc_Ext_Moneda_1", "Asig_Ext_Moneda_1", "Alte_Cost_Moneda_1", "Deduceri_Moneda_1"})
        l.emplace_back(QLatin1String(stem), QLatin1String(stem));
    // The table: each article's amounts in currency.
    Leaga_Caseta_Valuta(l);
    return l;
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
    d.inainteDeRaport = [total](platform::Recordset &rs) { *total = Total_Statistic(rs); };
    d.dupaSursa = [total](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M2"));
        Seteaza_Total_DVV(raport, *total);
        Leaga_Campuri(raport, Legaturi_Fixe());
    };
    Ruleaza_Pagini_Restul(d);
}
