#include "printing/Frm_Setare_Margini.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Setare_Pagini.h"
#include "numerel/Numerel.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "platform/TextFile.h"
#include "platform/Variant.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVariantMap>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Used in both directions. One hundredth of a cm is 5.67 twips, so the cm text is coarser than the
// stored value: 722 twips shows as 1.27 cm, which converts back to 720.
constexpr double Twips_Pe_Cm = 567.0;

// This order is shared with Set_Margini, both box arrays and the arguments of Scrie_Margini_DVV.
// Indexes 0 to 3 fill the left group and 4 to 7 the right one, so i % 4 gives the row; the names
// also form the boxes' object names.
const char *const Nume_Margini[8] = {"PSus", "PJos", "PStinga", "PDreapta", "CSus", "CJos", "CStinga", "CDreapta"};
const char *const Etichete_Rinduri[4] = {"Marginea de sus:", "Marginea de jos:", "Marginea din stinga:",
                                         "Marginea din dreapta:"};
constexpr int Sus_Rinduri[4] = {720, 1200, 1680, 2160};

// Pointers rather than copies, so that a fill after Citeste_Margini_DVV shows the values just
// read. The entries must stay in the order of Nume_Margini.
std::int32_t *const Set_Margini[8] = {&PSus, &PJos, &PStinga, &PDreapta, &CSus, &CJos, &CStinga, &CDreapta};

// A box's value is its text read by the user's regional settings.
std::optional<double> Valoare(const NumerelLib::Numerel *box)
{
    // A blank or unreadable text gives nullopt, not 0: the Change handlers then leave the partner
    // box alone, and OK refuses the margin.
    return platform::regionalNumber(box->value());
}

QString Mesaj_Eroare(const QString &descriere)
{
    return QStringLiteral("Am intilnit o eroare") + QLatin1Char('\r') + descriere;
}

QString Descriere(const std::exception &e)
{
    // The two program exception types are tried first because they carry their own description;
    // what() serves for the rest.
    if (const auto *eroare = dynamic_cast<const Eroare *>(&e))
        return eroare->descriere();
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    return QString::fromStdString(e.what());
}

void Arata_Eroare(const QString &descriere)
{
    // This runs inside catch blocks and button handlers, so a failure of the message box itself is
    // swallowed here instead of escaping from them.
    try {
        platform::Dialogs::msgBox(Mesaj_Eroare(descriere), platform::MsgButtons::Ok);
    } catch (...) {
    }
}

QLabel *Eticheta(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    platform::Screen::moveTwips(label, left, top);
    // Only a position is given, so the label takes its size from its text. The parent owns it.
    label->adjustSize();
    return label;
}

// Puts the delivered margins file in place of System\pagini.ini in one step:
// the new file is complete on disk before it takes the old one's name, so a
// failure at any point leaves the margins as they were. Throws Eroare.
void Restaureaza_Margini_Implicite()
{
    const QString implicit = Cale_Margini_DVV_Implicite();
    if (!QFile::exists(implicit))
        throw Eroare::fisierNegasit(implicit);
    // The delivered file has the margins file's layout: no more than a
    // margins file may hold. Its bytes go over as they are.
    QByteArray continut;
    QString motiv;
    if (!platform::TextFile::readSmallBytes(implicit, platform::TextFile::SmallFileMaxBytes, continut, &motiv))
        throw Eroare(75, motiv);
    if (!platform::FileReplacement::replaceWithBytes(Cale_Margini_DVV(), continut, &motiv))
        throw Eroare(75, motiv);
}

} // namespace

QString Frm_Setare_Margini::Text_cm(double twips)
{
    // 1440 twips / 567 = 2.5397, shown as 2.54; 567 twips shows as plain 1. The text uses the
    // user's decimal separator, which is what Valoare expects when it reads the box back.
    return platform::numberText(platform::roundHalfEven(twips / Twips_Pe_Cm, 2));
}

QString Frm_Setare_Margini::Text_twips(double cm)
{
    // 2.54 cm * 567 = 1440.18 gives 1440. An exact half goes to the even number: 1.5 cm is 850.5
    // and gives 850.
    return platform::numberText(platform::roundHalfEven(cm * Twips_Pe_Cm, 0));
}

