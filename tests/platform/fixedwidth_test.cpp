/*
 * Checks the reading of text with columns of fixed width, from the description of the columns to
 * the typed values. TextSchema parses an ini-like text into tables, one for each file name, and
 * FixedWidthReader picks the table for its file, decodes the bytes, splits them into lines and
 * cuts the cells by character position. Most tests feed both as memory buffers through readBytes;
 * the on-disk fixture uses read with a path. A reader is reused in some tests, and a new read
 * replaces the rows of the one before. The number tests change the process-wide decimal separator
 * and must put it back.
 */
#include "platform/FixedWidthReader.h"
#include "platform/TextFile.h"
#include "platform/UserLocale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FixedWidthReader;
using platform::TextSchema;
using platform::Variant;

namespace {

// The description the SAD import builds for a file "sad.txt".
const QString SadSchema = QStringLiteral(
    "[sad.txt]\r\nFormat=FixedLength\r\nCol1=Coloana1 Text Width 90\r\nCol2=Coloana2 Text Width 90\r\n");

// leftJustified doesn't cut, so a text longer than the width comes back whole and would push the
// next column to the right.
QString padded(const QString &text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }

// A SAD line: the left column padded to 90 characters, then the right one.
QString sadLine(const QString &left, const QString &right = QString())
{
    // Null, the default, means a line that stops after its left column and gets no padding. An
    // empty but non-null right part would still pad the left one to 90.
    return right.isNull() ? left : padded(left, 90) + right;
}

QByteArray utf8Lines(const QStringList &lines) { return platform::TextFile::encodeLines(lines, platform::TextFile::LineEnd::CrLf); }

TEST(TextSchemaParse, TheImportsDescription)
{
    TextSchema schema;
    QString error;
    ASSERT_TRUE(schema.parse(SadSchema, &error)) << error.toStdString();
    const platform::TextTableSchema *t = schema.table(QStringLiteral("SAD.TXT"));
    ASSERT_NE(t, nullptr) << "file names compare without regard to case";
    EXPECT_EQ(t->format, "FixedLength");
    EXPECT_FALSE(t->colNameHeader.has_value());
    ASSERT_EQ(t->columns.size(), 2u);
    EXPECT_EQ(t->columns[0].name, "Coloana1");
    // A column starts where the widths before it end: the first takes characters 0 to 89, the
    // second starts at 90, and the total is 90 + 90 = 180.
    EXPECT_EQ(t->columns[1].start, 90);
    EXPECT_EQ(t->totalWidth(), 180);
    EXPECT_EQ(schema.table(QStringLiteral("alt.txt")), nullptr);
}

TEST(TextSchemaParse, AllEntries)
{
    TextSchema schema;
    QString error;
    // The entries are mixed on purpose: Col2 stands before Col1, one name is quoted because it has
    // a blank, "width" is in lower case, and the tab-delimited section has a column without a
    // width, which is allowed there.
    ASSERT_TRUE(schema.parse(QStringLiteral(
        "; a comment\n"
        "[a.txt]\n"
        "ColNameHeader=False\nFormat=FixedLength\nMaxScanRows=0\nCharacterSet=ANSI\nDecimalSymbol=,\n"
        "Col2=\"Second column\" Integer Width 4\n"
        "Col1=Cod Char width 3\n"
        "DateTimeFormat=dd.mm.yy\n"
        "\n[b.txt]\nFormat=TabDelimited\nCol1=X Text\n"), &error)) << error.toStdString();
    const auto *a = schema.table(QStringLiteral("a.txt"));
    ASSERT_NE(a, nullptr);
    // The field is optional, and an empty optional is not equal to false, so this also proves that
    // the entry was read.
    EXPECT_EQ(a->colNameHeader, false);
    EXPECT_EQ(a->maxScanRows, 0);
    EXPECT_EQ(a->decimalSymbol, QChar(u','));
    ASSERT_EQ(a->columns.size(), 2u);
    // Columns are ordered by their number and not by their place in the text. Cod is 3 wide, so
    // the second column starts at 3 although its line came first.
    EXPECT_EQ(a->columns[0].name, "Cod");
    EXPECT_EQ(a->columns[1].name, "Second column");
    EXPECT_EQ(a->columns[1].type, platform::TextColumnType::Short);
    EXPECT_EQ(a->columns[1].start, 3);
    EXPECT_NE(schema.table(QStringLiteral("b.txt")), nullptr);
}

TEST(TextSchemaParse, FaultsNameTheLine)
{
    struct Case { const char *text; const char *says; };
    // A fault in one entry names that entry's line, while a fault of a whole section, such as a
    // missing Col1, names the line of its header. Each expected text is a part of the message, so
    // some cases check just the line number.
    const Case cases[] = {
        {"[a.txt]\nFormat=FixedLength\nCol2=B Text Width 3\n", "linia 1: sectiunea [a.txt] nu are Col1"},
        // A "%2" in the file's name stays in the name.
        {"[a%2.txt]\nFormat=FixedLength\nCol2=B Text Width 3\n", "linia 1: sectiunea [a%2.txt] nu are Col1."},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text\n", "linia 3: Col1 nu are latime"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 0\n", "linia 3"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width x\n", "linia 3"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 40000\n", "linia 3"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 3 more\n", "linia 3"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Date Width 8\n", "tipul necunoscut \"Date\""},
        {"[a.txt]\nFormat=FixedLength\nCol1=A\n", "linia 3: Col1 trebuie sa aiba un nume si un tip"},
        {"[a.txt]\nFormat=FixedLength\nCol1=\"A Text Width 3\n", "linia 3"},
        {"[a.txt\nFormat=FixedLength\n", "linia 1"},
        {"Format=FixedLength\n[a.txt]\n", "linia 1: o intrare sta inaintea"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 1\n[A.TXT]\n", "linia 4: sectiunea [A.TXT] este descrisa de doua ori"},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 1\nCol2=a Text Width 1\n", "linia 4: numele de coloana \"a\""},
        {"[a.txt]\nFormat=FixedLength\nCol1=A Text Width 1\nCol1=B Text Width 1\n", "linia 4: Col1 este descrisa de doua ori"},
        {"[a.txt]\nColNameHeader=Maybe\n", "linia 2"},
        {"[a.txt]\nCharacterSet=OEM\n", "linia 2: setul de caractere \"OEM\""},
        {"[a.txt]\nMaxScanRows=-1\n", "linia 2"},
        {"[a.txt]\nDecimalSymbol=,,\n", "linia 2"},
        {"[a.txt]\nFormat=FixedLength\n", "nu descrie nicio coloana"},
        {"[]\n", "linia 1"},
        {"[a.txt]\nnonsense\n", "linia 2"},
    };
    for (const Case &c : cases) {
        TextSchema schema;
        QString error;
        EXPECT_FALSE(schema.parse(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.text << " -> " << error.toStdString();
        // A failed parse leaves no tables, not even the sections read before the fault, as in the
        // case where [A.TXT] repeats a complete [a.txt].
        EXPECT_TRUE(schema.tables().empty());
    }
}

TEST(FixedWidthRead, HeaderSkippedColumnsTrimmedBlankIsNull)
{
    // Seven lines: a header and six rows. In the last one "x" is padded to 90 and the r's fill the
    // second column up to character 180, so IGNORED begins at the 181st.
    const QStringList lines{
        sadLine(QStringLiteral("HEADER 22 Moneda si valoarea total factura"), QStringLiteral("N380 never seen")),
        sadLine(QStringLiteral("  8 Destinatar   Nr. RO123  "), QStringLiteral("   N380 FACT-1 / 2010   ")),
        sadLine(QStringLiteral("only the left column")),
        sadLine(QString(), QStringLiteral("right only")),
        sadLine(QStringLiteral("   "), QStringLiteral("     ")),
        QString(),
        sadLine(QStringLiteral("x"), QString(90, QLatin1Char('r')) + QStringLiteral("IGNORED")),
    };
    FixedWidthReader reader;
    ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), utf8Lines(lines)))
        << reader.errorText().toStdString();
    ASSERT_EQ(reader.rowCount(), 6) << "the header gives no row; the final line end starts none";
    ASSERT_EQ(reader.columnCount(), 2);
    EXPECT_EQ(reader.columnIndex(QStringLiteral("COLOANA2")), 1);

    // Blanks are trimmed at both ends of the cell, while those inside the text stay.
    EXPECT_EQ(reader.value(0, 0), Variant("8 Destinatar   Nr. RO123"));
    EXPECT_EQ(reader.value(0, 1), Variant("N380 FACT-1 / 2010"));
    EXPECT_EQ(reader.value(1, 0), Variant("only the left column"));
    EXPECT_TRUE(reader.value(1, 1).isNull()) << "a line of 90 characters or fewer has no second column";
    EXPECT_TRUE(reader.value(2, 0).isNull());
    EXPECT_EQ(reader.value(2, 1), Variant("right only"));
    EXPECT_TRUE(reader.value(3, 0).isNull());
    EXPECT_TRUE(reader.value(3, 1).isNull());
    EXPECT_TRUE(reader.value(4, 0).isNull()) << "an empty line is a row of no data";
    EXPECT_TRUE(reader.value(4, 1).isNull());
    EXPECT_EQ(reader.value(5, 1), Variant(QString(90, QLatin1Char('r')))) << "characters after the 180th are not read";
    // A row number past the end gives null and is not an error, so callers get the same answer as
    // for a blank cell.
    EXPECT_TRUE(reader.value(99, 0).isNull());
}

