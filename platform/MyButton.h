#pragma once
// Our large command button: a caption in a large font, an optional picture
// beside it, and a tool tip made of a title line and a text.
#include <QPushButton>
#include <QString>

class QIcon;

namespace platform {

class MyButton : public QPushButton {
    Q_OBJECT
public:
    explicit MyButton(const QString &name, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    // The tool tip shows the title in bold above the text.
    void setToolTipTitle(const QString &title);
    void setToolTipText(const QString &text);
    QString toolTipTitle() const { return tipTitle_; }
    QString toolTipText() const { return tipText_; }

    // The picture beside the caption.
    void setPicture(const QIcon &picture);

private:
    void updateToolTip();
    QString tipTitle_;
    QString tipText_;
};

} // namespace platform
