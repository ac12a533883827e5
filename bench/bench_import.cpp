// The SAD import, offscreen, against a baseline that reads the same file and
// writes the same rows through the bare SQLite C API in one transaction: the
// rows of a reference import, so the tables the two leave are checked equal
// (for 4, 99 and 999 articles) before anything is timed.
//
// The figures it checks, each on a line "<what>: <figure> (limit <limit>)":
//   - the 999-article import (the file read by Citeste_Fisier_SAD, then
//     Importa_SAD with the progress window's painting left out) against the
//     baseline, in processor time: the median of the ratios of 31 pairs run
//     in turns (bench::pairedRatio), at most 2;
//   - the growth from the 99-article to the 999-article import, in processor
//     time, at most the growth of the file's size (the import is linear);
//   - the repaints of a painted 999-article import: the bar's at most its
//     moves (each change of its whole percentage) and one when shown, the
//     label's at most the bar's and one for every 16 ms of the import;
//   - the refusal of 16 MiB of line feeds (the largest text the import takes,
//     with a line for every byte) as the import window runs it, the progress
//     window painted: the median processor time of three, at most 0.5 s.
// The Google Benchmark table above them shows the runs one by one, the wall
// times among them.
#include "bench/BenchSupport.h"
#include "common/Frm_bara_progres.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/UserLocale.h"
#include "sad_import/SadText.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::check;

const sad_import::Setari_Import kSetari{false, QStringLiteral("ION POPESCU"), 14};

struct Setup {
    std::unique_ptr<QTemporaryDir> dir;
    QString db;
    std::map<int, QString> files;
    QString lineFeeds;
};

Setup &setup()
{
    static Setup s;
    if (!s.dir) {
        s.dir = std::make_unique<QTemporaryDir>();
        s.db = s.dir->path() + QStringLiteral("/date.mdb");
        if (!bench::copyDeliveredDatabase(s.db))
            std::exit(1);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                std::exit(1);
        };
        for (int n : {4, 99, 999}) {
            s.files[n] = s.dir->path() + QStringLiteral("/sad_%1.txt").arg(n);
            write(s.files[n], sadtext::sad(n));
        }
        s.lineFeeds = s.dir->path() + QStringLiteral("/linii.txt");
        write(s.lineFeeds, QByteArray(int(sad_import::Marime_Maxima_SAD), '\n'));
    }
    return s;
}

// The import as Importa_SAD_Text runs it, without the settings store and the
// file check that lie outside the import.
sad_import::Rezultat_Import importa(platform::Connection &db, const QString &path, sad_import::Progres *progres)
{
    const auto bytes = sad_import::Citeste_Fisier_SAD(path);
    if (!std::holds_alternative<QByteArray>(bytes)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return sad_import::Importa_SAD(db, std::get<QByteArray>(bytes), QStringLiteral("sad.txt"), kSetari, progres);
}

// Counts the steps, the times the bar's whole percentage changes, and the
// paints of the window's two controls.
struct Counter : sad_import::Progres, QObject {
    explicit Counter(sad_import::Progres *next) : next_(next) { qApp->installEventFilter(this); }
    ~Counter() override { qApp->removeEventFilter(this); }
    void Pas(const QString &text, double percent) override
    {
        step(percent);
        next_->Pas(text, percent);
    }
    void Pas_Numarat(const QString &prefix, long long number, double percent) override
    {
        step(percent);
        next_->Pas_Numarat(prefix, number, percent);
    }
    void step(double percent)
    {
        ++steps;
        const int whole = int(std::nearbyint(percent));
        if (whole != shown) {
            ++moves;
            shown = whole;
        }
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            if (o->objectName() == QLatin1String("Bara_Titlu"))
                ++labelPaints;
            else if (o->objectName() == QLatin1String("Bara_Progres"))
                ++barPaints;
        }
        return false;
    }
    sad_import::Progres *next_;
    long steps = 0, moves = 0, labelPaints = 0, barPaints = 0;
    int shown = 0;   // the bar starts at 0
};

