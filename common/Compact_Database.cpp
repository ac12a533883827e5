#include "common/Compact_Database.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Setari_Conexiune.h"
#include "common/Verifica_Exista_Fisier.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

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

// The row counts of those tables on a connection. Throws DbError.
std::vector<long long> Numar_Rinduri(platform::Connection &connection)
{
    std::vector<long long> counts;
    for (const char *table : Tabele_Numarate)
        counts.push_back(static_cast<long long>(
            connection.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))).number()));
    return counts;
}

// The same in the file at path.
std::vector<long long> Numar_Rinduri(const QString &path)
{
    platform::Connection connection;
    connection.open(path, platform::Connection::Mode::ReadOnly);
    return Numar_Rinduri(connection);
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
// no message of its own, so the line says which step failed and why, and the
// user can learn why the file did not shrink.
void Scrie_Eroare_Compactare(const QString &motiv)
{
    Scrie_Eroare(QStringLiteral("Compacteaza_Pe_Loc - COMPACT_DATABASE\t") + motiv);
}

void Seteaza(QString *motiv, const QString &text)
{
    if (motiv)
        *motiv = text;
}

// The previous run's copy goes first: VACUUM INTO writes only a new file.
bool Sterge_Copia_Veche(const QString &copy, QString *motiv)
{
    const QByteArray name = QFile::encodeName(copy);
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return true;
    Seteaza(motiv, QStringLiteral("Copia veche \"%1\" nu poate fi stearsa: %2.")
                       .arg(platform::displayPath(copy), platform::FileReplacement::reasonText(errno)));
    return false;
}

// The database for the compaction alone: a connection whose exclusive lock
// stays until it closes, so that no program writes the database between the
// copy and the rename, whose work the rename would throw away. A program that
// holds it in a transaction makes this fail instead. Throws DbError.
void Blocheaza_Exclusiv(platform::Connection &connection, const QString &path)
{
    connection.open(path, platform::Connection::Mode::ReadWrite);
    connection.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    connection.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    connection.execute(QStringLiteral("COMMIT"));
}

// Closes the program's connections and takes the database for the compaction
// into a target; false, with *motiv saying why, when it cannot be taken.
bool Ia_Pentru_Compactare(platform::Connection &blocata, const QString &source, const QString &target, QString *motiv)
{
    Conexiune_Principala.close();
    Conexiune_Cautare.close();
    try {
        Blocheaza_Exclusiv(blocata, source);
        return true;
    } catch (const std::exception &e) {
        Seteaza(motiv, QStringLiteral("Baza de date \"%1\" nu a putut fi compactata in \"%2\": %3")
                           .arg(platform::displayPath(source), platform::displayPath(target), Motiv_Eroare(e)));
        return false;
    }
}

// Compacteaza_Baza on a database already held.
bool Compacteaza_Blocata(platform::Connection &blocata, const QString &source, const QString &target, QString *motiv)
{
    try {
        // VACUUM INTO refuses a target that exists already, as the compaction
        // always has.
        blocata.execute(QStringLiteral("VACUUM INTO ?"), {Variant(target)});
    } catch (const std::exception &e) {
        Seteaza(motiv, QStringLiteral("Baza de date \"%1\" nu a putut fi compactata in \"%2\": %3")
                           .arg(platform::displayPath(source), platform::displayPath(target), Motiv_Eroare(e)));
        return false;
    }
    // Only a copy that reads back whole may take the database's place.
    try {
        platform::Connection check;
        check.open(target, platform::Connection::Mode::ReadOnly);
        const Variant result = check.scalar(QStringLiteral("PRAGMA integrity_check"));
        check.close();
        if (result.isText() && result.text() == QStringLiteral("ok"))
            return true;
        Seteaza(motiv, QStringLiteral("Copia compactata \"%1\" nu a trecut verificarea bazei de date.")
                           .arg(platform::displayPath(target)));
    } catch (const std::exception &e) {
        Seteaza(motiv, QStringLiteral("Copia compactata \"%1\" nu poate fi verificata: %2")
                           .arg(platform::displayPath(target), Motiv_Eroare(e)));
    }
    return false;
}

// Inlocuieste_Cu_Copia on a database already held: the rename happens while
// the lock does.
bool Inlocuieste_Blocata(platform::Connection &blocata, const QString &copy, const QString &database, QString *motiv)
{
    std::vector<long long> original;
    try {
        // Counted on the database itself, before anything changes.
        original = Numar_Rinduri(blocata);
    } catch (const std::exception &e) {
        Seteaza(motiv, QStringLiteral("Rindurile bazei de date \"%1\" nu pot fi numarate: %2")
                           .arg(platform::displayPath(database), Motiv_Eroare(e)));
        return false;
    }
    // The copy is checked where it will stand: the very file that the
    // rename puts in place, after it has been written and synced.
    QString why;
    if (platform::FileReplacement::replaceWithCopyOf(
            database, copy, &why, [&](const QString &temporary) { return Verifica_Copia(temporary, original); }))
        return true;
    Seteaza(motiv, QStringLiteral("Copia compactata nu a luat locul bazei de date: %1").arg(why));
    return false;
}

} // namespace

