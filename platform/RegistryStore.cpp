#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "platform/FileReplacement.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace platform::RegistryStore {

namespace {

constexpr std::uint32_t WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;
constexpr int MaxKeyNameLength = 255;

const char *const HiveNames[] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

bool isHive(Handle h) { return h >= HKEY_CLASSES_ROOT && h <= HKEY_DYN_DATA; }

struct NamedValue {
    QString name;
    Value value;
};

struct KeyData {
    QStringList path;   // hive name first, in the case each key was created with
    std::vector<NamedValue> values;

    NamedValue *find(const QString &name)
    {
        for (NamedValue &v : values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
};

// The store's contents, keyed by the case-folded path so that names compare
// without regard to case; std::map keeps a key's sub-keys right behind it.
using Keys = std::map<QString, KeyData>;

struct OpenKey {
    QStringList path;
    QString id;   // the path folded, as the map of keys has it
    std::uint32_t access = 0;
};

std::map<Handle, OpenKey> g_handles;
Handle g_nextHandle = 0x100;
bool g_readOnly = false;
QString g_lastError;

QString folded(const QStringList &path) { return path.join(u'\\').toCaseFolded(); }

long failWith(long code, const QString &text)
{
    g_lastError = text;
    return code;
}

// ---- The file's syntax -----------------------------------------------------
// ; comment
// [HKEY_LOCAL_MACHINE\Software\Talvorin\EU]     key names percent-escaped
// "Nume"=sz:"text"          @ is the default value's name
// "Count"=dword:0000000a
// "Blob"=hex:01,ff          hex(N): for a value of type N

QString escapeSectionName(const QString &name)
{
    QString out;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'%' || u == u'[' || u == u']' || u < 0x20 || u == 0x7F)
            out += QLatin1Char('%') + QStringLiteral("%1").arg(unsigned(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

bool unescapeSectionName(const QString &text, QString &out)
{
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        bool ok = false;
        const uint code = text.mid(i + 1, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        out += QChar(char16_t(code));
        i += 2;
    }
    return true;
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u == u'"')
            out += QStringLiteral("\\\"");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += u'"';
    return out;
}

// Reads a quoted text starting at text[i] == '"'; i ends behind the closing quote.
bool readQuoted(const QString &text, qsizetype &i, QString &out)
{
    out.clear();
    if (i >= text.size() || text[i] != u'"')
        return false;
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            ++i;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'"': out += u'"'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
            if (i + 4 >= text.size())
                return false;
            bool ok = false;
            const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return false;
            out += QChar(char16_t(code));
            i += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

QString valueText(const Value &v)
{
    switch (v.type) {
    case REG_SZ:
        return QStringLiteral("sz:") + quoted(v.text);
    case REG_EXPAND_SZ:
        return QStringLiteral("expand:") + quoted(v.text);
    case REG_DWORD:
        return QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
    default:
        break;
    }
    QString out = v.type == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(unsigned(v.type));
    for (qsizetype i = 0; i < v.bytes.size(); ++i) {
        if (i)
            out += u',';
        out += QStringLiteral("%1").arg(unsigned(static_cast<unsigned char>(v.bytes[i])), 2, 16, QLatin1Char('0'));
    }
    return out;
}

bool parseValue(const QString &text, Value &v)
{
    v = Value();
    if (text.startsWith(u"sz:") || text.startsWith(u"expand:")) {
        v.type = text.startsWith(u"sz:") ? REG_SZ : REG_EXPAND_SZ;
        qsizetype i = text.indexOf(u':') + 1;
        return readQuoted(text, i, v.text) && i == text.size();
    }
    if (text.startsWith(u"dword:")) {
        const QString digits = text.mid(6);
        bool ok = false;
        const qulonglong n = digits.toULongLong(&ok, 16);
        if (!ok || digits.size() != 8)
            return false;
        v.type = REG_DWORD;
        v.number = std::uint32_t(n);
        return true;
    }
    qsizetype colon = -1;
    if (text.startsWith(u"hex:")) {
        v.type = REG_BINARY;
        colon = 3;
    } else if (text.startsWith(u"hex(")) {
        const qsizetype close = text.indexOf(u")");
        bool ok = false;
        const uint type = close > 4 ? text.mid(4, close - 4).toUInt(&ok) : 0;
        if (!ok || close + 1 >= text.size() || text[close + 1] != u':')
            return false;
        v.type = ValueType(type);
        colon = close + 1;
    } else {
        return false;
    }
    const QString list = text.mid(colon + 1);
    if (list.isEmpty())
        return true;
    for (const QString &byte : list.split(u',')) {
        bool ok = false;
        const uint b = byte.toUInt(&ok, 16);
        if (!ok || byte.size() != 2)
            return false;
        v.bytes += char(b);
    }
    return true;
}

bool parseStore(const QString &text, Keys &keys, QString &why)
{
    keys.clear();
    KeyData *current = nullptr;
    QSet<QString> sections;
    const QStringList lines = TextFile::splitLines(text);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNo = int(index) + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                why = QStringLiteral("linia %1: o cheie fara \"]\" la sfirsit").arg(lineNo);
                return false;
            }
            const QStringList raw = line.mid(1, line.size() - 2).split(u'\\');
            QStringList path;
            for (const QString &r : raw) {
                QString name;
                if (r.isEmpty() || !unescapeSectionName(r, name)) {
                    why = QStringLiteral("linia %1: \"%2\" nu este un nume de cheie").arg(lineNo).arg(r);
                    return false;
                }
                path.append(name);
            }
            if (hiveFromName(path.front()) == 0) {
                why = QStringLiteral("linia %1: \"%2\" nu este o radacina a registrului").arg(lineNo).arg(path.front());
                return false;
            }
            const QString id = folded(path);
            if (sections.contains(id)) {
                why = QStringLiteral("linia %1: cheia \"%2\" apare de doua ori").arg(lineNo).arg(path.join(u'\\'));
                return false;
            }
            // Keys on the way exist too, even when the file names only the last.
            for (qsizetype k = 1; k <= path.size(); ++k) {
                const QStringList part = path.mid(0, k);
                KeyData &d = keys[folded(part)];
                if (d.path.isEmpty())
                    d.path = part;
            }
            sections.insert(id);
            current = &keys[id];
            continue;
        }
        if (!current) {
            why = QStringLiteral("linia %1: o valoare inaintea primei chei").arg(lineNo);
            return false;
        }
        QString name;
        qsizetype i = 0;
        if (line.startsWith(u'@')) {
            i = 1;
        } else if (!readQuoted(line, i, name)) {
            why = QStringLiteral("linia %1: numele valorii trebuie scris intre ghilimele").arg(lineNo);
            return false;
        }
        if (i >= line.size() || line[i] != u'=') {
            why = QStringLiteral("linia %1: dupa numele valorii trebuie sa urmeze \"=\"").arg(lineNo);
            return false;
        }
        Value value;
        if (!parseValue(line.mid(i + 1), value)) {
            why = QStringLiteral("linia %1: valoarea lui \"%2\" este deteriorata").arg(lineNo).arg(name);
            return false;
        }
        if (current->find(name)) {
            why = QStringLiteral("linia %1: valoarea \"%2\" apare de doua ori").arg(lineNo).arg(name);
            return false;
        }
        current->values.push_back({name, value});
    }
    return true;
}

QString storeText(const Keys &keys)
{
    QString out = QStringLiteral("; Registry store. Keys in brackets, values as \"name\"=type:data.\n");
    for (const auto &[id, key] : keys) {
        QStringList escaped;
        for (const QString &name : key.path)
            escaped.append(escapeSectionName(name));
        out += QStringLiteral("\n[") + escaped.join(u'\\') + QStringLiteral("]\n");
        for (const NamedValue &v : key.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
            out += u'=';
            out += valueText(v.value);
            out += u'\n';
        }
    }
    return out;
}

// ---- The contents in memory ------------------------------------------------
// A start-up asks the store some fifty times, and parsing the file at each call
// cost more than opening the databases. The parsed contents are kept while the
// file on disk is the one they came from, which one stat() tells: a program
// that writes the file in place gives it a new size or modification time, one
// that replaces it gives it a new inode.

struct FileStamp {
    bool exists = false;
    bool isDir = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

bool sameFile(const FileStamp &a, const FileStamp &b)
{
    return a.exists == b.exists && a.isDir == b.isDir && a.device == b.device && a.inode == b.inode
           && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.exists = true;
    s.isDir = S_ISDIR(st.st_mode);
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    return s;
}

// A store that cannot be looked at counts as missing, as QFileInfo::exists() has it.
FileStamp stampOfPath(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp();
    return stampOf(st);
}

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

timespec wallClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// File times move in clock ticks: a second change within the tick of the one
// we read, of the same length, leaves the stamp as it was. Until that tick is
// surely over, the bytes are compared at each call instead (still far cheaper
// than parsing them). A stamp in whole seconds marks a file system that counts
// no finer; FAT counts in two.
bool settledAt(const FileStamp &stamp, const timespec &readAt)
{
    const qint64 grain = stamp.modified.tv_nsec == 0 ? 2'000'000'000 : 20'000'000;
    return nanoseconds(readAt) - nanoseconds(stamp.modified) >= grain;
}

struct Snapshot {
    bool valid = false;
    QString path;
    FileStamp stamp;
    QByteArray bytes;      // what the file held when stamp was taken
    bool settled = false;  // no change can hide behind stamp any more
    Keys keys;             // always the parse of bytes
};

Snapshot g_store;

void forgetStore() { g_store = Snapshot(); }

long readFailure(const QString &path, const QString &why)
{
    forgetStore();
    return failWith(ErrorCantRead, QStringLiteral("Nu am putut citi registrul \"%1\": %2.")
                                       .arg(QDir::toNativeSeparators(path), why));
}

long corrupt(const QString &path, const QString &why)
{
    forgetStore();
    return failWith(ErrorRegistryCorrupt, QStringLiteral("Registrul \"%1\" %2")
                                              .arg(QDir::toNativeSeparators(path), why));
}

// Reads up to one byte past limit (so that a file larger than it shows as
// such without being read whole); 0, or the errno of the failed read.
int readAtMost(int fd, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    char chunk[1 << 14];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    return 0;
}

// The store as it is on disk now: another program may have changed it since
// our last call. *keys points into the snapshot; a caller that changes them
// calls save() next, which writes them or forgets them.
long load(Keys *&keys)
{
    const QString path = storeFilePath();
    const FileStamp seen = stampOfPath(path);
    const bool samePath = g_store.valid && g_store.path == path;
    if (!seen.exists) {
        if (!samePath || g_store.stamp.exists) {
            forgetStore();
            g_store.valid = true;
            g_store.path = path;
            g_store.settled = true;
        }
        keys = &g_store.keys;
        return Success;
    }
    if (samePath && g_store.settled && sameFile(g_store.stamp, seen)) {
        keys = &g_store.keys;
        return Success;
    }
    if (seen.isDir)
        return readFailure(path, FileReplacement::reasonText(EISDIR));
    const int fd = RegularFile::open(path, O_RDONLY);
    if (fd < 0)
        return readFailure(path, FileReplacement::reasonText(errno));
    // The stamp of the bytes about to be read, taken before them: a change
    // made after it shows in the next call's stat().
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int statError = errno;
        ::close(fd);
        return readFailure(path, FileReplacement::reasonText(statError));
    }
    const FileStamp stamp = stampOf(st);
    const timespec readAt = wallClock();
    QByteArray bytes;
    const int readError = readAtMost(fd, TextFile::SmallFileMaxBytes, bytes);
    ::close(fd);
    if (readError)
        return readFailure(path, FileReplacement::reasonText(readError));
    if (stamp.size > TextFile::SmallFileMaxBytes || bytes.size() > TextFile::SmallFileMaxBytes)
        return readFailure(path, QStringLiteral("este prea mare (%1 octeti)").arg(qMax<qint64>(stamp.size, bytes.size())));
    if (samePath && sameFile(g_store.stamp, stamp) && bytes == g_store.bytes) {
        g_store.settled = settledAt(stamp, readAt);
        keys = &g_store.keys;
        return Success;
    }
    if (!TextFile::isValidUtf8(bytes) || bytes.contains('\0'))
        return corrupt(path, QStringLiteral("este deteriorat: nu este un fisier text."));
    Keys parsed;
    QString why;
    if (!parseStore(QString::fromUtf8(bytes), parsed, why))
        return corrupt(path, QStringLiteral("este deteriorat: %1.").arg(why));
    g_store.valid = true;
    g_store.path = path;
    g_store.stamp = stamp;
    g_store.bytes = bytes;
    g_store.settled = settledAt(stamp, readAt);
    g_store.keys = std::move(parsed);
    keys = &g_store.keys;
    return Success;
}

// Writes the snapshot's keys as they are now. Afterwards the snapshot holds
// exactly what the file holds, read back from the bytes written (a text that
// UTF-8 cannot carry comes back as the file has it), or nothing when the
// write failed.
long save()
{
    const QString path = storeFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        forgetStore();
        return failWith(ErrorCantWrite, QStringLiteral("Nu am putut scrie registrul \"%1\": folderul lui nu poate fi "
                                                       "creat.")
                                            .arg(QDir::toNativeSeparators(path)));
    }
    const QByteArray bytes = storeText(g_store.keys).toUtf8();
    // The new file's stamp, taken while it is still ours alone: the rename
    // keeps its inode, size and modification time.
    struct stat st;
    bool stamped = false;
    QString failure;
    const bool written = FileReplacement::replaceWithBytes(path, bytes, &failure, [&](const QString &temporary) {
        stamped = ::stat(QFile::encodeName(temporary).constData(), &st) == 0;
        return QString();
    });
    const timespec writtenAt = wallClock();
    if (!written) {
        forgetStore();
        return failWith(ErrorCantWrite, failure);
    }
    Keys parsed;
    QString why;
    if (!stamped || !parseStore(QString::fromUtf8(bytes), parsed, why)) {
        forgetStore();
        return Success;
    }
    g_store.valid = true;
    g_store.path = path;
    g_store.stamp = stampOf(st);
    g_store.bytes = bytes;
    g_store.settled = settledAt(g_store.stamp, writtenAt);
    g_store.keys = std::move(parsed);
    return Success;
}

// A value as the file gives it back: only the field its type stores, and a
// text as UTF-8 carries it.
Value storedForm(const Value &v)
{
    switch (v.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        Value out;
        out.type = v.type;
        out.text = QString::fromUtf8(v.text.toUtf8());
        return out;
    }
    case REG_DWORD:
        return Value::dword(v.number);
    default:
        return Value::binary(v.bytes, v.type);
    }
}