void import(benchmark::State &state, bool painted)
{
    const int n = int(state.range(0));
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    Frm_bara_progres::setRepaintForBenchmark(painted);
    long steps = 0, moves = 0, labels = 0, bars = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Frm_bara_progres *bara = Frm_bara_progres::Arata();
        Counter counter(bara);
        counter.Pas(QStringLiteral("Se initializeaza ..."), 0);
        counter.Pas(QStringLiteral("Citesc datele ..."), 5);
        const sad_import::Rezultat_Import r = importa(db, s.files[n], &counter);
        Frm_bara_progres::Inchide();
        ms += double(t.nsecsElapsed()) / 1e6;
        if (r.stare != sad_import::Rezultat_Import::Stare::Scris || r.articole != n) {
            state.SkipWithError(qPrintable(r.eroare.descriere));
            break;
        }
        steps += counter.steps;
        moves += counter.moves;
        labels += counter.labelPaints;
        bars += counter.barPaints;
    }
    platform::Forms::destroyUnloaded();
    Frm_bara_progres::setRepaintForBenchmark(true);
    const double runs = double(state.iterations());
    state.counters["steps"] = double(steps) / runs;
    state.counters["bar_moves"] = double(moves) / runs;
    state.counters["label_paints"] = double(labels) / runs;
    state.counters["bar_paints"] = double(bars) / runs;
    state.counters["ms"] = ms / runs;
}

void BM_Import_Painted(benchmark::State &state) { import(state, true); }
void BM_Import_NoPainting(benchmark::State &state) { import(state, false); }

// ---- The baseline: the same file read, the same rows written ------------------

// A value as SQLite holds it.
struct Value {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

Value valueOf(sqlite3_stmt *st, int column)
{
    Value v;
    v.type = sqlite3_column_type(st, column);
    if (v.type == SQLITE_INTEGER)
        v.integer = sqlite3_column_int64(st, column);
    else if (v.type == SQLITE_FLOAT)
        v.real = sqlite3_column_double(st, column);
    else if (v.type != SQLITE_NULL)
        v.text.assign(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                      std::size_t(sqlite3_column_bytes(st, column)));
    return v;
}

bool operator==(const Value &a, const Value &b)
{
    return a.type == b.type && a.integer == b.integer && a.real == b.real && a.text == b.text;
}

void bind(sqlite3 *db, sqlite3_stmt *st, int index, const Value &v)
{
    switch (v.type) {
    case SQLITE_INTEGER:
        check(sqlite3_bind_int64(st, index, v.integer), db, "bind");
        break;
    case SQLITE_FLOAT:
        check(sqlite3_bind_double(st, index, v.real), db, "bind");
        break;
    case SQLITE_NULL:
        check(sqlite3_bind_null(st, index), db, "bind");
        break;
    default:
        check(sqlite3_bind_text(st, index, v.text.data(), int(v.text.size()), SQLITE_STATIC), db, "bind");
    }
}

using Rows = std::vector<std::vector<Value>>;

// The rows of a table, every column but the key, in the key's order.
Rows rowsOf(sqlite3 *db, const char *table, const std::vector<std::string> &columns)
{
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + columns[i];
    sql += std::string(" FROM ") + table + " ORDER BY id";
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, "prepare");
    Rows rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<Value> row;
        for (int c = 0; c < int(columns.size()); ++c)
            row.push_back(valueOf(st, c));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

std::vector<std::string> columnsOf(sqlite3 *db, const char *table)
{
    std::vector<std::string> columns;
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, (std::string("SELECT name FROM pragma_table_info('") + table + "')").c_str(), -1,
                             &st, nullptr),
          db, "prepare");
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        if (name != "id")
            columns.push_back(name);
    }
    sqlite3_finalize(st);
    return columns;
}

struct Tables {
    Rows pag1, articole, pozitii;
    bool operator==(const Tables &) const = default;
};

// What the baseline writes: the columns the import writes, with the values a
// reference import of the same file wrote.
struct Baseline {
    std::vector<std::string> pag1Columns, sheetColumns;
    Rows pag1, sheets;
    std::vector<std::pair<sqlite3_int64, std::pair<Value, Value>>> markers;   // id, linia_inceput, linia_sfarsit
    std::string insertPag1, insertSheet;
};

Tables tablesOf(sqlite3 *db)
{
    return {rowsOf(db, "Pag_1", columnsOf(db, "Pag_1")), rowsOf(db, "Articole_3", columnsOf(db, "Articole_3")),
            rowsOf(db, "pozitii_text", columnsOf(db, "pozitii_text"))};
}

std::string insert(const char *table, const std::vector<std::string> &columns)
{
    std::string cols, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        cols += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    return std::string("INSERT INTO ") + table + " (" + cols + ") VALUES (" + marks + ")";
}

std::map<int, Baseline> &baselines() { static std::map<int, Baseline> b; return b; }
std::map<int, Tables> &references() { static std::map<int, Tables> t; return t; }

sqlite3 *openBare(const QString &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    return db;
}

