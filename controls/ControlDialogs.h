#pragma once
// The two control libraries show a few message boxes of their own. They link
// nothing of the program, so the program hands them its dialog seam through
// this hook; without one they show a plain message box.
//
// The hook lives in an inline function's static, which the dynamic linker
// merges into one object for the program and both libraries (default symbol
// visibility); the control tests set it from the test program and check that
// the libraries see it.
#include <QAbstractButton>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace ControlDialogs {

enum class Icon { None, Critical };

// A message box with an OK button only. parent is the control that asks.
using MessageHook = void (*)(QWidget *parent, const QString &text, const QString &title, Icon icon);

inline MessageHook &messageHookSlot()
{
    static MessageHook hook = nullptr;
    return hook;
}

// The host sets this once at start-up; nullptr restores the plain message box.
inline void setMessageHook(MessageHook hook) { messageHookSlot() = hook; }
inline MessageHook messageHook() { return messageHookSlot(); }

inline void message(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    if (MessageHook hook = messageHookSlot()) {
        hook(parent, text, title, icon);
        return;
    }
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    title.isEmpty() ? QStringLiteral("Corvane") : title, shown, QMessageBox::Ok,
                    parent ? parent->window() : nullptr);
    // The word the host's own boxes show, whatever the desktop's theme says.
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace ControlDialogs
