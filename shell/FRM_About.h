#pragma once
// The About box, shown modal from "Despre program": the title block, the
// version, the vendor's rights line (phone and mail in its tool tip), the legal
// notice, and two lines that open the vendor's web page and a mail to the vendor.
#include "platform/Forms.h"

class QLabel;
namespace platform {
class MyButton;
}

class FRM_About : public platform::Form {
    Q_OBJECT
public:
    FRM_About();

    QLabel *lblVersion = nullptr;
    QLabel *LblTitlu = nullptr;
    QLabel *lblDescriere = nullptr;
    QLabel *lblEU = nullptr;          // its tool tip: "Telefon : ...    sau  E-mail : ..."
    QLabel *lblAtentionare = nullptr;
    platform::MyButton *cmdOK = nullptr;
    QLabel *Label5 = nullptr;         // the vendor's web address
    QLabel *Label1 = nullptr;         // the vendor's mail address

    // The rights line's tool tip as plain text.
    QString Text_Sfat_EU() const { return sfatEU_; }

    // The mail link: "mailto:" <vendor mail> "?subject=DVV".
    static QString Legatura_Mail();

    void cmdOK_Click();
    void Label1_Click();
    void Label5_Click();

protected:
    void onLoad() override;
    // Enter and Escape close the box, as OK does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construieste();
    QString sfatEU_;
};
