#include "common/RegistriiOperatii.h"

#include "common/Eroare.h"

#include <limits>

namespace rs = platform::RegistryStore;
using platform::Variant;

Handle_Registru Cheie_Din_Nume(const QString &hive)
{
    return rs::hiveFromName(hive);
}

bool Exista_Cheie(Handle_Registru hive, const QString &subKey)
{
    Handle_Registru key = 0;
    if (rs::openKey(hive, subKey, Acces_Cheie, &key) != rs::Success)
        return false;
    rs::closeKey(key);
    return true;
}

std::int32_t Creeaza_Cheie(const QString &subKey, Handle_Registru hive)
{
    Handle_Registru key = 0;
    const long rc = rs::createKey(hive, subKey, Acces_Cheie, &key);
    if (rc == rs::Success)
        rs::closeKey(key);
    return static_cast<std::int32_t>(rc);
}

std::int32_t Scrie_Valoare_Ex(Handle_Registru key, const QString &name, std::int32_t type, const Variant &value)
{
    if (type == REG_SZ_Text)
        return static_cast<std::int32_t>(rs::setValue(key, name, rs::Value::string(value.text())));
    if (type == REG_DWORD_Numar) {
        const std::optional<double> number = value.toNumber();
        if (!number)
            throw Eroare::nepotrivireTip();
        const auto whole = static_cast<std::int32_t>(Intreg_In_Domeniu(
            *number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        return static_cast<std::int32_t>(rs::setValue(key, name, rs::Value::dword(static_cast<std::uint32_t>(whole))));
    }
    return 0;
}

std::int32_t Scrie_Valoare(Handle_Registru hive, const QString &subKey, const QString &name, const Variant &value,
                           std::int32_t type)
{
    Handle_Registru key = 0;
    if (const long rc = rs::openKey(hive, subKey, Acces_Cheie, &key); rc != rs::Success)
        return static_cast<std::int32_t>(rc);
    // The key is closed also when the value does not convert.
    std::int32_t rc = 0;
    try {
        rc = Scrie_Valoare_Ex(key, name, type, value);
    } catch (...) {
        rs::closeKey(key);
        throw;
    }
    rs::closeKey(key);
    return rc;
}

std::int32_t Citeste_Valoare_Ex(Handle_Registru key, const QString &name, Variant &value)
{
    // The store hands over the type with the contents, so the platform's two
    // reads (type and size, then the data) are one here; a value that cannot
    // be read leaves the output as it was, as a failed first read did.
    rs::Value stored;
    const long rc = rs::queryValue(key, name, &stored);
    if (rc != rs::Success)
        return static_cast<std::int32_t>(rc);
    if (stored.type == rs::REG_SZ) {
        value = Variant(stored.text);
        return 0;
    }
    if (stored.type == rs::REG_DWORD) {
        value = Variant(static_cast<int>(static_cast<std::int32_t>(stored.number)));
        return 0;
    }
    return -1;
}

Variant Citeste_Valoare(Handle_Registru hive, const QString &subKey, const QString &name)
{
    // Reading asks for the right to read and nothing more, so that a user who
    // may not change the store still gets the vendor's record.
    Handle_Registru key = 0;
    if (rs::openKey(hive, subKey, rs::KEY_QUERY_VALUE, &key) != rs::Success)
        return Variant();
    Variant value;
    Citeste_Valoare_Ex(key, name, value);
    rs::closeKey(key);
    return value;
}

std::int32_t Esec_Registru::vezi(std::int32_t rc)
{
    switch (rc) {
    case rs::ErrorAccessDenied:
    case rs::ErrorCantRead:
    case rs::ErrorCantWrite:
    case rs::ErrorRegistryCorrupt:
        if (motiv_.isEmpty())
            motiv_ = rs::lastErrorText();
        break;
    default:
        break;
    }
    return rc;
}

void Esec_Registru::raporteaza() const
{
    if (!motiv_.isEmpty())
        throw Eroare(75, motiv_);
}
