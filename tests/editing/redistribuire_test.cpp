// The spreading of freight, insurance, other costs and deductions over the
// articles, and the rounding pass, run on a real date.mdb: every amount the
// run writes is checked against an amount worked out by hand.
#include "support/RecordingProgress.h"
#include "support/RefusingRule.h"
#include "support/TempProgramFolder.h"
#include "support/VariantPrinter.h"

#include "editing/Redistribuire_Sume.h"
#include "platform/Database.h"
#include "platform/Variant.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <vector>

using platform::Variant;
using Redistribuire_Sume::Date_Redistribuire;
using Redistribuire_Sume::Element;
using Redistribuire_Sume::Rezultat;

namespace {

using Coloane = std::map<QString, Variant>;

using testsupport::Inregistrare;
using testsupport::Pas;

// One article slot: invoice in currency and in lei, statistical value; any
// other column by name.
struct Slot {
    Variant valuta, lei, statistica;
    Coloane alte = {};
};

class RedistribuireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        db.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        db.execute(QStringLiteral("DELETE FROM Articole_3"));
    }

    // A sheet of up to three slots; returns its hidden key.
    long long foaie(int ordonare, const std::vector<Slot> &sloturi)
    {
        Coloane c{{QStringLiteral("ordonare"), ordonare}};
        QStringList articole;
        for (std::size_t i = 0; i < sloturi.size(); ++i) {
            const QString n = QString::number(i + 1);
            articole << QString::number(ordonare + int(i));
            c[QStringLiteral("Val_Fact_Suma_Valuta_") + n] = sloturi[i].valuta;
            c[QStringLiteral("Val_Fact_Suma_Lei_") + n] = sloturi[i].lei;
            c[QStringLiteral("Valoare_Statistica_") + n] = sloturi[i].statistica;
            for (const auto &[k, v] : sloturi[i].alte)
                c[k + n] = v;
        }
        c[QStringLiteral("articol")] = articole.join(QLatin1Char(';')) + QLatin1Char(';');
        QStringList nume, semne;
        platform::Params valori;
        for (const auto &[k, v] : c) {
            nume << k;
            semne << QStringLiteral("?");
            valori.push_back(v);
        }
        db.execute(QStringLiteral("INSERT INTO Articole_3 (%1) VALUES (%2)").arg(nume.join(','), semne.join(',')), valori);
        return db.lastInsertId();
    }

    Variant col(long long key, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM Articole_3 WHERE id = ?").arg(column), {key});
    }
    double num(long long key, const QString &column) { return col(key, column).number(); }

    // Every row of the table, every column.
    std::vector<Coloane> tot()
    {
        std::vector<Coloane> out;
        platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM Articole_3 ORDER BY id"));
        while (st.step()) {
            Coloane r;
            for (int i = 0; i < st.columnCount(); ++i)
                r[st.columnName(i)] = st.value(i);
            out.push_back(r);
        }
        return out;
    }

    Rezultat ruleaza(Inregistrare *progres = nullptr) { return Redistribuire_Sume::Redistribuie(db, date, progres); }

    // What the window's boxes hold for an element: amount, rate and the lei
    // amount the window computed from them.
    void element(Element e, double suma, double curs, const QString &moneda)
    {
        date[e].Suma_Valuta = suma;
        date[e].Curs = curs;
        date[e].Suma_Lei = platform::roundHalfEven(suma * curs, 2);
        date[e].Moneda = moneda;
    }

    testsupport::TempProgramFolder folder;
    platform::Connection db;
    Date_Redistribuire date;
};

const QString F_VAL = QStringLiteral("Incarc_Ext_Suma_Valuta_"), F_LEI = QStringLiteral("Incarc_Ext_Suma_Lei_"),
              F_CURS = QStringLiteral("Incarc_Ext_Curs_"), F_RATA = QStringLiteral("Incarc_Ext_Rata_"),
              F_MON = QStringLiteral("Incarc_Ext_Moneda_");
