// Printing the complementary pages of a 999-article DVV (333 sheets) in layout
// 0 to a PDF file, through the program's own procedure, against a baseline
// that paints the same texts, in the sizes the print chose for them, and the
// same lines with bare QPainter straight into a PDF, the texts formatted
// beforehand. Every sheet's first description is too long for its box in the
// layout's font, so the print's shrink to fit is in what is measured.
//
// Checked, one line each, and the exit status is 1 when one is above its limit:
//   - the print's processor time over the baseline's, the median of
//     interleaved pairs: at most 1.10;
//   - the print's wall-clock time over the baseline's (the benchmarks' own
//     runs, 2 s of each whatever --benchmark_min_time says), which adds the
//     writing of the files: at most 2;
//   - the processor time per sheet of a print of 333 sheets over that of a
//     print of 33, the median of interleaved pairs: at most 1 (the print is
//     linear in its pages);
//   - the process's peak memory (VmHWM) after every run: at most 200 MB.
#include "bench/BenchSupport.h"
#include "common/Globale.h"
#include "platform/Database.h"
#include "platform/DataReport.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Recordset.h"
#include "platform/ReportLayout.h"
#include "platform/UserLocale.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSheets = 333;
constexpr int kFewSheets = 33;
constexpr int kPairs = 15;

// Copies a folder with its subfolders and stops at the first failure. `QFile::copy` does not
// overwrite, so the target must not hold these files yet.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + e.fileName();
        // True means failure in both cases: a folder is copied by recursion, a file directly.
        if (e.isDir() ? !copyTree(e.absoluteFilePath(), target) : !QFile::copy(e.absoluteFilePath(), target))
            return false;
        // A copy takes over the permissions of its source, which may be read-only, and the
        // database is written to afterwards.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

// A program folder with `sheets` full sheets: every article with its
// description, invoice value and all four value elements. The first article
// of a sheet has a description in capitals as long as the column takes (255
// characters), which its box (five lines of 8.25 pt) holds only in a smaller
// font.
std::unique_ptr<QTemporaryDir> prepare(int sheets)
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!copyTree(QCoreApplication::applicationDirPath() + "/System", folder->path() + "/System")) {
        std::fprintf(stderr, "cannot copy the System folder\n");
        std::exit(1);
    }
    platform::Connection db;
    db.open(folder->path() + "/System/DataBase/date.mdb");
    QStringList names = {"ordonare", "articol"};
    QStringList values = {"3 * r.i - 2", "(3 * r.i - 2) || ';' || (3 * r.i - 1) || ';' || (3 * r.i) || ';'"};
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        auto add = [&](const QString &name, const QString &value) { names << name + s; values << value; };
        add("Descriere_articol_",
            n == 1 ? "'RULMENTI RADIALI CU BILE, CU UN SINGUR RAND, DIAMETRU EXTERIOR PANA LA 30 MM, DIN OTEL "
                     "CROMAT, CU DOUA CAPACE DE PROTECTIE, UNGERE PERMANENTA, JOC RADIAL NORMAL, CLASA P0, PENTRU "
                     "MOTOARE ELECTRICE SI POMPE, IN CUTII DE 50 BUC., CONFORM FACTURII, ART. ' || r.i"
                   : "'Rulmenti radiali cu bile, cu un singur rand, diametru exterior pana la 30 mm, art. ' || r.i");
        add("Valoare_Statistica_", QString("r.i * 13.37 + %1").arg(n));
        add("Val_Fact_Suma_Valuta_", QString("r.i * 2.5 + %1").arg(n));
        add("Val_Fact_Moneda_", "'EUR'");
        add("Val_Fact_Curs_", "4.9741");
        add("Val_Fact_Rata_", "1");
        add("Val_Fact_Suma_Lei_", QString("r.i * 12.43 + %1").arg(n));
        for (const char *e : {"Incarc_Ext_", "Asig_Ext_", "Alte_Cost_", "Deduceri_"}) {
            const QString stem = QString::fromLatin1(e);
            add((stem == "Asig_Ext_" ? QString("Asig_") : stem) + "Suma_Valuta_", "r.i * 0.75 + 1");
            add(stem + "Moneda_", "'USD'");
            add(stem + "Curs_", "4.5612");
            add(stem + "Rata_", "1");
            add(stem + "Suma_Lei_", "r.i * 3.42 + 4.56");
        }
    }
    bench::insertSheets(db, sheets, names, values);
    return folder;
}

