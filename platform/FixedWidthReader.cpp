#include "platform/FixedWidthReader.h"

#include "platform/TextFile.h"
#include "platform/UserLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// The widest column the driver takes.
constexpr int MaxColumnWidth = 32766;

// Auto leaves the decoding to TextFile::decode; the other values each force one encoding in
// readBytes.
enum class Charset { Auto, Utf8, Windows1250, Utf16 };

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Several names share one type: Integer is as narrow as Short here, so 40000 in an Integer column
// becomes null, and Currency is read as a double. An unknown name gives nullopt, which makes parse
// refuse the schema.
std::optional<TextColumnType> typeFromName(const QString &name)
{
    const QString t = name.toLower();
    if (t == u"text" || t == u"char" || t == u"longchar" || t == u"memo")
        return TextColumnType::Text;
    if (t == u"byte")
        return TextColumnType::Byte;
    if (t == u"short" || t == u"integer")
        return TextColumnType::Short;
    if (t == u"long")
        return TextColumnType::Long;
    if (t == u"single" || t == u"float" || t == u"double" || t == u"currency")
        return TextColumnType::Double;
    if (t == u"bit")
        return TextColumnType::Bit;
    return std::nullopt;
}

// An empty name is taken as Auto, like ANSI; nullopt makes parse refuse the entry, so an unknown
// set is reported with its line.
std::optional<Charset> charsetFromName(const QString &name)
{
    const QString c = name.trimmed().toLower();
    if (c.isEmpty() || c == u"ansi")
        return Charset::Auto;
    if (c == u"65001" || c == u"utf-8" || c == u"utf8")
        return Charset::Utf8;
    if (c == u"1250")
        return Charset::Windows1250;
    if (c == u"unicode" || c == u"1200")
        return Charset::Utf16;
    return std::nullopt;
}

// Splits "Name Type Width 90" into words; a word in double quotes may hold blanks.
bool splitWords(const QString &text, QStringList &words)
{
    // Works in one pass: the text "Box Text" Char Width 30 gives the four words Box Text, Char,
    // Width and 30. Words found before an error stay in the list, so callers must check the result
    // first.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            if (close < 0)
                return false;
            words.append(text.mid(i + 1, close - i - 1));
            i = close + 1;
            // A closing quote must be followed by a blank or the end, so "Box"Char is an error and
            // not two words.
            if (i < n && !isBlank(text[i]))
                return false;
        } else {
            qsizetype j = i;
            while (j < n && !isBlank(text[j]))
                ++j;
            words.append(text.mid(i, j - i));
            i = j;
        }
    }
    return true;
}

// Holds a section until its last entry is read. The map sorts the columns by number, so ColN
// entries may come in any order; the line numbers serve the error messages that finish can only
// give at the end.
struct SectionInProgress {
    TextTableSchema table;
    int line = 0;
    std::map<int, TextColumn> columns;   // by N of ColN
    std::map<int, int> columnLines;
};

bool isFixedLength(const TextTableSchema &t) { return t.format.compare(u"FixedLength", Qt::CaseInsensitive) == 0; }

} // namespace

// A section has at most 255 columns of at most 32766 characters, so the sum stays within 8355330
// and cannot overflow an int.
int TextTableSchema::totalWidth() const
{
    int total = 0;
    for (const TextColumn &c : columns)
        total += c.width;
    return total;
}

