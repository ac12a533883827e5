#pragma once
// The editor of the complementary sheets: one row of Articole_3 at a time, its
// three articles side by side. The sheet shown is stored when the user
// recomputes, moves to another sheet, adds a sheet, prints, switches to the
// first page or closes the window.
#include "editing/Legare_Date.h"
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Frm_Pagini_Restul : public platform::Form {
    Q_OBJECT
public:
    Frm_Pagini_Restul();
    ~Frm_Pagini_Restul() override;

    using Casete = std::array<QLineEdit *, 3>;

    // Member i of each array shows article slot i + 1 of the sheet. Each array
    // member is named "<array>(<i>)", e.g. "Curs_factura(0)".
    std::array<QPlainTextEdit *, 3> Descriere{};
    Casete Val_Factura_valuta{}, Moneda_Factura{}, Val_Factura_Lei{}, Curs_factura{}, Rata_factura{};
    Casete Val_Incarc_Ext_valuta{}, Moneda_Incarc_ext{}, Val_Incarc_Ext_Lei{}, Curs_Incarc_Ext{}, Rata_Incarc_Ext{};
    Casete Val_Asig_valuta{}, Moneda_Asig{}, Val_Asig_Lei{}, Curs_Asig{}, Rata_Asig{};
    Casete Val_Alte_Cost_valuta{}, Moneda_Alte_Cost{}, Val_Alte_Cost_Lei{}, Curs_Alte_Cost{}, Rata_Alte_Cost{};
    Casete Val_Deduceri_valuta{}, Moneda_Deduceri{}, Val_Deduceri_Lei{}, Curs_Deduceri{}, Rata_Deduceri{};
    Casete Valoare_Statistica{};
    QPlainTextEdit *Aricole = nullptr;   // the sheet's article numbers, read-only

    QLabel *Label5 = nullptr;            // "<position> of <count>"
    QPushButton *CmdFirst = nullptr;
    QPushButton *CmdPrevious = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdLast = nullptr;
    QPushButton *CmdRecalculeaza = nullptr;
    QPushButton *CmdAdaugaPaginaNou = nullptr;
    QPushButton *CmdPaginaPrima = nullptr;
    QPushButton *CmdTipareste = nullptr;

    // Recomputes the amounts in lei and the statistical value of article
    // `index` (0, 1 or 2) in the boxes; stores nothing. A box text that is no
    // number ends it where it stands.
    void Recalculeaza_Articol(std::int16_t index);
    // Stores the sheet shown. false when the database refused a value (the user
    // was told which and why; the boxes keep it). A sheet that is no longer in
    // the table is reported and never written anew.
    bool Salveaza_Pagina();
    // The program is ending: store the sheet shown, as every other way out does.
    void Salveaza_La_Iesire();

    static QString Titlu(const platform::Variant &fisierSad, bool arePagini);

    static inline const QString Mesaj_Loc_Pe_Ultima_Pagina = QStringLiteral("EXISTA LOC PE ULTIMA PAGINA");

protected:
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mutare { Prima, Precedenta, Urmatoarea, Ultima };
    void construieste();
    void leaga();
    // What the window calls a bound box in a message (Legare_Date::Denumire).
    QString Denumire_Caseta(QWidget *box) const;
    void Muta(Mutare mutare);
    void Actualizeaza_Pozitia();
    void CmdRecalculeaza_Click();
    void CmdAdaugaPaginaNou_Click();
    void CmdPaginaPrima_Click();
    void CmdTipareste_Click();
    void Activare_Mod_Manual();
    void Moneda_Factura_Validate(int index);

    platform::Recordset rs_;
    Legare_Date::Legaturi legaturi_;
    bool gataDeIesire_ = false;
};
