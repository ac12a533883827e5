// Reading a 10 MB SAD-shaped fixed-width text: the text driver against decoding
// and splitting the same bytes into lines with no column work. The driver's
// column work (cutting, trimming, one value per column) should cost at most
// twice the bare reading, i.e. the whole read stays within 3x.
#include "platform/FixedWidthReader.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

namespace {

const QString SadSchema = QStringLiteral(
    "[sad.txt]\r\nFormat=FixedLength\r\nCol1=Coloana1 Text Width 90\r\nCol2=Coloana2 Text Width 90\r\n");

// Lines as a PDF reader saves a SAD: two columns of 90 characters, Romanian
// letters here and there, some short lines, CR LF line ends.
const QByteArray &tenMegabytes(bool windows1250)
{
    static QByteArray utf8, cp1250;
    QByteArray &out = windows1250 ? cp1250 : utf8;
    if (!out.isEmpty())
        return out;
    const QString samples[] = {
        QStringLiteral("  8 Destinatar                     Nr. RO1234567"),
        QString::fromUtf8("31 Colete şi descrierea mărfurilor   Cod T.Dest  Descriere ţesături din bumbac"),
        QStringLiteral("46 Valoare statistica    12345,67"),
        QStringLiteral(""),
        QStringLiteral("22 Moneda si valoarea total factura"),
    };
    const QString right[] = {
        QStringLiteral("N380 FACT 2010/0456   "),
        QStringLiteral(""),
        QStringLiteral("Pret articol      4567,89"),
        QStringLiteral("EUR 12345,67 4,87654"),
        QStringLiteral("   "),
    };
    QString text;
    for (int i = 0; text.size() < 10 * 1024 * 1024; ++i) {
        const QString &left = samples[i % 5];
        const QString &r = right[(i / 5) % 5];
        text += r.isEmpty() ? left : left.leftJustified(90, QLatin1Char(' ')) + r;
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

BENCHMARK_MAIN();
