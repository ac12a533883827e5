// The SAD import of 4, 99 and 999 articles, offscreen: with the progress
// window as the user sees it, with its painting left out, and against a
// baseline that reads the same file and writes the same rows through the bare
// SQLite C API in one transaction. The figures that matter are printed at the
// end: the ratio to the baseline (at most 5), the growth from 99 to 999
// articles (at most 12) and the repaints per progress step (at most 1).
#include "bench/BenchSupport.h"
#include "common/Frm_bara_progres.h"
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
#include <map>
#include <memory>
#include <string>

namespace {

using bench::check;

struct Setup {
    std::unique_ptr<QTemporaryDir> dir;
    QString db;
    std::map<int, QString> files;
};

Setup &setup()
{
    static Setup s;
    if (!s.dir) {
        s.dir = std::make_unique<QTemporaryDir>();
        s.db = s.dir->path() + QStringLiteral("/date.mdb");
        if (!bench::copyDeliveredDatabase(s.db))
            std::exit(1);
        for (int n : {4, 99, 999}) {
            const QString path = s.dir->path() + QStringLiteral("/sad_%1.txt").arg(n);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(sadtext::sad(n)) < 0)
                std::exit(1);
            s.files[n] = path;
        }
    }
    return s;
}

// Counts the steps and the paints of the window's two controls.
struct Counter : sad_import::Progres, QObject {
    explicit Counter(sad_import::Progres *next) : next_(next) { qApp->installEventFilter(this); }
    ~Counter() override { qApp->removeEventFilter(this); }
    void Pas(const QString &text, double percent) override
    {
        ++steps;
        next_->Pas(text, percent);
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
    long steps = 0, labelPaints = 0, barPaints = 0;
};

void import(benchmark::State &state, bool painted)
{
    const int n = int(state.range(0));
    Setup &s = setup();
    platform::Connection db;
    db.open(s.db);
    const sad_import::Setari_Import setari{false, QStringLiteral("ION POPESCU"), 14};
    Frm_bara_progres::setRepaintForBenchmark(painted);
    long steps = 0, labels = 0, bars = 0;
    for (auto _ : state) {
        // As Importa_SAD_Text runs it, without the settings store and the
        // file check that lie outside the import.
        Frm_bara_progres *bara = Frm_bara_progres::Arata();
        Counter counter(bara);
        counter.Pas(QStringLiteral("Se initializeaza ..."), 0);
        counter.Pas(QStringLiteral("Citesc datele ..."), 5);
        const auto bytes = sad_import::Citeste_Fisier_SAD(s.files[n]);
        const sad_import::Rezultat_Import r = sad_import::Importa_SAD(
            db, std::get<QByteArray>(bytes), QStringLiteral("sad.txt"), setari, &counter);
        Frm_bara_progres::Inchide();
        if (r.stare != sad_import::Rezultat_Import::Stare::Scris || r.articole != n) {
            state.SkipWithError(qPrintable(r.eroare.descriere));
            break;
        }
        steps += counter.steps;
        labels += counter.labelPaints;
        bars += counter.barPaints;
    }
    platform::Forms::destroyUnloaded();
    Frm_bara_progres::setRepaintForBenchmark(true);
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["label_paints_per_step"] = steps ? double(labels) / double(steps) : 0;
    state.counters["bar_paints_per_step"] = steps ? double(bars) / double(steps) : 0;
}

void BM_Import_Painted(benchmark::State &state) { import(state, true); }
void BM_Import_NoPainting(benchmark::State &state) { import(state, false); }

// ---- The baseline: the same file read, the same rows written ------------------

void exec(sqlite3 *db, const char *sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

void BM_Baseline_SqliteApi(benchmark::State &state)
{
    const int n = int(state.range(0));
    Setup &s = setup();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(s.db).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    const std::string fisier = "sad.txt";
    std::string slotCols;
    for (int slot = 1; slot <= 3; ++slot)
        for (const char *c : {"Val_Fact_Suma_Valuta_", "Total_Adunat_", "Valoare_Statistica_", "Descriere_articol_",
                              "Val_Fact_Suma_Lei_", "Val_Fact_Moneda_", "Val_Fact_Curs_", "Val_Fact_Rata_"})
            slotCols += std::string(", ") + c + std::to_string(slot);
    std::string marks;
    for (int i = 0; i < 24; ++i)
        marks += ", ?";
    const std::string insSheet =
        "INSERT INTO Articole_3 (ordonare, articol, Fisier_SAD" + slotCols + ") VALUES (?, ?, ?" + marks + ")";
    std::vector<std::string> descrieri;
    for (int i = 1; i <= n; ++i)
        descrieri.push_back(sadtext::descriere(i).toStdString());

    for (auto _ : state) {
        QFile f(s.files[n]);
        if (!f.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());

        exec(db, "BEGIN IMMEDIATE");
        exec(db, "DELETE FROM Pag_1");
        exec(db, "DELETE FROM Articole_3");
        exec(db, "UPDATE pozitii_text SET linia_inceput=0, linia_sfarsit=0");
        sqlite3_stmt *poz = nullptr;
        check(sqlite3_prepare_v2(db, "UPDATE pozitii_text SET linia_inceput = ?, linia_sfarsit = ? WHERE rowid = ?",
                                 -1, &poz, nullptr), db, "prepare");
        for (int id = 1; id <= 6; ++id) {
            sqlite3_bind_int(poz, 1, id * 10);
            sqlite3_bind_int(poz, 2, id * 10 + 5);
            sqlite3_bind_int(poz, 3, id);
            check(sqlite3_step(poz), db, "marker");
            sqlite3_reset(poz);
        }
        sqlite3_finalize(poz);
        sqlite3_stmt *pag = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO Pag_1 (Fisier_SAD, Cod_Fiscal, Reprezentant_CF, Nr_Articole, moneda, Curs, "
                                 "Valoare_totala, Numar_Data_Factura, Numar_File, Vinzator_Nume_Adresa, "
                                 "Cumparator_Nume_Adresa, Reprezentant_Nume_Adresa, Conditia_Livrare, "
                                 "Numar_Data_Contract, Locul_Intocmirii, Semnatura) "
                                 "VALUES (?, 'RO12345678', 'RO87654321', ?, 'EUR', 4.975, ?, 'FA-2024/0999', ?, "
                                 "'KUGELLAGER WERKE KG', 'SC RULMENTI DISTRIBUTIE SRL', 'SC VAMA EXPRES SRL', "
                                 "'DAP BRASOV', 'Y901 CONTRACT', 'BRASOV, 14.03.2024', 'ION POPESCU')",
                                 -1, &pag, nullptr), db, "prepare");
        sqlite3_bind_text(pag, 1, fisier.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(pag, 2, n);
        sqlite3_bind_double(pag, 3, sadtext::total(n));
        sqlite3_bind_int(pag, 4, (n + 2) / 3);
        check(sqlite3_step(pag), db, "Pag_1");
        sqlite3_finalize(pag);
        sqlite3_stmt *ins = nullptr;
        check(sqlite3_prepare_v2(db, insSheet.c_str(), -1, &ins, nullptr), db, "prepare");
        std::string articol;
        for (int i = 1; i <= n; ++i) {
            const int slot = (i - 1) % 3;
            if (slot == 0) {
                sqlite3_reset(ins);
                sqlite3_clear_bindings(ins);
                sqlite3_bind_int(ins, 1, i);
                sqlite3_bind_text(ins, 3, fisier.c_str(), -1, SQLITE_STATIC);
                articol.clear();
            }
            articol += std::to_string(i) + ";";
            const int b = 4 + slot * 8;
            sqlite3_bind_double(ins, b, sadtext::pret(i));
            sqlite3_bind_double(ins, b + 1, sadtext::valoare(i));
            sqlite3_bind_double(ins, b + 2, sadtext::valoare(i));
            sqlite3_bind_text(ins, b + 3, descrieri[std::size_t(i - 1)].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, b + 4, sadtext::pret(i) * 4.975);
            sqlite3_bind_text(ins, b + 5, "EUR", -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, b + 6, 4.975);
            sqlite3_bind_int(ins, b + 7, 1);
            if (slot == 2 || i == n) {
                sqlite3_bind_text(ins, 2, articol.c_str(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(ins), db, "Articole_3");
            }
        }
        sqlite3_finalize(ins);
        exec(db, "COMMIT");
    }
    sqlite3_close(db);
}

BENCHMARK(BM_Baseline_SqliteApi)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_NoPainting)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Painted)->Arg(4)->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond);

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
    const double base999 = t("BM_Baseline_SqliteApi/999");
    const double plain99 = t("BM_Import_NoPainting/99"), plain999 = t("BM_Import_NoPainting/999");
    const double painted999 = t("BM_Import_Painted/999");
    int status = 0;
    if (base999 > 0 && plain999 > 0) {
        const double ratio = plain999 / base999;
        std::printf("\n999 articles without painting / baseline: %.2f (at most 5)\n", ratio);
        status |= ratio > 5;
        // The wall time holds the commit's wait for the disk, which both pay;
        // the processor time shows the import's own work against the bare API.
        const double cpuBase = collector.cpu["BM_Baseline_SqliteApi/999"];
        if (cpuBase > 0)
            std::printf("the same in processor time: %.2f\n", collector.cpu["BM_Import_NoPainting/999"] / cpuBase);
    }
    if (plain99 > 0 && plain999 > 0) {
        const double growth = plain999 / plain99;
        std::printf("999 / 99 articles without painting: %.2f (at most 12)\n", growth);
        status |= growth > 12;
    }
    if (painted999 > 0 && plain999 > 0)
        std::printf("999 articles with painting: %.1f ms, %.2f times the import without painting\n", painted999,
                    painted999 / plain999);
    for (const char *name : {"BM_Import_Painted/4", "BM_Import_Painted/99", "BM_Import_Painted/999"}) {
        auto &c = collector.counters[name];
        if (c.empty())
            continue;
        std::printf("%s: %.0f steps, %.3f label repaints and %.3f bar repaints per step\n", name, c["steps"],
                    c["label_paints_per_step"], c["bar_paints_per_step"]);
        status |= c["label_paints_per_step"] > 1.0 || c["bar_paints_per_step"] > 1.0;
    }
    benchmark::Shutdown();
    return status;
}
