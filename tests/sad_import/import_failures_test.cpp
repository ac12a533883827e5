// A SAD that cannot be imported leaves the DVV that was there before exactly
// as it was, whatever failed and wherever it failed.
#include "sad_import/ImportFixture.h"
#include "sad_import/SadText.h"
#include "support/DatabaseLock.h"
#include "support/Fifo.h"
#include "platform/FileSizeLimit.h"
#include "support/RefusingRule.h"

#include <QFileInfo>

#include <optional>

using namespace importtest;
using sad_import::Rezultat_Import;
using Stare = sad_import::Rezultat_Import::Stare;

namespace {

// Starts each test with a DVV already in the database, taken from a seven-article SAD under the
// name vechi.txt, then gives the import something it must refuse under the name nou.txt.
// expectUntouched does the usual round of snapshot, import and comparison. Tests that need a
// progress record, a second connection or a child process call the import themselves and compare
// with `before`. The two file names differ so that a row left over from one DVV cannot pass for a
// row of the other.
class Failures : public ImportTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test compares against a DVV
    // that was never written.
    void SetUp() override
    {
        ImportTest::SetUp();
        setari.Semnatura = QStringLiteral("ION POPESCU");
        const Rezultat_Import r = importa(data(QStringLiteral("sad_7_articole.txt")), QStringLiteral("vechi.txt"));
        ASSERT_EQ(r.stare, Stare::Scris);
        before = dump(db);
        // Seven articles take three Articole_3 rows, while the four-article file used below takes
        // two. A replaced or half-replaced DVV therefore also shows in the number of sheets.
        ASSERT_EQ(before.articole.size(), 3u);
    }
    // The import of `text` fails with `numar` (0: too few lines) and the DVV
    // is untouched; returns the description.
    QString expectUntouched(const QByteArray &text, Stare stare, long long numar = 0)
    {
        // The snapshot is taken on each call instead of using `before`, because a test may have
        // imported another DVV or altered the tables since SetUp.
        const Dvv reference = dump(db);
        const Rezultat_Import r = importa(text, QStringLiteral("nou.txt"));
        // The checks are EXPECT and not ASSERT because a fatal assertion needs a function that
        // returns void, and this one returns the description.
        EXPECT_EQ(r.stare, stare) << r.eroare.descriere.toStdString();
        // With Prea_Putine_Linii neither the number nor the description is looked at, so the
        // default `numar` of 0 is never compared.
        if (stare == Stare::Esuat) {
            EXPECT_EQ(r.eroare.numar, numar) << r.eroare.descriere.toStdString();
            EXPECT_FALSE(r.eroare.descriere.isEmpty());
        }
        EXPECT_TRUE(dump(db) == reference) << "the DVV changed";
        // dump reads through the same connection and would also see uncommitted rows, so a
        // transaction left open has to be looked for separately.
        EXPECT_FALSE(db.inTransaction());
        return r.eroare.descriere;
    }
    // What SetUp wrote. Tests that change the schema or add a rule take it again afterwards, so
    // that only the import's own effect is compared.
    Dvv before;
};

// Puts the given lines after a complete SAD text, so the faulty content comes last and good
// articles have gone before it.
QByteArray withArticles(const QByteArray &tail)
{
    return sadtext::sad(4) + tail;
}

} // namespace

TEST_F(Failures, TooFewLinesWriteNothing)
{
    // The fourth text has both article labels and is still reported as too short, so the line
    // count decides before any content is looked at. Two lines are too few; the three-line
    // shopping list in a later test gets past this check and fails for its content.
    for (const QByteArray &text : {QByteArray(), QByteArray("\r\n"), QByteArray("DECLARATIE VAMALA"),
                                   QByteArray("DECLARATIE\r\n46 Valoare statistica 1  42 Pret articol 1\r\n"),
                                   QByteArray("DECLARATIE\n1")})
        expectUntouched(text, Stare::Prea_Putine_Linii);
    // Each call above compares only with the state just before it. This compares the end of the
    // whole series with the start.
    EXPECT_TRUE(dump(db) == before);
}

