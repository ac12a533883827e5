// Paging through a long DVV in the sheets editor: 333 sheets (999 articles),
// one box edited on every sheet, then PageDown (PageUp on the way back). One
// iteration is the move with the write-back of the sheet it leaves and the
// showing of the next one. It must stay within 3 times what bare SQLite takes
// to update that one column of the row and to read the 80-odd columns of the
// next row.
#include "bench/BenchSupport.h"
#include "common/Globale.h"
#include "editing/Frm_Pagini_Restul.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::check;

constexpr int Sheets = 333;

QTemporaryDir *tempDir = nullptr;
QString databasePath;

// Any dialog here means that something failed: stop rather than wait for a click.
class NoDialogs : public platform::DialogAnswerer {
public:
    platform::DialogAnswer answer(const platform::DialogRequest &request) override
    {
        std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(request.text));
        std::abort();
    }
};

bool prepareDatabase()
{
    tempDir = new QTemporaryDir;
    databasePath = tempDir->filePath("date.mdb");
    if (!bench::copyDeliveredDatabase(databasePath))
        return false;
    platform::Connection db;
    db.open(databasePath);
    // Every column of every sheet holds a value of its kind, different from
    // sheet to sheet, so that every box changes its text on every move.
    platform::Recordset columns =
        db.query("SELECT name, type FROM pragma_table_info('Articole_3') WHERE name NOT IN ('id', 'ordonare', 'articol')");
    QStringList names{"ordonare", "articol"};
    QStringList values{"3 * r.i - 2", "(3 * r.i - 2) || ';' || (3 * r.i - 1) || ';' || (3 * r.i) || ';'"};
    for (; !columns.eof(); columns.moveNext()) {
        const QString name = columns.field(0).text();
        names << name;
        const QString type = columns.field(1).text();
        values << (type == "TEXT" ? QString("'%1 ' || r.i").arg(name.left(12))
                                  : QString("r.i * 1.25 + %1").arg(names.size()));
    }
    bench::insertSheets(db, Sheets, names, values);
    return true;
}

void pressKey(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The user's round: edit a box, PageDown to the last sheet, then PageUp back.
void editorRound(benchmark::State &state, bool paint)
{
    Conexiune_Principala.open(databasePath);
    auto *w = platform::Forms::get<Frm_Pagini_Restul>();
    w->showModeless();
    QApplication::processEvents();
    QLineEdit *box = w->Curs_factura[0];
    int position = 1;
    int direction = 1;
    long long n = 0;
    for (auto _ : state) {
        box->setText(QString::number(++n));
        if ((direction > 0 && position == Sheets) || (direction < 0 && position == 1))
            direction = -direction;
        pressKey(box, direction > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        position += direction;
        if (paint)
            QApplication::processEvents();
    }
    if (w->Label5->text() != QString("%1 of %2").arg(position).arg(Sheets)) {
        std::fprintf(stderr, "the editor is on %s, expected sheet %d\n", qPrintable(w->Label5->text()), position);
        std::abort();
    }
    platform::Forms::unload(w);
    platform::Forms::destroyUnloaded();
    Conexiune_Principala.close();
}

void BM_SheetsEditorPageKey(benchmark::State &state) { editorRound(state, false); }
void BM_SheetsEditorPageKeyPainted(benchmark::State &state) { editorRound(state, true); }

// The bare side of the comparison, opened through the C API on its own
// connection: the sheets' keys in their order, the write of the edited column
// by key (`updateSql`) and the read of a whole row by key.
struct Bare {
    explicit Bare(const char *updateSql)
    {
        check(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db,
              "open");
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT id FROM Articole_3", -1, &st, nullptr), db, "prepare keys");
        while (sqlite3_step(st) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        check(sqlite3_prepare_v2(db, updateSql, -1, &update, nullptr), db, "prepare update");
        check(sqlite3_prepare_v2(db, "SELECT * FROM Articole_3 WHERE id = ?", -1, &select, nullptr), db,
              "prepare select");
    }
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;
    ~Bare() { close(); }
    void close()
    {
        sqlite3_finalize(update);
        sqlite3_finalize(select);
        sqlite3_close(db);
        update = select = nullptr;
        db = nullptr;
    }

    sqlite3 *db = nullptr;
    std::vector<long long> keys;
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *select = nullptr;
};

// The same work with nothing but SQLite: the edited column written to the row
// left (one statement, committed on its own as the editor's is), then every
// column of the next row read into values.
void BM_BareSqliteUpdateAndRead(benchmark::State &state)
{
    Bare bare("UPDATE Articole_3 SET Val_Fact_Curs_1 = ? WHERE id = ?");
    sqlite3 *db = bare.db;
    const std::vector<long long> &keys = bare.keys;
    sqlite3_stmt *update = bare.update;
    sqlite3_stmt *select = bare.select;
    int position = 1;
    int direction = 1;
    long long n = 0;
    for (auto _ : state) {
        check(sqlite3_bind_double(update, 1, double(++n)), db, "bind");
        check(sqlite3_bind_int64(update, 2, keys[size_t(position - 1)]), db, "bind");
        check(sqlite3_step(update), db, "update");
        if (sqlite3_changes(db) != 1)
            std::abort();
        sqlite3_reset(update);
        if ((direction > 0 && position == Sheets) || (direction < 0 && position == 1))
            direction = -direction;
        position += direction;
        check(sqlite3_bind_int64(select, 1, keys[size_t(position - 1)]), db, "bind");
        check(sqlite3_step(select), db, "select");
        const int columns = sqlite3_column_count(select);
        std::vector<platform::Variant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(select, c)) {
            case SQLITE_NULL:
                row.push_back(platform::Variant::null());
                break;
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<long long>(sqlite3_column_int64(select, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(select, c));
                break;
            default:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, c)),
                                                   sqlite3_column_bytes(select, c)));
            }
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(row.data());
    }
    bare.close();
}

