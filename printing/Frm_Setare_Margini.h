#pragma once
// The margins editor: the eight page margins of the DVV, each shown in cm and
// in twips in two spin boxes that keep each other in step (1 cm = 567 twips).
// OK writes System\pagini.ini and reloads the margin set; "Revine la setarile
// initiale" puts back the margins delivered with the program.
#include "platform/Forms.h"

#include <QString>

#include <array>

class QLabel;
class QPushButton;

namespace NumerelLib {
class Numerel;
}

class Frm_Setare_Margini : public platform::Form {
    Q_OBJECT
public:
    Frm_Setare_Margini();
    ~Frm_Setare_Margini() override;

    // Boxes in the order PSus, PJos, PStinga, PDreapta, CSus, CJos, CStinga, CDreapta.
    std::array<NumerelLib::Numerel *, 8> Casute_cm{};
    std::array<NumerelLib::Numerel *, 8> Casute_twips{};

    QPushButton *Cmd_Ok = nullptr;
    QPushButton *Cmd_Renunta = nullptr;
    QPushButton *Cmd_Default = nullptr;
    QPushButton *Cmd_Inchide = nullptr;

    // The text a cm box shows for a margin in twips (rounded to 2 decimals), and
    // the one a twips box shows for a margin in cm (a whole number).
    static QString Text_cm(double twips);
    static QString Text_twips(double cm);

protected:
    void onLoad() override;

private:
    // The load step: reads the margins file and fills the boxes. Throws.
    void Incarca();
    void Cm_Change(int i);
    void Twips_Change(int i);
    void Cmd_Ok_Click();
    void Cmd_Default_Click();
};