const QString A_VAL = QStringLiteral("Asig_Suma_Valuta_"), A_LEI = QStringLiteral("Asig_Ext_Suma_Lei_"),
              A_CURS = QStringLiteral("Asig_Ext_Curs_");
const QString O_VAL = QStringLiteral("Alte_Cost_Suma_Valuta_"), O_LEI = QStringLiteral("Alte_Cost_Suma_Lei_");
const QString D_VAL = QStringLiteral("Deduceri_Suma_Valuta_"), D_LEI = QStringLiteral("Deduceri_Suma_Lei_");

} // namespace

TEST_F(RedistribuireTest, FreightIsSharedByInvoiceValueInCurrencyAndMarksEverySlot)
{
    // 100 and 300 of 400: a quarter and three quarters of 50 EUR at 5.
    const long long k = foaie(1, {{100, 500, 562.5}, {300, 1500, 1687.5}});
    date.Total_Valuta = 400;
    element(Element::Incarc_Ext, 50, 5, QStringLiteral("eur"));
    const Rezultat r = ruleaza();
    ASSERT_TRUE(r.Reusit) << r.Motiv.toStdString();
    EXPECT_EQ(r.Elemente_Distribuite, 1);

    EXPECT_EQ(col(k, F_VAL + "1"), Variant(12.5));
    EXPECT_EQ(col(k, F_VAL + "2"), Variant(37.5));
    EXPECT_EQ(col(k, F_LEI + "1"), Variant(62.5));
    EXPECT_EQ(col(k, F_LEI + "2"), Variant(187.5));
    // The slot without an article: no amounts, but the rate, unit and code.
    EXPECT_TRUE(col(k, F_VAL + "3").isNull());
    EXPECT_TRUE(col(k, F_LEI + "3").isNull());
    for (const char *n : {"1", "2", "3"}) {
        EXPECT_EQ(col(k, F_CURS + n), Variant(5.0)) << n;
        EXPECT_EQ(col(k, F_RATA + n), Variant(1.0)) << n;
        EXPECT_EQ(col(k, F_MON + n), Variant("EUR")) << n;
    }
    // The statistical values were met exactly: the pass wrote nothing.
    EXPECT_EQ(r.Resturi_Preluate, 0);
    // The other elements were left alone.
    EXPECT_TRUE(col(k, A_CURS + "1").isNull());
    EXPECT_TRUE(col(k, QStringLiteral("Deduceri_Moneda_1")).isNull());
}

TEST_F(RedistribuireTest, SharesAreRoundedHalfToEvenAndNotCorrectedByTheStatement)
{
    // Three articles of 1 in currency: each gets 0.33, together 0.99.
    const long long k = foaie(1, {{1, 5, Variant::null()}, {1, 5, Variant::null()}, {1, 5, Variant::null()}});
    date.Total_Valuta = 3;
    element(Element::Asig, 1, 1, QStringLiteral("RON"));
    // 0.125 of an amount of 1 gives 0.12, 0.375 gives 0.38.
    const long long h = foaie(4, {{0.125, 1, Variant::null()}, {0.375, 1, Variant::null()}});
    date.Total_Valuta = 3.5;   // 3 + 0.125 + 0.375
    date[Element::Asig].Suma_Valuta = 3.5;
    date[Element::Asig].Suma_Lei = 3.5;
    ASSERT_TRUE(ruleaza().Reusit);
    for (const char *n : {"1", "2", "3"}) {
        EXPECT_EQ(col(k, A_VAL + n), Variant(1.0)) << n;   // 1 / 3.5 x 3.5
        EXPECT_EQ(col(k, A_LEI + n), Variant(1.0)) << n;
    }
    EXPECT_EQ(col(h, A_VAL + "1"), Variant(0.12));
    EXPECT_EQ(col(h, A_VAL + "2"), Variant(0.38));
}

