#pragma once
// A FIFO in the place of a file. Opening it for reading waits until a writer
// comes, and no test brings one: a reader that does not refuse it waits for
// good. Such a reader runs in a child with a time limit (ChildProcess.h), so
// that the wait fails the test instead of holding ctest.
#include "support/ChildProcess.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace testsupport {

// Whatever stood at path goes; false when the FIFO cannot be made.
inline bool putFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

inline bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The step, in a child that is killed when it has not ended within 20 s.
inline ChildResult runWithTimeLimit(const std::function<int(ChildReport &)> &step)
{
    ChildConditions limited;
    limited.timeoutSeconds = 20;
    return runInChild(limited, step);
}

} // namespace testsupport
