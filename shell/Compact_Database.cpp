#include "shell/Compact_Database.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"
#include "shell/Eroare.h"
#include "shell/Globale.h"
#include "shell/Pornire.h"
#include "shell/Setari_Conexiune.h"
#include "shell/Verifica_Exista_Fisier.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <vector>

using platform::Variant;

void Scrie_Setare(const QString &name, const Variant &value)
{
    platform::Connection connection;
    Setari_Conexiune::deschide(connection, platform::Connection::Mode::ReadWrite);
    // The count and the write in one transaction: two rows for one name cannot
    // appear between them.
    platform::Transaction transaction(connection);
    const Variant count = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Tbl_Setari WHERE UCASE(nume) = UCASE(?)"), {Variant(name)});
    const QString text = value.text();
    if (count.isNumber() && count.number() > 0) {
        connection.execute(QStringLiteral("UPDATE Tbl_Setari SET valoare = ? WHERE UCASE(nume) = UCASE(?)"),
                           {Variant(text), Variant(name)});
    } else {
        connection.execute(QStringLiteral("INSERT INTO Tbl_Setari (nume, valoare) VALUES (?, ?)"),
                           {Variant(name), Variant(text)});
    }
    transaction.commit();
    connection.close();
}

// ------------------------------------------------------------ compaction

namespace {

// The tables whose rows are the user's work: the compacted file must hold as
// many of each as the database it replaces.
const char *const Tabele_Numarate[] = {"Pag_1", "Articole_3", "pozitii_text"};

// The row counts of those tables in the file at path. Throws DbError.
std::vector<long long> Numar_Rinduri(const QString &path)
{
    platform::Connection connection;
    connection.open(path, platform::Connection::Mode::ReadOnly);
    std::vector<long long> counts;
    for (const char *table : Tabele_Numarate)
        counts.push_back(static_cast<long long>(
            connection.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))).number()));
    connection.close();
    return counts;
}

// Why the file at path may not take the database's place, or an empty text.
QString Verifica_Copia(const QString &path, const std::vector<long long> &original)
{
    // A copy in WAL form gets a -wal and a -shm file from this read, which a
    // read-only connection cannot take away again; beside date.mdb they would
    // stay for good under a name nobody uses. The file is brand new, so what
    // stands under those names is this read's alone.
    struct Fara_Fisiere_WAL {
        const QString &cale;
        ~Fara_Fisiere_WAL()
        {
            QFile::remove(cale + QStringLiteral("-wal"));
            QFile::remove(cale + QStringLiteral("-shm"));
        }
    } curatare{path};
    try {
        {
            platform::Connection check;
            check.open(path, platform::Connection::Mode::ReadOnly);
            const Variant result = check.scalar(QStringLiteral("PRAGMA integrity_check"));
            check.close();
            if (!result.isText() || result.text() != QStringLiteral("ok"))
                return QStringLiteral("copia compactata nu a trecut verificarea bazei de date.");
        }
        if (Numar_Rinduri(path) != original)
            return QStringLiteral("copia compactata nu are tot atitea rinduri cit baza de date.");
        return QString();
    } catch (const platform::DbError &e) {
        return e.message();
    }
}

// What the compaction writes when it leaves the database as it was: it shows
// no message of its own, and the user must be able to learn why the file did
// not shrink.
void Scrie_Eroare_Compactare()
{
    Pornire::Scrie_Eroare(QStringLiteral("Compacteaza_Pe_Loc - COMPACT_DATABASE"));
}

} // namespace

bool Inlocuieste_Cu_Copia(const QString &copy, const QString &database)
{
    try {
        // Counted on the database itself, before anything changes.
        const std::vector<long long> original = Numar_Rinduri(database);
        // The copy is checked where it will stand: the very file that the
        // rename puts in place, after it has been written and synced.
        return platform::FileReplacement::replaceWithCopyOf(
            database, copy, nullptr, [&](const QString &temporary) { return Verifica_Copia(temporary, original); });
    } catch (...) {
        return false;
    }
}

std::int32_t Marime_Fisier_KB(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Eroare::fisierNegasit(path);
    // Through the two-decimal text and back, as the size has always been
    // taken: 400.996 KB is written 401.00 and counts as 401, 400.50 goes to the
    // even 400.
    const QString text = platform::format(Variant(static_cast<double>(info.size()) / 1024.0), QStringLiteral("0.00"));
    const std::optional<double> kb = platform::regionalNumber(text);
    if (!kb)
        throw Eroare::nepotrivireTip();
    const double rounded = platform::roundHalfEven(*kb, 0);
    if (rounded > std::numeric_limits<std::int32_t>::max() || rounded < std::numeric_limits<std::int32_t>::min())
        throw Eroare::depasire();
    return static_cast<std::int32_t>(rounded);
}

bool Compacteaza_Baza(const QString &source, const QString &target)
{
    try {
        Conexiune_Principala.close();
    } catch (...) {
    }
    try {
        Conexiune_Cautare.close();
    } catch (...) {
    }
    try {
        platform::Connection connection;
        connection.open(source, platform::Connection::Mode::ReadWrite);
        // The whole file for us while it is copied: a program that still holds
        // it open in a transaction makes the compaction fail instead of having
        // its work replaced under it.
        connection.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        connection.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        connection.execute(QStringLiteral("COMMIT"));
        // VACUUM INTO refuses a target that exists already, as the compaction
        // always has.
        connection.execute(QStringLiteral("VACUUM INTO ?"), {Variant(target)});
        connection.close();

        // Only a copy that reads back whole may take the database's place.
        platform::Connection check;
        check.open(target, platform::Connection::Mode::ReadOnly);
        const Variant result = check.scalar(QStringLiteral("PRAGMA integrity_check"));
        check.close();
        return result.isText() && result.text() == QStringLiteral("ok");
    } catch (...) {
        return false;
    }
}

void Compacteaza_Pe_Loc(const QString &path)
{
    try {
        if (!Exista_Fisier(path))
            return;
    } catch (...) {
    }
    // A DVV database that cannot be opened (locked, damaged, foreign) is not
    // compacted: the user hears why, and the file stays as it is.
    try {
        if (QFileInfo(path) == QFileInfo(Cale_Baza_Date_DVV()) && !Asigura_Conexiune_Principala())
            return;
    } catch (...) {
    }
    try {
        platform::Dialogs::msgBox(QStringLiteral("Se va compacta baza de date: ") + QStringLiteral("\r\n")
                                      + platform::displayPath(path) + QStringLiteral("\r\n")
                                      + QStringLiteral("Astepati va rog ....."),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Information);
    } catch (...) {
    }
    QString workCopy;
    try {
        const QFileInfo info(path);
        workCopy = info.absolutePath() + QStringLiteral("/CompactDB/") + info.fileName();
    } catch (...) {
    }
    try {
        if (Exista_Fisier(workCopy))
            QFile::remove(workCopy);
    } catch (...) {
    }
    bool compactata = false;
    try {
        compactata = Compacteaza_Baza(path, workCopy) && Inlocuieste_Cu_Copia(workCopy, path);
    } catch (...) {
    }
    if (!compactata)
        Scrie_Eroare_Compactare();
}