bool sameValue(const Value &a, const Value &b)
{
    return a.type == b.type && a.text == b.text && a.number == b.number && a.bytes == b.bytes;
}

// Why the store may not be changed, as the end of a sentence; empty when it may.
QString unwritableReason()
{
    if (g_readOnly)
        return FileReplacement::reasonText(EACCES);
    // Asked before most calls: one access() answers for a store that exists.
    const QString path = storeFilePath();
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return QString();
    const int why = errno;
    const QFileInfo info(path);
    if (info.exists())
        return FileReplacement::reasonText(why);
    // A store not yet made can be made where its folder is, or could be, written.
    for (QFileInfo dir(info.absolutePath());; dir = QFileInfo(dir.absolutePath())) {
        if (dir.exists()) {
            if (!dir.isDir())
                return FileReplacement::reasonText(ENOTDIR);
            if (::access(QFile::encodeName(dir.absoluteFilePath()).constData(), W_OK) == 0)
                return QString();
            return FileReplacement::reasonText(errno);
        }
        if (dir.isRoot() || dir.absolutePath() == dir.absoluteFilePath())
            return FileReplacement::reasonText(ENOENT);
    }
}

bool storeWritable() { return unwritableReason().isEmpty(); }

// The answer to a write on a store that may only be read.
long refuseReadOnly()
{
    return failWith(ErrorAccessDenied, QStringLiteral("Nu am putut scrie registrul \"%1\": %2.")
                                           .arg(QDir::toNativeSeparators(storeFilePath()), unwritableReason()));
}

