#pragma once
// Frm_Recalculare_Sume: the totals of the DVV over all sheets, one row per
// value element in which the user types its total, and the button that spreads
// them over the articles (Redistribuire_Sume). The window reads the database
// and writes nothing itself; the redistribution writes the sheets.
#include "editing/Redistribuire_Sume.h"
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class Frm_Recalculare_Sume : public platform::Form {
    Q_OBJECT
public:
    Frm_Recalculare_Sume();
    ~Frm_Recalculare_Sume() override;

    // The boxes, named after the window's controls.
    QLineEdit *Val_Fact_Suma_Valuta = nullptr;
    QLineEdit *Val_Fact_Moneda = nullptr;
    QLineEdit *Val_Fact_Curs = nullptr;
    QLineEdit *Val_Fact_Suma_Lei = nullptr;
    QLineEdit *TXT_Alte_Adunate = nullptr;
    QLineEdit *Valoare_Statistica = nullptr;
    QLineEdit *TXT_Diferenta = nullptr;
    QLineEdit *TXT_Total_Adaugat = nullptr;

    // One row per element, in the order freight, insurance, other costs,
    // deductions: amount in currency, currency, rate, amount in lei.
    struct Rand_Element {
        QLineEdit *Suma_Valuta = nullptr;
        QLineEdit *Moneda = nullptr;
        QLineEdit *Curs = nullptr;
        QLineEdit *Suma_Lei = nullptr;
    };
    std::array<Rand_Element, Redistribuire_Sume::Numar_Elemente> Elemente{};

    QLabel *Lbl_Mesaj_OK = nullptr;
    QLabel *Lbl_Mesaj_NOT_OK = nullptr;
    QPushButton *CmdRecalculeaza = nullptr;

    // Runs the totals query on Conexiune_Principala and fills the boxes. Throws
    // (platform::DbError, or Eroare 94 for an empty value that has no default)
    // at the step that failed; the boxes written before keep their new text.
    void Citeste_Totaluri();
    // Recomputes the four lei boxes, TXT_Total_Adaugat and the indicator from
    // the amount and rate boxes; an element whose box holds no number keeps its
    // previous lei text. Never throws.
    void Calculeaza_Sume_Lei();

    // What the boxes hold now, as the redistribution reads them.
    Redistribuire_Sume::Date_Redistribuire Date_Casete() const;

    // The press of "Redistribuie Sumele": the whole redistribution, its
    // message, the closing of this window and the sheets editor.
    void CmdRecalculeaza_Click();

    // The totals query: 21 columns over Articole_3 whose aliases are the boxes.
    static QString Interogare_Totaluri();

    static inline const QString Mesaj_Fara_Inregistrari = QStringLiteral("NU exista inregsitrari");

protected:
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construieste();

    platform::Recordset rs_;
    QList<QLineEdit *> cuEnter_;      // Enter moves on
    QList<QLineEdit *> cuValidare_;   // leaving recomputes
};
