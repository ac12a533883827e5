#pragma once
// What the benchmarks share: a writable copy of the delivered date.mdb, a long
// DVV's sheets made in one statement, the check of a bare SQLite call, a
// reporter that keeps every run's figures for the summary each program prints
// at the end, a ratio measured in pairs run in turns, and the figures each
// program checks against its limits.
#include "platform/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Copies the delivered date.mdb beside the program to `to` and makes the copy
// writable (the delivered file may be read-only); false, said on stderr, when
// the copy fails.
inline bool copyDeliveredDatabase(const QString &to)
{
    const QString delivered = QCoreApplication::applicationDirPath() + QStringLiteral("/System/DataBase/date.mdb");
    if (!QFile::copy(delivered, to)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(delivered));
        return false;
    }
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    return true;
}

// Adds `count` sheets to Articole_3 in one transaction: sheet i (1 to count)
// gets in each column of `names` the SQL expression at the same place of
// `values`, written in r.i.
inline void insertSheets(platform::Connection &db, int count, const QStringList &names, const QStringList &values)
{
    platform::Transaction tx(db);
    db.execute(QString("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < %1) "
                       "INSERT INTO Articole_3 (%2) SELECT %3 FROM r")
                   .arg(count)
                   .arg(names.join(", "), values.join(", ")));
    tx.commit();
}

// A bare SQLite call that fails ends the program: a baseline that skipped a
// statement would make every ratio a lie.
inline void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Keeps, by benchmark name, the time per iteration (wall and processor) and
// the counters of every run that ended without an error.
class Collector : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: make bench's log and README's figures are
    // read as plain text.
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
                for (const auto &[name, counter] : r.counters)
                    counters[r.benchmark_name()][name] = counter.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // The wall time per iteration of a run; 0 when it did not run.
    double time(const std::string &name) const
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> times, cpu;
    std::map<std::string, std::map<std::string, double>> counters;
};

// The processor time of the whole process so far, in seconds.
inline double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs `baseline` and then `measured`, `pairs` times in turns, and gives the
// median over the pairs of measured's processor time over baseline's: the two
// halves of a pair meet the same machine, which a shared one changes from one
// second to the next. `between` runs untimed after each pair (to put back what
// a run changed). One pair runs first untimed, so that neither side pays for
// what the other warmed up. 0 when `measured` returns false: a run that failed
// must not pass for a fast one.
inline double pairedRatio(int pairs, const std::function<void()> &baseline, const std::function<bool()> &measured,
                          const std::function<void()> &between = {})
{
    std::vector<double> ratios;
    for (int i = 0; i <= pairs; ++i) {
        const double t0 = processorSeconds();
        baseline();
        const double t1 = processorSeconds();
        const bool ok = measured();
        const double t2 = processorSeconds();
        if (!ok)
            return 0;
        if (between)
            between();
        if (i > 0 && t1 > t0)
            ratios.push_back((t2 - t1) / (t1 - t0));
    }
    if (ratios.empty())
        return 0;
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
}

// The figures a benchmark checks. Each goes out on a line of its own,
// "<what>: <figure> (limit <limit>)", and status() is 1 when any of them is
// above its limit, or when a figure could not be measured at all (a run that
// failed must not pass for a fast one).
class Limits {
public:
    // `decimals` and `unit` only shape the line ("2.31", "38 MB").
    void check(const std::string &what, double figure, double limit, int decimals = 2, const char *unit = "")
    {
        const bool measured = figure > 0;
        std::printf("%s: %.*f%s (limit %.*f%s)%s\n", what.c_str(), decimals, figure, unit, decimals, limit, unit,
                    measured ? (figure > limit ? "  ABOVE THE LIMIT" : "") : "  NOT MEASURED");
        std::fflush(stdout);
        if (!measured || figure > limit)
            failed_ = true;
    }
    int status() const { return failed_ ? 1 : 0; }

private:
    bool failed_ = false;
};

} // namespace bench
