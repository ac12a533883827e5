#include "editing/Frm_CautareTabele.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Verifica_Null.h"
#include "editing/Cautare.h"
#include "platform/DataGrid.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStringList>

namespace {

const QString Prefix_Cautare = QStringLiteral("In curs de cautare : ");

// A step of the type-ahead or of the unloading that fails is passed over.
template <class F>
void Ignora_Erori(F &&pas)
{
    try {
        pas();
    } catch (...) {
    }
}

} // namespace

Frm_CautareTabele::Frm_CautareTabele() : platform::Form(QStringLiteral("Frm_CautareTabele"))
{
    using platform::named;
    using platform::Screen::setGeometryTwips;

    // A fixed tool window with only a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Selectie / Cautare"));
    setClientSizeTwips(9915, 7215);
    setFixedSize(size());
    setAutoFillBackground(true);

    QWidget *c = client();
    GridCautare = named(new platform::DataGrid(c), "GridCautare");
    setGeometryTwips(GridCautare, 240, 360, 9375, 6255);
    // The window searches as the user types; the grid's own search would move
    // the cursor to a row of its choosing.
    GridCautare->setKeyboardSearchEnabled(false);
    GridCautare->setAllowAddNew(false);
    GridCautare->setAllowDelete(false);
    GridCautare->setAllowUpdate(false);
    // A pick list: the whole current row is lit, and the last column takes the
    // width that the others leave, so that the descriptions can be read.
    GridCautare->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCautare->horizontalHeader()->setStretchLastSection(true);
    platform::setAccessibleFromText(GridCautare, caption());

    Label1 = named(new QLabel(QStringLiteral("[ENTER]  sau DUBLU CLICK- Pentru a selecta inregistrarea curenta    "), c),
                   "Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("QLabel { color: #0000FF; background-color: #FFFFFF; }"));
    setGeometryTwips(Label1, 4680, 0, 5055, 255);

    Label2 = named(new QLabel(c), "Label2");
    Label2->setAutoFillBackground(true);
    Label2->setStyleSheet(QStringLiteral("QLabel { color: #00FF00; background-color: #000000; font-weight: bold; }"));
    platform::Screen::moveTwips(Label2, 120, 0);
    Arata_Stare(QString());

    connect(GridCautare, &platform::DataGrid::keyDown, this,
            [this](int *keyCode, int shift) { GridCautare_KeyDown(keyCode, shift); });
    connect(GridCautare, &platform::DataGrid::keyPress, this, [this](int *keyAscii) { GridCautare_KeyPress(keyAscii); });
    connect(GridCautare, &platform::DataGrid::dblClick, this, [this] { GridCautare_DblClick(); });

    platform::Screen::centreOnScreen(this);
}

Frm_CautareTabele::~Frm_CautareTabele()
{
    // The grid must not outlive the rows it shows.
    if (GridCautare)
        GridCautare->setDataSource(nullptr);
}

void Frm_CautareTabele::onLoad()
{
    textCautare_.clear();
    incarcat_ = false;
    try {
        Conexiune_Cautare.close();
        const QString cale = Sursa_Date(Param_Cautare.Sir_Conexiune);
        if (cale.isEmpty())
            throw platform::DbError(QStringLiteral("Cererea de cautare nu spune in ce baza de date se cauta."));
        // The list only reads: its connection cannot change the file.
        Conexiune_Cautare.open(platform::fromWindowsPath(cale), platform::Connection::Mode::ReadOnly);
        rs_ = Conexiune_Cautare.query(Param_Cautare.Sql_Cautare);
    } catch (const std::exception &e) {
        // Nothing to pick from: the user is told why, and the window closes
        // without touching the grid that asked.
        rs_.close();
        Conexiune_Cautare.close();
        Ignora_Erori([&] {
            platform::Dialogs::msgBox(QStringLiteral("Lista de selectie nu poate fi deschisa.") + QStringLiteral("\r\n")
                                          + Motiv_Eroare(e),
                                      platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("EROARE"));
        });
        platform::Forms::unload(this);
        if (Param_Cautare.Grid_Tinta)
            Param_Cautare.Grid_Tinta->setFocus();
        return;
    }
    incarcat_ = true;

    GridCautare->setDataSource(&rs_);
    GridCautare->refresh();

    if (!Este_Gol(platform::Variant(Param_Cautare.Text_Cautat))) {
        // No row beginning with the text leaves the list past its last row,
        // with no current row.
        Ignora_Erori([this] {
            rs_.moveFirst();
            rs_.find(GridCautare->columnDataField(0), Param_Cautare.Text_Cautat);
        });
        GridCautare->syncPosition();
    }
}

void Frm_CautareTabele::onUnload()
{
    // Every way out of the window copies the current row back.
    if (incarcat_)
        Ignora_Erori([this] { Transfera_Selectia(); });
    incarcat_ = false;
    Ignora_Erori([this] {
        GridCautare->setDataSource(nullptr);
        rs_.close();
    });
    textCautare_.clear();
    Ignora_Erori([] { Conexiune_Cautare.close(); });
}

void Frm_CautareTabele::Transfera_Selectia()
{
    const Tip_Param_Cautare &p = Param_Cautare;
    if (p.Nr_Coloane >= 1 && p.Nr_Coloane <= 5) {
        platform::DataGrid *tinta = p.Grid_Tinta.data();
        if (!tinta)
            throw platform::DbError(QStringLiteral("Lista din care s-a cerut cautarea nu mai este deschisa."));
        // Every cell is read and every target column checked before the first
        // one is written, so a bad request leaves the target row as it was.
        QStringList texte;
        for (int i = 0; i < p.Nr_Coloane; ++i)
            texte << GridCautare->columnText(p.Col_Sursa[size_t(i)]);
        for (int i = 0; i < p.Nr_Coloane; ++i)
            tinta->columnDataField(p.Col_Tinta[size_t(i)]);
        for (int i = 0; i < p.Nr_Coloane; ++i)
            tinta->setColumnText(p.Col_Tinta[size_t(i)], texte.at(i));
    }
    platform::Forms::unload(this);
    if (p.Grid_Tinta)
        p.Grid_Tinta->setFocus();
}

void Frm_CautareTabele::Alege()
{
    try {
        Transfera_Selectia();
    } catch (...) {
        platform::Forms::unload(this);
    }
}

void Frm_CautareTabele::Arata_Stare(const QString &text)
{
    // The black band shows only while there is a search to tell of.
    Label2->setText(text);
    Label2->adjustSize();
    Label2->setVisible(!text.isEmpty());
}

void Frm_CautareTabele::Renunta()
{
    // Leaving with Escape picks nothing: the asking grid keeps its value.
    incarcat_ = false;
    platform::Forms::unload(this);
    if (Param_Cautare.Grid_Tinta)
        Param_Cautare.Grid_Tinta->setFocus();
}

void Frm_CautareTabele::GridCautare_KeyDown(int *keyCode, int)
{
    if (*keyCode == 13) {
        Alege();
    } else if (*keyCode == 27) {
        *keyCode = 0;
        Renunta();
    }
}

void Frm_CautareTabele::GridCautare_DblClick() { Alege(); }

void Frm_CautareTabele::GridCautare_KeyPress(int *keyAscii)
{
    const int k = *keyAscii;
    if (k == 9 || k == 10 || k == 13 || k == 27)
        return;
    // Backspace is a character of the search like any other: a text that ends
    // in one matches nothing and starts the search afresh.
    textCautare_ += QChar(k);
    Ignora_Erori([this] { Arata_Stare(Prefix_Cautare + textCautare_); });
    QString camp;
    Ignora_Erori([&] { camp = GridCautare->columnDataField(GridCautare->currentColumn()); });
    bool gasit = false;
    Ignora_Erori([this] { rs_.moveFirst(); });
    Ignora_Erori([&] { gasit = rs_.find(camp, textCautare_); });
    if (gasit)
        return;
    textCautare_.clear();
    Ignora_Erori([this] { Arata_Stare(Prefix_Cautare); });
    Ignora_Erori([this] { rs_.moveFirst(); });
    Ignora_Erori([this] { GridCautare->setFocus(); });
}
