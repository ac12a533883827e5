// Complementary pages, layout 7: the sheets with the value elements in their
// currency beside the lei totals, closed after the last sheet by a block with
// the totals of the whole DVV per value element, taken from the totals file,
// and the statistical total of the sheets.
#include "printing/Tipariri.h"
#include "printing/Val_Total.h"

#include <memory>

namespace {

QString Sql_Mod_7()
{
    QString sql = QStringLiteral("SELECT *");
    sql += Sql_Aduna();
    sql += Sql_Articole();
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [Ordonare]");
    return sql;
}

std::vector<Legatura> Legaturi_Mod_7()
{
    std::vector<Legatura> l = Legaturi_Antet();
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        // The rows of box 17, of the deductions and of the internal freight
        // carry the amounts in their currency, though the boxes keep the names
        // of the lei amounts; Total B and Total C stay in lei.
        Leaga_Coloana_Articol(l, n, true);
        l.emplace_back("Incarc_Int_Suma_Lei_" + s, "Incarc_Int_Suma_valuta_" + s);
    }
    // One currency per row, the first article's.
    for (const char *moneda : {"Incarc_Ext_Moneda_1", "Asig_Ext_Moneda_1", "Alte_Cost_Moneda_1", "Incarc_Int_Moneda_1",
                               "Deduceri_Moneda_1"})
        l.emplace_back(QLatin1String(moneda), QLatin1String(moneda));
    return l;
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
    d.inainteDeRaport = [total](platform::Recordset &rs) { *total = Total_Statistic(rs); };
    d.dupaSursa = [total](platform::DataReport &raport) {
        platform::ReportSection &subsol = raport.section(QStringLiteral("Section5"));
        subsol.control(QStringLiteral("FEL")).setCaption(QStringLiteral("M7"));
        Seteaza_Total_DVV(raport, *total);
    };
    // The totals file is read once the sheets are bound; the visibility step
    // before this has no prefixes to switch.
    d.dupaVizibilitate = [](platform::DataReport &raport, bool) { Completeaza_Subsol(raport, Val_Total::Citeste()); };
    Ruleaza_Pagini_Restul(d);
}
