#include "platform/Database.h"

#include "platform/DatabaseState.h"
#include "platform/FileReplacement.h"
#include "platform/Recordset.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace platform {

DbError::DbError(const QString &message, Cause cause, const QString &reason)
    : std::runtime_error(message.toStdString()), message_(message), cause_(cause), reason_(reason)
{
}

DbError DbError::refusal(const QString &field, const QString &predicate)
{
    DbError e(QStringLiteral("Campul ") + field + predicate);
    e.field_ = field;
    e.predicate_ = predicate;
    return e;
}

QString DbError::about(const QString &subject) const
{
    return field_.isEmpty() ? message_ : subject + predicate_;
}

namespace {

// How long SQLite keeps retrying a locked file before it gives up with SQLITE_BUSY.
constexpr int BusyTimeoutMs = 2000;

// A statement is named in messages by its opening words: enough to tell which
// one failed, without dumping a long select list into a message box.
QString statementName(const QString &sql)
{
    // Line breaks and runs of blanks collapse first, so the limit counts visible text; 77
    // characters plus the three dots make 80.
    QString s = sql.simplified();
    if (s.size() > 80)
        s = s.left(77) + QStringLiteral("...");
    return s;
}

// SQLite's detail names a table or a column after a fixed English phrase; the
// name is what the Romanian sentence needs of it.
QString after(const QString &detail, const QString &phrase)
{
    const qsizetype at = detail.indexOf(phrase);
    return at < 0 ? QString() : detail.mid(at + phrase.size()).trimmed();
}

QString valueKind(const QString &type)
{
    const QString t = type.toUpper();
    if (t == QLatin1String("TEXT"))
        return QStringLiteral("un text");
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT"))
        return QStringLiteral("un numar intreg");
    if (t == QLatin1String("REAL"))
        return QStringLiteral("un numar");
    if (t == QLatin1String("BLOB"))
        return QStringLiteral("date binare");
    return QStringLiteral("o valoare de alt fel");
}

QString constraintReason(int extended, const QString &detail)
{
    switch (extended) {
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString column = after(detail, QStringLiteral("NOT NULL constraint failed:"));
        return column.isEmpty() ? QStringLiteral("un camp obligatoriu a ramas fara valoare")
                                : QStringLiteral("campul %1 trebuie sa aiba o valoare").arg(column);
    }
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        const QString column = after(detail, QStringLiteral("constraint failed:"));
        return column.isEmpty() ? QStringLiteral("tabelul are deja un rand cu aceeasi valoare")
                                : QStringLiteral("tabelul are deja un rand cu aceeasi valoare in %1").arg(column);
    }
    case SQLITE_CONSTRAINT_DATATYPE: {
        // "cannot store TEXT value in REAL column t.n"
        static const QRegularExpression re(QStringLiteral(R"(cannot store (\w+) value in (\w+) column (\S+))"));
        const auto m = re.match(detail);
        if (m.hasMatch())
            return QStringLiteral("campul %1 primeste %2, nu %3")
                .arg(m.captured(3), valueKind(m.captured(2)), valueKind(m.captured(1)));
        return QStringLiteral("o valoare nu se potriveste cu felul campului ei");
    }
    case SQLITE_CONSTRAINT_CHECK: {
        // A rule that the database's maker named says so by its name; an
        // unnamed one would only show its expression.
        static const QRegularExpression named(QStringLiteral(R"(^CHECK constraint failed: ([\w ]+)$)"));
        const auto m = named.match(detail);
        return m.hasMatch() ? QStringLiteral("o regula a bazei de date a refuzat modificarea (%1)").arg(m.captured(1))
                            : QStringLiteral("o valoare nu respecta regulile tabelului");
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("randul este legat de un rand al altui tabel");
    case SQLITE_CONSTRAINT_TRIGGER:
        // The rule's own words, as the database's maker wrote them.
        return detail.isEmpty() ? QStringLiteral("o regula a bazei de date a refuzat modificarea")
                                : QStringLiteral("o regula a bazei de date a refuzat modificarea (%1)").arg(detail);
    default:
        return QStringLiteral("o valoare nu respecta regulile tabelului");
    }
}

