#include "printing/Frm_selectie_tiparire.h"

#include "common/Globale.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "printing/Tipariri.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

Frm_selectie_tiparire::Frm_selectie_tiparire()
    : platform::Form(QStringLiteral("Frm_selectie_tiparire"))
{
    using platform::named;
    using platform::Screen::setGeometryTwips;

    setCaption(QStringLiteral("Selectie mod tiparire"));
    setClientSizeTwips(4470, 1770);

    QWidget *c = client();
    Label1 = named(new QLabel(c), "Label1");
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    setGeometryTwips(Label1, 120, 240, 4215, 250);

    // OK comes first in the tab order and takes Enter.
    Cmd_OK = named(new QPushButton(QStringLiteral("OK"), c), "Cmd_OK");
    setGeometryTwips(Cmd_OK, 600, 960, 1215, 375);
    Cmd_OK->setDefault(true);
    Cmd_Renunta = named(new QPushButton(QStringLiteral("Renunta"), c), "Cmd_Renunta");
    setGeometryTwips(Cmd_Renunta, 2520, 960, 1215, 375);
    setTabOrder(Cmd_OK, Cmd_Renunta);

    connect(Cmd_OK, &QPushButton::clicked, this, [this] { Cmd_OK_Click(); });
    connect(Cmd_Renunta, &QPushButton::clicked, this, [this] { Cmd_Renunta_Click(); });

    // A small window of the main window's: it opens over it, not in a corner.
    platform::Screen::centreOver(this, platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")));
}

QString Frm_selectie_tiparire::Text_Selectie(const QString &selectie)
{
    const QString s = selectie.toUpper();
    if (s == QLatin1String("PAG_1"))
        return QStringLiteral("Tiparire pagina primara");
    if (s == QLatin1String("PAG_RESTUL"))
        return QStringLiteral("Tiparire pagini complementare");
    if (s == QLatin1String("TOT"))
        return QStringLiteral("Tiparire tot DVV");
    return QStringLiteral("EROARE TIPARIRE");
}

void Frm_selectie_tiparire::Actualizeaza_Eticheta()
{
    Label1->setText(Text_Selectie(Selectie_Tiparire));
}

void Frm_selectie_tiparire::onLoad()
{
    Actualizeaza_Eticheta();
    Cmd_OK->setFocus();
}

namespace {

// OK goes on past any failure of a step, as it always has.
template <class F>
void Ignora_Erori(F &&pas)
{
    try {
        pas();
    } catch (...) {
    }
}

void Tipareste_Restul()
{
    // Fel_Comp is taken as stored: " 0" or "00" name no layout.
    if (Procedura_Tiparire p = Procedura_Pagini_Restul(Fel_Comp))
        p();
}

} // namespace

void Frm_selectie_tiparire::Cmd_OK_Click()
{
    // What to print is decided now, from the globals as they stand at the click.
    const QString s = Selectie_Tiparire.toUpper();
    const bool pagina1 = s == QLatin1String("PAG_1") || s == QLatin1String("TOT");
    const bool restul = s == QLatin1String("PAG_RESTUL") || s == QLatin1String("TOT");
    if (!pagina1 && !restul) {
        Ignora_Erori([] { platform::Dialogs::msgBox(QStringLiteral("Eroare selectie tiparire")); });
        Ignora_Erori([this] { platform::Forms::unload(this); });
        return;
    }
    Ignora_Erori([this] { platform::Forms::unload(this); });
    Ignora_Erori([] { platform::Screen::setBusy(true); });
    if (pagina1)
        Ignora_Erori([] { Tipareste_Pagina_1(); });
    if (restul)
        Ignora_Erori([] { Tipareste_Restul(); });
    Ignora_Erori([] { platform::Screen::setBusy(false); });
}

void Frm_selectie_tiparire::Cmd_Renunta_Click()
{
    platform::Forms::unload(this);
}

void Deschide_Selectie_Tiparire(const QString &selectie)
{
    Selectie_Tiparire = selectie;
    Frm_selectie_tiparire *f = platform::Forms::get<Frm_selectie_tiparire>();
    // A window that was open already names the scope of this command too,
    // which is the one its OK will print.
    f->Actualizeaza_Eticheta();
    f->showModeless();
}