Frm_Setare_Margini::Frm_Setare_Margini() : platform::Form(QStringLiteral("Frm_Setare_Margini"))
{
    using platform::named;
    using platform::Screen::setGeometryTwips;

    setClientSizeTwips(8940, 4005);
    QWidget *c = client();

    Eticheta(c, QStringLiteral("Lbl_Primara"), QStringLiteral("Primara"), 480, 360);
    Eticheta(c, QStringLiteral("Lbl_P_cm"), QStringLiteral("In cm"), 2280, 360);
    Eticheta(c, QStringLiteral("Lbl_P_twips"), QStringLiteral("In twips"), 3240, 360);
    Eticheta(c, QStringLiteral("Lbl_Complementare"), QStringLiteral("Complementare"), 4680, 360);
    Eticheta(c, QStringLiteral("Lbl_C_cm"), QStringLiteral("In cm"), 6720, 360);
    Eticheta(c, QStringLiteral("Lbl_C_twips"), QStringLiteral("In twips"), 7680, 360);

    // The spin boxes' design-time settings, as the window stores them.
    QVariantMap cm;
    cm.insert(QStringLiteral("Interval"), 0.1);
    cm.insert(QStringLiteral("ValMax"), 3);
    cm.insert(QStringLiteral("ValMin"), 0);
    cm.insert(QStringLiteral("EditabilManual"), false);
    cm.insert(QStringLiteral("Text"), QString());
    QVariantMap twips = cm;
    twips.insert(QStringLiteral("Interval"), 56.0);
    twips.insert(QStringLiteral("ValMax"), 2268);

    for (int i = 0; i < 8; ++i) {
        const bool primara = i < 4;
        const int rind = i % 4;
        const int sus = Sus_Rinduri[rind];
        const QString eticheta = QString::fromLatin1(Etichete_Rinduri[rind]);
        QLabel *label = Eticheta(c, QStringLiteral("Lbl_") + QString::fromLatin1(Nume_Margini[i]), eticheta,
                                 primara ? 480 : 4800, sus + 30);

        auto *boxCm = new NumerelLib::Numerel(cm, c);
        boxCm->setObjectName(QString::fromLatin1(Nume_Margini[i]) + QStringLiteral("_cm"));
        setGeometryTwips(boxCm, primara ? 2160 : 6600, sus, 1095, 375);
        auto *boxTwips = new NumerelLib::Numerel(twips, c);
        boxTwips->setObjectName(QString::fromLatin1(Nume_Margini[i]) + QStringLiteral("_twips"));
        setGeometryTwips(boxTwips, primara ? 3240 : 7680, sus, 1095, 375);

        const QString grup = primara ? QStringLiteral("Primara ") : QStringLiteral("Complementare ");
        platform::setAccessibleFromText(boxCm, grup + eticheta + QStringLiteral(" In cm"));
        platform::setAccessibleFromText(boxCm->casuta(), grup + eticheta + QStringLiteral(" In cm"));
        platform::setAccessibleFromText(boxTwips, grup + eticheta + QStringLiteral(" In twips"));
        platform::setAccessibleFromText(boxTwips->casuta(), grup + eticheta + QStringLiteral(" In twips"));
        label->setBuddy(boxCm);

        Casute_cm[size_t(i)] = boxCm;
        Casute_twips[size_t(i)] = boxTwips;
        connect(boxCm, &NumerelLib::Numerel::Change, this, [this, i] { Cm_Change(i); });
        connect(boxTwips, &NumerelLib::Numerel::Change, this, [this, i] { Twips_Change(i); });
    }

    QPalette albastru;
    albastru.setColor(QPalette::WindowText, QColor(0, 0, 255));
    for (QLabel *nota : {Eticheta(c, QStringLiteral("Lbl_Nota_cm"), QStringLiteral("1 cm = 567 twips"), 120, 3240),
                         Eticheta(c, QStringLiteral("Lbl_Nota_inch"), QStringLiteral("1 inch = 1440 twips"), 120, 3480)})
        nota->setPalette(albastru);

    Cmd_Ok = named(new QPushButton(QStringLiteral("OK"), c), "Cmd_Ok");
    setGeometryTwips(Cmd_Ok, 3480, 2880, 1200, 375);
    Cmd_Renunta = named(new QPushButton(QStringLiteral("Renunta"), c), "Cmd_Renunta");
    setGeometryTwips(Cmd_Renunta, 5040, 2880, 1200, 375);
    Cmd_Default = named(new QPushButton(QStringLiteral("Revine la setarile initiale"), c), "Cmd_Default");
    setGeometryTwips(Cmd_Default, 6120, 3480, 2640, 375);
    Cmd_Default->hide();
    Cmd_Inchide = named(new QPushButton(QStringLiteral("Inchide fereastra"), c), "Cmd_Inchide");
    setGeometryTwips(Cmd_Inchide, 6120, 3360, 2640, 375);
    Cmd_Inchide->hide();

    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(Cmd_Renunta, &QPushButton::clicked, this, [this] { platform::Forms::unload(this); });
    connect(Cmd_Inchide, &QPushButton::clicked, this, [this] { platform::Forms::unload(this); });
    connect(Cmd_Default, &QPushButton::clicked, this, [this] { Cmd_Default_Click(); });

    // A small window of the main window's: it opens over it, not in a corner.
    platform::Screen::centreOver(this, platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")));
}

Frm_Setare_Margini::~Frm_Setare_Margini()
{
    // The boxes go with the window; their last text changes must not reach
    // handlers of a window that is half destroyed.
    for (NumerelLib::Numerel *box : Casute_cm)
        if (box)
            box->disconnect(this);
    for (NumerelLib::Numerel *box : Casute_twips)
        if (box)
            box->disconnect(this);
}

void Frm_Setare_Margini::onLoad()
{
    // For another document the window stays as constructed, with blank boxes and no defaults
    // button, and Cmd_Ok_Click returns at the same test.
    if (Document_Margini != QLatin1String("DVV"))
        return;
    try {
        Incarca();
    } catch (const std::exception &e) {
        // The file could not give its eight values: the boxes show the margins
        // in use, which OK then writes as a whole new file.
        QString descriere = Descriere(e);
        const QString cale = platform::displayPath(Cale_Margini_DVV());
        // The path is added only when the description does not already name it, so it is not shown
        // twice.
        if (!descriere.contains(cale))
            descriere += QStringLiteral(" - ") + cale;
        Arata_Eroare(descriere);
        // Within each pair the cm box is again set first, so the twips box ends with the exact
        // global and not with a value derived from the rounded cm text.
        for (int i = 0; i < 8; ++i) {
            Casute_cm[size_t(i)]->setText(Text_cm(*Set_Margini[i]));
            Casute_twips[size_t(i)]->setText(QString::number(*Set_Margini[i]));
        }
    }
}

void Frm_Setare_Margini::Incarca()
{
    // Done before the file is read, so that when reading throws the user can still restore the
    // delivered margins from this button.
    Cmd_Default->show();
    setCaption(QStringLiteral("Setari margini formulare DVV"));
    if (platform::Form *main = platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")))
        setIcon(main->windowIcon());

    // Must come before the fills, which read the globals it loads. If it throws, no box has been
    // changed yet and onLoad does the filling.
    Citeste_Margini_DVV();

    // Each cm box first, then its twips box: the coupling runs on every text
    // set, and the twips boxes end with the stored values.
    for (int i = 0; i < 4; ++i)
        Casute_cm[size_t(i)]->setText(Text_cm(*Set_Margini[i]));
    // With 722 stored, the cm box holds 1.27 and its handler has put 720 in the twips box. Writing
    // 722 now makes the handler set 1.27 again, the same text, so no answer comes back and 722
    // stays. In the reverse order 720 would remain.
    for (int i = 0; i < 4; ++i)
        Casute_twips[size_t(i)]->setText(QString::number(*Set_Margini[i]));
    for (int i = 4; i < 8; ++i)
        Casute_cm[size_t(i)]->setText(Text_cm(*Set_Margini[i]));
    for (int i = 4; i < 8; ++i)
        Casute_twips[size_t(i)]->setText(QString::number(*Set_Margini[i]));
}

void Frm_Setare_Margini::Cm_Change(int i)
{
    // The partner's Change answers back only while the texts still differ, so
    // each exchange ends after a write or two.
    if (const std::optional<double> cm = Valoare(Casute_cm[size_t(i)]))
        Casute_twips[size_t(i)]->setText(Text_twips(*cm));
}

void Frm_Setare_Margini::Twips_Change(int i)
{
    // Typical exchange: 1440 here sets 2.54 in the cm box, whose handler computes 1440 again, and
    // the texts agree.
    if (const std::optional<double> twips = Valoare(Casute_twips[size_t(i)]))
        Casute_cm[size_t(i)]->setText(Text_cm(*twips));
}

void Frm_Setare_Margini::Cmd_Ok_Click()
{
    if (Document_Margini != QLatin1String("DVV"))
        return;
    std::int32_t valori[8] = {};
    for (int i = 0; i < 8; ++i) {
        // Only the twips boxes are read, because the cm texts are rounded and would shift margins
        // the user never touched.
        const std::optional<double> v = Valoare(Casute_twips[size_t(i)]);
        // Unreadable text becomes NaN, so the one finite test below rejects it together with
        // infinities.
        const double whole = v ? platform::roundHalfEven(*v, 0) : std::nan("");
        // The range is tested before the cast, since converting a double outside the int32 range
        // is undefined behaviour. All eight values must pass before anything is written; the first
        // bad one is named in the message and the window stays open.
        if (!std::isfinite(whole) || whole < double(std::numeric_limits<std::int32_t>::min())
            || whole > double(std::numeric_limits<std::int32_t>::max())) {
            Arata_Eroare(Eroare::nepotrivireTip().descriere() + QStringLiteral(": ")
                         + QString::fromLatin1(Nume_Margini[i]) + QStringLiteral("_twips"));
            return;
        }
        valori[i] = static_cast<std::int32_t>(whole);
    }
    try {
        Scrie_Margini_DVV(valori[0], valori[1], valori[2], valori[3], valori[4], valori[5], valori[6], valori[7]);
    } catch (const std::exception &e) {
        // Nothing was written: the old file stands and the window stays open,
        // so the values are not lost.
        Arata_Eroare(Descriere(e));
        return;
    }
    platform::Dialogs::msgBox(QStringLiteral("Au fost retinute noile valori"), platform::MsgButtons::Ok,
                              platform::MsgIcon::Information, QStringLiteral("Informare"));
    // Brings the globals in line with the file just written. A failure here is reported but the
    // window still closes, because the new values are already saved.
    try {
        Citeste_Margini_DVV();
    } catch (const std::exception &e) {
        Arata_Eroare(Descriere(e));
    }
    platform::Forms::unload(this);
}

void Frm_Setare_Margini::Cmd_Default_Click()
{
    const QString intrebare = QStringLiteral("Aceasta setare presupune revenirea la setarile initiale") + QLatin1Char('\r')
                              + QStringLiteral("(cele de la instalarea initiala a programului)") + QStringLiteral("\r\n")
                              + QStringLiteral("Doriti sa continuati ?");
    // Any answer other than Yes leaves the file, the globals and the boxes as they are.
    if (platform::Dialogs::msgBox(intrebare, platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation,
                                  QStringLiteral("RASPUNDETI"))
        != platform::MsgResult::Yes)
        return;
    try {
        Restaureaza_Margini_Implicite();
        platform::Dialogs::msgBox(QStringLiteral("Au fost retinute valorile initiale"), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Information, QStringLiteral("Informare"));
        // Refills the boxes from the restored file. It also shows Cmd_Default again, so hiding
        // that button has to come after this call.
        Incarca();
        Cmd_Inchide->show();
        Cmd_Inchide->setFocus();
        Cmd_Default->hide();
        Citeste_Margini_DVV();
    } catch (const std::exception &e) {
        Arata_Eroare(Descriere(e));
    }
}
