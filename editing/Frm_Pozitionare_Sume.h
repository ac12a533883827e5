#pragma once
// The positions window: for each sum of the customs system, the position on
// the DVV form where the current layout of the complementary pages (Fel_Comp)
// prints it. Only the position can be changed, and only through the lookup
// window over table DVV.
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/Recordset.h"

#include <QString>

class QLabel;

namespace platform {
class DataGrid;
}

class Frm_Pozitionare_Sume : public platform::Form {
    Q_OBJECT
public:
    Frm_Pozitionare_Sume();
    ~Frm_Pozitionare_Sume() override;

    QLabel *Label1 = nullptr;
    platform::DataGrid *GridPozitionare = nullptr;

    // The window's own connection to System\DataBase\Pozitionare.mdb. It stays
    // open after the window closes, until the window loads again.
    static platform::Connection &Conexiune();
    // "Provider=...;Data Source=<program folder>/System/DataBase/Pozitionare.mdb".
    static QString Sir_Conexiune();
    // The query of the rows of one layout; the layout goes in as a whole number.
    static QString Sql_Pozitionare(int mod);

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void GridPozitionare_BeforeColUpdate(int column, const QString &newText, bool *cancel);
    void GridPozitionare_ButtonClick(int column);

    platform::Recordset rs_;
};
