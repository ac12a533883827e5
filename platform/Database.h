#pragma once
// The database connection: one SQLite file, opened read/write or read-only.
//
// Errors: every failing call throws platform::DbError, whose message() is a
// Romanian sentence that names what failed (the file, the statement's first
// words, the column) and why, in words a declarant reads (SQLite's own English
// reasons are put into such words). The connection also keeps the last message
// in lastError(), so that a caller that catches broadly can still show the text.
//
// The program never creates a database: a missing file is an error, and the
// first read at open makes a damaged, foreign or locked file fail at once
// rather than at the first statement some window runs later. A file of 0
// bytes is no database either (SQLite would take it for an empty one).
//
// Every connection is opened defensive and without trust in the file's
// schema, and with views and triggers off: the delivered files have none, so
// a hostile file's own cannot run at all (an endless recursive trigger, one
// that fills the disk), and a default can neither call a function that is not
// harmless nor corrupt the file through the shadow tables, writable_schema or
// the journal mode. A query that names a view is refused.
//
// SQLite opens its files itself (the database, its journal, a -wal beside a
// foreign one): each is opened without waiting and kept only when it is a
// regular file (a folder for the sync of one), so that a FIFO in the place
// of any of them is refused instead of keeping the program waiting.
#include "platform/Variant.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Recordset;

class DbError : public std::runtime_error {
public:
    // Why a file could not be used, for a caller that explains it in words of
    // its own; Other for every failure that is not about the file itself.
    enum class Cause { Other, Missing, NotADatabase, Damaged, Locked, NoAccess };

    explicit DbError(const QString &message, Cause cause = Cause::Other, const QString &reason = QString());
    // A value that a column refused: message() says it of "Campul <field>",
    // about() of whatever the caller calls that column (a box, a grid column).
    // `predicate` continues the sentence after its subject.
    static DbError refusal(const QString &field, const QString &predicate);

    const QString &message() const { return message_; }
    Cause cause() const { return cause_; }
    // Why the database refused, without what was asked of it (no statement,
    // no file): the end of a sentence ("baza de date este blocata de alt
    // program"), for a caller that names the file in words of its own; empty
    // when the message is all there is.
    const QString &reason() const { return reason_; }
    // The column that refused a value; empty for any other failure.
    const QString &field() const { return field_; }
    // The refusal said of `subject`; message() for any other failure.
    QString about(const QString &subject) const;

private:
    QString message_;
    Cause cause_ = Cause::Other;
    QString reason_;
    QString field_;
    QString predicate_;
};

using Params = std::vector<Variant>;

// A prepared statement that finalizes itself. Parameters are positional ("?").
// Binding: Empty and Null as NULL, Text as TEXT, Number as REAL, so that an
// expression such as "? / 2" divides in floating point; a STRICT INTEGER
// column still takes a whole REAL losslessly. Binding a number as INTEGER is
// for callers that know the column wants it (bindInteger).
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);   // throws DbError
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const Variant &value);   // 1-based
    void bindInteger(int index, long long value);
    // Text already in UTF-8, bound where it stands: the bytes are not copied,
    // so they must stay as they are until the statement is reset or the
    // parameter is bound again. For a statement run many times with texts
    // the caller holds anyway.
    void bindTextView(int index, QByteArrayView utf8);
    void bindAll(const Params &params);
    // true when a row is ready, false when done; throws on failure.
    bool step();
    // Makes the statement ready to run again and clears its bindings; the code
    // of a failed step is not repeated here (step() has thrown it already).
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    Variant value(int column) const;              // NULL -> Null, INTEGER/REAL -> Number, TEXT -> Text
    // Origin of a result column (empty when it is an expression).
    QString originTable(int column) const;
    QString originColumn(int column) const;

    sqlite3_stmt *handle() const { return stmt_; }
    const QString &sql() const { return sql_; }

private:
    // `sentence` holds %1 for the statement's name and %2 for the reason.
    [[noreturn]] void fail(const QString &sentence, int rc) const;

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    QString sql_;
};

class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    Connection();
    ~Connection();                                // closes
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file; throws DbError when it is missing, is no
    // database (0 bytes included), is damaged or stays locked beyond the busy
    // timeout (~2 s); cause() tells which.
    // Read/write turns the file's journal to DELETE (never WAL). A file that
    // the system write-protects opens for reading; writes then fail with
    // "in baza de date nu se poate scrie". Registers our ROUND.
    void open(const QString &path, Mode mode = Mode::ReadWrite);
    // Closes the file. Record sets made on this connection keep their rows
    // but can no longer write. Never throws; safe when not open.
    void close();
    bool isOpen() const;
    QString path() const;
    Mode mode() const;

    // Runs a statement that returns no rows; returns the number of rows changed.
    // A text bound into a number column of a STRICT table is refused, not
    // converted: only the record sets convert typed values (see Recordset.h).
    int execute(const QString &sql, const Params &params = {});
    // Runs a query and reads all its rows into memory (see Recordset.h).
    Recordset query(const QString &sql, const Params &params = {});
    // The first column of the first row, or Null when there is no row.
    Variant scalar(const QString &sql, const Params &params = {});
    Statement prepare(const QString &sql);

    void begin();      // BEGIN IMMEDIATE: takes the write lock at once
    void commit();
    void rollback();   // never throws; a no-op outside a transaction
    bool inTransaction() const;

    long long lastInsertId() const;
    QString lastError() const;

    sqlite3 *handle() const;   // for the record sets; nullptr when closed

    struct State;
    // Shared with the record sets, so that one made on this connection can
    // tell that the connection was closed instead of using a dangling handle.
    std::shared_ptr<State> state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// Rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection &connection);   // begin()
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &connection_;
    bool done_ = false;
};

// Half-to-even rounding to `decimals` places, as our SQL ROUND does. The
// decision is taken on the value's 15-significant-digit decimal form, so 0.135
// (stored as 0.13500000000000000888) counts as the half it was typed as and
// gives 0.14, and 2.675 gives 2.68.
double roundHalfEven(double value, int decimals = 0);

} // namespace platform