TEST_F(RedistribuireTest, ThirdsOfOneAddUpToNinetyNineBani)
{
    const long long k = foaie(1, {{1, 5, Variant::null()}, {1, 5, Variant::null()}, {1, 5, Variant::null()}});
    date.Total_Valuta = 3;
    element(Element::Asig, 1, 1, QStringLiteral("RON"));
    ASSERT_TRUE(ruleaza().Reusit);
    for (const char *n : {"1", "2", "3"}) {
        EXPECT_EQ(col(k, A_VAL + n), Variant(0.33)) << n;
        EXPECT_EQ(col(k, A_LEI + n), Variant(0.33)) << n;
    }
}

TEST_F(RedistribuireTest, WhichElementsAreSpread)
{
    struct Caz {
        const char *name;
        std::optional<double> total, suma, lei, curs;
        bool spread;
    };
    const Caz cases[] = {
        {"ordinary", 400, 50, 250, 5, true},
        {"0.006 rounds to 0.01", 400, 0.006, 0.03, 5, true},
        {"0.004 rounds to 0", 400, 0.004, 0.02, 5, false},
        {"zero amount", 400, 0, 0, 5, false},
        {"negative amount", 400, -10, -50, 5, false},
        {"amount holds no number", 400, std::nullopt, 0, 5, false},
        {"rate holds no number", 400, 50, 250, std::nullopt, false},
        {"lei holds no number", 400, 50, std::nullopt, 5, false},
        {"invoice total 0", 0, 50, 250, 5, false},
        {"invoice total holds no number", std::nullopt, 50, 250, 5, false},
        {"rate 0 is a number", 400, 50, 0, 0, true},
    };
    for (const Caz &c : cases) {
        SCOPED_TRACE(c.name);
        Date_Redistribuire d;
        d.Total_Valuta = c.total;
        d[Element::Incarc_Ext] = {c.suma, c.lei, c.curs, QStringLiteral("EUR")};
        EXPECT_EQ(Redistribuire_Sume::Se_Distribuie(d, Element::Incarc_Ext), c.spread);
    }
}

TEST_F(RedistribuireTest, AnElementLeftAloneKeepsWhatItHad)
{
    const long long k = foaie(1, {{100, 500, 600, {{F_VAL, 20}, {F_LEI, 100}, {F_CURS, 5}, {F_RATA, 1}, {F_MON, "USD"}}}});
    date.Total_Valuta = 100;
    element(Element::Incarc_Ext, 0.004, 5, QStringLiteral("EUR"));
    element(Element::Alte_Cost, 0, 1, QStringLiteral("RON"));
    ASSERT_TRUE(ruleaza().Reusit);
    EXPECT_EQ(col(k, F_VAL + "1"), Variant(20.0));
    EXPECT_EQ(col(k, F_LEI + "1"), Variant(100.0));
    EXPECT_EQ(col(k, F_MON + "1"), Variant("USD"));
    EXPECT_TRUE(col(k, O_LEI + "1").isNull());
}

TEST_F(RedistribuireTest, ASpreadReplacesAmountsStoredBefore)
{
    const long long k = foaie(1, {{100, 500, Variant::null(), {{F_VAL, 999}, {F_LEI, 4999}}}});
    date.Total_Valuta = 100;
    element(Element::Incarc_Ext, 10, 5, QStringLiteral("EUR"));
    ASSERT_TRUE(ruleaza().Reusit);
    EXPECT_EQ(col(k, F_VAL + "1"), Variant(10.0));
    EXPECT_EQ(col(k, F_LEI + "1"), Variant(50.0));
}

TEST_F(RedistribuireTest, DeductionsAreSpreadButNeverTakeARemainder)
{
    // 100 in lei less a 10 deduction would make 90; the article is worth 95.
    const long long k = foaie(1, {{20, 100, 95}});
    date.Total_Valuta = 20;
    element(Element::Deduceri, 2, 5, QStringLiteral("EUR"));
    const Rezultat r = ruleaza();
    ASSERT_TRUE(r.Reusit);
    EXPECT_EQ(col(k, D_VAL + "1"), Variant(2.0));
    EXPECT_EQ(col(k, D_LEI + "1"), Variant(10.0));
    EXPECT_EQ(r.Resturi_Preluate, 0);   // no freight, insurance or other costs to take the 5
}

