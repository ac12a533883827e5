// Decoding and fixed-width reading of arbitrary bytes, with arbitrary descriptions.
// fuzz-seconds: 30
#include "platform/FixedWidthReader.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Two columns of 90 characters take lines of up to 180; the section name is the file name the
// reader is asked for, so both say sad.txt.
const QString SadSchema = QStringLiteral(
    "[sad.txt]\r\nFormat=FixedLength\r\nCol1=Coloana1 Text Width 90\r\nCol2=Coloana2 Text Width 90\r\n");

// Traps instead of using assert, so a broken rule stops the run even when NDEBUG is defined.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The characters from..from+width of a line, without the blanks at either end.
QStringView column(const QString &line, qsizetype from, qsizetype width)
{
    QStringView c = QStringView(line).mid(from, width);
    while (!c.isEmpty() && (c.front() == u' ' || c.front() == u'\t'))
        c = c.sliced(1);
    while (!c.isEmpty() && (c.back() == u' ' || c.back() == u'\t'))
        c.chop(1);
    return c;
}

bool hasSurrogates(const QString &text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Decoding never loses a byte of a 1250 text and never grows past the input.
    platform::TextFile::Encoding encoding{};
    const QString text = platform::TextFile::decode(input, &encoding);
    check(text.size() <= input.size());
    if (encoding == platform::TextFile::Encoding::Windows1250) {
        check(text.size() == input.size());
        check(platform::TextFile::encodeWindows1250(text) == input);
    }
    const QStringList lines = platform::TextFile::splitLines(text);
    for (const QString &line : lines)
        check(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));

    // With bit 0 the input carries its own description before a NUL pair.
    QString schema = SadSchema;
    QByteArray file = input;
    QString fileName = QStringLiteral("sad.txt");
    if (flags & 1) {
        const qsizetype cut = input.indexOf(QByteArray("\0\0", 2));
        if (cut >= 0) {
            schema = platform::TextFile::decode(input.left(cut));
            file = input.mid(cut + 2);
            platform::TextSchema parsed;
            if (parsed.parse(schema) && !parsed.tables().empty())
                fileName = parsed.tables().front().fileName;
        }
    }

    platform::FixedWidthReader reader;
    reader.setRejectLongLines(flags & 2);
    const bool ok = reader.readBytes(schema, fileName, file, flags & 4);
    if (ok) {
        check(reader.errorKind() == platform::FixedWidthReader::Error::None);
        check(reader.rowCount() <= lines.size() + 1 || (flags & 1));
        for (int r = 0; r < reader.rowCount(); ++r) {
            check(int(reader.row(r).size()) == reader.columnCount());
            // All columns at once cut the same cells as one at a time.
            std::vector<QStringView> cells(std::size_t(reader.columnCount()));
            reader.cells(r, cells.data());
            for (int c = 0; c < reader.columnCount(); ++c)
                check(cells[std::size_t(c)] == reader.cell(r, c));
            for (const platform::Variant &v : reader.row(r)) {
                if (v.isText()) {
                    const QString t = v.text();
                    check(!t.isEmpty() && t.front() != u' ' && t.back() != u' ');
                }
            }
        }
        // With the SAD's own description the rows are the lines that
        // splitLines gives (the header apart), and each column is cut from its
        // own line: no line end inside, none of the next line's characters.
        if (!(flags & 1) && !hasSurrogates(text)) {
            const int header = (flags & 4) ? 1 : 0;
            check(reader.rowCount() == qMax(0, int(lines.size()) - header));
            for (int r = 0; r < reader.rowCount(); ++r) {
                const QString &line = lines[r + header];
                check(reader.line(r) == line);
                check(reader.cell(r, 0) == column(line, 0, 90));
                check(reader.cell(r, 1) == column(line, 90, 90));
            }
        }
    } else {
        check(!reader.errorText().isEmpty());
        check(reader.rowCount() == 0);
    }
    return 0;
}
