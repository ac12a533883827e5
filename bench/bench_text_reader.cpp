// Reading a 10 MB SAD-shaped fixed-width text, in UTF-8 and in Windows-1250:
// the text driver against the same work done the plain way, decoding the
// bytes and noting where each line starts with a loop over the characters
// into a vector. The driver keeps the decoded text and where each line starts,
// and cuts a cell only when the import asks for it; besides, it reads its
// schema, counts the lines first so that the index is made once at its size,
// and looks for characters outside the BMP, and it must still be no slower
// than the plain way. It prints, for each encoding, "<encoding>: text reader /
// decoding and indexing the plain way: <ratio> (limit 1.00)", and fails when
// a ratio is above its limit.
#include "BenchSupport.h"

#include "platform/FixedWidthReader.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <vector>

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

void BareDecodeAndIndex(benchmark::State &state)
{
    const QByteArray &bytes = tenMegabytes(state.range(0) != 0);
    for (auto _ : state) {
        const QString text = platform::TextFile::decode(bytes);
        std::vector<quint32> starts;
        const QChar *p = text.constData();
        const qsizetype n = text.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] != u'\n' && p[i] != u'\r')
                continue;
            starts.push_back(quint32(start));
            if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < n)
            starts.push_back(quint32(start));
        benchmark::DoNotOptimize(starts.data());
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
BENCHMARK(BareDecodeAndIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FixedWidthRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Limits limits;
    for (const char *arg : {"0", "1"}) {
        const std::string bare = std::string("BareDecodeAndIndex/") + arg, read = std::string("FixedWidthRead/") + arg;
        const double ratio = reporter.time(bare) > 0 ? reporter.time(read) / reporter.time(bare) : 0.0;
        std::printf("%s: text reader %.1f ms, the plain way %.1f ms\n", *arg == '0' ? "UTF-8" : "Windows-1250",
                    reporter.time(read), reporter.time(bare));
        limits.check(std::string(*arg == '0' ? "UTF-8" : "Windows-1250")
                         + ": text reader / decoding and indexing the plain way",
                     ratio, 1.0);
    }
    return limits.status();
}