// The key that a handle stands for, or a result code.
long resolve(Handle key, OpenKey &out)
{
    if (isHive(key)) {
        out.path = QStringList{QString::fromLatin1(HiveNames[key - HKEY_CLASSES_ROOT])};
        out.id = folded(out.path);
        out.access = KEY_ALL_ACCESS | KEY_READ | KEY_WRITE;
        return Success;
    }
    const auto it = g_handles.find(key);
    if (it == g_handles.end())
        return ErrorInvalidHandle;
    out = it->second;
    return Success;
}

long splitSubKey(const QString &subKey, QStringList &names)
{
    names.clear();
    if (subKey.isEmpty())
        return Success;
    names = subKey.split(u'\\');
    for (const QString &n : names) {
        if (n.isEmpty())
            return ErrorBadPathname;
        if (n.size() > MaxKeyNameLength)
            return ErrorInvalidParameter;
    }
    return Success;
}

// What opening and creating a key begin with: the handle's key, the names of
// the sub key below it, and the store, or the result code of the first that fails.
long beginSubKey(Handle key, const QString &subKey, OpenKey &parent, QStringList &names, Keys *&keys)
{
    if (long rc = resolve(key, parent))
        return rc;
    if (long rc = splitSubKey(subKey, names))
        return rc;
    return load(keys);
}

