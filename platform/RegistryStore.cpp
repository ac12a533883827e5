#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include "platform/TextFile.h"

#include <map>
#include <vector>

namespace platform::RegistryStore {

namespace {

constexpr std::uint32_t WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;
constexpr int MaxKeyNameLength = 255;
constexpr qint64 MaxStoreBytes = 16 * 1024 * 1024;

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
                why = QStringLiteral("line %1: a key without its closing \"]\"").arg(lineNo);
                return false;
            }
            const QStringList raw = line.mid(1, line.size() - 2).split(u'\\');
            QStringList path;
            for (const QString &r : raw) {
                QString name;
                if (r.isEmpty() || !unescapeSectionName(r, name)) {
                    why = QStringLiteral("line %1: \"%2\" is not a key name").arg(lineNo).arg(r);
                    return false;
                }
                path.append(name);
            }
            if (hiveFromName(path.front()) == 0) {
                why = QStringLiteral("line %1: \"%2\" is not a hive").arg(lineNo).arg(path.front());
                return false;
            }
            const QString id = folded(path);
            if (sections.contains(id)) {
                why = QStringLiteral("line %1: the key \"%2\" stands twice").arg(lineNo).arg(path.join(u'\\'));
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
            why = QStringLiteral("line %1: a value before the first key").arg(lineNo);
            return false;
        }
        QString name;
        qsizetype i = 0;
        if (line.startsWith(u'@')) {
            i = 1;
        } else if (!readQuoted(line, i, name)) {
            why = QStringLiteral("line %1: a value name must stand in double quotes").arg(lineNo);
            return false;
        }
        if (i >= line.size() || line[i] != u'=') {
            why = QStringLiteral("line %1: \"=\" expected after the value name").arg(lineNo);
            return false;
        }
        Value value;
        if (!parseValue(line.mid(i + 1), value)) {
            why = QStringLiteral("line %1: the value of \"%2\" is damaged").arg(lineNo).arg(name);
            return false;
        }
        if (current->find(name)) {
            why = QStringLiteral("line %1: the value \"%2\" stands twice").arg(lineNo).arg(name);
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

// The store as it is on disk now: another program may have changed it since
// our last call, and the file is small.
long load(Keys &keys)
{
    const QString path = storeFilePath();
    const QFileInfo info(path);
    keys.clear();
    if (!info.exists())
        return Success;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return failWith(ErrorCantRead, QStringLiteral("Cannot read the registry store \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.size() > MaxStoreBytes)
        return failWith(ErrorRegistryCorrupt, QStringLiteral("The registry store \"%1\" is too large.")
                                                  .arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failWith(ErrorCantRead, QStringLiteral("Cannot read the registry store \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (!TextFile::isValidUtf8(bytes) || bytes.contains('\0'))
        return failWith(ErrorRegistryCorrupt, QStringLiteral("The registry store \"%1\" is damaged: not a text file.")
                                                  .arg(QDir::toNativeSeparators(path)));
    QString why;
    if (!parseStore(QString::fromUtf8(bytes), keys, why)) {
        keys.clear();
        return failWith(ErrorRegistryCorrupt, QStringLiteral("The registry store \"%1\" is damaged: %2.")
                                                  .arg(QDir::toNativeSeparators(path), why));
    }
    return Success;
}

long save(const Keys &keys)
{
    const QString path = storeFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failWith(ErrorCantWrite, QStringLiteral("Cannot create the folder of the registry store \"%1\".")
                                            .arg(QDir::toNativeSeparators(path)));
    QSaveFile file(path);
    const QByteArray bytes = storeText(keys).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failWith(ErrorCantWrite, QStringLiteral("Cannot write the registry store \"%1\": %2")
                                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    return Success;
}

bool storeWritable()
{
    if (g_readOnly)
        return false;
    const QFileInfo info(storeFilePath());
    if (info.exists())
        return info.isWritable();
    // A store not yet made can be made where its folder is, or could be, written.
    for (QFileInfo dir(info.absolutePath());; dir = QFileInfo(dir.absolutePath())) {
        if (dir.exists())
            return dir.isDir() && dir.isWritable();
        if (dir.isRoot() || dir.absolutePath() == dir.absoluteFilePath())
            return false;
    }
}

// The key that a handle stands for, or a result code.
long resolve(Handle key, OpenKey &out)
{
    if (isHive(key)) {
        out.path = QStringList{QString::fromLatin1(HiveNames[key - HKEY_CLASSES_ROOT])};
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

Handle newHandle(const QStringList &path, std::uint32_t access)
{
    Handle h = g_nextHandle;
    g_nextHandle += 4;
    g_handles[h] = OpenKey{path, access};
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
    if (long rc = resolve(key, parent))
        return rc;
    QStringList names;
    if (long rc = splitSubKey(subKey, names))
        return rc;
    Keys keys;
    if (long rc = load(keys))
        return rc;
    QStringList path = parent.path + names;
    const auto it = keys.find(folded(path));
    if (path.size() > 1) {
        if (it == keys.end())
            return ErrorFileNotFound;
        path = it->second.path;
    }
    if ((access & WriteRights) && !storeWritable())
        return failWith(ErrorAccessDenied, QStringLiteral("The registry store may only be read."));
    *result = newHandle(path, access);
    return Success;
}

long createKey(Handle key, const QString &subKey, std::uint32_t access, Handle *result, bool *created)
{
    if (created)
        *created = false;
    if (!result)
        return ErrorInvalidParameter;
    OpenKey parent;
    if (long rc = resolve(key, parent))
        return rc;
    QStringList names;
    if (long rc = splitSubKey(subKey, names))
        return rc;
    Keys keys;
    if (long rc = load(keys))
        return rc;
    const QStringList path = parent.path + names;
    if (parent.path.size() > 1 && keys.count(folded(parent.path)) == 0)
        return ErrorKeyDeleted;
    const auto it = keys.find(folded(path));
    if (path.size() == 1 || it != keys.end()) {
        if ((access & WriteRights) && !storeWritable())
            return failWith(ErrorAccessDenied, QStringLiteral("The registry store may only be read."));
        *result = newHandle(path.size() == 1 ? path : it->second.path, access);
        return Success;
    }
    if (!(parent.access & KEY_CREATE_SUB_KEY) || !storeWritable())
        return failWith(ErrorAccessDenied, QStringLiteral("The registry store may only be read."));
    QStringList stored;
    for (qsizetype k = 1; k <= path.size(); ++k) {
        const QStringList part = path.mid(0, k);
        KeyData &d = keys[folded(part)];
        if (d.path.isEmpty())
            d.path = stored + QStringList{part.back()};
        stored = d.path;
    }
    if (long rc = save(keys))
        return rc;
    if (created)
        *created = true;
    *result = newHandle(stored, access);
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
    if (long rc = resolve(key, open))
        return rc;
    if (!(open.access & KEY_SET_VALUE) || !storeWritable())
        return failWith(ErrorAccessDenied, QStringLiteral("The key may not be written."));
    Keys keys;
    if (long rc = load(keys))
        return rc;
    KeyData &data = keys[folded(open.path)];
    if (data.path.isEmpty()) {
        if (open.path.size() > 1)
            return ErrorKeyDeleted;
        data.path = open.path;   // a hive's own values
    }
    if (NamedValue *v = data.find(name))
        v->value = value;
    else
        data.values.push_back({name, value});
    return save(keys);
}

namespace {

long findValue(Handle key, const QString &name, Value &out)
{
    OpenKey open;
    if (long rc = resolve(key, open))
        return rc;
    if (!(open.access & KEY_QUERY_VALUE))
        return ErrorAccessDenied;
    Keys keys;
    if (long rc = load(keys))
        return rc;
    const auto it = keys.find(folded(open.path));
    if (it == keys.end())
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
    if (long rc = resolve(key, open))
        return rc;
    if (!(open.access & KEY_SET_VALUE) || !storeWritable())
        return failWith(ErrorAccessDenied, QStringLiteral("The key may not be written."));
    Keys keys;
    if (long rc = load(keys))
        return rc;
    const auto it = keys.find(folded(open.path));
    if (it == keys.end())
        return open.path.size() > 1 ? ErrorKeyDeleted : ErrorFileNotFound;
    auto &values = it->second.values;
    for (auto v = values.begin(); v != values.end(); ++v) {
        if (v->name.compare(name, Qt::CaseInsensitive) == 0) {
            values.erase(v);
            return save(keys);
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
        return failWith(ErrorAccessDenied, QStringLiteral("The registry store may only be read."));
    Keys keys;
    if (long rc = load(keys))
        return rc;
    const QString id = folded(parent.path + names);
    const auto it = keys.find(id);
    if (it == keys.end())
        return ErrorFileNotFound;
    const QString below = id + u'\\';
    const auto next = keys.lower_bound(below);
    if (next != keys.end() && next->first.startsWith(below))
        return failWith(ErrorAccessDenied, QStringLiteral("The key has sub-keys."));
    keys.erase(it);
    return save(keys);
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
}

} // namespace platform::RegistryStore
