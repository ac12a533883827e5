#pragma once
// The editor of the DVV's first page: the one row of Pag_1, boxes 1 to 10 of the
// form with the seven yes/no questions. The row is written back whenever the
// window unloads, before it opens the sheets editor and before it prints.
#include "editing/Legare_Date.h"
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Frm_Pagini_Prima : public platform::Form {
    Q_OBJECT
public:
    Frm_Pagini_Prima();
    ~Frm_Pagini_Prima() override;

    static constexpr int Numar_Intrebari = 7;

    // Input fields, named after the window's controls.
    QPlainTextEdit *Vinzator = nullptr;
    QPlainTextEdit *Cumparator = nullptr;
    QPlainTextEdit *Reprezentant = nullptr;
    QLineEdit *ConditiaLivrare = nullptr;
    QPlainTextEdit *Numar_Data_Factura = nullptr;
    QLineEdit *Numar_Data_Contract = nullptr;
    QLineEdit *Nr_file = nullptr;
    QPlainTextEdit *Locul_Intocmirii = nullptr;
    QLineEdit *Semnatura = nullptr;
    QLabel *Label2 = nullptr;   // "2. CUMPARATOR     CF : " and the buyer's tax code

    // The question pairs: element i answers question i + 1 (7.a ... 9.b).
    std::array<QCheckBox *, Numar_Intrebari> Opt_DA{};
    std::array<QCheckBox *, Numar_Intrebari> Opt_NU{};

    QPushButton *Cmd_Restul_Paginilor = nullptr;
    QPushButton *CmdTipareste = nullptr;

    // Writes the row back (a new row is inserted). false when the database
    // refused a value: the user has been told which and why, and the boxes
    // keep what was typed. A row that is no longer in the table is reported
    // too and never written anew (true: there is nothing left to keep).
    bool Scrie_Inregistrarea();
    // The program is ending: store the row, as every other way out does.
    void Salveaza_La_Iesire();

    // The captions, as the window shows them.
    static QString Titlu(const platform::Variant &fisierSad, bool areRand);
    static QString Eticheta_Cumparator(const platform::Variant &codFiscal);

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void construieste();
    void Opt_DA_Click(int index);
    void Opt_NU_Click(int index);
    void Cupleaza(int index, bool daDecide);
    void Completeaza_Activare();
    void Completeaza_Inainte_De_Plecare();
    void Cmd_Restul_Paginilor_Click();
    void CmdTipareste_Click();

    platform::Recordset rs_;
    Legare_Date::Legaturi legaturi_;
    bool gataDeIesire_ = false;   // set when the row has been handed over on exit
};
