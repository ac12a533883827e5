#pragma once
// What the tests of the positions window and of the lookup share: a program
// folder of their own (with the delivered Pozitionare.mdb), scripted dialogs,
// an empty window collection, and the lookup request and connections at their
// start values.
#include "support/ScopedForms.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Globale.h"
#include "editing/Cautare.h"
#include "editing/Frm_CautareTabele.h"
#include "editing/Frm_Pozitionare_Sume.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

static inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace pozitionaretest {

class PozitionareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        Param_Cautare = Tip_Param_Cautare{};
        Conexiune_Cautare.close();
        Frm_Pozitionare_Sume::Conexiune().close();
        Fel_Comp = QStringLiteral("3");
    }
    void TearDown() override
    {
        platform::Forms::resetForTests();
        Param_Cautare = Tip_Param_Cautare{};
        Conexiune_Cautare.close();
        Frm_Pozitionare_Sume::Conexiune().close();
        Fel_Comp.clear();
    }

    QString databasePath() const { return folder.file(QStringLiteral("System/DataBase/Pozitionare.mdb")); }

    // A statement on the database through a connection of the test's own.
    void execute(const QString &sql, const platform::Params &params = {})
    {
        platform::Connection db;
        db.open(databasePath());
        db.execute(sql, params);
    }
    platform::Variant scalar(const QString &sql, const platform::Params &params = {})
    {
        platform::Connection db;
        db.open(databasePath(), platform::Connection::Mode::ReadOnly);
        return db.scalar(sql, params);
    }

    // Runs `action` on window T as soon as it is on the screen: the lookup and
    // the positions window are modal, so the test acts from inside their loop.
    template <class T>
    static void whenShown(std::function<void(T *)> action)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(timer, &QTimer::timeout, [timer, action, started] {
            T *window = platform::Forms::find<T>();
            if (window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(window);
            } else if (started->elapsed() > 5000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "the window did not open";
            }
        });
        timer->start();
    }
    static void whenLookupShown(std::function<void(Frm_CautareTabele *)> action)
    {
        whenShown<Frm_CautareTabele>(std::move(action));
    }

    static QString cell(const platform::DataGrid *grid, int row, int column)
    {
        return grid->model()->data(grid->model()->index(row, column)).toString();
    }

    static void clickCell(platform::DataGrid *grid, int row, int column)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

    static void doubleClickCell(platform::DataGrid *grid, int row, int column)
    {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

    // Types into the grid's current cell and presses Enter, as a user does.
    static void typeAndCommit(platform::DataGrid *grid, const QString &text)
    {
        QTest::keyClick(grid, text.at(0).toLatin1());
        QLineEdit *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "typing opened no editor";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits an Enter once the editor has seen it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
};

} // namespace pozitionaretest
