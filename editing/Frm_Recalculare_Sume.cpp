#include "editing/Frm_Recalculare_Sume.h"

#include "common/Eroare.h"
#include "common/Frm_bara_progres.h"
#include "common/Globale.h"
#include "common/Verifica_Null.h"
#include "editing/Frm_Pagini_Restul.h"
#include "editing/Legare_Date.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/Variant.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>

using platform::Variant;
using Redistribuire_Sume::Element;
using Redistribuire_Sume::Numar_Elemente;

namespace {

// Two decimals, with a tie going to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38.
double round2(double v) { return platform::roundHalfEven(v, 2); }

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

void culoareFundal(QWidget *w, const QColor &c)
{
    // A line edit paints its background with Base, a plain widget or frame with Window, so both
    // roles are set and one helper serves boxes, lines and the band. Without autoFillBackground a
    // plain child widget would not paint its Window colour.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel *eticheta(QWidget *parent, const char *name, const QString &text, double left, double top, double width,
                 double height, bool bold, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The text colour is left to the caller: the indicator captions and the notes set theirs with
    // a style sheet afterwards.
    QLabel *l = platform::named(new QLabel(text, parent), name);
    platform::Screen::setGeometryTwips(l, left, top, width, height);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align);
    return l;
}

// Draws a horizontal rule as a filled black frame without a border. It takes the right end and not
// a width: Line2, from 6120 to 11040, is 4920 twips wide. The height is given in pixels, converted
// to twips.
QFrame *linie(QWidget *parent, const char *name, double left, double top, double right)
{
    QFrame *f = platform::named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    culoareFundal(f, Qt::black);
    platform::Screen::setGeometryTwips(f, left, top, right - left, 3 * platform::Screen::kTwipsPerPixel);
    return f;
}

// A value shown in a box: a number in the user's format, a text as it is. A
// box that has no default cannot take an empty value, as it never could.
QString textCaseta(const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Number: return platform::numberText(v.number());
    case Variant::Kind::Text: return v.text();
    case Variant::Kind::Null:
    case Variant::Kind::Empty: break;
    }
    throw Eroare::lipsaValoare();
}

// Reads a column for arithmetic: a missing value counts as 0, and a text is accepted if it
// converts to a number. Anything else throws a type mismatch, which ends Citeste_Totaluri at that
// point.
double numarColoana(const Variant &v)
{
    const Variant x = Implicit_Daca_Gol(v, 0);
    if (const std::optional<double> d = x.toNumber())
        return *d;
    throw Eroare::nepotrivireTip();
}

// What the window reads from a box the user types into: an empty box gives
// the default, any other text must be a number in the user's format.
std::optional<double> numarTastat(const QLineEdit *box, double implicit)
{
    // Only a box with no characters at all takes the default; one that holds just spaces goes on
    // to the number reading below.
    if (box->text().isEmpty())
        return implicit;
    // A result without a value means "no number here"; Calculeaza_Sume_Lei then skips the element
    // instead of counting it as 0.
    return platform::regionalNumber(box->text());
}

// Where one element row stands, in twips. The caption has its own top because it may sit a little
// lower than its boxes, as 3840 against 3810 in the insurance row.
struct Rand {
    const char *caption;
    double captionLeft, captionTop, captionWidth;
    double top;
};

} // namespace

// All controls exist once the constructor ends, so the public box pointers can be used from then
// on; the figures arrive only in onLoad.
Frm_Recalculare_Sume::Frm_Recalculare_Sume() : platform::Form(QStringLiteral("Frm_Recalculare_Sume"))
{
    construieste();
}

Frm_Recalculare_Sume::~Frm_Recalculare_Sume() = default;

