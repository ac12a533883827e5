// The favourite folders of the import window, in System/ListaPreferinte.txt.
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "platform/FileSizeLimit.h"
#include "platform/TextFile.h"
#include "sad_import/Lista_Preferinte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace sad_import;
using platform::MsgIcon;

namespace {

// Checks reading, adding to and removing from the favourites list against a real file in a
// temporary program folder. A test puts exact bytes in place with write(), calls the function,
// then compares the bytes left on disk through file() and the entries shown in a list widget
// through loaded(). Message boxes are scripted: answers or expected texts are queued before the
// call that shows them, and the recorded requests are read afterwards. Where a size limit, a
// change of user or a possible hang would disturb the test process, the calls run in a child that
// reports strings for the parent to compare.
class Favourites : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString(); }
    // Gives the raw bytes, so line ends and encoding are compared as well. A file that cannot be
    // opened gives the marker "<missing>", which keeps it apart from an empty file.
    QByteArray file() const
    {
        QFile f(Fisier_Lista_Preferinte());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Opened without text mode, so "\r\n" and a bare "\n" reach the disk as given.
    void write(const QByteArray &bytes)
    {
        QFile f(Fisier_Lista_Preferinte());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Fills a new widget on each call, so rows of an earlier load cannot show up. The result of
    // the load is dropped: a refused file and an empty one both give an empty list here.
    QStringList loaded()
    {
        QListWidget list;
        Incarca_Lista_Preferinte(&list);
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    // Declared before the dialogs, so the folder is set up first and removed last.
    testsupport::TempProgramFolder folder;
    testsupport::ScopedScriptedDialogs dialogs;
};

} // namespace

TEST_F(Favourites, TheFileLivesInTheDataFolder)
{
    EXPECT_EQ(Fisier_Lista_Preferinte(), folder.file(QStringLiteral("System\\ListaPreferinte.txt")));
}

TEST_F(Favourites, EveryLineIsAnEntryAsItStands)
{
    // Both "\r\n" and a bare "\n" end an entry, and a blank line is an entry of its own. The five
    // line ends give five entries: the last one does not open a sixth. Paths that differ only in
    // case stay separate.
    write("/home/ana/SAD\r\n/home/ana/sad\r\n\r\n/mnt/retea/Vama\n/\r\n");
    EXPECT_EQ(loaded(), (QStringList{"/home/ana/SAD", "/home/ana/sad", "", "/mnt/retea/Vama", "/"}));
    // Windows-1250 from an older list.
    write("/home/ana/Declara\xFEii \xBAi facturi\r\n");
    // In Windows-1250, 0xFE is ţ and 0xBA is ş. Neither byte is valid here as UTF-8, the encoding
    // that adding writes, so the reader has to cope with both encodings.
    EXPECT_EQ(loaded(), QStringList{QString::fromUtf8("/home/ana/Declaraţii şi facturi")});
}

TEST_F(Favourites, AMissingFileLeavesTheListAsItWas)
{
    QFile::remove(Fisier_Lista_Preferinte());
    QListWidget list;
    list.addItem(QStringLiteral("/ramas"));
    // The row added beforehand shows that the widget is not cleared until the file has been read.
    EXPECT_FALSE(Incarca_Lista_Preferinte(&list));
    EXPECT_EQ(list.count(), 1);
}

TEST_F(Favourites, AddingToAMissingFileCreatesIt)
{
    QFile::remove(Fisier_Lista_Preferinte());
    EXPECT_TRUE(Adauga_Locatie_Preferata({}, QString::fromUtf8("/home/ana/Declaraţii")));
    EXPECT_EQ(file(), QString::fromUtf8("/home/ana/Declaraţii\r\n").toUtf8());
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(Favourites, AddingGoesAfterWhatTheFileHoldsNow)
{
    write("/a\r\n/b");   // no line end after the last line, and /b added by hand
    // The list passed in lacks /b, as a window opened before the manual edit would. The new entry
    // goes after the content on disk, so /b survives. The missing line end is supplied first,
    // otherwise the last line would become "/b/c".
    EXPECT_TRUE(Adauga_Locatie_Preferata({QStringLiteral("/a")}, QStringLiteral("/c")));
    EXPECT_EQ(file(), QByteArray("/a\r\n/b\r\n/c\r\n"));
    EXPECT_EQ(loaded(), (QStringList{"/a", "/b", "/c"}));
}

TEST_F(Favourites, AFolderListedInOtherLettersIsNotAddedTwice)
{
    write("/home/ana/SAD\r\n");
    dialogs->expectMessage(QStringLiteral("/home/ana/sad\rExista deja in lista de preferinte"));
    // The duplicate check ignores case, although loading keeps both spellings. The refusal leaves
    // the file unwritten.
    EXPECT_FALSE(Adauga_Locatie_Preferata({QStringLiteral("/home/ana/SAD")}, QStringLiteral("/home/ana/sad")));
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("INFORMARE"));
    EXPECT_EQ(dialogs->requests()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(file(), QByteArray("/home/ana/SAD\r\n"));
}

TEST_F(Favourites, RemovingTakesOnlyTheSelectedEntry)
{
    const QStringList five{"/1", "/2", "/3", "/4", "/5"};
    write("/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n");
    // A folder beside the list, to show that removing an entry deletes nothing else on disk.
    const QString other = folder.file(QStringLiteral("System\\pastreaza"));
    QDir().mkpath(other);
    dialogs->expectMessage(
        QStringLiteral("NU SE VA STERGERE NICI UN FISIER !\rAceasta operatie va sterge doar lista locatia selectata"));
    // The index counts from 0, so 2 takes out "/3" and the four other lines keep their order.
    EXPECT_TRUE(Sterge_Locatie_Preferata(five, 2));
    EXPECT_EQ(dialogs->requests().at(0).icon, MsgIcon::Information);
    EXPECT_EQ(dialogs->requests().at(0).title, QStringLiteral("Corvane"));
    EXPECT_EQ(file(), QByteArray("/1\r\n/2\r\n/4\r\n/5\r\n"));
    EXPECT_TRUE(QDir(other).exists());

    write("/singur\r\n");
    dialogs->answerMessage();
    EXPECT_TRUE(Sterge_Locatie_Preferata({QStringLiteral("/singur")}, 0));
    // Removing the last entry leaves an empty file, not a missing one, for which file() would give
    // "<missing>".
    EXPECT_EQ(file(), QByteArray());
    EXPECT_TRUE(loaded().isEmpty());
}

TEST_F(Favourites, NothingSelectedOrAnEmptyLineRemovesNothing)
{
    write("/1\r\n\r\n/3\r\n");
    // With three entries the valid indexes are 0 to 2: -1 stands for no selection, 1 is the blank
    // entry and 3 is past the end. All three are turned down before the notice appears, so no
    // answer is queued.
    EXPECT_FALSE(Sterge_Locatie_Preferata({"/1", "", "/3"}, -1));
    EXPECT_FALSE(Sterge_Locatie_Preferata({"/1", "", "/3"}, 1));
    EXPECT_FALSE(Sterge_Locatie_Preferata({"/1", "", "/3"}, 3));
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_EQ(file(), QByteArray("/1\r\n\r\n/3\r\n"));
}

TEST_F(Favourites, ARewriteThatFailsSaysWhyAndKeepsTheFile)
{
    // The file's place is taken by a folder: no save can replace it.
    QFile::remove(Fisier_Lista_Preferinte());
    ASSERT_TRUE(QDir().mkpath(Fisier_Lista_Preferinte()));
    // Two answers, because the notice about removing comes before the save is tried; the error
    // then follows as request 1.
    dialogs->answerMessage();
    dialogs->answerMessage();
    EXPECT_FALSE(Sterge_Locatie_Preferata({"/1", "/2"}, 0));
    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[1].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs->requests()[1].icon, MsgIcon::Critical);
    EXPECT_TRUE(dialogs->requests()[1].text.contains(QLatin1String("ListaPreferinte.txt")))
        << dialogs->requests()[1].text.toStdString();
    // Adding to it says why it could not.
    dialogs->expectMessage("Locatia /x nu a fost adaugata in lista de preferinte.\r\"" + Fisier_Lista_Preferinte()
                           + "\" este un folder, nu un fisier.");
    EXPECT_FALSE(Adauga_Locatie_Preferata({}, QStringLiteral("/x")));
    ASSERT_EQ(dialogs->requests().size(), 3u);
    EXPECT_EQ(dialogs->requests()[2].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs->requests()[2].icon, MsgIcon::Critical);
    EXPECT_TRUE(QFileInfo(Fisier_Lista_Preferinte()).isDir());
}

// A full disk (a file size limit here: EFBIG, where a disk gives ENOSPC):
// adding and removing say why, and the file stays byte for byte either way.
TEST_F(Favourites, AFullDiskKeepsTheFileAsItWas)
{
    write("/date/sad\r\n/date/arhiva\r\n");
    const QByteArray before = file();
    // One answer for the failed add, then two for the removal: its notice and its error.
    dialogs->answerMessage().answerMessage().answerMessage();
    testsupport::ChildConditions full;
    // With a limit of 0 bytes, not even the first byte of a new list can be written.
    full.fileSizeLimit = 0;
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with EFBIG and the code under test can report it.
        platform::FileSizeLimit::ignoreSignal();
        report.add(Adauga_Locatie_Preferata({"/date/sad", "/date/arhiva"}, QStringLiteral("/date/nou")) ? "adaugat"
                                                                                                         : "neadaugat");
        report.add(Sterge_Locatie_Preferata({"/date/sad", "/date/arhiva"}, 0) ? "sters" : "nesters");
        // The requests are recorded in the child, so they have to travel back as text, after the
        // two results and in the order they were shown.
        for (const platform::DialogRequest &r : dialogs->requests())
            report.add(r.title + QLatin1Char('|') + r.text);
        return 0;
    });
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    const QString why = "Nu am putut scrie fisierul \"" + Fisier_Lista_Preferinte()
                        + "\": fisierul ar depasi marimea permisa.";
    EXPECT_EQ(child.items,
              (QStringList{"neadaugat", "nesters",
                           "EROARE|Locatia /date/nou nu a fost adaugata in lista de preferinte.\r" + why,
                           "Corvane|" + Mesaj_Nu_Se_Sterge, "EROARE|" + why}));
    EXPECT_EQ(file(), before);
    // Hidden files are included, so a temporary file left beside the list by a failed save would
    // be found.
    EXPECT_EQ(QDir(folder.file("System")).entryList({"*ListaPreferinte*"}, QDir::Files | QDir::Hidden),
              QStringList{"ListaPreferinte.txt"});
}

