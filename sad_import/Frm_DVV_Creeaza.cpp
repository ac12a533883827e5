/*
 * Builds the window that picks a text file, imports it and then offers what can be done with the
 * DVV just read. The choice runs one way: drive list to folder list to file list to the text box
 * `fisier`, whose text alone is what the import receives. Favourites and the network button enter
 * that chain at the folder list. After a successful import the totals in Articole_3 decide whether
 * printing or recalculation is offered. The controls are created and connected in the constructor,
 * while settings and favourites are loaded in onLoad.
 */
#include "sad_import/Frm_DVV_Creeaza.h"

#include "common/Globale.h"
#include "common/Inchide_Formuri.h"
#include "common/Retur_Path_Network.h"
#include "common/Setari_Valori.h"
#include "common/Verifica_Null.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Recalculare_Sume.h"
#include "platform/Dialogs.h"
#include "platform/FileSystemLists.h"
#include "platform/Screen.h"
#include "platform/Variant.h"
#include "printing/Frm_selectie_tiparire.h"
#include "sad_import/Info_fisiere.h"
#include "sad_import/Lista_Preferinte.h"
#include "sad_import/Scrie_Tabele_2010.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using platform::Screen::setGeometryTwips;

namespace {

QPushButton *buton(QWidget *parent, const char *name, const QString &text, double left, double top, double width,
                   double height, const char *fundal = nullptr)
{
    QPushButton *b = platform::named(new QPushButton(text, parent), name);
    setGeometryTwips(b, left, top, width, height);
    // In a Qt dialog a push button is auto-default unless told otherwise, and Enter pressed in
    // another control could then click it.
    b->setAutoDefault(false);
    if (fundal)
        b->setStyleSheet(QStringLiteral("background-color: %1;").arg(QString::fromLatin1(fundal)));
    return b;
}

QLabel *eticheta(QWidget *parent, const char *name, const QString &text, double left, double top, double width,
                 double height)
{
    QLabel *l = platform::named(new QLabel(text, parent), name);
    setGeometryTwips(l, left, top, width, height);
    return l;
}

// The picture of the print button: a printer with a sheet coming out of it,
// drawn here so that it looks the same on every desktop.
QPixmap imprimanta(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // All coordinates are fractions of the size, so each icon size shows the same drawing. The pen
    // never gets thinner than one pixel: size 16 would give 0.67 and is raised to 1, size 48 gives
    // 2.
    const QPen contur(QColor(40, 40, 40), std::max(1.0, s / 24.0));
    p.setPen(contur);
    // The paper waiting at the back.
    p.setBrush(Qt::white);
    // Painted before the body, which starts at 0.36 and so covers the lower edge of this sheet,
    // which ends at 0.40.
    p.drawRect(QRectF(s * 0.27, s * 0.06, s * 0.46, s * 0.34));
    // The body, with its paper slot and a green light.
    p.setBrush(QColor(150, 156, 168));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.36, s * 0.88, s * 0.38), s * 0.08, s * 0.08);
    p.setBrush(QColor(70, 74, 84));
    p.drawRect(QRectF(s * 0.22, s * 0.62, s * 0.56, s * 0.06));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QRectF(s * 0.76, s * 0.44, s * 0.08, s * 0.08));
    // The printed sheet coming out at the front, with its lines of text.
    p.setPen(contur);
    p.setBrush(Qt::white);
    // Painted after the body and the slot: it starts at 0.65, inside the slot (0.62 to 0.68), so
    // the paper seems to come out of it.
    p.drawRect(QRectF(s * 0.24, s * 0.65, s * 0.52, s * 0.3));
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, s / 32.0)));
    for (const qreal y : {0.74, 0.81, 0.88})
        p.drawLine(QPointF(s * 0.31, s * y), QPointF(s * 0.69, s * y));
    return pixmap;
}

} // namespace