// Answers the print dialog with a PDF file, so that no one has to click. Another dialog is
// reported on stderr and gets a default answer.
class ToPdf : public platform::DialogAnswerer {
public:
    explicit ToPdf(QString file) : file_(std::move(file)) {}
    platform::DialogAnswer answer(const platform::DialogRequest &request) override
    {
        platform::DialogAnswer a;
        if (request.kind == platform::DialogRequest::Kind::Print)
            a.pdfOutputFile = file_;
        else
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(request.text));
        return a;
    }

private:
    QString file_;
};

// The kernel gives this value in kB, so "VmHWM: 204800 kB" returns 200; `atol` skips the blanks
// and stops at the unit. Returns -1 where the entry cannot be read.
long peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

struct Dvv {
    std::unique_ptr<QTemporaryDir> folder;
    int sheets = 0;
    QString pdf() const { return folder->path() + "/restul.pdf"; }
};

Dvv *many = nullptr;
Dvv *few = nullptr;

// One print of layout 0 through its procedure and the print dialog's PDF
// file; false, said on stderr, when its pages did not come out.
bool print(const Dvv &dvv)
{
    platform::ProgramFolder::setForTests(dvv.folder->path());
    QFile::remove(dvv.pdf());
    auto previous = platform::Dialogs::setAnswerer(std::make_shared<ToPdf>(dvv.pdf()));
    Tipareste_Pagini_Restul_Mod_0();
    platform::Dialogs::setAnswerer(previous);
    if (Rep_DVV_pag_restul_Mod_0().dataSource().rows.size() == std::size_t(dvv.sheets)
        && QFileInfo(dvv.pdf()).size() > 0)
        return true;
    std::fprintf(stderr, "the print of %d sheets did not come out\n", dvv.sheets);
    return false;
}

// What the baseline paints: every text and line of the pages as the print
// laid them out, taken from the layout after its run (bindings, visibility and
// formats as the print left them), the texts formatted beforehand, each in
// the largest quarter point down to 6 that holds it in its box, as the print
// sizes it.
struct Item {
    bool line = false;
    QRectF box;   // twips, from the paper's corner
    QFont font;
    int flags = 0;
    QString text;
};

QFont sized(QFont font, double points)
{
    font.setPixelSize(qRound(points * 20));
    return font;
}

QFont fitted(const QFont &font, double points, const QRectF &box, int flags, const QString &text)
{
    for (double p = points; p >= 6.0; p -= 0.25) {
        const QFont f = sized(font, p);
        const QRectF need = QFontMetricsF(f).boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text);
        if (need.height() <= box.height() + 0.01 && need.width() <= box.width() + 0.01)
            return f;
    }
    return sized(font, points);
}

std::vector<std::vector<Item>> baselinePages()
{
    platform::DataReport &r = Rep_DVV_pag_restul_Mod_0();
    const platform::ReportDataSource &data = r.dataSource();
    const double left = CStinga;
    auto itemsOf = [&](const platform::ReportSection &s, double top, const platform::ReportRow *row) {
        std::vector<Item> out;
        for (int i = 1; i <= s.controlCount(); ++i) {
            const platform::ReportControlDesign &c = s.control(i).state();
            if (!c.visible)
                continue;
            Item it;
            it.box = QRectF(left + c.left, top + c.top, c.width, c.height);
            if (c.kind == platform::ReportControlKind::Line) {
                it.line = true;
            } else {
                QFont font(platform::mappedFontFamily(c.font.family));
                font.setBold(c.font.bold);
                it.flags = Qt::TextWordWrap | (c.alignment == platform::ReportAlignment::Right    ? Qt::AlignRight
                                               : c.alignment == platform::ReportAlignment::Center ? Qt::AlignHCenter
                                                                                                  : Qt::AlignLeft);
                if (c.kind == platform::ReportControlKind::Label) {
                    it.text = c.caption;
                    it.font = sized(font, c.font.pointSize);
                } else {
                    it.text = row && !c.dataField.isEmpty() ? c.dataFormat.apply(row->value(c.dataField)) : QString();
                    it.font = fitted(font, c.font.pointSize, it.box, it.flags, it.text);
                }
            }
            out.push_back(it);
        }
        return out;
    };
    std::vector<std::vector<Item>> pages;
    const double detailTop = CSus + r.section("Section2").height();
    for (const platform::ReportRow &row : data.rows) {
        std::vector<Item> page = itemsOf(r.section("Section2"), CSus, nullptr);
        const std::vector<Item> detail = itemsOf(r.section("Detaliu"), detailTop, &row);
        page.insert(page.end(), detail.begin(), detail.end());
        pages.push_back(std::move(page));
    }
    const std::vector<Item> footer = itemsOf(r.section("Section5"), detailTop + r.section("Detaliu").height(), nullptr);
    pages.back().insert(pages.back().end(), footer.begin(), footer.end());
    return pages;
}