TEST(FixedWidthRead, WidthsCountCharactersInEitherEncoding)
{
    // 89 letters of two UTF-8 bytes each, then the 90th character.
    const QString left = QString(89, QChar(u'ă')) + QLatin1Char('X');
    // The last line has "a", one character beyond the BMP and 88 b's, which makes 90 characters
    // but 91 UTF-16 units. Cut by units, the second column would read "bZ" and not "Z".
    const QStringList lines{QStringLiteral("antet"), left + QString::fromUtf8("ţară"),
                            QString::fromUtf8("a\xF0\x9F\x98\x80") + QString(88, QLatin1Char('b')) + QStringLiteral("Z")};
    for (const bool as1250 : {false, true}) {
        // The third line is left out of this loop because Windows-1250 has no code for its
        // character beyond the BMP.
        QByteArray bytes = utf8Lines(lines.mid(0, 2));
        if (as1250)
            bytes = platform::TextFile::encodeWindows1250(lines[0] + "\r\n" + lines[1] + "\r\n");
        FixedWidthReader reader;
        ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), bytes)) << reader.errorText().toStdString();
        ASSERT_EQ(reader.rowCount(), 1);
        // The left column is 90 characters but 179 bytes in UTF-8, and 90 bytes in Windows-1250;
        // both must be cut at the same character.
        EXPECT_EQ(reader.value(0, 0).text(), left) << as1250;
        EXPECT_EQ(reader.value(0, 1).text(), QString::fromUtf8("ţară")) << as1250;
    }
    FixedWidthReader reader;
    ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), utf8Lines({lines[0], lines[2]})));
    EXPECT_TRUE(reader.value(0, 0).text().endsWith(QLatin1Char('b'))) << "a character beyond the BMP counts once";
    EXPECT_EQ(reader.value(0, 1), Variant("Z"));
}

