// Importa_SAD_Text as the import window calls it: the shared connection, the
// settings, the progress window, the messages, LastPath, and nothing written
// beside the user's file.
#include "sad_import/ImportFixture.h"

#include "support/ChildProcess.h"
#include "support/Fifo.h"

#include "common/Compact_Database.h"
#include "common/Frm_bara_progres.h"
#include "common/Globale.h"
#include "common/Setari_Valori.h"
#include "platform/Forms.h"
#include "sad_import/Info_fisiere.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace importtest;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Runs `action` when the progress label is painted with `text`.
class OnStep : public QObject {
public:
    // Installed on the application object, because the label to watch belongs to a progress window
    // that does not exist yet when an OnStep is made. A filter there sees the events of the
    // objects in the application's thread.
    OnStep(QString text, std::function<void()> action) : text_(std::move(text)), action_(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~OnStep() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The label is recognised by its object name, and the static_cast relies on that name
        // belonging to a QLabel. The test of action_ turns false after the first run.
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("Bara_Titlu")
            && static_cast<QLabel *>(o)->text() == text_ && action_) {
            // The action is moved out and cleared before it is called, so it runs once, even if
            // the label is painted with the same text again or while the action is still running.
            auto a = std::move(action_);
            action_ = nullptr;
            a();
        }
        // False lets the event go on to the label. A filter runs before delivery, so the action is
        // finished before this text is drawn.
        return false;
    }

private:
    QString text_;
    std::function<void()> action_;
};

// Sets up a program folder, a user folder with one SAD and a first successful import, whose result
// is kept in before. The tests then call the procedure over a database that already holds data, so
// an import that fails after clearing or half filling the tables shows as a difference from
// before.
class Procedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body; TearDown still runs.
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        ASSERT_TRUE(user.isValid());
        // The comma and the flag Separator_Zecimal_Diferit are set together. Like Semnatura,
        // Declarant and the connection, they outlive a single test, so TearDown puts them back.
        platform::UserLocale::setForTests(QLatin1Char(','));
        Separator_Zecimal_Diferit = true;
        Semnatura = QStringLiteral("ION POPESCU");
        Declarant = 14;
        // The procedure is given a path and nothing else, so the database it writes to must be
        // open on this shared connection before the first call.
        Conexiune_Principala.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        // The folder name has a blank in it, so a plain path without quotes is tried with one too.
        sad = user.path() + QStringLiteral("/Declaratii SAD/sad_4_articole.txt");
        QDir().mkpath(user.path() + QStringLiteral("/Declaratii SAD"));
        ASSERT_TRUE(writeFile(sad, data(QStringLiteral("sad_4_articole.txt"))));
        ASSERT_EQ(sad_import::Importa_SAD_Text(sad), sad_import::Rezultat_Procedura::Citit);
        ASSERT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
        // Taken after the first import, so it holds one row of Pag_1 and two sheets.
        before = dump(Conexiune_Principala);
    }
    void TearDown() override
    {
        // Closed while the program folder still exists: the members, and with them the temporary
        // folders, are destroyed after TearDown.
        Conexiune_Principala.close();
        Separator_Zecimal_Diferit = false;
        Semnatura.clear();
        Declarant = 0;
        platform::UserLocale::reset();
    }
    // Uses EXPECT because ASSERT works only in a function that returns void; after a failed write
    // the path is returned all the same. The file goes directly into the user folder, not into
    // Declaratii SAD, so importing it changes LastPath.
    QString userFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = user.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // Members are destroyed in reverse order, so the program folder outlives the forms, the
    // dialogs and the user folder declared after it.
    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    QTemporaryDir user;
    QString sad;
    Dvv before;
};

} // namespace