// The data folder is one its user may only read: adding says that the folder
// was not added and why, naming the list, and the list stays byte for byte.
TEST_F(Favourites, AReadOnlyFolderKeepsTheListAndSaysWhy)
{
    write("/date/sad\r\n");
    const QByteArray before = file();
    const QString system = folder.file(QStringLiteral("System"));
    // The folder can be listed and entered, but no file can be created or replaced in it.
    ASSERT_TRUE(QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    dialogs->answerMessage();
    const auto step = [&](testsupport::ChildReport &report) {
        report.add(Adauga_Locatie_Preferata({"/date/sad"}, QStringLiteral("/date/nou")) ? "adaugat" : "neadaugat");
        for (const platform::DialogRequest &r : dialogs->requests())
            report.add(r.title + QLatin1Char('|') + r.text);
        return 0;
    };
    // The superuser is not held back by permission bits, so under root the step runs as an
    // ordinary owner of the folder.
    const testsupport::ChildResult child = testsupport::runningAsRoot()
                                               ? testsupport::runAsUnprivilegedOwner({folder.path()}, step)
                                               : testsupport::runInChild({}, step);
    dialogs->clear();
    // Put back before the assertion below, which may leave the test early; the temporary folder
    // could not be emptied while read-only.
    QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.items.join('\n').toStdString(),
              QStringList({"neadaugat", "EROARE|Locatia /date/nou nu a fost adaugata in lista de preferinte.\rNu am "
                                        "putut scrie fisierul \"" + Fisier_Lista_Preferinte()
                                            + "\": nu aveti drept de acces."})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(file(), before);
    EXPECT_EQ(QDir(system).entryList({"*ListaPreferinte*"}, QDir::Files | QDir::Hidden),
              QStringList{"ListaPreferinte.txt"});
}

// A FIFO in the list's place, whose open for reading would wait for good: the
// window's list is left as it was, as for any list that cannot be read, and
// adding to it says why it could not; the FIFO stays.
TEST_F(Favourites, AFifoInPlaceOfTheListIsRefusedAtOnce)
{
    ASSERT_TRUE(testsupport::putFifo(Fisier_Lista_Preferinte()));
    dialogs->answerMessage();
    // The time limit turns an open that waits for a writer into a failed test instead of a stuck
    // run.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        QListWidget list;
        list.addItem(QStringLiteral("/ce/era"));
        report.add(Incarca_Lista_Preferinte(&list) ? "incarcat" : "neincarcat");
        report.add(list.item(0)->text());
        report.add(Adauga_Locatie_Preferata({}, QStringLiteral("/date/nou")) ? "adaugat" : "neadaugat");
        for (const platform::DialogRequest &r : dialogs->requests())
            report.add(r.title + QLatin1Char('|') + r.text);
        return 0;
    });
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.items.join('\n').toStdString(),
              QStringList({"neincarcat", "/ce/era", "neadaugat",
                           "EROARE|Locatia /date/nou nu a fost adaugata in lista de preferinte.\rNu am putut deschide "
                           "fisierul \"" + Fisier_Lista_Preferinte()
                               + "\": nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu."})
                  .join('\n')
                  .toStdString());
    // A save that replaced the path would have left a regular file here.
    EXPECT_TRUE(testsupport::isFifo(Fisier_Lista_Preferinte()));
}