void exec(sqlite3 *db, const char *sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

void runBaseline(sqlite3 *db, const Baseline &b, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    const QByteArray bytes = f.readAll();
    benchmark::DoNotOptimize(bytes.constData());

    exec(db, "BEGIN IMMEDIATE");
    exec(db, "DELETE FROM Pag_1");
    exec(db, "DELETE FROM Articole_3");
    exec(db, "UPDATE pozitii_text SET linia_inceput=0, linia_sfarsit=0");
    sqlite3_stmt *poz = nullptr;
    check(sqlite3_prepare_v2(db, "UPDATE pozitii_text SET linia_inceput = ?, linia_sfarsit = ? WHERE rowid = ?", -1,
                             &poz, nullptr),
          db, "prepare");
    for (const auto &[id, lines] : b.markers) {
        bind(db, poz, 1, lines.first);
        bind(db, poz, 2, lines.second);
        check(sqlite3_bind_int64(poz, 3, id), db, "bind");
        check(sqlite3_step(poz), db, "marker");
        sqlite3_reset(poz);
    }
    sqlite3_finalize(poz);
    for (const auto &[sql, rows] : {std::pair{&b.insertPag1, &b.pag1}, std::pair{&b.insertSheet, &b.sheets}}) {
        sqlite3_stmt *ins = nullptr;
        check(sqlite3_prepare_v2(db, sql->c_str(), -1, &ins, nullptr), db, "prepare");
        for (const std::vector<Value> &row : *rows) {
            for (int c = 0; c < int(row.size()); ++c)
                bind(db, ins, c + 1, row[std::size_t(c)]);
            check(sqlite3_step(ins), db, "insert");
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
    exec(db, "COMMIT");
}

// Imports the file once, keeps what it wrote as the baseline's rows, then
// checks that the baseline leaves the very tables the import left.
void prepareBaseline(int n)
{
    Setup &s = setup();
    {
        platform::Connection db;
        db.open(s.db);
        if (importa(db, s.files[n], nullptr).stare != sad_import::Rezultat_Import::Stare::Scris)
            std::exit(1);
    }
    sqlite3 *db = openBare(s.db);
    Baseline b;
    b.pag1Columns = {"Fisier_SAD", "Cod_Fiscal", "Reprezentant_CF", "Nr_Articole", "moneda", "Curs",
                     "Valoare_totala", "Numar_Data_Factura", "Numar_File", "Vinzator_Nume_Adresa",
                     "Cumparator_Nume_Adresa", "Reprezentant_Nume_Adresa", "Conditia_Livrare",
                     "Numar_Data_Contract", "Locul_Intocmirii", "Semnatura"};
    b.sheetColumns = {"ordonare", "articol", "Fisier_SAD"};
    for (int slot = 1; slot <= 3; ++slot)
        for (const char *c : {"Val_Fact_Suma_Valuta_", "Total_Adunat_", "Valoare_Statistica_", "Descriere_articol_",
                              "Val_Fact_Suma_Lei_", "Val_Fact_Moneda_", "Val_Fact_Curs_", "Val_Fact_Rata_"})
            b.sheetColumns.push_back(c + std::to_string(slot));
    b.pag1 = rowsOf(db, "Pag_1", b.pag1Columns);
    b.sheets = rowsOf(db, "Articole_3", b.sheetColumns);
    // A last sheet of one or two articles leaves its other slots as the
    // import leaves them: unwritten.
    for (const Rows::value_type &row : rowsOf(db, "pozitii_text", {"id", "linia_inceput", "linia_sfarsit"}))
        if (row[1].integer != 0 || row[2].integer != 0)
            b.markers.push_back({row[0].integer, {row[1], row[2]}});
    b.insertPag1 = insert("Pag_1", b.pag1Columns);
    b.insertSheet = insert("Articole_3", b.sheetColumns);
    const Tables reference = tablesOf(db);
    runBaseline(db, b, s.files[n]);
    if (!(tablesOf(db) == reference)) {
        std::fprintf(stderr, "the baseline's tables differ from the import's for %d articles\n", n);
        std::exit(1);
    }
    sqlite3_close(db);
    baselines()[n] = std::move(b);
    references()[n] = reference;
}

void BM_Baseline_SqliteApi(benchmark::State &state)
{
    const int n = int(state.range(0));
    Setup &s = setup();
    sqlite3 *db = openBare(s.db);
    for (auto _ : state)
        runBaseline(db, baselines()[n], s.files[n]);
    sqlite3_close(db);
}

// `main` looks the results up by name and argument, such as "BM_Import_NoPainting/999", so a
// change here must be made there too. The common unit lets the times be divided directly.
BENCHMARK(BM_Baseline_SqliteApi)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_NoPainting)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Painted)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);