TEST_F(Procedure, ASuccessfulImportShowsNoMessageAndKeepsTheFolder)
{
    // The import checked here is the one made in SetUp; the body looks at what it left behind.
    EXPECT_TRUE(dialogs->requests().empty());
    // The folder is stored with its closing slash and without the file name.
    EXPECT_EQ(Citeste_Setare(QStringLiteral("LastPath")), Variant(user.path() + QStringLiteral("/Declaratii SAD/")));
    // The reader gets its description in memory: nothing beside the file.
    EXPECT_EQ(QDir(user.path() + QStringLiteral("/Declaratii SAD")).entryList(QDir::Files),
              QStringList{QStringLiteral("sad_4_articole.txt")});
    ASSERT_EQ(before.pag1.size(), 1u);
    EXPECT_EQ(before.pag1[0].at(QStringLiteral("Fisier_SAD")), Variant("sad_4_articole.txt"));
    EXPECT_EQ(before.pag1[0].at(QStringLiteral("Semnatura")), Variant("ION POPESCU"));
    EXPECT_EQ(before.articole.size(), 2u);
}

TEST_F(Procedure, AUsersOwnSchemaFileIsLeftAloneAndAReadOnlyFolderIsNoObstacle)
{
    const QString dir = user.path() + QStringLiteral("/ro");
    QDir().mkpath(dir);
    // Describes another file in another format. An import that replaced it with a description of
    // its own would show when the bytes are compared below.
    const QByteArray theirs = "[altceva.txt]\r\nFormat=CSVDelimited\r\n";
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/schema.ini"), theirs));
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/sad.txt"), data(QStringLiteral("sad_7_articole.txt"))));
    // Mode 0555 takes away the right to create files here, so an import that had to write beside
    // the SAD would fail. Root is not stopped by mode bits; in that case the count of files below
    // shows whether something was added.
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    // An EXPECT, so that a failed import does not skip the chmod that follows. Without the right
    // to write, the folder could not be emptied when the temporary folder is removed.
    EXPECT_EQ(sad_import::Importa_SAD_Text(dir + QStringLiteral("/sad.txt")), sad_import::Rezultat_Procedura::Citit);
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_EQ(readFile(dir + QStringLiteral("/schema.ini")), theirs);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
    // 7 articles make 3 sheets, in place of the 2 from SetUp.
    EXPECT_EQ(rows(Conexiune_Principala, QStringLiteral("Articole_3")).size(), 3u);
}

TEST_F(Procedure, APathInQuotesIsReadAsTheFileItNames)
{
    const QString path = userFile(QStringLiteral("sapte.txt"), data(QStringLiteral("sad_7_articole.txt")));
    // The blanks stand outside the quotes, so both have to go before the path names a file. What
    // reaches Fisier_SAD is the bare name.
    EXPECT_EQ(sad_import::Importa_SAD_Text(QStringLiteral("  \"") + path + QStringLiteral("\" ")), sad_import::Rezultat_Procedura::Citit);
    EXPECT_EQ(rows(Conexiune_Principala, QStringLiteral("Pag_1")).at(0).at(QStringLiteral("Fisier_SAD")),
              Variant("sapte.txt"));
}

TEST_F(Procedure, AFileThatCannotBeOpenedAsksForAFile)
{
    // A value that no import in this test could store, so a refused call that wrote LastPath would
    // show at the end.
    Scrie_Setare(QStringLiteral("LastPath"), QStringLiteral("/neatins/"));
    // A missing file, a folder, a null string and a pattern. The pattern's folder does hold a text
    // file, and still the pattern must not be expanded to it.
    for (const QString &path : {user.path() + QStringLiteral("/lipsa.txt"), user.path(), QString(),
                                user.path() + QStringLiteral("/Declaratii SAD/*.TXT")}) {
        // Scripted anew in each round and before the call, because the message comes up while the
        // call is running.
        dialogs->expectMessage(QStringLiteral("Selectati un fisier"));
        EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Neinceput);
        // requests() grows with each round, so the newest message is at the back.
        const platform::DialogRequest &shown = dialogs->requests().back();
        EXPECT_EQ(shown.title, QStringLiteral("EROARE"));
        EXPECT_EQ(shown.icon, MsgIcon::Critical);
        EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    }
    // These paths are turned away before the folder is stored. A file that opens but has a single
    // line gets further, as ASingleLineSaysThePdfWasSavedWrongly shows.
    EXPECT_EQ(Citeste_Setare(QStringLiteral("LastPath")), Variant("/neatins/"));
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