BENCHMARK(BM_SheetsEditorPageKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetsEditorPageKeyPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteUpdateAndRead)->Unit(benchmark::kMicrosecond);

// The two measured in turns, move by move over two full rounds, so that the
// disk's changing load (each step waits for its own sync) falls on both alike;
// the medians are compared.
struct Medians {
    double editor = 0;
    double bare = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

Medians interleaved()
{
    Conexiune_Principala.open(databasePath);
    auto *w = platform::Forms::get<Frm_Pagini_Restul>();
    w->showModeless();
    QApplication::processEvents();
    QLineEdit *box = w->Curs_factura[0];

    Bare bare("UPDATE Articole_3 SET Val_Fact_Curs_2 = ? WHERE id = ?");
    sqlite3 *db = bare.db;
    const std::vector<long long> &keys = bare.keys;
    sqlite3_stmt *update = bare.update;
    sqlite3_stmt *select = bare.select;

    std::vector<double> editorTimes, bareTimes;
    int position = 1;
    int direction = 1;
    long long n = 0;
    using clock = std::chrono::steady_clock;
    for (int step = 0; step < 4 * (Sheets - 1); ++step) {
        if ((direction > 0 && position == Sheets) || (direction < 0 && position == 1))
            direction = -direction;
        const int next = position + direction;

        const auto t0 = clock::now();
        box->setText(QString::number(++n));
        pressKey(box, direction > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        const auto t1 = clock::now();

        check(sqlite3_bind_double(update, 1, double(n)), db, "bind");
        check(sqlite3_bind_int64(update, 2, keys[size_t(position - 1)]), db, "bind");
        check(sqlite3_step(update), db, "update");
        sqlite3_reset(update);
        check(sqlite3_bind_int64(select, 1, keys[size_t(next - 1)]), db, "bind");
        check(sqlite3_step(select), db, "select");
        std::vector<platform::Variant> row;
        for (int c = 0; c < sqlite3_column_count(select); ++c) {
            switch (sqlite3_column_type(select, c)) {
            case SQLITE_NULL:
                row.push_back(platform::Variant::null());
                break;
            case SQLITE_FLOAT:
            case SQLITE_INTEGER:
                row.emplace_back(sqlite3_column_double(select, c));
                break;
            default:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, c)),
                                                   sqlite3_column_bytes(select, c)));
            }
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(row.data());
        const auto t2 = clock::now();

        editorTimes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareTimes.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        position = next;
    }
    bare.close();
    platform::Forms::unload(w);
    platform::Forms::destroyUnloaded();
    Conexiune_Principala.close();
    return {median(editorTimes), median(bareTimes)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::Dialogs::setAnswerer(std::make_shared<NoDialogs>());
    benchmark::Initialize(&argc, argv);
    if (!prepareDatabase())
        return 1;
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double editor = reporter.time("BM_SheetsEditorPageKey"), bare = reporter.time("BM_BareSqliteUpdateAndRead");
    if (editor > 0 && bare > 0)
        std::printf("Averages: sheets editor page key / bare SQLite update and read: %.2f; in processor time: %.2f\n",
                    editor / bare, reporter.cpu["BM_SheetsEditorPageKey"] / reporter.cpu["BM_BareSqliteUpdateAndRead"]);
    // The figure that counts: measured in turns, so that both meet the same disk.
    const Medians m = interleaved();
    std::printf("Move with write-back, median over %d moves: editor %.0f us, bare SQLite %.0f us\n", 4 * (Sheets - 1),
                m.editor, m.bare);
    bench::Limits limits;
    limits.check("page-key move with the write-back of one sheet of 333 / bare SQLite update and read, median of "
                 + std::to_string(4 * (Sheets - 1)) + " moves",
                 m.bare > 0 ? m.editor / m.bare : 0, 3.0);
    platform::Forms::destroyAll();
    delete tempDir;
    return limits.status();
}