TEST(FixedWidthRead, FileNamesWithBracketsAndBlanks)
{
    // The section name must run to the last bracket of its line: ending at the first one would
    // give "sad[1" and the file would not be found.
    for (const QString &name : {QStringLiteral("sad[1].txt"), QStringLiteral(" sad 2.txt"), QString::fromUtf8("declaraţie.txt")}) {
        const QString schema = QStringLiteral("[") + name + QStringLiteral("]\r\nFormat=FixedLength\r\n"
                                                                          "Col1=Coloana1 Text Width 90\r\n");
        FixedWidthReader reader;
        EXPECT_TRUE(reader.readBytes(schema, name, QByteArray("h\r\nx\r\n"))) << reader.errorText().toStdString();
        EXPECT_EQ(reader.rowCount(), 1);
    }
}

TEST(FixedWidthRead, LineEndsOfEveryKind)
{
    FixedWidthReader reader;
    // CR, LF and CR LF each end one line, so the two CRs after "c" enclose an empty row, and "d"
    // counts although nothing ends it. That gives a, b, c, the empty row and d.
    ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), QByteArray("h\ra\nb\r\nc\r\rd")));
    ASSERT_EQ(reader.rowCount(), 5);
    EXPECT_EQ(reader.value(0, 0), Variant("a"));
    EXPECT_EQ(reader.value(1, 0), Variant("b"));
    EXPECT_EQ(reader.value(2, 0), Variant("c"));
    EXPECT_TRUE(reader.value(3, 0).isNull());
    EXPECT_EQ(reader.value(4, 0), Variant("d"));

    // Empty input is a successful read with no rows, although there is no header line to skip. The
    // rows of the previous read must be gone too.
    ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), QByteArray()));
    EXPECT_EQ(reader.rowCount(), 0);
    ASSERT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), QByteArray("only a header\r\n")));
    EXPECT_EQ(reader.rowCount(), 0);
}

