// Printing the complementary pages of a 999-article DVV (333 sheets) in layout
// 0 to a PDF file, against a baseline that paints the same texts and lines with
// QPainter straight into a PDF. The print must stay within 2 times the baseline
// and below 200 MB of peak memory (the counter PeakMB, VmHWM of the process).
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
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextOption>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Sheets = 333;

QTemporaryDir *folder = nullptr;

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + e.fileName();
        if (e.isDir() ? !copyTree(e.absoluteFilePath(), target) : !QFile::copy(e.absoluteFilePath(), target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

// A program folder with 333 full sheets: every article with its description,
// invoice value and all four value elements.
bool prepare()
{
    folder = new QTemporaryDir;
    if (!copyTree(QCoreApplication::applicationDirPath() + "/System", folder->path() + "/System")) {
        std::fprintf(stderr, "cannot copy the System folder\n");
        return false;
    }
    platform::ProgramFolder::setForTests(folder->path());
    platform::Connection db;
    db.open(folder->path() + "/System/DataBase/date.mdb");
    QStringList names = {"ordonare", "articol"};
    QStringList values = {"3 * r.i - 2", "(3 * r.i - 2) || ';' || (3 * r.i - 1) || ';' || (3 * r.i) || ';'"};
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        auto add = [&](const QString &name, const QString &value) { names << name + s; values << value; };
        add("Descriere_articol_", "'Rulmenti radiali cu bile, cu un singur rand, diametru exterior pana la 30 mm, art. ' || r.i");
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
    bench::insertSheets(db, Sheets, names, values);
    CSus = 567, CJos = 567, CStinga = 400, CDreapta = 400;
    ElementeDeValoare = "DA";
    return true;
}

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

long peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

void BM_PrintLayout0(benchmark::State &state)
{
    const QString pdf = folder->path() + "/restul.pdf";
    auto previous = platform::Dialogs::setAnswerer(std::make_shared<ToPdf>(pdf));
    for (auto _ : state) {
        Tipareste_Pagini_Restul_Mod_0();
        benchmark::DoNotOptimize(QFileInfo(pdf).size());
    }
    platform::Dialogs::setAnswerer(previous);
    state.counters["Pages"] = Rep_DVV_pag_restul_Mod_0().pageCount();
    state.counters["PdfKB"] = double(QFileInfo(pdf).size() / 1024);
    state.counters["PeakMB"] = double(peakMegabytes());
    state.SetItemsProcessed(state.iterations() * Sheets);
}

// What the baseline paints: every text and line of the pages as the print above
// laid them out, taken from the layout after its run (bindings, visibility and
// formats as the print left them), the texts formatted beforehand.
struct Item {
    bool line = false;
    QRectF box;   // twips, from the paper's corner
    QFont font;
    int flags = 0;
    QString text;
};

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
                it.font = QFont(platform::mappedFontFamily(c.font.family));
                it.font.setPixelSize(qRound(c.font.pointSize * 20));
                it.font.setBold(c.font.bold);
                it.flags = Qt::TextWordWrap | (c.alignment == platform::ReportAlignment::Right    ? Qt::AlignRight
                                               : c.alignment == platform::ReportAlignment::Center ? Qt::AlignHCenter
                                                                                                  : Qt::AlignLeft);
                it.text = c.kind == platform::ReportControlKind::Label ? c.caption
                          : row && !c.dataField.isEmpty()             ? c.dataFormat.apply(row->value(c.dataField))
                                                                      : QString();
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

void BM_BaselinePainter(benchmark::State &state)
{
    const std::vector<std::vector<Item>> pages = baselinePages();
    const QString pdf = folder->path() + "/baseline.pdf";
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(QFileInfo(pdf).size());
    }
    state.counters["Pages"] = double(pages.size());
    state.counters["PdfKB"] = double(QFileInfo(pdf).size() / 1024);
    state.SetItemsProcessed(state.iterations() * Sheets);
}

} // namespace

BENCHMARK(BM_PrintLayout0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BaselinePainter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UserLocale::setForTests('.');
    if (!prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete folder;
    return 0;
}
