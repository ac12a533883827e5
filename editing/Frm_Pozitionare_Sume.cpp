#include "editing/Frm_Pozitionare_Sume.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "editing/Cautare.h"
#include "editing/Frm_CautareTabele.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "platform/Variant.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

const QString Sql_DVV = QStringLiteral("SELECT [ID_DVV], [Pozitie_DVV] FROM DVV");

// The layout number as the query takes it: the setting read as a number and
// made whole, so that nothing but digits (and a sign) reaches the statement.
int Mod_Din_Setare(const QString &felComp)
{
    const std::optional<double> n = platform::regionalNumber(felComp);
    if (!n || !std::isfinite(*n))
        throw platform::DbError(QStringLiteral("Setarea \"Fel tiparire complementare\" are valoarea \"%1\", care nu este un numar.").arg(felComp));
    const double whole = platform::roundHalfEven(*n, 0);
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        throw platform::DbError(QStringLiteral("Setarea \"Fel tiparire complementare\" are valoarea \"%1\", un numar in afara limitelor admise.").arg(felComp));
    return int(whole);
}

} // namespace

Frm_Pozitionare_Sume::Frm_Pozitionare_Sume() : platform::Form(QStringLiteral("Frm_Pozitionare_Sume"))
{
    using platform::named;
    using platform::Screen::setGeometryTwips;

    setCaption(QStringLiteral("Pozitionare SUME Asycuda pe formularul DVV"));
    setClientSizeTwips(6705, 4185);

    QWidget *c = client();
    Label1 = named(new QLabel(c), "Label1");
    QFont bold = Label1->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("QLabel { color: #C00000; background-color: #FFFFC0; }"));
    setGeometryTwips(Label1, 720, 360, 5655, 615);

    GridPozitionare = named(new platform::DataGrid(c), "GridPozitionare");
    setGeometryTwips(GridPozitionare, 600, 1200, 5895, 2655);
    platform::setAccessibleFromText(GridPozitionare, caption());

    connect(GridPozitionare, &platform::DataGrid::beforeColumnUpdate, this,
            [this](int column, const platform::Variant &, const QString &newText, bool *cancel) {
                GridPozitionare_BeforeColUpdate(column, newText, cancel);
            });
    connect(GridPozitionare, &platform::DataGrid::cellButtonClicked, this,
            [this](int column) { GridPozitionare_ButtonClick(column); });

    platform::Screen::centreOnScreen(this);
}

Frm_Pozitionare_Sume::~Frm_Pozitionare_Sume()
{
    if (GridPozitionare)
        GridPozitionare->setDataSource(nullptr);
}

platform::Connection &Frm_Pozitionare_Sume::Conexiune()
{
    static platform::Connection conexiune;
    return conexiune;
}

QString Frm_Pozitionare_Sume::Sir_Conexiune()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + QStringLiteral("Persist Security Info=True;")
        + QStringLiteral("Data Source=") + platform::ProgramFolder::file(QStringLiteral("System\\DataBase\\Pozitionare.mdb"));
}

QString Frm_Pozitionare_Sume::Sql_Pozitionare(int mod)
{
    return QStringLiteral("SELECT [ID_ASY], [ID_DVV], [Mod] FROM Pozitionare WHERE [Mod]=") + QString::number(mod);
}

void Frm_Pozitionare_Sume::onLoad()
{
    Label1->setText(QStringLiteral("ATENTIE !!!  Aceasta setare este valabila doar pentru modul (tipul) de DVV : ")
                    + Fel_Comp);
    try {
        // A connection left open by an earlier opening is closed first.
        Conexiune().close();
        Conexiune().open(platform::fromWindowsPath(Sursa_Date(Sir_Conexiune())));
        rs_ = Conexiune().query(Sql_Pozitionare(Mod_Din_Setare(Fel_Comp)));
    } catch (const std::exception &e) {
        // A window with no rows to edit is of no use: the user learns why and
        // the window does not come up.
        rs_.close();
        try {
            platform::Dialogs::msgBox(QStringLiteral("Pozitionarea sumelor nu poate fi deschisa.") + QStringLiteral("\r\n")
                                          + Motiv_Eroare(e),
                                      platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("EROARE"));
        } catch (...) {
        }
        platform::Forms::unload(this);
        return;
    }

    GridPozitionare->setAllowAddNew(false);
    GridPozitionare->setAllowDelete(false);
    GridPozitionare->setAllowUpdate(true);
    GridPozitionare->setDataSource(&rs_);
    GridPozitionare->setColumnCaption(0, QStringLiteral("Suma Asycuda"));
    GridPozitionare->setColumnWidthTwips(0, 2500);
    GridPozitionare->setColumnLocked(0, true);
    GridPozitionare->setColumnCaption(1, QStringLiteral("Pozitie pe DVV"));
    GridPozitionare->setColumnWidthTwips(1, 2500);
    GridPozitionare->setColumnLocked(1, false);
    GridPozitionare->setColumnButton(1, true);
    GridPozitionare->setColumnVisible(2, false);
}

void Frm_Pozitionare_Sume::onUnload()
{
    // A position picked last, with the row not yet left, is stored now rather
    // than lost with the window (a refusal is shown by the grid).
    try {
        GridPozitionare->commitRow();
    } catch (...) {
    }
    try {
        GridPozitionare->setDataSource(nullptr);
        rs_.close();
    } catch (...) {
    }
}

void Frm_Pozitionare_Sume::GridPozitionare_BeforeColUpdate(int column, const QString &newText, bool *cancel)
{
    if (column != 1)
        return;
    Param_Cautare.Grid_Tinta = GridPozitionare;
    Param_Cautare.Text_Cautat = newText.toUpper();
    Param_Cautare.Sir_Conexiune = Sir_Conexiune();
    Param_Cautare.Nr_Coloane = 1;
    Param_Cautare.Col_Tinta[0] = 1;
    Param_Cautare.Col_Sursa[0] = 0;
    // The typed text is never stored as it stands: the position comes from
    // the row picked in the lookup, which opens on the typed text.
    *cancel = true;
    GridPozitionare_ButtonClick(1);
}

void Frm_Pozitionare_Sume::GridPozitionare_ButtonClick(int column)
{
    if (column != 1)
        return;
    // While an edit is being committed the column gives the typed text.
    QString curent;
    try {
        curent = GridPozitionare->columnText(1);
    } catch (const platform::DbError &) {
    }
    Param_Cautare.Text_Cautat = curent.toUpper();
    Param_Cautare.Sir_Conexiune = Sir_Conexiune();
    Param_Cautare.Sql_Cautare = Sql_DVV;
    Param_Cautare.Nr_Coloane = 1;
    Param_Cautare.Col_Tinta[0] = 1;
    Param_Cautare.Col_Sursa[0] = 0;
    Param_Cautare.Grid_Tinta = GridPozitionare;
    platform::Forms::get<Frm_CautareTabele>()->showModal();
}
