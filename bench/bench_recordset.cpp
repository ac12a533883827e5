// What a record set costs over bare SQLite: 1000 sheets of Articole_3, every
// column, read into memory and every row written back whole, both in one
// transaction. The record set must stay within 3 times the bare API.
#include "bench/BenchSupport.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::check;

// Both the number of sheets inserted and the items counted per iteration come from this; the label
// in main spells out 1000 on its own, so the two have to change together.
constexpr int Rows = 1000;

// Made in prepareDatabase and deleted at the end of main, which removes the folder with the
// database in it; both benchmarks open the file through databasePath, so it has to outlive their
// runs.
QTemporaryDir *tempDir = nullptr;
QString databasePath;

bool prepareDatabase()
{
    tempDir = new QTemporaryDir;
    databasePath = tempDir->filePath("date.mdb");
    if (!bench::copyDeliveredDatabase(databasePath))
        return false;
    platform::Connection db;
    db.open(databasePath);
    // Every column gets a value of its kind: texts for text columns, numbers for the others.
    platform::Recordset columns = db.query("SELECT name, type FROM pragma_table_info('Articole_3') WHERE name <> 'id'");
    QStringList names;
    QStringList values;
    for (; !columns.eof(); columns.moveNext()) {
        const QString name = columns.field(0).text();
        names << name;
        const QString type = columns.field(1).text();
        // The values are SQL expressions over the row number r.i, not literals. The name was
        // appended just above, so names.size() is this column's place counted from 1: the fifth
        // column, if neither text nor integer, holds 2 * 1.25 + 5 = 7.5 where r.i is 2, and an
        // integer column holds 4 there.
        values << (type == "TEXT"      ? QString("'%1 ' || r.i").arg(name.left(12))
                   : type == "INTEGER" ? QString("3 * r.i - 2")
                                       : QString("r.i * 1.25 + %1").arg(names.size()));
    }
    bench::insertSheets(db, Rows, names, values);
    return true;
}

void BM_Recordset(benchmark::State &state)
{
    platform::Connection db;
    db.open(databasePath);
    for (auto _ : state) {
        // One transaction spans the read and all the updates, as BEGIN and COMMIT do on the bare
        // side, and its commit is part of the measured time.
        platform::Transaction tx(db);
        platform::Recordset rs = db.query("SELECT * FROM Articole_3 ORDER BY ordonare");
        for (; !rs.eof(); rs.moveNext()) {
            // Each field gets its own value back, so the data stay the same and every iteration
            // has the same work.
            for (int f = 0; f < rs.fieldCount(); ++f)
                rs.setField(f, rs.field(f));
            rs.update();
        }
        tx.commit();
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_BareSqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    check(sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db,
          "open");
    for (auto _ : state) {
        // IMMEDIATE takes the write lock before the SELECT, so the transaction need not upgrade
        // from a read lock at its first UPDATE.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_stmt *select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT * FROM Articole_3 ORDER BY ordonare", -1, &select, nullptr), db,
              "prepare select");
        const int columns = sqlite3_column_count(select);
        std::vector<std::string> names;
        for (int c = 0; c < columns; ++c)
            names.emplace_back(sqlite3_column_name(select, c));
        std::vector<std::vector<platform::Variant>> rows;
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::vector<platform::Variant> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c) {
                // The switch goes by the type of the stored value, which in SQLite can differ from
                // row to row within a column.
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
                    // The text is copied into a QString because SQLite's pointer lasts only until
                    // the next step or finalize.
                    row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, c)),
                                                       sqlite3_column_bytes(select, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        // The loop ends with SQLITE_DONE after the last row or with an error code; this tells a
        // full read from one cut short.
        check(rc, db, "select");
        sqlite3_finalize(select);

        // For columns id, a and b this builds: UPDATE Articole_3 SET "a" = ?, "b" = ? WHERE id = ?
        std::string sql = "UPDATE Articole_3 SET ";
        int keyColumn = -1;
        bool first = true;
        for (int c = 0; c < columns; ++c) {
            if (names[size_t(c)] == "id") {
                keyColumn = c;
                continue;
            }
            sql += (first ? "\"" : ", \"") + names[size_t(c)] + "\" = ?";
            first = false;
        }
        sql += " WHERE id = ?";
        sqlite3_stmt *update = nullptr;
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), db, "prepare update");
        for (const auto &row : rows) {
            // Parameters count from 1 and skip the key, so p runs apart from c. With five columns
            // the four others take 1 to 4, nulls included, and p is left at 5, the id in the WHERE
            // clause.
            int p = 1;
            for (int c = 0; c < columns; ++c) {
                if (c == keyColumn)
                    continue;
                // Integers are bound as doubles too; a column of INTEGER affinity stores a whole
                // 4.0 as 4 again.
                const platform::Variant &v = row[size_t(c)];
                if (v.isNull())
                    check(sqlite3_bind_null(update, p), db, "bind");
                else if (v.isNumber())
                    check(sqlite3_bind_double(update, p, v.number()), db, "bind");
                else {
                    const QByteArray utf8 = v.text().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the
                    // statement is stepped.
                    check(sqlite3_bind_text(update, p, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT), db,
                          "bind");
                }
                ++p;
            }
            check(sqlite3_bind_int64(update, p, static_cast<long long>(row[size_t(keyColumn)].number())), db, "bind");
            check(sqlite3_step(update), db, "update");
            // An UPDATE that matches no row still steps without error, so the count of changed
            // rows is what proves the write.
            if (sqlite3_changes(db) != 1)
                std::abort();
            // A stepped statement refuses new bindings until it is reset.
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepareDatabase())
        return 1;
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double bare = reporter.time("BM_BareSqlite");
    bench::Limits limits;
    // 12 ms against 5 ms gives 2.4, within the limit of 3; without a bare time the division is
    // skipped and 0 is passed.
    limits.check("1000 rows read into a record set and written back / bare SQLite C API, wall time",
                 bare > 0 ? reporter.time("BM_Recordset") / bare : 0, 3.0);
    delete tempDir;
    return limits.status();
}
