#pragma once
// The program folder is the folder of the executable; the data folder System/
// lives beside it. The program's paths are written with "\" separators, as at a
// Windows user's; these helpers turn them into paths of this platform.
#include <QString>

namespace platform::ProgramFolder {

// The program folder, without a trailing separator.
QString path();
// Tests: use this folder instead of the executable's; reset() goes back.
void setForTests(const QString &folder);
void reset();

// The program folder joined with a relative path written with "\" or "/":
// file("System\\DataBase\\date.mdb") gives <program folder>/System/DataBase/date.mdb.
QString file(const QString &relativePath);

} // namespace platform::ProgramFolder

namespace platform {
// A path with "\" separators as a path of this platform ("/" separators).
QString fromWindowsPath(const QString &path);
// A path as this platform writes it, for messages.
QString displayPath(const QString &path);
} // namespace platform
