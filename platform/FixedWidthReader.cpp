#include "platform/FixedWidthReader.h"

#include "platform/TextFile.h"
#include "platform/UserLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace platform {

namespace {

// The widest column the driver takes.
constexpr int MaxColumnWidth = 32766;

enum class Charset { Auto, Utf8, Windows1250, Utf16 };

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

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

struct SectionInProgress {
    TextTableSchema table;
    int line = 0;
    std::map<int, TextColumn> columns;   // by N of ColN
    std::map<int, int> columnLines;
};

bool isFixedLength(const TextTableSchema &t) { return t.format.compare(u"FixedLength", Qt::CaseInsensitive) == 0; }

} // namespace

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
            *errorText = QStringLiteral("schema.ini, line %1: %2").arg(line).arg(what);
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
                return failAt(s.line, QStringLiteral("[%1] has no Col%2.").arg(s.table.fileName).arg(expected));
            ++expected;
            column.start = start;
            start += column.width;
            s.table.columns.push_back(column);
        }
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
            for (const auto &[other, c] : section->columns)
                if (c.name.compare(column.name, Qt::CaseInsensitive) == 0)
                    return failAt(lineNo, QStringLiteral("the column name \"%1\" is used twice.").arg(column.name));
            const auto type = typeFromName(words[1]);
            if (!type)
                return failAt(lineNo, QStringLiteral("Col%1 has the unknown or unsupported type \"%2\".").arg(n).arg(words[1]));
            column.type = *type;
            column.typeName = words[1];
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

const Variant &FixedWidthReader::value(int row, int column) const
{
    static const Variant none = Variant::null();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return none;
    return rows_[std::size_t(row)][std::size_t(column)];
}

bool FixedWidthReader::read(const QString &schemaText, const QString &filePath, bool headerDefault)
{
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
// holding a copy of its own; the values are the same either way. Looked up by
// views into the decoded text, which outlives the table. When the cells turn
// out to be nearly all different, the table is dropped and every cell gets its
// own copy, so that a file of unique lines pays little for it.
class SharedTexts {
public:
    QString text(QStringView cell)
    {
        if (!enabled_)
            return cell.toString();
        const auto known = known_.constFind(cell);
        if (known != known_.cend()) {
            ++hits_;
            return *known;
        }
        QString made = cell.toString();
        known_.insert(cell, made);
        if (++misses_ % 1024 == 0 && hits_ < misses_ / 4) {
            enabled_ = false;
            known_.clear();
        }
        return made;
    }

private:
    QHash<QStringView, QString> known_;
    qsizetype hits_ = 0, misses_ = 0;
    bool enabled_ = true;
};

Variant columnValue(const TextColumn &column, QStringView text, QChar decimalSymbol, SharedTexts &texts)
{
    const char16_t *t = text.utf16();
    qsizetype b = 0, e = text.size();
    while (b < e && (t[b] == u' ' || t[b] == u'\t'))
        ++b;
    while (e > b && (t[e - 1] == u' ' || t[e - 1] == u'\t'))
        --e;
    if (b == e)
        return Variant::null();   // a blank column holds no data
    const QStringView trimmed = text.sliced(b, e - b);
    if (column.type == TextColumnType::Text)
        return Variant(texts.text(trimmed));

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

// Characters outside the BMP are rare in our files; when the text has none,
// a column's width in characters is its width in QChars and no line needs
// looking at for pairs. Looked at in blocks the compiler can widen, stopping
// at the first block that holds one.
bool hasSurrogates(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    constexpr qsizetype Block = 256;
    for (qsizetype i = 0; i < n; i += Block) {
        const qsizetype stop = std::min(n, i + Block);
        unsigned found = 0;
        for (qsizetype k = i; k < stop; ++k)
            found |= unsigned(isSurrogate(p[k]));
        if (found)
            return true;
    }
    return false;
}

// The next line end, found by Qt's search for one character, which looks at
// many characters a step. CR and LF are searched for apart; each position
// found is kept until the reading has passed it, so every character is looked
// at no more than once for each of the two.
class LineEnds {
public:
    explicit LineEnds(QStringView text) : text_(text) {}

    // The first CR or LF at or after pos; the size of the text when none.
    qsizetype after(qsizetype pos)
    {
        if (cr_ != None && cr_ < pos)
            cr_ = text_.indexOf(u'\r', pos);
        if (lf_ != None && lf_ < pos)
            lf_ = text_.indexOf(u'\n', pos);
        qsizetype end = text_.size();
        if (cr_ != None && cr_ < end)
            end = cr_;
        if (lf_ != None && lf_ < end)
            end = lf_;
        return end;
    }

private:
    static constexpr qsizetype None = -1;   // what indexOf gives when there is none
    QStringView text_;
    qsizetype cr_ = -2, lf_ = -2;           // not looked for yet
};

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
    const qsizetype n = text.size();
    const bool anySurrogates = hasSurrogates(text);
    LineEnds lineEnds(text);
    SharedTexts shared;
    qsizetype lineStart = 0;
    int lineNo = 0;
    std::vector<std::vector<Variant>> rows;
    rows.reserve(std::size_t(n / (totalWidth + 2) + 1));

    while (lineStart < n) {
        const qsizetype lineEnd = lineEnds.after(lineStart);
        bool surrogates = false;
        if (anySurrogates)
            for (qsizetype i = lineStart; i < lineEnd && !surrogates; ++i)
                surrogates = data[i].isSurrogate();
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
                    end = std::min(lineEnd, pos + column.width);
                } else {
                    // A pair of surrogates is one character.
                    end = pos;
                    for (int k = 0; k < column.width && end < lineEnd; ++k)
                        end += (data[end].isHighSurrogate() && end + 1 < lineEnd
                                && data[end + 1].isLowSurrogate()) ? 2 : 1;
                }
                row.push_back(columnValue(column, QStringView(data + pos, end - pos), decimal, shared));
                pos = end;
            }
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

    columns_ = columns;
    rows_ = std::move(rows);
    return true;
}

} // namespace platform