// ---- Pairs -----------------------------------------------------------------------

// The baseline and the import in turns, the median of their processor times'
// ratios.
double pairedImport(int n, int pairs)
{
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    sqlite3 *bare = openBare(s.db);
    Frm_bara_progres::setRepaintForBenchmark(false);
    Frm_bara_progres *bara = Frm_bara_progres::Arata();
    const double ratio = bench::pairedRatio(
        pairs, [&] { runBaseline(bare, baselines()[n], s.files[n]); },
        [&] { return importa(db, s.files[n], bara).stare == sad_import::Rezultat_Import::Stare::Scris; });
    Frm_bara_progres::Inchide();
    platform::Forms::destroyUnloaded();
    Frm_bara_progres::setRepaintForBenchmark(true);
    sqlite3_close(bare);
    return ratio;
}

struct Times {
    double processor = 0, wall = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The refusal of 16 MiB of line feeds as the import window runs it: the
// window shown and painted, the file read, the text refused as no SAD.
Times lineFeedsRefusal()
{
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    std::vector<double> processor, wall;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const double p = bench::processorSeconds();
        Frm_bara_progres *bara = Frm_bara_progres::Arata();
        bara->Pas(QStringLiteral("Se initializeaza ..."), 0);
        bara->Pas(QStringLiteral("Citesc datele ..."), 5);
        const sad_import::Rezultat_Import r = importa(db, s.lineFeeds, bara);
        Frm_bara_progres::Inchide();
        if (r.stare != sad_import::Rezultat_Import::Stare::Esuat)
            std::exit(1);
        processor.push_back(bench::processorSeconds() - p);
        wall.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    platform::Forms::destroyUnloaded();
    return {median(processor), median(wall)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UserLocale::setForTests(QLatin1Char('.'));
    benchmark::Initialize(&argc, argv);
    for (int n : {4, 99, 999})
        prepareBaseline(n);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nThe baseline's tables equal the import's (checked for 4, 99 and 999 articles).\n");
    bench::Limits limits;
    limits.check("999-article import / bare SQLite, processor time, median of 31 pairs in turns", pairedImport(999, 31),
                 2.0);
    if (collector.time("BM_Import_NoPainting/999") > 0 && collector.time("BM_Baseline_SqliteApi/999") > 0)
        std::printf("999 articles, wall time a run: import %.2f ms, baseline %.2f ms\n",
                    collector.time("BM_Import_NoPainting/999"), collector.time("BM_Baseline_SqliteApi/999"));

    const auto cpu = [&](const char *name) { return collector.cpu.count(name) ? collector.cpu[name] : 0.0; };
    const double growth = cpu("BM_Import_NoPainting/99") > 0
                              ? cpu("BM_Import_NoPainting/999") / cpu("BM_Import_NoPainting/99")
                              : 0.0;
    const Setup &s = setup();
    const double sizes = double(QFileInfo(s.files.at(999)).size()) / double(QFileInfo(s.files.at(99)).size());
    limits.check("999 / 99 articles, processor time (limit: the growth of the file's size)", growth, sizes);

    // The bar paints when it is shown and when its whole percentage changes;
    // the label with it, and besides once a frame (16 ms) at most.
    auto &painted = collector.counters["BM_Import_Painted/999"];
    const double moves = painted["bar_moves"];
    if (collector.time("BM_Import_Painted/999") > 0 && collector.time("BM_Import_NoPainting/999") > 0)
        std::printf("999 articles with painting: %.1f ms, %.2f times the import without painting; %.0f steps, "
                    "%.0f moves of the bar\n",
                    collector.time("BM_Import_Painted/999"),
                    collector.time("BM_Import_Painted/999") / collector.time("BM_Import_NoPainting/999"),
                    painted["steps"], moves);
    limits.check("bar repaints in a painted 999-article import (limit: its moves, and once when shown)",
                 painted["bar_paints"], moves + 1, 0);
    limits.check("label repaints in a painted 999-article import (limit: the bar's, and once a frame)",
                 painted["label_paints"], moves + 1 + painted["ms"] / Frm_bara_progres::Interval_Pictare_Ms + 1, 0);

    const Times refusal = lineFeedsRefusal();
    std::printf("16 MiB of line feeds refused in %.3f s of wall time\n", refusal.wall);
    limits.check("refusal of 16 MiB of line feeds, processor time, median of 3", refusal.processor, 0.5, 3, " s");
    benchmark::Shutdown();
    return limits.status();
}
