// What the start-up costs up to the end of its settings, margins and
// separator steps, against the least any start-up must do: open the three
// databases with a first read each and read the margins file. Main must stay
// within 3 times that, in processor time, the median of pairs run in turns.
// The loop times below are shown but not judged: a loop of the baseline alone
// runs warmer than one call between two starts, and a shared machine changes
// between one loop and the next. What Main does beyond the baseline: it
// checks every page of date.mdb and that it holds the DVV tables, reads the
// six settings one by one, reads and sets the registry records and looks for
// files an interrupted replacement left. Both run on a copy of the delivered
// data folder; the registry store lives in a temporary home.
#include "bench/BenchSupport.h"
#include "common/Eroare.h"
#include "common/EU_Registrii_Operatii.h"
#include "common/Globale.h"
#include "common/Registrii_Setatri_Default.h"
#include "common/Setare_Pagini.h"
#include "common/Setare_Printer.h"
#include "common/Setari_Valori.h"
#include "platform/Forms.h"
#include "platform/ProgramFolder.h"
#include "platform/RegistryStore.h"
#include "shell/Pornire.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The root of the copied data; the lock file lies in it too.
QTemporaryDir *programFolder = nullptr;

// Copies a folder with its subfolders and hidden files, stopping at the first failure with what
// was copied so far left in place. Leaving out the dot entries keeps the recursion from going
// round in the same folder or up into its parent.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + '/' + entry.fileName();
        // A folder recurses, a file is copied. QFile::copy refuses to overwrite, so the target has
        // to be a fresh folder.
        if (entry.isDir() ? !copyTree(entry.absoluteFilePath(), target) : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
        // The copy takes over the permissions of its source. From a read-only installation the
        // databases could otherwise not be opened for writing.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

bool prepare()
{
    programFolder = new QTemporaryDir;
    const QString delivered = QCoreApplication::applicationDirPath() + "/System";
    if (!copyTree(delivered, programFolder->path() + "/System")) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(delivered));
        return false;
    }
    platform::ProgramFolder::setForTests(programFolder->path());
    // The printers of the machine would make the figure the machine's.
    setPrintersForTests(QStringList());
    return true;
}

// What Main leaves open, so that it can start again.
void afterMain()
{
    Conexiune_Principala.close();
    Pornire::releaseInstanceLock();
}

void BM_Main(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        afterMain();
        state.ResumeTiming();
        if (!Main())
            state.SkipWithError("Main ended the program");
    }
    if (QFile::exists(Cale_Jurnal()))
        state.SkipWithError("a start-up step failed: see System/erori.txt");
    afterMain();
}

// SQLite reads nothing of the file when it opens it; the count over sqlite_master forces the
// header and the schema to be read, which makes this a real first read.
void openWithFirstRead(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_ROW)
        std::abort();
    benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void direct()
{
    const QString base = platform::ProgramFolder::file("System/DataBase/");
    openWithFirstRead(base + "date.mdb");
    openWithFirstRead(base + "settings.mdb");
    openWithFirstRead(base + "Pozitionare.mdb");
    QFile file(platform::ProgramFolder::file("System/pagini.ini"));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    benchmark::DoNotOptimize(file.readAll());
}

void BM_Direct(benchmark::State &state)
{
    for (auto _ : state)
        direct();
}

// Where Main's time goes.
void BM_RegistryRecords(benchmark::State &state)
{
    for (auto _ : state) {
        Seteaza_Hirtie_A4(2);
        Incarca_Date_Furnizor();
        Scrie_Setari_Registru();
    }
}

void BM_SharedConnection(benchmark::State &state)
{
    const QString path = platform::ProgramFolder::file("System/DataBase/date.mdb");
    for (auto _ : state) {
        Conexiune_Principala.open(path);
        // Only the opening is measured; closing is needed before the next open but is kept off the
        // clock.
        state.PauseTiming();
        Conexiune_Principala.close();
        state.ResumeTiming();
    }
}

void BM_Settings(benchmark::State &state)
{
    for (auto _ : state)
        Incarca_Setari();
}

void BM_Margins(benchmark::State &state)
{
    for (auto _ : state)
        Citeste_Margini_DVV();
}

// Benchmarks run in the order they are registered here, unless options change it.
BENCHMARK(BM_Direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Main)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SharedConnection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Margins)->Unit(benchmark::kMicrosecond);

// Main against the direct baseline, in pairs run in turns.
double startupRatio(int pairs)
{
    const double ratio = bench::pairedRatio(pairs, direct, [] { return Main() && !QFile::exists(Cale_Jurnal()); },
                                            afterMain);
    afterMain();
    return ratio;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (!prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::Limits limits;
    limits.check("start-up through step 12 of Main / opening the three databases and reading the margins file "
                 "directly, processor time, median of 301 pairs",
                 startupRatio(301), 3.0);
    platform::Forms::destroyAll();
    return limits.status();
}
