/*
 * Pins down reading and writing of text files, from single bytes up to failing disks. The first
 * tests work in memory: decoding takes valid UTF-8 as such and anything else as Windows-1250, and
 * splitting accepts each kind of line end. The TextFileOnDisk tests then go through real files in
 * a temporary folder and compare both the bytes and the messages. Conditions that would disturb
 * the test process itself, such as lost rights, a blocking FIFO or a file size limit, are set up
 * in a child process that sends its findings back as a report.
 */
#include "platform/FileSizeLimit.h"
#include "platform/TextFile.h"

#include "support/ChildProcess.h"
#include "support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace tf = platform::TextFile;

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file in a
// comparison.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Creates the file or replaces its content. The fatal checks need a function returning void, and
// they leave just this helper: the calling test goes on after a failure here.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(TextFileDecode, Utf8WithAndWithoutBom)
{
    tf::Encoding e{};
    EXPECT_EQ(tf::decode("plain ASCII", &e), "plain ASCII");
    EXPECT_EQ(e, tf::Encoding::Utf8);
    EXPECT_EQ(tf::decode("\xC4\x83\xC3\xAE\xC8\x99\xC8\x9B", &e), QString::fromUtf8("ăîșț"));
    EXPECT_EQ(e, tf::Encoding::Utf8);
    // The literal is split because a hex escape takes in all the hex digits that follow, and "A"
    // and "b" are such digits. The BOM is reported through the encoding and does not appear in the
    // text.
    EXPECT_EQ(tf::decode("\xEF\xBB\xBF" "Ab\xC4\x83", &e), QString::fromUtf8("Abă"));
    EXPECT_EQ(e, tf::Encoding::Utf8WithBom);
    EXPECT_EQ(tf::decode("", &e), "");
    // Empty input is valid UTF-8, so it never counts as Windows-1250.
    EXPECT_EQ(e, tf::Encoding::Utf8);
}

TEST(TextFileDecode, Windows1250WhenNotUtf8)
{
    tf::Encoding e{};
    // Romanian letters of the code page: ă î ş ţ Ă Î Ş Ţ â
    EXPECT_EQ(tf::decode("\xE3\xEE\xBA\xFE\xC3\xCE\xAA\xDE\xE2", &e), QString::fromUtf8("ăîşţĂÎŞŢâ"));
    // E3 would open a three-byte sequence in UTF-8, but EE does not continue it, so the whole
    // input is read by the code page.
    EXPECT_EQ(e, tf::Encoding::Windows1250);
    EXPECT_EQ(tf::decode("Pre\x80 12", &e), QString::fromUtf8("Pre€ 12"));
    EXPECT_EQ(tf::decode("\x8A\x8D\x8E\x9A\x9D\x9E\xA3\xB3", &e), QString::fromUtf8("ŠŤŽšťžŁł"));
}

