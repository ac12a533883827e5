/*
 * Exercises the margins file from both ends: what Scrie_Margini_DVV puts on disk and what
 * Citeste_Margini_DVV makes of good, odd and broken contents. The two functions meet through the
 * file at Cale_Margini_DVV() and through eight global margins, which the reader fills and the
 * writer leaves alone. Reading tests therefore follow one order: put the file in place, set the
 * globals to a marker value, read, then compare the globals. Failures arrive as Eroare exceptions
 * carrying a number and a text. The write failure tests compare the file and its folder before and
 * after.
 */
#include "support/ChildProcess.h"
#include "support/ShellFixture.h"

#include "common/Eroare.h"
#include "common/Setare_Pagini.h"
#include "platform/FileSizeLimit.h"
#include "platform/ProgramFolder.h"

#include <QTemporaryDir>

#include <unistd.h>

namespace {

class Margins : public shelltest::ShellTest {
protected:
    // The order here, the four P margins and then the four C margins, is also the argument order
    // of Text_Margini_DVV and Scrie_Margini_DVV and the order of the values in the file, so
    // expected lists can be compared position by position.
    static std::vector<std::int32_t> marginSet()
    {
        return {PSus, PJos, PStinga, PDreapta, CSus, CJos, CStinga, CDreapta};
    }
    static void setMarginSet(std::int32_t v)
    {
        PSus = PJos = PStinga = PDreapta = CSus = CJos = CStinga = CDreapta = v;
    }
    void writeLines(const QStringList &lines)
    {
        // Every line gets a line end, the last one too; a list of 60 lines still counts as 60 for
        // the reader. ASSERT_TRUE returns from this helper alone, which is why the helper must
        // return void.
        ASSERT_TRUE(shelltest::writeAll(Cale_Margini_DVV(), (lines.join("\r\n") + "\r\n").toUtf8()));
    }
    static QStringList goodLines()
    {
        // The text ends with a line end, so split gives an empty last piece; mid keeps the 17 real
        // lines. The values sit at indexes 3 to 6 and 12 to 15.
        return Text_Margini_DVV(1, 2, 3, 4, 5, 6, 7, 8).split("\r\n").mid(0, 17);
    }
};

TEST_F(Margins, DeliveredFilesHoldTheDeliveredMargins)
{
    const QByteArray expected =
        "-------------------------------------\r\n"
        "*** Setari Pagina Primara ***\r\n"
        "-------------------------------------\r\n"
        "sus = 567\r\n"
        "jos = 567\r\n"
        "stinga = 567\r\n"
        "dreapta = 567\r\n"
        "-------------------------------------\r\n"
        "\r\n"
        "-------------------------------------\r\n"
        "*** Setari Pagini Complementare ***\r\n"
        "-------------------------------------\r\n"
        "sus = 567\r\n"
        "jos = 567\r\n"
        "stinga = 400\r\n"
        "dreapta = 400\r\n"
        "-------------------------------------\r\n";
    EXPECT_EQ(shelltest::readAll(Cale_Margini_DVV()), expected);
    EXPECT_EQ(shelltest::readAll(Cale_Margini_DVV_Implicite()), expected);
    // The decimal separator must make no difference to whole numbers.
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        testsupport::PinnedLocale locale(sep);
        setMarginSet(0);
        Citeste_Margini_DVV();
        EXPECT_EQ(marginSet(), (std::vector<std::int32_t>{567, 567, 567, 567, 567, 567, 400, 400}));
    }
}

