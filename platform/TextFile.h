#pragma once
// Text files that come from outside (SAD texts, favourites, margins, totals)
// and the text files the program writes.
//
// Reading: the bytes are taken as UTF-8 when they are valid UTF-8 (a BOM is
// dropped), otherwise as Windows-1250, the code page of the machines the
// files were saved on. Windows-1250 decoding never fails: the five bytes that
// code page leaves undefined become the control characters of the same value.
// Lines end with CR LF, LF or CR, mixed freely; a line end at the very end of
// the text does not start another (empty) line.
//
// Writing: UTF-8 without BOM, the whole file replaced at once (FileReplacement),
// so a failed write leaves the old file as it was, byte for byte.
//
// Errors: the functions return false and put into *errorText a sentence that
// names the file and the reason, in the words the user reads in a message
// (reading: "Fisierul \"x\" nu poate fi deschis: nu aveti drept de citire
// pentru el.").
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace platform::TextFile {

enum class Encoding { Utf8, Utf8WithBom, Windows1250 };

// Files larger than this are refused rather than read into memory.
constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

// true when the bytes are valid UTF-8 (overlong forms, surrogates and code
// points above U+10FFFF are not).
bool isValidUtf8(const QByteArray &bytes);
// The bytes as Windows-1250, one character per byte.
QString decodeWindows1250(const QByteArray &bytes);
// The text in Windows-1250; characters the code page lacks become "?".
QByteArray encodeWindows1250(const QString &text);

// The detection described above. *encoding (when given) tells what was found.
QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);

// CR LF, LF and CR each end a line.
QStringList splitLines(const QString &text);

// Why the file at path could not be opened or read through `file`, as the
// end of a sentence ("nu aveti drept de citire pentru el"); for messages of
// the callers that read files of their own.
QString readFailureReason(const QString &path, const QFileDevice &file);

bool readText(const QString &path, QString &text, QString *errorText = nullptr,
              Encoding *encoding = nullptr);
bool readLines(const QString &path, QStringList &lines, QString *errorText = nullptr);

// The program's own small files (margins, totals, favourites, the registry
// store) hold a few dozen lines; a megabyte is far more than any of them
// needs, and a file above it is no such file.
constexpr qint64 SmallFileMaxBytes = qint64(1024) * 1024;

// As readText, for a file that must not be larger than maxBytes: a larger one
// is refused before any of it is read. The reasons are Romanian sentences
// ("Fisierul \"x\" este prea mare (2097152 octeti) si nu poate fi citit.").
bool readSmallText(const QString &path, qint64 maxBytes, QString &text, QString *errorText = nullptr);
// The same file's bytes as they stand.
bool readSmallBytes(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *errorText = nullptr);
bool readSmallLines(const QString &path, qint64 maxBytes, QStringList &lines, QString *errorText = nullptr);

enum class LineEnd { CrLf, Lf };

// The lines joined by the line end; finalLineEnd puts one after the last line too.
QByteArray encodeLines(const QStringList &lines, LineEnd lineEnd, bool finalLineEnd = true);

bool writeText(const QString &path, const QString &text, QString *errorText = nullptr);
bool writeLines(const QString &path, const QStringList &lines, LineEnd lineEnd,
                bool finalLineEnd = true, QString *errorText = nullptr);

} // namespace platform::TextFile
