#pragma once
// The settings dialog: five of the six settings (the decimals of the sheets
// editor's lei amounts, the layout of the complementary pages, whether they show
// the value elements, the signature, the SAD box for box 2b). It shows the
// globals as they stand; "Retine modificari" puts the edited values into the
// globals and stores all five through Scrie_Setare.
#include "platform/Forms.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Frm_Setari_Implicite : public platform::Form {
    Q_OBJECT
public:
    Frm_Setari_Implicite();

    // The eight layouts, at the positions that Fel_Comp names.
    static QStringList Feluri_Tiparire();

    QLineEdit *NrZecStatistic = nullptr;
    QLabel *Label6 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;   // box 14, Declarant / Reprezentant
    QRadioButton *Option2 = nullptr;   // box 8, Destinatar
    QLabel *Label2 = nullptr;
    QLineEdit *Semnatura = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *FelComp = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *Cmd_Cancel = nullptr;

    void Check2_Click();
    void Cmd_Ok_Click();
    void Cmd_Cancel_Click();

protected:
    void onLoad() override;

private:
    void construieste();
};
