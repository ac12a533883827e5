/*
 * Runs one query, holds its whole result in memory and lets a caller walk it with a cursor,
 * reading and changing the current row. prepareShape() decides at open whether the rows can be
 * traced to one table with a numeric key; if not, the set stays readable but refuses writes.
 * read() then copies the rows. setField() converts values and parks them as pending changes, and
 * store() turns them into an INSERT or UPDATE by rowid. The cursor moves, addNew() and requery()
 * call store() before they leave the row, so a failed save keeps the cursor and the pending values
 * where they were.
 */
#include "platform/Recordset.h"

#include "platform/DatabaseState.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

// Any takes a value unchanged. Boolean is never declared as such: loadSchema() derives it from an
// Integer column whose CHECK admits just 0 and -1.
enum class ColumnType { Any, Integer, Boolean, Real, Text };

struct ColumnInfo {
    QString name;
    ColumnType type = ColumnType::Any;
    int maxLength = -1;   // characters; -1 when the table sets no limit
    bool notNull = false;
};

struct Field {
    QString name;        // as the query names it
    // Differs from the field's own index when the key sits among the columns, because the key is
    // not a field. With "SELECT rowid, Name ..." field 0 has resultColumn 1.
    int resultColumn;    // index in a stored row
    int schemaColumn;    // index in Data::schema; -1 for an expression or another table
};

// Makes a name usable as an SQL identifier whatever characters it holds, by doubling inner quotes:
// a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Key form for fieldByName. Insertion and lookup must both go through it, or a name that differs
// in case would not be found.
QString foldKey(const QString &name)
{
    return name.toCaseFolded();
}

// The order of the tests matters: a declared type that contains both INT and CHAR counts as
// Integer, since INT is tested first.
ColumnType typeFromDeclaration(const QString &declared)
{
    // SQLite's own affinity rules, so a table that is not STRICT reads the same.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return ColumnType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ColumnType::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")) || t == QLatin1String("ANY"))
        return ColumnType::Any;
    // Everything else lands here, REAL and DOUBLE as well as NUMERIC or DECIMAL(10,2), so such
    // columns accept fractions.
    return ColumnType::Real;
}

// The words of a statement outside its literals, quoted names and comments,
// upper-cased: enough to tell a plain one-table select from one that is not.
QStringList bareWords(const QString &sql)
{
    QStringList words;
    QString word;
    const int n = int(sql.size());
    auto flush = [&] {
        if (!word.isEmpty())
            words << word.toUpper();
        word.clear();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            flush();
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            // Stops on the closing mark, which the loop's own ++i then steps over. A doubled quote
            // needs no special case: 'it''s' is read as two literals side by side. An unclosed
            // literal simply runs to the end of the text.
            while (i < n && sql[i] != close)
                ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            flush();
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            flush();
            i += 2;
            while (i + 1 < n && !(sql[i] == QLatin1Char('*') && sql[i + 1] == QLatin1Char('/')))
                ++i;
            ++i;
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            word += c;
        else
            flush();
    }
    flush();
    return words;
}

// Counts a surrogate pair as one character, as SQLite's length() does, so convert() measures a
// text the same way as the table's CHECK. A letter followed by one emoji is 3 QChars but 2 here.
int codePoints(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

} // namespace

// All state of an open set. The shape (table, key, schema, fields) is fixed by prepareShape() at
// open; rows and pos change with reading and editing. adding implies editing, and while adding is
// set the new row is the last one in rows and the current one.
struct Recordset::Data {
    // Shared, so the state outlives the caller's Connection object; db() still checks that the
    // handle in it is open.
    std::shared_ptr<Connection::State> conn;
    QString sql;            // as the caller gave it
    QString effectiveSql;   // with the key added when the caller's select list lacks it
    // Kept after open because requery() binds them again.
    Params params;

    QString table;          // empty when read-only
    QString readOnlyReason;
    QString keyName;
    int keyColumn = -1;     // result column holding the key
    int resultColumns = 0;  // width of a stored row
    std::vector<ColumnInfo> schema;
    std::vector<Field> fields;
    QHash<QString, int> fieldByName;

    std::vector<std::vector<Variant>> rows;
    int pos = 0;            // -1 BOF, rows.size() EOF

