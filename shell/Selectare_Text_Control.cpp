/*
 * Selects the text of an input field by trying the widget itself, then its focus proxy, then the
 * first line edit found among its descendants; the first one that matches ends the search.
 */
#include "shell/Selectare_Text_Control.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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
    // Only an editable combo box has a line edit; for the others false lets the caller go on
    // searching.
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
    // QPlainTextEdit does not derive from QTextEdit, so the cast above misses it.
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
