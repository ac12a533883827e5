#pragma once
#include <QString>

// True when the file can be opened for reading. The path goes through
// Fara_Ghilimele and loses one trailing separator first. A folder, a FIFO or
// anything else that is no regular file, "" or a file without read access
// give false, without waiting. Never throws.
bool Exista_Fisier(const QString &path);

// Trims blanks at both ends, then drops one pair of enclosing double quotes.
QString Fara_Ghilimele(const QString &text);
