/*
 * Turns fixed-width text into rows of typed values, following a schema.ini description.
 * TextSchema::parse reads the description into one table for each section; FixedWidthReader::read
 * loads the file and passes its bytes to the readBytes that takes a parsed schema, where the other
 * readBytes ends up too. There the bytes are decoded, lineFrom finds the line ends, the columns
 * are cut by character count and columnValue converts each piece, with one SharedTexts serving the
 * whole call. Columns and rows reach the members only after the last line; failures go through
 * fail, which leaves both empty.
 */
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

// The earlier tables are dropped at once and the new ones are gathered in a local vector, so a
// failed parse leaves the schema empty and not half filled. errorText may be null and is written
// only on failure.
bool TextSchema::parse(const QString &schemaText, QString *errorText)
{
    tables_.clear();
    std::vector<TextTableSchema> tables;
    std::optional<SectionInProgress> section;

    auto failAt = [&](int line, const QString &what) {
        if (errorText)
            *errorText = QStringLiteral("schema.ini, line %1: %2").arg(line).arg(what);
        return false;
    };

    // Closes the open section, if there is one. It runs at each section header and once after the
    // last line, since only then are all ColN entries known.
    auto finish = [&]() -> bool {
        if (!section)
            return true;
        SectionInProgress &s = *section;
        int expected = 1;
        int start = 0;
        for (auto &[n, column] : s.columns) {
            if (n != expected)
                return failAt(s.line, QStringLiteral("[%1] has no Col%2.").arg(s.table.fileName).arg(expected));
            ++expected;
            // Widths of 10, 5 and 20 give starts of 0, 10 and 15.
            column.start = start;
            start += column.width;
            s.table.columns.push_back(column);
        }
        // Only fixed-length sections need widths; one in another format passes without them and is
        // turned down by readBytes if its file is asked for.
        if (isFixedLength(s.table)) {
            if (s.table.columns.empty())
                return failAt(s.line, QStringLiteral("[%1] describes no column.").arg(s.table.fileName));
            for (const auto &[n, column] : s.columns)
                if (column.width <= 0)
                    return failAt(s.columnLines[n], QStringLiteral("Col%1 has no width.").arg(n));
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
                return failAt(lineNo, QStringLiteral("the section name has no closing \"]\"."));
            // Closing the section before also moves it into tables, where the duplicate check
            // below has to find it.
            if (!finish())
                return false;
            // Not trimmed: on our file systems a name may begin with a blank.
            const QString name = line.mid(1, line.size() - 2);
            if (name.trimmed().isEmpty())
                return failAt(lineNo, QStringLiteral("the section has no file name."));
            for (const TextTableSchema &t : tables)
                if (t.fileName.compare(name, Qt::CaseInsensitive) == 0)
                    return failAt(lineNo, QStringLiteral("[%1] is described twice.").arg(name));
            section.emplace();
            section->table.fileName = name;
            section->line = lineNo;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            return failAt(lineNo, QStringLiteral("\"%1\" is not an entry (name=value).").arg(line));
        if (!section)
            return failAt(lineNo, QStringLiteral("an entry stands before the first [file name]."));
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
                return failAt(lineNo, QStringLiteral("ColNameHeader must be True or False, not \"%1\".").arg(value));
        } else if (key.compare(u"MaxScanRows", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int rows = value.toInt(&ok);
            if (!ok || rows < 0)
                return failAt(lineNo, QStringLiteral("MaxScanRows must be a whole number, not \"%1\".").arg(value));
            t.maxScanRows = rows;
        } else if (key.compare(u"CharacterSet", Qt::CaseInsensitive) == 0) {
            if (!charsetFromName(value))
                return failAt(lineNo, QStringLiteral("the character set \"%1\" is not supported "
                                                     "(ANSI, 1250, 65001 or Unicode).").arg(value));
            t.characterSet = value;
        } else if (key.compare(u"DecimalSymbol", Qt::CaseInsensitive) == 0) {
            if (value.size() != 1)
                return failAt(lineNo, QStringLiteral("DecimalSymbol must be one character, not \"%1\".").arg(value));
            t.decimalSymbol = value.front();
        } else if (key.size() > 3 && key.startsWith(u"Col", Qt::CaseInsensitive)) {
            // ColNameHeader begins with Col as well and must be tested before this branch. What
            // follows Col has to be a number from 1 to 255, so Col0, Col256 and ColX are errors.
            bool ok = false;
            const int n = key.mid(3).toInt(&ok);
            if (!ok || n <= 0 || n > 255)
                return failAt(lineNo, QStringLiteral("\"%1\" is not a column entry (Col1, Col2, ...).").arg(key));
            if (section->columns.count(n))
                return failAt(lineNo, QStringLiteral("Col%1 is described twice.").arg(n));
            QStringList words;
            if (!splitWords(value, words) || words.size() < 2)
                return failAt(lineNo, QStringLiteral("Col%1 needs a name and a type.").arg(n));
            TextColumn column;
            column.name = words[0];
            if (column.name.isEmpty())
                return failAt(lineNo, QStringLiteral("Col%1 has an empty name.").arg(n));
            // columnIndex returns the first match without regard to case, so a second column of
            // that name could not be found by name.
            for (const auto &[other, c] : section->columns)
                if (c.name.compare(column.name, Qt::CaseInsensitive) == 0)
                    return failAt(lineNo, QStringLiteral("the column name \"%1\" is used twice.").arg(column.name));
            const auto type = typeFromName(words[1]);
            if (!type)
                return failAt(lineNo, QStringLiteral("Col%1 has the unknown or unsupported type \"%2\".").arg(n).arg(words[1]));
            column.type = *type;
            column.typeName = words[1];
            // The width may be left out here; finish demands it once the section is known to be
            // fixed-length, since Format may follow the columns.
            if (words.size() >= 3) {
                if (words[2].compare(u"Width", Qt::CaseInsensitive) != 0 || words.size() != 4)
                    return failAt(lineNo, QStringLiteral("Col%1: expected \"Width\" and a number after the type.").arg(n));
                const int width = words[3].toInt(&ok);
                if (!ok || width <= 0 || width > MaxColumnWidth)
                    return failAt(lineNo, QStringLiteral("Col%1: the width must be from 1 to %2, not \"%3\".")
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

// Drops the columns and rows too, so that data from an earlier read cannot be taken for the
// result. It returns false so that callers can return its result directly.
bool FixedWidthReader::fail(Error error, const QString &text)
{
    error_ = error;
    errorText_ = text;
    columns_.clear();
    rows_.clear();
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

// Out-of-range positions give a shared null instead of failing. Other references point into rows_
// and end with the next read.
const Variant &FixedWidthReader::value(int row, int column) const
{
    static const Variant none = Variant::null();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return none;
    return rows_[std::size_t(row)][std::size_t(column)];
}

bool FixedWidthReader::read(const QString &schemaText, const QString &filePath, bool headerDefault)
{
    // The schema is parsed first, so a bad one is reported even when the data file is missing.
    TextSchema schema;
    QString why;
    if (!schema.parse(schemaText, &why))
        return fail(Error::BadSchema, why);
    const QFileInfo info(filePath);
    if (!info.exists())
        return fail(Error::FileNotFound, QStringLiteral("The file \"%1\" does not exist.").arg(shown(filePath)));
    if (info.isDir())
        return fail(Error::FileUnreadable, QStringLiteral("\"%1\" is a folder, not a file.").arg(shown(filePath)));
    // The description is looked at before the file is read, so that a missing
    // section does not cost reading a large file.
    if (!schema.table(info.fileName()))
        return readBytes(schema, info.fileName(), QByteArray(), headerDefault);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Error::FileUnreadable, QStringLiteral("Cannot open \"%1\" for reading: %2")
                                               .arg(shown(filePath), file.errorString()));
    if (file.size() > TextFile::MaxFileBytes)
        return fail(Error::FileUnreadable, QStringLiteral("The file \"%1\" is too large (%2 bytes).")
                                               .arg(shown(filePath)).arg(file.size()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got and no error of its own; a read that broke off shows only here.
    if (file.error() != QFileDevice::NoError)
        return fail(Error::FileUnreadable, QStringLiteral("Cannot read \"%1\": %2")
                                               .arg(shown(filePath), file.errorString()));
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

// Cells that come again and again (the printed labels of every sheet of a SAD,
// the same box texts article after article) share one string instead of each
// holding a copy of its own; the values are the same either way. When the
// cells turn out to be nearly all different, the table is dropped and every
// cell gets its own copy, so that a file of unique lines pays little for it.
class SharedTexts {
public:
    // The cell as a text value. Made here rather than handed out as a string,
    // so that a shared text is referenced once more and not copied twice.
    Variant value(QStringView cell)
    {
        if (!enabled_)
            return Variant(cell.toString());
        const std::size_t hash = hashOf(cell);
        // The slot count is a power of two, so the mask works as a remainder and the step past the
        // last slot wraps to 0. The search ends at the text or at a free slot; there is one,
        // because the table is kept no more than half full.
        std::size_t i = hash & mask_;
        for (; slots_[i].size >= 0; i = (i + 1) & mask_) {
            const Slot &s = slots_[i];
            if (s.hash == hash && s.size == cell.size()
                && std::memcmp(s.text.constData(), cell.data(), std::size_t(cell.size()) * sizeof(QChar)) == 0) {
                ++hits_;
                return Variant(s.text);
            }
        }
        // The labels that repeat are among the first cells seen; beyond this
        // many different texts the table would only grow with the file.
        if (used_ == MaxShared)
            return Variant(cell.toString());
        slots_[i] = Slot{hash, cell.size(), cell.toString()};
        // Taken before grow and before the table is dropped, as both leave i without meaning.
        Variant made(slots_[i].text);
        // The first growth comes with text 129 in 256 slots. At the limit of 32768 texts the table
        // has 65536 slots, exactly half in use.
        if (++used_ * 2 > slots_.size())
            grow();
        // Looked at after every 1024 new texts: with fewer than 256 hits at 1024 texts, or 512 at
        // 2048, sharing is switched off for the rest of the read.
        if (used_ % 1024 == 0 && hits_ < used_ / 4) {
            enabled_ = false;
            slots_ = std::vector<Slot>();
        }
        return made;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        qsizetype size = -1;   // -1: free
        QString text;
    };

    // Eight bytes a step, mixed by multiplying; good enough for a table that
    // lives as long as one read.
    static std::size_t hashOf(QStringView cell)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(cell.data());
        const std::size_t bytes = std::size_t(cell.size()) * sizeof(QChar);
        quint64 h = 0x9E3779B97F4A7C15ULL ^ bytes;
        const auto mix = [&h](quint64 w) {
            h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        };
        const auto load = [](const unsigned char *at) {
            quint64 w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        if (bytes >= 8) {
            std::size_t k = 0;
            for (; k + 8 <= bytes; k += 8)
                mix(load(p + k));
            // Ten bytes are read as bytes 0 to 7 and then 2 to 9, so nothing past the cell is
            // touched.
            if (k < bytes)
                mix(load(p + bytes - 8));   // the last eight, overlapping the ones before
        } else {
            // At most three characters come here, 48 bits, so none is shifted out.
            quint64 w = 0;
            for (const QChar c : cell)
                w = (w << 16) | c.unicode();
            mix(w);
        }
        return std::size_t(h);
    }

    // Doubles the table and places the texts anew, since the wider mask changes their slots. The
    // stored hash is reused, and no comparison is needed because the texts are all different.
    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (Slot &s : old) {
            if (s.size < 0)
                continue;
            std::size_t i = s.hash & mask_;
            while (slots_[i].size >= 0)
                i = (i + 1) & mask_;
            slots_[i] = std::move(s);
        }
    }

    static constexpr std::size_t MaxShared = 32768;
    std::vector<Slot> slots_ = std::vector<Slot>(256);
    std::size_t mask_ = 255;
    std::size_t used_ = 0, hits_ = 0;
    bool enabled_ = true;
};

// Where the characters from b to e end once the blanks after them are
// dropped. The left half of a SAD line is padded with blanks to its full
// width, so they are looked at eight a step where the processor can.
qsizetype endWithoutBlanks(const char16_t *t, qsizetype b, qsizetype e)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(u' ');
    const __m128i tab = _mm_set1_epi16(u'\t');
    // Works from the end, so a block is loaded only while at least eight characters lie between b
    // and e.
    while (e - b >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + e - 8));
        const auto blank = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, space), _mm_cmpeq_epi16(v, tab))));
        // For "abc" and five blanks the bits 0 to 5 are not blank: highest is 5, 5 / 2 is
        // character 2, and the result is e - 8 + 3, five before e.
        if (blank != 0xFFFF) {
            // Two bits a character: the highest bit not blank names the last character kept.
            const int highest = 31 - std::countl_zero(~blank & 0xFFFFu);
            return e - 8 + highest / 2 + 1;
        }
        e -= 8;
    }
#endif
    while (e > b && isBlank(t[e - 1]))
        --e;
    return e;
}

// Blanks at both ends are cut and those inside kept. A blank column is null for text as well, so
// SharedTexts is never given an empty cell.
Variant columnValue(const TextColumn &column, QStringView text, QChar decimalSymbol, SharedTexts &texts)
{
    const char16_t *t = text.utf16();
    qsizetype b = 0;
    while (b < text.size() && isBlank(t[b]))
        ++b;
    const qsizetype e = endWithoutBlanks(t, b, text.size());
    if (b == e)
        return Variant::null();   // a blank column holds no data
    const QStringView trimmed = text.sliced(b, e - b);
    if (column.type == TextColumnType::Text)
        return texts.value(trimmed);

    // Words come first; other text goes on to the number below, where 0 is false, any other number
    // true and the rest null.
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
    // Nothing is rounded or clipped: in a Byte column 255 stays, while 256, -1 and 12.5 become
    // null.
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

// The surrogates 0xD800 to 0xDFFF are the values whose top five bits are 11011.
bool isSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

struct LineSpan {
    qsizetype end;     // the first CR or LF, or the end of the text
    bool surrogates;   // whether the line holds any; without, a QChar is a character
};

// The line that starts at pos. Every character of the file passes through
// here, so eight are looked at a step where the processor can (SSE2: every
// x86-64 has it).
LineSpan lineFrom(const char16_t *p, qsizetype pos, qsizetype n)
{
    qsizetype i = pos;
    bool surrogates = false;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    for (; n - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const auto ends = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf))));
        const auto pairs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, top), surrogate)));
        if (ends) {
            // Two bits a character: a CR at character 3 sets bit 6 first, so first / 2 is 3, and
            // the mask 0x3F keeps the surrogate bits of characters 0 to 2.
            const int first = std::countr_zero(ends);
            // Only the characters before the line end belong to the line.
            return {i + first / 2, surrogates || (pairs & ((1u << first) - 1)) != 0};
        }
        surrogates = surrogates || pairs != 0;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == u'\r' || p[i] == u'\n')
            return {i, surrogates};
        surrogates = surrogates || isSurrogate(p[i]);
    }
    return {n, surrogates};
}

} // namespace