TEST_F(RedistribuireTest, TheRemainderGoesToTheFirstElementThatCarriesLei)
{
    struct Caz {
        const char *name;
        Coloane stored;
        QString takesLei, takesValuta;
        double lei, valuta;
    };
    // Each article: invoice 100 lei, statistical value 125; stored elements
    // leave a remainder that the first element with lei above 0 takes.
    const Caz cases[] = {
        {"freight first", {{F_LEI, 10}, {F_VAL, 2}, {F_CURS, 5}, {A_LEI, 10}, {A_CURS, 5}}, F_LEI, F_VAL, 15, 3},
        {"freight 0, insurance 10", {{F_LEI, 0}, {F_CURS, 5}, {A_LEI, 10}, {A_VAL, 2}, {A_CURS, 5}}, A_LEI, A_VAL, 25, 5},
        {"other costs last", {{O_LEI, 4}, {QStringLiteral("Alte_Cost_Curs_"), 2}}, O_LEI, O_VAL, 25, 12.5},
        {"a negative remainder lowers", {{F_LEI, 40}, {F_CURS, 4}}, F_LEI, F_VAL, 25, 6.25},
        {"an empty stored rate counts as 1", {{F_LEI, 10}}, F_LEI, F_VAL, 25, 25},
        // lei = amount x rate / unit: 100 units at 20 lei, so 25 lei are 125 units.
        {"the rate unit converts back", {{F_LEI, 10}, {F_CURS, 20}, {F_RATA, 100}}, F_LEI, F_VAL, 25, 125},
        {"an empty unit counts as 1", {{F_LEI, 10}, {F_CURS, 4}, {F_RATA, Variant::null()}}, F_LEI, F_VAL, 25, 6.25},
        // A unit of 0 is 1, not an amount of 0: 25 / 4 = 6.25; 25 / 4.975 = 5.0251.. -> 5.03.
        {"a unit of 0 counts as 1", {{F_LEI, 10}, {F_CURS, 4}, {F_RATA, 0}}, F_LEI, F_VAL, 25, 6.25},
        {"a unit of 0 at 4.975", {{F_LEI, 10}, {F_CURS, 4.975}, {F_RATA, 0}}, F_LEI, F_VAL, 25, 5.03},
        {"a deduction is part of the remainder", {{F_LEI, 10}, {F_CURS, 1}, {D_LEI, 5}}, F_LEI, F_VAL, 30, 30},
    };
    for (const Caz &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM Articole_3"));
        const long long k = foaie(1, {{20, 100, 125, c.stored}});
        date = {};   // nothing to spread: the pass alone
        const Rezultat r = ruleaza();
        ASSERT_TRUE(r.Reusit) << r.Motiv.toStdString();
        EXPECT_EQ(r.Resturi_Preluate, 1);
        EXPECT_EQ(col(k, c.takesLei + "1"), Variant(c.lei));
        EXPECT_EQ(col(k, c.takesValuta + "1"), Variant(c.valuta));
        EXPECT_EQ(col(k, QStringLiteral("Valoare_Statistica_1")), Variant(125.0));
    }
}

