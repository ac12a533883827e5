#include "platform/MyButton.h"

#include "platform/Screen.h"

#include <QIcon>

namespace platform {

MyButton::MyButton(const QString &name, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setFont(Screen::designFont(QStringLiteral("Arial"), 12, true));
    // A large command button acts only when clicked; Enter in a text box of
    // the same window must not press it.
    setAutoDefault(false);
    setIconSize(QSize(32, 32));
}

void MyButton::setCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(caption);
}

void MyButton::setToolTipTitle(const QString &title)
{
    tipTitle_ = title;
    updateToolTip();
}

void MyButton::setToolTipText(const QString &text)
{
    tipText_ = text;
    updateToolTip();
}

void MyButton::setPicture(const QIcon &picture) { setIcon(picture); }

void MyButton::updateToolTip()
{
    if (tipTitle_.isEmpty()) {
        setToolTip(tipText_.toHtmlEscaped());
    } else {
        setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(tipTitle_.toHtmlEscaped(), tipText_.toHtmlEscaped()));
    }
    setAccessibleDescription(tipText_);
}

} // namespace platform