// The failures of a statement's text: names that the file lacks, and what the
// defensive settings refuse in a hostile file.
QString errorReason(const QString &detail, int code)
{
    struct Pattern {
        const char *phrase;
        const char *sentence;   // %1: the name after the phrase
    };
    static const Pattern patterns[] = {
        {"no such table:", "tabelul %1 nu exista in baza de date"},
        {"no such column:", "campul %1 nu exista in baza de date"},
        {"no such function:", "functia %1 nu exista"},
        {"no such view:", "vederea %1 nu exista in baza de date"},
    };
    for (const Pattern &p : patterns) {
        const QString name = after(detail, QLatin1String(p.phrase));
        if (detail.startsWith(QLatin1String(p.phrase)) && !name.isEmpty())
            return QString::fromLatin1(p.sentence).arg(name);
    }
    static const QRegularExpression noColumn(QStringLiteral(R"(^table (\S+) has no column named (\S+))"));
    if (const auto m = noColumn.match(detail); m.hasMatch())
        return QStringLiteral("tabelul %1 nu are campul %2").arg(m.captured(1), m.captured(2));
    if (detail.startsWith(QLatin1String("unsafe use of")))
        return QStringLiteral("fisierul contine o vedere, o regula sau o valoare implicita care foloseste o "
                              "functie sau un tabel nepermis");
    static const QRegularExpression readOnlyTable(QStringLiteral(R"(^table (\S+) may not be modified)"));
    if (const auto m = readOnlyTable.match(detail); m.hasMatch())
        return QStringLiteral("tabelul %1 nu poate fi modificat").arg(m.captured(1));
    if (detail.contains(QLatin1String("no transaction is active")))
        return QStringLiteral("nu exista modificari incepute");
    if (detail.contains(QLatin1String("syntax error")) || detail.startsWith(QLatin1String("incomplete input")))
        return QStringLiteral("comanda este scrisa gresit");
    return QStringLiteral("baza de date a refuzat comanda (eroarea %1)").arg(code);
}

// A failure of the file under the database: the system's own reason where
// it is one a declarant can act on (a full disk, a file size limit, no right
// to write), SQLite's otherwise.
QString fileReason(sqlite3 *db, int rc)
{
    // The database file keeps the errno of its own last failed call; the
    // connection's is the errno of the moment, which the rollback after a
    // failed write may have changed already.
    int system = 0;
    if (db && (rc & 0xff) != SQLITE_CANTOPEN)
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &system);
    if (system == 0 && db)
        system = sqlite3_system_errno(db);
    switch (system) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
    case EACCES:
    case EPERM:
        return FileReplacement::reasonText(system);
    case RegularFile::NotRegular:
        return QStringLiteral("unul din fisierele ei (baza de date sau jurnalul de langa ea) %1")
            .arg(FileReplacement::reasonText(system));
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("discul este plin");
    case SQLITE_IOERR:
        return QStringLiteral("fisierul nu a putut fi citit sau scris pe disc");
    default:
        return QStringLiteral("fisierul nu poate fi deschis");
    }
}

