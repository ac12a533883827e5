#include "support/ChildProcess.h"
#include "support/ShellFixture.h"

#include "common/Compact_Database.h"
#include "common/Eroare.h"
#include "common/Setari_Valori.h"
#include "platform/Database.h"

#include <chrono>
#include <unistd.h>

using platform::Variant;

namespace {

class Settings : public shelltest::ShellTest {
protected:
    void exec(const QString &sql, const platform::Params &params = {})
    {
        platform::Connection c;
        c.open(Cale_Setari());
        c.execute(sql, params);
    }
    int rowsNamed(const QString &exactName)
    {
        platform::Connection c;
        c.open(Cale_Setari(), platform::Connection::Mode::ReadOnly);
        return int(c.scalar("SELECT COUNT(*) FROM Tbl_Setari WHERE nume = ?", {Variant(exactName)}).number());
    }
    // The six globals as one text, for comparing whole states.
    static QString globals()
    {
        return QStringList{ElementeDeValoare, Fel_Comp, LastPath, QString::number(RotZecStatistic), Semnatura,
                           QString::number(Declarant)}
            .join('|');
    }
};

TEST_F(Settings, DeliveredRowsLoadWhole)
{
    Incarca_Setari();
    EXPECT_EQ(globals(), "DA|0||2||14");
}

TEST_F(Settings, NamesCompareWithoutRegardToCase)
{
    exec("UPDATE Tbl_Setari SET valoare = ? WHERE nume = 'LastPath'", {Variant("/home/u/SAD/")});
    EXPECT_EQ(Citeste_Setare("lastpath"), Variant("/home/u/SAD/"));
    EXPECT_EQ(Citeste_Setare("LASTPATH"), Variant("/home/u/SAD/"));
    EXPECT_TRUE(Citeste_Setare("NuExista").isNull());
    // Never a pattern: "_" and "%" are plain letters.
    EXPECT_TRUE(Citeste_Setare("Fel%").isNull());
    EXPECT_TRUE(Citeste_Setare("Fel_Com_").isNull());
}

TEST_F(Settings, NonAsciiNamesFoldToo)
{
    exec("INSERT INTO Tbl_Setari (nume, valoare) VALUES ('Semnătură', 'x')");
    EXPECT_EQ(Citeste_Setare("SEMNĂTURĂ"), Variant("x"));
}

TEST_F(Settings, ScrieSetareInsertsThenUpdatesTheSameRow)
{
    Scrie_Setare("Noua_Setare", Variant("unu"));
    EXPECT_EQ(rowsNamed("Noua_Setare"), 1);
    Scrie_Setare("NOUA_setare", Variant("doi"));
    EXPECT_EQ(rowsNamed("Noua_Setare"), 1);
    EXPECT_EQ(rowsNamed("NOUA_setare"), 0);
    EXPECT_EQ(Citeste_Setare("noua_setare"), Variant("doi"));
}

TEST_F(Settings, ScrieSetareUpdatesEveryMatchingRow)
{
    exec("INSERT INTO Tbl_Setari (nume, valoare) VALUES ('FEL_COMP', '5')");
    Scrie_Setare("fel_comp", Variant("3"));
    platform::Connection c;
    c.open(Cale_Setari(), platform::Connection::Mode::ReadOnly);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Tbl_Setari WHERE valoare = '3' AND upper(nume) = 'FEL_COMP'").number(), 2);
}

TEST_F(Settings, TextsWithQuotesAreStoredAsTyped)
{
    const QString signature = "O'Brien \"SRL\"; DROP TABLE Tbl_Setari; --";
    Scrie_Setare("Semnatura", Variant(signature));
    Scrie_Setare("LastPath", Variant("/home/o'neil/SAD/"));
    Incarca_Setari();
    EXPECT_EQ(Semnatura, signature);
    EXPECT_EQ(LastPath, "/home/o'neil/SAD/");
}

TEST_F(Settings, NumbersAreWrittenInTheUsersFormat)
{
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        testsupport::PinnedLocale locale(sep);
        Scrie_Setare("RotZecStatistic", Variant(3));
        EXPECT_EQ(Citeste_Setare("RotZecStatistic"), Variant("3"));
        Incarca_Setari();
        EXPECT_EQ(RotZecStatistic, 3);
        Scrie_Setare("Proba", Variant(2.5));
        EXPECT_EQ(Citeste_Setare("Proba"), Variant(QString("2") + sep + "5"));
    }
}

TEST_F(Settings, WholeNumbersRoundHalfToEven)
{
    testsupport::PinnedLocale locale(QLatin1Char(','));
    exec("UPDATE Tbl_Setari SET valoare = '2,5' WHERE nume = 'RotZecStatistic'");
    exec("UPDATE Tbl_Setari SET valoare = '8,5' WHERE nume = 'Declarant'");
    Incarca_Setari();
    EXPECT_EQ(RotZecStatistic, 2);
    EXPECT_EQ(Declarant, 8);
}

