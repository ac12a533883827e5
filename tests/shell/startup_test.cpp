#include "support/ShellFixture.h"

#include "common/EU_Registrii_Operatii.h"
#include "common/Registrii_Setatri_Default.h"
#include "common/RegistriiOperatii.h"
#include "common/Setare_Pagini.h"
#include "common/Setari_Valori.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/ProgramFolder.h"
#include "platform/UserLocale.h"

#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Variant;
namespace rs = platform::RegistryStore;

namespace {

const QString kLinePattern = QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?\\tSUB\\tMain - PORNIRE$");

void execSettings(const QString &sql)
{
    platform::Connection c;
    c.open(Cale_Setari());
    c.execute(sql);
}

class Startup : public shelltest::ShellTest {
protected:
    // The log's lines; every one must have the log's one form.
    QStringList logLines()
    {
        const QByteArray bytes = shelltest::readAll(Cale_Jurnal());
        if (bytes.isEmpty())
            return {};
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        lines.removeLast();
        const QRegularExpression form(kLinePattern);
        for (const QString &line : lines)
            EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
        return lines;
    }
    static bool storeHasAnything() { return QFile::exists(rs::storeFilePath()); }

    testsupport::PinnedLocale locale{QLatin1Char(',')};
};

TEST_F(Startup, ACleanStartWritesNoLog)
{
    EXPECT_TRUE(Main());
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_TRUE(Conexiune_Principala.isOpen());
    EXPECT_EQ(QFileInfo(Conexiune_Principala.path()).canonicalFilePath(),
              QFileInfo(file("System/DataBase/date.mdb")).canonicalFilePath());
    EXPECT_EQ(Conexiune_Principala.mode(), platform::Connection::Mode::ReadWrite);
    EXPECT_EQ(ElementeDeValoare, "DA");
    EXPECT_EQ(Declarant, 14);
    EXPECT_EQ(CStinga, 400);
    EXPECT_TRUE(Separator_Zecimal_Diferit);
    EXPECT_EQ(Fisier_Ajutor, platform::ProgramFolder::path() + "/DVVHelp.hlp");
    EXPECT_EQ(Date_Furnizor::NumeFirma, Date_Furnizor_Implicite()[1]);
    EXPECT_EQ(Citeste_Valoare(rs::HKEY_LOCAL_MACHINE, Cheie_Program, "AppPath"),
              Variant(platform::ProgramFolder::path()));
    // No window was registered to come up: nothing is on the screen.
    EXPECT_TRUE(platform::Forms::loaded().isEmpty());
}

TEST_F(Startup, TheSeparatorFlagFollowsTheUser)
{
    testsupport::PinnedLocale point(QLatin1Char('.'));
    Separator_Zecimal_Diferit = true;
    EXPECT_TRUE(Main());
    EXPECT_FALSE(Separator_Zecimal_Diferit);
}

// Each failing step gives one line and the start-up goes on to its end.
TEST_F(Startup, FailingStepsEachLeaveOneLine)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        int lines;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"no row RotZecStatistic",
         [] { execSettings("DELETE FROM Tbl_Setari WHERE nume = 'RotZecStatistic'"); }, 1,
         [] {
             EXPECT_EQ(ElementeDeValoare, "DA");
             EXPECT_EQ(Fel_Comp, "0");
             EXPECT_EQ(LastPath, "");
             EXPECT_EQ(RotZecStatistic, 0);
             EXPECT_EQ(Declarant, 0);
             EXPECT_EQ(PSus, 567);   // the margins are still read
             EXPECT_TRUE(Conexiune_Principala.isOpen());
         }},
        {"no row Fel_Comp",
         [] { execSettings("DELETE FROM Tbl_Setari WHERE nume = 'Fel_Comp'"); }, 1,
         [] {
             EXPECT_EQ(ElementeDeValoare, "DA");
             EXPECT_EQ(Fel_Comp, "");
             EXPECT_EQ(Declarant, 0);
         }},
        {"letters on margins line 14",
         [] {
             QByteArray b = shelltest::readAll(Cale_Margini_DVV());
             b.replace("jos = 567\r\nstinga = 400", "jos = abc\r\nstinga = 400");
             ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/pagini.ini"), b));
         }, 1,
         [] {
             EXPECT_EQ(CSus, 567);
             EXPECT_EQ(CJos, 0);
             EXPECT_EQ(CDreapta, 0);
             EXPECT_EQ(Declarant, 14);
             EXPECT_TRUE(Separator_Zecimal_Diferit);   // the step after it ran
         }},
        {"a margins file of 61 lines",
         [] {
             QByteArray b = shelltest::readAll(Cale_Margini_DVV());
             for (int i = 17; i < 61; ++i) b += "\r\n";
             ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/pagini.ini"), b));
         }, 1, [] { EXPECT_EQ(PSus, 0); }},
        {"no margins file", [] { QFile::remove(platform::ProgramFolder::file("System/pagini.ini")); }, 1,
         [] { EXPECT_EQ(PSus, 0); EXPECT_EQ(Declarant, 14); }},
        {"date.mdb is no database",
         [] { ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/DataBase/date.mdb"), QByteArray(8192, 'z'))); },
         1,
         [] {
             EXPECT_FALSE(Conexiune_Principala.isOpen());
             EXPECT_EQ(Declarant, 14);
             EXPECT_EQ(PSus, 567);
         }},
        {"settings.mdb missing", [] { QFile::remove(platform::ProgramFolder::file("System/DataBase/settings.mdb")); }, 1,
         [] {
             EXPECT_EQ(ElementeDeValoare, "");
             EXPECT_TRUE(Conexiune_Principala.isOpen());
             EXPECT_EQ(PSus, 567);
         }},
        {"settings.mdb damaged",
         [] { ASSERT_TRUE(shelltest::writeAll(platform::ProgramFolder::file("System/DataBase/settings.mdb"), "SQLite format 3")); },
         1, [] { EXPECT_EQ(ElementeDeValoare, ""); }},
        {"two failing steps",
         [] {
             execSettings("UPDATE Tbl_Setari SET valoare = 'paisprezece' WHERE nume = 'Declarant'");
             QFile::remove(platform::ProgramFolder::file("System/pagini.ini"));
         }, 2, [] { EXPECT_EQ(Semnatura, ""); EXPECT_EQ(RotZecStatistic, 2); EXPECT_EQ(Declarant, 0); }},
        {"a registry store that does not parse",
         [] {
             QDir().mkpath(QFileInfo(rs::storeFilePath()).absolutePath());
             ASSERT_TRUE(shelltest::writeAll(rs::storeFilePath(), "[Software\\Talvorin\\EU\nNumeFirma=\"x"));
             rs::resetForTests();
         }, 0,
         [] {
             EXPECT_EQ(Date_Furnizor::NumeFirma, "");
             EXPECT_EQ(shelltest::readAll(rs::storeFilePath()), "[Software\\Talvorin\\EU\nNumeFirma=\"x");
             EXPECT_EQ(Declarant, 14);
         }},
        {"a registry store that cannot be written", [] { rs::setReadOnlyForTests(true); }, 0,
         [] {
             EXPECT_EQ(Date_Furnizor::NumeFirma, "");
             EXPECT_EQ(Declarant, 14);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempProgramFolder own;
        ASSERT_TRUE(own.isValid());
        Pornire::setInstanceLockPathForTests(own.path() + "/instance.lock");
        shelltest::resetGlobals();
        rs::setReadOnlyForTests(false);
        QFile::remove(rs::storeFilePath());
        rs::resetForTests();
        c.spoil();
        // An earlier log is appended to, never replaced.
        ASSERT_TRUE(shelltest::writeAll(Cale_Jurnal(), "05.03.2024 14:07:09\tSUB\tMain - PORNIRE\r\n"));

        EXPECT_TRUE(Main());
        EXPECT_EQ(logLines().size(), 1 + c.lines);
        EXPECT_TRUE(dialogs->requests().empty());
        c.check();
        Conexiune_Principala.close();
        Pornire::releaseInstanceLock();
        rs::setReadOnlyForTests(false);
    }
}

TEST_F(Startup, ALockedDvvDatabaseGivesOneLineNotAHang)
{
    platform::Connection other;
    other.open(file("System/DataBase/date.mdb"));
    other.execute("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Main());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(Declarant, 14);
    other.execute("ROLLBACK");
}

TEST_F(Startup, ALogThatCannotBeWrittenLosesTheLine)
{
    ASSERT_TRUE(QDir().mkpath(Cale_Jurnal()));
    QFile::remove(file("System/pagini.ini"));
    EXPECT_TRUE(Main());
    EXPECT_EQ(Declarant, 14);
    EXPECT_TRUE(QFileInfo(Cale_Jurnal()).isDir());
}

TEST_F(Startup, WithoutTheDvvDatabaseTheRegistryIsWrittenAndTheProgramEnds)
{
    QFile::remove(file("System/DataBase/date.mdb"));
    QFile::remove(file("System/pagini.ini"));   // would fail later, if it got there
    dialogs->expectMessage("EROARE INITIALIZARE\rNu exista : " + platform::ProgramFolder::path()
                           + "/System/DataBase/date.mdb");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs->requests()[0].buttons, platform::MsgButtons::Ok);
    // Steps 4 to 6 ran, nothing after step 7 did.
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Furnizor));
    EXPECT_TRUE(Exista_Cheie(rs::HKEY_LOCAL_MACHINE, Cheie_Program + "\\Setari\\FileLocation"));
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_FALSE(Conexiune_Principala.isOpen());
    EXPECT_EQ(ElementeDeValoare, "");
    EXPECT_EQ(Fisier_Ajutor, "");
}

