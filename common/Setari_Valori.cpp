#include "common/Setari_Valori.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Setari_Conexiune.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <limits>

using platform::Variant;

QString Cale_Setari()
{
    return platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\settings.mdb"));
}

Variant Citeste_Setare(const QString &name)
{
    // Reading needs no write access: a settings file on a read-only medium
    // still loads.
    platform::Connection connection;
    Setari_Conexiune::deschide(connection, platform::Connection::Mode::ReadOnly);
    const Variant value = connection.scalar(Setari_Conexiune::selectieValoare(), {Variant(name)});
    connection.close();
    return value;
}

namespace {

QString asText(const Variant &value)
{
    // A missing row or a Null valoare cannot go into a text global.
    if (value.isNull())
        throw Eroare::lipsaValoare();
    return value.text();
}

// The platform's conversion to a whole number type: the regional conversion,
// a half to the even neighbour, then the range of the type.
long long asWhole(const Variant &value, long long minimum, long long maximum)
{
    if (value.isNull())
        throw Eroare::lipsaValoare();
    const std::optional<double> number = value.toNumber();
    if (!number)
        throw Eroare::nepotrivireTip();
    return Intreg_In_Domeniu(*number, minimum, maximum);
}

} // namespace

void Incarca_Setari()
{
    // The six reads share one connection: each one on its own would open the
    // file and check it six times over, for rows that are read in the same
    // instant. Each global still takes its value as soon as it is read, so a
    // failing setting leaves the ones before it loaded.
    platform::Connection connection;
    Setari_Conexiune::deschide(connection, platform::Connection::Mode::ReadOnly);
    auto read = [&connection](const char *name) {
        return connection.scalar(Setari_Conexiune::selectieValoare(), {Variant(QString::fromLatin1(name))});
    };
    ElementeDeValoare = asText(read("ElementeDeValoare"));
    Fel_Comp = asText(read("Fel_Comp"));
    LastPath = asText(read("LastPath"));
    RotZecStatistic = static_cast<std::uint8_t>(asWhole(read("RotZecStatistic"), 0, 255));
    Semnatura = asText(read("Semnatura"));
    Declarant = static_cast<std::int16_t>(asWhole(read("Declarant"), std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
}