// A failing setting stops the loading there: the ones before it are loaded,
// it and the ones after it keep what they held.
TEST_F(Settings, LoadingStopsAtTheFailingSetting)
{
    struct Case {
        const char *what;
        const char *sql;
        const char *globals;
        int error;
    };
    const Case cases[] = {
        {"no row ElementeDeValoare", "DELETE FROM Tbl_Setari WHERE nume = 'ElementeDeValoare'", "old|old|old|77|old|-5", 94},
        {"no row Fel_Comp", "DELETE FROM Tbl_Setari WHERE nume = 'Fel_Comp'", "DA|old|old|77|old|-5", 94},
        {"no row RotZecStatistic", "DELETE FROM Tbl_Setari WHERE nume = 'RotZecStatistic'", "DA|0||77|old|-5", 94},
        {"Null Semnatura", "UPDATE Tbl_Setari SET valoare = NULL WHERE nume = 'Semnatura'", "DA|0||2|old|-5", 94},
        {"letters in RotZecStatistic", "UPDATE Tbl_Setari SET valoare = 'doi' WHERE nume = 'RotZecStatistic'", "DA|0||77|old|-5", 13},
        {"empty RotZecStatistic", "UPDATE Tbl_Setari SET valoare = '' WHERE nume = 'RotZecStatistic'", "DA|0||77|old|-5", 13},
        {"256 decimals", "UPDATE Tbl_Setari SET valoare = '256' WHERE nume = 'RotZecStatistic'", "DA|0||77|old|-5", 6},
        {"negative decimals", "UPDATE Tbl_Setari SET valoare = '-1' WHERE nume = 'RotZecStatistic'", "DA|0||77|old|-5", 6},
        {"Declarant 40000", "UPDATE Tbl_Setari SET valoare = '40000' WHERE nume = 'Declarant'", "DA|0||2||-5", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempProgramFolder own;
        ASSERT_TRUE(own.isValid());
        exec(c.sql);
        ElementeDeValoare = Fel_Comp = LastPath = Semnatura = "old";
        RotZecStatistic = 77;
        Declarant = -5;
        try {
            Incarca_Setari();
            ADD_FAILURE() << "no error";
        } catch (const Eroare &e) {
            EXPECT_EQ(e.numar(), c.error);
        }
        EXPECT_EQ(globals(), c.globals);
    }
}

TEST_F(Settings, AnUnusableDatabaseFailsToTheCaller)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> spoil;
    };
    const Case cases[] = {
        {"missing", [](const QString &p) { QFile::remove(p); }},
        {"not a database", [](const QString &p) { shelltest::writeAll(p, QByteArray(4096, 'x')); }},
        {"a folder", [](const QString &p) { QFile::remove(p); QDir().mkpath(p); }},
        {"cut short", [](const QString &p) {
             QByteArray b = shelltest::readAll(p);
             b.truncate(100);
             shelltest::writeAll(p, b);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempProgramFolder own;
        ASSERT_TRUE(own.isValid());
        c.spoil(Cale_Setari());
        EXPECT_THROW(Citeste_Setare("Fel_Comp"), platform::DbError);
        EXPECT_THROW(Scrie_Setare("Fel_Comp", Variant("1")), platform::DbError);
        EXPECT_THROW(Incarca_Setari(), platform::DbError);
        EXPECT_EQ(ElementeDeValoare, "");
    }
}

TEST_F(Settings, ALockedDatabaseFailsWithinTheBusyTimeout)
{
    platform::Connection holder;
    holder.open(Cale_Setari());
    holder.execute("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Citeste_Setare("Fel_Comp"), platform::DbError);
    EXPECT_THROW(Scrie_Setare("Fel_Comp", Variant("1")), platform::DbError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    holder.execute("ROLLBACK");
    EXPECT_EQ(Citeste_Setare("Fel_Comp"), Variant("0"));
}

TEST_F(Settings, AReadOnlyDatabaseStillReads)
{
    QFile::setPermissions(Cale_Setari(), QFileDevice::ReadOwner);
    // File permissions do not bind the superuser: then the owner runs the step.
    const auto step = [&](testsupport::ChildReport *report) {
        Incarca_Setari();
        const QString loaded = globals();
        bool refused = false;
        try {
            Scrie_Setare("Fel_Comp", Variant("1"));
        } catch (const platform::DbError &) {
            refused = true;
        }
        const QString after = Citeste_Setare("Fel_Comp").text();
        if (report) {
            report->add(loaded);
            report->add(refused ? QStringLiteral("refuzat") : QStringLiteral("scris"));
            report->add(after);
        }
        return QStringList{loaded, refused ? QStringLiteral("refuzat") : QStringLiteral("scris"), after};
    };
    QStringList seen;
    if (testsupport::runningAsRoot()) {
        const testsupport::ChildResult child =
            testsupport::runAsUnprivilegedOwner({folder.path()}, [&](testsupport::ChildReport &report) {
                step(&report);
                return 0;
            });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        seen = child.items;
    } else {
        seen = step(nullptr);
    }
    EXPECT_EQ(seen, (QStringList{"DA|0||2||14", "refuzat", "0"}));
}

TEST_F(Settings, NoConnectionStaysOpen)
{
    Incarca_Setari();
    Scrie_Setare("Fel_Comp", Variant("4"));
    // Nobody holds the file: a writer gets its exclusive lock at once.
    platform::Connection other;
    other.open(Cale_Setari());
    EXPECT_NO_THROW(other.execute("BEGIN EXCLUSIVE"));
    other.execute("ROLLBACK");
}

} // namespace
