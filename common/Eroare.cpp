#include "common/Eroare.h"

#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/UserLocale.h"

#include <QDateTime>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <new>

Eroare::Eroare(int numar, const QString &descriere)
    : std::runtime_error(descriere.toStdString()), numar_(numar), descriere_(descriere)
{
}

QString Eroare::descriereNumar(int numar)
{
    switch (numar) {
    case 5: return QStringLiteral("Procedura a primit o valoare nepotrivita");
    case 6: return QStringLiteral("Numarul este in afara limitelor admise");
    case 7: return QStringLiteral("Memoria calculatorului nu ajunge");
    case 9: return QStringLiteral("Lipseste o parte din date");
    case 13: return QStringLiteral("Valoarea nu este un numar");
    case 53: return QStringLiteral("Fisierul nu a fost gasit");
    case 75: return QStringLiteral("Fisierul nu poate fi deschis");
    case 94: return QStringLiteral("Lipseste o valoare care trebuie completata");
    default: break;
    }
    return QStringLiteral("Eroare neprevazuta");
}

Eroare Eroare::apelNevalid() { return Eroare(5, descriereNumar(5)); }
Eroare Eroare::depasire() { return Eroare(6, descriereNumar(6)); }
Eroare Eroare::memorieInsuficienta() { return Eroare(7, descriereNumar(7)); }
Eroare Eroare::indiceInafara() { return Eroare(9, descriereNumar(9)); }
Eroare Eroare::nepotrivireTip() { return Eroare(13, descriereNumar(13)); }
Eroare Eroare::lipsaValoare() { return Eroare(94, descriereNumar(94)); }

Eroare Eroare::fisierNegasit(const QString &cale)
{
    return Eroare(53, descriereNumar(53) + QStringLiteral(": ") + platform::displayPath(cale));
}

Eroare Eroare::accesFisier(const QString &cale)
{
    return Eroare(75, descriereNumar(75) + QStringLiteral(": ") + platform::displayPath(cale));
}

QString Motiv_Eroare(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Eroare *>(&e))
        return own->descriere();
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return Eroare::descriereNumar(7);
    // The run-time library's own words are English; the user gets ours.
    return Eroare::descriereNumar(0);
}

long long Intreg_In_Domeniu(double number, long long minimum, long long maximum)
{
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded < double(minimum) || rounded > double(maximum))
        throw Eroare::depasire();
    return static_cast<long long>(rounded);
}

// ------------------------------------------------------------------ the log

QString Cale_Jurnal()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\erori.txt"));
}

QString Linie_Jurnal(const QDateTime &moment, const QString &procedura)
{
    // The general date form: the short date and the long time, and the date
    // alone at midnight sharp, as the platform has always written it.
    const QString date = moment.date().toString(platform::UserLocale::shortDateFormat());
    const QTime time = moment.time();
    QString when = date;
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        when += QLatin1Char(' ') + time.toString(platform::UserLocale::longTimeFormat());
    return when + QStringLiteral("\tSUB\t") + procedura;
}

void Scrie_Eroare(const QString &procedura)
{
    try {
        // A FIFO under the log's name would keep the open waiting for a reader.
        const int log = platform::RegularFile::open(Cale_Jurnal(), O_WRONLY | O_APPEND | O_CREAT);
        if (log < 0)
            return;
        // One write per line: a failure cannot leave half a line behind that the
        // next line would be glued to.
        const QByteArray line = (Linie_Jurnal(QDateTime::currentDateTime(), procedura) + QStringLiteral("\r\n")).toUtf8();
        const ssize_t written = ::write(log, line.constData(), size_t(line.size()));
        (void)written;   // a line that does not fit is lost, as the log has always lost it
        ::close(log);
    } catch (...) {
        // A log that cannot be written loses the line; the program goes on.
    }
}
