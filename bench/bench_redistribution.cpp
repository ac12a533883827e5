// The redistribution of freight, insurance, other costs and deductions over a
// DVV of 999 articles (333 sheets) read in by the real import, against a
// baseline that runs the same UPDATE statements, with the same values,
// through the bare SQLite C API in one transaction: the four spreading
// statements and one write per article slot whose remainder the rounding pass
// moved. The figure that matters is printed at the end: the ratio to the
// baseline (at most 5). The run with the progress window painted is shown
// beside it.
//
// Every run starts from the same state: the spreading statements replace the
// element amounts with fresh shares, so the pass finds the same remainders.
#include "bench/BenchSupport.h"
#include "common/Frm_bara_progres.h"
#include "editing/Redistribuire_Sume.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/UserLocale.h"
#include "sad_import/SadText.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::check;

using Redistribuire_Sume::Element;

constexpr int kArticole = 999;

Redistribuire_Sume::Date_Redistribuire date()
{
    Redistribuire_Sume::Date_Redistribuire d;
    d.Total_Valuta = sadtext::total(kArticole);
    auto el = [&](Element e, double suma, double curs, const char *moneda) {
        d[e] = {suma, platform::roundHalfEven(suma * curs, 2), curs, QString::fromLatin1(moneda)};
    };
    el(Element::Incarc_Ext, 1500, 4.975, "EUR");
    el(Element::Asig, 300, 4.975, "EUR");
    el(Element::Alte_Cost, 2000, 1, "RON");
    el(Element::Deduceri, 100, 4.975, "EUR");
    return d;
}

// One write of the rounding pass: the element's lei and currency of a slot.
struct Scriere {
    long long id;
    int slot;
    double lei, valuta;
};

struct Setup {
    std::unique_ptr<QTemporaryDir> dir;
    QString db;
    std::vector<Scriere> scrieri;
    int resturi = 0;
};

void fail(const char *what, const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(why));
    std::exit(1);
}

Setup &setup()
{
    static Setup s;
    if (s.dir)
        return s;
    s.dir = std::make_unique<QTemporaryDir>();
    s.db = s.dir->path() + QStringLiteral("/date.mdb");
    if (!bench::copyDeliveredDatabase(s.db))
        std::exit(1);

    platform::Connection db;
    db.open(s.db);
    const sad_import::Rezultat_Import imp =
        sad_import::Importa_SAD(db, sadtext::sad(kArticole), QStringLiteral("sad.txt"), {false, QString(), 14});
    if (imp.stare != sad_import::Rezultat_Import::Stare::Scris || imp.articole != kArticole)
        fail("import", imp.eroare.descriere);

    // One run, to learn which slots the pass writes and with what values.
    const Redistribuire_Sume::Rezultat r = Redistribuire_Sume::Redistribuie(db, date());
    if (!r.Reusit)
        fail("redistribution", r.Motiv);
    s.resturi = r.Resturi_Preluate;
    // Every slot's remainder goes into freight here: every article has a
    // price, so its freight share is above 0.
    platform::Statement st = db.prepare(QStringLiteral(
        "SELECT id, Incarc_Ext_Suma_Lei_1, Incarc_Ext_Suma_Valuta_1, Incarc_Ext_Suma_Lei_2, Incarc_Ext_Suma_Valuta_2, "
        "Incarc_Ext_Suma_Lei_3, Incarc_Ext_Suma_Valuta_3, Valoare_Statistica_1, Valoare_Statistica_2, "
        "Valoare_Statistica_3 FROM Articole_3 ORDER BY id"));
    while (st.step())
        for (int n = 0; n < 3; ++n)
            if (st.value(7 + n).number() > 0)
                s.scrieri.push_back({(long long)st.value(0).number(), n + 1, st.value(1 + 2 * n).number(),
                                     st.value(2 + 2 * n).number()});
    if (int(s.scrieri.size()) != s.resturi)
        fail("setup", QStringLiteral("%1 slots written, %2 expected").arg(s.scrieri.size()).arg(s.resturi));
    return s;
}