bool TextSchema::parse(const QString &schemaText, QString *errorText)
{
    tables_.clear();
    std::vector<TextTableSchema> tables;
    std::optional<SectionInProgress> section;

    auto failAt = [&](int line, const QString &what) {
        if (errorText)
            *errorText = QStringLiteral("Descrierea textului (schema.ini), linia %1: %2").arg(line).arg(what);
        return false;
    };

    auto finish = [&]() -> bool {
        if (!section)
            return true;
        SectionInProgress &s = *section;
        int expected = 1;
        int start = 0;
        for (auto &[n, column] : s.columns) {
            if (n != expected)
                return failAt(s.line, QStringLiteral("sectiunea [%1] nu are Col%2.").arg(s.table.fileName, QString::number(expected)));
            ++expected;
            column.start = start;
            start += column.width;
            s.table.columns.push_back(column);
        }
        if (isFixedLength(s.table)) {
            if (s.table.columns.empty())
                return failAt(s.line, QStringLiteral("sectiunea [%1] nu descrie nicio coloana.").arg(s.table.fileName));
            for (const auto &[n, column] : s.columns)
                if (column.width <= 0)
                    return failAt(s.columnLines[n], QStringLiteral("Col%1 nu are latime.").arg(n));
        }
        tables.push_back(std::move(s.table));
        section.reset();
        return true;
    };

    const QStringList lines = TextFile::splitLines(schemaText);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNo = int(index) + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return failAt(lineNo, QStringLiteral("numele sectiunii nu se inchide cu \"]\"."));
            if (!finish())
                return false;
            // Not trimmed: on our file systems a name may begin with a blank.
            const QString name = line.mid(1, line.size() - 2);
            if (name.trimmed().isEmpty())
                return failAt(lineNo, QStringLiteral("sectiunea nu are numele unui fisier."));
            for (const TextTableSchema &t : tables)
                if (t.fileName.compare(name, Qt::CaseInsensitive) == 0)
                    return failAt(lineNo, QStringLiteral("sectiunea [%1] este descrisa de doua ori.").arg(name));
            section.emplace();
            section->table.fileName = name;
            section->line = lineNo;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            return failAt(lineNo, QStringLiteral("\"%1\" nu este o intrare (nume=valoare).").arg(line));
        if (!section)
            return failAt(lineNo, QStringLiteral("o intrare sta inaintea primei sectiuni [nume fisier]."));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        TextTableSchema &t = section->table;

        if (key.compare(u"Format", Qt::CaseInsensitive) == 0) {
            t.format = value;
        } else if (key.compare(u"ColNameHeader", Qt::CaseInsensitive) == 0) {
            if (value.compare(u"True", Qt::CaseInsensitive) == 0)
                t.colNameHeader = true;
            else if (value.compare(u"False", Qt::CaseInsensitive) == 0)
                t.colNameHeader = false;
            else
                return failAt(lineNo, QStringLiteral("ColNameHeader trebuie sa fie True sau False, nu \"%1\".").arg(value));
        } else if (key.compare(u"MaxScanRows", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int rows = value.toInt(&ok);
            if (!ok || rows < 0)
                return failAt(lineNo, QStringLiteral("MaxScanRows trebuie sa fie un numar intreg, nu \"%1\".").arg(value));
            t.maxScanRows = rows;
        } else if (key.compare(u"CharacterSet", Qt::CaseInsensitive) == 0) {
            if (!charsetFromName(value))
                return failAt(lineNo, QStringLiteral("setul de caractere \"%1\" nu este cunoscut "
                                                     "(ANSI, 1250, 65001 sau Unicode).").arg(value));
            t.characterSet = value;
        } else if (key.compare(u"DecimalSymbol", Qt::CaseInsensitive) == 0) {
            if (value.size() != 1)
                return failAt(lineNo, QStringLiteral("DecimalSymbol trebuie sa fie un singur caracter, nu \"%1\".").arg(value));
            t.decimalSymbol = value.front();
        } else if (key.size() > 3 && key.startsWith(u"Col", Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = key.mid(3).toInt(&ok);
            if (!ok || n <= 0 || n > 255)
                return failAt(lineNo, QStringLiteral("\"%1\" nu este o coloana (Col1, Col2, ...).").arg(key));
            if (section->columns.count(n))
                return failAt(lineNo, QStringLiteral("Col%1 este descrisa de doua ori.").arg(n));
            QStringList words;
            if (!splitWords(value, words) || words.size() < 2)
                return failAt(lineNo, QStringLiteral("Col%1 trebuie sa aiba un nume si un tip.").arg(n));
            TextColumn column;
            column.name = words[0];
            if (column.name.isEmpty())
                return failAt(lineNo, QStringLiteral("Col%1 are numele gol.").arg(n));
            for (const auto &[other, c] : section->columns)
                if (c.name.compare(column.name, Qt::CaseInsensitive) == 0)
                    return failAt(lineNo, QStringLiteral("numele de coloana \"%1\" apare de doua ori.").arg(column.name));
            const auto type = typeFromName(words[1]);
            if (!type)
                return failAt(lineNo, QStringLiteral("Col%1 are tipul necunoscut \"%2\".").arg(n).arg(words[1]));
            column.type = *type;
            column.typeName = words[1];
            if (words.size() >= 3) {
                if (words[2].compare(u"Width", Qt::CaseInsensitive) != 0 || words.size() != 4)
                    return failAt(lineNo, QStringLiteral("Col%1: dupa tip trebuie sa urmeze \"Width\" si un numar.").arg(n));
                const int width = words[3].toInt(&ok);
                if (!ok || width <= 0 || width > MaxColumnWidth)
                    return failAt(lineNo, QStringLiteral("Col%1: latimea trebuie sa fie intre 1 si %2, nu \"%3\".")
                                              .arg(n).arg(MaxColumnWidth).arg(words[3]));
                column.width = width;
            }
            section->columns.emplace(n, column);
            section->columnLines.emplace(n, lineNo);
        }
        // Other entries (date and currency formats, ...) have no effect on what we read.
    }
    if (!finish())
        return false;
    tables_ = std::move(tables);
    return true;
}

// The pointer goes into tables_ and holds until the next parse or the end of the schema object.
const TextTableSchema *TextSchema::table(const QString &fileName) const
{
    for (const TextTableSchema &t : tables_)
        if (t.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool FixedWidthReader::fail(Error error, const QString &text)
{
    error_ = error;
    errorText_ = text;
    columns_.clear();
    text_.clear();
    lineStarts_.clear();
    surrogates_ = false;
    return false;
}

QString FixedWidthReader::columnName(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    return columns_[std::size_t(column)].name;
}

int FixedWidthReader::columnIndex(const QString &name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool FixedWidthReader::read(const QString &schemaText, const QString &filePath, bool headerDefault)
{
    TextSchema schema;
    QString why;
    if (!schema.parse(schemaText, &why))
        return fail(Error::BadSchema, why);
    const QFileInfo info(filePath);
    if (!info.exists())
        return fail(Error::FileNotFound, QStringLiteral("Fisierul \"%1\" nu exista.").arg(shown(filePath)));
    if (info.isDir())
        return fail(Error::FileUnreadable, QStringLiteral("\"%1\" este un director, nu un fisier.").arg(shown(filePath)));
    // The description is looked at before the file is read, so that a missing
    // section does not cost reading a large file.
    if (!schema.table(info.fileName()))
        return readBytes(schema, info.fileName(), QByteArray(), headerDefault);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Error::FileUnreadable, QStringLiteral("Fisierul \"%1\" nu poate fi deschis: %2.")
                                               .arg(shown(filePath), TextFile::readFailureReason(filePath, file)));
    if (file.size() > TextFile::MaxFileBytes)
        return fail(Error::FileUnreadable, QStringLiteral("Fisierul \"%1\" este prea mare (%2 octeti).")
                                               .arg(shown(filePath)).arg(file.size()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(Error::FileUnreadable, QStringLiteral("Fisierul \"%1\" nu poate fi citit: %2.")
                                               .arg(shown(filePath), TextFile::readFailureReason(filePath, file)));
    return readBytes(schema, info.fileName(), bytes, headerDefault);
}

bool FixedWidthReader::readBytes(const QString &schemaText, const QString &fileName,
                                 const QByteArray &bytes, bool headerDefault)
{
    TextSchema schema;
    QString why;
    if (!schema.parse(schemaText, &why))
        return fail(Error::BadSchema, why);
    return readBytes(schema, fileName, bytes, headerDefault);
}

namespace {

// Where the characters from b to e end once the blanks after them are
// dropped. The left half of a SAD line is padded with blanks to its full
// width, so they are looked at sixteen a step where the processor can.
qsizetype endWithoutBlanks(const char16_t *t, qsizetype b, qsizetype e)
{
#if defined(__SSE2__)
    // Packed to bytes with unsigned saturation, a blank or a tab stays itself
    // and no other character becomes one.
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    while (e - b >= 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + e - 16));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + e - 8));
        const __m128i v = _mm_packus_epi16(lo, hi);
        const auto blank = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab))));
        if (blank != 0xFFFF)
            // The highest bit not blank names the last character kept.
            return e - 16 + (31 - std::countl_zero(~blank & 0xFFFFu)) + 1;
        e -= 16;
    }
