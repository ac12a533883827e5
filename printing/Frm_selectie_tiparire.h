#pragma once
// The print-selection window: names what the print command asked for and, on
// OK, prints it (the first page, the complementary pages in the layout that
// Fel_Comp names, or both).
#include "platform/Forms.h"

class QLabel;
class QPushButton;

class Frm_selectie_tiparire : public platform::Form {
    Q_OBJECT
public:
    Frm_selectie_tiparire();

    // The text that Label1 shows for a print scope (compared upper-cased).
    static QString Text_Selectie(const QString &selectie);

    // Sets Label1 from Selectie_Tiparire as it stands now.
    void Actualizeaza_Eticheta();

    QLabel *Label1 = nullptr;
    QPushButton *Cmd_OK = nullptr;
    QPushButton *Cmd_Renunta = nullptr;

protected:
    void onLoad() override;

private:
    void Cmd_OK_Click();
    void Cmd_Renunta_Click();
};

// What every print command does: Selectie_Tiparire := selectie, then the window
// is loaded (or raised, when it is open already) and shown modeless, showing
// the scope of this command.
void Deschide_Selectie_Tiparire(const QString &selectie);
