#include "platform/TextFile.h"

#include "platform/FileReplacement.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::TextFile {

namespace {

// Windows-1250, bytes 0x80 to 0xFF. The five bytes the code page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control of the same
// value, as the system's own conversion does, so that no byte is lost.
constexpr std::array<char16_t, 128> HighHalf1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,   // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,   // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,   // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,   // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,   // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,   // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,   // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,   // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,   // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,   // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,   // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,   // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,   // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,   // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,   // F8
};

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

// Eight bytes at a time: the texts we read are nearly all ASCII, and these
// loops run over every byte of a SAD before a single column is cut.
constexpr quint64 HighBits = 0x8080808080808080ULL;

quint64 word(const unsigned char *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Checks the bytes for UTF-8 and, with Decode, writes their characters to out
// on the way (never more characters than bytes). One routine for both, so
// that what is taken as UTF-8 and what is decoded cannot drift apart.
// *written is how many characters were written; false: not valid UTF-8.
template <bool Decode>
bool scanUtf8(const char *data, qsizetype size, char16_t *out, qsizetype *written)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    char16_t *d = out;
    while (p < end) {
        // Runs of ASCII are the common case of our files.
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(v))
                break;
            if constexpr (Decode) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 8), _mm_unpackhi_epi8(v, zero));
                d += 16;
            }
            p += 16;
        }
#else
        while (end - p >= 16 && !((word(p) | word(p + 8)) & HighBits)) {
            if constexpr (Decode)
                for (int k = 0; k < 16; ++k)
                    *d++ = p[k];
            p += 16;
        }
#endif
        while (p < end && *p < 0x80) {
            if constexpr (Decode)
                *d++ = *p;
            ++p;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        int extra;
        unsigned char low = 0x80, high = 0xBF;   // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;   // overlong
            else if (c == 0xED)
                high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;   // overlong
            else if (c == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        if constexpr (Decode) {
            char32_t u = c & (0x7F >> (extra + 1));
            for (int k = 1; k <= extra; ++k)
                u = (u << 6) | (p[k] & 0x3F);
            if (u >= 0x10000) {
                u -= 0x10000;
                *d++ = char16_t(0xD800 + (u >> 10));
                *d++ = char16_t(0xDC00 + (u & 0x3FF));
            } else {
                *d++ = char16_t(u);
            }
        }
        p += extra + 1;
    }
    if (written)
        *written = d - out;
    return true;
}

bool validUtf8(const char *data, qsizetype size)
{
    return scanUtf8<false>(data, size, nullptr, nullptr);
}

// The bytes as UTF-8 when they are, in one look at each byte; nullopt when
// they are not. As QString::fromUtf8 does, a BOM at the very start is dropped.
std::optional<QString> fromValidUtf8(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QString text(bytes.size(), Qt::Uninitialized);
    qsizetype written = 0;
    if (!scanUtf8<true>(bytes.data(), bytes.size(), reinterpret_cast<char16_t *>(text.data()), &written))
        return std::nullopt;
    text.truncate(written);
    return text;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    return validUtf8(bytes.constData(), bytes.size());
}

QString decodeWindows1250(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        // ASCII stays as it is, eight bytes at a time.
        while (end - p >= 8 && !(word(p) & HighBits)) {
            for (int k = 0; k < 8; ++k)
                d[k] = p[k];
            p += 8;
            d += 8;
        }
        if (p == end)
            break;
        const unsigned char u = *p++;
        *d++ = u < 0x80 ? char16_t(u) : HighHalf1250[u - 0x80];
    }
    return out;
}

QByteArray encodeWindows1250(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text[i].unicode();
        // Romanian letters with comma below have no place in the code page;
        // their cedilla forms are what the files have always held.
        switch (u) {
        case 0x0218: u = 0x015E; break;
        case 0x0219: u = 0x015F; break;
        case 0x021A: u = 0x0162; break;
        case 0x021B: u = 0x0163; break;
        default: break;
        }
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 128; ++k) {
            if (HighHalf1250[std::size_t(k)] == u) {
                byte = char(0x80 + k);
                break;
            }
        }
        if (byte == '?' && QChar::isHighSurrogate(u) && i + 1 < text.size()
            && text[i + 1].isLowSurrogate())
            ++i;   // one "?" for the whole character
        out += byte;
    }
    return out;
}

QString decode(const QByteArray &bytes, Encoding *encoding)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    // The bytes after a BOM are looked at in place: a copy would cost a whole file.
    if (std::optional<QString> text = fromValidUtf8(QByteArrayView(bytes).sliced(bom ? 3 : 0))) {
        if (encoding)
            *encoding = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
        return *std::move(text);
    }
    if (encoding)
        *encoding = Encoding::Windows1250;
    return decodeWindows1250(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString readFailureReason(const QString &path, const QFileDevice &file)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("fisierul nu mai exista");
    if (!info.isFile() && !info.isDir())
        return FileReplacement::reasonText(RegularFile::NotRegular);
    if (!info.isReadable())
        return QStringLiteral("nu aveti drept de citire pentru el");
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("discul nu a permis citirea lui");
    case QFileDevice::ResourceError:
        return QStringLiteral("calculatorul nu are destula memorie sau are prea multe fisiere deschise");
    default:
        return QStringLiteral("sistemul nu a permis deschiderea lui");
    }
}