#endif
    while (e > b && isBlank(t[e - 1]))
        --e;
    return e;
}

Variant columnValue(const TextColumn &column, QStringView trimmed, QChar decimalSymbol)
{
    if (trimmed.isEmpty())
        return Variant::null();   // a blank column holds no data
    if (column.type == TextColumnType::Text)
        return Variant(trimmed.toString());

    if (column.type == TextColumnType::Bit) {
        if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0 || trimmed.compare(u"Yes", Qt::CaseInsensitive) == 0)
            return Variant(true);
        if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0 || trimmed.compare(u"No", Qt::CaseInsensitive) == 0)
            return Variant(false);
    }
    // A value the column's type cannot hold is no data, as the driver gives it.
    const auto number = regionalNumber(trimmed.toString(), decimalSymbol);
    if (!number)
        return Variant::null();
    const double v = *number;
    switch (column.type) {
    case TextColumnType::Byte:
        return (v == std::floor(v) && v >= 0 && v <= 255) ? Variant(v) : Variant::null();
    case TextColumnType::Short:
        return (v == std::floor(v) && v >= -32768 && v <= 32767) ? Variant(v) : Variant::null();
    case TextColumnType::Long:
        return (v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0) ? Variant(v) : Variant::null();
    case TextColumnType::Bit:
        return Variant(v != 0);
    case TextColumnType::Double:
    case TextColumnType::Text:
        break;
    }
    return Variant(v);
}

