/*
 * Copies a record set into rows held in memory, taking the column names first and then walking the
 * cursor to EOF and putting it back, so that later lookups need only the copy.
 */
#include "platform/ReportDataSource.h"

#include "platform/Recordset.h"

namespace platform {

void ReportRow::set(const QString &column, const Variant &value)
{
    values_.insert(column.toUpper(), value);
}

bool ReportRow::has(const QString &column) const
{
    return values_.contains(column.toUpper());
}

Variant ReportRow::value(const QString &column) const
{
    // An absent column and a stored empty value can look alike here; has() tells them apart.
    return values_.value(column.toUpper());
}

bool ReportDataSource::hasColumn(const QString &column) const
{
    if (!columns.isEmpty())
        return columns.contains(column, Qt::CaseInsensitive);
    // With neither columns nor rows the answer is false.
    return !rows.empty() && rows.front().has(column);
}

ReportDataSource ReportDataSource::fromRecordset(Recordset &recordset)
{
    ReportDataSource source;
    const int fields = recordset.fieldCount();
    for (int i = 0; i < fields; ++i)
        source.columns << recordset.fieldName(i);
    if (recordset.recordCount() == 0)
        return source;

    // The report reads from the first row, but the caller's position (often
    // EOF after a totals pass) is left as it was.
    const bool atBof = recordset.bof();
    const bool atEof = recordset.eof();
    const int position = recordset.absolutePosition();
    recordset.moveFirst();
    while (!recordset.eof()) {
        ReportRow row;
        // Fields "Id" and "ID" share one entry, so the later value stays.
        for (int i = 0; i < fields; ++i)
            row.set(source.columns.at(i), recordset.field(i));
        source.rows.push_back(std::move(row));
        recordset.moveNext();
    }
    // The loop ends at EOF, so a caller who was there needs no move; BOF is reached by stepping
    // back from the first row.
    if (position > 0) {
        recordset.setAbsolutePosition(position);
    } else if (atBof && !atEof) {
        recordset.moveFirst();
        recordset.movePrevious();
    }
    return source;
}

} // namespace platform