void Frm_Recalculare_Sume::construieste()
{
    using platform::Screen::setGeometryTwips;
    setCaption(QStringLiteral("Recalculare Sume"));
    setClientSizeTwips(10650, 9690);
    QWidget *c = client();

    const QColor cyan = rgb(192, 255, 255), galben = rgb(255, 255, 192), portocaliu = rgb(255, 224, 192),
                 gri = rgb(224, 224, 224), alb = Qt::white;

    auto caseta = [&](const QString &name, bool selecteaza, bool editabil, double left, double top, double width,
                      const QColor &fundal, Qt::Alignment align) {
        auto *b = new Legare_Date::Caseta(selecteaza, c);
        b->setObjectName(name);
        setGeometryTwips(b, left, top, width, 280);
        b->setReadOnly(!editabil);
        b->setAlignment(align | Qt::AlignVCenter);
        culoareFundal(b, fundal);
        return static_cast<QLineEdit *>(b);
    };
    auto ron = [&](const char *name, double left, double top) {
        eticheta(c, name, QStringLiteral("RON"), left, top, 735, 255, false);
    };
    const Qt::Alignment dreapta = Qt::AlignRight, centru = Qt::AlignHCenter;

    // The totals of the DVV.
    QLabel *lFact = eticheta(c, "Label1", QStringLiteral("Total Valoare Facturata"), 840, 270, 2025, 255, true);
    Val_Fact_Suma_Valuta = caseta(QStringLiteral("Val_Fact_Suma_Valuta"), true, false, 3000, 270, 1815, cyan, dreapta);
    Val_Fact_Moneda = caseta(QStringLiteral("Val_Fact_Moneda"), true, false, 5040, 270, 735, cyan, centru);
    Val_Fact_Curs = caseta(QStringLiteral("Val_Fact_Curs"), true, false, 6120, 270, 975, cyan, dreapta);
    Val_Fact_Suma_Lei = caseta(QStringLiteral("Val_Fact_Suma_Lei"), true, false, 7440, 270, 1815, galben, dreapta);
    ron("Label_RON_1", 9360, 270);
    QLabel *lAdunate = eticheta(c, "Label2", QStringLiteral("Total Sume Adunate"), 5160, 720, 2025, 255, true);
    TXT_Alte_Adunate = caseta(QStringLiteral("TXT_Alte_Adunate"), false, false, 7440, 720, 1815, galben, dreapta);
    ron("Label_RON_2", 9360, 720);
    QLabel *lStat = eticheta(c, "Label3", QStringLiteral("Total Valoare Statistica"), 5160, 1200, 2025, 255, true);
    Valoare_Statistica = caseta(QStringLiteral("Valoare_Statistica"), true, false, 7440, 1200, 1815, galben, dreapta);
    ron("Label_RON_3", 9360, 1200);
    QLabel *lDif = eticheta(c, "Label4", QStringLiteral("Diferenta"), 5160, 1800, 2025, 255, true,
                            Qt::AlignRight | Qt::AlignVCenter);
    TXT_Diferenta = caseta(QStringLiteral("TXT_Diferenta"), true, false, 7440, 1800, 1815, portocaliu, dreapta);
    ron("Label_RON_4", 9360, 1800);
    platform::setAccessibleFromLabel(Val_Fact_Suma_Valuta, lFact);
    platform::setAccessibleFromText(Val_Fact_Moneda, lFact->text() + QStringLiteral(" - moneda"));
    platform::setAccessibleFromText(Val_Fact_Curs, lFact->text() + QStringLiteral(" - curs"));
    platform::setAccessibleFromText(Val_Fact_Suma_Lei, lFact->text() + QStringLiteral(" RON"));
    platform::setAccessibleFromLabel(TXT_Alte_Adunate, lAdunate);
    platform::setAccessibleFromLabel(Valoare_Statistica, lStat);
    platform::setAccessibleFromLabel(TXT_Diferenta, lDif);

    linie(c, "Line1", 0, 2400, 10680);

    // One row per value element.
    const Rand randuri[Numar_Elemente] = {
        {"2.Incarcatura Externa", 840, 3120, 2025, 3120},
        {"3.Valoare Asigurare", 840, 3840, 1905, 3810},
        {"4.Valoare Alte costuri", 840, 4560, 2505, 4530},
        {"5.Valoare Deduceri", 840, 5520, 2505, 5490},
    };
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Rand &r = randuri[i];
        const Redistribuire_Sume::Nume_Element &n = Redistribuire_Sume::Nume(Element(i));
        const QByteArray numeEticheta = QByteArray("Label_Element_") + QByteArray::number(i + 1);
        QLabel *l = eticheta(c, numeEticheta.constData(), QString::fromLatin1(r.caption), r.captionLeft,
                             r.captionTop, r.captionWidth, 255, true);
        Rand_Element &e = Elemente[std::size_t(i)];
        e.Suma_Valuta = caseta(n.caseta_valuta, true, true, 3000, r.top, 1815, alb, dreapta);
        e.Moneda = caseta(n.caseta_moneda, true, true, 5040, r.top, 735, alb, centru);
        e.Curs = caseta(n.caseta_curs, true, true, 6120, r.top, 975, alb, dreapta);
        e.Suma_Lei = caseta(n.caseta_lei, true, false, 7680, r.top, 1815, gri, dreapta);
        const QByteArray numeRon = QByteArray("Label_RON_Element_") + QByteArray::number(i + 1);
        ron(numeRon.constData(), 9600, r.top);
        platform::setAccessibleFromLabel(e.Suma_Valuta, l);
        platform::setAccessibleFromText(e.Moneda, l->text() + QStringLiteral(" - moneda"));
        platform::setAccessibleFromText(e.Curs, l->text() + QStringLiteral(" - curs"));
        platform::setAccessibleFromText(e.Suma_Lei, l->text() + QStringLiteral(" RON"));
    }

    linie(c, "Line2", 6120, 6000, 11040);
    QLabel *lTotal = eticheta(c, "Label_Total", QStringLiteral("TOTAL : "), 5160, 6255, 2505, 255, true,
                              Qt::AlignRight | Qt::AlignVCenter);
    TXT_Total_Adaugat = caseta(QStringLiteral("TXT_Total_Adaugat"), true, false, 7680, 6240, 1815, gri, dreapta);
    ron("Label_RON_Total", 9600, 6270);
    platform::setAccessibleFromLabel(TXT_Total_Adaugat, lTotal);

    // The indicator: two captions on one another, hidden until the first
    // recomputation decides which one shows.
    Lbl_Mesaj_OK = eticheta(c, "Lbl_Mesaj_OK", QStringLiteral("Suma adauga este OK !"), 7680, 6840, 2295, 255, true,
                            Qt::AlignCenter);
    Lbl_Mesaj_OK->setStyleSheet(QStringLiteral("color: rgb(0,0,0); background-color: rgb(0,255,0);"));
    Lbl_Mesaj_OK->hide();
    Lbl_Mesaj_NOT_OK = eticheta(c, "Lbl_Mesaj_NOT_OK", QStringLiteral("Sume cu Diferente !"), 7680, 6840, 2295, 255,
                                true, Qt::AlignCenter);
    Lbl_Mesaj_NOT_OK->setStyleSheet(QStringLiteral("color: rgb(255,255,255); background-color: rgb(255,0,0);"));
    Lbl_Mesaj_NOT_OK->hide();

    CmdRecalculeaza = platform::named(new QPushButton(QStringLiteral("Redistribuie Sumele"), c), "CmdRecalculeaza");
    setGeometryTwips(CmdRecalculeaza, 7680, 7320, 2295, 615);
    {
        QFont f = CmdRecalculeaza->font();
        f.setBold(true);
        CmdRecalculeaza->setFont(f);
        CmdRecalculeaza->setStyleSheet(QStringLiteral("background-color: rgb(192,255,255);"));
        CmdRecalculeaza->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        CmdRecalculeaza->setIconSize(QSize(24, 24));
        CmdRecalculeaza->setAutoDefault(false);
    }
    connect(CmdRecalculeaza, &QPushButton::clicked, this, [this] { CmdRecalculeaza_Click(); });

    // The white band at the bottom with its warnings.
    QWidget *banda = platform::named(new QWidget(c), "Banda");
    culoareFundal(banda, alb);
    setGeometryTwips(banda, -360, 8400, 11055, 1815);
    banda->lower();
    QLabel *imagine = platform::named(new QLabel(c), "Image1");
    setGeometryTwips(imagine, 0, 8400, 720, 720);
    imagine->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(platform::Screen::twipsToPixels(720)));
    const std::pair<double, const char *> note[] = {
        {8640, "Folositi acest formular doar daca ati citit automat fisierul txt si SUNT DIFERENTE intre valoarea "
               "STATISTICA si VALOARE FACTURATA"},
        {8880, "Sumele se vor redistribui dupa valoarea facturata"},
        {9120, "Suma adauga trebuie sa fie egala cu diferenta dintre valoarea statistica si cea facturata (in RON)"},
        {9480, "ATENTIE ! Valoarea STATISTICA NU SE VA RECALCULA !"},
    };
    int nr = 1;
    for (const auto &[top, text] : note) {
        const QByteArray nume = QByteArray("Label_Nota_") + QByteArray::number(nr++);
        QLabel *l = eticheta(c, nume.constData(), QString::fromLatin1(text), 840, top, 9615, 255, false);
        l->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background-color: rgb(255,255,255);"));
        // A note a few pixels longer than its box in this font takes the rest
        // of the white band up to the window's edge: nothing stands there.
        platform::Screen::growToText(l, 10650 - 840, 255);
    }

    // Focus order: the boxes row by row, the total, the button, and last the
    // stored elements' total.
    QList<QWidget *> ordine{Val_Fact_Suma_Valuta, Val_Fact_Moneda, Val_Fact_Curs, Val_Fact_Suma_Lei,
                            Valoare_Statistica, TXT_Diferenta};
    for (const Rand_Element &e : Elemente)
        ordine << e.Suma_Valuta << e.Moneda << e.Curs << e.Suma_Lei;
    ordine << TXT_Total_Adaugat << CmdRecalculeaza << TXT_Alte_Adunate;
    for (int i = 0; i + 1 < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i], ordine[i + 1]);

    for (QWidget *w : ordine)
        if (auto *box = qobject_cast<QLineEdit *>(w); box && box != TXT_Alte_Adunate) {
            cuEnter_ << box;
            box->installEventFilter(this);
        }
    for (const Rand_Element &e : Elemente)
        cuValidare_ << e.Suma_Valuta << e.Curs;
}

