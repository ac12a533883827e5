#include "common/Verifica_Exista_Fisier.h"

#include "platform/RegularFile.h"

#include <unistd.h>

bool Exista_Fisier(const QString &path)
{
    QString p = Fara_Ghilimele(path);
    if (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return false;
    // A folder opens for reading on this platform, and a FIFO would keep the
    // open waiting for a writer: the question here is whether there is a file
    // to read.
    const int fd = platform::RegularFile::open(p);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString Fara_Ghilimele(const QString &text)
{
    // Blanks only: a tab is part of the name, as it always was.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    QString t = text.mid(begin, end - begin);
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    return t;
}
