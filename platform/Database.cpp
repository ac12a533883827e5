/*
 * Runs SQL on an SQLite file and turns SQLite's result codes into DbError. open() checks the file,
 * swaps SQLite's ROUND for half-even rounding on decimal digits, and only then stores the handle
 * in the Connection's State, from which statements borrow it. A Statement is prepared, bound,
 * stepped until step() returns false with values read between steps, and reset before another run.
 * Connection's own calls leave a failure's text in lastError as well as throwing it. A Transaction
 * begins on construction and rolls back on destruction unless its commit went through.
 */
#include "platform/Database.h"

#include "platform/DatabaseState.h"
#include "platform/Recordset.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

// what() carries the text as UTF-8, while message_ keeps the QString for display without a
// conversion back.
DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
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

// Must run before any other call on the handle, which could replace the stored error. Only the low
// byte is compared, as it holds the primary code: an extended 517 and a plain 5 both mean
// SQLITE_BUSY. A null db gets the generic text.
QString sqliteReason(sqlite3 *db, int rc)
{
    // sqlite3_errmsg tells the most recent failure on the handle, with detail
    // ("no such column: x"); when that is not the failure we hold, the code's
    // generic text is the honest reason.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff))
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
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

Statement::Statement(sqlite3 *db, const QString &sql) : db_(db), sql_(sql)
{
    if (!db_)
        throw DbError(QStringLiteral("Cannot run \"%1\": the database is not open.").arg(statementName(sql)));
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        // A constructor that throws gets no destructor call, so the statement is released by hand
        // here and below. Finalizing a null pointer does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail(QStringLiteral("Cannot prepare"), rc);
    }
    // SQLite reports success with a null statement when the text is empty or holds only blanks and
    // comments.
    if (!stmt_)
        throw DbError(QStringLiteral("Cannot prepare \"%1\": the text holds no statement.").arg(statementName(sql)));
    // A second statement after the first would silently not run.
    if (tail && *tail) {
        // A lone semicolon or blanks after the statement are let through. Other text is refused,
        // even a trailing comment.
        const QString rest = QString::fromUtf8(tail).trimmed();
        if (!rest.isEmpty() && rest != QStringLiteral(";")) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(QStringLiteral("Cannot prepare \"%1\": only one statement may be run at a time.")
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

// Throws on every call; the reason is read from the handle, so call it directly after the SQLite
// call that failed.
void Statement::fail(const QString &what, int rc) const
{
    throw DbError(QStringLiteral("%1 \"%2\": %3").arg(what, statementName(sql_), sqliteReason(db_, rc)));
}

// Parameter positions start at 1, unlike the columns of value(), which start at 0. Empty and Null
// both become SQL NULL.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone at the end of this
        // case, long before the statement is stepped.
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Cannot bind parameter %1 of").arg(index), rc);
}

// Keeps all 64 bits, whereas bind() sends numbers as doubles, which are exact for whole numbers
// only up to 2^53: 9007199254740993 would arrive as 9007199254740992.
void Statement::bindInteger(int index, long long value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Cannot bind parameter %1 of").arg(index), rc);
}

void Statement::bindAll(const Params &params)
{
    // This is the highest parameter number, so a named parameter used twice counts once. The check
    // matters because SQLite treats an unbound parameter as NULL without an error.
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (int(params.size()) != expected)
        throw DbError(QStringLiteral("\"%1\" takes %2 parameter(s); %3 given.")
                          .arg(statementName(sql_)).arg(expected).arg(params.size()));
    for (int i = 0; i < expected; ++i)
        bind(i + 1, params[size_t(i)]);
}

// True means a row is ready to read, false that the statement has finished; any other outcome
// throws.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(QStringLiteral("Cannot run"), rc);
}

void Statement::reset()
{
    // sqlite3_reset repeats the code of a failed step, which step() has
    // already reported; what matters here is that the statement can run again.
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the old values. After this each parameter is NULL until it is
    // bound again.
    const int rc = sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Cannot reset"), rc);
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
    // The type is asked before any value is read, since reading a column as text may convert it
    // and leave its reported type undefined.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
        return Variant(static_cast<long long>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt_, column));
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        // Must follow sqlite3_column_text: the byte count then belongs to the UTF-8 text just
        // produced. Blobs take this branch too and are read as UTF-8.
        const int n = sqlite3_column_bytes(stmt_, column);
        // An empty blob also yields a null pointer, so the error code has to tell it from a lack
        // of memory.
        if (!p && sqlite3_errcode(db_) == SQLITE_NOMEM)
            throw DbError(QStringLiteral("Out of memory reading a value of \"%1\".").arg(statementName(sql_)));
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

// Runs one statement of our own on a raw handle and throws on failure.
void runOwn(sqlite3 *db, const char *sql, const QString &what)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // sqlite3_exec may fail without setting a message, so the code's generic text stands in.
        // The text is copied before err is freed.
        const QString reason = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(what + reason);
    }
}

} // namespace