// The lines are found sixteen characters at a time, in the bytes where every
// character is one byte and in the characters otherwise, and counted first in
// lanes gathered every 255 blocks: line ends of every kind at every place
// around those steps (a CR ending one block and its LF beginning the next
// among them), in every decoding, give the lines that splitLines gives.
TEST(FixedWidthRead, LinesAgreeWithTheTextWhereverTheLineEndsFall)
{
    const char *const ends[] = {"\n", "\r\n", "\r"};
    // The letter is the character that makes the encoding matter, and charset is a whole schema
    // entry with its line end, or empty to let the reader find the encoding itself.
    struct Encoding {
        const char *name;
        QString letter;
        // A plain function pointer, so the lambdas below can't capture anything.
        QByteArray (*encode)(const QString &);
        const char *charset;
    };
    const Encoding encodings[] = {
        {"ASCII", QStringLiteral("a"), [](const QString &t) { return t.toUtf8(); }, ""},
        {"UTF-8 with a BOM", QStringLiteral("a"), [](const QString &t) { return "\xEF\xBB\xBF" + t.toUtf8(); }, ""},
        {"UTF-8, two bytes a letter", QString::fromUtf8("ă"), [](const QString &t) { return t.toUtf8(); }, ""},
        {"UTF-8 beyond the BMP", QString::fromUtf8("\xF0\x9F\x98\x80"), [](const QString &t) { return t.toUtf8(); },
         ""},
        {"Windows-1250", QString::fromUtf8("ţ"), &platform::TextFile::encodeWindows1250, ""},
        {"UTF-16", QString::fromUtf8("ă"),
         [](const QString &t) {
             // The units are copied in the machine's own byte order, two bytes each. The reader
             // takes "Unicode" as low byte first, so this case relies on a little-endian machine.
             return QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
         },
         "CharacterSet=Unicode\n"},
    };
    for (const Encoding &e : encodings) {
        SCOPED_TRACE(e.name);
        // Lines of 0 to 37 characters, the line ends taking turns, over more
        // than 255 blocks of sixteen; the letter now and then.
        QString text = QStringLiteral("antet\n");
        // 7 and 38 have no common factor, so 38 lines in a row go through each length from 0 to
        // 37, and since 3 doesn't divide 38, each length meets each line end within 114 lines. At
        // i = 114 an empty line ended by LF follows a CR, and the two join into one CR LF. That is
        // why the expected lines come from splitLines and not from a count kept here.
        for (int i = 0; text.size() < 6000; ++i) {
            QString line;
            // The letter stands at places 5, 16 and 27 and the others run from b to u, so a cell
            // cut one place off differs from the right one.
            for (int k = 0; k < (i * 7) % 38; ++k)
                line += k % 11 == 5 ? e.letter : QString(QLatin1Char(char('b' + k % 20)));
            text += line + QLatin1String(ends[i % 3]);
        }
        // The second text ends without a line end, which checks the last line on its own path.
        for (const QString &t : {text, text + QStringLiteral("fara sfarsit")}) {
            const QString schema = QStringLiteral("[t.txt]\nFormat=FixedLength\n") + QLatin1String(e.charset)
                                   + QStringLiteral("Col1=A Text Width 10\nCol2=B Text Width 20\n");
            FixedWidthReader reader;
            ASSERT_TRUE(reader.readBytes(schema, QStringLiteral("t.txt"), e.encode(t))) << reader.errorText().toStdString();
            // The first line is the header, which the reader skips by default, so it is dropped
            // here as well and row r matches lines[r].
            const QStringList lines = platform::TextFile::splitLines(t).mid(1);
            ASSERT_EQ(reader.rowCount(), lines.size());
            for (int r = 0; r < reader.rowCount(); ++r) {
                ASSERT_EQ(reader.line(r), lines[r]) << r;
                // cells fills one view for each column, so the array needs as many places as the
                // schema has columns, two here. Both ways of getting a cell must agree, also on
                // lines shorter than the first column's 10 characters.
                QStringView cells[2];
                reader.cells(r, cells);
                for (int c = 0; c < 2; ++c)
                    ASSERT_EQ(cells[c], reader.cell(r, c)) << r << " " << c;
            }
        }
    }
}