bool isSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

// Every character of the file passes through the two loops below, so sixteen
// are looked at a step where the processor can (SSE2: every x86-64 has it).
// They read the decoded characters, or, when every character was decoded
// from one byte (ASCII, Windows-1250), the bytes themselves: half the memory
// to go through, and a CR or an LF is the same byte. Characters are packed
// to bytes with unsigned saturation: a CR or an LF stays itself and no other
// character becomes one; a surrogate (negative as a 16-bit number) becomes 0,
// as does only U+0000.
#if defined(__SSE2__)
__m128i sixteenAt(const char16_t *p)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    return _mm_packus_epi16(lo, hi);
}

__m128i sixteenAt(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
#endif

// What one look at the whole text tells: how many lines it has (each line end
// ends one, a CR LF pair being one line end, and characters after the last
// line end make one more) and whether it holds any surrogate. It looks at the
// characters, or at the bytes they were decoded from: a CR or an LF byte is
// the character in UTF-8 and in Windows-1250 alike, and only the lead byte of
// a four-byte UTF-8 sequence (0xF0 and above) gives a surrogate pair.
struct TextShape {
    qsizetype lines = 0;
    bool surrogates = false;
};

enum class Units { Characters, Windows1250, Utf8 };

template <Units units, typename Char>
TextShape shapeOf(const Char *p, qsizetype n)
{
    constexpr bool wide = units == Units::Characters;
    constexpr bool utf8 = units == Units::Utf8;
    TextShape shape;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i leadOfFour = _mm_set1_epi8(static_cast<char>(0xF0));
    __m128i surrogates = zero;
    // The line ends are counted a byte lane each (a lane that holds one
    // subtracts -1) and gathered before a lane could overflow. The character
    // after the sixteen is looked at too: an LF there ends the line of a CR
    // at the sixteenth.
    while (n - i > 16) {
        __m128i counts = zero;
        for (int block = 0; block < 255 && n - i > 16; ++block, i += 16) {
            const __m128i bytes = sixteenAt(p + i);
            const __m128i next = sixteenAt(p + i + 1);
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf),
                                              _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(bytes, cr)));
            counts = _mm_sub_epi8(counts, ends);
            if (wide && _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) != 0)
                for (qsizetype k = i; k < i + 16; ++k)
                    shape.surrogates = shape.surrogates || isSurrogate(p[k]);
            if (utf8)
                surrogates = _mm_or_si128(surrogates, _mm_cmpeq_epi8(_mm_max_epu8(bytes, leadOfFour), bytes));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        shape.lines += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    shape.surrogates = shape.surrogates || _mm_movemask_epi8(surrogates) != 0;
#endif
    for (; i < n; ++i) {
        if (p[i] == u'\n' || (p[i] == u'\r' && !(i + 1 < n && p[i + 1] == u'\n')))
            ++shape.lines;
        shape.surrogates = shape.surrogates || (wide && isSurrogate(p[i])) || (utf8 && p[i] >= 0xF0);
    }
    if (n > 0 && p[n - 1] != u'\n' && p[n - 1] != u'\r')
        ++shape.lines;
    return shape;
}