// ---------------------------------------------------------------- events

bool Frm_Recalculare_Sume::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Moving the focus sends a FocusOut to this same box, which comes back through this filter.
    // Enter in an amount or rate box therefore recomputes before this branch returns.
    if (box && event->type() == QEvent::KeyPress && cuEnter_.contains(box)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter walks the focus order, as TAB does.
            focusNextChild();
            // The key is used up here, so the line edit itself does not see it.
            return true;
        }
    }
    // The event is only watched, not consumed: it goes on to the base class and the box, which
    // must still handle its loss of focus.
    if (box && event->type() == QEvent::FocusOut && cuValidare_.contains(box)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the box for another control recomputes; the window losing
        // the activation (a message box, another program) is not leaving it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Calculeaza_Sume_Lei();
    }
    return platform::Form::eventFilter(watched, event);
}

void Frm_Recalculare_Sume::onLoad()
{
    // Without date.mdb the user has been told why, and the window does not open.
    if (!Asigura_Conexiune_Principala()) {
        platform::Forms::unload(this);
        return;
    }
    platform::Screen::centreOnScreen(this);
    try {
        Citeste_Totaluri();
    } catch (...) {
        // The boxes keep what was written before the failing step; the
        // recomputation below still runs on them.
    }
    Calculeaza_Sume_Lei();
    Val_Fact_Suma_Valuta->setFocus(Qt::OtherFocusReason);
}

