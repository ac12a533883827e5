// Reading a 10 MB SAD-shaped fixed-width text: the text driver against decoding
// and splitting the same bytes into lines. The driver keeps the decoded text and
// where each line starts, and cuts a cell only when the import asks for it, so
// what it adds to the bare reading (the schema, the line index, the checks)
// should keep the whole read within 3x.
#include "BenchSupport.h"

#include "platform/FixedWidthReader.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

namespace {

const QString SadSchema = QStringLiteral(
    "[sad.txt]\r\nFormat=FixedLength\r\nCol1=Coloana1 Text Width 90\r\nCol2=Coloana2 Text Width 90\r\n");

// Lines as a PDF reader saves a SAD: two columns of 90 characters, Romanian
// letters here and there, CR LF line ends. Every line is full width and
// differs from every other in both columns (a number of its own in each), so
// that the reader cannot take a cell it has seen before: the work is that of
// a real SAD, whose lines hardly repeat.
const QByteArray &tenMegabytes(bool windows1250)
{
    static QByteArray utf8, cp1250;
    QByteArray &out = windows1250 ? cp1250 : utf8;
    if (!out.isEmpty())
        return out;
    const QString samples[] = {
        QStringLiteral("  8 Destinatar                     Nr. RO"),
        QString::fromUtf8("31 Colete şi descrierea mărfurilor   Cod T.Dest  Descriere ţesături din bumbac nr."),
        QStringLiteral("46 Valoare statistica    "),
        QStringLiteral("Nr. si tipul coletelor  "),
        QStringLiteral("22 Moneda si valoarea total factura  "),
    };
    const QString right[] = {
        QStringLiteral("N380 FACT 2010/"),
        QString::fromUtf8("Descriere încălţăminte din piele, mărimea "),
        QStringLiteral("42 Pret articol      "),
        QStringLiteral("EUR 12345,67 4,87654 "),
        QStringLiteral("35 Masa bruta (kg)  "),
    };
    QString text;
    text.reserve(10 * 1024 * 1024 + 256);
    for (int i = 0; text.size() < 10 * 1024 * 1024; ++i) {
        text += (samples[i % 5] + QString::number(i)).leftJustified(90, QLatin1Char(' '), true);
        text += (right[(i / 5) % 5] + QString::number((i * 7919LL) % 1000003) + QStringLiteral(",")
                 + QString::number(i % 100))
                    .leftJustified(90, QLatin1Char(' '), true);
        text += QStringLiteral("\r\n");
    }
    out = windows1250 ? platform::TextFile::encodeWindows1250(text) : text.toUtf8();
    return out;
}

void BareDecodeAndSplit(benchmark::State &state)
{
    const QByteArray &bytes = tenMegabytes(state.range(0) != 0);
    for (auto _ : state) {
        const QStringList lines = platform::TextFile::splitLines(platform::TextFile::decode(bytes));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void FixedWidthRead(benchmark::State &state)
{
    const QByteArray &bytes = tenMegabytes(state.range(0) != 0);
    platform::TextSchema schema;
    schema.parse(SadSchema);
    for (auto _ : state) {
        platform::FixedWidthReader reader;
        if (!reader.readBytes(schema, QStringLiteral("sad.txt"), bytes))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(reader.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

// Argument: 0 = UTF-8 file, 1 = Windows-1250 file.
BENCHMARK(BareDecodeAndSplit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FixedWidthRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    for (const char *arg : {"0", "1"}) {
        const std::string bare = std::string("BareDecodeAndSplit/") + arg, read = std::string("FixedWidthRead/") + arg;
        if (!reporter.times.count(bare) || !reporter.times.count(read))
            continue;
        const double ratio = reporter.times[read] / reporter.times[bare];
        std::printf("%s: text reader %.1f ms, decode and split %.1f ms, ratio %.2f (limit 3.00)\n",
                    *arg == '0' ? "UTF-8" : "Windows-1250", reporter.times[read], reporter.times[bare], ratio);
        if (ratio > 3.0)
            status = 2;
    }
    return status;
}