// A list of folders above a megabyte is no favourites file: it is refused
// unread, as a file that cannot be read, and never written over.
TEST_F(Favourites, AFileAboveAMegabyteIsRefusedUnread)
{
    QByteArray big = "/date/sad\r\n";
    // The first entry takes 11 bytes and 2097141 line feeds fill the rest, which gives the 2097152
    // bytes named in the message below.
    big += QByteArray(2 * 1024 * 1024 - big.size(), '\n');
    write(big);
    QListWidget list;
    list.addItem(QStringLiteral("/ce/era"));
    EXPECT_FALSE(Incarca_Lista_Preferinte(&list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("/ce/era"));
    // No value at all, not an empty list: a caller taking it for empty could write a new list over
    // the old one. Reading refuses silently, while adding shows a message.
    EXPECT_FALSE(Citeste_Lista_Preferinte().has_value());
    EXPECT_TRUE(dialogs->requests().empty());
    dialogs->expectMessage("Locatia /date/nou nu a fost adaugata in lista de preferinte.\rFisierul \""
                           + Fisier_Lista_Preferinte() + "\" este prea mare (2097152 octeti) si nu poate fi citit.");
    EXPECT_FALSE(Adauga_Locatie_Preferata({}, QStringLiteral("/date/nou")));
    EXPECT_EQ(file(), big);
}