// What writing or deleting a value begins with: the handle's key, which must
// have been opened for setting values on a store that may be written, and the
// store, or the result code of the first that fails.
long beginValueWrite(Handle key, OpenKey &open, Keys *&keys)
{
    if (long rc = resolve(key, open))
        return rc;
    if (!(open.access & KEY_SET_VALUE))
        return failWith(ErrorAccessDenied, QStringLiteral("Cheia nu a fost deschisa pentru scriere."));
    if (!storeWritable())
        return refuseReadOnly();
    return load(keys);
}

Handle newHandle(const QStringList &path, const QString &id, std::uint32_t access)
{
    Handle h = g_nextHandle;
    g_nextHandle += 4;
    g_handles[h] = OpenKey{path, id, access};
    return h;
}

} // namespace

Handle hiveFromName(const QString &name)
{
    for (Handle h = HKEY_CLASSES_ROOT; h <= HKEY_DYN_DATA; ++h)
        if (name == QLatin1String(HiveNames[h - HKEY_CLASSES_ROOT]))
            return h;
    return 0;
}

long openKey(Handle key, const QString &subKey, std::uint32_t access, Handle *result)
{
    if (!result)
        return ErrorInvalidParameter;
    OpenKey parent;
    QStringList names;
    Keys *keys = nullptr;
    if (long rc = beginSubKey(key, subKey, parent, names, keys))
        return rc;
    QStringList path = parent.path + names;
    const QString id = folded(path);
    const auto it = keys->find(id);
    if (path.size() > 1) {
        if (it == keys->end())
            return ErrorFileNotFound;
        path = it->second.path;
    }
    if ((access & WriteRights) && !storeWritable())
        return refuseReadOnly();
    *result = newHandle(path, id, access);
    return Success;
}

