#include "common/Selectare_Text_Control.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

bool selectIn(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setSelection(0, int(line->text().size()));
        return true;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        spin->selectAll();
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (QLineEdit *line = combo->lineEdit()) {
            line->setSelection(0, int(line->text().size()));
            return true;
        }
        return false;
    }
    if (auto *text = qobject_cast<QTextEdit *>(w)) {
        text->selectAll();
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        plain->selectAll();
        return true;
    }
    return false;
}

} // namespace

void Selecteaza_Tot_Textul(QWidget *field)
{
    if (!field)
        return;
    if (selectIn(field))
        return;
    // A composite control (the spin box of our own) holds its text box inside.
    if (QWidget *proxy = field->focusProxy(); proxy && selectIn(proxy))
        return;
    if (auto *line = field->findChild<QLineEdit *>())
        selectIn(line);
}

namespace {

// Watches the field (for its focus) and the widget that receives its mouse
// events (the viewport of a text edit, the field itself otherwise).
class SelectieLaClic : public QObject {
public:
    SelectieLaClic(QWidget *field, QWidget *mouseTarget) : QObject(field), field_(field), mouseTarget_(mouseTarget)
    {
        field->installEventFilter(this);
        if (mouseTarget != field)
            mouseTarget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == field_ && event->type() == QEvent::FocusIn) {
            // The focus is given before the press that gave it is delivered,
            // in the same turn of the event loop. A press that lands on
            // another part of the field (a scroll bar) leaves the next press,
            // a later click meant to place the cursor, alone.
            pressPending_ = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            if (pressPending_)
                QTimer::singleShot(0, this, [this] { pressPending_ = false; });
            return false;
        }
        if (watched == field_ && event->type() == QEvent::FocusOut) {
            pressPending_ = releasePending_ = false;
            return false;
        }
        if (watched != mouseTarget_)
            return false;
        if (event->type() == QEvent::MouseButtonPress && pressPending_) {
            // The click that brought the focus: the text stays selected.
            pressPending_ = false;
            releasePending_ = true;
            Selecteaza_Tot_Textul(field_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && releasePending_) {
            releasePending_ = false;
            Selecteaza_Tot_Textul(field_);
            return true;
        }
        return false;
    }

private:
    QWidget *field_;
    QWidget *mouseTarget_;
    bool pressPending_ = false;
    bool releasePending_ = false;
};

} // namespace

void Pastreaza_Selectia_La_Clic(QWidget *field)
{
    if (!field)
        return;
    QWidget *mouseTarget = field;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(field))
        mouseTarget = area->viewport();
    new SelectieLaClic(field, mouseTarget);
}
