/*
 * Builds the main window and its menu bar, and turns each click into a command. Most commands that
 * open a window first set the globals it depends on or close the other windows, then run an opener
 * through Deschide, which reports a failure in a message box. The openers for the working windows
 * come mostly from the shared table that Deschideri_Meniu returns. Texts are filled in onLoad,
 * while Form_Resize moves the centred controls whenever the size changes. On the way out, open
 * editors are saved once, before the database is compacted and the windows are closed.
 */
#include "shell/Frm_Meniu_Principal.h"

#include "common/Compact_Database.h"
#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Inchide_Formuri.h"
#include "common/Salvare_La_Iesire.h"
#include "common/Verifica_Exista_Fisier.h"
#include "editing/Frm_Pagini_Prima.h"
#include "editing/Frm_Pagini_Restul.h"
#include "editing/Frm_Pozitionare_Sume.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/MyButton.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "printing/Frm_selectie_tiparire.h"
#include "printing/Frm_Setare_Margini.h"
#include "sad_import/Frm_DVV_Creeaza.h"
#include "shell/EtichetaClic.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Setari_Implicite.h"

#include <QAction>
#include <QDate>
#include <QFont>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>

#include <vector>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::Dialogs::msgBox;
using platform::Screen::moveTwips;
using platform::Screen::setGeometryTwips;

