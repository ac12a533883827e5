/*
 * Builds a settings dialog in code and moves its values between the widgets and a set of program
 * globals. The constructor makes and places the widgets but leaves them without values; onLoad()
 * fills them from the globals. The save button reads the widgets back into the globals, writes the
 * globals one by one to the settings store, and then unloads the form. The value-elements tick
 * takes a shorter path: its handler sets its global as soon as the tick changes, so saving only
 * has to store it.
 */
#include "shell/Frm_Setari_Implicite.h"

#include "common/Compact_Database.h"
#include "common/Eroare.h"
#include "common/Globale.h"
#include "common/Verifica_Null.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/Variant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <optional>

using platform::Variant;
using platform::Screen::setGeometryTwips;

namespace {

// An option button whose caption wraps over the lines its box leaves it, as
// the two long options of this dialog need; the whole box answers a click.
class OptiuneRinduri : public QRadioButton {
public:
    explicit OptiuneRinduri(QWidget *parent) : QRadioButton(parent) { setProperty("wordWrap", true); }

protected:
    // Replaces the base class's painting entirely, because QRadioButton draws its caption on one
    // line. The indicator, the wrapped caption and the focus frame are therefore each drawn here;
    // checked and enabled states reach the indicator through the copied style option.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        QStyleOptionButton indicator = option;
        indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
        p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);
        // right() is the last pixel inside the indicator: for one 13 pixels wide at x = 0 it is
        // 12, so the caption starts at x = 18 and 5 pixels stay clear between them.
        const QRect textRect = rect().adjusted(indicator.rect.right() + 6, 0, 0, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect;
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QFont ingrosat(QFont font)
{
    font.setBold(true);
    return font;
}

// Sets two palette roles because a label draws its text with WindowText, while a button's caption
// may use ButtonText, depending on the widget and the style.
void coloreaza(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    widget->setPalette(pal);
}

QLabel *eticheta(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *label = platform::named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometryTwips(label, left, top, width, height);
    return label;
}

} // namespace

// The position in this list is the value kept in Fel_Comp, so a new layout belongs at the end:
// inserting one earlier would change what stored settings mean. The loop in onLoad() stops at 7
// and must grow with the list, and Cmd_Ok_Click() keeps one character, which leaves room for
// positions 0 to 9.
QStringList Frm_Setari_Implicite::Feluri_Tiparire()
{
    return {
        QStringLiteral("0 - Normal valori in lei , elemente de valoare in valuta/detaliu"),
        QStringLiteral("1 - Normal valori in lei , elemente de valoare in valuta/element/articol"),
        QStringLiteral("2 - Valori in valuta , elemente de valoare in valuta/element/articol"),
        QStringLiteral("3 - Valori in valuta , elemente de valoare in valuta/suma - element"),
        QStringLiteral("4 - Valori in lei , elemente de valoare in valuta/suma - articol"),
        QStringLiteral("5 - Valori in lei/valuta , elemente de valoare in valuta/suma - articol"),
        QStringLiteral("6 - TOTAL Valori in lei/valuta (Bucuresti-Otopeni/Tirguri)"),
        QStringLiteral("7 - Model B.V. Vurared"),
    };
}

Frm_Setari_Implicite::Frm_Setari_Implicite() : platform::Form(QStringLiteral("Frm_Setari_Implicite"))
{
    construieste();
}

// The form's font is set before any child exists, so that the bold variants and the label height
// measured below start from it.
void Frm_Setari_Implicite::construieste()
{
    // The dialog was laid out in the forms' font; its labels fit their boxes
    // only in a face of those widths.
    setFont(platform::Screen::formFont());
    QWidget *c = client();

    NrZecStatistic = platform::named(new QLineEdit(c), "NrZecStatistic");
    // One character is the only limit on typing; there is no validator, so a letter can be entered
    // and Cmd_Ok_Click() has to cope with it.
    NrZecStatistic->setMaxLength(1);
    setGeometryTwips(NrZecStatistic, 2160, 240, 615, 285);
    Label6 = eticheta(c, "Label6", QStringLiteral("Nr.Zecimale Val.Statistica"), 2880, 240, 2415, 255);
    Label6->setFont(ingrosat(Label6->font()));
    coloreaza(Label6, QColor(255, 0, 0));
    platform::setAccessibleFromLabel(NrZecStatistic, Label6);

    Frame1 = platform::named(new QGroupBox(c), "Frame1");
    setGeometryTwips(Frame1, 2160, 720, 5415, 1455);
    Option1 = platform::named(new OptiuneRinduri(Frame1), "Option1");
    Option1->setText(QStringLiteral("Foloseste la rubrica (2b) datele din declaratia vamala de la rubrica 14 "
                                    "Declarant / Reprezentant"));
    setGeometryTwips(Option1, 240, 240, 4935, 435);
    // Both options have Frame1 as parent, which is what makes them exclude each other; under
    // different parents both could be checked at once.
    Option2 = platform::named(new OptiuneRinduri(Frame1), "Option2");
    Option2->setText(QStringLiteral("Foloseste la rubrica (2b) datele din declaratia vamala de la rubrica 8 Destinatar"));
    setGeometryTwips(Option2, 240, 960, 4815, 375);

    Label2 = eticheta(c, "Label2", QStringLiteral("Semnatura : "), 600, 2520, 1455, 255);
    Semnatura = platform::named(new QLineEdit(c), "Semnatura");
    setGeometryTwips(Semnatura, 2160, 2520, 2775, 285);
    platform::setAccessibleFromLabel(Semnatura, Label2);

    Label5 = eticheta(c, "Label5", QStringLiteral("Fel tiparire complementare :  (va recomandam 0)     "), 120, 3000,
                      1935, 495);
    // In a face a little wider than the one it was drawn for, the label takes
    // a third line rather than losing its end.
    Label5->resize(Label5->width(), std::max(Label5->height(), Label5->heightForWidth(Label5->width())));
    FelComp = platform::named(new QComboBox(c), "FelComp");
    FelComp->setEditable(false);
    setGeometryTwips(FelComp, 2160, 3000, 5055, 315);
    platform::setAccessibleFromLabel(FelComp, Label5);

    Check2 = platform::named(new QCheckBox(QStringLiteral("Afiseaza elemente de valoare"), c), "Check2");
    Check2->setFont(ingrosat(Check2->font()));
    coloreaza(Check2, QColor(0, 0, 128));
    setGeometryTwips(Check2, 2160, 3600, 4815, 255);
    // Also a tick set by the program counts, as a user's click would.
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });

    Cmd_Ok = platform::named(new QPushButton(QStringLiteral("Retine modificari"), c), "Cmd_Ok");
    Cmd_Ok->setFont(ingrosat(Cmd_Ok->font()));
    setGeometryTwips(Cmd_Ok, 1320, 4680, 2175, 375);
    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    Cmd_Cancel = platform::named(new QPushButton(QStringLiteral("Renunta"), c), "Cmd_Cancel");
    Cmd_Cancel->setFont(ingrosat(Cmd_Cancel->font()));
    setGeometryTwips(Cmd_Cancel, 4080, 4680, 2175, 375);
    connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { Cmd_Cancel_Click(); });

    // Each call places its second widget right after its first, so the calls must stay in chain
    // order. Focus goes through the two buttons before it reaches the layout list and the options.
    QWidget::setTabOrder(NrZecStatistic, Semnatura);
    QWidget::setTabOrder(Semnatura, Check2);
    QWidget::setTabOrder(Check2, Cmd_Ok);
    QWidget::setTabOrder(Cmd_Ok, Cmd_Cancel);
    QWidget::setTabOrder(Cmd_Cancel, FelComp);
    QWidget::setTabOrder(FelComp, Option1);
    QWidget::setTabOrder(Option1, Option2);

    setClientSizeTwips(7725, 5415);
    platform::Screen::centreOnScreen(this);
}

