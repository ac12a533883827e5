#pragma once
// Frm_DVV_Creeaza ("CITESTE FISIER DVV"): the window in which the user picks
// the SAD text file, reads it into the DVV database and is offered the next
// step: "Recalculeaza Sume" when the statistical values and the invoice
// values in lei disagree, "Tipareste DVV-ul" when they agree, and
// "Vizualizare DVV" after every import that succeeded.
#include "platform/Forms.h"

#include <QIcon>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform {
class DriveList;
class DirList;
class FileList;
} // namespace platform

class Frm_DVV_Creeaza : public platform::Form {
    Q_OBJECT
public:
    Frm_DVV_Creeaza();

    // The picture of "Tipareste DVV-ul": a printer.
    static QIcon Imprimanta();

    // Controls, named after the window's controls.
    QLabel *Label1 = nullptr;
    platform::FileList *ListaFisiere = nullptr;
    platform::DirList *ListaDirectoare = nullptr;
    platform::DriveList *ListaDrive = nullptr;
    QPushButton *CmdNetwork = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *fisier = nullptr;
    QLabel *InfoFisier = nullptr;
    QLabel *T_ListaPref = nullptr;
    QListWidget *ListaPref = nullptr;
    QPushButton *CmdAdaugaLista = nullptr;
    QPushButton *CmdStergeLista = nullptr;
    QPushButton *Creaza_DVV = nullptr;
    QPushButton *Cmd_DVV = nullptr;
    QPushButton *CmdTipareste = nullptr;
    QPushButton *Cmd_Recalculeaza = nullptr;

    // Fills ListaPref from the favourites file; a file that cannot be read
    // leaves the list as it was.
    void Incarca_Lista_Preferinte();

    // The information label's text for a path: "Fiser : " + path, CR LF, and
    // the file's description (empty for a path that names no readable file).
    static QString Text_Info_Fisier(const QString &cale);

    // The totals check: the statistical values of all articles less their
    // invoice values in lei, each sum counting 0 when empty; nullopt when the
    // query failed.
    static std::optional<double> Diferenta_Totaluri();
    // Agreeing totals: the difference, taken to the ban and then rounded to
    // a whole number, halves to even, is 0 (so -0.5 to 0.5 agree). A failed
    // query disagrees.
    static bool Totaluri_Corecte(std::optional<double> diferenta);

    // The handlers, as the buttons and lists run them.
    void Creaza_DVV_Click();
    void Cmd_DVV_Click();
    void Cmd_Recalculeaza_Click();
    void CmdTipareste_Click();
    void CmdNetwork_Click();
    void CmdAdaugaLista_Click();
    void CmdStergeLista_Click();

protected:
    void onLoad() override;

private:
    void construieste();
    void ListaDrive_Change(const QString &root, const QString &previous);
    void ListaDirectoare_Change(const QString &folder);
    void ListaFisiere_Click(const QString &name);
    void ListaPref_Click(QListWidgetItem *item);
    void Actualizeaza_Info();
};
