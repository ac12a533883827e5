/*
 * Surrounds each test with the same cleaning of process-wide state: SetUp() brings it to known
 * values whatever ran before, and TearDown() clears it again for whatever runs next. The fixture's
 * members are built before SetUp() and destroyed after TearDown(), so the temporary folder is
 * there during both.
 */
#pragma once
// What the shell's tests share: a program folder of their own, scripted
// dialogs, an empty window collection, a registry store of this test only,
// no printers unless a test lists some, and every global at its start value.
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Setare_Printer.h"
#include "platform/RegistryStore.h"
#include "shell/Pornire.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace shelltest {

// Runs before and after each test; a global that a test changes and this function omits keeps its
// value for the next test in the process. Closing the connections here also means that they let go
// of their files before the temporary folder is deleted.
inline void resetGlobals()
{
    Conexiune_Principala.close();
    Conexiune_Cautare.close();
    Separator_Zecimal_Diferit = false;
    Selectie_Tiparire.clear();
    Mod_Manual = false;
    Document_Margini.clear();
    ElementeDeValoare.clear();
    Fel_Comp.clear();
    LastPath.clear();
    RotZecStatistic = 0;
    Semnatura.clear();
    Declarant = 0;
    PSus = PJos = PStinga = PDreapta = 0;
    CSus = CJos = CStinga = CDreapta = 0;
    Inaltime_Ecran = Latime_Ecran = 0;
    for (QString *s : {&Date_Furnizor::Nume, &Date_Furnizor::NumeFirma, &Date_Furnizor::Telefon, &Date_Furnizor::Fax,
                       &Date_Furnizor::Email, &Date_Furnizor::Adresa, &Date_Furnizor::Localitate,
                       &Date_Furnizor::CodFiscal, &Date_Furnizor::RegComert, &Date_Furnizor::Banca,
                       &Date_Furnizor::ContBanca, &Date_Furnizor::www})
        s->clear();
    Fisier_Ajutor.clear();
}

// An empty result means either an empty file or one that could not be opened.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp() at once and GoogleTest skips the test body, but
        // TearDown() still runs.
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        resetGlobals();
        // TearDown() leaves this file on disk, so it is removed here.
        QFile::remove(platform::RegistryStore::storeFilePath());
        platform::RegistryStore::resetForTests();
        platform::RegistryStore::setReadOnlyForTests(false);
        setPrintersForTests(QStringList());
        Pornire::setVersionQueryFailsForTests(false);
        Pornire::Seteaza_Fereastra_Pornire(nullptr);
    }
    void TearDown() override
    {
        Pornire::releaseInstanceLock();
        Pornire::Seteaza_Fereastra_Pornire(nullptr);
        Pornire::setVersionQueryFailsForTests(false);
        // Not an empty list, which would itself mean "no printers", as in SetUp().
        setPrintersForTests(std::nullopt);
        platform::RegistryStore::setReadOnlyForTests(false);
        platform::RegistryStore::resetForTests();
        resetGlobals();
    }

    QString file(const QString &relative) const { return folder.file(relative); }

    // Declared first, hence destroyed last, after the dialogs and the windows.
    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
};

} // namespace shelltest