bool Inlocuieste_Cu_Copia(const QString &copy, const QString &database, QString *motiv)
{
    platform::Connection blocata;
    try {
        Blocheaza_Exclusiv(blocata, database);
    } catch (const std::exception &e) {
        Seteaza(motiv, QStringLiteral("Rindurile bazei de date \"%1\" nu pot fi numarate: %2")
                           .arg(platform::displayPath(database), Motiv_Eroare(e)));
        return false;
    }
    return Inlocuieste_Blocata(blocata, copy, database, motiv);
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

bool Compacteaza_Baza(const QString &source, const QString &target, QString *motiv)
{
    platform::Connection blocata;
    return Ia_Pentru_Compactare(blocata, source, target, motiv) && Compacteaza_Blocata(blocata, source, target, motiv);
}

void Compacteaza_Pe_Loc(const QString &path)
{
    QString motiv;
    try {
        if (!Exista_Fisier(path))
            return;
        // A DVV database that cannot be opened (locked, damaged, foreign) is
        // not compacted: the user hears why, and the file stays as it is.
        if (QFileInfo(path) == QFileInfo(Cale_Baza_Date_DVV()) && !Asigura_Conexiune_Principala())
            return;
        // A notice that cannot be shown does not spare the file.
        Continua_Dupa_Eroare([&] {
            platform::Dialogs::msgBox(QStringLiteral("Se va compacta baza de date: ") + QStringLiteral("\r\n")
                                          + platform::displayPath(path) + QStringLiteral("\r\n")
                                          + QStringLiteral("Astepati va rog ....."),
                                      platform::MsgButtons::Ok, platform::MsgIcon::Information);
        });
        const QFileInfo info(path);
        const QString workCopy = info.absolutePath() + QStringLiteral("/CompactDB/") + info.fileName();
        // One lock from the copy to the rename.
        platform::Connection blocata;
        if (Sterge_Copia_Veche(workCopy, &motiv) && Ia_Pentru_Compactare(blocata, path, workCopy, &motiv)
            && Compacteaza_Blocata(blocata, path, workCopy, &motiv)
            && Inlocuieste_Blocata(blocata, workCopy, path, &motiv))
            return;
    } catch (const std::exception &e) {
        motiv = QStringLiteral("Compactarea bazei de date \"%1\" s-a oprit: %2")
                    .arg(platform::displayPath(path), Motiv_Eroare(e));
    } catch (...) {
        motiv = QStringLiteral("Compactarea bazei de date \"%1\" s-a oprit: %2")
                    .arg(platform::displayPath(path), Eroare::descriereNumar(0));
    }
    Scrie_Eroare_Compactare(motiv);
}
