// The peak memory of one SAD import, against the size of the text imported:
// whatever the text, the import's peak stays under ten times its size. Each
// case runs in a process of its own, as the import window runs it (the file
// read whole, the progress window shown and painted, the rows written to a
// copy of the delivered date.mdb). The figure is the peak resident size during
// the import less the resident size just before it, after a small import has
// already brought in the code, the fonts and the database's caches: what the
// import itself costs. The cases:
//   - the 999-article SAD (1 MB), written;
//   - 16 MiB of line feeds, the most lines a text the import takes can have
//     (read to its end, then refused as no SAD);
//   - 16 MiB with the first page's start markers at the top, the end markers
//     at the bottom and 8 million one-character lines between, refused when
//     its first box passes what a box holds;
//   - 16 MiB of article lines as short as they come (a quarter of a million
//     articles), written.
// Each line says "<case>: <peak> MB (limit <ten times the size> MB)", and the
// program fails when a figure is above its limit, or when a case ends other
// than as said above.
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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using sad_import::Rezultat_Import;

struct Case {
    const char *name;
    const char *what;
    Rezultat_Import::Stare expected;
    long long expectedNumber;   // the failure's number when refused
};

const Case kCases[] = {
    {"sad999", "999-article SAD", Rezultat_Import::Stare::Scris, 0},
    {"linefeeds16", "16 MiB of line feeds", Rezultat_Import::Stare::Esuat, sad_import::Cod_Eroare::Nu_Este_SAD},
    {"sandwich16", "16 MiB, first-page markers 8 million lines apart", Rezultat_Import::Stare::Esuat,
     sad_import::Cod_Eroare::Caseta_Prea_Mare},
    {"articles16", "16 MiB of article lines", Rezultat_Import::Stare::Scris, 0},
};

QByteArray contents(const QString &name)
{
    const qsizetype most = sad_import::Marime_Maxima_SAD;
    if (name == QLatin1String("sad999"))
        return sadtext::sad(999);
    if (name == QLatin1String("sandwich16"))
        return sadtext::sandwich(int((most - 1024) / 2));
    if (name == QLatin1String("articles16"))
        return sadtext::articoleDense(most);
    return QByteArray(most, '\n');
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

Rezultat_Import import(platform::Connection &db, const QString &path)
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
    Rezultat_Import r =
        sad_import::Importa_SAD(db, std::get<QByteArray>(bytes), QStringLiteral("sad.txt"), setari, bara);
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
    if (import(db, warm).stare != Rezultat_Import::Stare::Scris)
        return 1;

    const long before = statusKb("VmRSS");
    if (before < 0 || !resetPeak()) {
        std::fprintf(stderr, "no /proc/self/status or clear_refs\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const Rezultat_Import r = import(db, file);
    const qint64 ms = t.elapsed();
    const long peak = statusKb("VmHWM");
    std::printf("%lld %ld %ld %d %lld %d %lld\n", static_cast<long long>(size), before, peak, int(r.stare),
                r.eroare.numar, r.articole, static_cast<long long>(ms));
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

    bench::Limits limits;
    bool outcomes = true;
    for (const Case &c : kCases) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case=") + QLatin1String(c.name)});
        const QList<QByteArray> f = child.waitForFinished(600000) && child.exitCode() == 0
                                        ? child.readAllStandardOutput().trimmed().split(' ')
                                        : QList<QByteArray>();
        if (f.size() != 7) {
            std::fprintf(stderr, "%s: the measuring process failed: %s\n", c.name,
                         child.readAllStandardError().constData());
            limits.check(c.what, 0, 0, 1, " MB");
            continue;
        }
        const double fileMb = f[0].toDouble() / (1024.0 * 1024.0);
        const double importMb = (f[2].toDouble() - f[1].toDouble()) / 1024.0;
        const auto stare = Rezultat_Import::Stare(f[3].toInt());
        std::printf("%s: %.1f MB of text, %s (%s articles) in %s ms\n", c.what, fileMb,
                    stare == Rezultat_Import::Stare::Scris ? "written" : qPrintable("refused, " + f[4]),
                    f[5].constData(), f[6].constData());
        if (stare != c.expected || (stare == Rezultat_Import::Stare::Esuat && f[4].toLongLong() != c.expectedNumber)) {
            std::printf("%s: the import did not end as it should\n", c.what);
            outcomes = false;
        }
        limits.check(std::string(c.what) + ", peak memory of the import (limit: ten times the text)", importMb,
                     10 * fileMb, 1, " MB");
    }
    return limits.status() | (outcomes ? 0 : 1);
}