TEST_F(Procedure, AnUnreadableFileAsksForAFile)
{
    const QString path = userFile(QStringLiteral("ascuns.txt"), data(QStringLiteral("sad_4_articole.txt")));
    ::chmod(QFile::encodeName(path).constData(), 0);
    dialogs->expectMessage(QStringLiteral("Selectati un fisier"));
    if (testsupport::runningAsRoot()) {
        // The superuser reads every file: the file's owner, without rights to it, imports it.
        const testsupport::ChildResult child = testsupport::runAsUnprivilegedOwner(
            {user.path(), folder.path()}, [&](testsupport::ChildReport &report) {
                // The messages shown in the child do not reach this process, so their texts travel
                // back in the report and the outcome in the exit code: 0 for refused, 1 for
                // imported.
                const bool imported = sad_import::Importa_SAD_Text(path) == sad_import::Rezultat_Procedura::Citit;
                report.add(dialogs->messageTexts().join(QLatin1Char('|')));
                return imported ? 1 : 0;
            });
        // The message was answered in the child; the one scripted here is still waiting and has to
        // be dropped.
        dialogs->clear();
        // Checked first, because the exit code and the items mean nothing unless the child ran.
        ASSERT_TRUE(child.ran()) << child.failure.toStdString();
        EXPECT_EQ(child.exitCode, 0);
        EXPECT_EQ(child.items, QStringList{QStringLiteral("Selectati un fisier")});
    } else {
        EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Neinceput);
    }
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

