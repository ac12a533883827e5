#pragma once
// Runs a step on a real modal dialog once it is on the screen: the dialog's
// exec() holds the test's thread, so the step is queued before the call that
// shows it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Runs `inspect` on the first modal dialog of type T that becomes the active
// modal widget.
template <class T>
void whenShown(std::function<void(T *)> inspect)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            inspect(dialog);
        }
    });
    timer->start();
}

} // namespace testsupport