    bool editing = false;
    bool adding = false;
    // Where cancelUpdate() puts the cursor back after dropping a new row.
    int positionBeforeAdd = 0;
    // Pending values by field index, already converted; `order` lists the
    // fields set, so a write-back names only those.
    struct Pending {
        std::vector<Variant> values;
        std::vector<char> set;
        std::vector<int> order;
        void put(int index, const Variant &v)
        {
            if (set.size() <= size_t(index)) {
                set.resize(size_t(index) + 1, 0);
                values.resize(size_t(index) + 1);
            }
            if (!set[size_t(index)])
                order.push_back(index);
            set[size_t(index)] = 1;
            values[size_t(index)] = v;
        }
        // The pointer is into values, so it is good until the next put() or clear(). Null means
        // the field has no pending value, which differs from a pending Null.
        const Variant *get(int index) const
        {
            return size_t(index) < set.size() && set[size_t(index)] ? &values[size_t(index)] : nullptr;
        }
        void clear()
        {
            for (int i : order) {
                set[size_t(i)] = 0;
                values[size_t(i)] = Variant();
            }
            order.clear();
        }
    } changes;
    // The statement text of each set of fields written back, so that a
    // write-back of the same fields is not built again.
    std::map<std::vector<int>, QString> updateSql;

    int count() const { return int(rows.size()); }
    bool onRow() const { return pos >= 0 && pos < count(); }

    // Leaves the message on the connection as well as in the exception, so both ways of learning
    // about the error agree.
    [[noreturn]] void fail(const QString &message) const
    {
        if (conn)
            conn->lastError = message;
        throw DbError(message);
    }
    // A failure that wraps another keeps its cause: a locked or damaged file
    // stays one for the caller that explains it.
    [[noreturn]] void failWith(const QString &message, const DbError &inner) const
    {
        if (conn)
            conn->lastError = message;
        throw DbError(message, inner.cause());
    }
    // A value the column refuses: the sentence goes on after the column's name.
    [[noreturn]] void failRefusal(const Field &field, const QString &predicate) const
    {
        DbError e = DbError::refusal(field.name, predicate);
        if (conn)
            conn->lastError = e.message();
        throw e;
    }

    // `what` says what cannot be done ("Randul nu poate fi salvat").
    sqlite3 *db(const QString &what) const
    {
        if (!conn || !conn->db)
            fail(what + QStringLiteral(": legatura cu baza de date este inchisa."));
        return conn->db;
    }

    // -1 when no field has the name.
    int findField(const QString &name) const
    {
        const auto it = fieldByName.constFind(foldKey(name));
        return it == fieldByName.constEnd() ? -1 : it.value();
    }
    [[noreturn]] void unknownField(const QString &name) const
    {
        fail(QStringLiteral("Setul de inregistrari nu are campul %1.").arg(name));
    }
    bool isKeyName(const QString &name) const
    {
        return !keyName.isEmpty() && name.compare(keyName, Qt::CaseInsensitive) == 0;
    }

    // Callers test onRow() first: the message is built only on failure.
    // `what` says what cannot be done ("Campul x nu poate fi citit").
    [[noreturn]] void noRow(const QString &what) const
    {
        fail(what + QStringLiteral(": nu exista un rand curent (setul de inregistrari este %1).")
                        .arg(pos < 0 || rows.empty() ? QStringLiteral("inaintea primului rand")
                                                     : QStringLiteral("dupa ultimul rand")));
    }

    // Empty when the set is read-only, when the cursor is on no row, and for a new row not yet
    // inserted, whose key cell is still Null.
    std::optional<long long> currentKey() const
    {
        if (!onRow() || keyColumn < 0)
            return std::nullopt;
        const Variant &k = rows[size_t(pos)][size_t(keyColumn)];
        if (!k.isNumber())
            return std::nullopt;
        return static_cast<long long>(k.number());
    }

    void loadSchema(sqlite3 *db);
    void read();
    void prepareShape();
    Variant convert(const Field &field, const Variant &value) const;
    void bindFor(Statement &st, int index, const Field &field, const Variant &value) const;
    void store();
};

