#pragma once
// A rule of the database's own that refuses some rows: a named CHECK
// constraint, which the program's connections obey (triggers never run on
// them). SQLite adds a constraint to a table only by making the table anew,
// so the table is rebuilt with the rule, its rows, its indexes and its key
// sequence. A write that breaks the rule then fails for real, and the
// program's reason names the rule ("... a refuzat modificarea (<name>)").
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// condition: an SQL expression over the table's columns that the rows already
// in it satisfy.
inline void addRefusingRule(platform::Connection &db, const QString &table, const QString &name,
                            const QString &condition)
{
    using platform::Variant;
    const QString ddl =
        db.scalar(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"), {Variant(table)})
            .text();
    ASSERT_FALSE(ddl.isEmpty()) << table.toStdString();
    QStringList indexes;
    platform::Recordset rs = db.query(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        {Variant(table)});
    for (; !rs.eof(); rs.moveNext())
        indexes << rs.field(QStringLiteral("sql")).text();
    const qsizetype end = ddl.lastIndexOf(QLatin1Char(')'));
    const QString rebuilt = ddl.left(end) + QStringLiteral(",\n  CONSTRAINT \"%1\" CHECK (%2)").arg(name, condition)
                            + ddl.mid(end);
    const QString old = table + QStringLiteral("_fara_regula");
    const bool sequence = ddl.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    const Variant seq = sequence ? db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                             {Variant(table)})
                                 : Variant::null();
    platform::Transaction t(db);
    db.execute(QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(table, old));
    db.execute(rebuilt);
    db.execute(QStringLiteral("INSERT INTO [%1] SELECT * FROM [%2]").arg(table, old));
    db.execute(QStringLiteral("DROP TABLE [%1]").arg(old));
    for (const QString &index : indexes)
        db.execute(index);
    if (seq.isNumber()) {
        db.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {Variant(table)});
        db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {Variant(table), seq});
    }
    t.commit();
}

} // namespace testsupport
