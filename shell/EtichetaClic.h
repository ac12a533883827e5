#pragma once
// A label that answers a click, as the main window's hint and web address and
// the about box's links do: the hand cursor over it, and `clic` run when the
// left button is let go over it.
#include <QLabel>
#include <QMouseEvent>

#include <functional>

class EtichetaClic : public QLabel {
public:
    explicit EtichetaClic(QWidget *parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }
    std::function<void()> clic;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clic)
            clic();
    }
};