TEST(FixedWidthRead, HeaderSettingOfTheSectionWinsOverTheCallers)
{
    const QByteArray bytes("first\nsecond\n");
    struct Case { const char *entry; bool callerHeader; int rows; };
    // With two lines of text, one row means that the first was taken as a header and two rows mean
    // it was data. The caller's flag counts when the section has no ColNameHeader entry; otherwise
    // the entry decides, even against the flag.
    const Case cases[] = {
        {"", true, 1}, {"", false, 2},
        {"ColNameHeader=False\n", true, 2}, {"ColNameHeader=True\n", false, 1},
    };
    for (const Case &c : cases) {
        const QString schema = QStringLiteral("[f.txt]\nFormat=FixedLength\n") + QString::fromLatin1(c.entry)
                               + QStringLiteral("Col1=A Text Width 10\n");
        FixedWidthReader reader;
        ASSERT_TRUE(reader.readBytes(schema, QStringLiteral("f.txt"), bytes, c.callerHeader));
        EXPECT_EQ(reader.rowCount(), c.rows) << c.entry << c.callerHeader;
    }
}

TEST(FixedWidthRead, RejectingLongLinesNamesTheLine)
{
    FixedWidthReader reader;
    // Without this setting the characters past the last column are ignored, as the test with the
    // header shows.
    reader.setRejectLongLines(true);
    // 180 characters is exactly the total width and passes; 181 is the first length refused. The
    // line number in the message counts from 1 and includes the header, hence 3.
    const QStringList lines{QStringLiteral("h"), QString(180, QLatin1Char('a')), QString(181, QLatin1Char('b'))};
    EXPECT_FALSE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), utf8Lines(lines)));
    EXPECT_EQ(reader.errorKind(), FixedWidthReader::Error::LineTooLong);
    EXPECT_EQ(reader.errorText(), "Linia 3 a fisierului \"sad.txt\" are 181 caractere; descrierea permite 180.");
    EXPECT_EQ(reader.rowCount(), 0) << "a failed read leaves no rows";
}

// Runs its test once for each decimal separator. The separator is shared by the whole process, so
// TearDown resets it; otherwise tests that run later would read numbers with the last one set
// here.
class FixedWidthNumbers : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { platform::UserLocale::setForTests(GetParam()); }
    void TearDown() override { platform::UserLocale::reset(); }
};

