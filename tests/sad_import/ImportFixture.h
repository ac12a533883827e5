#pragma once
// What the import's tests share: a program folder of their own with the
// delivered date.mdb, a connection to it, the fixture SADs, a record of the
// progress steps and a full picture of the DVV tables to compare.
#include "support/RecordingProgress.h"
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/VariantPrinter.h"

#include "common/Progres.h"
#include "platform/Database.h"
#include "platform/UserLocale.h"
#include "platform/Variant.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace importtest {

using platform::Variant;
using Row = std::map<QString, Variant>;   // column name -> value, every column

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QString dataFile(const QString &name)
{
    return QStringLiteral(CORVANE_TEST_DATA "/sad_import/data/") + name;
}

inline QByteArray data(const QString &name) { return readFile(dataFile(name)); }

inline std::vector<Row> rows(platform::Connection &db, const QString &table)
{
    std::vector<Row> out;
    platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
    while (st.step()) {
        Row r;
        for (int c = 0; c < st.columnCount(); ++c)
            r[st.columnName(c)] = st.value(c);
        out.push_back(std::move(r));
    }
    return out;
}

struct Dvv {
    std::vector<Row> pag1, articole, pozitii;
    bool operator==(const Dvv &) const = default;
};

inline Dvv dump(platform::Connection &db)
{
    return {rows(db, QStringLiteral("Pag_1")), rows(db, QStringLiteral("Articole_3")),
            rows(db, QStringLiteral("pozitii_text"))};
}

using testsupport::Inregistrare;
using testsupport::Pas;

// A fresh program folder, a connection to its date.mdb, "." as the separator.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        platform::UserLocale::setForTests(QLatin1Char('.'));
        db.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
    }
    void TearDown() override
    {
        db.close();
        platform::UserLocale::reset();
    }

    sad_import::Rezultat_Import importa(const QByteArray &bytes, const QString &name = QStringLiteral("sad.txt"),
                                        sad_import::Progres *progres = nullptr)
    {
        return sad_import::Importa_SAD(db, bytes, name, setari, progres);
    }
    // The separator of the user and the flag the start-up sets from it.
    void separator(QChar c)
    {
        platform::UserLocale::setForTests(c);
        setari.Separator_Zecimal_Diferit = c != QLatin1Char('.');
    }

    testsupport::TempProgramFolder folder;
    platform::Connection db;
    sad_import::Setari_Import setari;
};

} // namespace importtest
