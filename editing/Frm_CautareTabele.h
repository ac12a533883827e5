#pragma once
// The lookup window: a modal pick list over one query. The user finds a row
// by typing the beginning of a value and picks it with Enter or a double
// click; up to five of its cells go back into the current row of the grid
// that asked (Param_Cautare), which then takes the focus. Closing the window
// in any way copies the current row back.
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <QString>

class QLabel;

namespace platform {
class DataGrid;
}

class Frm_CautareTabele : public platform::Form {
    Q_OBJECT
public:
    Frm_CautareTabele();
    ~Frm_CautareTabele() override;

    platform::DataGrid *GridCautare = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

    // The search text typed so far.
    const QString &Text_Cautare() const { return textCautare_; }

    // Copies the chosen cells back into Param_Cautare.Grid_Tinta, unloads the
    // window and gives the target grid the focus. Throws (copying nothing)
    // when a cell cannot be read or written.
    void Transfera_Selectia();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void GridCautare_KeyDown(int *keyCode, int shift);
    void GridCautare_KeyPress(int *keyAscii);
    void GridCautare_DblClick();
    void Alege();
    // Escape: closes the window without copying anything back.
    void Renunta();
    // The search status in Label2, hidden while it is empty.
    void Arata_Stare(const QString &text);

    platform::Recordset rs_;
    QString textCautare_;
    // A list that could not be opened copies nothing back as it closes.
    bool incarcat_ = false;
};