// The reason of a failure in a declarant's words. sqlite3_errmsg tells the most
// recent failure on the handle, with detail ("no such column: x"); it is read
// only when it is the failure we hold.
QString sqliteReason(sqlite3 *db, int rc)
{
    int extended = rc;
    QString detail;
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff)) {
        extended = sqlite3_extended_errcode(db);
        detail = QString::fromUtf8(sqlite3_errmsg(db));
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("baza de date este blocata de alt program");
    case SQLITE_CORRUPT:
        return QStringLiteral("baza de date este deteriorata");
    case SQLITE_NOTADB:
        return QStringLiteral("fisierul nu este o baza de date");
    case SQLITE_READONLY:
        return QStringLiteral("in baza de date nu se poate scrie (este deschisa doar pentru citire)");
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return fileReason(db, rc);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("nu aveti drept de acces la fisier");
    case SQLITE_NOMEM:
        return QStringLiteral("memoria calculatorului nu ajunge");
    case SQLITE_TOOBIG:
        return QStringLiteral("valoarea este prea mare");
    case SQLITE_MISMATCH:
        return QStringLiteral("o valoare nu se potriveste cu felul campului ei");
    case SQLITE_RANGE:
        return QStringLiteral("comanda nu are atitia parametri");
    case SQLITE_CONSTRAINT:
        return constraintReason(extended, detail);
    case SQLITE_ERROR:
        return errorReason(detail, extended);
    default:
        return QStringLiteral("baza de date a refuzat comanda (eroarea %1)").arg(extended);
    }
}

DbError::Cause causeOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::Cause::Locked;
    case SQLITE_CORRUPT:
        return DbError::Cause::Damaged;
    case SQLITE_NOTADB:
        return DbError::Cause::NotADatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DbError::Cause::NoAccess;
    default:
        return DbError::Cause::Other;
    }
}

// ---- Our ROUND ------------------------------------------------------------

void sqlRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // As in the built-in function, a NULL in either argument makes the result NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    int decimals = 0;
    if (argc == 2) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        decimals = sqlite3_value_int(argv[1]);
    }
    // The result is a REAL even for an integer argument, and text is converted by SQLite's own
    // rules before it is rounded.
    sqlite3_result_double(ctx, roundHalfEven(sqlite3_value_double(argv[0]), decimals));
}

} // namespace

// Rounds the decimal digits a user sees, not the binary value. Example 1.015 to 2 places: the
// digits are 1015 and zeros, exponent 0, keep 3; the dropped digit is 5 with nothing after it and
// the last kept digit 1 is odd, so 101 becomes 102 and the result is 102e-2 = 1.02. With 1.005 the
// last kept digit is 0, which is even, so the result is 1.
double roundHalfEven(double value, int decimals)
{
    // NaN and the infinities have no digits to round and pass through; a negative zero comes back
    // as plain zero.
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    if (decimals < 0)
        decimals = 0;   // as SQLite's own ROUND treats a negative count
    if (decimals > 30)
        return value;

    // 15 significant digits: the form in which the value was typed and is shown.
    char buf[64];
    // Precision 14 gives one digit before the point and 14 after it. This step already rounds to
    // 15 digits, which turns the double nearest to 1.005 (slightly below it) back into
    // 1.00500000000000, an exact tie.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 14);
    *res.ptr = '\0';
    // buf: d.dddddddddddddde[+-]XX
    char digits[16];
    digits[0] = buf[0];
    // Skips buf[1], the decimal point, so that digits[] holds the 15 digits without a gap.
    std::memcpy(digits + 1, buf + 2, 14);
    digits[15] = '\0';
    const char *e = std::strchr(buf, 'e');
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus has to be stepped over.
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, res.ptr, exponent);

    // Digits in front of the decimal point: exponent + 1; kept digits:
    const int keep = exponent + 1 + decimals;
    if (keep >= 15)
        return value;   // nothing beyond the kept places at this precision
    // Example: 0.004 to 1 place has exponent -3, so keep is -1. With keep 0 the first digit still
    // decides: 0.06 to 1 place becomes 0.1.
    if (keep < 0)
        return 0.0;     // even the first digit lies more than one place beyond

    // From here keep lies between 0 and 14, so this index stays inside the 15 digits.
    const int dropped = digits[keep] - '0';
    bool restNonZero = false;
    for (int i = keep + 1; i < 15; ++i)
        restNonZero = restNonZero || digits[i] != '0';
    // With no kept digit the last one counts as 0, which is even: 0.05 to 1 place is a tie and
    // goes to 0.
    const int lastKept = keep > 0 ? digits[keep - 1] - '0' : 0;
    // Above half goes up, below half goes down, and an exact half goes to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    const bool up = dropped > 5 || (dropped == 5 && (restNonZero || lastKept % 2 == 1));

    char kept[20];
    int n = 0;
    kept[n++] = '0';   // room for a carry out of the first digit
    for (int i = 0; i < keep; ++i)
        kept[n++] = digits[i];
    if (up) {
        int i = n - 1;
        // The carry runs left over the nines and stops at the leading '0' at the latest. Example
        // 9.96 to 1 place: 099 becomes 100, and with scale -1 that reads as 10.
        while (kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        kept[i] += 1;
    }
    // kept * 10^(exponent + 1 - keep)
    char text[64];
    const int scale = exponent + 1 - keep;
    int len = 0;
    std::memcpy(text, kept, n);
    len = n;
    text[len++] = 'e';
    const auto er = std::to_chars(text + len, text + sizeof text - 1, scale);
    len = int(er.ptr - text);
    double result = 0.0;
    // Parsing the decimal text yields the double nearest to the rounded number; multiplying by a
    // power of ten could miss it by a bit. Like to_chars, it ignores the locale, so the decimal
    // sign cannot interfere.
    std::from_chars(text, text + len, result);
    if (result == 0.0)
        return 0.0;   // never a negative zero
    return value < 0 ? -result : result;
}

