#pragma once
// The splash window: on the screen only while the main window loads. Loading it
// measures the work area for the main window's layout; unloading it brings up
// the main window.
#include "platform/Forms.h"

class QLabel;

class Frm_Pornire : public platform::Form {
    Q_OBJECT
public:
    Frm_Pornire();

    QLabel *Label1 = nullptr;   // "DVV"
    QLabel *Label5 = nullptr;   // the vendor's web address

protected:
    // Inaltime_Ecran and Latime_Ecran from the work area, in twips.
    void onLoad() override;
    // Loads Frm_Meniu_Principal and shows it modeless. A main window that
    // fails to come up throws to the start-up.
    void onUnload() override;
};

// What the start-up loads as its splash (for Pornire::Seteaza_Fereastra_Pornire).
platform::Form *Incarca_Frm_Pornire();