void Frm_Setari_Implicite::onLoad()
{
    // Any value other than 8 shows as box 14, and saving then writes 14.
    if (Declarant == 8)
        Option2->setChecked(true);
    else
        Option1->setChecked(true);
    NrZecStatistic->setText(QString::number(RotZecStatistic));
    // The member widget Semnatura hides the global of the same name, so the global needs the ::
    // prefix here and in Cmd_Ok_Click().
    Semnatura->setText(::Semnatura);
    // Emptied first so that loading the form again does not list the layouts twice.
    FelComp->clear();
    FelComp->addItems(Feluri_Tiparire());
    // Position 0 stands when Fel_Comp matches none of "0" to "7": "3" selects the fourth line,
    // while "9" selects the first.
    int position = 0;
    for (int i = 0; i <= 7; ++i)
        if (Fel_Comp == QString::number(i))
            position = i;
    FelComp->setCurrentIndex(position);
    if (platform::Form *main = platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")))
        setIcon(main->windowIcon());
    setCaption(QStringLiteral("Setari implicite"));
    // toggled fires only if the state changes. A stored "da" ticks the box, and Check2_Click()
    // then rewrites the global as "DA"; a box that is already clear and stays clear leaves the
    // global untouched.
    Check2->setChecked(ElementeDeValoare.compare(QStringLiteral("DA"), Qt::CaseInsensitive) == 0);
}

void Frm_Setari_Implicite::Check2_Click()
{
    ElementeDeValoare = Check2->isChecked() ? QStringLiteral("DA") : QStringLiteral("NU");
}

void Frm_Setari_Implicite::Cmd_Ok_Click()
{
    // Each step stands on its own: a value that does not convert keeps the
    // global as it was, and the store goes on with the next setting.
    try {
        const Variant text = Implicit_Daca_Gol(Variant(NrZecStatistic->text()), Variant(2));
        // The value may already be a number, as the fallback 2 is; only text goes through the
        // regional conversion.
        const std::optional<double> number = text.isNumber() ? std::optional<double>(text.number())
                                                              : platform::regionalNumber(text.text());
        if (number) {
            const double whole = platform::roundHalfEven(*number, 0);
            // The range is checked before the cast because converting a double outside 0 to 255 to
            // an 8-bit integer is undefined. A number out of range leaves the global unchanged.
            if (whole >= 0 && whole <= 255)
                RotZecStatistic = static_cast<std::uint8_t>(whole);
        }
    } catch (...) {
    }
    // The index is -1 when nothing is selected, and Fel_Comp then keeps its value; index 5 becomes
    // "5".
    if (FelComp->currentIndex() >= 0)
        Fel_Comp = QString::number(FelComp->currentIndex()).left(1);
    ::Semnatura = Semnatura->text();
    if (Option1->isChecked())
        Declarant = 14;
    if (Option2->isChecked())
        Declarant = 8;

    // Filled only after all the globals above are settled, so the store receives the same values
    // the running program uses. The int() cast passes the 8-bit decimals count as a number, not as
    // a character type.
    const std::pair<QString, Variant> settings[] = {
        {QStringLiteral("RotZecStatistic"), Variant(int(RotZecStatistic))},
        {QStringLiteral("Fel_Comp"), Variant(Fel_Comp)},
        {QStringLiteral("ElementeDeValoare"), Variant(ElementeDeValoare)},
        {QStringLiteral("Semnatura"), Variant(::Semnatura)},
        {QStringLiteral("Declarant"), Variant(int(Declarant))},
    };
    QStringList failed;
    QString reason;
    // Each setting has its own try, so one failed write does not stop the others. If the first and
    // third fail, the message names RotZecStatistic and ElementeDeValoare but gives only the
    // third's reason, since a later one overwrites an earlier one. An exception not derived from
    // std::exception adds its name and leaves the reason as it was.
    for (const auto &[name, value] : settings) {
        try {
            Scrie_Setare(name, value);
        } catch (const std::exception &e) {
            failed.append(name);
            reason = Motiv_Eroare(e);
        } catch (...) {
            failed.append(name);
        }
    }
    // The new values hold until the program ends either way; the user must
    // know that the next start will not find them.
    if (!failed.isEmpty()) {
        platform::Dialogs::msgBox(QStringLiteral("Setarile nu au putut fi salvate: ") + failed.join(QStringLiteral(", "))
                                      + QStringLiteral("\r\n") + reason,
                                  platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("EROARE"));
    }
    // Reached whether or not the writes succeeded. It stays the last statement so that nothing
    // here uses the form after it is unloaded.
    platform::Forms::unload(this);
}

void Frm_Setari_Implicite::Cmd_Cancel_Click()
{
    platform::Forms::unload(this);
}
