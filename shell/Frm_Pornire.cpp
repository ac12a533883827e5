#include "shell/Frm_Pornire.h"

#include "common/Globale.h"
#include "platform/Screen.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>

using platform::Screen::setGeometryTwips;

namespace {

constexpr int Latime_Client = 5295;
constexpr int Inaltime_Client = 3690;

QLabel *eticheta(QWidget *parent, const char *name, const QString &text, double points, int top, int height)
{
    auto *label = platform::named(new QLabel(parent), name);
    // The web address is a setting, not markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(platform::Screen::designFont(QStringLiteral("Arial"), points));
    setGeometryTwips(label, 0, top, Latime_Client, height);
    // The splash answers no click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

Frm_Pornire::Frm_Pornire() : platform::Form(QStringLiteral("Frm_Pornire"))
{
    // No border, no title bar and no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    Label1 = eticheta(this, "Label1", QStringLiteral("DVV"), 48, 1200, 975);
    Label5 = eticheta(this, "Label5", Pagina_Web_Furnizor, 20.25, 2880, 735);
    // Liberation Sans spaces its lines a little wider than Arial did: the title
    // takes some of the free band above the web address (from 2880).
    platform::Screen::growToText(Label1, Latime_Client, 2880 - 1200);
    QPalette blue = Label5->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label5->setPalette(blue);

    setClientSizeTwips(Latime_Client, Inaltime_Client);
    platform::Screen::centreOnScreen(this);
}

void Frm_Pornire::onLoad()
{
    // 32-bit, so a work area of more than 32767 twips (a screen wider than
    // 2184 pixels) is measured instead of giving 0.
    const QSize area = platform::Screen::workAreaTwips();
    Inaltime_Ecran = area.height();
    Latime_Ecran = area.width();
}

void Frm_Pornire::onUnload()
{
    platform::Forms::get<Frm_Meniu_Principal>()->showModeless();
}

platform::Form *Incarca_Frm_Pornire()
{
    return platform::Forms::get<Frm_Pornire>();
}