TEST_F(Failures, AFileThatIsNoTextIsRefused)
{
    QByteArray binary;
    // 7919 is odd, so i * 7919 modulo 256 goes through all 256 byte values before repeating: 0,
    // 239, 222 and so on, 16 times over in 4096 bytes. The very first byte is a NUL.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) % 256));
    EXPECT_EQ(expectUntouched(binary, Stare::Esuat, 75),
              QStringLiteral("Fisierul nou.txt nu este un fisier text (contine octeti nuli, NUL)."));
    // The length 5 is given because the literal holds a NUL, at which QByteArray would otherwise
    // stop. That NUL also makes this text match the previous refusal, so the case shows that the
    // PDF message takes precedence over the one about NUL bytes.
    const QByteArray pdf = QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 5 >>\nstream\n")
                           + QByteArray("x\0\1\2y", 5) + "\nendstream\n";
    EXPECT_EQ(expectUntouched(pdf, Stare::Esuat, 75),
              QStringLiteral("Fisierul nou.txt este chiar documentul PDF, nu textul lui: deschideti-l cu programul de "
                             "citit PDF si salvati-l ca text."));
}

TEST_F(Failures, AFileOfFiftyMegabytesIsRefused)
{
    // The text opens with a proper SAD, so its size is the only reason to refuse it.
    QByteArray big = sadtext::sad(20);
    const QByteArray line = sadtext::row("linie", "de umplutura").toUtf8() + "\r\n";
    // The last append starts below 50 MB and so ends less than one line above it. Reserving one
    // extra line covers that without a reallocation.
    big.reserve(50 * 1024 * 1024 + line.size());
    while (big.size() < 50 * 1024 * 1024)
        big += line;
    EXPECT_TRUE(expectUntouched(big, Stare::Esuat, 7).contains(QLatin1String("16 MB")));
}

