#pragma once
// What the tests of the windows as a whole share: the program's own font, a
// program folder of their own whose date.mdb holds a DVV read in through the
// import window from a fixture SAD text, the settings the windows read, scripted
// dialogs and the main window, which every other window stands beside.
#include "support/ActiveWindow.h"
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Globale.h"
#include "common/Setari_Valori.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/Screen.h"
#include "platform/UserLocale.h"
#include "sad_import/Frm_DVV_Creeaza.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

static inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace uitest {

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(CORVANE_TEST_DATA "/sad_import/data/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testsupport::activate;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { start(QLatin1Char('.')); }
    void TearDown() override
    {
        platform::Forms::resetForTests();
        QApplication::setWindowIcon(QIcon());
        Conexiune_Principala.close();
        Conexiune_Cautare.close();
        platform::UserLocale::reset();
        platform::Screen::setWorkAreaPixelsForTests(std::nullopt);
        Separator_Zecimal_Diferit = false;
        Mod_Manual = false;
        LastPath.clear();
        Selectie_Tiparire.clear();
        Document_Margini.clear();
    }

    // The program as a user starts it, with the decimal separator `separator`.
    void start(QChar separator)
    {
        platform::Screen::applyFormFont();
        QApplication::setWindowIcon(Frm_Meniu_Principal::Iconita_Program());   // as main() does
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        ASSERT_TRUE(user.isValid());
        platform::UserLocale::setForTests(separator);
        Separator_Zecimal_Diferit = separator != QLatin1Char('.');
        Declarant = 14;
        RotZecStatistic = 2;
        Fel_Comp = QStringLiteral("0");
        ElementeDeValoare = QStringLiteral("DA");
        ::Semnatura = QStringLiteral("Ion Popescu");
        Date_Furnizor::NumeFirma = QStringLiteral("Talvorin Software S.R.L.");
        Date_Furnizor::Telefon = QStringLiteral("0264-123456");
        Date_Furnizor::Email = QStringLiteral("office@talvorin.ro");
        Conexiune_Principala.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        main = platform::Forms::get<Frm_Meniu_Principal>();
        main->showModeless();
        ASSERT_TRUE(activate(main));
    }

    // A real import through the import window: the fixture is written into a
    // folder of the user's, named in the path field and read with "Citeste fisier".
    Frm_DVV_Creeaza *importa(const QString &name = QStringLiteral("sad_7_articole.txt"))
    {
        const QString path = user.path() + QStringLiteral("/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(fixture(name)) > 0);
        f.close();
        main->Din_fisier_SAD->trigger();
        auto *w = platform::Forms::find<Frm_DVV_Creeaza>();
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->fisier->setText(path);
        QTest::mouseClick(w->Creaza_DVV, Qt::LeftButton);
        EXPECT_TRUE(w->Cmd_DVV->isVisible()) << "the import did not succeed";
        return w;
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    QTemporaryDir user;
    Frm_Meniu_Principal *main = nullptr;
};

} // namespace uitest