QIcon Frm_DVV_Creeaza::Imprimanta()
{
    QIcon icon;
    // One drawing per size lets Qt take a fitting one instead of scaling; the print button asks
    // for 24.
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(imprimanta(size));
    return icon;
}

Frm_DVV_Creeaza::Frm_DVV_Creeaza() : platform::Form(QStringLiteral("Frm_DVV_Creeaza")) { construieste(); }

void Frm_DVV_Creeaza::construieste()
{
    // Positions and sizes here are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips,
    // which makes this area 883 by 599 pixels.
    setClientSizeTwips(13245, 8985);
    QWidget *c = client();

    Label1 = eticheta(c, "Label1", QStringLiteral("Lista fisierelor  .TXT"), 1320, 240, 1740, 195);
    ListaFisiere = platform::named(new platform::FileList(QStringLiteral("*.txt"), c), "ListaFisiere");
    setGeometryTwips(ListaFisiere, 1320, 480, 3855, 4575);
    // Only a starting value; onLoad moves both lists to the remembered folder.
    ListaFisiere->setPath(QDir::currentPath());
    platform::setAccessibleFromLabel(ListaFisiere, Label1);

    ListaDirectoare = platform::named(new platform::DirList(c), "ListaDirectoare");
    setGeometryTwips(ListaDirectoare, 1320, 5280, 3855, 1665);
    platform::setAccessibleFromText(ListaDirectoare, QStringLiteral("Directoare"));

    ListaDrive = platform::named(new platform::DriveList(c), "ListaDrive");
    setGeometryTwips(ListaDrive, 1320, 6960, 3855, 315);
    platform::setAccessibleFromText(ListaDrive, QStringLiteral("Drive"));

    CmdNetwork = buton(c, "CmdNetwork", QStringLiteral("Rasfoire directoare si retea"), 2040, 7440, 2055, 375,
                       "rgb(255,255,0)");

    Label2 = eticheta(c, "Label2", QStringLiteral("Fiserul .TXT care se va citi"), 5280, 240, 2325, 195);
    fisier = platform::named(new QLineEdit(c), "fisier");
    setGeometryTwips(fisier, 5280, 480, 5055, 285);
    platform::setAccessibleFromLabel(fisier, Label2);

    // Given a position but no fixed size, because its text changes with the chosen file;
    // Actualizeaza_Info fits the size again after each change.
    InfoFisier = platform::named(new QLabel(QStringLiteral("Informatii fisier"), c), "InfoFisier");
    platform::Screen::moveTwips(InfoFisier, 5280, 960);
    InfoFisier->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    InfoFisier->adjustSize();

    T_ListaPref = eticheta(c, "T_ListaPref",
                           QStringLiteral("Lista locatiilor preferate (Click pentru selectie locatie)"), 5400, 5040,
                           5175, 225);
    ListaPref = platform::named(new QListWidget(c), "ListaPref");
    setGeometryTwips(ListaPref, 5400, 5280, 6135, 2010);
    platform::setAccessibleFromLabel(ListaPref, T_ListaPref);
    CmdAdaugaLista = buton(c, "CmdAdaugaLista", QStringLiteral("Adauga locatia curenta"), 6120, 7440, 1815, 375);
    CmdStergeLista = buton(c, "CmdStergeLista", QStringLiteral("Sterge locatia selectata"), 8760, 7440, 1935, 375);

    Creaza_DVV = buton(c, "Creaza_DVV", QStringLiteral("Citeste fisier"), 10080, 1080, 1900, 495, "rgb(192,255,255)");
    Cmd_DVV = buton(c, "Cmd_DVV", QStringLiteral("Vizualizare DVV"), 10080, 1800, 1900, 495);
    CmdTipareste = buton(c, "CmdTipareste", QStringLiteral("Tipareste DVV-ul"), 10080, 2640, 1935, 615);
    CmdTipareste->setIcon(Imprimanta());
    CmdTipareste->setIconSize(QSize(24, 24));
    Cmd_Recalculeaza = buton(c, "Cmd_Recalculeaza", QStringLiteral("Recalculeaza Sume"), 10080, 3600, 1900, 495,
                             "rgb(255,224,192)");
    // Each new window starts with its three follow-up buttons hidden.
    Cmd_DVV->hide();
    CmdTipareste->hide();
    Cmd_Recalculeaza->hide();

    const QList<QWidget *> ordine{ListaFisiere,   fisier,        ListaDirectoare, ListaDrive,
                                  Creaza_DVV,     CmdNetwork,    ListaPref,       CmdAdaugaLista,
                                  CmdStergeLista, Cmd_DVV,       Cmd_Recalculeaza, CmdTipareste};
    // Each call places one control after its predecessor, so the pairs must be set from first to
    // last for the chain to hold. The hidden buttons are included and take their place once they
    // are shown.
    for (int i = 0; i + 1 < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i], ordine[i + 1]);

    // Connected after the controls have their first values, so nothing set while building reaches
    // a handler.
    connect(ListaDrive, &platform::DriveList::driveChanged, this, &Frm_DVV_Creeaza::ListaDrive_Change);
    connect(ListaDirectoare, &platform::DirList::pathChanged, this, &Frm_DVV_Creeaza::ListaDirectoare_Change);
    connect(ListaFisiere, &platform::FileList::fileClicked, this, &Frm_DVV_Creeaza::ListaFisiere_Click);
    // Double click and Enter start the same import as the button, which takes its path from the
    // text box and not from the list.
    connect(ListaFisiere, &platform::FileList::fileDoubleClicked, this, [this] { Creaza_DVV_Click(); });
    connect(ListaFisiere, &platform::FileList::enterPressed, this, [this] { Creaza_DVV_Click(); });
    // textChanged also fires for text set by code, so a path written by the lists refreshes the
    // file information just as typing does.
    connect(fisier, &QLineEdit::textChanged, this, [this] { Actualizeaza_Info(); });
    connect(ListaPref, &QListWidget::itemClicked, this, &Frm_DVV_Creeaza::ListaPref_Click);
    // One mouse action can raise both signals; the handler then only sets the same folder a second
    // time.
    connect(ListaPref, &QListWidget::itemActivated, this, &Frm_DVV_Creeaza::ListaPref_Click);
    connect(CmdAdaugaLista, &QPushButton::clicked, this, [this] { CmdAdaugaLista_Click(); });
    connect(CmdStergeLista, &QPushButton::clicked, this, [this] { CmdStergeLista_Click(); });
    connect(CmdNetwork, &QPushButton::clicked, this, [this] { CmdNetwork_Click(); });
    connect(Creaza_DVV, &QPushButton::clicked, this, [this] { Creaza_DVV_Click(); });
    connect(Cmd_DVV, &QPushButton::clicked, this, [this] { Cmd_DVV_Click(); });
    connect(Cmd_Recalculeaza, &QPushButton::clicked, this, [this] { Cmd_Recalculeaza_Click(); });
    connect(CmdTipareste, &QPushButton::clicked, this, [this] { CmdTipareste_Click(); });
}