namespace {

// This name is given to the base constructor and again to Inchide_Alte_Formuri as the window to
// keep. Both uses must agree, or the main window would not be recognised as the one that stays.
const QString Nume_Fereastra = QStringLiteral("Frm_Meniu_Principal");
// The name that no window bears: "close the others" keeps the main window only.
const QString Nicio_Fereastra = QStringLiteral("d");
const QString Prefix_Drepturi = QStringLiteral("Copyright (c) 2003-");
// This path and the next are relative and written with backslashes; platform::ProgramFolder::file
// turns them into real paths before use.
const QString Pagina_Ajutor = QStringLiteral("System\\Ajutor\\PDF_to_TXT\\Dvv_1_demo.htm");
const QString Cale_Baza_DVV = QStringLiteral("System\\DataBase\\date.mdb");
// The reader matches ".pdf" whatever the letter case: a SAD saved as
// "DECLARATIE.PDF" must show up as well.
const QString Filtru_PDF = QStringLiteral("Pdf Files (*.[pP][dD][fF])|*.[pP][dD][fF]|");

// Design sizes, in twips: the layout centres on them.
constexpr double T_Latime = 7575;
// These constants repeat the sizes that construieste gives to T (7575 by 1935) and to CmdDVV (3375
// wide). Form_Resize centres with the constants, so a size changed in one place must be changed in
// the other, or the controls end up off centre.
constexpr double T_Inaltime = 1935;
constexpr double CmdDVV_Latime = 3375;

// Unlike its namesake in the About box, this one fixes the family to Arial and leaves word wrap
// off; a label that needs wrapping sets it afterwards, as Label1 does.
void aranjeaza(QLabel *label, int left, int top, int width, int height, double points, bool bold,
               const QColor &colour)
{
    // Every text here may come from the registry store: plain text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(platform::Screen::designFont(QStringLiteral("Arial"), points, bold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    setGeometryTwips(label, left, top, width, height);
}

QLabel *eticheta(QWidget *parent, const char *name, int left, int top, int width, int height, double points,
                 bool bold, const QColor &colour)
{
    auto *label = platform::named(new QLabel(parent), name);
    aranjeaza(label, left, top, width, height, points, bold, colour);
    return label;
}

// A clickable label is not bold, and its action has to be given here: the members that hold these
// labels are plain QLabel pointers, through which clic cannot be reached.
EtichetaClic *etichetaClic(QWidget *parent, const char *name, int left, int top, int width, int height,
                           double points, const QColor &colour, std::function<void()> clic)
{
    auto *label = platform::named(new EtichetaClic(parent), name);
    aranjeaza(label, left, top, width, height, points, false, colour);
    label->clic = std::move(clic);
    return label;
}

// A sheet of paper with a coloured band and a word on it: the program's icon
// and the pictures of the two large buttons.
QPixmap foaie(int size, const QColor &band, const QString &word)
{
    // Every coordinate below is a fraction of the size, so one drawing serves from 16 to 128
    // pixels. The pixmap is made transparent first, because a new QPixmap holds undefined content.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The fold is the cut upper right corner. With a size of 100 the outline runs along the top to
    // (62, 4), slants down to (84, 26) and goes on to (84, 96).
    const qreal fold = s * 0.22;
    QPainterPath sheet;
    sheet.moveTo(s * 0.16, s * 0.04);
    sheet.lineTo(s * 0.84 - fold, s * 0.04);
    sheet.lineTo(s * 0.84, s * 0.04 + fold);
    sheet.lineTo(s * 0.84, s * 0.96);
    sheet.lineTo(s * 0.16, s * 0.96);
    sheet.closeSubpath();
    // The pen is kept at one pixel or more: at size 16 the quotient would be 0.5, at 128 it is 4.
    p.setPen(QPen(QColor(40, 40, 60), std::max<qreal>(1.0, s / 32)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(150, 150, 170), std::max<qreal>(1.0, s / 40)));
    // Three text lines at 0.76, 0.83 and 0.90 of the height, all below the band, which ends at
    // 0.68.
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.76 + 0.07 * i);
        p.drawLine(QPointF(s * 0.26, y), QPointF(s * 0.74, y));
    }
    // The band is wider than the sheet (0.04 to 0.96 against 0.16 to 0.84), so it sticks out on
    // both sides. It is drawn after the sheet in order to cover it.
    const QRectF stripe(s * 0.04, s * 0.36, s * 0.92, s * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(stripe, s * 0.05, s * 0.05);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Small icons would get an unreadable font: 16 * 0.24 truncates to 3 and is raised to 6. At
    // 128 the result is 30.
    font.setPixelSize(std::max(6, int(s * 0.24)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(stripe, Qt::AlignCenter, word);
    return pixmap;
}

QIcon desen(const QColor &band, const QString &word)
{
    // Each size is drawn on its own, so QIcon can pick a close match instead of scaling one
    // picture. QPixmap needs a running QGuiApplication, so this must not be called from a static
    // initialiser.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(foaie(size, band, word));
    return icon;
}

QString textEroare(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for a foreign exception instead of throwing. The
    // program's own Eroare yields its number on the first line and its description on the second;
    // others are worded by Motiv_Eroare.
    if (const auto *own = dynamic_cast<const Eroare *>(&e))
        return QString::number(own->numar()) + QStringLiteral("\r\n") + own->descriere();
    return Motiv_Eroare(e);
}


} // namespace

// ---------------------------------------------------------------- hooks

Deschideri_Meniu_Principal &Deschideri_Meniu()
{
    // The table is filled once, at the first call, and returned by reference, so an opener
    // replaced by a caller stays replaced for the rest of the run. The forms are not created here
    // but when an opener runs.
    static Deschideri_Meniu_Principal openers = [] {
        Deschideri_Meniu_Principal o;
        o.Frm_DVV_Creeaza = [] { platform::Forms::get<Frm_DVV_Creeaza>()->showModeless(); };
        o.Frm_Pagini_Prima = [] { platform::Forms::get<Frm_Pagini_Prima>()->showModeless(); };
        o.Frm_Pagini_Restul = [] { platform::Forms::get<Frm_Pagini_Restul>()->showModeless(); };
        o.Frm_Pozitionare_Sume = [] { platform::Forms::get<Frm_Pozitionare_Sume>()->showModal(); };
        o.Frm_Setare_Margini = [] { platform::Forms::get<Frm_Setare_Margini>()->showModeless(); };
        // The lambda captures nothing and reads the global when it is called. A print command must
        // therefore set Selectie_Tiparire before it runs this opener.
        o.Frm_selectie_tiparire = [] { Deschide_Selectie_Tiparire(Selectie_Tiparire); };
        return o;
    }();
    return openers;
}

// ---------------------------------------------------------------- window

Frm_Meniu_Principal::Frm_Meniu_Principal() : platform::Form(Nume_Fereastra)
{
    // Marks the form whose unloading ends the program.
    setMainForm(true);
    construieste();
}

// No control is deleted by hand: they are children of the client widget or belong to the menu bar,
// so Qt frees them with the window.
Frm_Meniu_Principal::~Frm_Meniu_Principal() = default;

QIcon Frm_Meniu_Principal::Iconita_Program()
{
    return desen(QColor(0, 70, 160), QStringLiteral("DVV"));
}

QString Frm_Meniu_Principal::Cale_Foxit_Sistem()
{
    return QStringLiteral("/opt/foxitsoftware/foxitreader/FoxitReader");
}

QString Frm_Meniu_Principal::Cale_Foxit_Program()
{
    return platform::ProgramFolder::path() + QStringLiteral("/FoxitReader/FoxitReader");
}

void Frm_Meniu_Principal::construieste()
{
    setIcon(Iconita_Program());
    construiesteMeniul();

    // The controls are children of the client widget, not of the form itself. Both are painted
    // white, because the client covers the form with a background of its own.
    QWidget *c = client();
    setAutoFillBackground(true);
    c->setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    c->setPalette(white);

    const QColor black(0, 0, 0), blue(0, 0, 255), red(255, 0, 0);
    // T also serves as the sign that the controls are being built: Form_Resize does nothing while
    // it is null.
    T = eticheta(c, "T", 120, 0, 7575, 1935, 27.75, true, black);
    Label5 = etichetaClic(c, "Label5", 120, 2280, 4575, 495, 20.25, blue, [this] { Label5_Click(); });
    Label5->setText(Pagina_Web_Furnizor);
    lbl_vers = eticheta(c, "lbl_vers", 120, 2640, 4575, 495, 15.75, false, blue);
    EU1 = eticheta(c, "EU1", 3000, 3120, 4095, 255, 8.25, false, black);
    EU2 = eticheta(c, "EU2", 3000, 3360, 4095, 255, 8.25, false, black);
    EU3 = eticheta(c, "EU3", 3000, 3600, 4095, 255, 8.25, false, black);

    // One pixel is a placeholder; onLoad gives the line its real place and length from the screen
    // size.
    Line1 = platform::named(new QFrame(c), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(0, 0, 1, 1);

    // The position given here is a starting value that Form_Resize replaces; the width and height
    // stay.
    CmdDVV = new platform::MyButton(QStringLiteral("CmdDVV"), c);
    CmdDVV->setCaption(QStringLiteral("DVV - Citeste fisier TXT"));
    CmdDVV->setToolTipTitle(QStringLiteral("DVV"));
    CmdDVV->setToolTipText(QStringLiteral("Citeste fisierul TXT si creaza DVV-ul"));
    CmdDVV->setPicture(desen(QColor(0, 120, 60), QStringLiteral("TXT")));
    setGeometryTwips(CmdDVV, 4080, 4080, 3375, 735);
    connect(CmdDVV, &QPushButton::clicked, this, [this] { CmdDVV_Click(); });

    CmdPDF = new platform::MyButton(QStringLiteral("CmdPDF"), c);
    CmdPDF->setCaption(QStringLiteral("Prelucrare PDF"));
    CmdPDF->setToolTipTitle(QStringLiteral("PDF"));
    CmdPDF->setToolTipText(QStringLiteral("Transforma fisierul PDF in fisier TXT"));
    CmdPDF->setPicture(desen(QColor(200, 20, 20), QStringLiteral("PDF")));
    setGeometryTwips(CmdPDF, 0, 4080, 3375, 735);
    connect(CmdPDF, &QPushButton::clicked, this, [this] { CmdPDF_Click(); });

    Label1 = etichetaClic(c, "Label1", 480, 6480, 12255, 735, 12, red, [this] { Label1_Click(); });
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("ATENTIE !    Fisiere PDF trebuie deschise cu Foxit Reader si apoi salvate ca si text "
                                   "(file Save As .. si se alege TXT.) Click aici pentru exemplificare"));

    // Comes last, since a change of size can lead to Form_Resize, which moves the controls created
    // above.
    setClientSizeTwips(12870, 8265);
}

void Frm_Meniu_Principal::construiesteMeniul()
{
    QMenuBar *bar = menuBar();
    // A generic lambda, because the parent is the menu bar for a top menu and a QMenu for a
    // submenu; addMenu exists on both.
    auto meniu = [](auto *parent, const char *name, const QString &caption) {
        QMenu *menu = parent->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        // What a parent menu lists is the menu's action, not the QMenu, so both objects bear the
        // name and either can be found by it.
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // The command comes as a pointer to a member function, so a new item needs a handler with no
    // arguments and no result.
    auto articol = [this](QMenu *menu, const char *name, const QString &caption, void (Frm_Meniu_Principal::*click)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // click is captured by value because the parameter is gone once articol returns. The
        // checked flag that triggered carries is dropped.
        connect(action, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return action;
    };
    auto despartitor = [](QMenu *menu, const char *name) {
        QAction *action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    // Items appear in the order in which they are added, so moving these lines rearranges the menu
    // on screen.
    Creeare_DVV = meniu(bar, "Creeare_DVV", QStringLiteral("Citire fisier DVV"));
    Din_fisier_SAD = articol(Creeare_DVV, "Din_fisier_SAD", QStringLiteral("Citire fisier DVV"),
                             &Frm_Meniu_Principal::Din_fisier_SAD_Click);
    desp2 = despartitor(Creeare_DVV, "desp2");
    Manual = articol(Creeare_DVV, "Manual", QStringLiteral("Creeare manuala DVV"), &Frm_Meniu_Principal::Manual_Click);
    Vizualizare_Ultimul_DVV = meniu(Creeare_DVV, "Vizualizare_Ultimul_DVV", QStringLiteral("Vizualizare Ultimul DVV creeat"));
    Viz_Prima_Pagina = articol(Vizualizare_Ultimul_DVV, "Viz_Prima_Pagina", QStringLiteral("Prima Pagina"),
                               &Frm_Meniu_Principal::Viz_Prima_Pagina_Click);
    Viz_restul_paginilor = articol(Vizualizare_Ultimul_DVV, "Viz_restul_paginilor", QStringLiteral("Restul Paginilor"),
                                   &Frm_Meniu_Principal::Viz_restul_paginilor_Click);
    Tipareste_DVV = meniu(Creeare_DVV, "Tipareste_DVV", QStringLiteral("Tipareste DVV"));
    Print_Tot_DVV = articol(Tipareste_DVV, "Print_Tot_DVV", QStringLiteral("Tot DVV"),
                            &Frm_Meniu_Principal::Print_Tot_DVV_Click);
    Print_prima_DVV = articol(Tipareste_DVV, "Print_prima_DVV", QStringLiteral("Prima pagina"),
                              &Frm_Meniu_Principal::Print_prima_DVV_Click);
    Print_restul_DVV = articol(Tipareste_DVV, "Print_restul_DVV", QStringLiteral("Restul paginilor"),
                               &Frm_Meniu_Principal::Print_restul_DVV_Click);
    Setare_Pozitie_DVV = articol(Creeare_DVV, "Setare_Pozitie_DVV", QStringLiteral("Setare Locatii Sume DVV"),
                                 &Frm_Meniu_Principal::Setare_Pozitie_DVV_Click);

    Setari = meniu(bar, "Setari", QStringLiteral("Setari"));
    Setari_implicite = articol(Setari, "Setari_implicite", QStringLiteral("Setari implicite"),
                               &Frm_Meniu_Principal::Setari_implicite_Click);
    // A second item for the same command, under another menu. It needs its own QAction and handler
    // because its name and its parent menu differ.
    Setare_Pozitie_DVV_1 = articol(Setari, "Setare_Pozitie_DVV_1", QStringLiteral("Setare Locatii Sume DVV"),
                                   &Frm_Meniu_Principal::Setare_Pozitie_DVV_1_Click);
    Setari_margini = articol(Setari, "Setari_margini", QStringLiteral("Setari margini DVV"),
                             &Frm_Meniu_Principal::Setari_margini_Click);

    // The trailing underscore tells the menu from the item inside it that has the same caption;
    // Iesire_ and Iesire follow the same pattern.
    Ajutor_ = meniu(bar, "Ajutor_", QStringLiteral("Ajutor"));
    Ajutor = articol(Ajutor_, "Ajutor", QStringLiteral("Ajutor"), &Frm_Meniu_Principal::Ajutor_Click);
    // The topic of the help file that this item stands for.
    Ajutor->setProperty("HelpContextID", 100);
    despartitor5 = despartitor(Ajutor_, "despartitor5");
    Info = articol(Ajutor_, "Info", QStringLiteral("Despre program"), &Frm_Meniu_Principal::Info_Click);

    Iesire_ = meniu(bar, "Iesire_", QStringLiteral("Iesire"));
    Iesire = articol(Iesire_, "Iesire", QStringLiteral("Iesire"), &Frm_Meniu_Principal::Iesire_Click);
}

void Frm_Meniu_Principal::onLoad()
{
    // The steps of loading are split into separate lambdas. An exception skips the rest of its own
    // lambda, so lines that depend on each other belong together and independent ones apart.
    Continua_Dupa_Eroare([this] { setWindowState(windowState() | Qt::WindowMaximized); });
    Continua_Dupa_Eroare([this] { setCaption(QStringLiteral("Corvane") + QStringLiteral("   versiunea  ") + Versiune_Text()); });
    Continua_Dupa_Eroare([this] { T->setText(platform::Dialogs::displayText(Titlu_Produs)); });
    Continua_Dupa_Eroare([this] {
        EU1->setText(Prefix_Drepturi + QString::number(QDate::currentDate().year()).rightJustified(4, QLatin1Char('0'))
                     + QStringLiteral(", ") + Date_Furnizor::NumeFirma);
    });
    Continua_Dupa_Eroare([this] {
        EU2->setText(QStringLiteral("Telefon : ") + Date_Furnizor::Telefon);
        EU3->setText(QStringLiteral("Email : ") + Date_Furnizor::Email);
    });
    Continua_Dupa_Eroare([this] { lbl_vers->setText(QStringLiteral("Versiunea: ") + Versiune_Text()); });
    Continua_Dupa_Eroare([this] {
        // These are screen measures, not window measures. Form_Resize does not touch the line or
        // the three vendor labels, so they stay where they are put here. With w = 28800 and h =
        // 16200 the line lies at 14550 and the labels start at 24500 from the left, at heights
        // 14700, 14950 and 15200.
        const double h = Inaltime_Ecran;
        const double w = Latime_Ecran;
        // The line is a horizontal stroke one pixel high from (0, h - 1650) to
        // (w + 100, h - 1650).
        const int y = platform::Screen::twipsToPixels(h - 1650);
        // QWidget::setGeometry takes pixels, hence the conversion by hand; max keeps the line at
        // least one pixel long.
        Line1->setGeometry(0, y, std::max(1, platform::Screen::twipsToPixels(w + 100)), 1);
        moveTwips(EU1, w - 4300, h - 1500);
        moveTwips(EU2, w - 4300, h - 1250);
        moveTwips(EU3, w - 4300, h - 1000);
    });
}

void Frm_Meniu_Principal::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, and the controls are then moved to suit the new
    // size.
    platform::Form::resizeEvent(event);
    Form_Resize();
}

void Frm_Meniu_Principal::Form_Resize()
{
    // A resize can arrive before construieste has created the controls.
    if (!T)
        return;
    const QSize outer = platform::Screen::frameSizeTwips(this);
    const double w = outer.width();
    const double h = outer.height();
    // Half the window minus half the control centres T. With w = 15000 and h = 12000, tLeft is
    // 3712.5 and tTop is 3065; the fixed 1000 lifts the title above the middle.
    const double tLeft = w / 2 - T_Latime / 2;
    const double tTop = h / 2 - T_Inaltime - 1000;
    Continua_Dupa_Eroare([&] { moveTwips(T, tLeft, tTop); });
    // Works out as h / 2 + T_Inaltime / 2 - 1700, which is 5267.5 for h = 12000. That lies below
    // lbl_vers, which lands at tTop + 1500 = 4565. Both share T's left edge.
    Continua_Dupa_Eroare([&] { moveTwips(Label5, tLeft, h / 2 - T_Inaltime / 2 + T_Inaltime - 1700); });
    Continua_Dupa_Eroare([&] { moveTwips(CmdDVV, w / 2 - CmdDVV_Latime / 2, h - 2800); });
    // This button keeps a fixed distance from the left edge while CmdDVV is centred; the two share
    // one row, 2800 above the bottom.
    Continua_Dupa_Eroare([&] { moveTwips(CmdPDF, 1000, h - 2800); });
    Continua_Dupa_Eroare([&] { moveTwips(Label1, 480, h - 1500); });
    Continua_Dupa_Eroare([&] { moveTwips(lbl_vers, tLeft, tTop + 1500); });
}

// Also runs when "Iesire" closes the windows; the flag set by Iesire_Click then makes this call do
// nothing.
void Frm_Meniu_Principal::onUnload()
{
    // However the program ends, an open editor keeps what was typed.
    Salveaza_O_Data();
}

void Frm_Meniu_Principal::Salveaza_O_Data()
{
    // Once: after "Iesire" has compacted the database nothing may be stored.
    if (salvatLaIesire_)
        return;
    // The flag is raised before the saving starts, so neither an exception nor a nested call
    // during it can begin a second round.
    salvatLaIesire_ = true;
    Salveaza_Ferestrele_La_Iesire();
}

void Frm_Meniu_Principal::Inchide_Celelalte()
{
    Inchide_Alte_Formuri(Nume_Fereastra, Nicio_Fereastra);
}

void Frm_Meniu_Principal::Deschide(const std::function<void()> &opener)
{
    // Calling an empty std::function would throw std::bad_function_call and end in an error box;
    // an empty opener is passed over silently instead.
    if (!opener)
        return;
    // This is the barrier between the openers and Qt's signal handling, which exceptions must not
    // cross. Commands should open windows through here rather than call an opener directly.
    try {
        opener();
    } catch (const std::exception &e) {
        msgBox(textEroare(e), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("EROARE"));
    } catch (...) {
        msgBox(QStringLiteral("Fereastra nu a putut fi deschisa."), MsgButtons::Ok, MsgIcon::Critical,
               QStringLiteral("EROARE"));
    }
}

// ---------------------------------------------------------------- commands

void Frm_Meniu_Principal::Din_fisier_SAD_Click()
{
    Inchide_Celelalte();
    // Mod_Manual keeps its value between commands, so each command that opens a window for reading
    // a file or viewing a declaration resets it before the opener runs.
    Mod_Manual = false;
    Deschide(Deschideri_Meniu().Frm_DVV_Creeaza);
}

void Frm_Meniu_Principal::CmdDVV_Click()
{
    // Button and menu item share one path, so a change to the menu command holds for the button as
    // well.
    Din_fisier_SAD_Click();
}

void Frm_Meniu_Principal::Manual_Click()
{
    // Without date.mdb nothing is emptied and no window is closed.
    if (!Asigura_Conexiune_Principala())
        return;
    // Set before the other windows are closed and before the opener is called, so both steps
    // already run with the manual mode on.
    Mod_Manual = true;
    // An open editor stores its record as it closes, before the tables are emptied.
    Inchide_Celelalte();
    // An exception from either statement leads to the message and the return below, so the editor
    // opens only after both tables have been emptied.
    try {
        Conexiune_Principala.execute(QStringLiteral("DELETE FROM Pag_1"));
        platform::doEvents();
        Conexiune_Principala.execute(QStringLiteral("DELETE FROM Articole_3"));
    } catch (const std::exception &e) {
        // The editor would show the old first page as if it were a new one.
        msgBox(QStringLiteral("DVV-ul nu a putut fi sters din baza de date:") + QStringLiteral("\r\n") + textEroare(e),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("EROARE"));
        return;
    }
    Deschide(Deschideri_Meniu().Frm_Pagini_Prima);
}

void Frm_Meniu_Principal::Viz_Prima_Pagina_Click()
{
    // Tested first: if the connection cannot be had, the command ends with the mode unchanged and
    // the open windows left alone.
    if (!Asigura_Conexiune_Principala())
        return;
    Mod_Manual = false;
    Inchide_Celelalte();
    Deschide(Deschideri_Meniu().Frm_Pagini_Prima);
}

void Frm_Meniu_Principal::Viz_restul_paginilor_Click()
{
    if (!Asigura_Conexiune_Principala())
        return;
    Mod_Manual = false;
    // Closing comes before opening, so that an editor has stored its record by the time the next
    // window is shown.
    Inchide_Celelalte();
    Deschide(Deschideri_Meniu().Frm_Pagini_Restul);
}

// The print items close nothing: the printing reads what the database holds.
void Frm_Meniu_Principal::Print_Tot_DVV_Click()
{
    // The string is a key handed to Deschide_Selectie_Tiparire, not a caption; the three print
    // commands differ in nothing else.
    Selectie_Tiparire = QStringLiteral("TOT");
    Deschide(Deschideri_Meniu().Frm_selectie_tiparire);
}

void Frm_Meniu_Principal::Print_prima_DVV_Click()
{
    Selectie_Tiparire = QStringLiteral("PAG_1");
    Deschide(Deschideri_Meniu().Frm_selectie_tiparire);
}

void Frm_Meniu_Principal::Print_restul_DVV_Click()
{
    Selectie_Tiparire = QStringLiteral("PAG_RESTUL");
    Deschide(Deschideri_Meniu().Frm_selectie_tiparire);
}

void Frm_Meniu_Principal::Setare_Pozitie_DVV_Click()
{
    Inchide_Celelalte();
    // The opener in the table shows this window modal, unlike the table's other forms.
    Deschide(Deschideri_Meniu().Frm_Pozitionare_Sume);
}

void Frm_Meniu_Principal::Setare_Pozitie_DVV_1_Click()
{
    Setare_Pozitie_DVV_Click();
}

void Frm_Meniu_Principal::Setari_implicite_Click()
{
    Inchide_Celelalte();
    // This opener is written on the spot and is not part of Deschideri_Meniu, so replacing entries
    // of the table has no effect on it. The About box is opened the same way.
    Deschide([] { platform::Forms::get<Frm_Setari_Implicite>()->showModeless(); });
}

void Frm_Meniu_Principal::Setari_margini_Click()
{
    // The global names the document whose margins are to be set, so it has to be in place before
    // the opener runs.
    Document_Margini = QStringLiteral("DVV");
    Inchide_Celelalte();
    Deschide(Deschideri_Meniu().Frm_Setare_Margini);
}

void Frm_Meniu_Principal::Ajutor_Click()
{
    Continua_Dupa_Eroare([] {
        const QString pagina = platform::ProgramFolder::file(Pagina_Ajutor);
        // A true result ends the command quietly. After a false one, the test for the file's
        // existence decides which of the two reasons is shown.
        if (platform::Shell::openDocument(pagina))
            return;
        // The desktop could not hand the page to any program: the user is told
        // which page, so that it can be opened by hand.
        const QString motiv = QFileInfo::exists(pagina)
            ? QStringLiteral("Nu exista un program care sa deschida paginile .htm (instalati un browser).")
            : QStringLiteral("Fisierul nu exista.");
        platform::Dialogs::msgBox(QStringLiteral("Nu pot deschide pagina de ajutor ") + platform::displayPath(pagina)
                                      + QStringLiteral("\r\n") + motiv,
                                  MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

void Frm_Meniu_Principal::Label1_Click()
{
    Ajutor_Click();
}

void Frm_Meniu_Principal::Label5_Click()
{
    // The result of openUrl is not used, so a link that cannot be opened brings no message.
    Continua_Dupa_Eroare([] { platform::Shell::openUrl(Pagina_Web_Furnizor); });
}

void Frm_Meniu_Principal::Info_Click()
{
    Deschide([] { platform::Forms::get<FRM_About>()->showModal(); });
}

void Frm_Meniu_Principal::CmdPDF_Click()
{
    QString reader;
    // The system-wide installation wins over a copy in the program folder. If neither is found,
    // the message names both places and the command ends before a file is asked for.
    if (Exista_Fisier(Cale_Foxit_Sistem())) {
        reader = Cale_Foxit_Sistem();
    } else if (Exista_Fisier(Cale_Foxit_Program())) {
        reader = Cale_Foxit_Program();
    } else {
        Continua_Dupa_Eroare([] {
            const QString crlf = QStringLiteral("\r\n");
            msgBox(QStringLiteral("Nu pot sa localizez aplicatia Foxit Reader") + crlf
                       + QStringLiteral("Descarcati Foxit Reader si instalati in locatia: ") + crlf
                       + Cale_Foxit_Sistem() + crlf + QStringLiteral("SAU") + crlf
                       + platform::displayPath(Cale_Foxit_Program()),
                   MsgButtons::Ok, MsgIcon::Critical);
        });
        return;
    }

    // Stays empty when the dialog is cancelled or fails, and the test below then ends the command.
    // The reader is tested again there because it may have gone while the dialog was open.
    QString chosen;
    Continua_Dupa_Eroare([&] { chosen = platform::Dialogs::fileOpen(QString(), Filtru_PDF, QString()); });
    // Cancelling the dialog leaves no file: the command ends here.
    if (!Exista_Fisier(reader) || !Exista_Fisier(chosen))
        return;
    // The hint comes before the reader is started, so that it is not hidden behind the reader's
    // window.
    Continua_Dupa_Eroare([] {
        msgBox(QStringLiteral("Folositi optiunea: File -> Save As...  si apoi selectati Save As Type: Text"),
               MsgButtons::Ok, MsgIcon::Information);
    });
    // The file goes to the reader as one argument, whatever its name holds.
    Continua_Dupa_Eroare([&] { platform::Shell::startProgram(reader, QStringList{chosen}); });
}

// The order is the point of this command: save the editors, compact the file, then close the
// windows. Saving first also raises the flag that keeps onUnload from writing to the compacted
// database.
void Frm_Meniu_Principal::Iesire_Click()
{
    const QString path = platform::ProgramFolder::file(Cale_Baza_DVV);
    // An open editor stores its record while the shared connection is still open.
    Continua_Dupa_Eroare([this] { Salveaza_O_Data(); });
    // Setting and clearing the busy state both stand outside the compaction's condition, so they
    // stay paired whether or not the file is compacted.
    Continua_Dupa_Eroare([] { platform::Screen::setBusy(true); });
    // A size that cannot be taken does not spare the compaction; the
    // compaction itself does nothing when the file is missing.
    bool compacteaza = true;
    // The comparison is strict: a size of 400 skips the compaction and 401 brings it on. If taking
    // the size throws, the answer is to compact.
    try {
        compacteaza = Marime_Fisier_KB(path) > 400;
    } catch (...) {
        compacteaza = true;
    }
    if (compacteaza)
        Continua_Dupa_Eroare([&] { Compacteaza_Pe_Loc(path); });
    Continua_Dupa_Eroare([] { platform::Screen::setBusy(false); });
    // Lets waiting events run before the windows are taken down.
    Continua_Dupa_Eroare([] { platform::doEvents(); });
    // Names that no window bears: every window goes, the main window first, and
    // its unloading ends the program.
    Continua_Dupa_Eroare([] { Inchide_Alte_Formuri(QStringLiteral("12"), QStringLiteral("21")); });
}
