// Complementary pages, layout 0: the grid in lei with the invoice price in its
// currency, and a detail block per article with every value element in its own
// currency; a closing line gives the statistical total of the DVV.
#include "printing/Tipariri.h"

#include <memory>

namespace {

QString Sql_Mod_0()
{
    QString sql = QStringLiteral("SELECT *");
    sql += Sql_Aduna();
    sql += Sql_Articole();
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [ordonare]");
    return sql;
}

std::vector<Legatura> Legaturi_Mod_0()
{
    std::vector<Legatura> l = Legaturi_Antet();
    // Per element j: freight, insurance, other costs, deductions. Insurance
    // alone names its parts "Asig_Ext_" but its currency amount "Asig_".
    const char *valuta[] = {"Incarc_Ext_Suma_Valuta_", "Asig_Suma_Valuta_", "Alte_Cost_Suma_Valuta_", "Deduceri_Suma_Valuta_"};
    const char *moneda[] = {"Incarc_Ext_Moneda_", "Asig_Ext_Moneda_", "Alte_Cost_Moneda_", "Deduceri_Moneda_"};
    const char *rata[] = {"Incarc_Ext_Rata_", "Asig_Ext_Rata_", "Alte_Cost_Rata_", "Deduceri_Rata_"};
    const char *curs[] = {"Incarc_Ext_Curs_", "Asig_Ext_Curs_", "Alte_Cost_Curs_", "Deduceri_Curs_"};
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        auto pe = [&](const QString &control, const QString &coloana) { l.emplace_back(control, coloana); };
        Leaga_Coloana_Articol(l, n, false);
        pe("Descriere_articol_" + s, "Descriere_articol_" + s);
        pe("Suma_0" + s, "Val_Fact_Suma_Valuta_" + s);
        pe("Moneda_0" + s, "Val_Fact_Moneda_" + s);
        for (int j = 1; j <= 4; ++j) {
            const QString sj = s + QString::number(j);
            pe("Suma_" + sj, QLatin1String(valuta[j - 1]) + s);
            pe("Moneda" + sj, QLatin1String(moneda[j - 1]) + s);
            pe("Rata_" + sj, QLatin1String(rata[j - 1]) + s);
            pe("Moneda_" + sj, QLatin1String(moneda[j - 1]) + s);
            pe("Curs_" + sj, QLatin1String(curs[j - 1]) + s);
        }
    }
    return l;
}

const Definitie_Pagini_Restul &Definitie_Mod_0()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_0");
        d.mod = 0;
        d.sql = Sql_Mod_0();
        d.legaturi = Legaturi_Mod_0();
        d.prefixe = {QStringLiteral("SUMA"), QStringLiteral("RATA"), QStringLiteral("CURS"), QStringLiteral("MONEDA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            platform::ReportSection &detaliu = Detaliu(raport);
            for (const char *nume : {"Descriere_articol_1", "Descriere_articol_2", "Descriere_articol_3",
                                     "Linia1", "Linia2", "Linia3"})
                detaliu.control(QLatin1String(nume)).setVisible(vizibil);
            // The closing total line follows the detail block.
            raport.section(QStringLiteral("Section5")).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

} // namespace

void Tipareste_Pagini_Restul_Mod_0()
{
    Definitie_Pagini_Restul d = Definitie_Mod_0();
    // The total is the run's own: a pass over every sheet before the layout
    // takes the rows, a blank statistical value counting as 0.
    auto total = std::make_shared<double>(0.0);
    d.inainteDeRaport = [total](platform::Recordset &rs) { *total = Total_Statistic(rs); };
    d.dupaSursa = [total](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M0"));
        Seteaza_Total_DVV(raport, *total);
    };
    Ruleaza_Pagini_Restul(d);
}