TEST_F(Failures, ATextThatHoldsNoSadIsRefused)
{
    const QString fara_casete = QStringLiteral("Fisierul nou.txt nu este o declaratie SAD salvata ca text: in el nu "
                                               "se gaseste niciuna din casetele primei pagini a declaratiei.");
    const QString fara_articole = QStringLiteral("Fisierul nou.txt nu este o declaratie SAD salvata ca text: in el nu "
                                                 "se gaseste niciun articol (nicio linie cu \"Valoare statistica\" "
                                                 "si \"Pret articol\").");
    struct Case {
        const char *what;
        QByteArray text;
        QString says;
    };
    const QByteArray article = sadtext::row("46 Valoare statistica 10", "42 Pret articol 10").toUtf8();
    // The boxes are looked for before the articles: the shopping list has neither and gets the
    // message about boxes. Only the last case, cut just before its first article line, reaches the
    // message about articles. The carriage returns must get past the line count although the text
    // has no line feed.
    for (const Case &c : {
             Case{"a shopping list", "Lista\r\npaine 2\r\nlapte 1 l\r\n", fara_casete},
             Case{"line feeds", QByteArray(100000, '\n'), fara_casete},
             Case{"carriage returns and blanks", QByteArray(5000, '\r') + QByteArray(300, ' '), fara_casete},
             // An article but no box of the first page.
             Case{"an article alone", "antet\r\n" + article + "\r\n" + article + "\r\n", fara_casete},
             // The boxes of the first page but no article: a SAD cut short.
             Case{"the first page without its article",
                  sadtext::sad(1).left(sadtext::sad(1).indexOf("46 Valoare statistica")), fara_articole},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(expectUntouched(c.text, Stare::Esuat, 75), c.says);
    }
    EXPECT_TRUE(dump(db) == before);
}

// A SAD whose text keeps one box of the first page is a SAD; and where
// pozitii_text marks no box at all, only the articles can tell.
TEST_F(Failures, OneBoxFoundOrNoBoxToLookForIsNoRefusal)
{
    // The second copy of this line ends the text below without a line break, and must still count
    // as an article, hence the expected 2.
    const QByteArray article = sadtext::row("46 Valoare statistica 10", "42 Pret articol 10").toUtf8();
    const Rezultat_Import unaSingura =
        importa("antet\r\n" + sadtext::row("47 Calculul taxelor").toUtf8() + "\r\n" + article + "\r\n" + article);
    EXPECT_EQ(unaSingura.stare, Stare::Scris) << unaSingura.eroare.descriere.toStdString();
    EXPECT_EQ(unaSingura.articole, 2);

    // With no marker rows no box can ever be found, so insisting on one would refuse every file.
    // The import must then skip that check and go by the articles alone.
    db.execute(QStringLiteral("DELETE FROM pozitii_text"));
    const Rezultat_Import faraRanduri = importa(data(QStringLiteral("sad_4_articole.txt")));
    EXPECT_EQ(faraRanduri.stare, Stare::Scris) << faraRanduri.eroare.descriere.toStdString();
    EXPECT_EQ(faraRanduri.articole, 4);
    // The same shopping list got the message about boxes while the marker rows were there. The DVV
    // that must survive here is the four-article one just written, not `before`.
    EXPECT_EQ(expectUntouched("Lista\r\npaine 2\r\nlapte 1 l\r\n", Stare::Esuat, 75),
              QStringLiteral("Fisierul nou.txt nu este o declaratie SAD salvata ca text: in el nu se gaseste niciun "
                             "articol (nicio linie cu \"Valoare statistica\" si \"Pret articol\")."));
}

TEST_F(Failures, BadContentFailsBeforeTheTablesAreTouched)
{
    struct Case {
        const char *what;
        QByteArray text;
        long long numar;
    };
    // The value of box 22 is looked for below this heading. The first two cases leave none there:
    // one text ends at the heading, the other goes on with an empty line and a row that has only
    // its left part.
    const QByteArray heading = sadtext::row("", "22 Moneda si valoarea total factura").toUtf8();
    // The bad price is written with a capital letter O in place of a zero, and the bad statistical
    // value mixes a point with a decimal comma. A missing price is an error too and is not read as
    // zero. The last case depends on sad(4) containing "EUR" followed by three spaces: if that
    // spacing changes, replace does nothing and the text stays a good SAD.
    for (const Case &c : {
             Case{"box 22 on the last line", withArticles(heading + "\r\n"), 3021},
             Case{"box 22 followed by blank lines", withArticles(heading + "\r\n\r\n" +
                                                              sadtext::row("stanga").toUtf8() + "\r\n"), 3021},
             Case{"a price that is no number",
                  withArticles(sadtext::row("46 Valoare statistica 12,00", "42 Pret articol 1O,00").toUtf8()), 13},
             Case{"a statistical value that is no number",
                  withArticles(sadtext::row("46 Valoare statistica 1.200,00", "42 Pret articol 10").toUtf8()), 13},
             Case{"an empty price", withArticles(sadtext::row("46 Valoare statistica 1", "42 Pret articol").toUtf8()), 13},
             Case{"twelve words in box 22",
                  sadtext::sad(4).replace("EUR   ", "EUR 1 2 3 4 5 6 7 8 9 "), 9},
         }) {
        SCOPED_TRACE(c.what);
        expectUntouched(c.text, Stare::Esuat, c.numar);
    }
    EXPECT_TRUE(dump(db) == before);
}

TEST_F(Failures, MarkerRowsThatNameNoColumnFail)
{
    // All three updates hit the same marker row, each overwriting the one before. They need a row
    // with id 5: without it nothing changes and the import would succeed.
    db.execute(QStringLiteral("UPDATE pozitii_text SET camp = 'Nu_Exista' WHERE id = 5"));
    EXPECT_TRUE(expectUntouched(data(QStringLiteral("sad_4_articole.txt")), Stare::Esuat, 3265)
                    .contains(QLatin1String("Nu_Exista")));
    db.execute(QStringLiteral("UPDATE pozitii_text SET camp = 'id' WHERE id = 5"));
    expectUntouched(data(QStringLiteral("sad_4_articole.txt")), Stare::Esuat, 3265);
    // The description must name NrField here, which shows that the refusal comes from the value 2
    // and not from the column name in camp.
    db.execute(QStringLiteral("UPDATE pozitii_text SET camp = 'Numar_Data_Contract', NrField = 2 WHERE id = 5"));
    EXPECT_TRUE(expectUntouched(data(QStringLiteral("sad_4_articole.txt")), Stare::Esuat, 3265)
                    .contains(QLatin1String("NrField")));
}

// The condition is what a row must satisfy, and it is false only for a row with both Fisier_SAD
// 'nou.txt' and ordonare 7. The rows already there come from vechi.txt and satisfy it, so the rule
// can be added over them. IS NOT gives true or false for NULL as well, where <> would give NULL.
TEST_F(Failures, ARefusalHalfWayThroughTheWritingIsRolledBack)
{
    // The third sheet is refused after the first page and two sheets went in.
    testsupport::addRefusingRule(db, QStringLiteral("Articole_3"), QStringLiteral("foaia 3 refuzata"),
                                 QStringLiteral("Fisier_SAD IS NOT 'nou.txt' OR ordonare IS NOT 7"));
    before = dump(db);
    // The import is called directly so that it can be handed this record of its progress.
    Inregistrare progres;
    const Rezultat_Import r = sad_import::Importa_SAD(db, data(QStringLiteral("sad_7_articole.txt")),
                                                      QStringLiteral("nou.txt"), setari, &progres);
    ASSERT_EQ(r.stare, Stare::Esuat);
    EXPECT_EQ(r.eroare.numar, sad_import::Cod_Eroare::Baza_De_Date);
    EXPECT_TRUE(r.eroare.descriere.contains(QLatin1String("foaia 3 refuzata"))) << r.eroare.descriere.toStdString();
    // The last step reported is article 7, which proves that the import got as far as the third
    // sheet. A refusal any earlier would leave the rollback less to undo, and the test would show
    // less.
    EXPECT_EQ(progres.pasi.back().text, QStringLiteral("Retin valorile pt articolul.......... 7"));
    EXPECT_TRUE(dump(db) == before);
}

TEST_F(Failures, ATableWithoutAColumnFailsBeforeWriting)
{
    db.execute(QStringLiteral("ALTER TABLE Articole_3 DROP COLUMN Total_Adunat_2"));
    before = dump(db);
    EXPECT_TRUE(expectUntouched(data(QStringLiteral("sad_4_articole.txt")), Stare::Esuat,
                                sad_import::Cod_Eroare::Baza_De_Date)
                    .contains(QLatin1String("Total_Adunat_2")));
}

// Another program holds date.mdb: the message names the file and says why,
// whether the lock keeps the import from reading the tables or from writing
// them, and quotes none of the statements that met the lock.
TEST_F(Failures, ADatabaseLockedByAnotherProgramIsReported)
{
    const QString path = folder.file(QStringLiteral("System\\DataBase\\date.mdb"));
    // The bytes are compared as well as the dump, since a change elsewhere in the file need not
    // show in the DVV.
    const QByteArray bytes = readFile(path);
    for (const bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "locked for reading too" : "locked for writing");
        platform::Connection writer;
        // Optional, so that the lock exists only in the exclusive pass and can be released before
        // the end of the block.
        std::optional<testsupport::DatabaseLock> lock;
        if (exclusive) {
            lock.emplace(path);
            ASSERT_TRUE(lock->held());
        } else {
            writer.open(path);
            writer.begin();
            // Setting the column to itself changes no value, but it makes SQLite take the write
            // lock and keep it until the rollback. Other connections can still read meanwhile, so
            // the import gets further than in the exclusive pass.
            writer.execute(QStringLiteral("UPDATE pozitii_text SET linia_inceput = linia_inceput"));
        }
        const Rezultat_Import r = importa(data(QStringLiteral("sad_4_articole.txt")));
        // Both kinds of lock go before the checks, because dump has to read the same database. The
        // writer rolls back rather than commits, so it leaves no change of its own in the file.
        lock.reset();
        writer.rollback();
        writer.close();
        EXPECT_EQ(r.stare, Stare::Esuat);
        EXPECT_EQ(r.eroare.numar, sad_import::Cod_Eroare::Baza_De_Date);
        EXPECT_EQ(r.eroare.descriere, "DVV-ul nu a putut fi scris in baza de date " + path
                                          + ": baza de date este blocata de alt program. Inchideti programul care o "
                                            "foloseste si incercati din nou.");
        EXPECT_TRUE(dump(db) == before);
        EXPECT_EQ(readFile(path), bytes);
    }
}