bool readText(const QString &path, QString &text, QString *errorText, Encoding *encoding)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        setError(errorText, QStringLiteral("Fisierul \"%1\" nu exista.").arg(shown(path)));
        return false;
    }
    if (info.isDir()) {
        setError(errorText, QStringLiteral("\"%1\" este un director, nu un fisier.").arg(shown(path)));
        return false;
    }
    QFile file;
    if (!RegularFile::open(file, path)) {
        setError(errorText, QStringLiteral("Fisierul \"%1\" nu poate fi deschis: %2.")
                                .arg(shown(path), readFailureReason(path, file)));
        return false;
    }
    if (file.size() > MaxFileBytes) {
        setError(errorText, QStringLiteral("Fisierul \"%1\" este prea mare (%2 octeti).")
                                .arg(shown(path), QString::number(file.size())));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(errorText, QStringLiteral("Fisierul \"%1\" nu poate fi citit: %2.")
                                .arg(shown(path), readFailureReason(path, file)));
        return false;
    }
    text = decode(bytes, encoding);
    return true;
}

bool readLines(const QString &path, QStringList &lines, QString *errorText)
{
    QString text;
    if (!readText(path, text, errorText))
        return false;
    lines = splitLines(text);
    return true;
}

QByteArray encodeLines(const QStringList &lines, LineEnd lineEnd, bool finalLineEnd)
{
    const char *end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i].toUtf8();
        if (finalLineEnd || i + 1 < lines.size())
            out += end;
    }
    return out;
}

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *errorText)
{
    // Not QSaveFile: see FileReplacement.h for why its commit cannot be trusted.
    return FileReplacement::replaceWithBytes(path, bytes, errorText);
}

} // namespace

bool readSmallBytes(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *errorText)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int why = path.isEmpty() ? ENOENT : errno;
        setError(errorText, why == ENOENT ? QStringLiteral("Fisierul \"%1\" nu exista.").arg(shown(path))
                                          : QStringLiteral("Nu am putut deschide fisierul \"%1\": %2.")
                                                .arg(shown(path), FileReplacement::reasonText(why)));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        setError(errorText, QStringLiteral("\"%1\" este un folder, nu un fisier.").arg(shown(path)));
        return false;
    }
    const int fd = RegularFile::open(path, O_RDONLY);
    if (fd < 0) {
        setError(errorText, QStringLiteral("Nu am putut deschide fisierul \"%1\": %2.")
                                .arg(shown(path), FileReplacement::reasonText(errno)));
        return false;
    }
    // The size is judged before a byte is read, and the reading stops one byte
    // past the limit, so a file that grows meanwhile costs no more memory.
    const auto tooLarge = [&](qint64 size) {
        setError(errorText, QStringLiteral("Fisierul \"%1\" este prea mare (%2 octeti) si nu poate fi citit.")
                                .arg(shown(path), QString::number(size)));
        ::close(fd);
        return false;
    };
    if (::fstat(fd, &st) == 0 && st.st_size > maxBytes)
        return tooLarge(st.st_size);
    bytes.clear();
    bytes.reserve(qMin<qint64>(st.st_size, maxBytes) + 1);
    char chunk[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(errorText, QStringLiteral("Nu am putut citi fisierul \"%1\": %2.")
                                    .arg(shown(path), FileReplacement::reasonText(errno)));
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > maxBytes)
            return tooLarge(bytes.size());
    }
    ::close(fd);
    return true;
}

bool readSmallText(const QString &path, qint64 maxBytes, QString &text, QString *errorText)
{
    QByteArray bytes;
    if (!readSmallBytes(path, maxBytes, bytes, errorText))
        return false;
    text = decode(bytes);
    return true;
}

bool readSmallLines(const QString &path, qint64 maxBytes, QStringList &lines, QString *errorText)
{
    QString text;
    if (!readSmallText(path, maxBytes, text, errorText))
        return false;
    lines = splitLines(text);
    return true;
}

bool writeText(const QString &path, const QString &text, QString *errorText)
{
    return writeBytes(path, text.toUtf8(), errorText);
}

bool writeLines(const QString &path, const QStringList &lines, LineEnd lineEnd,
                bool finalLineEnd, QString *errorText)
{
    return writeBytes(path, encodeLines(lines, lineEnd, finalLineEnd), errorText);
}

} // namespace platform::TextFile
