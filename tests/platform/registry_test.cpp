/*
 * Drives a file-backed key and value store through its public calls and checks the returned codes
 * together with what is left on disk: bytes, modification time, inode and the entries of the
 * folder. A test starts with the store's folder gone and the in-memory state reset, builds the
 * keys it needs through small open, act and close helpers, then changes the file or the conditions
 * around it. A reset in the middle of a test stands for a program restart, so what is read next
 * has to come from the file. Where an operation needs a process limit or could block, it runs in a
 * child process that reports strings and an exit code to the parent, which does the checking.
 */
#include "platform/FileSizeLimit.h"
#include "platform/RegistryStore.h"

#include "support/ChildProcess.h"
#include "support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

namespace reg = platform::RegistryStore;
using reg::Handle;

namespace {

// The fixture deletes the whole folder around the store file before and after a test. The binary
// therefore has to run with QStandardPaths in test mode, as StoreLivesInTheTalvorinConfigFolder
// checks; otherwise the folder removed would be the one in the user's real configuration.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg::resetForTests();
        QDir(QFileInfo(reg::storeFilePath()).absolutePath()).removeRecursively();
    }
    void TearDown() override
    {
        // The read-only test ends with its flag still set, so later tests in the same process
        // depend on the reset to be able to write.
        reg::resetForTests();
        QDir(QFileInfo(reg::storeFilePath()).absolutePath()).removeRecursively();
    }

    // A file that cannot be opened gives an empty array, so a missing store and an empty one look
    // the same to the caller.
    static QByteArray storeBytes()
    {
        QFile f(reg::storeFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Rewrites the file in place: an existing store keeps its inode, which the in-place cases of
    // ASecondProgramsChangeIsSeenAfterAReadFromMemory build on. The folder is made first because
    // the fixture has removed it. The bytes are flushed when f is destroyed, so they are in the
    // file once this returns. A failed ASSERT leaves this helper but not the calling test.
    static void putStore(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(reg::storeFilePath()).absolutePath());
        QFile f(reg::storeFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static struct stat storeStat()
    {
        struct stat st {};
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a struct.
        EXPECT_EQ(::stat(QFile::encodeName(reg::storeFilePath()).constData(), &st), 0);
        return st;
    }
    // The modification time a program leaves on the file, to the nanosecond.
    static void setModified(const timespec &when, const QString &path = reg::storeFilePath())
    {
        // Element 0 is the access time, which UTIME_OMIT leaves as it is; element 1 is the
        // modification time.
        const timespec times[2] = {{0, UTIME_OMIT}, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    static bool sameTime(const timespec &a, const timespec &b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
    // createKey + closeKey, as the program's helper does.
    static long create(const QString &path)
    {
        Handle h = 0;
        const long rc = reg::createKey(reg::HKEY_LOCAL_MACHINE, path, reg::KEY_ALL_ACCESS, &h);
        if (rc == reg::Success)
            reg::closeKey(h);
        return rc;
    }
    // Any failure to open counts as false, not just an absent key: a refused access or a damaged
    // store gives false too. Tests that care about the reason call openKey and compare the code.
    static bool exists(const QString &path, std::uint32_t access = reg::KEY_ALL_ACCESS)
    {
        Handle h = 0;
        if (reg::openKey(reg::HKEY_LOCAL_MACHINE, path, access, &h) != reg::Success)
            return false;
        reg::closeKey(h);
        return true;
    }
    // Opens the key but does not create it, so create has to come first. The code returned is that
    // of openKey if the key could not be opened, otherwise that of setValue.
    static long write(const QString &path, const QString &name, const reg::Value &value)
    {
        Handle h = 0;
        long rc = reg::openKey(reg::HKEY_LOCAL_MACHINE, path, reg::KEY_ALL_ACCESS, &h);
        if (rc != reg::Success)
            return rc;
        rc = reg::setValue(h, name, value);
        reg::closeKey(h);
        return rc;
    }
    // When the key cannot be opened, value is not touched and keeps what an earlier read put
    // there. A caller that reuses one Value and checks it after a failure has to clear it first.
    static long read(const QString &path, const QString &name, reg::Value &value,
                     std::uint32_t access = reg::KEY_ALL_ACCESS)
    {
        Handle h = 0;
        long rc = reg::openKey(reg::HKEY_LOCAL_MACHINE, path, access, &h);
        if (rc != reg::Success)
            return rc;
        rc = reg::queryValue(h, name, &value);
        reg::closeKey(h);
        return rc;
    }
};

// Creating this key also makes its parents Software and Software\Talvorin, which several tests
// then look up by themselves.
const QString EU = QStringLiteral("Software\\Talvorin\\EU");

TEST_F(Registry, StoreLivesInTheTalvorinConfigFolder)
{
    // The closing slash makes the folder name match as a whole: a path through a folder called
    // TalvorinX would not pass.
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QStringLiteral("/Talvorin/");
    EXPECT_TRUE(reg::storeFilePath().startsWith(expected)) << reg::storeFilePath().toStdString();
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
}

TEST_F(Registry, HiveNamesExactly)
{
    const std::pair<const char *, Handle> hives[] = {
        {"HKEY_CLASSES_ROOT", 0x80000000u},   {"HKEY_CURRENT_USER", 0x80000001u},
        {"HKEY_LOCAL_MACHINE", 0x80000002u},  {"HKEY_USERS", 0x80000003u},
        {"HKEY_PERFORMANCE_DATA", 0x80000004u}, {"HKEY_CURRENT_CONFIG", 0x80000005u},
        {"HKEY_DYN_DATA", 0x80000006u},
    };
    for (const auto &[name, handle] : hives)
        EXPECT_EQ(reg::hiveFromName(QString::fromLatin1(name)), handle) << name;
    // Hive names are matched exactly, unlike key names, where case is ignored. Lower case, an
    // abbreviation, an empty name and a leading blank all give 0, the answer for "no such hive".
    for (const char *other : {"hkey_local_machine", "HKLM", "", " HKEY_USERS"})
        EXPECT_EQ(reg::hiveFromName(QString::fromLatin1(other)), 0u) << other;
}

TEST_F(Registry, KeysAreCreatedOnTheWayAndExistWithoutValues)
{
    EXPECT_FALSE(exists(EU));
    Handle h = 0;
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &h), reg::ErrorFileNotFound);

    bool created = false;
    ASSERT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &h, &created), reg::Success);
    EXPECT_TRUE(created);
    EXPECT_EQ(reg::closeKey(h), reg::Success);
    // created is still true from the first call, so a createKey that merely left the flag alone
    // for an existing key would fail the next check.
    ASSERT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &h, &created), reg::Success);
    EXPECT_FALSE(created) << "an existing key is opened";
    reg::closeKey(h);

    reg::resetForTests();   // as at the next start of the program
    EXPECT_TRUE(exists(EU));
    EXPECT_TRUE(exists(QStringLiteral("Software\\Talvorin")));
    EXPECT_TRUE(exists(QStringLiteral("SOFTWARE\\talvorin\\eu"))) << "names compare without regard to case";
    EXPECT_FALSE(exists(QStringLiteral("Software\\Talvorin\\EU\\Altceva")));
    // A key without values still has a header line of its own, holding the full path from the hive
    // in the spelling used at creation.
    EXPECT_TRUE(storeBytes().contains("[HKEY_LOCAL_MACHINE\\Software\\Talvorin\\EU]"));
}

