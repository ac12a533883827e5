// The redistribution of freight, insurance, other costs and deductions over a
// DVV of 999 articles (333 sheets) read in by the real import, against a
// baseline that does the least any redistribution must write, through the
// bare SQLite C API in one transaction: the product's own four spreading
// statements, then one UPDATE per sheet of the amounts the rounding pass
// moved, with the values that pass stores. The figure checked is the ratio of
// their processor times, the median of pairs run in turns so that both meet
// the same machine (at most 2). The run with the progress window painted is
// shown beside it.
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

// Used for the text, its total and the check after the import, so the three cannot drift apart.
constexpr int kArticole = 999;

// The one source of the amounts for the measured code and the baseline; a change here reaches
// both.
Redistribuire_Sume::Date_Redistribuire date()
{
    Redistribuire_Sume::Date_Redistribuire d;
    d.Total_Valuta = sadtext::total(kArticole);
    // Derives the lei amount from the currency amount and the rate, rounded half to even at 2
    // decimals: 1500 at 4.975 gives 7462.50, and 2000 at rate 1 stays 2000.
    auto el = [&](Element e, double suma, double curs, const char *moneda) {
        d[e] = {suma, platform::roundHalfEven(suma * curs, 2), curs, QString::fromLatin1(moneda)};
    };
    el(Element::Incarc_Ext, 1500, 4.975, "EUR");
    el(Element::Asig, 300, 4.975, "EUR");
    el(Element::Alte_Cost, 2000, 1, "RON");
    el(Element::Deduceri, 100, 4.975, "EUR");
    return d;
}

// What the rounding pass writes to one sheet: the element's lei and currency
// amounts of each slot that took a remainder.
struct Scriere {
    long long id;
    int sloturi = 0;      // bit n-1 for slot n
    double lei[3] = {}, valuta[3] = {};
};

// What the benchmarks share: the imported database, the writes the baseline replays, and the
// number of remainders each run must reproduce.
struct Setup {
    std::unique_ptr<QTemporaryDir> dir;
    QString db;
    std::vector<Scriere> scrieri;
    int resturi = 0;
};

// Ends the process instead of returning, so code after a call can rely on the step having
// succeeded.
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
    int sloturi = 0;
    while (st.step()) {
        Scriere w{(long long)st.value(0).number()};
        for (int n = 0; n < 3; ++n)
            if (st.value(7 + n).number() > 0) {
                w.sloturi |= 1 << n;
                w.lei[n] = st.value(1 + 2 * n).number();
                w.valuta[n] = st.value(2 + 2 * n).number();
                ++sloturi;
            }
        if (w.sloturi)
            s.scrieri.push_back(w);
    }
    if (sloturi != s.resturi)
        fail("setup", QStringLiteral("%1 slots written, %2 expected").arg(sloturi).arg(s.resturi));
    return s;
}

// The common body of the two benchmarks below; fereastra decides whether the progress window is
// shown and painted.
void redistribuie(benchmark::State &state, bool fereastra)
{
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    const Redistribuire_Sume::Date_Redistribuire d = date();
    Frm_bara_progres::setRepaintForBenchmark(fereastra);
    for (auto _ : state) {
        // Showing and closing the window belongs to the timed part, so the painted figure includes
        // it. Without the window the redistribution gets a null pointer.
        Frm_bara_progres *bara = fereastra ? Frm_bara_progres::Arata() : nullptr;
        const Redistribuire_Sume::Rezultat r = Redistribuire_Sume::Redistribuie(db, d, bara);
        if (fereastra)
            Frm_bara_progres::Inchide();
        // A run that moved another number of remainders did other work than the baseline replays.
        // SkipWithError does not leave the loop by itself, hence the break; the window has been
        // closed by then.
        if (!r.Reusit || r.Resturi_Preluate != s.resturi) {
            state.SkipWithError(qPrintable(r.Motiv));
            break;
        }
    }
    platform::Forms::destroyUnloaded();
    // The switch is static and outlives this benchmark, so it is put back on.
    Frm_bara_progres::setRepaintForBenchmark(true);
    state.counters["sheets"] = kArticole / 3.0;
    state.counters["pass_writes"] = s.resturi;
}

void BM_Redistribuire(benchmark::State &state) { redistribuie(state, false); }
void BM_Redistribuire_Fereastra(benchmark::State &state) { redistribuie(state, true); }

// ---- The baseline: the same writes through the bare C API ------------------

