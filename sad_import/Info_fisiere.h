#pragma once
// Info_fisiere: the four-line description of a file that the import window
// shows under its path field.
#include <QString>

// "Creat : dd.mm.yyyy", "Modificat : dd.mm.yyyy", "Attribute : ...",
// "Size : 1,234.00 bytes", joined by CR LF with none after the last; the dates
// are the UTC calendar dates of the file's times. An empty text when the path
// names no file that can be opened for reading (a folder, a pattern such as
// "*.TXT", a missing or unreadable file).
QString Descriere_Fisier(const QString &cale);

// Two-digit day, ".", two-digit month, ".", the year's own digits: 05.03.2024.
QString Formateaza_Data(int an, int luna, int zi);

// The attribute text for an attribute word (0 Normal, 1 ReadOnly, 2 Hidden,
// 4 System, 8 Volume, 16 Directory, 32 Archive, 64 Alias, 128 Compressed; any
// other word, combinations included, "Attribute : NECUNOSCUT").
QString Text_Atribut(unsigned atribut);
// The attribute word of a file on this system: ReadOnly when its owner may not
// write it, Hidden when its name begins with "." (the two combine).
unsigned Atribut_Fisier(const QString &cale);