// ---- Statement --------------------------------------------------------------

namespace {

// A view of the file that a statement names: views are off on our
// connections, so such a statement cannot be prepared, and SQLite's last word
// on it may be about something inside the view instead. Empty when none.
QString viewNamedIn(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    QString named;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'view'", -1, &st, nullptr) == SQLITE_OK) {
        while (named.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            const QRegularExpression word(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(name)),
                                          QRegularExpression::CaseInsensitiveOption);
            if (!name.isEmpty() && word.match(sql).hasMatch())
                named = name;
        }
    }
    sqlite3_finalize(st);
    return named;
}

} // namespace

Statement::Statement(sqlite3 *db, const QString &sql) : db_(db), sql_(sql)
{
    if (!db_)
        throw DbError(QStringLiteral("Comanda \"%1\" nu poate rula: baza de date nu este deschisa.")
                          .arg(statementName(sql)));
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        // Read before anything else runs on the handle and takes its place.
        QString reason = sqliteReason(db_, rc);
        if ((rc & 0xff) == SQLITE_ERROR) {
            if (const QString view = viewNamedIn(db_, sql); !view.isEmpty())
                reason = QStringLiteral("vederea %1 a fisierului nu poate fi folosita: bazele de date ale programului "
                                        "nu au vederi")
                             .arg(view);
        }
        throw DbError(QStringLiteral("Comanda \"%1\" nu poate fi pregatita: %2.").arg(statementName(sql), reason),
                      causeOf(rc), reason);
    }
    if (!stmt_)
        throw DbError(QStringLiteral("Comanda \"%1\" nu poate fi pregatita: textul nu contine nicio comanda.")
                          .arg(statementName(sql)));
    // A second statement after the first would silently not run.
    if (tail && *tail) {
        const QString rest = QString::fromUtf8(tail).trimmed();
        if (!rest.isEmpty() && rest != QStringLiteral(";")) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(QStringLiteral("Comanda \"%1\" nu poate fi pregatita: se ruleaza o singura comanda "
                                         "odata.")
                              .arg(statementName(sql)));
        }
    }
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_))
{
    // The source gives up its pointer, otherwise both destructors would finalize the same
    // statement.
    other.stmt_ = nullptr;
    other.db_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Self-assignment must be skipped, as the statement would be finalized and then kept.
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        other.stmt_ = nullptr;
        other.db_ = nullptr;
    }
    return *this;
}