class Baseline {
public:
    explicit Baseline(const Setup &s) : s_(s)
    {
        check(sqlite3_open_v2(QFile::encodeName(s.db).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), db_, "open");
        for (int i = 0; i < Redistribuire_Sume::Numar_Elemente; ++i)
            spreading_.push_back(Redistribuire_Sume::Instructiune_Distribuire(Element(i)).toStdString());
        for (const auto &e : d_.Elemente)
            moneda_.push_back(e.Moneda.toUpper().toStdString());
        // One statement for each set of slots a sheet can take remainders in.
        for (int mask = 1; mask < 8; ++mask) {
            std::string sql = "UPDATE Articole_3 SET ";
            for (int n = 0; n < 3; ++n)
                if (mask & (1 << n)) {
                    const std::string slot = std::to_string(n + 1);
                    sql += "Incarc_Ext_Suma_Lei_" + slot + " = ?, Incarc_Ext_Suma_Valuta_" + slot + " = ?, ";
                }
            sql.resize(sql.size() - 2);
            writes_[mask] = sql + " WHERE id = ?";
        }
    }
    ~Baseline() { sqlite3_close(db_); }

    void run()
    {
        check(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db_, "begin");
        for (std::size_t i = 0; i < spreading_.size(); ++i) {
            sqlite3_stmt *st = nullptr;
            check(sqlite3_prepare_v2(db_, spreading_[i].c_str(), -1, &st, nullptr), db_, "prepare");
            const auto &e = d_.Elemente[i];
            sqlite3_bind_double(st, 1, *d_.Total_Valuta);
            sqlite3_bind_double(st, 2, *e.Suma_Valuta);
            sqlite3_bind_double(st, 3, *e.Suma_Lei);
            sqlite3_bind_double(st, 4, *e.Curs);
            sqlite3_bind_text(st, 5, moneda_[i].c_str(), -1, SQLITE_STATIC);
            check(sqlite3_step(st), db_, "spreading");
            sqlite3_finalize(st);
        }
        sqlite3_stmt *w[8] = {};
        for (const Scriere &x : s_.scrieri) {
            sqlite3_stmt *&st = w[x.sloturi];
            if (!st)
                check(sqlite3_prepare_v2(db_, writes_[x.sloturi].c_str(), -1, &st, nullptr), db_, "prepare");
            int p = 1;
            for (int n = 0; n < 3; ++n)
                if (x.sloturi & (1 << n)) {
                    sqlite3_bind_double(st, p++, x.lei[n]);
                    sqlite3_bind_double(st, p++, x.valuta[n]);
                }
            sqlite3_bind_int64(st, p, x.id);
            check(sqlite3_step(st), db_, "write");
            sqlite3_reset(st);
        }
        for (sqlite3_stmt *st : w)
            sqlite3_finalize(st);
        check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), db_, "commit");
    }

private:
    const Setup &s_;
    const Redistribuire_Sume::Date_Redistribuire d_ = date();
    sqlite3 *db_ = nullptr;
    std::vector<std::string> spreading_, moneda_;
    std::string writes_[8];
};

void BM_Baseline_SqliteApi(benchmark::State &state)
{
    Setup &s = setup();
    Baseline baseline(s);
    for (auto _ : state)
        baseline.run();
    state.counters["sheet_writes"] = double(s.scrieri.size());
}

BENCHMARK(BM_Baseline_SqliteApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redistribuire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redistribuire_Fereastra)->Unit(benchmark::kMillisecond);

// The redistribution against the baseline, in pairs run in turns.
double pairedRatio(int pairs)
{
    Setup &s = setup();
    Baseline baseline(s);
    platform::Connection db;
    db.open(s.db);
    const Redistribuire_Sume::Date_Redistribuire d = date();
    return bench::pairedRatio(pairs, [&] { baseline.run(); }, [&] {
        const Redistribuire_Sume::Rezultat r = Redistribuire_Sume::Redistribuie(db, d);
        return r.Reusit && r.Resturi_Preluate == s.resturi;
    });
}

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

    const double run = collector.time("BM_Redistribuire"), painted = collector.time("BM_Redistribuire_Fereastra");
    if (painted > 0 && run > 0)
        std::printf("\nwith the progress window painted: %.1f ms, %.2f times the run without it\n", painted,
                    painted / run);
    bench::Limits limits;
    limits.check("999 articles, redistribution / bare C API writing each sheet once, processor time, median of 21 "
                 "pairs",
                 pairedRatio(21), 2.0);
    benchmark::Shutdown();
    return limits.status();
}