void paintBaseline(const std::vector<std::vector<Item>> &pages, const QString &pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QPen pen(Qt::black);
    pen.setWidthF(15);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        painter.save();
        painter.scale(1200.0 / 1440.0, 1200.0 / 1440.0);   // twips
        for (const Item &it : pages[p]) {
            if (it.line) {
                painter.setPen(pen);
                painter.drawLine(it.box.topLeft(), it.box.bottomRight());
            } else if (!it.text.isEmpty()) {
                painter.setPen(Qt::black);
                painter.setFont(it.font);
                painter.drawText(it.box, it.flags, it.text);
            }
        }
        painter.restore();
    }
    painter.end();
}

const std::vector<std::vector<Item>> &pages()
{
    static const std::vector<std::vector<Item>> p = [] {
        if (!print(*many))
            std::exit(1);
        return baselinePages();
    }();
    return p;
}

QString baselinePdf() { return many->folder->path() + "/baseline.pdf"; }

void BM_PrintLayout0(benchmark::State &state)
{
    for (auto _ : state)
        if (!print(*many))
            state.SkipWithError("the print did not come out");
    state.counters["Pages"] = kSheets;
    state.counters["PdfKB"] = double(QFileInfo(many->pdf()).size() / 1024);
    state.SetItemsProcessed(state.iterations() * kSheets);
}

void BM_BaselinePainter(benchmark::State &state)
{
    for (auto _ : state)
        paintBaseline(pages(), baselinePdf());
    state.counters["Pages"] = double(pages().size());
    state.counters["PdfKB"] = double(QFileInfo(baselinePdf()).size() / 1024);
    state.SetItemsProcessed(state.iterations() * kSheets);
}

// The wall time per iteration of the benchmark whose name begins so; 0 when
// it did not run.
double wallTime(const bench::Collector &collector, const std::string &name)
{
    for (const auto &[run, time] : collector.times)
        if (run.rfind(name + "/", 0) == 0)
            return time;
    return 0;
}

} // namespace

// The order matters: the baseline takes its pages from the report as this print leaves it. Each
// runs for at least 2 seconds, to even out single slow iterations.
BENCHMARK(BM_PrintLayout0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BaselinePainter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UserLocale::setForTests('.');
    CSus = 567, CJos = 567, CStinga = 400, CDreapta = 400;
    ElementeDeValoare = "DA";
    Dvv large{prepare(kSheets), kSheets}, small{prepare(kFewSheets), kFewSheets};
    many = &large;
    few = &small;
    pages();

    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const std::string pairs = std::to_string(kPairs);
    bench::Limits limits;
    limits.check("layout 0, 333 sheets, print / bare QPainter, processor time, median of " + pairs + " pairs",
                 bench::pairedRatio(kPairs, [] { paintBaseline(pages(), baselinePdf()); }, [] { return print(*many); }),
                 1.10);
    const double wallPrint = wallTime(collector, "BM_PrintLayout0"), wallBare = wallTime(collector, "BM_BaselinePainter");
    limits.check("layout 0, 333 sheets, print / bare QPainter, wall clock", wallBare > 0 ? wallPrint / wallBare : 0,
                 2.0);
    bool fewPrinted = true;
    const double growth = bench::pairedRatio(kPairs, [&] { fewPrinted = print(*few) && fewPrinted; },
                                             [] { return print(*many); });
    limits.check("layout 0, processor time per sheet, 333 / 33 sheets, median of " + pairs + " pairs",
                 fewPrinted ? growth * kFewSheets / kSheets : 0, 1.0);
    limits.check("peak memory", double(peakMegabytes()), 200, 0, " MB");
    return limits.status();
}