TEST_F(Registry, TypedValuesRoundTrip)
{
    ASSERT_EQ(create(EU), reg::Success);
    // Quotes, backslashes, brackets, an equals sign, a semicolon and line breaks all have a
    // meaning in the store's line format, so the text comes back whole only if they are escaped on
    // writing. The letters outside ASCII check the encoding.
    const QString awkward = QString::fromUtf8("Ştefan \"Ţară\" C:\\Date\\ a=b [x]\r\nline two\t;");
    ASSERT_EQ(write(EU, QStringLiteral("NumeFirma"), reg::Value::string(awkward)), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Count"), reg::Value::dword(7)), reg::Success);
    // The length is given because the first byte is zero: taken as a C string, the literal would
    // end there and give an empty array.
    ASSERT_EQ(write(EU, QStringLiteral("Blob"), reg::Value::binary(QByteArray("\x00\xFF", 2))), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Empty"), reg::Value::string(QString())), reg::Success);
    // An empty name is valid and holds the key's default value, kept apart from the named ones.
    ASSERT_EQ(write(EU, QString(), reg::Value::string(QStringLiteral("default"))), reg::Success);

    reg::resetForTests();
    reg::Value v;
    // Written as NumeFirma and asked for in lower case: value names ignore case too, also after a
    // reload.
    ASSERT_EQ(read(EU, QStringLiteral("numefirma"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_SZ);
    EXPECT_EQ(v.text, awkward);
    ASSERT_EQ(read(EU, QStringLiteral("Count"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_DWORD);
    EXPECT_EQ(v.number, 7u);
    ASSERT_EQ(read(EU, QStringLiteral("Blob"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_BINARY);
    EXPECT_EQ(v.bytes, QByteArray("\x00\xFF", 2));
    ASSERT_EQ(read(EU, QStringLiteral("Empty"), v), reg::Success);
    // Emptiness is what counts here, not whether the QString is null, although a null one was
    // written.
    EXPECT_TRUE(v.text.isEmpty());
    ASSERT_EQ(read(EU, QString(), v), reg::Success);
    EXPECT_EQ(v.text, "default");
    EXPECT_EQ(read(EU, QStringLiteral("Missing"), v), reg::ErrorFileNotFound);

    Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_READ, &h), reg::Success);
    reg::ValueType type = reg::REG_NONE;
    std::uint32_t size = 0;
    ASSERT_EQ(reg::queryValueInfo(h, QStringLiteral("Count"), &type, &size), reg::Success);
    // The size is in bytes: a 32-bit number takes 4, whatever its value.
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(reg::queryValueInfo(h, QStringLiteral("Empty"), &type, &size), reg::Success);
    EXPECT_EQ(type, reg::REG_SZ);
    EXPECT_EQ(size, 1u) << "a text counts its closing NUL";
    reg::closeKey(h);
}

TEST_F(Registry, OverwritingKeepsOneValue)
{
    ASSERT_EQ(create(EU), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("www"), reg::Value::string(QStringLiteral("a"))), reg::Success);
    // Differs from the first write in the case of the name and in the type, yet has to replace
    // that value and not stand beside it.
    ASSERT_EQ(write(EU, QStringLiteral("WWW"), reg::Value::dword(2)), reg::Success);
    reg::Value v;
    ASSERT_EQ(read(EU, QStringLiteral("www"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_DWORD);
    EXPECT_EQ(storeBytes().count("\"www\"="), 1);
}

TEST_F(Registry, HandlesAndPaths)
{
    Handle h = 0;
    EXPECT_EQ(reg::openKey(0x1234, QStringLiteral("x"), reg::KEY_READ, &h), reg::ErrorInvalidHandle);
    EXPECT_EQ(reg::closeKey(0x1234), reg::ErrorInvalidHandle);
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_READ, nullptr), reg::ErrorInvalidParameter);
    // Two backslashes in a row enclose an empty key name, and a leading one puts an empty name
    // first; both are errors of the path.
    EXPECT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\\\X"), reg::KEY_ALL_ACCESS, &h),
              reg::ErrorBadPathname);
    EXPECT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("\\Software"), reg::KEY_ALL_ACCESS, &h),
              reg::ErrorBadPathname);
    // One name of 256 characters is too long. It is reported as a bad parameter, not as a bad
    // path.
    EXPECT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, QString(256, QLatin1Char('k')), reg::KEY_ALL_ACCESS, &h),
              reg::ErrorInvalidParameter);

    // A sub-key relative to an open key; a closed handle is no handle.
    Handle talvorin = 0, eu = 0;
    ASSERT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Talvorin"), reg::KEY_ALL_ACCESS, &talvorin),
              reg::Success);
    ASSERT_EQ(reg::createKey(talvorin, QStringLiteral("EU"), reg::KEY_ALL_ACCESS, &eu), reg::Success);
    EXPECT_NE(talvorin, eu);
    ASSERT_EQ(reg::setValue(eu, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("N"))), reg::Success);
    EXPECT_EQ(reg::closeKey(eu), reg::Success);
    // A handle can be closed once. The second close and the later setValue both have to see that
    // it is no longer valid.
    EXPECT_EQ(reg::closeKey(eu), reg::ErrorInvalidHandle);
    EXPECT_EQ(reg::setValue(eu, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("M"))), reg::ErrorInvalidHandle);
    reg::closeKey(talvorin);
    // Hive handles are fixed constants that need no opening. Closing one succeeds, and values can
    // be set and read on it directly.
    EXPECT_EQ(reg::closeKey(reg::HKEY_LOCAL_MACHINE), reg::Success);

    // Values of a hive itself.
    ASSERT_EQ(reg::setValue(reg::HKEY_CURRENT_USER, QStringLiteral("v"), reg::Value::dword(1)), reg::Success);
    reg::Value v;
    EXPECT_EQ(reg::queryValue(reg::HKEY_CURRENT_USER, QStringLiteral("v"), &v), reg::Success);
    // The value was set below another hive, so the same name must not be found here.
    EXPECT_EQ(reg::queryValue(reg::HKEY_USERS, QStringLiteral("v"), &v), reg::ErrorFileNotFound);
}

