/*
 * Opens the settings database for lookups by name in any letter case and supplies the matching
 * query. deschide has to run first on a connection, since the query calls UCASE, which SQLite
 * knows only where it was registered.
 */
#include "common/Setari_Conexiune.h"

#include "common/Setari_Valori.h"
#include "platform/ProgramFolder.h"

#include <sqlite3.h>

namespace {

void sqlUcase(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A NULL nume stays NULL, so the comparison never selects that row.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    // Asked after the text call, so that it counts the UTF-8 bytes.
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = QString::fromUtf8(raw, bytes).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since upper is destroyed on return.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace Setari_Conexiune {

void deschide(platform::Connection &connection, platform::Connection::Mode mode)
{
    connection.open(Cale_Setari(), mode);
    // SQLite's upper() folds ASCII only; a name is matched in every letter case.
    const int rc = sqlite3_create_function_v2(connection.handle(), "UCASE", 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlUcase,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        connection.close();
        throw platform::DbError(QStringLiteral("Baza de date cu setarile %1 nu poate fi pregatita pentru citire (cod SQLite %2).")
                                    .arg(platform::displayPath(Cale_Setari())).arg(rc));
    }
}

QString selectieValoare()
{
    // Both sides are folded: lastpath and LastPath meet as LASTPATH. Among duplicates the lowest
    // id comes first.
    return QStringLiteral("SELECT valoare FROM Tbl_Setari WHERE UCASE(nume) = UCASE(?) ORDER BY id");
}

} // namespace Setari_Conexiune