void Statement::fail(const QString &sentence, int rc) const
{
    const QString reason = sqliteReason(db_, rc);
    throw DbError(sentence.arg(statementName(sql_), reason), causeOf(rc), reason);
}

void Statement::bind(int index, const Variant &value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        rc = sqlite3_bind_null(stmt_, index);
        break;
    case Variant::Kind::Number:
        rc = sqlite3_bind_double(stmt_, index, value.number());
        break;
    case Variant::Kind::Text: {
        const QByteArray utf8 = value.text().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Parametrul ") + QString::number(index)
                 + QStringLiteral(" al comenzii \"%1\" nu poate fi dat: %2."),
             rc);
}

void Statement::bindInteger(int index, long long value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Parametrul ") + QString::number(index)
                 + QStringLiteral(" al comenzii \"%1\" nu poate fi dat: %2."),
             rc);
}

void Statement::bindTextView(int index, QByteArrayView utf8)
{
    // An empty view may point nowhere; SQLite would bind that as NULL, not as an empty text.
    const int rc = sqlite3_bind_text(stmt_, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Parametrul ") + QString::number(index)
                 + QStringLiteral(" al comenzii \"%1\" nu poate fi dat: %2."),
             rc);
}

void Statement::bindAll(const Params &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (int(params.size()) != expected)
        throw DbError(QStringLiteral("Comanda \"%1\" primeste %2; s-au dat %3.")
                          .arg(statementName(sql_), countOf(expected, "parametru", "parametri"),
                               QString::number(params.size())));
    for (int i = 0; i < expected; ++i)
        bind(i + 1, params[size_t(i)]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(QStringLiteral("Comanda \"%1\" nu a reusit: %2."), rc);
}

void Statement::reset()
{
    // sqlite3_reset repeats the code of a failed step, which step() has
    // already reported; what matters here is that the statement can run again.
    sqlite3_reset(stmt_);
    const int rc = sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Comanda \"%1\" nu poate fi reluata: %2."), rc);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

Variant Statement::value(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
        return Variant(static_cast<long long>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt_, column));
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        const int n = sqlite3_column_bytes(stmt_, column);
        if (!p && sqlite3_errcode(db_) == SQLITE_NOMEM)
            throw DbError(QStringLiteral("O valoare a comenzii \"%1\" nu a putut fi citita: memoria calculatorului "
                                         "nu ajunge.")
                              .arg(statementName(sql_)));
        return Variant(QString::fromUtf8(p ? p : "", n));
    }
    }
}

// Gives the real table name even when the query uses an alias; a column computed by an expression
// has no origin and gives an empty string.
QString Statement::originTable(int column) const
{
    const char *t = sqlite3_column_table_name(stmt_, column);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::originColumn(int column) const
{
    const char *c = sqlite3_column_origin_name(stmt_, column);
    return c ? QString::fromUtf8(c) : QString();
}

// ---- Connection -------------------------------------------------------------

Connection::Connection() : state_(std::make_shared<State>()) {}

Connection::~Connection()
{
    close();
}

Connection::Connection(Connection &&other) noexcept : state_(std::move(other.state_))
{
    // The source gets a fresh closed state because most methods use state_ without testing it.
    other.state_ = std::make_shared<State>();
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        // Closes our own database first, as its state is about to be replaced.
        close();
        state_ = std::move(other.state_);
        other.state_ = std::make_shared<State>();
    }
    return *this;
}

namespace {

// Runs one statement of our own on a raw handle and throws on failure: the
// message is `what`, the reason and a full stop.
void runOwn(sqlite3 *db, const char *sql, const QString &what)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = sqliteReason(db, rc);
        throw DbError(what + reason + QLatin1Char('.'), causeOf(rc), reason);
    }
}

// The first text value of a statement of our own; rc tells how it went.
QString firstText(sqlite3 *db, const char *sql, int &rc)
{
    sqlite3_stmt *st = nullptr;
    QString result;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            result = QString::fromUtf8(text ? text : "");
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return result;
}

