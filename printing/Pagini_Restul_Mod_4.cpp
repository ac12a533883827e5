// Complementary pages, layout 4: the article columns in lei, and under the
// note on foreign currencies one row per article with its invoice amount and
// declared value in the invoice currency and in lei, beside the article's own
// rate unit, code and rate; a totals line after the last sheet adds up the
// four amount columns over the whole DVV.
#include "printing/Tipariri.h"

#include <memory>

namespace {

QString Sql_Mod_4()
{
    QString sql = QStringLiteral("SELECT *");
    sql += Sql_Aduna();
    sql += Sql_Articole();
    sql += Sql_Valuta_T();
    sql += QStringLiteral(" FROM [Articole_3] ORDER BY [ordonare]");
    return sql;
}

// The sixteen boxes of each slot, after the positioning.
std::vector<Legatura> Legaturi_Mod_4()
{
    std::vector<Legatura> l;
    for (int n = 1; n <= 3; ++n) {
        Leaga_Coloana_Articol(l, n, false);
        Leaga_Tabel_Articol(l, n);
    }
    return l;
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

} // namespace

void Tipareste_Pagini_Restul_Mod_4()
{
    Definitie_Pagini_Restul d = Definitie_Mod_4();
    auto t = std::make_shared<Totaluri_Tabel>();
    d.inainteDeRaport = [t](platform::Recordset &rs) { Aduna_Totaluri_Tabel(rs, *t); };
    d.dupaSursa = [t](platform::DataReport &raport) {
        Seteaza_Totaluri_Tabel(raport, *t, QStringLiteral("M4"));
        // This layout binds its header line before the positioning and the
        // slots after it.
        Leaga_Campuri(raport, Legaturi_Antet());
    };
    Ruleaza_Pagini_Restul(d);
}