TEST_F(Margins, WrittenValuesReadBack)
{
    // The second set holds both ends of the 32-bit range, zero and negatives, and its eight values
    // all differ, so two swapped margins would show.
    const std::vector<std::vector<std::int32_t>> sets = {
        {1134, 1134, 851, 567, 1134, 1134, 851, 567},
        {-567, 0, -1, 2147483647, -2147483647 - 1, 5, 6, 7},
    };
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        testsupport::PinnedLocale locale(sep);
        for (const auto &s : sets) {
            // 99 occurs in neither set, so a margin that the read skipped could not pass for one
            // that was read.
            setMarginSet(99);
            Scrie_Margini_DVV(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
            // The write alone does not change the margin set.
            EXPECT_EQ(marginSet(), std::vector<std::int32_t>(8, 99));
            Citeste_Margini_DVV();
            EXPECT_EQ(marginSet(), s);
        }
    }
    // The file still holds the second set from the last pass, whose fifth value, -2147483648, is
    // the second "sus".
    const QByteArray bytes = shelltest::readAll(Cale_Margini_DVV());
    EXPECT_TRUE(bytes.contains("\r\nsus = -2147483648\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 17);
    EXPECT_TRUE(bytes.endsWith("-------------------------------------\r\n"));
}

TEST_F(Margins, MalformedFilesStopAtTheFailingLine)
{
    struct Case {
        const char *what;
        std::function<QStringList()> lines;
        std::vector<std::int32_t> after;
        // 0 stands for a read that must succeed.
        int error;
    };
    // Margins are assigned as their lines are read, so those before the failing line keep their
    // new values. The line limit is checked before the first assignment, hence untouched for 61
    // lines.
    const std::vector<std::int32_t> untouched(8, -9);
    const Case cases[] = {
        {"letters on line 14",
         [] { auto l = goodLines(); l[13] = "jos = abc"; return l; },
         {1, 2, 3, 4, 5, -9, -9, -9}, 13},
        {"61 lines",
         [] { auto l = goodLines(); while (l.size() < 61) l.append("x"); return l; },
         untouched, 9},
        {"60 lines are fine",
         [] { auto l = goodLines(); while (l.size() < 60) l.append("x"); return l; },
         {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"12 lines",
         [] { return goodLines().mid(0, 12); },
         {1, 2, 3, 4, -9, -9, -9, -9}, 13},
        {"no \" = \" on line 4",
         [] { auto l = goodLines(); l[3] = "sus=1"; return l; },
         untouched, 13},
        {"empty value on line 7",
         [] { auto l = goodLines(); l[6] = "dreapta = "; return l; },
         {1, 2, 3, -9, -9, -9, -9, -9}, 13},
        {"beyond 32 bits on line 5",
         [] { auto l = goodLines(); l[4] = "jos = 2147483648"; return l; },
         {1, -9, -9, -9, -9, -9, -9, -9}, 6},
        {"any text around the values",
         [] {
             auto l = goodLines();
             for (int i : {0, 1, 2, 7, 8, 9, 10, 11, 16}) l[i] = "oricare = text";
             l[3] = "orice cuvant = 900";
             l[4] = "jos = 5 = 6";   // only the first \" = \" counts: \"5 = 6\" is no number
             return l;
         },
         {900, -9, -9, -9, -9, -9, -9, -9}, 13},
        {"an empty file",
         [] { return QStringList(); },
         untouched, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = c.lines();
        // writeLines would turn an empty list into a file holding one line end, so the truly empty
        // file is written directly.
        if (lines.isEmpty())
            ASSERT_TRUE(shelltest::writeAll(Cale_Margini_DVV(), QByteArray()));
        else
            writeLines(lines);
        setMarginSet(-9);
        try {
            Citeste_Margini_DVV();
            // Reached only when the read did not throw, so a case that expects an error fails
            // here.
            EXPECT_EQ(c.error, 0) << "no error";
        } catch (const Eroare &e) {
            EXPECT_EQ(e.numar(), c.error);
        }
        EXPECT_EQ(marginSet(), c.after);
    }
}

// The reason says the limit, in the totals file's words; a "%1" in the
// program folder's name stays in the path.
TEST_F(Margins, AFileOfMoreThanSixtyLinesIsRefusedWithTheLimitInItsReason)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // If the path were put into the message before a later QString::arg call, its "%1" would be
    // taken for a placeholder.
    const QString program = parent.filePath("Corvane 50%1");
    ASSERT_TRUE(QDir().mkpath(program + "/System"));
    // Cale_Margini_DVV() follows the program folder, so this must come before writeLines.
    platform::ProgramFolder::setForTests(program);
    auto lines = goodLines();
    while (lines.size() < 61)
        lines.append("x");
    writeLines(lines);
    try {
        Citeste_Margini_DVV();
        // ADD_FAILURE lets the test run on, where FAIL would return and skip putting the program
        // folder back below.
        ADD_FAILURE() << "a file of 61 lines was read";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 9);
        EXPECT_EQ(e.descriere(), "Fisierul marginilor " + QDir::toNativeSeparators(program + "/System/pagini.ini")
                                     + " are mai mult de 60 de linii.");
    }
    platform::ProgramFolder::setForTests(folder.path());
}

TEST_F(Margins, FractionsRoundHalfToEvenWithTheUsersSeparator)
{
    testsupport::PinnedLocale locale(QLatin1Char(','));
    auto l = goodLines();
    // Halves go to the even neighbour: 566,5 gives 566 and 567,5 gives 568.
    l[3] = "sus = 566,5";
    l[4] = "jos = 567,5";
    // What follows the first " = " is " 12 "; the spaces around the number are ignored.
    l[5] = "stinga =  12 ";
    writeLines(l);
    Citeste_Margini_DVV();
    EXPECT_EQ(PSus, 566);
    EXPECT_EQ(PJos, 568);
    EXPECT_EQ(PStinga, 12);
}

TEST_F(Margins, LineEndsOfEveryKindAndAByteOrderMark)
{
    const QString text = Text_Margini_DVV(10, 20, 30, 40, 50, 60, 70, 80);
    for (const QString &eol : {QString("\n"), QString("\r")}) {
        // replace changes the string in place, so it works on a copy and text keeps its "\r\n" for
        // the second pass.
        QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QString(text).replace("\r\n", eol).toUtf8();
        ASSERT_TRUE(shelltest::writeAll(Cale_Margini_DVV(), bytes));
        setMarginSet(0);
        Citeste_Margini_DVV();
        EXPECT_EQ(marginSet(), (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60, 70, 80}));
    }
}

TEST_F(Margins, AMissingOrUnreadableFileFails)
{
    setMarginSet(3);
    QFile::remove(Cale_Margini_DVV());
    try {
        Citeste_Margini_DVV();
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 53);
    }
    // The path now exists but cannot be read as a file, a different failure from the missing file
    // above.
    QDir().mkpath(Cale_Margini_DVV());   // a folder where the file should be
    EXPECT_THROW(Citeste_Margini_DVV(), Eroare);
    EXPECT_EQ(marginSet(), std::vector<std::int32_t>(8, 3));
}