// Whatever was open is closed first, so after a failure the connection is closed, not back on the
// old file. The new handle stays local until the end, and each failure on the way closes it before
// throwing.
void Connection::open(const QString &path, Mode mode)
{
    close();
    state_->lastError.clear();
    const QString shown = QFileInfo(path).absoluteFilePath();
    try {
        const QFileInfo info(path);
        // SQLite without the CREATE flag refuses a missing file too, but with a
        // bare "unable to open"; the user needs to hear that the file is missing.
        if (!info.exists())
            throw DbError(QStringLiteral("The database file %1 does not exist.").arg(shown));
        if (!info.isFile())
            throw DbError(QStringLiteral("%1 is not a database file.").arg(shown));

        sqlite3 *db = nullptr;
        // NOMUTEX drops SQLite's own locking of the handle: the connection and its statements must
        // not be used by two threads at once.
        const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                          | SQLITE_OPEN_NOMUTEX;
        const QByteArray native = QFile::encodeName(path);
        int rc = sqlite3_open_v2(native.constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still returns a handle. It holds the reason, so that is read
            // first, and it must be closed all the same.
            const QString reason = sqliteReason(db, rc);
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(shown, reason));
        }
        sqlite3_extended_result_codes(db, 1);
        // The message is built by the caller before this runs, so sqliteReason() still sees an
        // open handle.
        auto closeOnThrow = [db](const QString &message) {
            sqlite3_close_v2(db);
            throw DbError(message);
        };
        rc = sqlite3_busy_timeout(db, BusyTimeoutMs);
        if (rc != SQLITE_OK)
            closeOnThrow(QStringLiteral("Cannot open the database %1: %2").arg(shown, sqliteReason(db, rc)));

        // The first read: a file that is no database, is damaged or stays locked
        // fails here, not at the first statement some window sends later.
        // quick_check reads every page once, which for our files is a few ms.
        {
            sqlite3_stmt *st = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
            QString result;
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(st);
                if (rc == SQLITE_ROW) {
                    result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                    rc = SQLITE_OK;
                }
            }
            const QString reason = rc == SQLITE_OK ? QString() : sqliteReason(db, rc);
            sqlite3_finalize(st);
            // Extended codes are switched on, so a lock may arrive as 261, whose low byte is 5,
            // SQLITE_BUSY.
            const int primary = rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                closeOnThrow(QStringLiteral("The database %1 is locked by another program: %2").arg(shown, reason));
            if (primary == SQLITE_NOTADB)
                closeOnThrow(QStringLiteral("%1 is not a database file: %2").arg(shown, reason));
            if (primary == SQLITE_CORRUPT)
                closeOnThrow(QStringLiteral("The database %1 is damaged: %2").arg(shown, reason));
            if (rc != SQLITE_OK)
                closeOnThrow(QStringLiteral("Cannot read the database %1: %2").arg(shown, reason));
            // Damage can show in two ways: as an error code, handled above, or as a row that
            // describes the first problem instead of saying ok.
            if (result != QStringLiteral("ok"))
                closeOnThrow(QStringLiteral("The database %1 is damaged: %2").arg(shown, result));
        }

        // Skipped for a read-only connection, which cannot change the file's journal mode.
        if (mode == Mode::ReadWrite) {
            // One file, never a -wal beside it: the compaction and the user's
            // copies take date.mdb alone.
            sqlite3_stmt *st = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
            QString journal;
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(st);
                if (rc == SQLITE_ROW) {
                    journal = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                    rc = SQLITE_OK;
                }
            }
            const QString reason = rc == SQLITE_OK ? QString() : sqliteReason(db, rc);
            sqlite3_finalize(st);
            if (rc != SQLITE_OK)
                closeOnThrow(QStringLiteral("Cannot set the journal of the database %1: %2").arg(shown, reason));
            if (journal.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
                closeOnThrow(QStringLiteral("Cannot set the journal of the database %1: it stays in %2 mode.")
                                 .arg(shown, journal));
        }

        // SQLite finds functions by name and argument count. With just one form registered, the
        // other would still use the built-in rounding. The replacement holds for this handle
        // alone.
        for (int args = 1; args <= 2; ++args) {
            rc = sqlite3_create_function_v2(db, "ROUND", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            sqlRound, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                closeOnThrow(QStringLiteral("Cannot register ROUND on the database %1: %2")
                                 .arg(shown, sqliteReason(db, rc)));
        }
        // Set last, so isOpen() turns true only for a file that passed all the steps above.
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
            throw DbError(QStringLiteral("Cannot begin a transaction: the database is not open."));
        // IMMEDIATE takes the write lock now, so a rival writer shows up here, after the busy
        // timeout, and not halfway through the changes. Transactions do not nest: a second BEGIN
        // fails.
        runOwn(state_->db, "BEGIN IMMEDIATE",
               QStringLiteral("Cannot begin a transaction on %1: ").arg(state_->path));
        return 0;
    });
}

void Connection::commit()
{
    remembering(*state_, [&] {
        if (!state_->db)
            throw DbError(QStringLiteral("Cannot commit: the database is not open."));
        runOwn(state_->db, "COMMIT", QStringLiteral("Cannot commit the changes to %1: ").arg(state_->path));
        return 0;
    });
}

void Connection::rollback()
{
    // Autocommit is on when no transaction is open, which also happens when SQLite has rolled back
    // by itself after a serious error; a ROLLBACK would then fail.
    if (!state_->db || sqlite3_get_autocommit(state_->db))
        return;
    char *err = nullptr;
    // A failure is noted in lastError and not thrown, since this runs from Transaction's
    // destructor, possibly while another exception is on its way.
    if (sqlite3_exec(state_->db, "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK)
        state_->lastError = QStringLiteral("Cannot roll back the changes to %1: %2")
                                .arg(state_->path, QString::fromUtf8(err ? err : "unknown error"));
    sqlite3_free(err);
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
