// Complementary pages, layout 1: every amount of the three article columns in
// lei (the invoice price alone in its currency), and a box at the foot of the
// sheet with each value element of each article in its own currency, beside
// one rate unit, currency and rate per element: those of the first article.
// A closing line gives the statistical total of the DVV.
#include "printing/Tipariri.h"

#include <memory>

namespace {

QString Sql_Mod_1()
{
    QString sql = QStringLiteral("SELECT Articole_3.*");
    sql += Sql_Aduna();
    // Blank pieces of `articol` are Null here, so an empty slot prints nothing.
    sql += QStringLiteral(", ") + Sql_Articol_N(1, Articol_Gol::Null) + QStringLiteral(" AS Articol_1");
    sql += QStringLiteral(", ") + Sql_Articol_N(2, Articol_Gol::Null) + QStringLiteral(" AS Articol_2");
    // The third number is the rest of the list less its closing ";". A list of
    // one or two numbers has no rest, and the slot stays blank instead of
    // failing on a negative length.
    sql += QStringLiteral(", NULLIF(CASE WHEN substr(%1, -1) = ';' THEN substr(%1, 1, length(%1) - 1) ELSE %1 END, '')"
                          " AS articol_3")
               .arg(Sql_Rest_Articol(2));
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

std::vector<Legatura> Legaturi_Mod_1()
{
    std::vector<Legatura> l;
    // The columns of the form: every value element in lei.
    for (int n = 1; n <= 3; ++n)
        Leaga_Coloana_Articol(l, n, false);
    Leaga_Caseta_Valuta(l);
    return l;
}

const Definitie_Pagini_Restul &Definitie_Mod_1()
{
    static const Definitie_Pagini_Restul d = [] {
        Definitie_Pagini_Restul d;
        d.raport = QStringLiteral("Rep_DVV_pag_restul_Mod_1");
        d.mod = 1;
        d.sql = Sql_Mod_1();
        d.legaturi = Legaturi_Mod_1();
        d.prefixe = {QStringLiteral("SUMA"),    QStringLiteral("RATA"),   QStringLiteral("CURS"),
                     QStringLiteral("ELEMENT"), QStringLiteral("MONEDA"), QStringLiteral("LINIA")};
        d.dupaVizibilitate = [](platform::DataReport &raport, bool vizibil) {
            platform::ReportSection &detaliu = Detaliu(raport);
            // The article numbers of the foot box go with its rows.
            for (const char *nume : {"Articol_11", "Articol_22", "Articol_33"})
                detaliu.control(QLatin1String(nume)).setVisible(vizibil);
            raport.section(QStringLiteral("Section5")).setVisible(vizibil);
        };
        return d;
    }();
    return d;
}

} // namespace

void Tipareste_Pagini_Restul_Mod_1()
{
    Definitie_Pagini_Restul d = Definitie_Mod_1();
    // A pass over every sheet before the layout takes the rows; a blank
    // statistical value counts as 0.
    auto total = std::make_shared<double>(0.0);
    d.inainteDeRaport = [total](platform::Recordset &rs) { *total = Total_Statistic(rs); };
    d.dupaSursa = [total](platform::DataReport &raport) {
        Detaliu(raport).control(QStringLiteral("FEL")).setCaption(QStringLiteral("M1"));
        Seteaza_Total_DVV(raport, *total);
        Leaga_Campuri(raport, Legaturi_Fixe());
    };
    Ruleaza_Pagini_Restul(d);
}
