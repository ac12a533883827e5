#pragma once
// The rows a report prints: a list of rows in memory, each a map of column
// name to value in which names are found without regard to case.
#include "platform/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

class Recordset;

class ReportRow {
public:
    // Sets a column's value; a name that differs only in case replaces it.
    void set(const QString &column, const Variant &value);
    bool has(const QString &column) const;
    // Empty when the row has no such column.
    Variant value(const QString &column) const;

    // A column looked up in many rows, found by name in the first and by its
    // place after that: rows read together from one record set keep their
    // columns in one shared order, so the place found holds for all of them.
    class Field {
    public:
        explicit Field(const QString &column);

    private:
        friend class ReportRow;
        QString key_;                   // upper-cased
        const void *columns_ = nullptr; // the order the place was found in
        int place_ = -1;
    };
    // The column's value in this row; nullptr when the row has no such column.
    const Variant *find(Field &field) const;

private:
    friend struct ReportDataSource;
    struct Columns {
        QHash<QString, int> places;     // keyed by the upper-cased name
    };
    std::shared_ptr<const Columns> columns_;
    std::vector<Variant> values_;       // in the order of columns_
};

struct ReportDataSource {
    // The columns in their order. Bindings are checked against these; when it
    // is left empty the first row's columns count (and nothing is checked
    // when there are no rows either).
    QStringList columns;
    std::vector<ReportRow> rows;

    bool hasColumn(const QString &column) const;

    // Every row of an open record set, from the first whatever its current
    // position, which it leaves where it was. Throws DbError as the record set does.
    static ReportDataSource fromRecordset(Recordset &recordset);
};

} // namespace platform
