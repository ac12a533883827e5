/*
 * Builds a fixed-size dialog whose labels are created empty in the constructor and filled in
 * onLoad. The two link lines get their text at construction instead, straight from the vendor
 * globals. Their stored callbacks lead to Label1_Click and Label5_Click, which hand an address to
 * the desktop. The OK button, Enter and Escape meet in cmdOK_Click, which unloads the form.
 */
#include "shell/FRM_About.h"

#include "common/Globale.h"
#include "platform/Dialogs.h"
#include "platform/MyButton.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "shell/EtichetaClic.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <functional>

using platform::Screen::setGeometryTwips;

namespace {

// Positions and sizes are in twips (1440 to the inch) and the font size is in points, so pixel
// values must not be passed here.
void aranjeaza(QLabel *label, int left, int top, int width, int height, const QString &family, double points,
               bool bold, const QColor &colour)
{
    // The vendor's lines come from the registry store: plain text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(platform::Screen::designFont(family, points, bold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    setGeometryTwips(label, left, top, width, height);
}

QLabel *eticheta(QWidget *parent, const char *name, int left, int top, int width, int height, const QString &family,
                 double points, bool bold = false)
{
    auto *label = platform::named(new QLabel(parent), name);
    aranjeaza(label, left, top, width, height, family, points, bold, QColor(0, 0, 0));
    return label;
}

// The callback is moved into the label's clic member. It may capture the form's bare pointer
// because the label is a child of that form and dies with it.
EtichetaClic *legatura(QWidget *parent, const char *name, int left, int top, const QString &text,
                       std::function<void()> clic)
{
    auto *label = platform::named(new EtichetaClic(parent), name);
    aranjeaza(label, left, top, 2295, 255, QStringLiteral("Arial"), 9.75, false, QColor(0, 0, 255));
    label->setText(text);
    label->clic = std::move(clic);
    return label;
}

} // namespace

FRM_About::FRM_About() : platform::Form(QStringLiteral("FRM_About"))
{
    construieste();
}

QString FRM_About::Legatura_Mail()
{
    return QStringLiteral("mailto:") + Email_Furnizor + QStringLiteral("?subject=") + QStringLiteral("DVV");
}

void FRM_About::construieste()
{
    // setWindowFlags replaces the whole set, so the title bar and the close box have to be named.
    // The fixed-size hint acts on Windows; setFixedSize below holds the size on other systems too.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setIcon(Frm_Meniu_Principal::Iconita_Program());
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);

    lblVersion = eticheta(this, "lblVersion", 3720, 120, 1965, 225, QStringLiteral("MS Sans Serif"), 8.25, true);
    LblTitlu = eticheta(this, "LblTitlu", 240, 480, 5175, 1095, QStringLiteral("Arial"), 18);
    lblDescriere = eticheta(this, "lblDescriere", 240, 1800, 5445, 405, QStringLiteral("Arial"), 9);
    lblEU = eticheta(this, "lblEU", 240, 2400, 5565, 225, QStringLiteral("Arial"), 9);
    lblAtentionare = eticheta(this, "lblAtentionare", 240, 2640, 5550, 345, QStringLiteral("Arial"), 9);

    cmdOK = new platform::MyButton(QStringLiteral("cmdOK"), this);
    cmdOK->setCaption(QStringLiteral("OK"));
    setGeometryTwips(cmdOK, 4200, 3240, 1335, 495);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Label5 = legatura(this, "Label5", 240, 3960, Pagina_Web_Furnizor, [this] { Label5_Click(); });
    Label1 = legatura(this, "Label1", 3960, 3960, Email_Furnizor, [this] { Label1_Click(); });

    // The order matters: the client size is set first, size() then freezes that result, and
    // centring comes last because it depends on the final size.
    setClientSizeTwips(5805, 4440);
    setFixedSize(size());
    platform::Screen::centreOnScreen(this);
}

void FRM_About::onLoad()
{
    lblDescriere->setText(QStringLiteral("Software destinat declarantilor vamali"));
    setCaption(Titlu_Produs);
    lblVersion->setText(QStringLiteral("Versiunea  ") + Versiune_Text());
    LblTitlu->setText(platform::Dialogs::displayText(Titlu_Produs));
    // The end year follows the computer's clock at load: in 2025 the line ends in "(c) 2003-2025".
    lblEU->setText(QStringLiteral("Toate drepturile rezervate ") + Date_Furnizor::NumeFirma + QStringLiteral(" (c) 2003-")
                   + QString::number(QDate::currentDate().year()).rightJustified(4, QLatin1Char('0')));
    // The raw text is kept for Text_Sfat_EU; escaping is applied to the tool tip's copy alone, so
    // a stored "<" stays as it is here.
    sfatEU_ = QStringLiteral("Telefon : ") + Date_Furnizor::Telefon + QStringLiteral("    sau  E-mail : ")
        + Date_Furnizor::Email;
    // A tool tip reads markup by itself; the escaped text in a block that keeps
    // its blanks shows the vendor's values exactly as stored.
    lblEU->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(sfatEU_.toHtmlEscaped()));
    lblAtentionare->setText(
        QStringLiteral("Programul este protejat de legea privind dreptul de autor."));
}

void FRM_About::cmdOK_Click()
{
    platform::Forms::unload(this);
}

void FRM_About::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. click() emits the button's
    // clicked signal, so keyboard and mouse share one path, and returning without the base call
    // consumes the key.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdOK->click();
        return;
    default:
        platform::Form::keyPressEvent(event);
    }
}

void FRM_About::Label1_Click()
{
    // The result is not examined: without a mail program nothing is shown.
    try {
        platform::Shell::openUrl(Legatura_Mail());
    } catch (...) {
    }
}

void FRM_About::Label5_Click()
{
    // Nothing may escape from here: Qt does not support exceptions that leave an event handler.
    try {
        platform::Shell::openUrl(Pagina_Web_Furnizor);
    } catch (...) {
    }
}
