// From the SAD text to the redistributed sheets, as the user drives it: the
// main window's "Citire fisier DVV", the file chosen in the import window,
// "Citeste fisier" and the totals check, "Recalculeaza Sume", the four value
// elements typed in, "Redistribuie Sumele", and the sheets editor. Every lei
// amount and statistical value in date.mdb is then checked against amounts
// worked out by hand, under "." and ",".
#include "support/ActiveWindow.h"
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Compact_Database.h"
#include "common/Globale.h"
#include "editing/Frm_Pagini_Restul.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/Database.h"
#include "platform/FileSystemLists.h"
#include "platform/Forms.h"
#include "platform/UserLocale.h"
#include "platform/Variant.h"
#include "sad_import/Frm_DVV_Creeaza.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using testsupport::activate;

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

// Types over a box's text, then TAB to the next control, as the user does.
void typeAndLeave(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

class DrumComplet : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        ASSERT_TRUE(user.isValid());
        platform::UserLocale::setForTests(QLatin1Char(GetParam()));
        Separator_Zecimal_Diferit = GetParam() != '.';
        Declarant = 14;
        Conexiune_Principala.open(folder.file(QStringLiteral("System\\DataBase\\date.mdb")));
        QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/editing/data/sad_redistribuire.txt"),
                    user.path() + QStringLiteral("/sad_redistribuire.txt"));
        Scrie_Setare(QStringLiteral("LastPath"), user.path() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        platform::Forms::resetForTests();
        Conexiune_Principala.close();
        platform::UserLocale::reset();
        Separator_Zecimal_Diferit = false;
        LastPath.clear();
    }
    static QString u(const char *withPoint)
    {
        return QString::fromLatin1(withPoint).replace(QLatin1Char('.'), QLatin1Char(GetParam()));
    }
    platform::Variant column(int ordonare, const QString &name)
    {
        return Conexiune_Principala.scalar(QStringLiteral("SELECT %1 FROM Articole_3 WHERE ordonare = ?").arg(name),
                                           {ordonare});
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    QTemporaryDir user;
};

} // namespace