long createKey(Handle key, const QString &subKey, std::uint32_t access, Handle *result, bool *created)
{
    if (created)
        *created = false;
    if (!result)
        return ErrorInvalidParameter;
    OpenKey parent;
    QStringList names;
    Keys *keys = nullptr;
    if (long rc = beginSubKey(key, subKey, parent, names, keys))
        return rc;
    const QStringList path = parent.path + names;
    if (parent.path.size() > 1 && keys->count(parent.id) == 0)
        return ErrorKeyDeleted;
    const QString id = folded(path);
    const auto it = keys->find(id);
    if (path.size() == 1 || it != keys->end()) {
        if ((access & WriteRights) && !storeWritable())
            return refuseReadOnly();
        *result = newHandle(path.size() == 1 ? path : it->second.path, id, access);
        return Success;
    }
    if (!(parent.access & KEY_CREATE_SUB_KEY))
        return failWith(ErrorAccessDenied, QStringLiteral("Cheia nu a fost deschisa pentru crearea subcheilor."));
    if (!storeWritable())
        return refuseReadOnly();
    QStringList stored;
    for (qsizetype k = 1; k <= path.size(); ++k) {
        const QStringList part = path.mid(0, k);
        KeyData &d = (*keys)[folded(part)];
        if (d.path.isEmpty())
            d.path = stored + QStringList{part.back()};
        stored = d.path;
    }
    if (long rc = save())
        return rc;
    if (created)
        *created = true;
    *result = newHandle(stored, id, access);
    return Success;
}

long closeKey(Handle key)
{
    if (isHive(key))
        return Success;
    return g_handles.erase(key) ? Success : ErrorInvalidHandle;
}