TEST(TextFileDecode, InvalidUtf8FormsFallBackTo1250)
{
    // Each entry breaks one rule of UTF-8, including forms that a decoder looking just at lead and
    // continuation bits would accept, such as overlong ones.
    const QByteArray invalid[] = {
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\xAF",      // overlong "/"
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",
        "abc\xE2\x82",       // cut off at the end
        "\xC3",              // cut off
        "\x80",              // a lone continuation byte
        "\xEF\xBB\xBF\xE3",  // a BOM, then 1250 text
    };
    for (const QByteArray &b : invalid) {
        EXPECT_FALSE(tf::isValidUtf8(b)) << b.toHex().constData();
        tf::Encoding e{};
        const QString text = tf::decode(b, &e);
        EXPECT_EQ(e, tf::Encoding::Windows1250) << b.toHex().constData();
        // The code page maps each byte to one character. For the last entry this means that the
        // BOM is not removed: its three bytes count as text, giving four characters.
        EXPECT_EQ(text.size(), b.size()) << "one character per byte";
    }
    // The valid neighbours of the refused forms: the highest code point and the last one before
    // the surrogates must still pass.
    EXPECT_TRUE(tf::isValidUtf8("\xF0\x9F\x98\x80"));  // U+1F600
    EXPECT_TRUE(tf::isValidUtf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
    EXPECT_TRUE(tf::isValidUtf8("\xED\x9F\xBF"));      // U+D7FF
}

TEST(TextFileDecode, EveryByteOf1250SurvivesTheRoundTrip)
{
    QByteArray all;
    // Runs over 0 as well, so a NUL byte must not end the text.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = tf::decodeWindows1250(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(tf::encodeWindows1250(text), all);
    // The undefined bytes become the control characters of their value.
    EXPECT_EQ(text[0x81].unicode(), 0x81);
    // Keeping the value of an undefined byte is what makes the round trip above lossless.
    EXPECT_EQ(text[0x98].unicode(), 0x98);
}

TEST(TextFileEncode, CommaBelowLettersAndUnknownCharacters)
{
    // The code page has just the cedilla forms, so the comma-below letters are written with their
    // bytes. This does not come back the same: BA is read as the cedilla letter.
    EXPECT_EQ(tf::encodeWindows1250(QString::fromUtf8("ș ț Ș Ț")), QByteArray("\xBA \xFE \xAA \xDE"));
    EXPECT_EQ(tf::encodeWindows1250(QString::fromUtf8("a中b")), QByteArray("a?b"));
    // The emoji takes two UTF-16 units in a QString, yet gives one question mark and not two.
    EXPECT_EQ(tf::encodeWindows1250(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
}

TEST(TextFileLines, EveryLineEnd)
{
    struct Case { const char *text; QStringList lines; };
    // A line end closes a line and does not open another, so "a\n" has one line and "\n\n" has two
    // empty ones. CR LF counts as one end, but LF CR as two: "a\n\r" gives "a" and an empty line.
    // Blanks and tabs belong to the line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\n\n", {"", ""}},
        {" x \t", {" x \t"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tf::splitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

// The framework builds a new fixture for each test, so each one starts with an empty folder of its
// own, which is removed with the fixture.
class TextFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(TextFileOnDisk, ReadsLinesOf1250WithCrLf)
{
    // E3 followed by a blank is not UTF-8, and one such place decides for the whole file. The last
    // word is stored in UTF-8, so its letter C4 83 is then read as two characters of the code
    // page, as the expected list shows.
    put(file("sad.txt"), "Antet\r\nVal\xE3 1\r\n\r\nCapăt");   // mixed: not valid UTF-8 as a whole
    QStringList lines;
    QString error;
    ASSERT_TRUE(tf::readLines(file("sad.txt"), lines, &error)) << error.toStdString();
    EXPECT_EQ(lines, (QStringList{"Antet", QString::fromUtf8("Vală 1"), "", QString::fromUtf8("CapÄ\u0083t")}));
}

TEST_F(TextFileOnDisk, ReportsMissingAndFolderPaths)
{
    QString text, error;
    EXPECT_FALSE(tf::readText(file("nu_exista.txt"), text, &error));
    EXPECT_TRUE(error.contains("nu_exista.txt")) << error.toStdString();
    EXPECT_EQ(error, QStringLiteral("Fisierul \"%1\" nu exista.").arg(QDir::toNativeSeparators(file("nu_exista.txt"))));

    // Emptied before each call, so the text compared afterwards comes from that call and not from
    // the one before.
    error.clear();
    EXPECT_FALSE(tf::readText(dir.path(), text, &error));
    EXPECT_EQ(error, QStringLiteral("\"%1\" este un director, nu un fisier.").arg(QDir::toNativeSeparators(dir.path())));

    error.clear();
    EXPECT_FALSE(tf::readText(QString(), text, &error));
    // An empty path has to fail with some message; its wording is left open.
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(TextFileOnDisk, ReportsAFileThatCannotBeOpened)
{
    put(file("locked.txt"), "x");
    // Takes away all rights, also those of the owner.
    QFile::setPermissions(file("locked.txt"), QFileDevice::Permissions());
    QString text, error;
    // Starts as the wrong outcome, so the test cannot pass unless one of the branches has set it.
    bool read = true;
    if (testsupport::runningAsRoot()) {
        // The superuser reads every file: the owner without rights reads it.
        const testsupport::ChildResult child =
            testsupport::runAsUnprivilegedOwner({dir.path()}, [&](testsupport::ChildReport &report) {
                const bool ok = tf::readText(file("locked.txt"), text, &error);
                // The child works on its own copy of the variables, so the message has to travel
                // back through the report.
                report.add(error);
                // The exit code is 1 when the file could be read; the parent turns it back into
                // the flag below.
                return ok ? 1 : 0;
            });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        ASSERT_EQ(child.items.size(), 1);
        read = child.exitCode != 0;
        error = child.items[0];
    } else {
        read = tf::readText(file("locked.txt"), text, &error);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(error, QStringLiteral("Fisierul \"%1\" nu poate fi deschis: nu aveti drept de citire pentru el.")
                         .arg(QDir::toNativeSeparators(file("locked.txt"))));
}

// The program's small files: a file above the limit is refused before it is read.
TEST_F(TextFileOnDisk, ASmallFileAboveItsLimitIsRefusedUnread)
{
    put(file("mic.txt"), QByteArray(1024, 'a'));
    QString text, error;
    // A file of exactly the limit is still accepted; the limit is the largest size allowed.
    EXPECT_TRUE(tf::readSmallText(file("mic.txt"), 1024, text, &error)) << error.toStdString();
    EXPECT_EQ(text, QString(1024, 'a'));
    put(file("mare.txt"), QByteArray(2 * 1024 * 1024, '\n'));
    // A marker: the refusal must leave the caller's text as it was.
    text = "neatins";
    EXPECT_FALSE(tf::readSmallText(file("mare.txt"), tf::SmallFileMaxBytes, text, &error));
    EXPECT_EQ(error, "Fisierul \"" + file("mare.txt") + "\" este prea mare (2097152 octeti) si nu poate fi citit.");
    EXPECT_EQ(text, "neatins");
    // A "%1" in the file's own name stays as it is in the message.
    put(file("mare 50%1.txt"), QByteArray(1025, 'a'));
    // One byte above the limit. If the name were filled in first and the size by a second arg(),
    // the size would land in the "%1" of the name.
    EXPECT_FALSE(tf::readSmallText(file("mare 50%1.txt"), 1024, text, &error));
    EXPECT_EQ(error, "Fisierul \"" + file("mare 50%1.txt") + "\" este prea mare (1025 octeti) si nu poate fi citit.");
    {
        QFile sparse(file("mare 50%1.txt"));
        // One byte above the general limit of 268435456, which readText checks although its caller
        // gives no limit.
        ASSERT_TRUE(sparse.resize(tf::MaxFileBytes + 1));   // a hole: no disk taken
    }
    EXPECT_FALSE(tf::readText(file("mare 50%1.txt"), text, &error));
    EXPECT_EQ(error, "Fisierul \"" + file("mare 50%1.txt") + "\" este prea mare (268435457 octeti).");
    EXPECT_FALSE(tf::readSmallText(file("nu_exista.txt"), 1024, text, &error));
    EXPECT_EQ(error, "Fisierul \"" + file("nu_exista.txt") + "\" nu exista.");
    EXPECT_FALSE(tf::readSmallText(dir.path(), 1024, text, &error));
    // The small-file reader has its own wording for a folder: readText says "director" where this
    // one says "folder".
    EXPECT_EQ(error, "\"" + dir.path() + "\" este un folder, nu un fisier.");
}

// A FIFO under a file's name is refused as a file that cannot be opened, at
// once (its open for reading would wait for a writer), and a replacement
// does not take its place.
TEST_F(TextFileOnDisk, AFifoIsRefusedWithoutWaiting)
{
    const QString fifo = file("conducta.txt");
    ASSERT_TRUE(testsupport::putFifo(fifo));
    const QString notAFile = "nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu";
    // Run in a child with a time limit, so an open that waits for a writer fails this test and
    // does not hang the whole run.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        QString text, error;
        QByteArray bytes;
        QStringList lines;
        // Each call adds one item: a fixed word if it went through, otherwise its message. The
        // order of the calls is the order of the expected list below.
        report.add(tf::readText(fifo, text, &error) ? "citit" : error);
        report.add(tf::readLines(fifo, lines, &error) ? "citit" : error);
        report.add(tf::readSmallBytes(fifo, tf::SmallFileMaxBytes, bytes, &error) ? "citit" : error);
        report.add(tf::readSmallLines(fifo, tf::SmallFileMaxBytes, lines, &error) ? "citit" : error);
        report.add(tf::writeText(fifo, "nou", &error) ? "scris" : error);
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    const QString cannotOpen = "Fisierul \"" + fifo + "\" nu poate fi deschis: " + notAFile + ".";
    // The readers for small files word the same refusal differently, hence two expected texts.
    const QString cannotOpenSmall = "Nu am putut deschide fisierul \"" + fifo + "\": " + notAFile + ".";
    EXPECT_EQ(child.items.join('\n').toStdString(),
              QStringList({cannotOpen, cannotOpen, cannotOpenSmall, cannotOpenSmall,
                           "Nu am putut scrie fisierul \"" + fifo + "\": " + notAFile + "."})
                  .join('\n')
                  .toStdString());
    EXPECT_TRUE(testsupport::isFifo(fifo));
    // Hidden and system entries are listed too, so a temporary file left by the refused write
    // would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"conducta.txt"});
}

// A write that fails (a file size limit gives EFBIG, as a full disk gives
// ENOSPC) leaves the old file byte for byte, and says so.
TEST_F(TextFileOnDisk, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    put(file("lista.txt"), "C:\\Vechi\r\n");
    testsupport::ChildConditions full;
    // Five bytes are fewer than the first new line needs: "C:\Nou" with CR LF takes eight.
    full.fileSizeLimit = 5;
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
        // With the signal ignored, the write past the limit returns an error that can be reported;
        // the next test shows what happens otherwise.
        platform::FileSizeLimit::ignoreSignal();
        QString error;
        const bool ok = tf::writeLines(file("lista.txt"), {"C:\\Nou", "D:\\Altul"}, tf::LineEnd::CrLf, true, &error);
        report.add(error);
        // Success would be the wrong outcome here, so it gives 1 and the parent expects 0.
        return ok ? 1 : 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.exitCode, 0);
    ASSERT_EQ(child.items.size(), 1);
    EXPECT_EQ(child.items[0],
              "Nu am putut scrie fisierul \"" + file("lista.txt") + "\": fisierul ar depasi marimea permisa.");
    // The old content can survive because the new one is not written over it directly.
    EXPECT_EQ(bytesOf(file("lista.txt")), "C:\\Vechi\r\n");
    // The unfinished replacement must be gone as well, even under a hidden name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
}

// The condition above is the real one: a process that leaves SIGXFSZ at its
// default ends at the write past the limit, in the middle of the replacement.
TEST_F(TextFileOnDisk, AFileSizeLimitEndsAProcessThatDoesNotIgnoreItsSignal)
{
    put(file("lista.txt"), "C:\\Vechi\r\n");
    testsupport::ChildConditions full;
    full.fileSizeLimit = 5;
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &) {
        return tf::writeLines(file("lista.txt"), {"C:\\Nou", "D:\\Altul"}, tf::LineEnd::CrLf) ? 1 : 0;
    });
    // No exit code and no report can come from a process ended by a signal, so the description of
    // the failure is compared.
    EXPECT_EQ(child.failure, QStringLiteral("the child ended by signal %1").arg(SIGXFSZ));
    EXPECT_EQ(bytesOf(file("lista.txt")), "C:\\Vechi\r\n");
}

TEST_F(TextFileOnDisk, WritesUtf8WithoutBomAndTheChosenLineEnds)
{
    const QStringList lines{QString::fromUtf8("Favorită"), "C:\\Date\\"};
    // With the last arguments left out, the final line gets a line end too.
    ASSERT_TRUE(tf::writeLines(file("crlf.txt"), lines, tf::LineEnd::CrLf));
    EXPECT_EQ(bytesOf(file("crlf.txt")), QByteArray("Favorit\xC4\x83\r\nC:\\Date\\\r\n"));
    // The false leaves out the end after the last line, so the file stops at the backslash.
    ASSERT_TRUE(tf::writeLines(file("lf.txt"), lines, tf::LineEnd::Lf, false));
    EXPECT_EQ(bytesOf(file("lf.txt")), QByteArray("Favorit\xC4\x83\nC:\\Date\\"));
    ASSERT_TRUE(tf::writeText(file("t.txt"), QString::fromUtf8("ț")));
    EXPECT_EQ(bytesOf(file("t.txt")), QByteArray("\xC8\x9B"));

    QStringList back;
    ASSERT_TRUE(tf::readLines(file("crlf.txt"), back));
    // The line end at the close of the file does not come back as an extra empty line.
    EXPECT_EQ(back, lines);
}

TEST_F(TextFileOnDisk, AFailedWriteSaysWhereAndKeepsNothingHalfDone)
{
    QString error;
    // A missing parent folder is an error; it is not created on the way.
    EXPECT_FALSE(tf::writeText(file("no_folder/x.txt"), "x", &error));
    EXPECT_TRUE(error.contains("x.txt")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file("no_folder/x.txt")));

    // A folder standing where the file should be: the folder stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    // Guards against a replacement that would remove or rename whatever stands under the target
    // name.
    EXPECT_FALSE(tf::writeText(file("taken"), "x", &error));
    EXPECT_TRUE(QFileInfo(file("taken")).isDir());
}

} // namespace