TEST_P(DrumComplet, FromTheSadTextToTheRedistributedSheets)
{
    // ---- the main window and its menu item
    auto *main = platform::Forms::get<Frm_Meniu_Principal>();
    main->showModeless();
    ASSERT_TRUE(activate(main));
    main->Din_fisier_SAD->trigger();

    // ---- the import window: choose the file, read it
    auto *import = platform::Forms::find<Frm_DVV_Creeaza>();
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(activate(import));
    EXPECT_EQ(import->ListaDirectoare->path(), QDir::cleanPath(user.path()));
    const int r = int(import->ListaFisiere->fileNames().indexOf(QStringLiteral("sad_redistribuire.txt")));
    ASSERT_GE(r, 0);
    QTest::mouseClick(import->ListaFisiere->viewport(), Qt::LeftButton, {},
                      import->ListaFisiere->visualItemRect(import->ListaFisiere->item(r)).center());
    EXPECT_EQ(import->fisier->text(), user.path() + QStringLiteral("/sad_redistribuire.txt"));
    click(import->Creaza_DVV);
    ASSERT_EQ(dialogs->requests().size(), 0u) << dialogs->messageTexts().join('|').toStdString();
    // The statistical values stand 1049.76 lei above the invoice.
    EXPECT_TRUE(import->Cmd_DVV->isVisible());
    EXPECT_TRUE(import->Cmd_Recalculeaza->isVisible());
    EXPECT_FALSE(import->CmdTipareste->isVisible());

    // ---- "Recalculeaza Sume": the redistribution window replaces it
    click(import->Cmd_Recalculeaza);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_DVV_Creeaza>());
    auto *w = platform::Forms::find<Frm_Recalculare_Sume>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w->Val_Fact_Suma_Valuta->text(), QStringLiteral("2250"));
    EXPECT_EQ(w->Val_Fact_Suma_Lei->text(), u("11193.75"));
    EXPECT_EQ(w->Valoare_Statistica->text(), u("12243.51"));
    EXPECT_EQ(w->TXT_Diferenta->text(), u("1049.76"));

    // ---- the four elements, each row typed from left to right
    struct Tastat {
        const char *suma, *moneda, *curs, *lei;
    };
    const Tastat rows[] = {
        {"150", "EUR", "4.975", "746.25"},   // freight
        {"30", "EUR", "4.975", "149.25"},    // insurance
        {"200", "RON", "1", "200"},          // other costs
        {"10", "eur", "4.975", "49.75"},     // deductions
    };
    for (int i = 0; i < 4; ++i) {
        const Frm_Recalculare_Sume::Rand_Element &e = w->Elemente[std::size_t(i)];
        typeAndLeave(e.Suma_Valuta, u(rows[i].suma));
        typeAndLeave(e.Moneda, QString::fromLatin1(rows[i].moneda));
        typeAndLeave(e.Curs, u(rows[i].curs));
        EXPECT_EQ(e.Suma_Lei->text(), u(rows[i].lei)) << i;
    }
    EXPECT_EQ(w->TXT_Total_Adaugat->text(), u("1045.75"));
    EXPECT_TRUE(w->Lbl_Mesaj_NOT_OK->isVisible());   // 4.01 lei apart

    // ---- "Redistribuie Sumele"
    dialogs->expectMessage(QStringLiteral("Redistribuire Terminata"));
    click(w->CmdRecalculeaza);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Recalculare_Sume>());
    EXPECT_FALSE(platform::Forms::isLoaded(QStringLiteral("Frm_bara_progres")));
    auto *foi = platform::Forms::find<Frm_Pagini_Restul>();
    ASSERT_NE(foi, nullptr);
    EXPECT_TRUE(foi->isVisible());
    // The editor shows the first sheet as redistributed.
    EXPECT_EQ(foi->Val_Incarc_Ext_Lei[0]->text(), u("397.99"));
    EXPECT_EQ(foi->Val_Incarc_Ext_valuta[2]->text(), u("6.64"));
    EXPECT_EQ(foi->Val_Incarc_Ext_Lei[2]->text(), u("33.04"));
    EXPECT_EQ(foi->Moneda_Deduceri[1]->text(), QStringLiteral("EUR"));
    EXPECT_EQ(foi->Val_Alte_Cost_Lei[1]->text(), u("31.11"));

    // ---- the database, against amounts worked out by hand
    struct Articol {
        int ordonare, slot;
        double factura, fLei, fVal, aLei, aVal, oLei, dLei, dVal, stat;
    };
    const Articol art[] = {
        // Shares of 1200/350/87.5/612.5 of 2250, rounded half to even; the
        // rounding pass gave freight -0.01, 0, +4.02 and -0.01.
        {1, 1, 5970.00, 397.99, 80.00, 79.60, 16.00, 106.67, 26.53, 5.33, 6527.73},
        {1, 2, 1741.25, 116.08, 23.33, 23.22, 4.67, 31.11, 7.74, 1.56, 1903.92},
        {1, 3, 435.31, 33.04, 6.64, 5.80, 1.17, 7.78, 1.93, 0.39, 480.00},
        {4, 1, 3047.19, 203.14, 40.83, 40.63, 8.17, 54.44, 13.54, 2.72, 3331.86},
    };
    for (const Articol &a : art) {
        SCOPED_TRACE(a.ordonare + a.slot - 1);
        const QString n = QString::number(a.slot);
        auto num = [&](const char *stem) { return column(a.ordonare, QLatin1String(stem) + n).number(); };
        EXPECT_DOUBLE_EQ(num("Val_Fact_Suma_Lei_"), a.factura);
        EXPECT_DOUBLE_EQ(num("Incarc_Ext_Suma_Lei_"), a.fLei);
        EXPECT_DOUBLE_EQ(num("Incarc_Ext_Suma_Valuta_"), a.fVal);
        EXPECT_DOUBLE_EQ(num("Asig_Ext_Suma_Lei_"), a.aLei);
        EXPECT_DOUBLE_EQ(num("Asig_Suma_Valuta_"), a.aVal);
        EXPECT_DOUBLE_EQ(num("Alte_Cost_Suma_Lei_"), a.oLei);
        EXPECT_DOUBLE_EQ(num("Alte_Cost_Suma_Valuta_"), a.oLei);
        EXPECT_DOUBLE_EQ(num("Deduceri_Suma_Lei_"), a.dLei);
        EXPECT_DOUBLE_EQ(num("Deduceri_Suma_Valuta_"), a.dVal);
        EXPECT_DOUBLE_EQ(num("Valoare_Statistica_"), a.stat);
        EXPECT_DOUBLE_EQ(num("Incarc_Ext_Curs_"), 4.975);
        EXPECT_DOUBLE_EQ(num("Alte_Cost_Curs_"), 1);
        EXPECT_EQ(column(a.ordonare, QStringLiteral("Deduceri_Moneda_") + n).text(), QStringLiteral("EUR"));
        // Each article's invoice and elements in lei make its statistical value.
        EXPECT_NEAR(a.factura + num("Incarc_Ext_Suma_Lei_") + num("Asig_Ext_Suma_Lei_") + num("Alte_Cost_Suma_Lei_")
                        - num("Deduceri_Suma_Lei_"),
                    a.stat, 0.005);
    }
    // Over all articles: the totals entered, freight with the 4.00 that the
    // pass moved into it; the deductions' shares round to 49.74 in all.
    const auto total = [](const char *stem) {
        return Conexiune_Principala
            .scalar(QStringLiteral("SELECT ROUND(TOTAL(%1_1) + TOTAL(%1_2) + TOTAL(%1_3), 2) FROM Articole_3")
                        .arg(QLatin1String(stem)))
            .number();
    };
    EXPECT_DOUBLE_EQ(total("Incarc_Ext_Suma_Lei"), 750.25);
    EXPECT_DOUBLE_EQ(total("Asig_Ext_Suma_Lei"), 149.25);
    EXPECT_DOUBLE_EQ(total("Alte_Cost_Suma_Lei"), 200.00);
    EXPECT_DOUBLE_EQ(total("Deduceri_Suma_Lei"), 49.74);
    // The second sheet's empty slots carry the rates and codes only.
    EXPECT_TRUE(column(4, QStringLiteral("Incarc_Ext_Suma_Lei_2")).isNull());
    EXPECT_EQ(column(4, QStringLiteral("Asig_Ext_Moneda_3")).text(), QStringLiteral("EUR"));
    EXPECT_EQ(column(4, QStringLiteral("Alte_Cost_Rata_3")).number(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Separators, DrumComplet, ::testing::Values('.', ','));