// Writes where every line of the text starts to `starts` (which holds a place
// for each), in order, and returns how many were written: at most `skip` of
// the first lines are left out. A text of a million empty lines costs a few
// instructions a line.
template <typename Char>
qsizetype lineStarts(const Char *p, qsizetype n, quint32 *starts, int skip)
{
    quint32 *out = starts;
    qsizetype lineStart = 0;
    // The LF of a CR LF pair, which ends no line of its own.
    qsizetype pairedLf = -1;
    const auto end = [&](qsizetype at) {
        if (at == pairedLf)
            return;
        if (skip > 0)
            --skip;
        else
            *out++ = quint32(lineStart);
        lineStart = at + 1;
        if (p[at] == u'\r' && at + 1 < n && p[at + 1] == u'\n') {
            pairedLf = at + 1;
            lineStart = at + 2;
        }
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; n - i >= 16; i += 16) {
        const __m128i bytes = sixteenAt(p + i);
        auto ends = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        for (; ends; ends &= ends - 1)
            end(i + std::countr_zero(ends));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            end(i);
    if (lineStart < n && skip == 0)
        *out++ = quint32(lineStart);
    return out - starts;
}

// Where `count` characters from pos end, a pair of surrogates being one.
qsizetype advance(const char16_t *p, qsizetype pos, qsizetype end, int count)
{
    for (int k = 0; k < count && pos < end; ++k)
        pos += (QChar::isHighSurrogate(p[pos]) && pos + 1 < end && QChar::isLowSurrogate(p[pos + 1])) ? 2 : 1;
    return pos;
}

qsizetype characterCount(const char16_t *p, qsizetype start, qsizetype end)
{
    qsizetype characters = 0;
    for (qsizetype i = start; i < end; ++i)
        if (!QChar::isLowSurrogate(p[i]) || i == start || !QChar::isHighSurrogate(p[i - 1]))
            ++characters;
    return characters;
}

} // namespace

bool FixedWidthReader::readBytes(const TextSchema &schema, const QString &fileName,
                                 const QByteArray &bytes, bool headerDefault)
{
    error_ = Error::None;
    errorText_.clear();
    columns_.clear();
    text_.clear();
    lineStarts_.clear();
    surrogates_ = false;

    const TextTableSchema *table = schema.table(fileName);
    if (!table)
        return fail(Error::NotDescribed, QStringLiteral("Descrierea textului (schema.ini) nu are sectiunea [%1].").arg(fileName));
    if (!isFixedLength(*table))
        return fail(Error::NotDescribed, QStringLiteral("Sectiunea [%1] nu descrie un text cu coloane de latime "
                                                        "fixa (Format=FixedLength).")
                                             .arg(fileName));

    QString text;
    // Where the characters start in the bytes; -1 for a decoding that takes
    // two bytes a character. utf8: the bytes are UTF-8 (else Windows-1250).
    qsizetype bytesOffset = 0;
    bool utf8 = false;
    switch (charsetFromName(table->characterSet).value_or(Charset::Auto)) {
    case Charset::Auto: {
        TextFile::Encoding encoding{};
        text = TextFile::decode(bytes, &encoding);
        utf8 = encoding != TextFile::Encoding::Windows1250;
        if (encoding == TextFile::Encoding::Utf8WithBom)
            bytesOffset = 3;
        break;
    }
    case Charset::Utf8: {
        // The bytes after a BOM are looked at where they are, not copied.
        const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const QByteArray body = QByteArray::fromRawData(bytes.constData() + bom, bytes.size() - bom);
        if (!TextFile::isValidUtf8(body))
            return fail(Error::BadText, QStringLiteral("Textul fisierului \"%1\" nu este scris in UTF-8.").arg(fileName));
        text = QString::fromUtf8(body);
        bytesOffset = bom;
        utf8 = true;
        break;
    }
    case Charset::Windows1250:
        text = TextFile::decodeWindows1250(bytes);
        break;
    case Charset::Utf16: {
        const qsizetype bom = bytes.startsWith("\xFF\xFE") ? 2 : 0;
        const qsizetype size = bytes.size() - bom;
        if (size % 2 != 0)
            return fail(Error::BadText, QStringLiteral("Textul fisierului \"%1\" nu este scris in UTF-16 (are un numar impar de octeti).").arg(fileName));
        text = QString(size / 2, Qt::Uninitialized);
        bytesOffset = -1;
        if (size > 0)
            std::memcpy(text.data(), bytes.constData() + bom, std::size_t(size));
        // Little-endian on disk; swap on a big-endian host.
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            for (QChar &c : text)
                c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
        break;
    }
    }

    const bool header = table->colNameHeader.value_or(headerDefault);
    const int totalWidth = table->totalWidth();
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    if (n > qsizetype(std::numeric_limits<quint32>::max()))
        return fail(Error::FileUnreadable, QStringLiteral("Fisierul \"%1\" este prea mare (%2 caractere).")
                                               .arg(fileName, QString::number(n)));

    // The lines are counted first, so that the index is made once at its size
    // (a text of line feeds has as many lines as bytes): in the bytes, where
    // the text was decoded from bytes, half as many to go through. Where every
    // character is one byte, the lines start where they start in the bytes.
    const auto *source = bytesOffset >= 0 ? reinterpret_cast<const unsigned char *>(bytes.constData()) + bytesOffset
                                          : nullptr;
    const qsizetype sourceSize = bytes.size() - bytesOffset;
    const TextShape shape = !source ? shapeOf<Units::Characters>(chars, n)
                            : utf8  ? shapeOf<Units::Utf8>(source, sourceSize)
                                    : shapeOf<Units::Windows1250>(source, sourceSize);
    std::vector<quint32> starts(std::size_t(shape.lines));
    starts.resize(std::size_t(source && sourceSize == n ? lineStarts(source, n, starts.data(), header ? 1 : 0)
                                                        : lineStarts(chars, n, starts.data(), header ? 1 : 0)));
    if (rejectLongLines_) {
        for (std::size_t row = 0; row < starts.size(); ++row) {
            qsizetype lineEnd = row + 1 < starts.size() ? qsizetype(starts[row + 1]) : n;
            while (lineEnd > qsizetype(starts[row]) && (chars[lineEnd - 1] == u'\n' || chars[lineEnd - 1] == u'\r'))
                --lineEnd;
            if (lineEnd - starts[row] <= totalWidth)
                continue;
            const qsizetype characters = shape.surrogates ? characterCount(chars, starts[row], lineEnd)
                                                          : lineEnd - starts[row];
            if (characters > totalWidth)
                return fail(Error::LineTooLong,
                            QStringLiteral("Linia %1 a fisierului \"%2\" are %3 caractere; descrierea permite %4.")
                                .arg(qsizetype(row) + 1 + (header ? 1 : 0))
                                .arg(fileName)
                                .arg(characters)
                                .arg(totalWidth));
        }
    }

    columns_ = table->columns;
    decimal_ = table->decimalSymbol.value_or(UserLocale::decimalSeparator());
    text_ = std::move(text);
    lineStarts_ = std::move(starts);
    surrogates_ = shape.surrogates;
    return true;
}