bool FixedWidthReader::readBytes(const TextSchema &schema, const QString &fileName,
                                 const QByteArray &bytes, bool headerDefault)
{
    error_ = Error::None;
    errorText_.clear();
    columns_.clear();
    rows_.clear();

    const TextTableSchema *table = schema.table(fileName);
    if (!table)
        return fail(Error::NotDescribed, QStringLiteral("schema.ini has no section [%1].").arg(fileName));
    if (!isFixedLength(*table))
        return fail(Error::NotDescribed, QStringLiteral("[%1] is not described as Format=FixedLength.").arg(fileName));

    QString text;
    switch (charsetFromName(table->characterSet).value_or(Charset::Auto)) {
    case Charset::Auto:
        text = TextFile::decode(bytes);
        break;
    case Charset::Utf8: {
        // The bytes after a BOM are looked at where they are, not copied.
        const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const QByteArray body = QByteArray::fromRawData(bytes.constData() + bom, bytes.size() - bom);
        if (!TextFile::isValidUtf8(body))
            return fail(Error::BadText, QStringLiteral("\"%1\" is not valid UTF-8.").arg(fileName));
        text = QString::fromUtf8(body);
        break;
    }
    case Charset::Windows1250:
        text = TextFile::decodeWindows1250(bytes);
        break;
    case Charset::Utf16: {
        const qsizetype bom = bytes.startsWith("\xFF\xFE") ? 2 : 0;
        // The mark is left out of the copy: it would come through as a character of its own and
        // shift the columns of the first line by one.
        const qsizetype size = bytes.size() - bom;
        if (size % 2 != 0)
            return fail(Error::BadText, QStringLiteral("\"%1\" is not UTF-16 text (odd length).").arg(fileName));
        text = QString(size / 2, Qt::Uninitialized);
        if (size > 0)
            std::memcpy(text.data(), bytes.constData() + bom, std::size_t(size));
        // Little-endian on disk; swap on a big-endian host.
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            for (QChar &c : text)
                c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
        break;
    }
    }

    const QChar decimal = table->decimalSymbol.value_or(UserLocale::decimalSeparator());
    const bool header = table->colNameHeader.value_or(headerDefault);
    const std::vector<TextColumn> &columns = table->columns;
    const int totalWidth = table->totalWidth();

    const QChar *data = text.constData();
    const auto *chars = reinterpret_cast<const char16_t *>(data);
    const qsizetype n = text.size();
    SharedTexts shared;
    qsizetype lineStart = 0;
    int lineNo = 0;
    std::vector<std::vector<Variant>> rows;
    // A guess that takes full lines ended by CR LF: 8200 characters with a width of 80 give 8200 /
    // 82 + 1 = 101. The width is at least 1, since finish refuses a fixed-length section without
    // columns.
    rows.reserve(std::size_t(n / (totalWidth + 2) + 1));

    // A line end that closes the text starts no further row, while an empty line in between gives
    // a row of nulls. Empty text gives no rows and succeeds.
    while (lineStart < n) {
        const auto [lineEnd, surrogates] = lineFrom(chars, lineStart, n);
        qsizetype next = lineEnd;
        if (next < n) {
            if (data[next] == u'\r' && next + 1 < n && data[next + 1] == u'\n')
                next += 2;
            else
                next += 1;
        }
        ++lineNo;
        if (!(header && lineNo == 1)) {
            std::vector<Variant> &row = rows.emplace_back();
            row.reserve(columns.size());
            qsizetype pos = lineStart;
            for (const TextColumn &column : columns) {
                qsizetype end;
                if (!surrogates) {
                    // A short line is no error: with widths 10 and 5, a line of 12 characters
                    // gives the second column two, and any later column an empty piece, which
                    // becomes null.
                    end = std::min(lineEnd, pos + column.width);
                } else {
                    // A pair of surrogates is one character.
                    end = pos;
                    // A lone surrogate counts as one. A width of 3 over a letter, a pair and a
                    // letter covers four QChars.
                    for (int k = 0; k < column.width && end < lineEnd; ++k)
                        end += (data[end].isHighSurrogate() && end + 1 < lineEnd
                                && data[end + 1].isLowSurrogate()) ? 2 : 1;
                }
                row.push_back(columnValue(column, QStringView(data + pos, end - pos), decimal, shared));
                // The next column starts where this one ended and not at column.start, which
                // counts characters and would be off after a pair.
                pos = end;
            }
            // Blanks after the last column make a line too long as well; without rejectLongLines_
            // the rest of the line is ignored.
            if (pos < lineEnd && rejectLongLines_) {
                qsizetype characters = 0;
                for (qsizetype i = lineStart; i < lineEnd; ++i)
                    if (!data[i].isLowSurrogate() || i == lineStart || !data[i - 1].isHighSurrogate())
                        ++characters;
                return fail(Error::LineTooLong,
                            QStringLiteral("Line %1 of \"%2\" has %3 characters; the description allows %4.")
                                .arg(lineNo).arg(fileName).arg(characters).arg(totalWidth));
            }
        }
        lineStart = next;
    }

    // The columns are copied because the schema belongs to the caller; the rows are moved, and
    // only now, so a line refused late leaves no partial result.
    columns_ = columns;
    rows_ = std::move(rows);
    return true;
}

} // namespace platform