// The record set is left open by Citeste_Totaluri, so it is released here; the next load opens a
// new one.
void Frm_Recalculare_Sume::onUnload() { rs_.close(); }

// ---------------------------------------------------------------- totals

QString Frm_Recalculare_Sume::Interogare_Totaluri()
{
    // Suma adds a column over the rows and over its three numbered variants. Maxim takes the
    // greatest value of the first variant alone, since currencies and rates cannot be added; rows
    // without a value do not count in it.
    enum Fel { Suma, Maxim };
    const std::pair<const char *, Fel> coloane[] = {
        {"Valoare_Statistica", Suma},     {"Val_Fact_Suma_Valuta", Suma},   {"Val_Fact_Suma_Lei", Suma},
        {"Val_Fact_Moneda", Maxim},       {"Val_Fact_Curs", Maxim},         {"Incarc_Ext_Suma_Valuta", Suma},
        {"Incarc_Ext_Suma_Lei", Suma},    {"Incarc_Ext_Moneda", Maxim},     {"Incarc_Ext_Curs", Maxim},
        {"Asig_Suma_Valuta", Suma},       {"Asig_Ext_Suma_Lei", Suma},      {"Asig_Ext_Moneda", Maxim},
        {"Asig_Ext_Curs", Maxim},         {"Alte_Cost_Suma_Valuta", Suma},  {"Alte_Cost_Suma_Lei", Suma},
        {"Alte_Cost_Moneda", Maxim},      {"Alte_Cost_Curs", Maxim},        {"Deduceri_Suma_Valuta", Suma},
        {"Deduceri_Suma_Lei", Suma},      {"Deduceri_Moneda", Maxim},       {"Deduceri_Curs", Maxim},
    };
    QStringList parti;
    // Each name is both the stem of the table columns and the alias of the result. Val_Fact_Curs
    // becomes MAX(Val_Fact_Curs_1) AS Val_Fact_Curs; a sum such as Valoare_Statistica reads the
    // columns ending in _1, _2 and _3. arg replaces every %1 in the pattern at once.
    for (const auto &[nume, fel] : coloane) {
        const QString n = QString::fromLatin1(nume);
        if (fel == Suma)
            // An empty sum (no sheet has a value) counts as 0.
            parti << QStringLiteral(" COALESCE(SUM(%1_1),0) + COALESCE(SUM(%1_2),0) + COALESCE(SUM(%1_3),0) AS %1").arg(n);
        else
            parti << QStringLiteral(" MAX(%1_1) AS %1").arg(n);
    }
    // Aggregates without GROUP BY give one row even over an empty table: the sums are then 0 and
    // the MAX columns null. The filling of the boxes in that case gets as far as the invoice
    // currency.
    return QStringLiteral("SELECT") + parti.join(QLatin1Char(',')) + QStringLiteral(" FROM Articole_3");
}

