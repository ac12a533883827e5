#pragma once
// Opening a file that must be a plain file on the disk. A FIFO under a file's
// name keeps an open() for reading waiting until some writer comes, forever if
// none does; a terminal or a socket is no file to read either. The name is
// opened without waiting (O_NONBLOCK), the descriptor itself is looked at
// (fstat), and only a regular file is handed back, waiting as usual again. The
// look is at what was opened, not at the name before it, so a file swapped
// between a check and the open cannot slip through.
//
// Errors: -1 (or false) with errno set; a name that holds a folder gives
// EISDIR, one that holds anything else that is no regular file gives
// NotRegular, which FileReplacement::reasonText() words as every other errno.
#include <QString>

class QFile;

namespace platform::RegularFile {

// Beyond every errno value the system uses.
constexpr int NotRegular = 0x10000;

// open(2) flags: O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT for a log (made
// with 0666 less the umask); O_CLOEXEC is added.
int open(const QString &path, int flags = 0);

// The same, handed to `file` (which then owns the descriptor).
bool open(QFile &file, const QString &path);

// Whether the name holds a regular file now, from stat() alone: for files that
// another library opens itself (SQLite's), where a descriptor of ours opened
// and closed beside its own would drop the locks it holds on the same file.
// false with errno set.
bool isRegular(const QString &path);

} // namespace platform::RegularFile
