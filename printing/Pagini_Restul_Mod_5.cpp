// Complementary pages, layout 5: the grid shows the value elements in their own
// currencies and the totals in lei; beside each element row a caption gives the
// element's currency and rate (from the first article of the first sheet).
// Under the form a table gives, per article, the invoice and declared values in
// the invoice currency and in lei with the article's rate; a totals line after
// the last sheet adds them up over the whole DVV.
#include "common/Verifica_Null.h"
#include "printing/Tipariri.h"

#include <memory>

namespace {

QString Sql_Mod_5()
{
    QString sql = QStringLiteral("SELECT Articole_3.*");
    sql += Sql_Aduna();
    sql += Sql_Articole();
    sql += Sql_Valuta_T();
    sql += QStringLiteral(" From Articole_3 ORDER BY Articole_3.Ordonare;");
    return sql;
}

std::vector<Legatura> Legaturi_Mod_5()
{
    std::vector<Legatura> l = Legaturi_Antet();
    for (int n = 1; n <= 3; ++n) {
        // The element rows keep the names of the lei layouts but show each
        // element in its own currency; the captions beside them say which.
        Leaga_Coloana_Articol(l, n, true);
        Leaga_Tabel_Articol(l, n);
    }
    return l;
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
    auto totaluri = std::make_shared<Totaluri_Tabel>();
    d.inainteDeRaport = [totaluri](platform::Recordset &rs) { Aduna_Totaluri_Tabel(rs, *totaluri); };
    // After the positioning, so that the run's own captions win over any that
    // a positioning row gives the same labels.
    d.dupaPozitionare = [totaluri](platform::DataReport &raport, platform::Recordset &rs) {
        Seteaza_Totaluri_Tabel(raport, *totaluri, QStringLiteral("M5"));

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