QStringView FixedWidthReader::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto *chars = reinterpret_cast<const char16_t *>(text_.constData());
    const qsizetype start = lineStarts_[std::size_t(row)];
    qsizetype end = row + 1 < rowCount() ? qsizetype(lineStarts_[std::size_t(row) + 1]) : text_.size();
    // The next line starts after this one's line end: CR LF, LF or CR.
    if (end > start && chars[end - 1] == u'\n')
        --end;
    if (end > start && chars[end - 1] == u'\r')
        --end;
    return QStringView(chars + start, end - start);
}

QStringView FixedWidthReader::cellOf(QStringView line, int column) const
{
    const auto *chars = reinterpret_cast<const char16_t *>(line.data());
    const qsizetype end = line.size();
    const TextColumn &c = columns_[std::size_t(column)];
    qsizetype b, e;
    if (!surrogates_) {
        b = std::min(end, qsizetype(c.start));
        e = std::min(end, b + c.width);
    } else {
        b = advance(chars, 0, end, c.start);
        e = advance(chars, b, end, c.width);
    }
    while (b < e && isBlank(line[b]))
        ++b;
    e = endWithoutBlanks(chars, b, e);
    return QStringView(chars + b, e - b);
}

QStringView FixedWidthReader::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return cellOf(line(row), column);
}

void FixedWidthReader::cells(int row, QStringView *cells) const
{
    const QStringView text = line(row);
    if (text.isEmpty()) {
        std::fill(cells, cells + columnCount(), QStringView());
        return;
    }
    for (int c = 0; c < columnCount(); ++c)
        cells[c] = cellOf(text, c);
}

Variant FixedWidthReader::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return Variant::null();
    return columnValue(columns_[std::size_t(column)], cell(row, column), decimal_);
}

std::vector<Variant> FixedWidthReader::row(int row) const
{
    std::vector<Variant> values;
    values.reserve(columns_.size());
    for (int c = 0; c < columnCount(); ++c)
        values.push_back(value(row, c));
    return values;
}

} // namespace platform