// date.mdb made hostile by another program: triggers that copy the first page
// into Pag_1 again, that never end, and that put a 10 MB blob beside every
// article. On the program's connections none of them runs: the import writes
// the DVV and nothing else, in its usual time, and the file stays small.
TEST_F(Failures, AHostileDatabaseRunsNoTriggerOfItsOwn)
{
    const QString path = folder.file(QStringLiteral("System\\DataBase\\date.mdb"));
    db.execute(QStringLiteral("CREATE TABLE umplutura (b BLOB)"));
    db.execute(QStringLiteral("CREATE TRIGGER inca_o_pagina AFTER INSERT ON Pag_1 BEGIN "
                              "INSERT INTO Pag_1 (Fisier_SAD) VALUES (NEW.Fisier_SAD); END"));
    db.execute(QStringLiteral("CREATE TRIGGER fara_sfirsit AFTER INSERT ON Pag_1 BEGIN INSERT INTO umplutura "
                              "WITH RECURSIVE r(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM r) SELECT zeroblob(k) FROM r; "
                              "END"));
    db.execute(QStringLiteral("CREATE TRIGGER umple AFTER INSERT ON Articole_3 BEGIN "
                              "INSERT INTO umplutura VALUES (zeroblob(10000000)); END"));
    // Measured after the table and the triggers are in place, so that only growth caused by the
    // import counts.
    const qint64 size = QFileInfo(path).size();
    // The time limit turns a trigger that never ends into a failed test instead of a hung one. The
    // child opens its own connection, as a SQLite connection must not be carried across a fork,
    // and sends its results back as text because its memory is not shared with the test.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        platform::Connection c;
        c.open(path);
        const Rezultat_Import r = sad_import::Importa_SAD(c, data(QStringLiteral("sad_7_articole.txt")),
                                                          QStringLiteral("nou.txt"), setari, nullptr);
        report.add(r.stare == Stare::Scris ? QStringLiteral("scris") : r.eroare.descriere);
        for (const char *table : {"Pag_1", "Articole_3", "umplutura"})
            report.add(c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).text());
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    // One first page, three sheets and an empty umplutura. Had the first trigger run, Pag_1 would
    // hold a second row.
    EXPECT_EQ(child.items, (QStringList{"scris", "1", "3", "0"}));
    // One blob from the third trigger is 10,000,000 bytes, far above the 262,144 allowed here for
    // the DVV itself.
    EXPECT_LT(QFileInfo(path).size(), size + 256 * 1024);
}

