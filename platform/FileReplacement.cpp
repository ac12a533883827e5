/*
 * Both public writers hand a producer to replace(), which resolves the target, refuses what must
 * not be overwritten and takes one Temporary through create, produce, finish, check and
 * renameOver, in that order. Failures travel upwards as errno until replace() words them with
 * reasonText(), so clean-up on the way must preserve errno. removeLeftovers() works from the other
 * side: it recognises the same name pattern and tries the same lock to tell an abandoned file from
 * one in use.
 */
#include "platform/FileReplacement.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::FileReplacement {

namespace {

// Shared by Temporary::create() and isTemporaryName(); if it changes, leftovers written under the
// old mark are no longer recognised.
const QString Mark = QStringLiteral(".corvane-nou-");
constexpr int RandomLength = 6;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

bool isRandomPart(QStringView part)
{
    if (part.size() != RandomLength)
        return false;
    for (QChar c : part)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

QString randomPart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    // The array has 62 characters and a closing zero, so sizeof gives 63; bounded(62) excludes its
    // upper end and yields 0 to 61, never the zero.
    for (int i = 0; i < RandomLength; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return out;
}

// One write() may take only part of the data: of 10 bytes it may accept 4, and the loop then goes
// on with the remaining 6. A size of 0 succeeds without a write, which leaves an empty file.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // write() that takes nothing and says nothing: count it as a full disk.
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The temporary file of one replacement; whatever is not committed goes.
class Temporary {
public:
    Temporary() = default;
    // A copy would close the same descriptors and unlink the same path a second time.
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    ~Temporary() { cancel(); }

    // false with errno set.
    bool create(const QString &folder, const QString &targetName)
    {
        // O_EXCL makes open() fail with EEXIST instead of opening a file that is already there;
        // only that collision is worth another random name.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder + QLatin1String("/.") + targetName + Mark + randomPart();
            fd_ = ::open(encoded(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ >= 0)
                break;
            if (errno != EEXIST) {
                // An empty path_ tells cancel() that there is nothing to unlink, since no file was
                // created here.
                path_.clear();
                return false;
            }
        }
        // Every attempt collided, so path_ names a file that someone else made; it must be
        // forgotten before the destructor runs.
        if (fd_ < 0) {
            path_.clear();
            return false;
        }
        // The lock rides on a second descriptor: the writing one is closed,
        // and its close checked, before the check and the rename.
        lockFd_ = ::open(encoded(path_).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // The lock is best effort: where it cannot be had, the replacement goes on without one.
        if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
        return true;
    }

    int fd() const { return fd_; }
    const QString &path() const { return path_; }

    // Sync and close the written file; false with errno set.
    bool finish()
    {
        int rc;
        do {
            rc = ::fsync(fd_);
        } while (rc != 0 && errno == EINTR);
        // fd_ stays open here, and cancel() closes it later.
        if (rc != 0)
            return false;
        // A close that fails may have lost written data (a network drive
        // reports it only here); the descriptor is gone either way.
        rc = ::close(fd_);
        // Cleared even when close() failed, so that cancel() cannot close a number the system may
        // have handed out again.
        fd_ = -1;
        return rc == 0;
    }

    // false with errno set; the temporary file is then still ours to remove.
    bool renameOver(const QString &target)
    {
        if (::rename(encoded(path_).constData(), encoded(target).constData()) != 0)
            return false;
        // The temporary name no longer exists after the rename; with path_ empty, cancel() has
        // nothing to unlink. The lock is dropped only now, once the clean-up can no longer find
        // the file.
        path_.clear();
        release();
        return true;
    }

    void cancel()
    {
        // close() and unlink() may overwrite errno, while the caller may still need the reason of
        // the first failure. Every field is reset below, so a second call does nothing.
        const int saved = errno;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!path_.isEmpty())
            ::unlink(encoded(path_).constData());
        path_.clear();
        release();
        errno = saved;
    }

private:
    void release()
    {
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
    }

    QString path_;
    int fd_ = -1;
    int lockFd_ = -1;
};

// Writes the new contents into the open temporary file; false with errno set.
using Producer = std::function<bool(int fd, QString *errorText)>;

// Every refusal before the temporary file is created leaves the folder untouched; every later one
// leaves the removal to the destructor of Temporary.
bool replace(const QString &target, const Producer &produce, QString *errorText, const Check &check)
{
    QFileInfo info(target);
    // A link stays a link: what it points to is replaced.
    QString finalPath = target;
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            finalPath = canonical;
        // Read again so that the temporary file is created in the real file's folder, not the
        // link's: rename() cannot cross file systems and would fail with EXDEV.
        info = QFileInfo(finalPath);
    }
    const QByteArray finalName = encoded(finalPath);
    struct stat existing {};
    // Any failure of stat() counts as "not there"; if the folder itself is missing or closed to
    // us, create() fails next and gives the reason.
    const bool exists = ::stat(finalName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        setError(errorText, QStringLiteral("In locul fisierului \"%1\" se afla un folder.").arg(shown(target)));
        return false;
    }
    // A FIFO or a device under the file's name is not the file: it stays.
    if (exists && !S_ISREG(existing.st_mode)) {
        setError(errorText, QStringLiteral("Nu am putut scrie fisierul \"%1\": %2.")
                                .arg(shown(target), reasonText(RegularFile::NotRegular)));
        return false;
    }
    // A file the user protected stays protected, although its folder would
    // let a rename replace it.
    if (exists && ::access(finalName.constData(), W_OK) != 0) {
        setError(errorText, QStringLiteral("Nu am putut scrie fisierul \"%1\": %2.")
                                .arg(shown(target), reasonText(errno)));
        return false;
    }

    Temporary temporary;
    if (!temporary.create(info.absolutePath(), info.fileName())) {
        setError(errorText, QStringLiteral("Nu am putut scrie fisierul \"%1\": %2.")
                                .arg(shown(target), reasonText(errno)));
        return false;
    }
    // The new file would otherwise get 0666 less the umask. The mask drops the file type bits: a
    // mode of 0100640 becomes 0640.
    if (exists)
        ::fchmod(temporary.fd(), existing.st_mode & 07777);   // as far as we may; the rest is as created

    QString producerError;
    // A producer that fails either writes its own sentence or leaves the text empty with errno
    // set, in which case the target is named here.
    if (!produce(temporary.fd(), &producerError)) {
        setError(errorText, producerError.isEmpty() ? QStringLiteral("Nu am putut scrie fisierul \"%1\": %2.")
                                                          .arg(shown(target), reasonText(errno))
                                                    : producerError);
        return false;
    }
    // Must come before the check, which opens the file by its path and has to find it complete.
    if (!temporary.finish()) {
        setError(errorText, QStringLiteral("Nu am putut scrie fisierul \"%1\": %2.")
                                .arg(shown(target), reasonText(errno)));
        return false;
    }
    if (check) {
        const QString why = check(temporary.path());
        if (!why.isEmpty()) {
            setError(errorText, QStringLiteral("Fisierul \"%1\" nu a fost inlocuit: %2").arg(shown(target), why));
            return false;
        }
    }
    if (!temporary.renameOver(finalPath)) {
        setError(errorText, QStringLiteral("Nu am putut inlocui fisierul \"%1\": %2.")
                                .arg(shown(target), reasonText(errno)));
        return false;
    }
    // The new name on the disk too; a folder that cannot be synced (some
    // network drives) still holds the new file, so this cannot fail the save.
    const int dirFd = ::open(encoded(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

// The lambda may hold the bytes by reference because replace() calls it before returning.
bool replaceWithBytes(const QString &target, const QByteArray &bytes, QString *errorText, const Check &check)
{
    return replace(
        target, [&](int fd, QString *) { return writeAll(fd, bytes.constData(), bytes.size()); }, errorText, check);
}

bool replaceWithCopyOf(const QString &target, const QString &source, QString *errorText, const Check &check)
{
    return replace(
        target,
        [&](int fd, QString *why) {
            const int in = RegularFile::open(source, O_RDONLY);
            if (in < 0) {
                *why = QStringLiteral("Nu am putut citi fisierul \"%1\": %2.").arg(shown(source), reasonText(errno));
                return false;
            }
            // 65536 bytes at a time; they need no initial value, as only the part that read()
            // filled is written.
            QByteArray buffer(1 << 16, Qt::Uninitialized);
            for (;;) {
                const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    *why = QStringLiteral("Nu am putut citi fisierul \"%1\": %2.").arg(shown(source), reasonText(errno));
                    ::close(in);
                    return false;
                }
                if (n == 0)
                    break;
                // Just the n bytes read are passed on: a file of 66536 bytes may end with a piece
                // of 1000. The text stays empty on failure, so replace() reports the target and
                // errno.
                if (!writeAll(fd, buffer.constData(), n)) {
                    // Closing the source could replace the reason of the failed write.
                    const int saved = errno;
                    ::close(in);
                    errno = saved;
                    return false;
                }
            }
            ::close(in);
            return true;
        },
        errorText, check);
}

bool isTemporaryName(const QString &fileName, const QString &targetFileName)
{
    // For "pagini.ini" the prefix has 1 + 10 + 13 = 24 characters, so a match has exactly 30. The
    // length is tested first, which keeps sliced() within the name.
    const QString prefix = QLatin1Char('.') + targetFileName + Mark;
    return fileName.size() == prefix.size() + RandomLength && fileName.startsWith(prefix)
           && isRandomPart(QStringView(fileName).sliced(prefix.size()));
}

int removeLeftovers(const QStringList &targets)
{
    int removed = 0;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        const QString name = info.fileName();
        const QDir folder = info.absoluteDir();
        // The temporary names begin with a dot, so without QDir::Hidden they would not be listed.
        const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &candidate : candidates) {
            if (!isTemporaryName(candidate, name))
                continue;
            const QString path = folder.filePath(candidate);
            // Only a plain file of ours that nobody holds: a replacement still
            // running keeps its lock until its rename is done.
            const int fd = RegularFile::open(path, O_RDONLY | O_NOFOLLOW);
            if (fd < 0)
                continue;
            // The order matters: the name is removed only once the lock is ours, and a file counts
            // only when its unlink succeeded. Closing the descriptor drops the lock.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(encoded(path).constData()) == 0)
                ++removed;
            ::close(fd);
        }
    }
    return removed;
}

// The texts are fragments without a capital or full stop, since callers put them after a colon and
// add the stop themselves.
QString reasonText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("discul este plin");
    case EDQUOT:
        return QStringLiteral("spatiul de pe disc alocat utilizatorului s-a terminat");
    case EFBIG:
        return QStringLiteral("fisierul ar depasi marimea permisa");
    case EACCES:
    case EPERM:
        return QStringLiteral("nu aveti drept de acces");
    case EROFS:
        return QStringLiteral("discul poate fi doar citit");
    case EIO:
        return QStringLiteral("eroare de citire sau scriere pe disc");
    case ENOENT:
        return QStringLiteral("fisierul sau folderul nu exista");
    case ENOTDIR:
        return QStringLiteral("o parte a caii nu este un folder");
    case EISDIR:
        return QStringLiteral("in locul fisierului se afla un folder");
    case ENAMETOOLONG:
        return QStringLiteral("numele fisierului este prea lung");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("sunt deschise prea multe fisiere");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("fisierul este folosit de alt program");
    case EXDEV:
        return QStringLiteral("fisierele se afla pe discuri diferite");
    case ELOOP:
        return QStringLiteral("calea trece prin prea multe legaturi");
    // Not an errno value, but it shares this switch, so it must differ from every errno listed
    // here.
    case RegularFile::NotRegular:
        return QStringLiteral("nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu");
    // An unlisted value keeps its number: 22 gives "eroare de sistem 22".
    default:
        return QStringLiteral("eroare de sistem %1").arg(errorNumber);
    }
}

} // namespace platform::FileReplacement
