#pragma once
// The registry helpers over the per-user registry store. None throws a
// registry failure: they return the store's result codes (0 = success). The
// writers of the start-up pass over a key or value that is missing, as they
// always have, but a store that cannot be read or written is no such thing:
// they note it with Esec_Registru and report it once their work is done.
#include "platform/RegistryStore.h"
#include "platform/Variant.h"

#include <QString>

#include <cstdint>

using Handle_Registru = platform::RegistryStore::Handle;

// The access mask every key is opened and created with.
inline constexpr std::uint32_t Acces_Cheie = 0x3F;
// Value types the program uses.
inline constexpr std::int32_t REG_SZ_Text = 1;
inline constexpr std::int32_t REG_DWORD_Numar = 4;

// The predefined handle of one of the seven hive names, compared exactly
// ("hkey_local_machine" gives 0); 0 for any other text.
Handle_Registru Cheie_Din_Nume(const QString &hive);

// True when the key opens with the access mask 0x3F (a key the user may only
// read is false); the key is closed again.
bool Exista_Cheie(Handle_Registru hive, const QString &subKey);

// Creates the key (and the keys on the way) or opens it when it exists, and
// closes it. Returns the store's result code.
std::int32_t Creeaza_Cheie(const QString &subKey, Handle_Registru hive);

// Type 1: the value's text; type 4: the value as a 32-bit integer (half to
// even; a value that does not convert throws Eroare 13 or 6); any other type
// writes nothing and returns 0.
std::int32_t Scrie_Valoare_Ex(Handle_Registru key, const QString &name, std::int32_t type,
                              const platform::Variant &value);

// Opens the key (0x3F), writes, closes. A key that does not open gets nothing.
// Returns the code of the open, or of the write.
std::int32_t Scrie_Valoare(Handle_Registru hive, const QString &subKey, const QString &name,
                           const platform::Variant &value, std::int32_t type);

// Type 1: *value = the text (Empty when the second read fails); type 4: the
// 32-bit number; any other type returns -1 and leaves *value. A failed type
// query returns its code and leaves *value.
std::int32_t Citeste_Valoare_Ex(Handle_Registru key, const QString &name, platform::Variant &value);

// Opens the key for reading only, reads, closes. Empty when the key or the
// value is missing or of another type.
platform::Variant Citeste_Valoare(Handle_Registru hive, const QString &subKey, const QString &name);

// The failures of the store itself that a writer meets (it cannot be read, is
// damaged, may not or could not be written), as opposed to a key or a value
// that is missing.
class Esec_Registru {
public:
    // Notes rc when it is such a failure, with the store's reason; returns rc.
    std::int32_t vezi(std::int32_t rc);
    // Throws Eroare 75 with the first reason noted (it names the store file),
    // when there was one.
    void raporteaza() const;

private:
    QString motiv_;
};