TEST_F(Registry, AccessRightsOfAHandle)
{
    ASSERT_EQ(create(EU), reg::Success);
    Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_READ, &h), reg::Success);
    // The store itself can be written; what refuses the change is the access the handle was opened
    // with.
    EXPECT_EQ(reg::setValue(h, QStringLiteral("x"), reg::Value::dword(1)), reg::ErrorAccessDenied);
    reg::closeKey(h);
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_SET_VALUE, &h), reg::Success);
    reg::Value v;
    // The earlier setValue was refused, so x does not exist. Getting ErrorAccessDenied and not
    // ErrorFileNotFound shows that the rights are checked before the value is looked up.
    EXPECT_EQ(reg::queryValue(h, QStringLiteral("x"), &v), reg::ErrorAccessDenied);
    reg::closeKey(h);
}

TEST_F(Registry, AStoreThatMayOnlyBeReadRefusesChangesButReads)
{
    ASSERT_EQ(create(EU), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Telefon"), reg::Value::string(QStringLiteral("021"))), reg::Success);
    Handle writable = 0;
    // Opened while changes are still allowed, so the refusal further down comes from the state of
    // the store and not from the rights of this handle.
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &writable), reg::Success);
    const QByteArray before = storeBytes();

    reg::setReadOnlyForTests(true);
    EXPECT_FALSE(exists(EU, reg::KEY_ALL_ACCESS)) << "the key exists but cannot be opened with 0x3F";
    EXPECT_TRUE(exists(EU, reg::KEY_READ));
    reg::Value v;
    EXPECT_EQ(read(EU, QStringLiteral("Telefon"), v, reg::KEY_READ), reg::Success);
    EXPECT_EQ(v.text, "021");
    Handle h = 0;
    // The refusal has to reach each way of changing the store: a new key, a value through an
    // already open handle, and a deletion. The byte comparison afterwards shows that none of them
    // wrote first and failed later.
    EXPECT_EQ(reg::createKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Nou"), reg::KEY_ALL_ACCESS, &h),
              reg::ErrorAccessDenied);
    EXPECT_EQ(reg::setValue(writable, QStringLiteral("Telefon"), reg::Value::string(QStringLiteral("x"))),
              reg::ErrorAccessDenied);
    EXPECT_EQ(reg::deleteKey(reg::HKEY_LOCAL_MACHINE, EU), reg::ErrorAccessDenied);
    EXPECT_EQ(storeBytes(), before);
    reg::closeKey(writable);
}

