// The peak memory of one SAD import: a 999-article SAD, and 16 MB of line
// feeds (a text that holds no SAD, read to its end before it is refused).
// Each import runs in a process of its own, as the import window runs it
// (the file read whole, the progress window shown and painted, the rows
// written to a copy of the delivered date.mdb). The figure is the peak
// resident size during the import less the resident size just before it,
// after a small import has already brought in the code, the fonts and the
// database's caches: what the import itself costs. The limits are about ten
// times the file's size; the program fails when a figure passes its limit.
//
// Run as `make bench` runs every benchmark; its options are accepted and
// ignored. With --case=NAME it measures that one case and prints its figures.
#include "bench/BenchSupport.h"
#include "common/Frm_bara_progres.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/UserLocale.h"
#include "sad_import/SadText.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Case {
    const char *name;
    const char *what;
    double limitMb;
};

const Case kCases[] = {
    {"sad999", "999-article SAD", 60},
    {"linefeeds16", "16 MB of line feeds", 250},
};

QByteArray contents(const QString &name)
{
    if (name == QLatin1String("sad999"))
        return sadtext::sad(999);
    return QByteArray(16 * 1024 * 1024, '\n');
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// From now on the peak counts from the present resident size.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

sad_import::Rezultat_Import import(platform::Connection &db, const QString &path)
{
    const sad_import::Setari_Import setari{false, QStringLiteral("ION POPESCU"), 14};
    Frm_bara_progres *bara = Frm_bara_progres::Arata();
    bara->Pas(QStringLiteral("Se initializeaza ..."), 0);
    bara->Pas(QStringLiteral("Citesc datele ..."), 5);
    const auto bytes = sad_import::Citeste_Fisier_SAD(path);
    if (!std::holds_alternative<QByteArray>(bytes)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    sad_import::Rezultat_Import r = sad_import::Importa_SAD(db, std::get<QByteArray>(bytes),
                                                            QStringLiteral("sad.txt"), setari, bara);
    Frm_bara_progres::Inchide();
    platform::Forms::destroyUnloaded();
    return r;
}

int measure(const QString &name)
{
    platform::UserLocale::setForTests(QLatin1Char('.'));
    QTemporaryDir dir;
    const QString dbPath = dir.path() + QStringLiteral("/date.mdb");
    if (!bench::copyDeliveredDatabase(dbPath))
        return 1;
    const QString warm = dir.path() + QStringLiteral("/sad_4.txt");
    const QString file = dir.path() + QStringLiteral("/") + name + QStringLiteral(".txt");
    for (const auto &[path, bytes] : {std::pair{warm, sadtext::sad(4)}, std::pair{file, contents(name)}}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    const qint64 size = QFileInfo(file).size();
    platform::Connection db;
    db.open(dbPath);
    if (import(db, warm).stare != sad_import::Rezultat_Import::Stare::Scris)
        return 1;

    const long before = statusKb("VmRSS");
    if (before < 0 || !resetPeak()) {
        std::fprintf(stderr, "no /proc/self/status or clear_refs\n");
        return 1;
    }
    const sad_import::Rezultat_Import r = import(db, file);
    const long peak = statusKb("VmHWM");
    std::printf("%s %lld %ld %ld %d %d\n", qPrintable(name), static_cast<long long>(size), before, peak,
                int(r.stare), r.articole);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--case=", 7) == 0)
            return measure(QString::fromLocal8Bit(argv[i] + 7));

    int status = 0;
    std::printf("%-22s %10s %12s %12s %10s  %s\n", "import of", "file MB", "before MB", "peak MB",
                "import MB", "limit");
    for (const Case &c : kCases) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case=") + QLatin1String(c.name)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s: the measuring process failed: %s\n", c.name,
                         child.readAllStandardError().constData());
            status = 1;
            continue;
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 6) {
            status = 1;
            continue;
        }
        const double fileMb = f[1].toDouble() / (1024.0 * 1024.0);
        const double beforeMb = f[2].toDouble() / 1024.0, peakMb = f[3].toDouble() / 1024.0;
        const double importMb = peakMb - beforeMb;
        std::printf("%-22s %10.1f %12.1f %12.1f %10.1f  %.0f MB (%s, %s articles)\n", c.what, fileMb, beforeMb,
                    peakMb, importMb, c.limitMb, f[4] == "0" ? "written" : "not written", f[5].constData());
        status |= importMb > c.limitMb;
    }
    return status;
}