void redistribuie(benchmark::State &state, bool fereastra)
{
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    const Redistribuire_Sume::Date_Redistribuire d = date();
    Frm_bara_progres::setRepaintForBenchmark(fereastra);
    for (auto _ : state) {
        Frm_bara_progres *bara = fereastra ? Frm_bara_progres::Arata() : nullptr;
        const Redistribuire_Sume::Rezultat r = Redistribuire_Sume::Redistribuie(db, d, bara);
        if (fereastra)
            Frm_bara_progres::Inchide();
        if (!r.Reusit || r.Resturi_Preluate != s.resturi) {
            state.SkipWithError(qPrintable(r.Motiv));
            break;
        }
    }
    platform::Forms::destroyUnloaded();
    Frm_bara_progres::setRepaintForBenchmark(true);
    state.counters["sheets"] = kArticole / 3.0;
    state.counters["pass_writes"] = s.resturi;
}

void BM_Redistribuire(benchmark::State &state) { redistribuie(state, false); }
void BM_Redistribuire_Fereastra(benchmark::State &state) { redistribuie(state, true); }

// ---- The baseline: the same statements through the bare C API -------------

std::string spreading(const Redistribuire_Sume::Nume_Element &e)
{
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
    return (QStringLiteral("UPDATE Articole_3 SET ") + set.join(QStringLiteral(", "))).toStdString();
}

void BM_Baseline_SqliteApi(benchmark::State &state)
{
    Setup &s = setup();
    const Redistribuire_Sume::Date_Redistribuire d = date();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(s.db).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    std::vector<std::string> statements;
    for (int i = 0; i < Redistribuire_Sume::Numar_Elemente; ++i)
        statements.push_back(spreading(Redistribuire_Sume::Nume(Element(i))));
    std::vector<std::string> moneda;
    for (const auto &e : d.Elemente)
        moneda.push_back(e.Moneda.toUpper().toStdString());
    const char *writes[3] = {
        "UPDATE Articole_3 SET Incarc_Ext_Suma_Lei_1 = ?, Incarc_Ext_Suma_Valuta_1 = ? WHERE id = ?",
        "UPDATE Articole_3 SET Incarc_Ext_Suma_Lei_2 = ?, Incarc_Ext_Suma_Valuta_2 = ? WHERE id = ?",
        "UPDATE Articole_3 SET Incarc_Ext_Suma_Lei_3 = ?, Incarc_Ext_Suma_Valuta_3 = ? WHERE id = ?",
    };
    for (auto _ : state) {
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        for (std::size_t i = 0; i < statements.size(); ++i) {
            sqlite3_stmt *st = nullptr;
            check(sqlite3_prepare_v2(db, statements[i].c_str(), -1, &st, nullptr), db, "prepare");
            const auto &e = d.Elemente[i];
            sqlite3_bind_double(st, 1, *d.Total_Valuta);
            sqlite3_bind_double(st, 2, *e.Suma_Valuta);
            sqlite3_bind_double(st, 3, *e.Suma_Lei);
            sqlite3_bind_double(st, 4, *e.Curs);
            sqlite3_bind_text(st, 5, moneda[i].c_str(), -1, SQLITE_STATIC);
            check(sqlite3_step(st), db, "spreading");
            sqlite3_finalize(st);
        }
        sqlite3_stmt *w[3] = {};
        for (int n = 0; n < 3; ++n)
            check(sqlite3_prepare_v2(db, writes[n], -1, &w[n], nullptr), db, "prepare");
        for (const Scriere &x : s.scrieri) {
            sqlite3_stmt *st = w[x.slot - 1];
            sqlite3_bind_double(st, 1, x.lei);
            sqlite3_bind_double(st, 2, x.valuta);
            sqlite3_bind_int64(st, 3, x.id);
            check(sqlite3_step(st), db, "write");
            sqlite3_reset(st);
        }
        for (sqlite3_stmt *st : w)
            sqlite3_finalize(st);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    }
    sqlite3_close(db);
    state.counters["pass_writes"] = double(s.scrieri.size());
}

BENCHMARK(BM_Baseline_SqliteApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redistribuire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redistribuire_Fereastra)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UserLocale::setForTests(QLatin1Char('.'));
    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto t = [&](const char *name) { return collector.time(name); };
    const double base = t("BM_Baseline_SqliteApi"), run = t("BM_Redistribuire"),
                 painted = t("BM_Redistribuire_Fereastra");
    int status = 0;
    if (base > 0 && run > 0) {
        const double ratio = run / base;
        std::printf("\n999 articles, redistribution / baseline: %.2f (at most 5)\n", ratio);
        status |= ratio > 5;
    }
    if (painted > 0 && run > 0)
        std::printf("with the progress window painted: %.1f ms, %.2f times the run without it\n", painted,
                    painted / run);
    benchmark::Shutdown();
    return status;
}