void Frm_DVV_Creeaza::onLoad()
{
    if (platform::Form *principal = platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")))
        setIcon(principal->windowIcon());
    setCaption(QStringLiteral("CITESTE FISIER DVV"));
    setWindowState(windowState() | Qt::WindowMaximized);

    Incarca_Lista_Preferinte();

    try {
        // A setting that is Null keeps the present LastPath; if that is empty, the lists start at
        // the root folder.
        const platform::Variant v = Citeste_Setare(QStringLiteral("LastPath"));
        if (!v.isNull())
            LastPath = v.text();
    } catch (...) {
        // A settings store that cannot be read leaves LastPath as it was.
    }
    // A start folder that is gone leaves both lists on the current folder.
    const QString start = Este_Gol(LastPath) ? QDir::rootPath() : LastPath;
    ListaDirectoare->setPath(start);
    // Set directly too, so that the file list does not depend on the folder list reporting a
    // change.
    ListaFisiere->setPath(start);

    ListaFisiere->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- lists

void Frm_DVV_Creeaza::ListaDrive_Change(const QString &root, const QString &previous)
{
    // A drive that cannot be read (gone, or no longer readable) leaves every
    // list where it was, the drive list included.
    if (!ListaDirectoare->setPath(ListaDirectoare->folderOnDrive(root)))
        ListaDrive->restoreDrive(previous);
}

// Changing the folder overwrites whatever file name the text box held, so a file has to be chosen
// again before an import.
void Frm_DVV_Creeaza::ListaDirectoare_Change(const QString &folder)
{
    ListaFisiere->setPath(folder);
    // A pattern, not a file: pressing "Citeste fisier" now is refused by the
    // import's file check.
    fisier->setText(Adauga_Backslash(folder) + QStringLiteral("*.TXT"));
}

void Frm_DVV_Creeaza::ListaFisiere_Click(const QString &name)
{
    fisier->setText(Adauga_Backslash(ListaDirectoare->path()) + name);
    // Clicking the same file again leaves the text unchanged and textChanged silent; this call
    // still renews the information shown.
    Actualizeaza_Info();
}

void Frm_DVV_Creeaza::ListaPref_Click(QListWidgetItem *item)
{
    // A favourite that no longer exists leaves the lists where they are.
    if (item)
        ListaDirectoare->setPath(item->text());
}

QString Frm_DVV_Creeaza::Text_Info_Fisier(const QString &cale)
{
    return QStringLiteral("Fiser : ") + cale + QStringLiteral("\r\n") + Descriere_Fisier(cale);
}

void Frm_DVV_Creeaza::Actualizeaza_Info()
{
    InfoFisier->setText(platform::Dialogs::displayText(Text_Info_Fisier(fisier->text())));
    InfoFisier->adjustSize();
}

// ---------------------------------------------------------------- favourites

void Frm_DVV_Creeaza::Incarca_Lista_Preferinte() { sad_import::Incarca_Lista_Preferinte(ListaPref); }

namespace {
// The texts are taken in row order, so a row number of the list widget is also the index into the
// result. The deletion relies on that.
QStringList intrari(const QListWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->item(i)->text();
    return out;
}
} // namespace

void Frm_DVV_Creeaza::CmdAdaugaLista_Click()
{
    // What is added is the folder shown in the folder list, not the path in the text box. The list
    // is then loaded again rather than extended by hand.
    sad_import::Adauga_Locatie_Preferata(intrari(ListaPref), ListaDirectoare->path());
    Incarca_Lista_Preferinte();
}

void Frm_DVV_Creeaza::CmdStergeLista_Click()
{
    const QList<QListWidgetItem *> alese = ListaPref->selectedItems();
    if (alese.isEmpty())
        return;
    if (sad_import::Sterge_Locatie_Preferata(intrari(ListaPref), ListaPref->row(alese.first()))) {
        Incarca_Lista_Preferinte();
        // With nothing selected after a deletion, another press of the button returns early
        // instead of removing a neighbouring entry.
        ListaPref->clearSelection();
        ListaPref->setCurrentRow(-1);
    }
}

void Frm_DVV_Creeaza::CmdNetwork_Click()
{
    const QString ales = Alege_Director(this);
    if (ales.isEmpty())
        return;
    ListaDirectoare->setPath(ales);
    ListaFisiere->setPath(ales);
    // Must come after the folder is set, because ListaDirectoare_Change writes its own "*.TXT"
    // pattern into the box. The pattern is appended without a separator, so the chosen path has to
    // end with one.
    fisier->setText(ales + QStringLiteral("*.SAD"));
}

// ---------------------------------------------------------------- reading

std::optional<double> Frm_DVV_Creeaza::Diferenta_Totaluri()
{
    // The result is the statistical values minus the invoice values in lei, over the three article
    // slots of all rows. SUM gives NULL for a column without values, and one NULL would make the
    // whole expression NULL, hence COALESCE on each; an empty table gives 0.
    try {
        const platform::Variant v = Conexiune_Principala.scalar(QStringLiteral(
            "SELECT COALESCE(SUM(Valoare_Statistica_1),0) + COALESCE(SUM(Valoare_Statistica_2),0)"
            " + COALESCE(SUM(Valoare_Statistica_3),0) - COALESCE(SUM(Val_Fact_Suma_Lei_1),0)"
            " - COALESCE(SUM(Val_Fact_Suma_Lei_2),0) - COALESCE(SUM(Val_Fact_Suma_Lei_3),0) FROM Articole_3"));
        return v.toNumber();
    } catch (...) {
        // No value means "unknown", which Totaluri_Corecte treats as not correct, so a failed
        // query never leads to the print button.
        return std::nullopt;
    }
}

// Differences from -0.50 to 0.50 pass, since a half rounds to the even 0. For example,
// 0.50000000000011369 becomes 0.50 and then 0, while 0.51 becomes 1 and fails.
bool Frm_DVV_Creeaza::Totaluri_Corecte(std::optional<double> diferenta)
{
    // Judged in bani: the two sums are of two-decimal amounts, but their
    // subtraction leaves binary noise (1024.15 - 1023.65 gives
    // 0.50000000000011369), which would tip half a leu over the half.
    return diferenta && platform::roundHalfEven(platform::roundHalfEven(*diferenta, 2)) == 0;
}

void Frm_DVV_Creeaza::Creaza_DVV_Click()
{
    if (Este_Gol(fisier->text(), QStringLiteral("Fisier SAD"), true)) {
        fisier->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The destructor ends the busy state on every way out, the early returns and exceptions
    // included. It is created after the check for an empty box, and it also covers the totals
    // query.
    struct Clepsidra {
        Clepsidra() { platform::Screen::setBusy(true); }
        ~Clepsidra() { platform::Screen::setBusy(false); }
    } clepsidra;
    switch (sad_import::Importa_SAD_Text(fisier->text())) {
    case sad_import::Rezultat_Procedura::Citit:
        break;
    // The buttons stay as the previous import left them, unlike after a failure.
    case sad_import::Rezultat_Procedura::Neinceput:
        return;
    case sad_import::Rezultat_Procedura::Esuat:
        // None of the three may offer to work on a DVV that was not read.
        Cmd_DVV->hide();
        Cmd_Recalculeaza->hide();
        CmdTipareste->hide();
        return;
    }
    Cmd_DVV->show();
    const bool corecte = Totaluri_Corecte(Diferenta_Totaluri());
    // Exactly one of the two is shown: recalculation when the totals differ or could not be read,
    // printing when they agree.
    Cmd_Recalculeaza->setVisible(!corecte);
    CmdTipareste->setVisible(corecte);
    // Works only after the show() above, as a hidden control cannot take the focus.
    Cmd_DVV->setFocus(Qt::OtherFocusReason);
}

void Frm_DVV_Creeaza::Cmd_DVV_Click() { platform::Forms::get<Frm_Pagini_Prima>()->showModeless(); }

void Frm_DVV_Creeaza::Cmd_Recalculeaza_Click()
{
    // The import window stays when the redistribution cannot open.
    if (!Asigura_Conexiune_Principala())
        return;
    platform::Forms::get<Frm_Recalculare_Sume>()->showModeless();
    // Kept as the last statement, so nothing here touches this window's members after the unload.
    platform::Forms::unload(this);
}

void Frm_DVV_Creeaza::CmdTipareste_Click()
{
    // Runs before the print selection opens; in the other order that window would already be open,
    // and its name is not among the two passed here.
    Inchide_Alte_Formuri(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("Frm_DVV_Creeaza"));
    Deschide_Selectie_Tiparire(QStringLiteral("TOT"));
}