TEST_F(RedistribuireTest, ASheetIsWrittenOnceForAllItsSlots)
{
    // Every slot of the first sheet is short of its statistical value; the
    // second sheet adds up.
    const long long plina = foaie(1, {{20, 100, 125, {{F_LEI, 10}}}, {20, 100, 130, {{F_LEI, 10}}},
                                      {20, 100, 135, {{F_LEI, 10}}}});
    const long long exacta = foaie(4, {{20, 100, 110, {{F_LEI, 10}}}});
    db.execute(QStringLiteral("CREATE TEMP TABLE scrieri (id INTEGER)"));
    db.execute(QStringLiteral("CREATE TEMP TRIGGER numara AFTER UPDATE ON main.Articole_3 "
                              "BEGIN INSERT INTO scrieri VALUES (NEW.id); END"));
    date = {};   // nothing to spread: the pass alone
    const Rezultat r = ruleaza();
    ASSERT_TRUE(r.Reusit) << r.Motiv.toStdString();
    EXPECT_EQ(r.Resturi_Preluate, 3);
    const auto scrieri = [&](long long key) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM scrieri WHERE id = ?"), {key}).number();
    };
    EXPECT_EQ(scrieri(plina), 1);
    EXPECT_EQ(scrieri(exacta), 0);
    EXPECT_EQ(col(plina, F_LEI + "1"), Variant(25.0));
    EXPECT_EQ(col(plina, F_LEI + "2"), Variant(30.0));
    EXPECT_EQ(col(plina, F_LEI + "3"), Variant(35.0));
    EXPECT_EQ(col(plina, F_VAL + "3"), Variant(35.0));
}

TEST_F(RedistribuireTest, SlotsThePassLeavesAlone)
{
    struct Caz {
        const char *name;
        Slot slot;
    };
    const Caz cases[] = {
        {"no statistical value", {20, 100, Variant::null(), {{F_LEI, 10}}}},
        {"statistical value 0", {20, 100, 0, {{F_LEI, 10}}}},
        {"negative statistical value", {20, 100, -5, {{F_LEI, 10}}}},
        {"remainder under half a ban", {20, 100, 110.004, {{F_LEI, 10}}}},
        {"nothing to carry it", {20, 100, 125, {{D_LEI, 3}}}},
        {"no invoice in currency", {Variant::null(), 100, 125}},
    };
    for (const Caz &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM Articole_3"));
        foaie(1, {c.slot});
        const std::vector<Coloane> inainte = tot();
        date = {};
        date.Total_Valuta = 20;
        const Rezultat r = ruleaza();
        ASSERT_TRUE(r.Reusit);
        EXPECT_EQ(r.Resturi_Preluate, 0);
        EXPECT_EQ(tot(), inainte);
    }
}

TEST_F(RedistribuireTest, ProgressNamesEachSheet)
{
    foaie(1, {{1, 1, 1}});
    foaie(4, {{1, 1, 1}});
    foaie(7, {{1, 1, 1}});
    Inregistrare progres;
    ASSERT_TRUE(ruleaza(&progres).Reusit);
    const std::vector<Pas> expected{
        {"Se initializeaza ...", 0},
        {"Se rotunjesc valorile ...", 20},
        {"Se citesc datele .......... 1", 33},
        {"Se citesc datele .......... 2", 67},
        {"Se citesc datele .......... 3", 100},
    };
    EXPECT_EQ(progres.pasi, expected);
}

TEST_F(RedistribuireTest, AnEmptyDvvEndsAtTwentyPercent)
{
    date.Total_Valuta = 0;
    element(Element::Incarc_Ext, 50, 5, QStringLiteral("EUR"));
    Inregistrare progres;
    const Rezultat r = ruleaza(&progres);
    ASSERT_TRUE(r.Reusit);
    EXPECT_EQ(r.Foi, 0);
    EXPECT_EQ(r.Elemente_Distribuite, 0);
    ASSERT_EQ(progres.pasi.size(), 2u);
    EXPECT_EQ(progres.pasi.back(), (Pas{"Se rotunjesc valorile ...", 20}));
}

