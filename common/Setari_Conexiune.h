#pragma once
// What reading and writing a setting share: the connection to settings.mdb
// and the name comparison.
#include "platform/Database.h"

#include <QString>

namespace Setari_Conexiune {

// Opens settings.mdb and registers UCASE (upper case over the whole of
// Unicode, as the names are compared). Throws platform::DbError.
void deschide(platform::Connection &connection, platform::Connection::Mode mode);

// SELECT valoare of the rows whose nume matches the one parameter, first row
// first.
QString selectieValoare();

} // namespace Setari_Conexiune