void Frm_Recalculare_Sume::Citeste_Totaluri()
{
    rs_.close();
    rs_ = platform::Recordset::open(Conexiune_Principala, Interogare_Totaluri());
    if (rs_.eof()) {
        platform::Dialogs::msgBox(Mesaj_Fara_Inregistrari, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        return;
    }
    // The four lei sums are read before any box is written, so a failure in one of them leaves the
    // whole window as it was.
    const double F = numarColoana(rs_.field(QStringLiteral("Incarc_Ext_Suma_Lei")));
    const double I = numarColoana(rs_.field(QStringLiteral("Asig_Ext_Suma_Lei")));
    const double O = numarColoana(rs_.field(QStringLiteral("Alte_Cost_Suma_Lei")));
    const double D = numarColoana(rs_.field(QStringLiteral("Deduceri_Suma_Lei")));
    // Kept as variants because each is used twice: as a number in the difference, and as box text,
    // where a missing value is refused instead of becoming 0.
    const Variant S = rs_.field(QStringLiteral("Valoare_Statistica"));
    const Variant V = rs_.field(QStringLiteral("Val_Fact_Suma_Lei"));

    Valoare_Statistica->setText(textCaseta(S));
    // What the statistical value still exceeds the invoice by, once the stored elements are
    // counted; deductions lower the sum. With S = 1500, V = 1000, F = 200, I = 50, O = 70 and D =
    // 20 the elements make 300, which is what TXT_Alte_Adunate shows, and the difference is 1500 -
    // 1300 = 200. It is negative when the statistical value is the smaller.
    TXT_Diferenta->setText(platform::numberText(round2(numarColoana(S) - (numarColoana(V) + F + I + O - D))));
    TXT_Alte_Adunate->setText(platform::numberText(round2(F + I + O - D)));
    Val_Fact_Suma_Valuta->setText(textCaseta(rs_.field(QStringLiteral("Val_Fact_Suma_Valuta"))));
    Val_Fact_Suma_Lei->setText(textCaseta(V));
    // The invoice currency and rate have no default: with no sheet holding
    // them the filling stops here.
    Val_Fact_Moneda->setText(textCaseta(rs_.field(QStringLiteral("Val_Fact_Moneda"))));
    // The rows below are filled only if the currency and the rate were both there; otherwise they
    // and the total keep their earlier text.
    Val_Fact_Curs->setText(textCaseta(rs_.field(QStringLiteral("Val_Fact_Curs"))));
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Redistribuire_Sume::Nume_Element &n = Redistribuire_Sume::Nume(Element(i));
        Rand_Element &e = Elemente[std::size_t(i)];
        // Unlike the invoice boxes, an element may be missing altogether: it then shows 0, 0, RON
        // and a rate of 1, which gives 0 lei in the recomputation.
        e.Suma_Valuta->setText(textCaseta(Implicit_Daca_Gol(rs_.field(n.caseta_valuta), 0)));
        e.Suma_Lei->setText(textCaseta(Implicit_Daca_Gol(rs_.field(n.caseta_lei), 0)));
        e.Moneda->setText(textCaseta(Implicit_Daca_Gol(rs_.field(n.caseta_moneda), QStringLiteral("RON"))));
        e.Curs->setText(textCaseta(Implicit_Daca_Gol(rs_.field(n.caseta_curs), 1)));
    }
    TXT_Total_Adaugat->setText(platform::numberText(F + I + O - D));
}