TEST_F(Startup, AFailedVersionQueryShowsBothMessages)
{
    Pornire::setVersionQueryFailsForTests(true);
    dialogs->expectMessage("Error Getting Version Information").expectMessage("ERROR");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(dialogs->requests()[1].title, "EROARE");
    EXPECT_EQ(dialogs->requests()[1].icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(storeHasAnything());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

// ------------------------------------------------------------ one instance

TEST_F(Startup, ASecondCopyShowsItsMessageAndWritesNothing)
{
    // The running copy: another open file description holding the lock.
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QFile::remove(file("System/pagini.ini"));   // a failing step, if it got that far
    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(storeHasAnything());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
    EXPECT_FALSE(Conexiune_Principala.isOpen());

    // The running copy is not affected: it still holds its lock.
    EXPECT_NE(::flock(::open(path.constData(), O_RDWR | O_CLOEXEC), LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    dialogs->clear();
    EXPECT_TRUE(Main());
}

TEST_F(Startup, TheRunningCopyHoldsTheLockUntilItEnds)
{
    EXPECT_TRUE(Main());
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    const int probe = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "a second copy would not see the first";
    Pornire::releaseInstanceLock();
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
}

TEST_F(Startup, ACrashedCopyLeavesNoLockBehind)
{
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls between fork and the end: this process has threads.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
        (void)::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');

    dialogs->expectMessage("Aplicatia ruleaza deja !");
    EXPECT_FALSE(Main());

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The lock file is still there, but nobody holds it.
    EXPECT_TRUE(QFile::exists(Pornire::instanceLockPath()));
    EXPECT_TRUE(Main());
    EXPECT_EQ(dialogs->requests().size(), 1u);
}

TEST_F(Startup, TheLockLivesInTheUsersRuntimeOrTemporaryFolder)
{
    Pornire::setInstanceLockPathForTests(QString());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    EXPECT_EQ(Pornire::instanceLockPath(), folder + "/Corvane-" + QString::number(::getuid()) + ".lock");
}

TEST_F(Startup, SomeoneElsesFileUnderTheLocksNameDoesNotStopTheProgram)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give the file to another user";
    const QByteArray path = QFile::encodeName(Pornire::instanceLockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 4242, 4242), 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(Main());
    ::close(fd);
}

// ------------------------------------------------------------------ splash

QStringList *events = nullptr;

class Fake_Meniu : public platform::Form {
public:
    Fake_Meniu() : platform::Form("Frm_Meniu_Principal") { setMainForm(true); }
    static bool fail;

protected:
    void onLoad() override
    {
        events->append("main load");
        if (fail)
            throw std::runtime_error("main window");
    }
};
bool Fake_Meniu::fail = false;

class Fake_Pornire : public platform::Form {
public:
    Fake_Pornire() : platform::Form("Frm_Pornire") {}

protected:
    void onLoad() override { events->append("splash load"); }
    void showEvent(QShowEvent *e) override
    {
        events->append("splash shown");
        platform::Form::showEvent(e);
    }
    void onUnload() override
    {
        events->append("splash unload");
        platform::Forms::get<Fake_Meniu>()->showModeless();
    }
};

class Splash : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        events = &log;
        Fake_Meniu::fail = false;
        Pornire::Seteaza_Fereastra_Pornire([] { return platform::Forms::get<Fake_Pornire>(); });
    }
    void TearDown() override
    {
        Startup::TearDown();
        events = nullptr;
    }
    QStringList log;
};

TEST_F(Splash, TheSplashBringsUpTheMainWindow)
{
    EXPECT_TRUE(Main());
    EXPECT_EQ(log, QStringList({"splash load", "splash shown", "splash unload", "main load"}));
    const QList<platform::Form *> windows = platform::Forms::loaded();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->name(), "Frm_Meniu_Principal");
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(QFile::exists(Cale_Jurnal()));
}

