#include "shell/Compact_Database.h"

#include "platform/Database.h"
#include "shell/Setari_Conexiune.h"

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
