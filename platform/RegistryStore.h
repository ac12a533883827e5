#pragma once
// The registry: keys under a hive, each holding named, typed values, kept in one
// store file per user (QStandardPaths::GenericConfigLocation + "/Talvorin/
// registry.ini"). Keys exist on their own, also without values; key and value
// names compare without regard to case and keep the case they were created with.
//
// Every call returns the platform's result code: Success (0) or one of the
// error codes below; none throws. The parsed file is kept in memory and read
// again when its inode, size or modification time shows that another program
// has changed it. Every change replaces the whole file (FileReplacement); setting
// a value to what it already holds, or creating a key that exists, writes
// nothing.
// A store file that does not parse is reported (RegistryCorrupt) and never
// overwritten; lastErrorText() then names the file and the line.
//
// Key paths are relative to the key or hive given: "Software\\Talvorin\\EU".
// The "\\" separates key names; a name taken from outside (a printer's device
// name, which may itself hold "\\") goes through escapeKeyName() first, so that
// it stays one key. Key names never become file or folder names.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform::RegistryStore {

using Handle = std::uint32_t;

// The predefined hive handles, with the platform's values.
constexpr Handle HKEY_CLASSES_ROOT = 0x80000000u;
constexpr Handle HKEY_CURRENT_USER = 0x80000001u;
constexpr Handle HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr Handle HKEY_USERS = 0x80000003u;
constexpr Handle HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr Handle HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr Handle HKEY_DYN_DATA = 0x80000006u;

// Access rights of a key handle.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_NOTIFY = 0x0010;
constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
constexpr std::uint32_t KEY_ALL_ACCESS = 0x003F;   // the first six together
constexpr std::uint32_t KEY_READ = 0x20019;        // query, enumerate, notify (+ read control)
constexpr std::uint32_t KEY_WRITE = 0x20006;       // set value, create sub-key (+ read control)

// Value types.
enum ValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

// Result codes.
constexpr long Success = 0;
constexpr long ErrorFileNotFound = 2;      // key or value missing
constexpr long ErrorAccessDenied = 5;      // the handle lacks the right, or the store cannot be written
constexpr long ErrorInvalidHandle = 6;
constexpr long ErrorInvalidParameter = 87;
constexpr long ErrorBadPathname = 161;     // an empty key name inside a path
constexpr long ErrorCantRead = 1012;       // the store file exists but cannot be read
constexpr long ErrorCantWrite = 1013;      // the store file could not be written
constexpr long ErrorRegistryCorrupt = 1015;
constexpr long ErrorKeyDeleted = 1018;     // the key of an open handle is gone

struct Value {
    ValueType type = REG_NONE;
    QString text;              // REG_SZ, REG_EXPAND_SZ
    std::uint32_t number = 0;  // REG_DWORD
    QByteArray bytes;          // REG_BINARY and any other type

    static Value string(const QString &text) { Value v; v.type = REG_SZ; v.text = text; return v; }
    static Value dword(std::uint32_t number) { Value v; v.type = REG_DWORD; v.number = number; return v; }
    static Value binary(const QByteArray &bytes, ValueType type = REG_BINARY)
    { Value v; v.type = type; v.bytes = bytes; return v; }
};

// The hive handle of one of the seven names, exactly as written; 0 for any other.
Handle hiveFromName(const QString &name);

// Opens an existing key. On success *result is a handle to close with closeKey.
long openKey(Handle key, const QString &subKey, std::uint32_t access, Handle *result);
// Opens the key, creating it and any missing key on the way. *created (when
// given) tells whether the last key was new.
long createKey(Handle key, const QString &subKey, std::uint32_t access, Handle *result,
               bool *created = nullptr);
long closeKey(Handle key);

// An empty name is the key's default value. Needs KEY_SET_VALUE.
long setValue(Handle key, const QString &name, const Value &value);
// Type and size in bytes as the platform counts them (a text with its closing
// NUL, in UTF-8); either pointer may be null. Needs KEY_QUERY_VALUE.
long queryValueInfo(Handle key, const QString &name, ValueType *type, std::uint32_t *size);
long queryValue(Handle key, const QString &name, Value *value);

long deleteValue(Handle key, const QString &name);
// Deletes a key that has no sub-keys.
long deleteKey(Handle key, const QString &subKey);

// A name from outside as one key name: "\\" and "%" are written as %5C and %25.
QString escapeKeyName(const QString &name);
QString unescapeKeyName(const QString &name);

// Where the store lives (computed at each call, so test mode applies).
QString storeFilePath();
// The reason of the last failure that was not simply a missing key or value.
QString lastErrorText();

// Tests: deny (or allow again) every change, as for a user who may only read.
void setReadOnlyForTests(bool readOnly);
// Tests: forget open handles and the cached contents.
void resetForTests();

} // namespace platform::RegistryStore