TEST_F(Registry, APrinterNameStaysOneKeyAndNeverAPath)
{
    const QString printers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers\\");
    // Each name would do harm if used raw: backslashes would split it into several keys, ../ would
    // climb folders if taken as a file path, and brackets, quotes and line breaks belong to the
    // store's own syntax. "%5C" already looks escaped, so it comes back unchanged only if the
    // percent sign is itself escaped.
    const QString names[] = {QStringLiteral("\\\\server\\HP LaserJet 4000"), QStringLiteral("../../../etc/passwd"),
                             QStringLiteral("100% [A4] \"draft\"\r\nx"), QStringLiteral("%5C")};
    for (const QString &name : names) {
        const QString key = printers + reg::escapeKeyName(name) + QStringLiteral("\\DsDriver");
        ASSERT_EQ(create(key), reg::Success) << name.toStdString();
        EXPECT_EQ(reg::unescapeKeyName(reg::escapeKeyName(name)), name);
        ASSERT_EQ(write(key, QStringLiteral("printMediaReady"), reg::Value::string(QStringLiteral("A4"))), reg::Success);
    }
    reg::resetForTests();
    for (const QString &name : names) {
        reg::Value v;
        EXPECT_EQ(read(printers + reg::escapeKeyName(name) + QStringLiteral("\\DsDriver"),
                       QStringLiteral("printMediaReady"), v), reg::Success) << name.toStdString();
        EXPECT_EQ(v.text, "A4");
    }
    // "\\server\HP" is one key below Printers, not a tree of keys.
    EXPECT_FALSE(exists(printers + QStringLiteral("server")));
    // Nothing beside the store itself, and nothing anywhere the names point.
    const QString folder = QFileInfo(reg::storeFilePath()).absolutePath();
    // AllEntries lists folders as well as files, so a key name used as a path would show up as an
    // extra entry.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"registry.ini"});
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/server")));
}

