#pragma once
// Waits until a window is the active one: the offscreen platform activates a
// window that is shown or asked to activate through the event queue, so a test
// that types into it must wait for that first.
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

inline bool activate(QWidget *window)
{
    window->activateWindow();
    if (window->windowHandle())
        window->windowHandle()->requestActivate();
    return QTest::qWaitForWindowActive(window, 2000);
}

} // namespace testsupport
