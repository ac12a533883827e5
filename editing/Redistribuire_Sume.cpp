#include "editing/Redistribuire_Sume.h"

#include "common/Eroare.h"
#include "platform/Recordset.h"
#include "platform/Variant.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <new>
#include <utility>

using platform::Variant;

namespace Redistribuire_Sume {

namespace {

const std::array<Nume_Element, Numar_Elemente> &nume()
{
    static const std::array<Nume_Element, Numar_Elemente> n{{
        {QStringLiteral("Incarc_Ext_Suma_Valuta_"), QStringLiteral("Incarc_Ext_Suma_Lei_"),
         QStringLiteral("Incarc_Ext_Curs_"), QStringLiteral("Incarc_Ext_Rata_"), QStringLiteral("Incarc_Ext_Moneda_"),
         QStringLiteral("Incarc_Ext_Suma_Valuta"), QStringLiteral("Incarc_Ext_Suma_Lei"),
         QStringLiteral("Incarc_Ext_Curs"), QStringLiteral("Incarc_Ext_Moneda")},
        {QStringLiteral("Asig_Suma_Valuta_"), QStringLiteral("Asig_Ext_Suma_Lei_"), QStringLiteral("Asig_Ext_Curs_"),
         QStringLiteral("Asig_Ext_Rata_"), QStringLiteral("Asig_Ext_Moneda_"), QStringLiteral("Asig_Suma_Valuta"),
         QStringLiteral("Asig_Ext_Suma_Lei"), QStringLiteral("Asig_Ext_Curs"), QStringLiteral("Asig_Ext_Moneda")},
        {QStringLiteral("Alte_Cost_Suma_Valuta_"), QStringLiteral("Alte_Cost_Suma_Lei_"),
         QStringLiteral("Alte_Cost_Curs_"), QStringLiteral("Alte_Cost_Rata_"), QStringLiteral("Alte_Cost_Moneda_"),
         QStringLiteral("Alte_Cost_Suma_Valuta"), QStringLiteral("Alte_Cost_Suma_Lei"),
         QStringLiteral("Alte_Cost_Curs"), QStringLiteral("Alte_Cost_Moneda")},
        {QStringLiteral("Deduceri_Suma_Valuta_"), QStringLiteral("Deduceri_Suma_Lei_"),
         QStringLiteral("Deduceri_Curs_"), QStringLiteral("Deduceri_Rata_"), QStringLiteral("Deduceri_Moneda_"),
         QStringLiteral("Deduceri_Suma_Valuta"), QStringLiteral("Deduceri_Suma_Lei"),
         QStringLiteral("Deduceri_Curs"), QStringLiteral("Deduceri_Moneda")},
    }};
    return n;
}

// A failure of the run, with the reason the user reads.
struct Esec {
    QString motiv;
};

double round2(double v) { return platform::roundHalfEven(v, 2); }

// A column of a sheet by the name the sheets editor gives its box
// ("2.Incarcatura Externa - Curs"): the user finds it there, not by the column.
QString caseta(const QString &coloana)
{
    static const std::pair<const char *, const char *> randuri[] = {
        {"Val_Fact_", "1.Valoare Facturata"},       {"Incarc_Ext_", "2.Incarcatura Externa"},
        {"Asig_Ext_", "3.Valoare Asigurare"},       {"Asig_", "3.Valoare Asigurare"},
        {"Alte_Cost_", "4.Valoare Alte costuri"},   {"Deduceri_", "5.Valoare Deduceri"},
    };
    static const std::pair<const char *, const char *> parti[] = {
        {"Suma_Valuta_", "Valoare valuta"}, {"Suma_Lei_", "Valoare Lei"}, {"Curs_", "Curs"},
        {"Rata_", "Rata"},                  {"Moneda_", "Moneda"},
    };
    const QString stem = coloana.left(coloana.size() - 1);   // without the slot's digit
    if (stem.compare(QLatin1String("Valoare_Statistica_"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Valoare Statistica");
    for (const auto &[prefix, rand] : randuri) {
        if (!stem.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            continue;
        const QString rest = stem.mid(qsizetype(qstrlen(prefix)));
        for (const auto &[parte, titlu] : parti)
            if (rest.compare(QLatin1String(parte), Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 - %2").arg(QLatin1String(rand), QLatin1String(titlu));
    }
    return coloana;
}

// A column of the pass's record set: its index, looked up once for every
// sheet, and its name for the messages.
struct Camp {
    int index;
    QString nume;
};

Camp camp(const platform::Recordset &rs, const QString &nume) { return {rs.fieldIndex(nume), nume}; }

// The columns of one article slot that the pass reads and writes.
struct Coloane_Slot {
    struct Element_Slot {
        Camp suma_lei, suma_valuta, curs, rata;
    };
    Camp statistica, val_fact_lei;
    std::array<Element_Slot, Numar_Elemente> elemente;
};

Coloane_Slot coloane(const platform::Recordset &rs, int n)
{
    const QString s = QString::number(n);
    Coloane_Slot c{camp(rs, QStringLiteral("Valoare_Statistica_") + s),
                   camp(rs, QStringLiteral("Val_Fact_Suma_Lei_") + s), {}};
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Nume_Element &e = Nume(Element(i));
        c.elemente[std::size_t(i)] = {camp(rs, e.suma_lei + s), camp(rs, e.suma_valuta + s), camp(rs, e.curs + s),
                                      camp(rs, e.rata + s)};
    }
    return c;
}

// A stored amount, 0 (or the default) when the column is empty.
double numar(const platform::Recordset &rs, const Camp &coloana, double implicit = 0.0)
{
    const Variant v = rs.field(coloana.index);
    if (v.isNull() || v.isEmpty() || (v.isText() && v.text().isEmpty()))
        return implicit;
    if (const std::optional<double> d = v.toNumber())
        return *d;
    throw Esec{QStringLiteral("Caseta \"%1\" nu contine un numar: \"%2\".").arg(caseta(coloana.nume), v.text())};
}

QString unde(const platform::Recordset &rs, int k, int n)
{
    const QString articole = rs.field(QStringLiteral("articol")).text();
    return articole.isEmpty() ? QStringLiteral("pagina %1, coloana %2").arg(k).arg(n)
                              : QStringLiteral("pagina %1 (articolele %2), coloana %3").arg(k).arg(articole).arg(n);
}

// The rounding pass: each article's remainder against its statistical value
// goes into the first of freight, insurance and other costs that it carries.
// Deductions never take a remainder and the statistical value never changes.
void rotunjeste(platform::Connection &db, Rezultat &rezultat, sad_import::Progres *progres)
{
    platform::Recordset rs = platform::Recordset::open(db, QStringLiteral("SELECT * FROM Articole_3"));
    const int N = rs.recordCount();
    rezultat.Foi = N;
    const std::array<Coloane_Slot, 3> sloturi{coloane(rs, 1), coloane(rs, 2), coloane(rs, 3)};
    int k = 0;
    while (!rs.eof()) {
        ++k;
        for (int n = 1; n <= 3; ++n) {
            const Coloane_Slot &c = sloturi[std::size_t(n - 1)];
            const double statistica = numar(rs, c.statistica);
            if (!(statistica > 0))
                continue;
            // Added up in this order, as the sheets editor adds them.
            const auto &e = c.elemente;
            const double d = statistica
                - ((((numar(rs, c.val_fact_lei) + numar(rs, e[0].suma_lei)) + numar(rs, e[1].suma_lei))
                    + numar(rs, e[2].suma_lei))
                   - numar(rs, e[3].suma_lei));
            if (round2(d) == 0)
                continue;
            const Coloane_Slot::Element_Slot *ales = nullptr;
            for (int i = 0; i < 3 && !ales; ++i)
                if (numar(rs, e[std::size_t(i)].suma_lei) > 0)
                    ales = &e[std::size_t(i)];
            if (!ales)
                continue;   // nothing to carry it: the remainder stays where it is

            // The whole remainder goes in, so that the lei amounts add up to the
            // statistical value. Amounts keep two decimals: d comes from
            // two-decimal amounts, and without the rounding its binary noise
            // (398 - 0.01 computed as 397.9899999999989) would be stored and shown.
            const double lei = round2(numar(rs, ales->suma_lei) + d);
            const double curs = numar(rs, ales->curs, 1.0);
            // A unit of 0 is read as 1, as the sheets editor reads it: it is
            // never a unit anyone means, and it would wipe out the amount.
            const double unitate = numar(rs, ales->rata, 1.0);
            const double rata = unitate == 0 ? 1.0 : unitate;
            if (curs == 0)
                throw Esec{QStringLiteral("Caseta \"%1\" are cursul 0 pe %2: suma in valuta nu se poate calcula.")
                               .arg(caseta(ales->curs.nume), unde(rs, k, n))};
            // lei = amount x rate / unit, so amount = lei x unit / rate.
            const double valuta = round2(lei * rata / curs);
            if (!std::isfinite(lei) || !std::isfinite(valuta))
                throw Esec{QStringLiteral("Suma din caseta \"%1\" de pe %2 este prea mare.")
                               .arg(caseta(ales->suma_lei.nume), unde(rs, k, n))};
            rs.setField(ales->suma_lei.index, lei);
            rs.setField(ales->suma_valuta.index, valuta);
            ++rezultat.Resturi_Preluate;
        }
        // A slot reads and writes only its own columns, so the sheet is
        // written once for all three: each write rewrites the whole row.
        rs.update();
        if (progres)
            progres->Pas(QStringLiteral("Se citesc datele .......... ") + QString::number(k),
                         platform::roundHalfEven(double(k) * 100.0 / double(N)));
        rs.moveNext();
    }
}

Rezultat ruleaza(platform::Connection &db, const Date_Redistribuire &date, sad_import::Progres *progres)
{
    Rezultat rezultat;
    if (progres)
        progres->Pas(QStringLiteral("Se initializeaza ..."), 0);

    platform::Transaction tranzactie(db);
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Element element = Element(i);
        if (!Se_Distribuie(date, element))
            continue;
        const Sume_Element &s = date[element];
        db.execute(Instructiune_Distribuire(element),
                   {Variant(*date.Total_Valuta), Variant(*s.Suma_Valuta), Variant(*s.Suma_Lei), Variant(*s.Curs),
                    Variant(s.Moneda.toUpper())});
        ++rezultat.Elemente_Distribuite;
    }

    if (progres)
        progres->Pas(QStringLiteral("Se rotunjesc valorile ..."), 20);
    rotunjeste(db, rezultat, progres);

    tranzactie.commit();
    rezultat.Reusit = true;
    return rezultat;
}

} // namespace

const Nume_Element &Nume(Element element) { return nume()[std::size_t(element)]; }

// Only the column names are written into the text; T, A, L, C and the code are
// parameters, so the statement reads the same under any decimal separator. The
// shares come from the invoice amounts in currency, for the lei amounts as
// well: the lei total is split in the same proportions, never converted at
// the rate.
QString Instructiune_Distribuire(Element element)
{
    const Nume_Element &e = Nume(element);
    QStringList set;
    for (int n = 1; n <= 3; ++n)
        set << QStringLiteral("%1%2 = ROUND((Val_Fact_Suma_Valuta_%2 / ?1) * ?2, 2)").arg(e.suma_valuta).arg(n);
    for (int n = 1; n <= 3; ++n)
        set << QStringLiteral("%1%2 = ROUND((Val_Fact_Suma_Valuta_%2 / ?1) * ?3, 2)").arg(e.suma_lei).arg(n);
    for (int n = 1; n <= 3; ++n)
        set << QStringLiteral("%1%2 = ?4").arg(e.curs).arg(n);
    for (int n = 1; n <= 3; ++n)
        set << QStringLiteral("%1%2 = 1").arg(e.rata).arg(n);
    for (int n = 1; n <= 3; ++n)
        set << QStringLiteral("%1%2 = ?5").arg(e.moneda).arg(n);
    return QStringLiteral("UPDATE Articole_3 SET ") + set.join(QStringLiteral(", "));
}

bool Se_Distribuie(const Date_Redistribuire &date, Element element)
{
    const Sume_Element &s = date[element];
    if (!s.Suma_Valuta || !(round2(*s.Suma_Valuta) > 0))
        return false;
    // Spreading by a zero total would divide by zero in every slot.
    if (!date.Total_Valuta || *date.Total_Valuta == 0)
        return false;
    return s.Suma_Lei.has_value() && s.Curs.has_value();
}

Rezultat Redistribuie(platform::Connection &db, const Date_Redistribuire &date, sad_import::Progres *progres)
{
    // Every way out of a failed run goes through the transaction's rollback.
    Rezultat esuat;
    try {
        return ruleaza(db, date, progres);
    } catch (const Esec &e) {
        esuat.Motiv = e.motiv;
    } catch (const platform::DbError &e) {
        esuat.Motiv = e.message();
    } catch (const Eroare &e) {
        esuat.Motiv = QStringLiteral("%1 %2").arg(e.numar()).arg(e.descriere());
    } catch (const std::exception &e) {
        esuat.Motiv = Motiv_Eroare(e);
    }
    return esuat;
}

QString Mesaj_Esec(const QString &motiv)
{
    return QStringLiteral("Redistribuirea nu a fost facuta: sumele DVV-ului au ramas cele de dinainte.\r\n") + motiv;
}

} // namespace Redistribuire_Sume
