#include "platform/ReportDataSource.h"

#include "platform/Recordset.h"

namespace platform {

void ReportRow::set(const QString &column, const Variant &value)
{
    const QString key = column.toUpper();
    if (columns_) {
        if (const auto it = columns_->places.constFind(key); it != columns_->places.cend()) {
            values_[std::size_t(*it)] = value;
            return;
        }
    }
    // A new column: rows that shared the old order keep it.
    auto columns = columns_ ? std::make_shared<Columns>(*columns_) : std::make_shared<Columns>();
    columns->places.insert(key, int(values_.size()));
    values_.push_back(value);
    columns_ = std::move(columns);
}

bool ReportRow::has(const QString &column) const
{
    return columns_ && columns_->places.contains(column.toUpper());
}

Variant ReportRow::value(const QString &column) const
{
    if (!columns_)
        return {};
    const int place = columns_->places.value(column.toUpper(), -1);
    return place < 0 ? Variant() : values_[std::size_t(place)];
}

ReportRow::Field::Field(const QString &column) : key_(column.toUpper()) {}

const Variant *ReportRow::find(Field &field) const
{
    if (!columns_)
        return nullptr;
    if (field.columns_ != columns_.get()) {
        field.columns_ = columns_.get();
        field.place_ = columns_->places.value(field.key_, -1);
    }
    return field.place_ < 0 ? nullptr : &values_[std::size_t(field.place_)];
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
    auto columns = std::make_shared<ReportRow::Columns>();
    for (int i = 0; i < fields; ++i) {
        source.columns << recordset.fieldName(i);
        // A name that differs only in case from an earlier one stands for it,
        // as a lookup by name has always found the last value set.
        columns->places.insert(source.columns.back().toUpper(), i);
    }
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
        row.columns_ = columns;
        row.values_.reserve(std::size_t(fields));
        for (int i = 0; i < fields; ++i)
            row.values_.push_back(recordset.field(i));
        source.rows.push_back(std::move(row));
        recordset.moveNext();
    }
    if (position > 0) {
        recordset.setAbsolutePosition(position);
    } else if (atBof && !atEof) {
        recordset.moveFirst();
        recordset.movePrevious();
    }
    return source;
}

} // namespace platform