// Reads the declared types, NOT NULL and the size and Yes/No checks of the table.
void Recordset::Data::loadSchema(sqlite3 *db)
{
    schema.clear();
    keyName.clear();
    {
        Statement st(db, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
        st.bind(1, Variant(table));
        int pkCount = 0;
        QString pkName;
        QString pkType;
        while (st.step()) {
            ColumnInfo c;
            c.name = st.value(0).text();
            c.type = typeFromDeclaration(st.value(1).text());
            c.notNull = st.value(2).number() != 0;
            // The pk column is 0 for ordinary columns and the 1-based place in the key otherwise,
            // so a two-column key gives pkCount 2 and leaves keyName empty.
            if (st.value(3).number() != 0) {
                ++pkCount;
                pkName = c.name;
                pkType = st.value(1).text();
            }
            schema.push_back(c);
        }
        // Only an INTEGER PRIMARY KEY is the rowid itself, the key we write by.
        if (pkCount == 1 && pkType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            keyName = pkName;
    }
    Statement st(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind(1, Variant(table));
    const QString ddl = st.step() ? st.value(0).text() : QString();
    // CHECK (length("Nume") <= 50) gives the column Nume a maxLength of 50. A check written in
    // another form is not recognised here and is left for SQLite to enforce when the row is
    // written.
    static const QRegularExpression lengthCheck(
        QStringLiteral(R"(CHECK\s*\(\s*length\s*\(\s*["\[`]?(\w+)["\]`]?\s*\)\s*<=\s*(\d+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    // Matches CHECK (Activ IN (0, -1)) and the same pair in reverse order, with or without quotes
    // around the name.
    static const QRegularExpression yesNoCheck(
        QStringLiteral(R"(CHECK\s*\(\s*["\[`]?(\w+)["\]`]?\s+IN\s*\(\s*(?:0\s*,\s*-\s*1|-\s*1\s*,\s*0)\s*\)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    auto column = [&](const QString &name) -> ColumnInfo * {
        for (ColumnInfo &c : schema)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };
    for (auto it = lengthCheck.globalMatch(ddl); it.hasNext();) {
        const auto m = it.next();
        if (ColumnInfo *c = column(m.captured(1)))
            c->maxLength = m.captured(2).toInt();
    }
    for (auto it = yesNoCheck.globalMatch(ddl); it.hasNext();) {
        const auto m = it.next();
        // A column of another type with the same check keeps its type.
        if (ColumnInfo *c = column(m.captured(1)); c && c->type == ColumnType::Integer)
            c->type = ColumnType::Boolean;
    }
}

// Works out which table the rows come from, adds its key to the select list
// when the query does not name it, and lays out the visible fields.
void Recordset::Data::prepareShape()
{
    sqlite3 *handle = db(QStringLiteral("Interogarea nu poate rula"));
    table.clear();
    readOnlyReason.clear();
    keyColumn = -1;
    effectiveSql = sql;
    fields.clear();
    fieldByName.clear();

    Statement probe(handle, sql);
    QStringList origins;
    for (int i = 0; i < probe.columnCount(); ++i) {
        const QString t = probe.originTable(i);
        // Expressions have no origin table and are skipped, so "SELECT Name, 1+1 FROM T" still
        // counts as reading from one table.
        if (!t.isEmpty() && !origins.contains(t, Qt::CaseInsensitive))
            origins << t;
    }
    const QStringList words = bareWords(sql);
    // In these shapes a result row need not stand for exactly one table row, so writing back by
    // rowid would have no clear target. Origins alone do not show it: SELECT DISTINCT Name FROM T
    // has a single origin too.
    static const QStringList notPlain = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"), QStringLiteral("UNION"),
                                         QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("JOIN"),
                                         QStringLiteral("WITH")};
    bool plain = !words.isEmpty() && words.first() == QLatin1String("SELECT");
    for (const QString &w : notPlain)
        plain = plain && !words.contains(w);

    if (!plain)
        readOnlyReason = QStringLiteral("interogarea nu este o citire simpla dintr-un singur tabel");
    else if (origins.size() != 1)
        readOnlyReason = origins.isEmpty() ? QStringLiteral("interogarea nu citeste niciun camp al unui tabel")
                                           : QStringLiteral("interogarea citeste din mai multe tabele");
    else {
        table = origins.first();
        loadSchema(handle);
        if (keyName.isEmpty())
            readOnlyReason = QStringLiteral("tabelul %1 nu are o cheie numerica").arg(table);
    }

    if (readOnlyReason.isEmpty()) {
        for (int i = 0; i < probe.columnCount(); ++i) {
            if (probe.originTable(i).compare(table, Qt::CaseInsensitive) == 0
                && probe.originColumn(i).compare(keyName, Qt::CaseInsensitive) == 0) {
                keyColumn = i;
                break;
            }
        }
        // Example: "SELECT Name FROM T" becomes "SELECT rowid, Name FROM T". keyColumn is then 0
        // and Name, at result column 1, is field 0, so the caller never sees the added column.
        if (keyColumn < 0) {
            // The caller's query does not read the key: read it in front of the
            // caller's columns. "rowid" rather than the key's name, so a table
            // alias in the FROM clause does not matter.
            static const QRegularExpression leadingSelect(QStringLiteral(R"(^\s*SELECT\s)"),
                                                          QRegularExpression::CaseInsensitiveOption);
            const auto m = leadingSelect.match(sql);
            if (m.hasMatch()) {
                const QString candidate = sql.left(int(m.capturedEnd())) + QStringLiteral("rowid, ")
                                          + sql.mid(int(m.capturedEnd()));
                try {
                    Statement withKey(handle, candidate);
                    // Confirms that the added column really comes from the table to be written
                    // before it is trusted as the key.
                    if (withKey.originTable(0).compare(table, Qt::CaseInsensitive) == 0) {
                        effectiveSql = candidate;
                        keyColumn = 0;
                    }
                } catch (const DbError &) {
                    // A query shape that takes no rowid (a subquery in FROM): read-only.
                }
            }
            if (keyColumn < 0)
                readOnlyReason = QStringLiteral("interogarea nu poate citi cheia tabelului %1").arg(table);
        }
    }
    // From here on an empty table name is the mark of a read-only set, which isUpdatable(),
    // setField(), addNew() and deleteCurrent() test. The reason is kept for their messages.
    if (!readOnlyReason.isEmpty()) {
        table.clear();
        keyColumn = -1;
        effectiveSql = sql;
    }

    // Compiled again because effectiveSql may have one column more than the probe.
    Statement shaped(handle, effectiveSql);
    resultColumns = shaped.columnCount();
    for (int i = 0; i < shaped.columnCount(); ++i) {
        // The key is left out of the fields, so it cannot be reached by index or written; field()
        // answers for it by name.
        if (i == keyColumn)
            continue;
        int schemaColumn = -1;
        if (!table.isEmpty() && shaped.originTable(i).compare(table, Qt::CaseInsensitive) == 0) {
            const QString origin = shaped.originColumn(i);
            if (origin.compare(keyName, Qt::CaseInsensitive) == 0)
                continue;   // the key read a second time, by "*" beside a named key
            for (size_t c = 0; c < schema.size(); ++c)
                if (schema[c].name.compare(origin, Qt::CaseInsensitive) == 0)
                    schemaColumn = int(c);
        }
        const int index = int(fields.size());
        fields.push_back({shaped.columnName(i), i, schemaColumn});
        const QString k = foldKey(shaped.columnName(i));
        // When two columns share a name, the first one answers to it; the later one can be reached
        // by index alone.
        if (!fieldByName.contains(k))
            fieldByName.insert(k, index);
    }
}

// Binds the saved parameters and copies the whole result, so moving the cursor later runs no
// query. The SQL is effectiveSql, which matches the column numbers stored in fields.
void Recordset::Data::read()
{
    Statement st(db(QStringLiteral("Interogarea nu poate rula")), effectiveSql);
    st.bindAll(params);
    rows.clear();
    const int columns = st.columnCount();
    while (st.step()) {
        std::vector<Variant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(st.value(c));
        rows.push_back(std::move(row));
    }
    // Also used for an empty result: onRow() is then false, and eof() and bof() are both true
    // because they test for empty rows first.
    pos = 0;
}

// The value as the column will hold it, or a failure naming the column.
Variant Recordset::Data::convert(const Field &field, const Variant &value) const
{
    const ColumnInfo &c = schema[size_t(field.schemaColumn)];
    // Empty and Null are stored alike, as Null. This comes before the type switch, so the cases
    // below deal with actual numbers or texts.
    if (value.isEmpty() || value.isNull()) {
        if (c.notNull)
            failRefusal(field, QStringLiteral(" trebuie sa aiba o valoare."));
        return Variant::null();
    }
    switch (c.type) {
    case ColumnType::Any:
        return value;
    case ColumnType::Text: {
        const Variant text = value.isText() ? value : Variant(numberText(value.number()));
        const int length = codePoints(text.text());
        if (c.maxLength >= 0 && length > c.maxLength)
            failRefusal(field, QStringLiteral(" poate avea cel mult %1; textul dat are %2.")
                                   .arg(countOf(c.maxLength, "caracter", "caractere"),
                                        countOf(length, "caracter", "caractere")));
        return text;
    }
    case ColumnType::Real:
    case ColumnType::Integer:
    case ColumnType::Boolean: {
        std::optional<double> number;
        if (value.isNumber())
            number = value.number();
        else
            number = regionalNumber(value.text());
        // Text that does not parse leaves number unset; infinities and NaN are turned away as
        // well, since rounding and the integer cast in bindFor() need a finite value.
        if (!number || !std::isfinite(*number))
            failRefusal(field, QStringLiteral(" primeste un numar; \"%1\" nu este un numar.").arg(value.text()));
        if (c.type == ColumnType::Real)
            return Variant(*number);
        if (c.type == ColumnType::Boolean)
            return Variant(*number != 0.0);   // any non-zero value is True, stored as -1
        // A whole-number column rounds, half to even, as every conversion to a
        // whole number in this program does.
        const double whole = roundHalfEven(*number, 0);
        // The bound lies below 2^53, up to which a double holds whole numbers exactly, so
        // bindFor() can cast the result to long long without changing it.
        if (std::fabs(whole) > 9.0e15)
            failRefusal(field, QStringLiteral(" primeste un numar intreg; %1 este prea mare.").arg(numberText(*number)));
        return Variant(whole);
    }
    }
    return value;
}

// Whole-number and Boolean columns are bound as SQLite integers although Variant hands the number
// out as a floating value. Null and text go through the general bind.
void Recordset::Data::bindFor(Statement &st, int index, const Field &field, const Variant &value) const
{
    const ColumnType t = schema[size_t(field.schemaColumn)].type;
    if (value.isNumber() && (t == ColumnType::Integer || t == ColumnType::Boolean))
        st.bindInteger(index, static_cast<long long>(value.number()));
    else
        st.bind(index, value);
}

// Writes the pending changes of the current row (an INSERT for a new row).
void Recordset::Data::store()
{
    if (!editing)
        return;
    sqlite3 *handle = db(QStringLiteral("Randul nu poate fi salvat"));
    std::vector<int> order = changes.order;
    // Sorted so that the order of the setField() calls does not matter: setting field 3 then 1, or
    // 1 then 3, gives {1, 3} and shares one UPDATE text.
    std::sort(order.begin(), order.end());
    // The pointers refer into fields, which does not change after open. Columns and bound values
    // are both taken from this list in order, which keeps the question marks and the values in
    // step.
    std::vector<std::pair<const Field *, Variant>> written;
    written.reserve(order.size());
    for (int index : order)
        written.emplace_back(&fields[size_t(index)], *changes.get(index));

    if (adding) {
        QStringList names;
        QStringList marks;
        for (const auto &w : written) {
            names << quoted(schema[size_t(w.first->schemaColumn)].name);
            marks << QStringLiteral("?");
        }
        // A new row with no field set still needs valid SQL, and an empty column list is not,
        // hence DEFAULT VALUES.
        const QString insert = names.isEmpty()
                                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(quoted(table), names.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", ")));
        try {
            const auto st = conn->cachedStatement(insert);
            for (size_t i = 0; i < written.size(); ++i)
                bindFor(*st, int(i) + 1, *written[i].first, written[i].second);
            st->step();
        } catch (const DbError &e) {
            failWith(QStringLiteral("Randul nou nu a fost adaugat in tabelul %1: %2").arg(table, e.message()), e);
        }
        // Taken before another statement can run on the connection. Storing it in the row gives
        // the row its key, so a later edit or delete can find it.
        const long long key = sqlite3_last_insert_rowid(handle);
        std::vector<Variant> &row = rows[size_t(pos)];
        row[size_t(keyColumn)] = Variant(key);
        // Read the stored row back, so defaults the table gives show as stored.
        QStringList columns;
        std::vector<const Field *> reread;
        // Expressions are left out: they have no column to select, and their cells in the new row
        // stay Null until requery().
        for (const Field &f : fields) {
            if (f.schemaColumn >= 0) {
                columns << quoted(schema[size_t(f.schemaColumn)].name);
                reread.push_back(&f);
            }
        }
        if (!columns.isEmpty()) {
            try {
                const auto st = conn->cachedStatement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                          .arg(columns.join(QStringLiteral(", ")), quoted(table)));
                st->bindInteger(1, key);
                if (st->step())
                    for (size_t i = 0; i < reread.size(); ++i)
                        row[size_t(reread[i]->resultColumn)] = st->value(int(i));
            } catch (const DbError &e) {
                // The row is stored; only its echo failed.
                for (const auto &w : written)
                    row[size_t(w.first->resultColumn)] = w.second;
                if (conn)
                    conn->lastError = e.message();
            }
        }
    } else {
        const std::optional<long long> key = currentKey();
        if (!key)
            fail(QStringLiteral("Randul din tabelul %1 nu poate fi salvat: nu are cheie.").arg(table));
        if (!written.empty()) {
            QString &sql = updateSql[order];
            if (sql.isEmpty()) {
                QStringList sets;
                for (const auto &w : written)
                    sets << quoted(schema[size_t(w.first->schemaColumn)].name) + QStringLiteral(" = ?");
                sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(table), sets.join(QStringLiteral(", ")));
            }
            int changed = 0;
            try {
                const auto st = conn->cachedStatement(sql);
                int i = 1;
                for (const auto &w : written)
                    bindFor(*st, i++, *w.first, w.second);
                // After the loop i is one past the last field, which is the rowid's place: with
                // two fields set it is 3.
                st->bindInteger(i, *key);
                st->step();
                changed = sqlite3_changes(handle);
            } catch (const DbError &e) {
                failWith(QStringLiteral("Randul din tabelul %1 nu a fost salvat: %2").arg(table, e.message()), e);
            }
            // Never another row in its place: a row deleted meanwhile is an error.
            if (changed == 0)
                fail(QStringLiteral("Randul din tabelul %1 nu mai exista in baza de date (a fost sters intre timp); "
                                    "modificarile nu au fost salvate.")
                         .arg(table));
            // The copy in memory changes after the database has accepted the row, so a failed
            // UPDATE leaves the old values there.
            std::vector<Variant> &row = rows[size_t(pos)];
            for (const auto &w : written)
                row[size_t(w.first->resultColumn)] = w.second;
        }
    }
    // Reached when the write has succeeded; this ends the edit for both INSERT and UPDATE.
    editing = false;
    adding = false;
    changes.clear();
}

// ---- Recordset ----------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Data> data) : d_(std::move(data)) {}
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;
// Defaulted here and not inline because destroying unique_ptr<Data> needs the full definition of
// Data.
Recordset::~Recordset() = default;

// The Recordset is built last, so a failure in either step throws and leaves no half-open set. The
// rethrow keeps the original exception with its cause.
Recordset Recordset::open(Connection &connection, const QString &sql, const Params &params)
{
    auto d = std::make_unique<Data>();
    d->conn = connection.state();
    d->sql = sql;
    d->params = params;
    try {
        d->prepareShape();
        d->read();
    } catch (const DbError &e) {
        d->conn->lastError = e.message();
        throw;
    }
    return Recordset(std::move(d));
}

bool Recordset::isOpen() const
{
    return d_ != nullptr;
}

// Pending changes are dropped, not saved; call update() first to keep them. Closing twice is
// harmless.
void Recordset::close()
{
    d_.reset();
}

namespace {
// Throws directly because a closed set has no Data and so no connection on which to record the
// message.
[[noreturn]] void closedRecordset()
{
    throw DbError(QStringLiteral("Setul de inregistrari este inchis."));
}
} // namespace

#define REQUIRE_OPEN() \
    if (!d_)           \
    closedRecordset()

bool Recordset::isUpdatable() const
{
    return d_ && !d_->table.isEmpty();
}

QString Recordset::table() const
{
    return d_ ? d_->table : QString();
}

int Recordset::fieldCount() const
{
    return d_ ? int(d_->fields.size()) : 0;
}

QString Recordset::fieldName(int index) const
{
    REQUIRE_OPEN();
    if (index < 0 || index >= fieldCount())
        d_->fail(QStringLiteral("Setul de inregistrari nu are campul cu numarul %1.").arg(index));
    return d_->fields[size_t(index)].name;
}

bool Recordset::hasField(const QString &name) const
{
    if (!d_)
        return false;
    return d_->findField(name) >= 0 || d_->isKeyName(name);
}

int Recordset::fieldIndex(const QString &name) const
{
    REQUIRE_OPEN();
    const int index = d_->findField(name);
    if (index < 0)
        d_->unknownField(name);
    return index;
}

// Fields come first; the key is looked for afterwards, which makes it readable by name even when
// the caller's query did not select it.
Variant Recordset::field(const QString &name) const
{
    REQUIRE_OPEN();
    const int index = d_->findField(name);
    if (index >= 0)
        return field(index);
    if (d_->keyColumn >= 0 && d_->isKeyName(name)) {
        if (!d_->onRow())
            d_->noRow(QStringLiteral("Campul %1 nu poate fi citit").arg(name));
        const auto k = key();
        return k ? Variant(*k) : Variant::null();
    }
    d_->unknownField(name);
}

Variant Recordset::field(int index) const
{
    REQUIRE_OPEN();
    if (index < 0 || index >= fieldCount())
        d_->fail(QStringLiteral("Setul de inregistrari nu are campul cu numarul %1.").arg(index));
    const Field &f = d_->fields[size_t(index)];
    if (!d_->onRow())
        d_->noRow(QStringLiteral("Campul %1 nu poate fi citit").arg(f.name));
    // A pending value hides the stored one, so the caller reads back what was set, already
    // converted: 2.5 put in a whole-number column reads as 2.
    if (d_->editing) {
        if (const Variant *pending = d_->changes.get(index))
            return *pending;
    }
    return d_->rows[size_t(d_->pos)][size_t(f.resultColumn)];
}

void Recordset::setField(const QString &name, const Variant &value)
{
    REQUIRE_OPEN();
    const int index = d_->findField(name);
    if (index < 0) {
        if (d_->isKeyName(name))
            d_->fail(QStringLiteral("Campul %1 este cheia tabelului si nu se scrie niciodata.").arg(name));
        d_->unknownField(name);
    }
    setField(index, value);
}

void Recordset::setField(int index, const Variant &value)
{
    REQUIRE_OPEN();
    if (index < 0 || index >= fieldCount())
        d_->fail(QStringLiteral("Setul de inregistrari nu are campul cu numarul %1.").arg(index));
    const Field &f = d_->fields[size_t(index)];
    if (d_->table.isEmpty())
        d_->fail(QStringLiteral("Campul %1 nu poate fi scris: %2.").arg(f.name, d_->readOnlyReason));
    if (f.schemaColumn < 0)
        d_->fail(QStringLiteral("Campul %1 este calculat de interogare si nu poate fi scris.").arg(f.name));
    if (!d_->onRow())
        d_->noRow(QStringLiteral("Campul %1 nu poate fi scris").arg(f.name));
    // Converted before any state changes: a refused value neither starts an edit nor disturbs what
    // is already pending.
    const Variant converted = d_->convert(f, value);
    d_->editing = true;
    d_->changes.put(index, converted);
}

std::optional<long long> Recordset::key() const
{
    return d_ ? d_->currentKey() : std::nullopt;
}

// Counts a new row as soon as addNew() has made it, before it is saved.
int Recordset::recordCount() const
{
    return d_ ? d_->count() : 0;
}

bool Recordset::eof() const
{
    return !d_ || d_->rows.empty() || d_->pos >= d_->count();
}

bool Recordset::bof() const
{
    return !d_ || d_->rows.empty() || d_->pos < 0;
}

void Recordset::moveFirst()
{
    REQUIRE_OPEN();
    d_->store();
    d_->pos = 0;
}

void Recordset::moveLast()
{
    REQUIRE_OPEN();
    d_->store();
    d_->pos = d_->rows.empty() ? 0 : d_->count() - 1;
}

// Stepping off the last row is allowed and gives the end position; a further call from there
// fails. From before the first row it goes to row 0.
void Recordset::moveNext()
{
    REQUIRE_OPEN();
    if (eof())
        d_->fail(QStringLiteral("Nu se poate trece la randul urmator: setul de inregistrari este dupa ultimul rand."));
    d_->store();
    ++d_->pos;
}

void Recordset::movePrevious()
{
    REQUIRE_OPEN();
    if (bof())
        d_->fail(QStringLiteral("Nu se poate trece la randul anterior: setul de inregistrari este inaintea primului "
                                "rand."));
    d_->store();
    --d_->pos;
}

// Overshooting is not an error: with 5 rows and pos 3, move(10) aims at 13 and stops at 5, the end
// position. Unlike the other moves, move(0) does not save a pending edit.
void Recordset::move(int rows)
{
    REQUIRE_OPEN();
    if (rows == 0)
        return;
    if ((rows > 0 && eof()) || (rows < 0 && bof()))
        d_->fail(QStringLiteral("Nu se poate trece cu %1 randuri mai departe: setul de inregistrari este %2.")
                     .arg(rows)
                     .arg(rows > 0 ? QStringLiteral("dupa ultimul rand") : QStringLiteral("inaintea primului rand")));
    d_->store();
    // Widened so that a very large step cannot overflow int before it is clamped.
    const long long target = static_cast<long long>(d_->pos) + rows;
    if (target < 0)
        d_->pos = -1;
    else if (target >= d_->count())
        d_->pos = d_->count();
    else
        d_->pos = int(target);
}

int Recordset::absolutePosition() const
{
    return d_ && d_->onRow() ? d_->pos + 1 : 0;
}

// Positions are 1-based for the caller and 0-based in pos. The range is checked first, so a bad
// number saves nothing.
void Recordset::setAbsolutePosition(int position)
{
    REQUIRE_OPEN();
    if (position < 1 || position > d_->count())
        d_->fail(QStringLiteral("Setul de inregistrari nu are randul cu numarul %1.").arg(position));
    d_->store();
    d_->pos = position - 1;
}

// The search starts on the current row itself, so to find the next match the caller must move off
// the last one first. A failed search leaves the cursor past the end when going forward, or before
// the first row when going back.
bool Recordset::find(const QString &column, const QString &prefix, bool forward)
{
    REQUIRE_OPEN();
    const int index = d_->findField(column);
    // Starts as the key's column, so the key can be searched by name although it is not a field.
    int resultColumn = d_->keyColumn;
    if (index >= 0)
        resultColumn = d_->fields[size_t(index)].resultColumn;
    else if (d_->keyColumn < 0 || !d_->isKeyName(column))
        d_->unknownField(column);
    const int n = d_->count();
    if ((forward && d_->pos >= n) || (!forward && d_->pos < 0) || n == 0)
        return false;
    // matches() reads the stored rows, not the pending values, so the edit has to be saved before
    // searching.
    d_->store();
    // The text is compared as it stands: no character of it is a wildcard.
    const auto matches = [&](int row) {
        const Variant &v = d_->rows[size_t(row)][size_t(resultColumn)];
        if (v.isNull() || v.isEmpty())
            return false;
        return v.text().startsWith(prefix, Qt::CaseInsensitive);
    };
    if (forward) {
        // The clamp lets a forward search from before the first row begin at row 0; the backward
        // loop likewise begins at the last row when the cursor is past the end.
        for (int r = std::max(d_->pos, 0); r < n; ++r) {
            if (matches(r)) {
                d_->pos = r;
                return true;
            }
        }
        d_->pos = n;
    } else {
        for (int r = std::min(d_->pos, n - 1); r >= 0; --r) {
            if (matches(r)) {
                d_->pos = r;
                return true;
            }
        }
        d_->pos = -1;
    }
    return false;
}

void Recordset::addNew()
{
    REQUIRE_OPEN();
    if (d_->table.isEmpty())
        d_->fail(QStringLiteral("Nu se poate adauga un rand: %1.").arg(d_->readOnlyReason));
    // Saves an edit in progress first. If that fails, no row has been added yet.
    d_->store();
    const size_t columns = size_t(d_->resultColumns);
    d_->positionBeforeAdd = d_->pos;
    // As wide as a stored row, key included. The key cell stays Null until the INSERT, and nothing
    // reaches the database before store().
    d_->rows.emplace_back(columns, Variant::null());
    d_->pos = d_->count() - 1;
    d_->editing = true;
    d_->adding = true;
    d_->changes.clear();
}

void Recordset::update()
{
    REQUIRE_OPEN();
    d_->store();
}

// Never throws for a closed set or when nothing is pending. For an edited row, dropping the
// changes is enough, since rows still holds the old values.
void Recordset::cancelUpdate()
{
    if (!d_ || !d_->editing)
        return;
    if (d_->adding) {
        // The new row is the last one: addNew() appends it, and moving away saves it first.
        d_->rows.pop_back();
        d_->pos = std::min(d_->positionBeforeAdd, d_->count());
    }
    d_->editing = false;
    d_->adding = false;
    d_->changes.clear();
}

bool Recordset::editPending() const
{
    return d_ && d_->editing;
}

void Recordset::deleteCurrent()
{
    REQUIRE_OPEN();
    if (d_->table.isEmpty())
        d_->fail(QStringLiteral("Randul nu poate fi sters: %1.").arg(d_->readOnlyReason));
    if (!d_->onRow())
        d_->noRow(QStringLiteral("Randul nu poate fi sters"));
    // A row not yet inserted exists in memory alone, so deleting it is the same as cancelling it,
    // and the cursor returns to where it was before addNew().
    if (d_->adding) {
        cancelUpdate();
        return;
    }
    // Changes to a row about to be deleted are discarded rather than saved first.
    d_->editing = false;
    d_->changes.clear();
    const std::optional<long long> key = d_->currentKey();
    if (!key)
        d_->fail(QStringLiteral("Randul din tabelul %1 nu poate fi sters: nu are cheie.").arg(d_->table));
    sqlite3 *handle = d_->db(QStringLiteral("Randul nu poate fi sters"));
    int changed = 0;
    try {
        Statement st(handle, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(d_->table)));
        st.bindInteger(1, *key);
        st.step();
        changed = sqlite3_changes(handle);
    } catch (const DbError &e) {
        d_->failWith(QStringLiteral("Randul din tabelul %1 nu a fost sters: %2").arg(d_->table, e.message()), e);
    }
    if (changed == 0)
        d_->fail(QStringLiteral("Randul din tabelul %1 nu mai exista in baza de date (a fost sters intre timp).")
                     .arg(d_->table));
    // pos is not moved, so it now names the row that followed. With 3 rows, deleting at pos 1
    // leaves the old third row current; deleting the last row leaves the cursor at the end.
    d_->rows.erase(d_->rows.begin() + d_->pos);
}

// Runs the same SQL with the same parameters and returns to the first row. The table, key and
// field layout found at open are reused, not worked out again.
void Recordset::requery()
{
    REQUIRE_OPEN();
    d_->store();
    try {
        d_->read();
    } catch (const DbError &e) {
        d_->failWith(e.message(), e);
    }
}

} // namespace platform
