#pragma once
// What the editors' tests share: a program folder of their own whose date.mdb
// is the shared connection, a DVV read in by the real import from a fixture SAD
// text, scripted dialogs, the program's main window (which every opener keeps,
// whose icon the editors take and whose menu opens them), and helpers that act
// as a user does.
#include "support/ActiveWindow.h"
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/VariantPrinter.h"

#include "common/Globale.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/Screen.h"
#include "platform/UserLocale.h"
#include "platform/Variant.h"
#include "sad_import/Scrie_Tabele_2010.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

static inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace editingtest {

using platform::Variant;

// Any other working window (the import window, the settings dialog).
class OtherStandIn : public platform::Form {
    Q_OBJECT
public:
    OtherStandIn() : platform::Form(QStringLiteral("Frm_Alta_Fereastra")) { resize(200, 100); }
    bool unloaded = false;

protected:
    void onUnload() override { unloaded = true; }
};

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(CORVANE_TEST_DATA "/sad_import/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

using testsupport::activate;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        platform::UserLocale::setForTests(QLatin1Char('.'));
        Conexiune_Principala.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        Mod_Manual = false;
        RotZecStatistic = 2;
        Selectie_Tiparire.clear();
        main = platform::Forms::get<Frm_Meniu_Principal>();
        main->showModeless();
        ASSERT_TRUE(activate(main));
    }
    void TearDown() override
    {
        platform::Forms::resetForTests();
        Conexiune_Principala.close();
        platform::UserLocale::reset();
        Mod_Manual = false;
    }

    // The separator of the user; numbers shown and typed follow it.
    void separator(QChar c) { platform::UserLocale::setForTests(c); }

    // A real import of a fixture SAD text into date.mdb.
    void importa(const QString &name = QStringLiteral("sad_7_articole.txt"))
    {
        sad_import::Setari_Import setari;
        setari.Separator_Zecimal_Diferit = platform::UserLocale::decimalSeparator() != QLatin1Char('.');
        const auto r = sad_import::Importa_SAD(Conexiune_Principala, fixture(name), name, setari);
        ASSERT_EQ(r.stare, sad_import::Rezultat_Import::Stare::Scris) << r.eroare.descriere.toStdString();
    }

    Variant scalar(const QString &sql, const platform::Params &params = {})
    {
        return Conexiune_Principala.scalar(sql, params);
    }
    int count(const QString &table) { return int(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).number()); }
    // A column of the sheet with this ordonare.
    Variant sheet(int ordonare, const QString &column)
    {
        return scalar(QStringLiteral("SELECT \"%1\" FROM Articole_3 WHERE ordonare = ?").arg(column), {ordonare});
    }
    Variant page1(const QString &column) { return scalar(QStringLiteral("SELECT \"%1\" FROM Pag_1").arg(column)); }

    template <class T>
    static T *child(QWidget *window, const QString &name)
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
        return w;
    }

    // Gives the box the focus as the keyboard would and types over its text.
    static void typeInto(QWidget *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    static QString textOf(QWidget *w)
    {
        if (auto *line = qobject_cast<QLineEdit *>(w))
            return line->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            return plain->toPlainText();
        return QString();
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    Frm_Meniu_Principal *main = nullptr;
};

} // namespace editingtest
