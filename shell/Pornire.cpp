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
#include <QFile>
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

// The same for the registry's steps: a store that cannot be read or written
// is said after the procedure's name (the reason names the store file), as
// the compaction's line says why; the start-up has no message for it.
template <class F>
void pasCuMotiv(F &&step)
{
    Continua_Dupa_Eroare(std::forward<F>(step), [](const std::exception *e) {
        Pornire::Scrie_Eroare_Pornire(e ? Motiv_Eroare(*e) : QString());
    });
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

void Scrie_Eroare_Pornire(const QString &motiv)
{
    Scrie_Eroare(motiv.isEmpty() ? QStringLiteral("Main - PORNIRE") : QStringLiteral("Main - PORNIRE\t") + motiv);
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
    // Beside date.mdb, in the folder that every copy which can change it must
    // be able to write (SQLite makes its journal there): copies started by
    // different users, with or without a runtime folder, meet here.
    return platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Corvane.lock"));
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
    const QString path = instanceLockPath();
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec: the PDF reader that the program starts must not inherit
    // the lock and keep a later start from running while it stays open.
    // Non-blocking: a FIFO under the lock's name must not hold the start-up.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd >= 0) {
        // Readable by every user whatever the umask, so that another user's
        // copy can open the file and meet the lock on it.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid())
            ::fchmod(fd, 0644);
    } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
        // A lock file of another user's that this one may only read: the
        // lock of the kernel needs no more.
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        // No lock file and none can be made, or no way into its folder: this
        // user cannot change date.mdb, whose journal SQLite makes in the same
        // folder, and spoils nobody's work (without the folder, the start-up
        // ends at its check of date.mdb). A lock file that is there but
        // cannot be opened may be held by another copy.
        struct stat info {};
        return ::stat(name.constData(), &info) != 0;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // A lock of the kernel, not a file that says "running": the kernel drops it
    // when the process ends, however it ends.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        // A file system that keeps no locks at all (ENOLCK, EINVAL) cannot
        // tell one copy from two; the program runs there as it always did.
        return why != EWOULDBLOCK;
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
    pasCuMotiv([&] { Seteaza_Hirtie_A4(platformId); });
    pasCuMotiv([] { Incarca_Date_Furnizor(); });
    pasCuMotiv([] { Scrie_Setari_Registru(); });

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