TEST_F(Registry, ChangesByAnotherProgramAreSeen)
{
    ASSERT_EQ(create(EU), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("vechi"))), reg::Success);
    QByteArray edited = storeBytes();
    edited.replace("vechi", "nou");
    // There is no reset after this, so the store has to notice the edit by itself. The text
    // shrinks from five letters to three, which changes the file's size as well as its time.
    putStore(edited);
    reg::Value v;
    ASSERT_EQ(read(EU, QStringLiteral("Nume"), v), reg::Success);
    EXPECT_EQ(v.text, "nou");

    Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &h), reg::Success);
    putStore("[HKEY_LOCAL_MACHINE\\Software]\n");   // the key went away meanwhile
    // The handle was valid and has not been closed, so the answer is ErrorKeyDeleted and not
    // ErrorInvalidHandle. setValue must not recreate the key, since the other program's deletion
    // would then be undone.
    EXPECT_EQ(reg::setValue(h, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("x"))), reg::ErrorKeyDeleted);
    EXPECT_EQ(reg::queryValue(h, QStringLiteral("Nume"), &v), reg::ErrorKeyDeleted);
    EXPECT_FALSE(exists(EU)) << "a write to a deleted key does not bring it back";
    reg::closeKey(h);
}

TEST_F(Registry, HandWrittenStoreWithImpliedParents)
{
    // Input the store did not write itself: a comment line, CRLF line ends and a header for the
    // deepest key alone. The parents have no lines of their own but have to exist all the same.
    putStore("; edited by hand\r\n[HKEY_LOCAL_MACHINE\\Software\\Talvorin\\EU]\r\n"
             "\"Email\"=sz:\"a@b.ro\"\r\n\"Nr\"=dword:0000000a\r\n\"T3\"=hex(3):\r\n");
    EXPECT_TRUE(exists(QStringLiteral("Software\\Talvorin")));
    reg::Value v;
    ASSERT_EQ(read(EU, QStringLiteral("Email"), v), reg::Success);
    EXPECT_EQ(v.text, "a@b.ro");
    ASSERT_EQ(read(EU, QStringLiteral("Nr"), v), reg::Success);
    // The digits after dword: are hexadecimal, so 0000000a reads as 10.
    EXPECT_EQ(v.number, 10u);
    ASSERT_EQ(read(EU, QStringLiteral("T3"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_BINARY);
    // hex(3): with nothing after it is a valid binary value of length zero, not a damaged line.
    EXPECT_TRUE(v.bytes.isEmpty());
}

TEST_F(Registry, ADamagedStoreIsReportedAndNeverOverwritten)
{
    // Each entry breaks one rule of the format, in this order: an open header, a value before any
    // key, an unknown type, an open text, a dword without eight digits, a wrong hex digit, a name
    // without quotes, a value name and then a key given twice apart from case, an unknown hive, an
    // empty key name, a wrong percent escape, NUL bytes, and bytes that are not UTF-8. The length
    // 24 is 21 for the header line with its line break plus three NULs, at the first of which a C
    // string would end.
    const QByteArray damaged[] = {
        "[HKEY_LOCAL_MACHINE\\Software\n",
        "\"x\"=sz:\"before any key\"\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=bogus\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=sz:\"unterminated\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=dword:123\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=hex:0g\n",
        "[HKEY_LOCAL_MACHINE\\Software]\nx=sz:\"no quotes\"\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=sz:\"a\"\n\"X\"=sz:\"b\"\n",
        "[HKEY_LOCAL_MACHINE\\Software]\n[HKEY_LOCAL_MACHINE\\software]\n",
        "[HKLM\\Software]\n",
        "[HKEY_LOCAL_MACHINE\\\\Software]\n",
        "[HKEY_LOCAL_MACHINE\\So%zzftware]\n",
        QByteArray("[HKEY_LOCAL_MACHINE]\n\0\0\0", 24),
        "[HKEY_LOCAL_MACHINE]\n\"\xFF\xFE\"=sz:\"\"\n",
    };
    for (const QByteArray &bytes : damaged) {
        reg::resetForTests();
        putStore(bytes);
        Handle h = 0;
        EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software"), reg::KEY_READ, &h),
                  reg::ErrorRegistryCorrupt) << bytes.constData();
        EXPECT_TRUE(reg::lastErrorText().contains(QStringLiteral("registry.ini"))) << reg::lastErrorText().toStdString();
        // A change has to load the store first, so it stops with the same code as a read and does
        // not replace a file whose contents it could not understand.
        EXPECT_EQ(create(EU), reg::ErrorRegistryCorrupt);
        EXPECT_EQ(storeBytes(), bytes) << "a damaged store is left for the user to mend";
    }
    putStore("[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=bogus\n");
    Handle h = 0;
    reg::openKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software"), reg::KEY_READ, &h);
    EXPECT_EQ(reg::lastErrorText(), "Registrul \"" + reg::storeFilePath()
                                        + "\" este deteriorat: linia 2: valoarea lui \"x\" este deteriorata.");
}

// A change that cannot be written whole (a file size limit: EFBIG, as a full
// disk gives ENOSPC) leaves the store as it was, byte for byte.
TEST_F(Registry, AChangeThatRunsOutOfRoomLeavesTheStoreAsItWas)
{
    ASSERT_EQ(create(EU), reg::Success);
    ASSERT_EQ(write(EU, "Nume", reg::Value::string("Ion")), reg::Success);
    const QByteArray before = storeBytes();
    testsupport::ChildConditions full;
    // The limit is exactly the present size: the old contents would still fit, but one more value
    // makes the file longer and the write fails.
    full.fileSizeLimit = rlim_t(before.size());
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write returns EFBIG and the store can report it. This has to come
        // before the write.
        platform::FileSizeLimit::ignoreSignal();
        const long rc = write(EU, "Telefon", reg::Value::string("0722 000 000"));
        // The text is fetched in the child, where the failure happened, and passed on as an item.
        // The exit code carries the other result: 1 if write gave ErrorCantWrite, 0 for anything
        // else.
        report.add(reg::lastErrorText());
        return int(rc == reg::ErrorCantWrite);
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_EQ(child.items, QStringList{"Nu am putut scrie fisierul \"" + reg::storeFilePath()
                                       + "\": fisierul ar depasi marimea permisa."});
    EXPECT_EQ(storeBytes(), before);
    // Hidden files are listed as well, so a half-written temporary file left beside the store
    // would be found.
    EXPECT_EQ(QDir(QFileInfo(reg::storeFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"registry.ini"});
}

// The store holds a few dozen keys: one above a megabyte is refused unread,
// as a store that cannot be read, and never written over.
TEST_F(Registry, AStoreAboveAMegabyteIsRefusedUnread)
{
    QByteArray big = "[HKEY_LOCAL_MACHINE\\Software]\n";
    // Pads the file with line breaks to exactly 2 * 1024 * 1024 = 2097152 bytes, the number the
    // message has to show.
    big += QByteArray(2 * 1024 * 1024 - big.size(), '\n');
    putStore(big);
    Handle h = 0;
    // ErrorCantRead and not ErrorRegistryCorrupt: the size alone decides, before the contents are
    // judged.
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software"), reg::KEY_READ, &h), reg::ErrorCantRead);
    EXPECT_EQ(reg::lastErrorText(),
              "Nu am putut citi registrul \"" + reg::storeFilePath() + "\": este prea mare (2097152 octeti).");
    EXPECT_EQ(create(EU), reg::ErrorCantRead);
    EXPECT_EQ(storeBytes(), big);
}

// A FIFO where the store should be: refused as a store that cannot be read,
// at once, and left where it is.
TEST_F(Registry, AStoreThatIsAFifoIsRefusedWithoutWaiting)
{
    QDir().mkpath(QFileInfo(reg::storeFilePath()).absolutePath());
    ASSERT_TRUE(testsupport::putFifo(reg::storeFilePath()));
    // Opening a FIFO for reading normally waits until some program opens it for writing. The time
    // limit turns such a wait into a failed test and keeps the whole run from hanging.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        Handle h = 0;
        report.add(QString::number(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_READ, &h)));
        report.add(reg::lastErrorText());
        report.add(QString::number(create(EU)));
        return 0;
    });
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    // Joined into one text so that a mismatch prints all the items readably. Opening and creating
    // have to give the same code.
    EXPECT_EQ(child.items.join('\n').toStdString(),
              QStringList({"1012",
                           "Nu am putut citi registrul \"" + reg::storeFilePath()
                               + "\": nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu.",
                           "1012"})
                  .join('\n')
                  .toStdString());
    // Also shows that create did not put a regular file in the FIFO's place.
    EXPECT_TRUE(testsupport::isFifo(reg::storeFilePath()));
}