TEST_F(RedistribuireTest, CurrencyCodesAndNumbersTravelAsParameters)
{
    const long long k = foaie(1, {{100, 500, Variant::null()}});
    date.Total_Valuta = 100;
    element(Element::Incarc_Ext, 10, 5, QStringLiteral("e'ur\"; DROP TABLE Pag_1; --"));
    ASSERT_TRUE(ruleaza().Reusit);
    EXPECT_EQ(col(k, F_MON + "1"), Variant("E'UR\"; DROP TABLE PAG_1; --"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Pag_1'")), Variant(1));
}

TEST_F(RedistribuireTest, AZeroStoredRateFailsTheWholeRunAndChangesNothing)
{
    foaie(1, {{100, 500, 700}, {100, 500, 650}});
    // The second sheet's freight is typed at a rate of 0: the remainder cannot
    // be turned back into currency.
    foaie(4, {{100, 500, 700, {{F_LEI, 10}, {F_CURS, 0}}}});
    db.execute(QStringLiteral("UPDATE Articole_3 SET Asig_Ext_Suma_Lei_1 = 1 WHERE ordonare = 1"));
    const std::vector<Coloane> inainte = tot();
    date.Total_Valuta = 300;
    element(Element::Asig, 30, 5, QStringLiteral("EUR"));   // spread first, then rolled back
    date[Element::Incarc_Ext] = {};                          // freight stays as typed
    const Rezultat r = ruleaza();
    EXPECT_FALSE(r.Reusit);
    EXPECT_EQ(r.Motiv, "Caseta \"2.Incarcatura Externa - Curs\" are cursul 0 pe pagina 2 (articolele 4;), coloana 1: "
                       "suma in valuta nu se poate calcula.");
    EXPECT_EQ(tot(), inainte);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(RedistribuireTest, ARefusedSheetRollsBackTheSpreadingToo)
{
    foaie(1, {{100, 500, 600}});
    const long long refuzata = foaie(4, {{100, 500, 600}});
    // The database refuses the pass's write of the second sheet only: the
    // spreading gives it its 25 lei of freight, the pass would raise them.
    testsupport::addRefusingRule(db, QStringLiteral("Articole_3"), QStringLiteral("foaie blocata"),
                                 QStringLiteral("id IS NOT %1 OR Incarc_Ext_Suma_Lei_1 IS NULL OR "
                                                "Incarc_Ext_Suma_Lei_1 <= 25")
                                     .arg(refuzata));
    const std::vector<Coloane> inainte = tot();
    date.Total_Valuta = 200;
    element(Element::Incarc_Ext, 10, 5, QStringLiteral("EUR"));   // 25 lei each, 75 short
    const Rezultat r = ruleaza();
    EXPECT_FALSE(r.Reusit);
    EXPECT_TRUE(r.Motiv.contains(QStringLiteral("foaie blocata"))) << r.Motiv.toStdString();
    EXPECT_EQ(tot(), inainte);
}

TEST_F(RedistribuireTest, AClosedConnectionIsReported)
{
    db.close();
    date.Total_Valuta = 100;
    element(Element::Incarc_Ext, 10, 5, QStringLiteral("EUR"));
    const Rezultat r = ruleaza();
    EXPECT_FALSE(r.Reusit);
    EXPECT_FALSE(r.Motiv.isEmpty());
    EXPECT_TRUE(Redistribuire_Sume::Mesaj_Esec(r.Motiv).endsWith(QStringLiteral("\r\n") + r.Motiv));
}

// The four elements over two sheets of the fixture's four articles, every
// amount worked out by hand (shares rounded half to even, then the pass).
TEST_F(RedistribuireTest, FourElementsOverTwoSheetsByHand)
{
    // Prices 1200, 350, 87.50, 612.50 EUR (2250) at 4.975; the third article's
    // statistical value is 4.02 above its shares.
    const long long s1 = foaie(1, {{1200, 5970, 6527.73}, {350, 1741.25, 1903.92}, {87.5, 435.31, 480}});
    const long long s2 = foaie(4, {{612.5, 3047.19, 3331.86}});
    date.Total_Valuta = 2250;
    element(Element::Incarc_Ext, 150, 4.975, QStringLiteral("EUR"));   // 746.25 lei
    element(Element::Asig, 30, 4.975, QStringLiteral("EUR"));          // 149.25 lei
    element(Element::Alte_Cost, 200, 1, QStringLiteral("RON"));        // 200 lei
    element(Element::Deduceri, 10, 4.975, QStringLiteral("EUR"));      // 49.75 lei
    const Rezultat r = ruleaza();
    ASSERT_TRUE(r.Reusit) << r.Motiv.toStdString();
    EXPECT_EQ(r.Elemente_Distribuite, 4);
    EXPECT_EQ(r.Resturi_Preluate, 3);

    struct Asteptat {
        long long key;
        int slot;
        double f, fl, a, al, o, d, dl, stat;
    };
    // f / fl: freight in EUR / lei after the pass; a / al insurance; o other
    // costs (RON, so the same in lei); d / dl deductions.
    const Asteptat art[] = {
        {s1, 1, 80.00, 397.99, 16.00, 79.60, 106.67, 5.33, 26.53, 6527.73},   // -0.01 to freight
        {s1, 2, 23.33, 116.08, 4.67, 23.22, 31.11, 1.56, 7.74, 1903.92},      // exact
        {s1, 3, 6.64, 33.04, 1.17, 5.80, 7.78, 0.39, 1.93, 480.00},           // +4.02 to freight
        {s2, 1, 40.83, 203.14, 8.17, 40.63, 54.44, 2.72, 13.54, 3331.86},     // -0.01 to freight
    };
    const double leiFactura[] = {5970, 1741.25, 435.31, 3047.19};
    for (int i = 0; i < 4; ++i) {
        const Asteptat &e = art[i];
        SCOPED_TRACE(i + 1);
        const QString n = QString::number(e.slot);
        EXPECT_EQ(col(e.key, F_VAL + n), Variant(e.f));
        EXPECT_EQ(col(e.key, F_LEI + n), Variant(e.fl));
        EXPECT_EQ(col(e.key, A_VAL + n), Variant(e.a));
        EXPECT_EQ(col(e.key, A_LEI + n), Variant(e.al));
        EXPECT_EQ(col(e.key, O_VAL + n), Variant(e.o));
        EXPECT_EQ(col(e.key, O_LEI + n), Variant(e.o));
        EXPECT_EQ(col(e.key, D_VAL + n), Variant(e.d));
        EXPECT_EQ(col(e.key, D_LEI + n), Variant(e.dl));
        EXPECT_EQ(col(e.key, QStringLiteral("Valoare_Statistica_") + n), Variant(e.stat));
        // Invoice and elements in lei make the statistical value, to the ban.
        const double suma = num(e.key, QStringLiteral("Val_Fact_Suma_Lei_") + n) + num(e.key, F_LEI + n)
            + num(e.key, A_LEI + n) + num(e.key, O_LEI + n) - num(e.key, D_LEI + n);
        EXPECT_NEAR(suma, e.stat, 0.005);
        EXPECT_EQ(num(e.key, QStringLiteral("Val_Fact_Suma_Lei_") + n), leiFactura[i]);
    }
    // Over all articles each element adds up to what was entered, freight
    // apart from the -0.01 + 4.02 - 0.01 that the pass moved into it.
    const auto total = [&](const QString &stem) {
        return db.scalar(QStringLiteral("SELECT ROUND(TOTAL(%1_1) + TOTAL(%1_2) + TOTAL(%1_3), 2) FROM Articole_3")
                             .arg(stem.chopped(1)))
            .number();
    };
    EXPECT_DOUBLE_EQ(total(F_LEI), 746.25 + 4.00);
    EXPECT_DOUBLE_EQ(total(A_LEI), 149.25);
    EXPECT_DOUBLE_EQ(total(O_LEI), 200.00);
    // The shares of 49.75 round to 49.74 in all; deductions take no remainder.
    EXPECT_DOUBLE_EQ(total(D_LEI), 49.74);
}
