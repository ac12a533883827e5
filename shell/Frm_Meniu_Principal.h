#pragma once
// The main window, the hub of the program: the product's title block, the
// version and the vendor's lines, the two large buttons and the menu bar from
// which every working window is reached. Unloading it, by the close box or by
// "Iesire", ends the program.
#include "platform/Forms.h"

#include <QIcon>
#include <QString>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QResizeEvent;
namespace platform {
class MyButton;
}

class Frm_Meniu_Principal : public platform::Form {
    Q_OBJECT
public:
    Frm_Meniu_Principal();
    ~Frm_Meniu_Principal() override;

    // The program's icon; the working windows take it from the main window.
    static QIcon Iconita_Program();

    // Where the PDF reader is looked for, in this order.
    static QString Cale_Foxit_Sistem();    // /opt/foxitsoftware/foxitreader/FoxitReader
    static QString Cale_Foxit_Program();   // <program folder>/FoxitReader/FoxitReader

    // ---- Controls
    QLabel *T = nullptr;          // "Corvane" CR LF "DVV pentru TOMIR"
    QLabel *Label5 = nullptr;     // the vendor's web address; a click opens it
    QLabel *lbl_vers = nullptr;   // "Versiunea: 10.2010"
    QLabel *EU1 = nullptr;        // the rights notice
    QLabel *EU2 = nullptr;        // "Telefon : ..."
    QLabel *EU3 = nullptr;        // "Email : ..."
    QFrame *Line1 = nullptr;
    platform::MyButton *CmdDVV = nullptr;
    platform::MyButton *CmdPDF = nullptr;
    QLabel *Label1 = nullptr;     // the red hint; a click opens the help page

    // ---- The menu, by the items' names (each QAction and QMenu carries its name)
    QMenu *Creeare_DVV = nullptr;
    QAction *Din_fisier_SAD = nullptr;
    QAction *desp2 = nullptr;
    QAction *Manual = nullptr;
    QMenu *Vizualizare_Ultimul_DVV = nullptr;
    QAction *Viz_Prima_Pagina = nullptr;
    QAction *Viz_restul_paginilor = nullptr;
    QMenu *Tipareste_DVV = nullptr;
    QAction *Print_Tot_DVV = nullptr;
    QAction *Print_prima_DVV = nullptr;
    QAction *Print_restul_DVV = nullptr;
    QAction *Setare_Pozitie_DVV = nullptr;
    QMenu *Setari = nullptr;
    QAction *Setari_implicite = nullptr;
    QAction *Setare_Pozitie_DVV_1 = nullptr;
    QAction *Setari_margini = nullptr;
    QMenu *Ajutor_ = nullptr;
    QAction *Ajutor = nullptr;
    QAction *despartitor5 = nullptr;
    QAction *Info = nullptr;
    QMenu *Iesire_ = nullptr;
    QAction *Iesire = nullptr;

    // ---- The commands, one per menu item and clickable control. Those that
    // open a window of another part do the main window's own steps (closing
    // the others, setting the globals) and then call its opener (see
    // Deschideri_Meniu below).
    void Din_fisier_SAD_Click();
    void CmdDVV_Click();
    void Manual_Click();
    void Viz_Prima_Pagina_Click();
    void Viz_restul_paginilor_Click();
    void Print_Tot_DVV_Click();
    void Print_prima_DVV_Click();
    void Print_restul_DVV_Click();
    void Setare_Pozitie_DVV_Click();
    void Setare_Pozitie_DVV_1_Click();
    void Setari_implicite_Click();
    void Setari_margini_Click();
    void Ajutor_Click();
    void Label1_Click();
    void Label5_Click();
    void Info_Click();
    void CmdPDF_Click();
    void Iesire_Click();

protected:
    void onLoad() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void construieste();
    void construiesteMeniul();
    void Form_Resize();
    void Inchide_Celelalte();
    void Salveaza_O_Data();
    void Deschide(const std::function<void()> &opener);

    bool salvatLaIesire_ = false;
};

// ---- The windows of the other parts, as the menu opens them ----------------
// Each opener starts as the main window's own way of opening its window (see
// Deschideri_Meniu in the .cpp); tests put theirs in its place. When an opener
// is called, the command has already closed the other windows where it does so
// and set Mod_Manual, Selectie_Tiparire or Document_Margini. An opener left
// empty makes its items stop there.
struct Deschideri_Meniu_Principal {
    std::function<void()> Frm_DVV_Creeaza;        // "Citire fisier DVV", CmdDVV: modeless
    std::function<void()> Frm_Pagini_Prima;       // "Prima Pagina", and "Creeare manuala DVV"
                                                  // after emptying Pag_1 and Articole_3: modeless
    std::function<void()> Frm_Pagini_Restul;      // "Restul Paginilor": modeless
    std::function<void()> Frm_selectie_tiparire;  // the three print items: modeless
    std::function<void()> Frm_Pozitionare_Sume;   // "Setare Locatii Sume DVV" (both): modal
    std::function<void()> Frm_Setare_Margini;     // "Setari margini DVV": modeless
};
Deschideri_Meniu_Principal &Deschideri_Meniu();