TEST_P(FixedWidthNumbers, NumberColumnsReadOrGiveNull)
{
    const QChar sep = GetParam();
    const QString schema = QStringLiteral(
        "[n.txt]\nFormat=FixedLength\nColNameHeader=False\n"
        "Col1=B Byte Width 4\nCol2=S Short Width 7\nCol3=D Double Width 10\nCol4=F Bit Width 5\n");
    // Each piece is padded to its column's width: 4, 7, 10 and 5 characters. 255 and -32768 are
    // the largest Byte and the smallest Short, so both ends of the ranges are read.
    const QString line = QStringLiteral(" 255") + QStringLiteral("-32768 ") + QStringLiteral("  12") + sep + QStringLiteral("15   ")
                         + QStringLiteral("True ");
    // One value for each column that can't be read: 256 is one past a Byte, 1.5 is not a whole
    // number, and neither abc nor Maybe fits its type. Such a cell becomes null, and the read as a
    // whole still succeeds.
    const QString bad = QStringLiteral(" 256") + QStringLiteral("  1.5  ") + QStringLiteral("   abc    ")
                        + QStringLiteral("Maybe");
    FixedWidthReader reader;
    ASSERT_TRUE(reader.readBytes(schema, QStringLiteral("n.txt"), (line + "\n" + bad).toUtf8()))
        << reader.errorText().toStdString();
    ASSERT_EQ(reader.rowCount(), 2);
    EXPECT_EQ(reader.value(0, 0), Variant(255));
    EXPECT_EQ(reader.value(0, 1), Variant(-32768));
    EXPECT_EQ(reader.value(0, 2), Variant(12.15));
    EXPECT_EQ(reader.value(0, 3), Variant(true));
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(reader.value(1, c).isNull()) << c;

    // DecimalSymbol wins over the user's separator.
    const QString pointSchema = QStringLiteral("[p.txt]\nFormat=FixedLength\nColNameHeader=False\nDecimalSymbol=.\n"
                                               "Col1=D Double Width 8\n");
    // The schema asks for a point, so the first row is read and the second, with a comma, gives
    // null under both user separators.
    ASSERT_TRUE(reader.readBytes(pointSchema, QStringLiteral("p.txt"), QByteArray("  4.8765\n4,8765")));
    EXPECT_EQ(reader.value(0, 0), Variant(4.8765));
    EXPECT_TRUE(reader.value(1, 0).isNull());
}

// GoogleTest allows letters, digits and underscores in a parameter's name, so the separators are
// spelled out as words.
INSTANTIATE_TEST_SUITE_P(Separators, FixedWidthNumbers, ::testing::Values(QChar(u'.'), QChar(u',')),
                         [](const auto &info) { return std::string(info.param == u'.' ? "Point" : "Comma"); });

TEST(FixedWidthRead, CharacterSets)
{
    // E3 and EE are ă and î in Windows-1250 but not valid UTF-8, because E3 must be followed by
    // two continuation bytes. ANSI reads them and 65001 refuses them.
    const QByteArray latin("h\n\xE3\xEE");
    // Gives the kind of error, or None on success. The text is written just after a successful
    // read with at least one row, so after a failure it still holds the previous result and must
    // not be compared.
    const auto read = [](const char *charset, const QByteArray &bytes, QString *first) {
        FixedWidthReader reader;
        const QString schema = QStringLiteral("[c.txt]\nFormat=FixedLength\nCharacterSet=%1\nCol1=A Text Width 9\n")
                                   .arg(QString::fromLatin1(charset));
        const bool ok = reader.readBytes(schema, QStringLiteral("c.txt"), bytes);
        if (ok && first && reader.rowCount() > 0)
            *first = reader.value(0, 0).text();
        return ok ? FixedWidthReader::Error::None : reader.errorKind();
    };
    QString text;
    EXPECT_EQ(read("ANSI", latin, &text), FixedWidthReader::Error::None);
    EXPECT_EQ(text, QString::fromUtf8("ăî"));
    // C4 83 is ă in UTF-8, which makes it a fair test that the named code page is not overruled by
    // a guess.
    EXPECT_EQ(read("1250", QByteArray("h\n\xC4\x83"), &text), FixedWidthReader::Error::None);
    EXPECT_EQ(text, QString::fromUtf8("Ä\u0083")) << "1250 means 1250 even for bytes that would be UTF-8";
    EXPECT_EQ(read("65001", latin, &text), FixedWidthReader::Error::BadText);
    EXPECT_EQ(read("65001", QByteArray("\xEF\xBB\xBFh\n\xC4\x83"), &text), FixedWidthReader::Error::None);
    EXPECT_EQ(text, QString::fromUtf8("ă"));
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The last pair, 03 01, is U+0103 with its low byte first.
    EXPECT_EQ(read("Unicode", QByteArray("h\0\n\0\x03\x01", 6), &text), FixedWidthReader::Error::None);
    EXPECT_EQ(text, QString::fromUtf8("ă"));
    // Three bytes can't be whole UTF-16 units, so the odd length is reported as bad text and no
    // character is dropped silently.
    EXPECT_EQ(read("Unicode", QByteArray("abc"), &text), FixedWidthReader::Error::BadText);
}