TEST_F(Splash, AMainWindowThatFailsLeavesOneLineAndNoWindow)
{
    Fake_Meniu::fail = true;
    EXPECT_TRUE(Main());
    EXPECT_EQ(logLines().size(), 1);
    for (platform::Form *form : platform::Forms::loaded())
        EXPECT_FALSE(form->isVisible()) << form->name().toStdString();
}

TEST_F(Splash, ASplashThatDoesNotLoadFailsEachAction)
{
    Pornire::Seteaza_Fereastra_Pornire([]() -> platform::Form * { throw std::runtime_error("no splash"); });
    EXPECT_TRUE(Main());
    // Load, show, focus, repaint and unload each fail on their own.
    EXPECT_EQ(logLines().size(), 5);
    EXPECT_TRUE(platform::Forms::loaded().isEmpty());
}

// ---------------------------------------------------------------- the line

TEST(LogLine, IsTheGeneralDateThenSubAndTheProcedure)
{
    testsupport::PinnedLocale locale(QLatin1Char(','));
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              "05.03.2024 14:07:09\tSUB\tMain - PORNIRE");
    // At midnight sharp the general date form is the date alone.
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0))),
              "05.03.2024\tSUB\tMain - PORNIRE");
    platform::UserLocale::setForTests(QLatin1Char('.'), "M/d/yyyy", "h:mm:ss AP");
    EXPECT_EQ(Pornire::Linie_Eroare_Pornire(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              "3/5/2024 2:07:09 PM\tSUB\tMain - PORNIRE");
}

} // namespace
