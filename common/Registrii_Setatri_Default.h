#pragma once
#include <QString>

// Rewrites the program's own records under Software\Talvorin\Corvane_2010
// (AppPath; Setari\Diverse: VerificaUpdate, www; Setari\FileLocation:
// AppPath, DataBase, System). A key that is missing and cannot be created
// gets no values; a store that cannot be read or written throws Eroare 75
// naming it, after every key has been tried.
void Scrie_Setari_Registru();

inline const QString Cheie_Program = QStringLiteral("Software\\Talvorin\\Corvane_2010");