TEST_F(Registry, AStoreThatCannotBeReadOrWritten)
{
    // A folder where the store file should be.
    ASSERT_TRUE(QDir().mkpath(reg::storeFilePath()));
    Handle h = 0;
    EXPECT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_READ, &h), reg::ErrorCantRead);
    // Creating fails with the read error, not with a write error, because the store is loaded
    // before anything is changed.
    EXPECT_EQ(create(EU), reg::ErrorCantRead);
    EXPECT_TRUE(QFileInfo(reg::storeFilePath()).isDir());
}

TEST_F(Registry, DeletingValuesAndKeys)
{
    ASSERT_EQ(create(EU), reg::Success);
    // A space sorts before a backslash, so the order is Software\Talvorin, Software\Talvorin EU,
    // Software\Talvorin\EU. A search for sub-keys that looked just at the next key in that order
    // would stop at the middle one and miss the real sub-key.
    ASSERT_EQ(create(QStringLiteral("Software\\Talvorin EU")), reg::Success);   // sorts between a key and its sub-keys
    ASSERT_EQ(write(EU, QStringLiteral("a"), reg::Value::dword(1)), reg::Success);
    Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_LOCAL_MACHINE, EU, reg::KEY_ALL_ACCESS, &h), reg::Success);
    // The value was written as a; deleting ignores case as reading does. The second call shows
    // that it is really gone.
    EXPECT_EQ(reg::deleteValue(h, QStringLiteral("A")), reg::Success);
    EXPECT_EQ(reg::deleteValue(h, QStringLiteral("A")), reg::ErrorFileNotFound);
    reg::closeKey(h);
    EXPECT_EQ(reg::deleteKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Talvorin")), reg::ErrorAccessDenied)
        << "a key with sub-keys stays";
    EXPECT_EQ(reg::deleteKey(reg::HKEY_LOCAL_MACHINE, EU), reg::Success);
    EXPECT_FALSE(exists(EU));
    EXPECT_EQ(reg::deleteKey(reg::HKEY_LOCAL_MACHINE, EU), reg::ErrorFileNotFound);
    // Works now that EU is gone. Software\Talvorin EU starts with the same letters but is a
    // sibling, so it must neither block the deletion nor go with it.
    EXPECT_EQ(reg::deleteKey(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Talvorin")), reg::Success);
    EXPECT_TRUE(exists(QStringLiteral("Software\\Talvorin EU")));
}

TEST_F(Registry, ASecondProgramsChangeIsSeenAfterAReadFromMemory)
{
    const timespec longAgo{1'600'000'000, 123'456'789};
    const timespec later{1'600'000'001, 123'456'789};
    // A time still to come: the stamp cannot be trusted yet, as in the tick of a write.
    const timespec toCome{std::time(nullptr) + 3600, 5};
    // Returns a function that edits the file in place and then sets its stamp. It copies the text
    // pointer, which stays valid because the callers pass string literals. "altul" has five
    // letters like "vechi" and keeps the size; "nou" has three and changes it.
    const auto inPlace = [](const char *text, timespec when) {
        return [=] {
            QByteArray edited = storeBytes();
            edited.replace("vechi", text);
            putStore(edited);
            setModified(when);
        };
    };
    // rc and text are what the read after the change has to give. The text is empty where that
    // read fails.
    struct Case {
        const char *what;
        timespec readAt;   // the stamp the file has at the first read
        std::function<void()> change;
        long rc;
        const char *text;
    };
    // The first three cases each leave a different clue: the size, the modification time, or a new
    // inode. The fourth changes none of these, so it is seen only if the store does not rely on a
    // stamp that is not yet safely in the past. The last two check that a copy in memory does not
    // hide a damaged or missing file.
    const Case cases[] = {
        {"in place, another length, the time put back", longAgo, inPlace("nou", longAgo), reg::Success, "nou"},
        {"in place, the same length, another time", longAgo, inPlace("altul", later), reg::Success, "altul"},
        {"replaced, the same length and time", longAgo,
         [&] {
             // In the same folder as the store, so the rename stays within one file system and
             // replaces the store in a single step, under a new inode.
             const QString temp = reg::storeFilePath() + QStringLiteral(".new");
             QByteArray edited = storeBytes();
             edited.replace("vechi", "altul");
             QFile f(temp);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(edited);
             // Closed before the time is set: data still in the buffer would otherwise be written
             // later and move the modification time again.
             f.close();
             setModified(longAgo, temp);
             ASSERT_EQ(std::rename(QFile::encodeName(temp).constData(),
                                   QFile::encodeName(reg::storeFilePath()).constData()), 0);
         },
         reg::Success, "altul"},
        {"in place, the same length and time, within the tick", toCome, inPlace("altul", toCome), reg::Success,
         "altul"},
        {"damaged", longAgo, [] { putStore("[HKEY_LOCAL_MACHINE\\Software\n"); }, reg::ErrorRegistryCorrupt, ""},
        {"deleted", longAgo, [] { ASSERT_TRUE(QFile::remove(reg::storeFilePath())); }, reg::ErrorFileNotFound, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reg::resetForTests();
        QFile::remove(reg::storeFilePath());
        ASSERT_EQ(create(EU), reg::Success);
        ASSERT_EQ(write(EU, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("vechi"))), reg::Success);
        // Has to follow the last write, which would set the time anew, and come before the reads,
        // so that the store remembers this stamp.
        setModified(c.readAt);
        reg::Value v;
        ASSERT_EQ(read(EU, QStringLiteral("Nume"), v), reg::Success);
        ASSERT_EQ(v.text, "vechi");
        ASSERT_EQ(read(EU, QStringLiteral("Nume"), v), reg::Success);   // now from memory

        c.change();
        const QByteArray changed = storeBytes();
        // Cleared because read leaves v alone when the key cannot be opened; the old "vechi" would
        // otherwise still be there and fail the check for an empty text.
        v = reg::Value();
        EXPECT_EQ(read(EU, QStringLiteral("Nume"), v), c.rc);
        EXPECT_EQ(v.text, c.text);
        if (c.rc == reg::Success)
            continue;
        // What is on disk now is what counts, also for a write.
        EXPECT_EQ(write(EU, QStringLiteral("Nume"), reg::Value::string(QStringLiteral("vechi"))), c.rc);
        EXPECT_EQ(storeBytes(), changed);
    }
}

TEST_F(Registry, SettingWhatTheStoreHoldsLeavesTheFileAlone)
{
    ASSERT_EQ(create(EU), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Nume"), reg::Value::string(QString::fromUtf8("Ştefan"))), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Nr"), reg::Value::dword(5)), reg::Success);
    ASSERT_EQ(write(EU, QStringLiteral("Blob"), reg::Value::binary(QByteArray("\x01\x02", 2))), reg::Success);

    // writes tells whether the action has to change the file. All the actions themselves have to
    // succeed, including those that find nothing to do.
    struct Case {
        const char *what;
        std::function<long()> action;
        bool writes;
    };
    // The cases share one store and run in this order. Those that must not write come first, while
    // the values set above still stand. "The text in another case" then stores the lower-case
    // name, which the next case writes again with just the type changed.
    const Case cases[] = {
        {"the same text", [] { return write(EU, QStringLiteral("Nume"), reg::Value::string(QString::fromUtf8("Ştefan"))); }, false},
        {"the same text, the name in another case",
         [] { return write(EU, QStringLiteral("NUME"), reg::Value::string(QString::fromUtf8("Ştefan"))); }, false},
        {"the same number", [] { return write(EU, QStringLiteral("Nr"), reg::Value::dword(5)); }, false},
        {"the same bytes", [] { return write(EU, QStringLiteral("Blob"), reg::Value::binary(QByteArray("\x01\x02", 2))); }, false},
        {"an existing key", [] { return create(EU); }, false},
        {"an existing key on the way", [] { return create(QStringLiteral("Software\\Talvorin")); }, false},
        {"the text in another case", [] { return write(EU, QStringLiteral("Nume"), reg::Value::string(QString::fromUtf8("ştefan"))); }, true},
        {"the same text as another type",
         [] {
             reg::Value v = reg::Value::string(QString::fromUtf8("ştefan"));
             // Value::string gives REG_SZ, so the type is changed by hand; type and text both have
             // to match for a value to count as the same.
             v.type = reg::REG_EXPAND_SZ;
             return write(EU, QStringLiteral("Nume"), v);
         },
         true},
        {"another number", [] { return write(EU, QStringLiteral("Nr"), reg::Value::dword(6)); }, true},
        {"a new value", [] { return write(EU, QStringLiteral("Nou"), reg::Value::dword(5)); }, true},
        {"a new key", [] { return create(EU + QStringLiteral("\\Nou")); }, true},
    };
    const timespec longAgo{1'000'000'000, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, as a case that writes moves the time to the present. With a
        // stamp this old, any rewrite shows, however quickly it follows.
        setModified(longAgo);
        const struct stat before = storeStat();
        const QByteArray bytes = storeBytes();
        ASSERT_EQ(c.action(), reg::Success);
        const struct stat after = storeStat();
        if (c.writes) {
            EXPECT_FALSE(sameTime(after.st_mtim, longAgo));
            EXPECT_NE(storeBytes(), bytes);
        } else {
            EXPECT_TRUE(sameTime(after.st_mtim, longAgo));
            // A store that wrote a new file and renamed it over the old one would get another
            // inode, even if the contents were equal.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
            EXPECT_EQ(storeBytes(), bytes);
        }
    }
    // Reads the outcome back from the file: the two cases that changed Nume leave the lower-case
    // text with the type REG_EXPAND_SZ.
    reg::resetForTests();
    reg::Value v;
    ASSERT_EQ(read(EU, QStringLiteral("Nume"), v), reg::Success);
    EXPECT_EQ(v.type, reg::REG_EXPAND_SZ);
    EXPECT_EQ(v.text, QString::fromUtf8("ştefan"));
}

} // namespace