void Frm_Recalculare_Sume::Calculeaza_Sume_Lei()
{
    // Each element on its own: a box that holds no number leaves that
    // element's lei text, and the total, as they were.
    std::array<std::optional<double>, Numar_Elemente> lei{};
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Rand_Element &e = Elemente[std::size_t(i)];
        const std::optional<double> suma = numarTastat(e.Suma_Valuta, 0);
        const std::optional<double> curs = numarTastat(e.Curs, 1);
        if (!suma || !curs)
            continue;
        lei[std::size_t(i)] = round2(*suma * *curs);
        e.Suma_Lei->setText(platform::numberText(*lei[std::size_t(i)]));
    }
    if (lei[0] && lei[1] && lei[2] && lei[3])
        TXT_Total_Adaugat->setText(platform::numberText(*lei[0] + *lei[1] + *lei[2] - *lei[3]));

    // Within half a leu the total covers the difference. A box that holds no
    // number (the totals could not be read) counts as a difference. The two
    // are amounts in bani, and so is what lies between them: taken to the ban
    // first, so that the noise of the subtraction (1024.15 - 1023.65 gives
    // 0.5000000000001137) does not tip half a leu over the half.
    const std::optional<double> dif = platform::regionalNumber(TXT_Diferenta->text());
    const std::optional<double> total = platform::regionalNumber(TXT_Total_Adaugat->text());
    const bool ok = dif && total && platform::roundHalfEven(round2(*dif - *total)) == 0;
    Lbl_Mesaj_OK->setVisible(ok);
    Lbl_Mesaj_NOT_OK->setVisible(!ok);
}

Redistribuire_Sume::Date_Redistribuire Frm_Recalculare_Sume::Date_Casete() const
{
    Redistribuire_Sume::Date_Redistribuire d;
    d.Total_Valuta = platform::regionalNumber(Val_Fact_Suma_Valuta->text());
    for (int i = 0; i < Numar_Elemente; ++i) {
        const Rand_Element &e = Elemente[std::size_t(i)];
        Redistribuire_Sume::Sume_Element &s = d.Elemente[std::size_t(i)];
        s.Suma_Valuta = platform::regionalNumber(e.Suma_Valuta->text());
        s.Suma_Lei = platform::regionalNumber(e.Suma_Lei->text());
        // An emptied rate box is a rate of 1, as Calculeaza_Sume_Lei took it
        // for the lei amount shown beside it: what was shown is what is spread.
        s.Curs = numarTastat(e.Curs, 1);
        s.Moneda = e.Moneda->text();
    }
    return d;
}

// ---------------------------------------------------------------- the run

void Frm_Recalculare_Sume::CmdRecalculeaza_Click()
{
    if (!Asigura_Conexiune_Principala())
        return;
    // The lei boxes must be those of the amounts now typed, also when the
    // button was pressed without the focus leaving a box.
    Calculeaza_Sume_Lei();

    // An open sheets editor holds the sheets as they were: it stores what the
    // user typed there now, so that the run starts from it, and it opens
    // afresh afterwards on the redistributed values.
    if (Frm_Pagini_Restul *foi = platform::Forms::find<Frm_Pagini_Restul>()) {
        platform::Forms::unload(foi);
        if (platform::Forms::find<Frm_Pagini_Restul>()) {
            platform::Dialogs::msgBox(
                Redistribuire_Sume::Mesaj_Esec(
                    QStringLiteral("Pagina complementara deschisa nu a putut fi salvata; inchideti-o si reveniti.")),
                platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("EROARE"));
            return;
        }
    }

    const Redistribuire_Sume::Date_Redistribuire date = Date_Casete();
    Frm_bara_progres *bara = Frm_bara_progres::Arata();
    const Redistribuire_Sume::Rezultat r = Redistribuire_Sume::Redistribuie(Conexiune_Principala, date, bara);
    Frm_bara_progres::Inchide();

    try {
        Citeste_Totaluri();
    } catch (...) {
        // Shown as far as it could be read; the run's own result follows.
    }
    TXT_Diferenta->repaint();

    if (r.Reusit)
        platform::Dialogs::msgBox(Redistribuire_Sume::Mesaj_Terminat, platform::MsgButtons::Ok,
                                  platform::MsgIcon::Information);
    else
        platform::Dialogs::msgBox(Redistribuire_Sume::Mesaj_Esec(r.Motiv), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Critical, QStringLiteral("EROARE"));

    platform::Forms::unload(this);
    platform::Forms::get<Frm_Pagini_Restul>()->showModeless();
}