long setValue(Handle key, const QString &name, const Value &value)
{
    OpenKey open;
    Keys *keys = nullptr;
    if (long rc = beginValueWrite(key, open, keys))
        return rc;
    auto it = keys->find(open.id);
    if (it == keys->end()) {
        if (open.path.size() > 1)
            return ErrorKeyDeleted;
        it = keys->emplace(open.id, KeyData{open.path, {}}).first;   // a hive's own values
    }
    const Value stored = storedForm(value);
    if (NamedValue *v = it->second.find(name)) {
        // The settings are written again at every start; the file stays as
        // it is when nothing in it would change.
        if (sameValue(v->value, stored))
            return Success;
        v->value = stored;
    } else {
        it->second.values.push_back({name, stored});
    }
    return save();
}

namespace {

long findValue(Handle key, const QString &name, Value &out)
{
    OpenKey open;
    if (long rc = resolve(key, open))
        return rc;
    if (!(open.access & KEY_QUERY_VALUE))
        return ErrorAccessDenied;
    Keys *keys = nullptr;
    if (long rc = load(keys))
        return rc;
    const auto it = keys->find(open.id);
    if (it == keys->end())
        return open.path.size() > 1 ? ErrorKeyDeleted : ErrorFileNotFound;
    const NamedValue *v = it->second.find(name);
    if (!v)
        return ErrorFileNotFound;
    out = v->value;
    return Success;
}

} // namespace

long queryValueInfo(Handle key, const QString &name, ValueType *type, std::uint32_t *size)
{
    Value v;
    if (long rc = findValue(key, name, v))
        return rc;
    if (type)
        *type = v.type;
    if (size) {
        switch (v.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            *size = std::uint32_t(v.text.toUtf8().size() + 1);
            break;
        case REG_DWORD:
            *size = 4;
            break;
        default:
            *size = std::uint32_t(v.bytes.size());
            break;
        }
    }
    return Success;
}

long queryValue(Handle key, const QString &name, Value *value)
{
    if (!value)
        return ErrorInvalidParameter;
    Value v;
    if (long rc = findValue(key, name, v))
        return rc;
    *value = v;
    return Success;
}

long deleteValue(Handle key, const QString &name)
{
    OpenKey open;
    Keys *keys = nullptr;
    if (long rc = beginValueWrite(key, open, keys))
        return rc;
    const auto it = keys->find(open.id);
    if (it == keys->end())
        return open.path.size() > 1 ? ErrorKeyDeleted : ErrorFileNotFound;
    auto &values = it->second.values;
    for (auto v = values.begin(); v != values.end(); ++v) {
        if (v->name.compare(name, Qt::CaseInsensitive) == 0) {
            values.erase(v);
            return save();
        }
    }
    return ErrorFileNotFound;
}

long deleteKey(Handle key, const QString &subKey)
{
    OpenKey parent;
    if (long rc = resolve(key, parent))
        return rc;
    QStringList names;
    if (long rc = splitSubKey(subKey, names))
        return rc;
    if (names.isEmpty())
        return ErrorInvalidParameter;
    if (!storeWritable())
        return refuseReadOnly();
    Keys *keys = nullptr;
    if (long rc = load(keys))
        return rc;
    const QString id = folded(parent.path + names);
    const auto it = keys->find(id);
    if (it == keys->end())
        return ErrorFileNotFound;
    const QString below = id + u'\\';
    const auto next = keys->lower_bound(below);
    if (next != keys->end() && next->first.startsWith(below))
        return failWith(ErrorAccessDenied, QStringLiteral("Cheia are subchei."));
    keys->erase(it);
    return save();
}

QString escapeKeyName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString unescapeKeyName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'%' && i + 2 < name.size()) {
            const QStringView code = QStringView(name).mid(i + 1, 2);
            if (code.compare(u"25", Qt::CaseInsensitive) == 0) {
                out += u'%';
                i += 2;
                continue;
            }
            if (code.compare(u"5C", Qt::CaseInsensitive) == 0) {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

QString storeFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Talvorin/registry.ini");
}

QString lastErrorText() { return g_lastError; }

void setReadOnlyForTests(bool readOnly) { g_readOnly = readOnly; }

void resetForTests()
{
    g_handles.clear();
    g_nextHandle = 0x100;
    g_readOnly = false;
    g_lastError.clear();
    forgetStore();
}

} // namespace platform::RegistryStore
