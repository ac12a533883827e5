#pragma once
// The lookup request: what the lookup window Frm_CautareTabele needs to know,
// filled by its opener just before it loads the window. It lives for the whole
// run and keeps its last contents between openings.
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class DataGrid;
}

struct Tip_Param_Cautare {
    // The list opens on the first row whose first column begins with it; a
    // blank text (Este_Gol) opens it on its first row.
    QString Text_Cautat;
    // Receives the chosen cells in its current row, then takes the focus.
    QPointer<platform::DataGrid> Grid_Tinta;
    // Connection string of Conexiune_Cautare; its "Data Source" names the file.
    QString Sir_Conexiune;
    // The query whose rows the list shows, in its column order.
    QString Sql_Cautare;
    // How many cells are copied back: 1 to 5; any other number copies nothing.
    std::uint8_t Nr_Coloane = 0;
    // For copy i, the column of Grid_Tinta that receives it and the column of
    // the list that supplies it (0-based).
    std::array<std::int32_t, 5> Col_Tinta{};
    std::array<std::int32_t, 5> Col_Sursa{};
};

extern Tip_Param_Cautare Param_Cautare;

// The database file a connection string names by its "Data Source=" (names
// compared without regard to case, surrounding blanks and quotes dropped);
// empty when it names none.
QString Sursa_Date(const QString &sirConexiune);
