// The description of a file under the import window's path field.
#include "support/TempProgramFolder.h"

#include "sad_import/Info_fisiere.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Checks the text that describes a file, partly through its date and attribute helpers and partly
// on real files in a temporary folder. make() creates a file of a given size and returns its path,
// and lines() splits the description so that a test can pick a line: creation date, modification
// date, attributes, size. Tests that compare the size pin the decimal separator first, since that
// line follows the user's locale.
QString make(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'a'));
    return path;
}

// An empty description still gives one empty string. Tests that read a line with value() get an
// empty string when it is absent, so they fail on the comparison.
QStringList lines(const QString &description) { return description.split(QStringLiteral("\r\n")); }

} // namespace

TEST(FileInfo, DatesHaveTwoDigitDayAndMonth)
{
    EXPECT_EQ(Formateaza_Data(2024, 3, 5), QStringLiteral("05.03.2024"));
    EXPECT_EQ(Formateaza_Data(1999, 12, 31), QStringLiteral("31.12.1999"));
    // Day and month are padded to two digits, the year is not.
    EXPECT_EQ(Formateaza_Data(987, 1, 10), QStringLiteral("10.01.987"));
}

TEST(FileInfo, AttributeWordsAreNamedOnlyAlone)
{
    // The word is a set of bits, but a name is given just for a single known bit or for 0. So 33
    // (32 + 1) and 3 (2 + 1) have no name, nor has 256.
    const std::pair<unsigned, const char *> table[] = {
        {0, "Normal"},  {1, "ReadOnly"},  {2, "Hidden"}, {4, "System"},       {8, "Volume"},
        {16, "Directory"}, {32, "Archive"}, {64, "Alias"}, {128, "Compressed"}, {33, "NECUNOSCUT"},
        {3, "NECUNOSCUT"}, {256, "NECUNOSCUT"},
    };
    for (const auto &[word, text] : table)
        EXPECT_EQ(Text_Atribut(word), QStringLiteral("Attribute : ") + QLatin1String(text)) << word;
}

TEST(FileInfo, AFileIsDescribedInFourLines)
{
    QTemporaryDir dir;
    testsupport::PinnedLocale point(QLatin1Char('.'));
    const QString path = make(dir, QStringLiteral("sad.txt"), 1234);
    const QStringList d = lines(Descriere_Fisier(path));
    ASSERT_EQ(d.size(), 4);
    // The creation date is checked for its shape alone; the modification date is compared with
    // today's.
    EXPECT_TRUE(d[0].contains(QRegularExpression(QStringLiteral(R"(^Creat : \d\d\.\d\d\.\d{4}$)")))) << d[0].toStdString();
    const QDate today = QDateTime::currentDateTimeUtc().date();
    EXPECT_EQ(d[1], QStringLiteral("Modificat : ") + Formateaza_Data(today.year(), today.month(), today.day()));
    EXPECT_EQ(d[2], QStringLiteral("Attribute : Normal"));
    EXPECT_EQ(d[3], QStringLiteral("Size : 1,234.00 bytes"));
    EXPECT_FALSE(Descriere_Fisier(path).endsWith(QLatin1String("\r\n")));
}

TEST(FileInfo, TheSizeTakesTheUsersSeparators)
{
    QTemporaryDir dir;
    // A decimal comma makes the point the thousands separator: 1234 becomes "1.234,00".
    testsupport::PinnedLocale comma(QLatin1Char(','));
    EXPECT_EQ(lines(Descriere_Fisier(make(dir, QStringLiteral("a.txt"), 1234))).value(3),
              QStringLiteral("Size : 1.234,00 bytes"));
    EXPECT_EQ(lines(Descriere_Fisier(make(dir, QStringLiteral("gol.txt"), 0))).value(3),
              QStringLiteral("Size : 0,00 bytes"));
}

TEST(FileInfo, TheDateIsTheUtcDateNotTheLocalOne)
{
    // 22:30 UTC is already the next day in Bucharest.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Bucharest");
    // Makes the C library read the changed TZ, so that local time in this process really is
    // Bucharest time.
    tzset();
    QTemporaryDir dir;
    const QString path = make(dir, QStringLiteral("noapte.txt"), 10);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Bucharest is two hours ahead in early March, so 22:30 UTC is 00:30 on 6 March there. A local
    // date would read 06.03.2024.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(22, 30), QTimeZone::utc()),
                              QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(lines(Descriere_Fisier(path)).value(1), QStringLiteral("Modificat : 05.03.2024"));
    // qgetenv gives an empty value for an unset variable too, so an empty one is restored by
    // unsetting it.
    if (savedTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    tzset();
}

TEST(FileInfo, ReadOnlyAndHiddenFilesAreNamedSo)
{
    QTemporaryDir dir;
    const QString ro = make(dir, QStringLiteral("ro.txt"), 1);
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(lines(Descriere_Fisier(ro)).value(2), QStringLiteral("Attribute : ReadOnly"));
    EXPECT_EQ(lines(Descriere_Fisier(make(dir, QStringLiteral(".ascuns"), 1))).value(2),
              QStringLiteral("Attribute : Hidden"));
    // A leading dot means hidden and a missing write permission means read-only. Together they
    // make 1 + 2 = 3, a word without a name.
    const QString both = make(dir, QStringLiteral(".ambele"), 1);
    QFile::setPermissions(both, QFileDevice::ReadOwner);
    EXPECT_EQ(lines(Descriere_Fisier(both)).value(2), QStringLiteral("Attribute : NECUNOSCUT"));
}

TEST(FileInfo, WhatIsNoReadableFileHasNoDescription)
{
    QTemporaryDir dir;
    make(dir, QStringLiteral("a.txt"), 3);
    // A folder, a pattern, a missing file, an empty path and a folder with a trailing slash. The
    // existing a.txt would match the pattern if it were expanded ignoring case.
    for (const QString &path : {dir.path(), dir.path() + QStringLiteral("/*.TXT"), dir.path() + QStringLiteral("/lipsa"),
                                QString(), dir.path() + QStringLiteral("/")})
        EXPECT_EQ(Descriere_Fisier(path), QString()) << path.toStdString();
}