TEST_F(Margins, AFailedWriteLeavesTheOldFileWhole)
{
    const QByteArray before = shelltest::readAll(Cale_Margini_DVV());
    // The folder itself refuses the new file, so the save cannot complete.
    const auto inAReadOnlyFolder = [&] {
        // The execute bit stays so that files in the folder can still be reached; without the
        // write bit no entry can be created or renamed there.
        QFile::setPermissions(file("System"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool thrown = false;
        try {
            Scrie_Margini_DVV(1, 1, 1, 1, 1, 1, 1, 1);
        } catch (const Eroare &) {
            thrown = true;
        }
        // Restored before returning, whether or not the write threw, because the steps below
        // remove and create entries in this folder.
        QFile::setPermissions(file("System"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return thrown;
    };
    // Permission bits do not stop root, so the attempt then runs in a child without those rights,
    // and its outcome comes back as the exit code: 1 when the write threw.
    if (testsupport::runningAsRoot()) {
        const testsupport::ChildResult child = testsupport::runAsUnprivilegedOwner(
            {folder.path()}, [&](testsupport::ChildReport &) { return inAReadOnlyFolder() ? 1 : 0; });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.exitCode, 1);
    } else {
        EXPECT_TRUE(inAReadOnlyFolder());
    }
    EXPECT_EQ(shelltest::readAll(Cale_Margini_DVV()), before);
    // A folder in the file's place cannot be replaced either.
    QFile::remove(Cale_Margini_DVV());
    // The inner folder keeps the directory from being empty, so a plain directory removal could
    // not clear the way for the file.
    ASSERT_TRUE(QDir().mkpath(Cale_Margini_DVV() + "/inside"));
    EXPECT_THROW(Scrie_Margini_DVV(1, 1, 1, 1, 1, 1, 1, 1), Eroare);
    EXPECT_TRUE(QFileInfo(Cale_Margini_DVV()).isDir());
    // Nothing is left behind beside it.
    const QStringList left = QDir(file("System")).entryList({"pagini*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"pagini.ini"}));
}

// A full disk (here a file size limit: EFBIG where a disk gives ENOSPC)
// leaves the margins file byte for byte and says why.
TEST_F(Margins, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const QByteArray before = shelltest::readAll(Cale_Margini_DVV());
    // With 0 not one byte fits; with 100 the write can begin but the text is longer than that.
    for (const rlim_t limit : {rlim_t(0), rlim_t(100)}) {
        testsupport::ChildConditions full;
        full.fileSizeLimit = limit;
        // The limit applies to the child process, so the test itself can go on writing files.
        const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
            // By default the signal for exceeding the size limit ends the process; ignored, the
            // write fails with an error that can be reported.
            platform::FileSizeLimit::ignoreSignal();
            try {
                Scrie_Margini_DVV(1134, 1134, 851, 567, 1134, 1134, 851, 567);
            } catch (const Eroare &e) {
                report.add(QString::number(e.numar()));
                report.add(e.descriere());
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.exitCode, 1);
        EXPECT_EQ(child.items, (QStringList{"75", "Nu am putut scrie fisierul \"" + Cale_Margini_DVV()
                                                      + "\": fisierul ar depasi marimea permisa."}));
        EXPECT_EQ(shelltest::readAll(Cale_Margini_DVV()), before);
        // The wider pattern also catches leftovers with something in front of the name, and so it
        // matches the delivered default file too.
        EXPECT_EQ(QDir(file("System")).entryList({"*pagini*"}, QDir::Files | QDir::Hidden),
                  (QStringList{"default_pagini.ini", "pagini.ini"}));
    }
}

TEST_F(Margins, AFileAboveAMegabyteIsRefusedUnread)
{
    QByteArray big = Text_Margini_DVV(1, 2, 3, 4, 5, 6, 7, 8).toUtf8();
    // Padded with spaces to exactly 2097152 bytes, the size the message must name. The spaces add
    // no lines, so the 60-line limit plays no part.
    big += QByteArray(2 * 1024 * 1024 - big.size(), ' ');
    ASSERT_TRUE(shelltest::writeAll(Cale_Margini_DVV(), big));
    setMarginSet(9);
    try {
        Citeste_Margini_DVV();
        FAIL() << "no error";
    } catch (const Eroare &e) {
        EXPECT_EQ(e.numar(), 75);
        EXPECT_EQ(e.descriere(),
                  "Fisierul \"" + Cale_Margini_DVV() + "\" este prea mare (2097152 octeti) si nu poate fi citit.");
    }
    EXPECT_EQ(marginSet(), std::vector<std::int32_t>(8, 9));
}

} // namespace
