// date.mdb made unusable as a user's machine makes it: locked by another
// program, cut short, overwritten by another file, another program's SQLite
// file, emptied, deleted. Start-up writes its one log line; then each
// operation that needs the DVV says which file cannot be opened and why,
// changes nothing, and once the file is sound again the same operation works
// without a restart.
#include "support/ShellFixture.h"

#include "common/Frm_bara_progres.h"
#include "editing/Frm_Pagini_Prima.h"
#include "platform/Database.h"
#include "printing/Tipariri.h"
#include "sad_import/Scrie_Tabele_2010.h"
#include "shell/Frm_Meniu_Principal.h"
#include "support/DatabaseLock.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

struct Conditie {
    const char *nume;
    // Spoils the file at `path`; a lock it takes goes into `lock`.
    std::function<void(const QString &path, std::unique_ptr<testsupport::DatabaseLock> &lock)> strica;
    const char *motiv;   // the last line of the message
    bool pornire;        // start-up gets this far (a missing file ends it at once)
};

void scrie(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(shelltest::writeAll(path, bytes));
}

const Conditie Conditii[] = {
    {"locked by another program",
     [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &lock) {
         lock = std::make_unique<testsupport::DatabaseLock>(p);
         ASSERT_TRUE(lock->held());
     },
     "Fisierul este blocat de alt program. Inchideti programul care il foloseste si incercati din nou.", true},
    {"cut short",
     [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_TRUE(f.resize(f.size() / 2));
     },
     "Fisierul este deteriorat.", true},
    {"a shopping list saved over it",
     [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &) {
         scrie(p, QByteArray("Lapte 2 l\r\nPaine\r\nCafea 500 g\r\n").repeated(300));
     },
     "Fisierul nu este o baza de date DVV.", true},
    {"another program's SQLite file",
     [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &) {
         ASSERT_TRUE(QFile::remove(p));
         sqlite3 *db = nullptr;
         ASSERT_EQ(sqlite3_open(QFile::encodeName(p).constData(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Clienti (id INTEGER PRIMARY KEY, nume TEXT);"
                                    "INSERT INTO Clienti (nume) VALUES ('Popescu');",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     },
     "Fisierul nu este o baza de date DVV.", true},
    {"0 bytes", [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &) { scrie(p, QByteArray()); },
     "Fisierul nu este o baza de date DVV.", true},
    {"deleted", [](const QString &p, std::unique_ptr<testsupport::DatabaseLock> &) { ASSERT_TRUE(QFile::remove(p)); },
     "Fisierul lipseste.", false},
};

class UnusableDatabase : public shelltest::ShellTest, public ::testing::WithParamInterface<Conditie> {
protected:
    void TearDown() override
    {
        platform::Forms::resetForTests();
        shelltest::ShellTest::TearDown();
    }

    QString baza() const { return file("System/DataBase/date.mdb"); }
    QString mesaj() const
    {
        return "Baza de date DVV nu poate fi deschisa:\r\n" + baza() + "\r\n" + QString::fromUtf8(GetParam().motiv);
    }
    static QString sad() { return QStringLiteral(CORVANE_TEST_DATA "/sad_import/data/sad_7_articole.txt"); }
    int jurnal() const
    {
        return int(shelltest::readAll(Cale_Jurnal()).count("\tSUB\tMain - PORNIRE\r\n"));
    }
};

TEST_P(UnusableDatabase, EveryOperationSaysWhyAndWorksAgainOnceTheFileIsSound)
{
    const Conditie &c = GetParam();
    std::unique_ptr<testsupport::DatabaseLock> lock;
    if (c.pornire) {
        c.strica(baza(), lock);
        ASSERT_TRUE(Main());
        EXPECT_EQ(jurnal(), 1);
    } else {
        // The file went after a start-up that could not open it.
        testsupport::DatabaseLock held(baza());
        ASSERT_TRUE(Main());
        EXPECT_EQ(jurnal(), 1);
        held.release();
        c.strica(baza(), lock);
    }
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    const bool exista = QFile::exists(baza());
    const QByteArray inainte = shelltest::readAll(baza());
    const QByteArray setari = shelltest::readAll(file("System/DataBase/settings.mdb"));

    // The import: nothing read, no progress window, no folder remembered.
    dialogs->expectMessage(mesaj());
    EXPECT_EQ(sad_import::Importa_SAD_Text(sad()), sad_import::Rezultat_Procedura::Neinceput);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    EXPECT_EQ(shelltest::readAll(file("System/DataBase/settings.mdb")), setari);

    // The first-page editor from the main window's menu: it does not open.
    auto *meniu = platform::Forms::get<Frm_Meniu_Principal>();
    meniu->showModeless();
    dialogs->expectMessage(mesaj());
    meniu->Viz_Prima_Pagina->trigger();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Pagini_Prima>());

    // The printing, through connections of its own: the first page, then the
    // complementary pages.
    dialogs->expectMessage("-2147467259\r\n" + mesaj());
    Tipareste_Pagina_1();
    dialogs->expectMessage("Paginile complementare nu au fost tiparite.\r\n-2147467259\r\n" + mesaj());
    Tipareste_Pagini_Restul_Mod_0();

    ASSERT_EQ(dialogs->requests().size(), 4u);
    EXPECT_EQ(dialogs->requests()[0].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs->requests()[1].title, "EROARE");
    // Nothing was created or written: the file is byte for byte what it was.
    EXPECT_EQ(QFile::exists(baza()), exista);
    EXPECT_EQ(shelltest::readAll(baza()), inainte);
    EXPECT_FALSE(QFile::exists(baza() + "-journal"));
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(jurnal(), 1);

    // The lock let go, or the delivered file put back: the same operations
    // work in the same run.
    if (lock)
        lock->release();
    else {
        QFile::remove(baza());
        ASSERT_TRUE(QFile::copy(testsupport::TempProgramFolder::deliveredSystemFolder() + "/DataBase/date.mdb", baza()));
    }
    EXPECT_EQ(sad_import::Importa_SAD_Text(sad()), sad_import::Rezultat_Procedura::Citit);
    ASSERT_TRUE(Conexiune_Principala.isOpen());
    EXPECT_EQ(Conexiune_Principala.scalar("SELECT Fisier_SAD FROM Pag_1").text(), "sad_7_articole.txt");
    meniu->Viz_Prima_Pagina->trigger();
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Pagini_Prima>());
    EXPECT_EQ(dialogs->requests().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Conditii, UnusableDatabase, ::testing::ValuesIn(Conditii), [](const auto &info) {
    QString name = QString::fromUtf8(info.param.nume);
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
});

} // namespace
