#pragma once
// The report layouts of the printing, one instance each for the life of the
// program: the first use loads the layout from the resources compiled into the
// program, and every later use gets the same instance back. A print run never
// trusts what an earlier run left in it: it starts with restoreDesign().
#include "platform/DataReport.h"

#include <QString>

// The instance of the layout with this name (":/layouts/<nume>.json"), loaded on
// first use. Throws platform::ReportError when no such layout is compiled in or
// its file is broken.
platform::DataReport &Raport(const QString &nume);

// The resource path of a layout, e.g. ":/layouts/Rep_DVV_pag_1.json".
QString Cale_Raport(const QString &nume);

// The layouts compiled into the program, by name.
QStringList Rapoarte_Disponibile();

platform::DataReport &Rep_DVV_pag_1();
platform::DataReport &Rep_DVV_pag_restul_Mod_0();
