#pragma once
// A client-side record set: Connection::query() reads every row of the query
// into memory and finishes the statement at once, so no read lock stays on the
// file while a window holds its rows.
//
// Errors: every failing call throws platform::DbError (Database.h) with a
// message that names what failed; nothing fails silently.
//
// Position: like the platform's record sets, the current row is one of the
// rows, or BOF (before the first) or EOF (after the last). A new record set
// is on its first row, or at BOF and EOF together when it has no rows.
// field()/setField() at BOF or EOF throw. moveNext() at EOF and
// movePrevious() at BOF throw; moveFirst()/moveLast() on an empty record set
// leave it at BOF/EOF without failing.
//
// Writing: a record set is updatable when the query reads from one table that
// has an INTEGER PRIMARY KEY (every delivered table does: a hidden key that no
// window shows). The record set reads that key along with the query's columns
// even when the query does not name it (it adds the table's rowid to the
// select list), and hides it: fieldCount()/fieldName() and field() do not
// show it; key() gives it. Queries over several tables, with DISTINCT, GROUP
// BY or compound selects, and result columns that are expressions, are
// read-only; writing them throws.
//
// setField() checks the value against the column's declared type and size at
// once (a number column takes a number or a text that regionalNumber reads; a
// text column with CHECK(length(col) <= N) takes at most N characters; a
// Yes/No column, declared INTEGER with CHECK(col IN (0, -1)), stores any
// non-zero number as -1) and throws naming the column. update() writes the
// changed fields of the current row by its key; a key that no longer finds its
// row fails and touches nothing else, and the changes stay pending until
// cancelUpdate(). Every move (move*, setAbsolutePosition, find), addNew() and
// requery() first update() pending changes, as the platform does, and does
// not move when that fails; close() discards them.
//
// Write-back statements are prepared once per connection and reused.
#include "platform/Database.h"
#include "platform/Variant.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Recordset {
public:
    Recordset();   // closed: no rows, no connection
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    ~Recordset();

    // Equal to Connection::query(sql, params).
    static Recordset open(Connection &connection, const QString &sql, const Params &params = {});

    bool isOpen() const;
    void close();                 // drops rows and pending changes; never throws
    bool isUpdatable() const;
    QString table() const;        // the table written to; empty when read-only

    // Fields (the hidden key excluded), in the query's column order. The key
    // can still be read by its name (field("id")), never written.
    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString &name) const;     // without regard to case
    // The index of a field by its name, without regard to case: a caller that
    // reads the same fields on many rows looks each name up once and reads
    // by index. Throws on a name that is no field; the hidden key has none.
    int fieldIndex(const QString &name) const;
    Variant field(const QString &name) const;     // throws on unknown name or at BOF/EOF
    Variant field(int index) const;
    void setField(const QString &name, const Variant &value);
    void setField(int index, const Variant &value);
    // The current row's hidden key; nullopt for a row not yet stored.
    std::optional<long long> key() const;

    // Navigation.
    int recordCount() const;
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);          // relative; beyond either end gives BOF/EOF
    // 1-based number of the current row; 0 at BOF or EOF.
    int absolutePosition() const;
    void setAbsolutePosition(int position);   // 1..recordCount, else throws

    // Searches from the current row (inclusive) for the first row whose field
    // `column` begins with `prefix`, without regard to case, the prefix taken
    // literally (its '*', '%', '_' and quotes match only themselves; a caller
    // that had a criterion "[col] LIKE 'text*'" passes col and text, with no
    // quote doubling). forward: toward the last row, ending at EOF when none
    // matches; backward: toward the first row, ending at BOF. A Null field
    // matches no prefix; an empty prefix matches any other value. A number
    // field is compared by its number text. Returns whether a row was found.
    // Forward from BOF starts at the first row; forward from EOF (and
    // backward from BOF) finds nothing. The key's name may be searched too.
    bool find(const QString &column, const QString &prefix, bool forward = true);

    // Editing.
    // Appends a new row (empty fields) and makes it current; update() inserts it
    // and keeps its new key.
    void addNew();
    void update();
    void cancelUpdate();          // forgets pending changes; drops an unsaved new row
    bool editPending() const;
    // Deletes the current row from the table and the record set; the record
    // set is then on the next row (or EOF).
    void deleteCurrent();
    // Runs the query again; the position goes to the first row.
    void requery();

    struct Data;

private:
    explicit Recordset(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

} // namespace platform
