#pragma once
// The text driver: reads a fixed-width text file by a schema.ini description.
//
// The description is handed over as text, never read from or written to the
// folder of the text file. Its sections are named after the file they
// describe ("[sad.txt]", compared without regard to case, as file names are on
// the machines the files come from). Entries of a section:
//   Format=FixedLength              the only format read here
//   ColNameHeader=True|False        whether the first line is a header; when the
//                                   section has no such entry, the caller's
//                                   header setting (HDR= of the connection) holds
//   MaxScanRows=N                   kept; every column is described, so nothing
//                                   is guessed from the rows
//   CharacterSet=ANSI|OEM|1250|65001|UTF-8|Unicode  how the bytes are decoded
//   DecimalSymbol=c                 the decimal point of number columns
//   ColN=Name Type Width W          N = 1, 2, ... without gaps; a name with
//                                   blanks stands between double quotes
// Types: Text, Char, LongChar, Memo (texts); Byte, Short, Integer, Long
// (whole numbers); Single, Float, Double, Currency (numbers); Bit (Boolean).
// Lines starting with ";" and blank lines are ignored, and so are other entries
// (date, currency and export settings have no bearing on what is read here).
//
// Reading, as the driver does it:
//   - with ANSI (or no CharacterSet) the bytes are decoded as TextFile::decode
//     does: UTF-8 when valid, else Windows-1250; 65001/UTF-8 takes UTF-8 only;
//     1250 takes Windows-1250 only.
//   - lines end with CR LF, LF or CR; a line end at the very end of the file
//     starts no further line; an empty line is a row whose columns are all Null.
//   - widths count characters, not bytes (a character outside the BMP counts
//     once); column N starts where column N-1 ends.
//   - the header line, when there is one, is skipped and gives no row.
//   - a column's characters are trimmed of blanks (space and tab) at both ends;
//     a column that is blank, or that the line does not reach, is Null.
//   - characters beyond the last column are not read; setRejectLongLines(true)
//     makes such a line an error instead.
//   - a number column that does not hold a number is Null; numbers use
//     DecimalSymbol, or the user's decimal separator when the section names none.
//
// Errors are reported by a false result; errorKind() and errorText() say what
// failed (the file, the line of the description, the line of the text).
#include "platform/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace platform {

enum class TextColumnType { Text, Byte, Short, Long, Double, Bit };

struct TextColumn {
    QString name;
    TextColumnType type = TextColumnType::Text;
    QString typeName;     // as written ("Text", "Char", "Integer", ...)
    int width = 0;        // characters
    int start = 0;        // characters before this column
};

struct TextTableSchema {
    QString fileName;                    // as written in the section's brackets
    QString format;                      // as written; empty when the section has none
    std::optional<bool> colNameHeader;   // nullopt: the caller's header setting
    int maxScanRows = 25;
    QString characterSet;                // as written; empty means ANSI
    std::optional<QChar> decimalSymbol;
    std::vector<TextColumn> columns;
    int totalWidth() const;
};

class TextSchema {
public:
    // false with *errorText naming the line of the description and the fault.
    bool parse(const QString &schemaText, QString *errorText = nullptr);
    // The section of that file name, without regard to case; nullptr when none.
    const TextTableSchema *table(const QString &fileName) const;
    const std::vector<TextTableSchema> &tables() const { return tables_; }

private:
    std::vector<TextTableSchema> tables_;
};

class FixedWidthReader {
public:
    enum class Error {
        None,
        BadSchema,          // the description does not parse, or a section is incomplete
        NotDescribed,       // no section for the file, or not Format=FixedLength
        FileNotFound,
        FileUnreadable,     // a folder, no permission, too large, a read error
        BadText,            // bytes that the section's character set does not decode
        LineTooLong,        // only with setRejectLongLines(true)
    };

    FixedWidthReader() = default;

    void setRejectLongLines(bool reject) { rejectLongLines_ = reject; }

    // Each of these replaces what was read before. headerDefault is the
    // connection's header setting (HDR=YES is true).
    bool read(const QString &schemaText, const QString &filePath, bool headerDefault = true);
    // fileName names the section; bytes are the file's contents.
    bool readBytes(const QString &schemaText, const QString &fileName, const QByteArray &bytes,
                   bool headerDefault = true);
    bool readBytes(const TextSchema &schema, const QString &fileName, const QByteArray &bytes,
                   bool headerDefault = true);

    int rowCount() const { return int(lineStarts_.size()); }
    int columnCount() const { return int(columns_.size()); }
    const std::vector<TextColumn> &columns() const { return columns_; }
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;   // without regard to case; -1 when none
    // The characters of a column, trimmed, as they stand in the text read
    // (valid until the next read); empty when the column is blank or the line
    // does not reach it, or the row or column does not exist.
    QStringView cell(int row, int column) const;
    // The cells of a row, all columns at once: columnCount() views to `cells`.
    void cells(int row, QStringView *cells) const;
    // The characters of a row's line as they stand, without its line end.
    QStringView line(int row) const;
    // The whole text read; lines, cells and values are views into it.
    QStringView text() const { return text_; }
    // The value as the driver gives it (Null for a blank column, a number for
    // a number column); Null outside the rows and columns.
    Variant value(int row, int column) const;
    std::vector<Variant> row(int row) const;

    Error errorKind() const { return error_; }
    const QString &errorText() const { return errorText_; }

private:
    bool fail(Error error, const QString &text);
    QStringView cellOf(QStringView line, int column) const;

    bool rejectLongLines_ = false;
    std::vector<TextColumn> columns_;
    // What was read is kept as the decoded text and where each row's line
    // starts in it; a column is cut when it is asked for. A file of short
    // lines costs four bytes a line this way instead of a value per cell.
    QString text_;
    std::vector<quint32> lineStarts_;
    bool surrogates_ = false;   // whether the text holds any; without, a QChar is a character
    QChar decimal_;
    Error error_ = Error::None;
    QString errorText_;
};

} // namespace platform
