#include "shell/Pornire.h"

#include "common/EU_Registrii_Operatii.h"
#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Registrii_Setatri_Default.h"
#include "common/Setare_Pagini.h"
#include "common/Setare_Printer.h"
#include "common/Setari_Valori.h"
#include "common/Transforma_Nr_EN.h"
#include "common/Verifica_Exista_Fisier.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/Forms.h"
#include "platform/ProgramFolder.h"
#include "platform/RegistryStore.h"
#include "platform/UserLocale.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

struct State {
    Pornire::Incarca_Fereastra splash;
    QString lockPathOverride;
    int lockFd = -1;
    bool versionQueryFails = false;
};

State &state()
{
    static State s;
    return s;
}

// Runs one step of the start-up; a failure anywhere inside it, however deep,
// skips the rest of that step and leaves one line in the log.
template <class F>
void pas(F &&step)
{
    Continua_Dupa_Eroare(std::forward<F>(step), [](const std::exception *) { Pornire::Scrie_Eroare_Pornire(); });
}

QString pathOfDvvDatabase()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\date.mdb"));
}

} // namespace

// ------------------------------------------------------------------ the log

namespace Pornire {

QString Linie_Eroare_Pornire(const QDateTime &moment)
{
    return Linie_Jurnal(moment, QStringLiteral("Main - PORNIRE"));
}

void Scrie_Eroare_Pornire()
{
    Scrie_Eroare(QStringLiteral("Main - PORNIRE"));
}

QStringList Fisiere_Inlocuite()
{
    return {
        pathOfDvvDatabase(),
        Cale_Margini_DVV(),
        platform::RegistryStore::storeFilePath(),
        platform::ProgramFolder::file(QStringLiteral("System\\ListaPreferinte.txt")),
    };
}

void Curata_Inlocuiri_Intrerupte()
{
    platform::FileReplacement::removeLeftovers(Fisiere_Inlocuite());
}

void Seteaza_Fereastra_Pornire(Incarca_Fereastra load)
{
    state().splash = std::move(load);
}

// ------------------------------------------------------------- one instance

QString instanceLockPath()
{
    if (!state().lockPathOverride.isEmpty())
        return state().lockPathOverride;
    // The user's runtime folder, else the temporary folder: both can always
    // take a file, unlike the program folder (read-only installs) or a home on
    // a network drive.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Corvane-") + QString::number(::getuid()) + QStringLiteral(".lock");
}

void setInstanceLockPathForTests(const QString &path)
{
    releaseInstanceLock();
    state().lockPathOverride = path;
}

void releaseInstanceLock()
{
    if (state().lockFd >= 0) {
        ::close(state().lockFd);
        state().lockFd = -1;
    }
}

bool takeInstanceLock()
{
    if (state().lockFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(instanceLockPath());
    // Close-on-exec: the PDF reader that the program starts must not inherit
    // the lock and keep a later start from running while it stays open.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;   // no place for a lock at all: better one copy too many than none
    // Someone else's file under our name in a shared folder says nothing
    // about our copies; holding it must not keep the program from starting.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        ::close(fd);
        return true;
    }
    // A lock of the kernel, not a file that says "running": the kernel drops it
    // when the process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    state().lockFd = fd;
    return true;
}

void setVersionQueryFailsForTests(bool fails)
{
    state().versionQueryFails = fails;
}

} // namespace Pornire

// ----------------------------------------------------------------- Main

std::int32_t Platforma_Windows()
{
    if (state().versionQueryFails || QSysInfo::kernelType().isEmpty()) {
        try {
            platform::Dialogs::msgBox(QStringLiteral("Error Getting Version Information"));
        } catch (...) {
        }
        return 0;
    }
    // Every system the program runs on now counts as the NT family.
    return 2;
}

bool Main()
{
    using platform::Dialogs::msgBox;
    using platform::MsgButtons;
    using platform::MsgIcon;

    // 2. One copy only.
    if (!Pornire::takeInstanceLock()) {
        msgBox(QStringLiteral("Aplicatia ruleaza deja !"), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }

    // 3. The platform.
    std::int32_t platformId = 0;
    try {
        platformId = Platforma_Windows();
    } catch (...) {
        platformId = 0;
    }
    if (platformId == 0) {
        msgBox(QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("EROARE"));
        Pornire::releaseInstanceLock();
        return false;
    }

    // What a replacement cut short by a crash or a power cut left beside the
    // files the program replaces. Only now: a second copy, refused above,
    // must not touch the files of the copy that runs.
    pas([] { Pornire::Curata_Inlocuiri_Intrerupte(); });

    // 4 to 6. The registry records.
    pas([&] { Seteaza_Hirtie_A4(platformId); });
    pas([] { Incarca_Date_Furnizor(); });
    pas([] { Scrie_Setari_Registru(); });

    // 7. Without the DVV database there is nothing to work on.
    if (!Exista_Fisier(pathOfDvvDatabase())) {
        msgBox(QStringLiteral("EROARE INITIALIZARE") + QLatin1Char('\r') + QStringLiteral("Nu exista : ")
                   + platform::displayPath(pathOfDvvDatabase()),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("EROARE"));
        Pornire::releaseInstanceLock();
        return false;
    }

    // 8. The help file is named, never opened.
    pas([] { Fisier_Ajutor = platform::displayPath(platform::ProgramFolder::file(QStringLiteral("DVVHelp.hlp"))); });

    // 9. The shared connection. A damaged, locked or foreign file fails within
    //    the busy timeout and leaves it closed; the first operation that needs
    //    the DVV tries it again and says why it cannot.
    pas([] {
        if (!Conexiune_Principala.isOpen())
            Deschide_Baza_DVV(Conexiune_Principala, platform::Connection::Mode::ReadWrite);
    });

    // 10 to 12.
    pas([] { Incarca_Setari(); });
    pas([] { Citeste_Margini_DVV(); });
    try {
        Separator_Zecimal_Diferit = Separator_Zecimal() != QStringLiteral(".");
    } catch (...) {
        Separator_Zecimal_Diferit = true;
        Pornire::Scrie_Eroare_Pornire();
    }

    // 13. The splash: its unloading brings up the main window. Each action
    //     stands on its own, as a window used after a failed load is loaded
    //     again on its next use.
    if (state().splash) {
        QPointer<platform::Form> splash;
        auto loaded = [&]() -> platform::Form * {
            if (!splash) {
                splash = state().splash();
                if (!splash)
                    throw std::runtime_error("fereastra de pornire nu s-a incarcat");
            }
            return splash.data();
        };
        pas([&] { loaded(); });
        pas([&] { loaded()->showModeless(); });
        pas([&] {
            platform::Form *form = loaded();
            form->activateWindow();
            form->setFocus(Qt::OtherFocusReason);
        });
        pas([&] { loaded()->repaint(); });
        pas([&] {
            try {
                if (!platform::Forms::unload(loaded()))
                    throw std::runtime_error("fereastra de pornire nu s-a inchis");
            } catch (...) {
                // The main window did not come up: nothing stays on the screen,
                // and the program ends when Main returns.
                if (splash)
                    splash->hide();
                throw;
            }
        });
    }

    // 14. The window loop takes over.
    return true;
}
