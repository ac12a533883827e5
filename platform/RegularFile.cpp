/*
 * Opens a name without waiting and checks the descriptor it got, so that callers receive either a
 * regular file or an error in errno. The QFile form builds on the descriptor form; isRegular()
 * asks stat() alone and opens nothing.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::RegularFile {

int open(const QString &path, int flags)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do {
        // O_NOCTTY: a terminal under a file's name must not become ours.
        fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Kept apart from errno, which the close() below may overwrite; 0 means the descriptor passed.
    int why = 0;
    if (::fstat(fd, &st) != 0)
        why = errno;
    else if (S_ISDIR(st.st_mode))
        why = EISDIR;
    else if (!S_ISREG(st.st_mode))
        why = NotRegular;
    else {
        // Only O_NONBLOCK is taken out; other status flags, such as O_APPEND for a log, stay set.
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            why = errno;
    }
    if (why != 0) {
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

bool open(QFile &file, const QString &path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    // Until this succeeds the descriptor is still ours, so a failure must close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EBADF;
        return false;
    }
    return true;
}

bool isRegular(const QString &path)
{
    struct stat st {};
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : NotRegular;
    return false;
}

} // namespace platform::RegularFile