// A file size limit (ulimit -f) that the new DVV would cross, in date.mdb or
// in its journal: the write fails with EFBIG, as it does on a full disk with
// ENOSPC, the message says so, and date.mdb stays byte for byte.
TEST_F(Failures, AFileSizeLimitLeavesTheOldDvvWhole)
{
    const QString path = folder.file(QStringLiteral("System\\DataBase\\date.mdb"));
    db.close();
    const QByteArray bytes = readFile(path);
    const QByteArray text = sadtext::sad(999);
    // Room 0 means that date.mdb cannot grow by a single byte; the larger values let more be
    // written before the limit is met.
    for (const qint64 room : {qint64(0), qint64(4096), qint64(64 * 1024)}) {
        SCOPED_TRACE(room);
        testsupport::ChildConditions full;
        // The limit holds for each file the child writes, so it applies to the journal too. It is
        // set in the child alone and leaves the test process as it was.
        full.fileSizeLimit = rlim_t(bytes.size() + room);
        const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
            // Crossing the limit raises SIGXFSZ, which ends the process by default. Only when it
            // is ignored does the write return EFBIG, which the import can report.
            platform::FileSizeLimit::ignoreSignal();
            platform::Connection c;
            c.open(path);
            const Rezultat_Import r = sad_import::Importa_SAD(c, text, QStringLiteral("nou.txt"), setari, nullptr);
            report.add(r.stare == Stare::Scris ? QStringLiteral("scris") : r.eroare.descriere);
            return 0;
        });
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.items.join('\n').toStdString(),
                  ("DVV-ul nu a putut fi scris in baza de date " + path + ": fisierul ar depasi marimea permisa.")
                      .toStdString());
        EXPECT_EQ(readFile(path), bytes);
        // SQLite takes a journal left beside the database as an unfinished transaction to be
        // undone at the next opening, so unchanged bytes alone would not be enough.
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
    db.open(path);
    EXPECT_TRUE(dump(db) == before);
}

TEST_F(Failures, TheNextGoodImportReplacesTheWholeDvv)
{
    ASSERT_EQ(importa(data(QStringLiteral("sad_4_articole.txt")), QStringLiteral("nou.txt")).stare, Stare::Scris);
    EXPECT_EQ(rows(db, QStringLiteral("Pag_1")).size(), 1u);
    const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
    // The old DVV had three sheets and the new one has two, so a third row here would be a
    // leftover. The loop below also catches an old row that was kept in place of a new one.
    ASSERT_EQ(a.size(), 2u);
    for (const Row &r : a)
        EXPECT_EQ(r.at(QStringLiteral("Fisier_SAD")), Variant("nou.txt"));
}