// SQLite's open() of the unix VFS, which openWithoutWaiting stands in front of.
int (*g_sqliteOpen)(const char *, int, int) = nullptr;

// What SQLite opens besides the files of a database.
bool isDeviceOfSqlite(const char *path)
{
    return std::strcmp(path, "/dev/urandom") == 0 || std::strcmp(path, "/dev/null") == 0;
}

int openWithoutWaiting(const char *path, int flags, int mode)
{
    const int fd = g_sqliteOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0
        && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || (S_ISCHR(st.st_mode) && isDeviceOfSqlite(path)))) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0)
            return fd;
    }
    ::close(fd);
    errno = RegularFile::NotRegular;
    return -1;
}

// Installed once, before the first database is opened; false when the system's
// SQLite does not let its open() be replaced.
bool sqliteOpensWithoutWaiting()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
            return;
        g_sqliteOpen = reinterpret_cast<int (*)(const char *, int, int)>(vfs->xGetSystemCall(vfs, "open"));
        installed = g_sqliteOpen
                    && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting))
                           == SQLITE_OK;
    });
    return installed;
}

} // namespace

void Connection::open(const QString &path, Mode mode)
{
    close();
    state_->lastError.clear();
    const QString shown = QFileInfo(path).absoluteFilePath();
    const auto notAFile = [&] {
        return DbError(QStringLiteral("%1 nu este o baza de date: nu este un fisier.").arg(shown),
                       DbError::Cause::NotADatabase);
    };
    try {
        // A look at the name alone, without a descriptor: one of ours opened
        // and closed beside SQLite's would drop the locks that another
        // connection of this program holds on the same file.
        const QFileInfo info(path);
        // SQLite without the CREATE flag refuses a missing file too, but with a
        // bare "unable to open"; the user needs to hear that the file is missing.
        if (!info.exists())
            throw DbError(QStringLiteral("Fisierul bazei de date %1 nu exista.").arg(shown), DbError::Cause::Missing);
        if (!info.isFile())
            throw notAFile();
        // SQLite takes an empty file for an empty database and would write a
        // new one into it at the first change: the program creates none.
        if (info.size() == 0)
            throw DbError(QStringLiteral("Fisierul %1 este gol: nu este o baza de date.").arg(shown),
                          DbError::Cause::NotADatabase);
        if (!sqliteOpensWithoutWaiting())
            throw DbError(QStringLiteral("Baza de date %1 nu poate fi deschisa: protectia ei nu poate fi pornita.")
                              .arg(shown));

        sqlite3 *db = nullptr;
        const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                          | SQLITE_OPEN_NOMUTEX;
        const QByteArray native = QFile::encodeName(path);
        int rc = sqlite3_open_v2(native.constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const bool swapped = sqlite3_system_errno(db) == RegularFile::NotRegular;
            const QString reason = sqliteReason(db, rc);
            sqlite3_close_v2(db);
            // Swapped for a FIFO or a device since the look above.
            if (swapped)
                throw notAFile();
            throw DbError(QStringLiteral("Baza de date %1 nu poate fi deschisa: %2.").arg(shown, reason), causeOf(rc));
        }
        sqlite3_extended_result_codes(db, 1);
        auto closeOnThrow = [db](const QString &message, DbError::Cause cause = DbError::Cause::Other) {
            sqlite3_close_v2(db);
            throw DbError(message, cause);
        };
        const QString notReady = QStringLiteral("Baza de date %1 nu poate fi pregatita: %2.");

        // Before the file's schema is read: no view or trigger of a hostile
        // file runs, a default may call only harmless functions, and no
        // statement may corrupt the file on purpose.
        const struct {
            int option;
            int value;
        } settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                        {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
        for (const auto &setting : settings) {
            int now = -1;
            rc = sqlite3_db_config(db, setting.option, setting.value, &now);
            if (rc != SQLITE_OK || now != setting.value)
                closeOnThrow(notReady.arg(shown, rc != SQLITE_OK ? sqliteReason(db, rc)
                                                                  : QStringLiteral("protectia ei nu poate fi pornita")));
        }
        rc = sqlite3_busy_timeout(db, BusyTimeoutMs);
        if (rc != SQLITE_OK)
            closeOnThrow(notReady.arg(shown, sqliteReason(db, rc)));

        // The first read: a file that is no database, is damaged or stays locked
        // fails here, not at the first statement some window sends later.
        // quick_check reads every page once, which for our files is a few ms.
        {
            const QString result = firstText(db, "PRAGMA quick_check(1)", rc);
            const QString reason = rc == SQLITE_OK ? QString() : sqliteReason(db, rc);
            // A journal that SQLite refused to open (see openWithoutWaiting)
            // is named, whatever SQLite made of the refusal.
            if (rc != SQLITE_OK) {
                for (const char *beside : {"-journal", "-wal"}) {
                    const QString companion = path + QLatin1String(beside);
                    if (QFileInfo::exists(companion) && !RegularFile::isRegular(companion))
                        closeOnThrow(QStringLiteral("Baza de date %1 nu poate fi citita: jurnalul ei %2 %3.")
                                         .arg(shown, QFileInfo(companion).absoluteFilePath(),
                                              FileReplacement::reasonText(RegularFile::NotRegular)));
                }
            }
            switch (causeOf(rc)) {
            case DbError::Cause::Locked:
                closeOnThrow(QStringLiteral("Baza de date %1 este blocata de alt program.").arg(shown),
                             DbError::Cause::Locked);
                break;
            case DbError::Cause::NotADatabase:
                closeOnThrow(QStringLiteral("Fisierul %1 nu este o baza de date.").arg(shown),
                             DbError::Cause::NotADatabase);
                break;
            case DbError::Cause::Damaged:
                closeOnThrow(QStringLiteral("Baza de date %1 este deteriorata.").arg(shown), DbError::Cause::Damaged);
                break;
            default:
                break;
            }
            if (rc != SQLITE_OK)
                closeOnThrow(QStringLiteral("Baza de date %1 nu poate fi citita: %2.").arg(shown, reason), causeOf(rc));
            // Anything but "ok" lists what is wrong, in SQLite's English.
            if (result != QStringLiteral("ok"))
                closeOnThrow(QStringLiteral("Baza de date %1 este deteriorata.").arg(shown), DbError::Cause::Damaged);
        }

        if (mode == Mode::ReadWrite) {
            // One file, never a -wal beside it: the compaction and the user's
            // copies take date.mdb alone.
            const QString journal = firstText(db, "PRAGMA journal_mode=DELETE", rc);
            if (rc != SQLITE_OK)
                closeOnThrow(notReady.arg(shown, sqliteReason(db, rc)), causeOf(rc));
            if (journal.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
                closeOnThrow(notReady.arg(shown, QStringLiteral("jurnalul ei ramane in modul %1").arg(journal)));
        }

        // Harmless by nature, so that a view or a default of a delivered file
        // may round with it under the untrusted schema too.
        for (int args = 1; args <= 2; ++args) {
            rc = sqlite3_create_function_v2(db, "ROUND", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, sqlRound, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                closeOnThrow(notReady.arg(shown, sqliteReason(db, rc)));
        }
        state_->db = db;
        state_->path = path;
        state_->mode = mode;
    } catch (const DbError &e) {
        state_->lastError = e.message();
        throw;
    }
}

void Connection::close()
{
    // Makes a second close harmless, as when the destructor follows an explicit close().
    if (!state_ || !state_->db)
        return;
    state_->cached.clear();
    // close_v2 keeps the handle alive until a statement still held somewhere
    // is finalized, instead of failing and leaking the file handle.
    sqlite3_close_v2(state_->db);
    // Path, mode and lastError stay readable after closing.
    state_->db = nullptr;
}

bool Connection::isOpen() const
{
    return state_ && state_->db;
}

QString Connection::path() const
{
    return state_->path;
}

Connection::Mode Connection::mode() const
{
    return state_->mode;
}

// The connection still owns the handle; callers must not close it, nor keep it past close().
sqlite3 *Connection::handle() const
{
    return state_ ? state_->db : nullptr;
}

namespace {

// Runs f and passes its result on; a DbError is noted in the state and rethrown. Other exceptions
// pass through without being noted.
template <typename F>
auto remembering(Connection::State &state, F &&f)
{
    try {
        return f();
    } catch (const DbError &e) {
        state.lastError = e.message();
        throw;
    }
}

} // namespace

// Only a failure to prepare reaches lastError here. The returned Statement throws its later errors
// without touching it.
Statement Connection::prepare(const QString &sql)
{
    return remembering(*state_, [&] { return Statement(state_->db, sql); });
}

int Connection::execute(const QString &sql, const Params &params)
{
    return remembering(*state_, [&] {
        Statement st(state_->db, sql);
        st.bindAll(params);
        // Rows are discarded, but stepping has to reach the end for the statement to complete.
        while (st.step()) {
        }
        // The count is meaningful after an INSERT, UPDATE or DELETE, and leaves out rows changed
        // by triggers.
        return sqlite3_changes(state_->db);
    });
}

Variant Connection::scalar(const QString &sql, const Params &params)
{
    return remembering(*state_, [&] {
        Statement st(state_->db, sql);
        st.bindAll(params);
        // No row and a NULL in the first row look the same to the caller. Further rows are not
        // fetched.
        if (!st.step() || st.columnCount() == 0)
            return Variant::null();
        return st.value(0);
    });
}

Recordset Connection::query(const QString &sql, const Params &params)
{
    return Recordset::open(*this, sql, params);
}

void Connection::begin()
{
    remembering(*state_, [&] {
        if (!state_->db)
            throw DbError(QStringLiteral("Modificarile nu pot incepe: baza de date nu este deschisa."));
        runOwn(state_->db, "BEGIN IMMEDIATE",
               QStringLiteral("Modificarile bazei de date ") + state_->path + QStringLiteral(" nu pot incepe: "));
        return 0;
    });
}

void Connection::commit()
{
    remembering(*state_, [&] {
        if (!state_->db)
            throw DbError(QStringLiteral("Modificarile nu pot fi salvate: baza de date nu este deschisa."));
        runOwn(state_->db, "COMMIT",
               QStringLiteral("Modificarile nu au putut fi salvate in ") + state_->path + QStringLiteral(": "));
        return 0;
    });
}

void Connection::rollback()
{
    if (!state_->db || sqlite3_get_autocommit(state_->db))
        return;
    const int rc = sqlite3_exec(state_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        state_->lastError = QStringLiteral("Modificarile din %1 nu au putut fi anulate: %2.")
                                .arg(state_->path, sqliteReason(state_->db, rc));
}

bool Connection::inTransaction() const
{
    return state_->db && !sqlite3_get_autocommit(state_->db);
}

// Gives 0 when the database is closed or nothing has been inserted on this connection yet.
long long Connection::lastInsertId() const
{
    return state_->db ? sqlite3_last_insert_rowid(state_->db) : 0;
}

// Of the calls here only open() clears this text; a later success leaves the old one standing.
QString Connection::lastError() const
{
    return state_->lastError;
}

// ---- Transaction ------------------------------------------------------------

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    connection_.begin();
}

Transaction::~Transaction()
{
    // Covers an early return or an exception between begin and commit.
    if (!done_)
        connection_.rollback();
}

void Transaction::commit()
{
    // If this throws, done_ stays false and the destructor rolls back, which matters as a COMMIT
    // refused because of a lock leaves the transaction open.
    connection_.commit();
    done_ = true;
}

} // namespace platform
