#include "translations/Traducere_Qt.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // ctest runs test cases as parallel processes: each gets a home of its own, so
    // the redirected registry store and any per-user file never meet another's.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The tests see Qt's dialogs as the user does.
    Dialogurile_Qt_In_Romana();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
