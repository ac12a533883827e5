#pragma once
#include <QString>

// Unloads, in loading order, every loaded window whose name (without regard
// to case) is neither name1 nor name2. A window that fails to unload is
// skipped. Never throws.
void Inchide_Alte_Formuri(const QString &name1, const QString &name2);
