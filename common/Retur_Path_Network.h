#pragma once
#include <QString>

class QWidget;

// The folder dialog ("Select the search directory for."): the chosen folder
// with a trailing separator, or "" when cancelled.
QString Rasfoieste_Director(QWidget *owner);
// The import window's folder choice: what Rasfoieste_Director returns.
QString Alege_Director(QWidget *owner);
// The path unchanged when it ends with a separator ("\" or "/"); otherwise
// the path followed by this platform's separator ("" gives "/").
QString Adauga_Backslash(const QString &path);