// A FIFO named like a text, whose open for reading would wait for a writer
// for good: the import asks for a file at once, as for any file it cannot
// open, and the DVV stays as it was; the reading alone says it is no file,
// and the file information has nothing to show of it.
TEST_F(Procedure, AFifoNamedLikeATextIsRefusedAtOnce)
{
    const QString fifo = user.path() + QStringLiteral("/Declaratii SAD/conducta.txt");
    ASSERT_TRUE(testsupport::putFifo(fifo));
    dialogs->expectMessage(QStringLiteral("Selectati un fisier"));
    // An open that waits for a writer would hang the whole test run. In a child with a time limit
    // it becomes a failure of this one test.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        const bool refused = sad_import::Importa_SAD_Text(fifo) == sad_import::Rezultat_Procedura::Neinceput;
        report.add(refused ? QStringLiteral("neinceput") : QStringLiteral("inceput"));
        report.add(dialogs->requests().back().title + QLatin1Char('|') + dialogs->messageTexts().join(QLatin1Char('|')));
        const auto read = sad_import::Citeste_Fisier_SAD(fifo);
        // If the reading returned bytes, nothing is added and the report is one item short, which
        // fails the comparison below.
        if (const auto *e = std::get_if<sad_import::Eroare_Import>(&read))
            report.add(QString::number(e->numar) + QLatin1Char(' ') + e->descriere);
        report.add(Descriere_Fisier(fifo));
        return 0;
    });
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    // The items are compared as one text, in the order in which the child added them, so a
    // mismatch prints them all. The last one, the file information, is expected to be empty.
    EXPECT_EQ(child.items.join(QLatin1Char('\n')).toStdString(),
              QStringList({QStringLiteral("neinceput"), QStringLiteral("EROARE|Selectati un fisier"),
                           QStringLiteral("75 ") + fifo + QStringLiteral(" nu este un fisier."), QString()})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    // The refusal must leave the FIFO in place, neither removed nor replaced by an ordinary file.
    EXPECT_TRUE(testsupport::isFifo(fifo));
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

TEST_F(Procedure, ASingleLineSaysThePdfWasSavedWrongly)
{
    // The closing CR LF does not begin a second line, so this counts as a single one.
    const QString path = userFile(QStringLiteral("o_linie.txt"), "DECLARATIE VAMALA DE IMPORT  Pagina 1\r\n");
    dialogs->expectMessage(QStringLiteral("Doar o linie, salvare incorecta a fisierului PDF"));
    // The result is Neinceput, as for a file that cannot be opened, but the message differs: it
    // has its own text and title and no icon.
    EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Neinceput);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(dialogs->requests()[0].icon, MsgIcon::None);
    EXPECT_EQ(dialogs->requests()[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
    // The folder was kept before the file was read.
    EXPECT_EQ(Citeste_Setare(QStringLiteral("LastPath")), Variant(user.path() + QStringLiteral("/")));
}

TEST_F(Procedure, AFailureSaysWhatFailed)
{
    QByteArray bad = data(QStringLiteral("sad_4_articole.txt"));
    // A letter O takes the place of a zero in the price of article 3. The pattern must match the
    // blanks of the fixture exactly: replace does nothing when it finds no match, and the import
    // would then succeed.
    bad.replace("42 Pret articol   20,00", "42 Pret articol   2O,00");
    const QString path = userFile(QStringLiteral("gresit.txt"), bad);
    // The number and the explanation are separated by CR LF. The explanation quotes the text as it
    // stands in the file, with its decimal comma.
    dialogs->expectMessage(QStringLiteral("Am intilnit o eroare: 13\r\nPretul articolului 3 (linia 70 a fisierului) "
                                          "nu este un numar: \"2O,00\"."));
    EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Esuat);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("MESAJ"));
    EXPECT_EQ(dialogs->requests()[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    // Articles 1 and 2 have readable prices, yet nothing of them may remain: the database is as
    // SetUp left it.
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

TEST_F(Procedure, AFileThatVanishesAfterTheCheckIsReported)
{
    const QString path = userFile(QStringLiteral("dispare.txt"), data(QStringLiteral("sad_4_articole.txt")));
    // This text is painted after the path has been checked and before the file is read, so the
    // removal falls between the two. The lambda holds path by reference, so path must outlive
    // remove; it is declared first.
    OnStep remove(QStringLiteral("Citesc datele ..."), [&] { QFile::remove(path); });
    // A file missing from the start gets the request to select one; a file lost on the way is a
    // failure with a number and the path.
    dialogs->expectMessage(QStringLiteral("Am intilnit o eroare: 53\r\nFisierul ") + path
                           + QStringLiteral(" nu a fost gasit."));
    EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Esuat);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

TEST_F(Procedure, ASettingsDatabaseThatRefusesTheFolderIsAFailure)
{
    // LastPath is kept in this database, not in date.mdb, whose connection stays open, so the
    // comparison with before still works.
    QFile::remove(folder.file(QStringLiteral("System\\DataBase\\settings.mdb")));
    // No text is given in advance, because the words after the error number are not fixed here;
    // the test checks how the message begins.
    dialogs->answerMessage();
    EXPECT_EQ(sad_import::Importa_SAD_Text(sad), sad_import::Rezultat_Procedura::Esuat);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(dialogs->requests()[0].text.startsWith(QLatin1String("Am intilnit o eroare: -2147467259\r\n")))
        << dialogs->requests()[0].text.toStdString();
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

TEST_F(Procedure, TheProgressWindowShowsEveryMoveOfTheBarInStepOrder)
{
    QStringList painted;
    // A local class cannot use the variables of the function around it, so it is handed a pointer
    // to the list. It overrides a virtual function and adds no signals or slots, so it needs no
    // Q_OBJECT.
    struct Recorder : QObject {
        QStringList *out;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("Bara_Titlu"))
                out->append(static_cast<QLabel *>(o)->text());
            return false;
        }
    } recorder;
    // Must come before the filter is installed, since the first paint of the label already writes
    // through this pointer.
    recorder.out = &painted;
    qApp->installEventFilter(&recorder);
    EXPECT_EQ(sad_import::Importa_SAD_Text(sad), sad_import::Rezultat_Procedura::Citit);
    qApp->removeEventFilter(&recorder);
    // First the window as it comes on the screen, then the opening steps.
    ASSERT_GE(painted.size(), 5);
    EXPECT_EQ(painted[0], QStringLiteral("Label1"));
    EXPECT_EQ(painted[1], QStringLiteral("Se initializeaza ..."));
    EXPECT_EQ(painted[2], QStringLiteral("Citesc datele ..."));
    EXPECT_EQ(painted[3], QStringLiteral("Se citesc datele .......... 1"));   // 0.63 %: the bar goes from 5 to 1
    // 79 data lines: line 78 is 49.37 % and line 79 50 %, so the last one
    // moves the bar; each article moves it by 25 %.
    const QStringList moves{QStringLiteral("Se citesc datele .......... 79"),
                            QStringLiteral("Retin valorile pt articolul.......... 1"),
                            QStringLiteral("Retin valorile pt articolul.......... 2"),
                            QStringLiteral("Retin valorile pt articolul.......... 3"),
                            QStringLiteral("Retin valorile pt articolul.......... 4")};
    // The tail is compared as a whole, so no other step may come between the last line and the
    // first article.
    EXPECT_EQ(painted.mid(painted.size() - 5), moves);
    // Never a step twice, never one out of order: the data lines painted go up.
    int last = 0;
    for (const QString &p : painted) {
        if (!p.startsWith(QLatin1String("Se citesc datele .......... ")))
            continue;
        // The prefix is 28 characters long, with its ten dots and the closing blank; the line
        // number follows it.
        const int line = p.mid(28).toInt();
        EXPECT_GT(line, last) << p.toStdString();
        last = line;
    }
    // The first paint of the window, two opening steps, 77 reading steps (79 lines less the two
    // without a step) and 4 articles: 84 at most. Steps that do not move the bar may go unpainted,
    // hence a limit and not an exact count.
    EXPECT_LE(painted.size(), 1 + 2 + 77 + 4);
}

TEST_F(Procedure, AFileOfFiftyMegabytesIsRefusedBeforeItIsRead)
{
    const QString path = user.path() + QStringLiteral("/mare.txt");
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize sets the length without writing any content, so the big file is quick to make. 50 x
    // 1024 x 1024 = 52428800, the number expected in the message.
    ASSERT_TRUE(big.resize(50LL * 1024 * 1024));
    big.close();
    dialogs->expectMessage(QStringLiteral("Am intilnit o eroare: 7\r\nFisierul ") + path
                           + QStringLiteral(" are 52428800 octeti, mai mult decit cei 16 MB pe care ii poate avea un "
                                            "SAD salvat ca text."));
    // This counts as a failed import, not as one that did not begin, although no row is touched.
    EXPECT_EQ(sad_import::Importa_SAD_Text(path), sad_import::Rezultat_Procedura::Esuat);
    EXPECT_TRUE(dump(Conexiune_Principala) == before);
}

// Calls the reading step alone, without database, settings or dialogs, so an error comes back as a
// value and not as a message.
TEST(ReadingTheFile, WhatCannotBeReadIsNamedWithItsNumber)
{
    QTemporaryDir dir;
    struct Case {
        QString path;
        long long numar;
        QString says;
    };
    // A missing path and a folder get different numbers here, 53 and 75, whereas Importa_SAD_Text
    // answers both with the same request for a file.
    for (const Case &c : {Case{dir.path() + QStringLiteral("/lipsa.txt"), 53,
                               QStringLiteral("Fisierul ") + dir.path() + QStringLiteral("/lipsa.txt nu a fost gasit.")},
                          Case{dir.path(), 75, dir.path() + QStringLiteral(" nu este un fisier.")}}) {
        const auto r = sad_import::Citeste_Fisier_SAD(c.path);
        // Checked first, because std::get throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<sad_import::Eroare_Import>(r));
        EXPECT_EQ(std::get<sad_import::Eroare_Import>(r).numar, c.numar);
        EXPECT_EQ(std::get<sad_import::Eroare_Import>(r).descriere, c.says);
    }
    const QString ok = dir.path() + QStringLiteral("/sad.txt");
    ASSERT_TRUE(writeFile(ok, "abc\r\n"));
    const auto r = sad_import::Citeste_Fisier_SAD(ok);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(r));
    // The bytes come back as they are on the disk, with the line end neither removed nor
    // converted.
    EXPECT_EQ(std::get<QByteArray>(r), QByteArray("abc\r\n"));
}