// Gives the tests that go through read a folder of their own, since that method takes a path and
// finds the section by the file's name.
class FixedWidthOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void put(const char *name, const QByteArray &bytes)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(FixedWidthOnDisk, ReadsTheFileAndWritesNoDescriptionBesideIt)
{
    put("SAD.txt", "antet\r\n" + sadLine(QStringLiteral("st\xC3\xA2nga"), QStringLiteral("dreapta")).toUtf8() + "\r\n");
    FixedWidthReader reader;
    // The section is called sad.txt and the file SAD.txt; the match disregards case here as it
    // does in TextSchema.
    ASSERT_TRUE(reader.read(SadSchema, file("SAD.txt"))) << reader.errorText().toStdString();
    ASSERT_EQ(reader.rowCount(), 1);
    EXPECT_EQ(reader.value(0, 1), Variant("dreapta"));
    // The description is passed as text, so after the read the folder must still hold the data
    // file alone, with no schema.ini added.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SAD.txt"});
}

TEST_F(FixedWidthOnDisk, FailuresSayWhat)
{
    put("sad.txt", "antet\r\nx\r\n");
    put("other.txt", "antet\r\nx\r\n");
    struct Case { QString schema; QString path; FixedWidthReader::Error error; const char *says; };
    const Case cases[] = {
        {SadSchema, file("missing.txt"), FixedWidthReader::Error::FileNotFound, "nu exista"},
        {SadSchema, dir.path(), FixedWidthReader::Error::FileUnreadable, "este un director"},
        {SadSchema, file("other.txt"), FixedWidthReader::Error::NotDescribed, "nu are sectiunea [other.txt]"},
        {QStringLiteral("[sad.txt]\nFormat=CSVDelimited\nCol1=A Text\n"), file("sad.txt"),
         FixedWidthReader::Error::NotDescribed, "nu descrie un text cu coloane de latime fixa"},
        {QStringLiteral("[sad.txt]\nFormat=FixedLength\nCol1=A Text Width\n"), file("sad.txt"),
         FixedWidthReader::Error::BadSchema, "(schema.ini), linia 3"},
    };
    for (const Case &c : cases) {
        FixedWidthReader reader;
        EXPECT_FALSE(reader.read(c.schema, c.path)) << c.says;
        EXPECT_EQ(reader.errorKind(), c.error) << c.says;
        EXPECT_TRUE(reader.errorText().contains(QString::fromUtf8(c.says))) << reader.errorText().toStdString();
    }
}

TEST(FixedWidthRead, ArbitraryBytesNeverCrash)
{
    // A few hostile inputs; the fuzz target covers the rest.
    const QByteArray inputs[] = {
        QByteArray(1000, '\r'), QByteArray(1000, '\0'), QByteArray("\xED\xA0\x80\xF0\x9F", 5),
        QByteArray(100000, 'x'), QByteArray("\xFF\xFE\x00\xD8", 4),
    };
    // The inputs are line ends alone, zero bytes, a surrogate written as UTF-8 with a cut
    // character after it, one very long line, and a UTF-16 mark before a lone high surrogate. With
    // no CharacterSet entry damaged bytes are still read, whereas 65001 reports them as bad text.
    for (const QByteArray &b : inputs) {
        FixedWidthReader reader;
        EXPECT_TRUE(reader.readBytes(SadSchema, QStringLiteral("sad.txt"), b));
        // A row has one value for each column of the schema, also when its line is empty or too
        // short, so callers can index by column without checking the size.
        for (int r = 0; r < reader.rowCount(); ++r)
            ASSERT_EQ(reader.row(r).size(), 2u);
    }
}

} // namespace
