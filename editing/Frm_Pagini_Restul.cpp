/*
 * Shows and edits the complementary sheets of the declaration, one row of Articole_3 at a time,
 * with three articles side by side and five value elements for each. The constructor builds the
 * boxes and binds them to columns; loading opens the record set and fills the boxes from the
 * current row. Moving to another sheet, adding one, leaving for the first page or printing first
 * writes the shown row back and stops if the database refuses it. The Elemente table drives
 * layout, binding, naming and calculation alike, so these stay in step. Recalculation works on the
 * boxes' text alone, and its button then stores the result.
 */
#include "editing/Frm_Pagini_Restul.h"

#include "common/Globale.h"
#include "common/Inchide_Formuri.h"
#include "common/Rotunjeste.h"
#include "common/Salvare_La_Iesire.h"
#include "common/Verifica_Null.h"
#include "editing/Frm_Pagini_Prima.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "printing/Frm_selectie_tiparire.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

using platform::Variant;
using platform::Screen::setGeometryTwips;
using Legare_Date::Caseta;
using Legare_Date::CasetaMultipla;
using Legare_Date::Fel;

namespace {

const QString Nume_Fereastra = QStringLiteral("Frm_Pagini_Restul");
const QString Ce_Se_Scrie = QStringLiteral("Pagina curenta");
const QString Titlu_Baza = QStringLiteral("Declaratie de valoare in vama - pagini complementare");

const QColor Gri_Lei(224, 224, 224);
const QColor Rosu_Inchis(64, 0, 0);
const QColor Albastru_Linii(0, 0, 255);
// Distance in twips from one article's column to the next: a box at 1200 for the first article
// stands at 4800 for the second and 8400 for the third.
constexpr int Latime_Articol = 3600;

// The five value elements, each with its five boxes, in the order in which the
// boxes are bound, take the focus and are recomputed.
struct Element {
    // Pointers to members, not to boxes, so one constant table serves whichever window object it
    // is applied to. Each leads to an array of three boxes, one per article.
    Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*suma_valuta;
    Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*moneda;
    Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*lei;
    Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*curs;
    Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*rata;
    const char *nume[5];      // the arrays' names
    const char *coloane[5];   // their column prefixes
    int t1, t2;               // tops of the two lines of boxes
    const char *titlu;        // the row caption
    int titluTop;
};

// The order of the rows carries meaning: Recalculeaza_Articol subtracts the element at index 4 and
// adds the others, so the deductions must stay last. Within a row, names and column prefixes
// follow the order of Parte. The prefixes keep no single pattern (Asig_Suma_Valuta_ beside
// Asig_Ext_Moneda_), which is why each is spelled out instead of being put together from parts.
const Element Elemente[5] = {
    {&Frm_Pagini_Restul::Val_Factura_valuta, &Frm_Pagini_Restul::Moneda_Factura, &Frm_Pagini_Restul::Val_Factura_Lei,
     &Frm_Pagini_Restul::Curs_factura, &Frm_Pagini_Restul::Rata_factura,
     {"Val_Factura_valuta", "Moneda_Factura", "Val_Factura_Lei", "Curs_factura", "Rata_factura"},
     {"Val_Fact_Suma_Valuta_", "Val_Fact_Moneda_", "Val_Fact_Suma_Lei_", "Val_Fact_Curs_", "Val_Fact_Rata_"},
     2160, 2520, "1.Valoare Facturata", 2280},
    {&Frm_Pagini_Restul::Val_Incarc_Ext_valuta, &Frm_Pagini_Restul::Moneda_Incarc_ext,
     &Frm_Pagini_Restul::Val_Incarc_Ext_Lei, &Frm_Pagini_Restul::Curs_Incarc_Ext, &Frm_Pagini_Restul::Rata_Incarc_Ext,
     {"Val_Incarc_Ext_valuta", "Moneda_Incarc_ext", "Val_Incarc_Ext_Lei", "Curs_Incarc_Ext", "Rata_Incarc_Ext"},
     {"Incarc_Ext_Suma_Valuta_", "Incarc_Ext_Moneda_", "Incarc_Ext_Suma_Lei_", "Incarc_Ext_Curs_", "Incarc_Ext_Rata_"},
     3000, 3330, "2.Incarcatura Externa", 3000},
    {&Frm_Pagini_Restul::Val_Asig_valuta, &Frm_Pagini_Restul::Moneda_Asig, &Frm_Pagini_Restul::Val_Asig_Lei,
     &Frm_Pagini_Restul::Curs_Asig, &Frm_Pagini_Restul::Rata_Asig,
     {"Val_Asig_valuta", "Moneda_Asig", "Val_Asig_Lei", "Curs_Asig", "Rata_Asig"},
     {"Asig_Suma_Valuta_", "Asig_Ext_Moneda_", "Asig_Ext_Suma_Lei_", "Asig_Ext_Curs_", "Asig_Ext_Rata_"},
     3690, 4050, "3.Valoare Asigurare", 3720},
    {&Frm_Pagini_Restul::Val_Alte_Cost_valuta, &Frm_Pagini_Restul::Moneda_Alte_Cost,
     &Frm_Pagini_Restul::Val_Alte_Cost_Lei, &Frm_Pagini_Restul::Curs_Alte_Cost, &Frm_Pagini_Restul::Rata_Alte_Cost,
     {"Val_Alte_Cost_valuta", "Moneda_Alte_Cost", "Val_Alte_Cost_Lei", "Curs_Alte_Cost", "Rata_Alte_Cost"},
     {"alte_cost_Suma_Valuta_", "alte_cost_Moneda_", "alte_cost_Suma_Lei_", "alte_cost_Curs_", "alte_cost_Rata_"},
     4410, 4770, "4.Valoare Alte costuri", 4440},
    {&Frm_Pagini_Restul::Val_Deduceri_valuta, &Frm_Pagini_Restul::Moneda_Deduceri,
     &Frm_Pagini_Restul::Val_Deduceri_Lei, &Frm_Pagini_Restul::Curs_Deduceri, &Frm_Pagini_Restul::Rata_Deduceri,
     {"Val_Deduceri_valuta", "Moneda_Deduceri", "Val_Deduceri_Lei", "Curs_Deduceri", "Rata_Deduceri"},
     {"deduceri_Suma_Valuta_", "deduceri_Moneda_", "deduceri_Suma_Lei_", "deduceri_Curs_", "deduceri_Rata_"},
     5610, 5970, "5.Valoare Deduceri", 5760},
};

// The values are indexes into nume, coloane and Titluri_Parti, and they also go into the object
// names of the column headings. Renumbering one means reordering all three arrays with it.
enum Parte { Suma_Valuta = 0, Moneda = 1, Lei = 2, Curs = 3, Rata = 4 };

// Column headings, indexed by Parte. They also serve in the accessible names of the boxes, joined
// to the element's caption and the article's number.
const char *const Titluri_Parti[5] = {"Valoare valuta", "Moneda", "Valoare Lei", "Curs", "Rata"};

// Turns a part number into the matching member pointer, so that loops over 0 to 4 can reach the
// boxes as (this->*membru(e, parte))[k]. A number outside the first four gives the rate boxes.
Frm_Pagini_Restul::Casete Frm_Pagini_Restul::*membru(const Element &e, int parte)
{
    switch (parte) {
    case Suma_Valuta:
        return e.suma_valuta;
    case Moneda:
        return e.moneda;
    case Lei:
        return e.lei;
    case Curs:
        return e.curs;
    default:
        return e.rata;
    }
}

// Changes only the colours that are given; nullopt leaves the widget's present one. The background
// goes to both Base and Window because edit boxes paint with the first and labels with the second,
// and the text colour is doubled for the same reason.
void culori(QWidget *w, const std::optional<QColor> &fond, const std::optional<QColor> &text)
{
    QPalette p = w->palette();
    if (fond) {
        p.setColor(QPalette::Base, *fond);
        p.setColor(QPalette::Window, *fond);
    }
    if (text) {
        p.setColor(QPalette::Text, *text);
        p.setColor(QPalette::WindowText, *text);
    }
    w->setPalette(p);
}

// Takes the widget's own font and changes the weight alone, so family and size stay as they were.
void ingrosat(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// The label belongs to its parent, which deletes it. The object name matters beyond
// identification: Denumire_Caseta finds captions by it. Wrapping is on by default, and callers
// with one-line texts switch it off.
QLabel *eticheta(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    setGeometryTwips(label, left, top, width, height);
    return label;
}

// Gives an array element its object name, with the index counted from 0: "Descriere" and 1 become
// "Descriere(1)".
QString numeMembru(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// A box's text as the number it reads in the user's format; nullopt when it is
// no number.
std::optional<double> numar(const Variant &value)
{
    return value.toNumber();
}

} // namespace

// The boxes must exist before they are bound: leaga hands over the pointers that construieste
// fills in.
Frm_Pagini_Restul::Frm_Pagini_Restul() : platform::Form(Nume_Fereastra)
{
    construieste();
    leaga();
}

Frm_Pagini_Restul::~Frm_Pagini_Restul() = default;

// Without sheets the caption is the bare title. With sheets the "Fisier: " part is shown even when
// the file name is null, with nothing after it.
QString Frm_Pagini_Restul::Titlu(const Variant &fisierSad, bool arePagini)
{
    if (!arePagini)
        return Titlu_Baza;
    return Titlu_Baza + QStringLiteral("    Fisier: ") + (fisierSad.isNull() ? QString() : fisierSad.text());
}

// Creates all controls in code, with positions in twips. The order inside matters at the end: the
// focus chain and the event filters can take in only widgets that already exist.
void Frm_Pagini_Restul::construieste()
{
    setCaption(Titlu_Baza);
    setClientSizeTwips(13260, 10245);
    QWidget *c = client();
    const QColor butonFata = QApplication::palette().color(QPalette::Button);

    QLabel *captionArticole =
        eticheta(c, QStringLiteral("Label1"), QStringLiteral("Descriere articol"), 120, 150, 1005, 495);
    Aricole = new CasetaMultipla(false, c);
    Aricole->setObjectName(QStringLiteral("Aricole"));
    // The article list can't be typed into, but the strong focus policy set below still lets it be
    // reached by Tab or a click.
    Aricole->setReadOnly(true);
    Aricole->setFocusPolicy(Qt::StrongFocus);
    setGeometryTwips(Aricole, 120, 720, 975, 765);
    culori(Aricole, butonFata, std::nullopt);
    platform::setAccessibleFromLabel(Aricole, captionArticole);

    for (int k = 0; k < 3; ++k) {
        const int x = Latime_Articol * k;
        auto *d = new CasetaMultipla(false, c);
        d->setObjectName(numeMembru("Descriere", k));
        // The column number travels with the box, so that Denumire_Caseta can tell the article
        // from a bare QWidget pointer.
        d->setProperty("Index", k);
        setGeometryTwips(d, 1200 + x, 120, 3500, 1335);
        platform::setAccessibleFromText(d, QStringLiteral("Descriere articol %1").arg(k + 1));
        Descriere[std::size_t(k)] = d;

        // Headings of the article's column.
        struct Titlu_Coloana {
            int parte, left, top, width;
        };
        const Titlu_Coloana titluri[] = {{Suma_Valuta, 1200, 1560, 1815}, {Moneda, 3000, 1560, 855},
                                         {Lei, 1200, 1800, 1815},         {Curs, 3000, 1800, 975},
                                         {Rata, 3960, 1800, 735}};
        for (const Titlu_Coloana &t : titluri) {
            QLabel *l = eticheta(c, QStringLiteral("Lbl_Titlu_%1_%2").arg(t.parte).arg(k),
                                 QString::fromLatin1(Titluri_Parti[t.parte]), t.left + x, t.top, t.width, 255);
            l->setWordWrap(false);
            l->setAlignment(Qt::AlignCenter);
            ingrosat(l);
            // The heading over the lei amounts is grey like the boxes below it, and the currency
            // heading gets no fill. The others are white.
            std::optional<QColor> fond;
            if (t.parte == Lei)
                fond = Gri_Lei;
            else if (t.parte != Moneda)
                fond = QColor(Qt::white);
            // A label doesn't paint its Window colour by itself; without this the fill set by
            // culori would not show.
            if (fond)
                l->setAutoFillBackground(true);
            culori(l, fond, Rosu_Inchis);
        }

        // Fifteen element boxes per row of articles come from here, five for each article in turn
        // on two lines: amount and currency at t1, lei, course and rate at t2.
        for (const Element &e : Elemente) {
            for (int parte = 0; parte < 5; ++parte) {
                const bool lei = parte == Lei;
                auto *box = new Caseta(!lei, c);
                box->setObjectName(numeMembru(e.nume[parte], k));
                box->setProperty("Index", k);
                switch (parte) {
                case Suma_Valuta:
                    setGeometryTwips(box, 1200 + x, e.t1, 1815, 280);
                    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    break;
                case Moneda:
                    setGeometryTwips(box, 3000 + x, e.t1, 735, 280);
                    box->setAlignment(Qt::AlignCenter);
                    culori(box, butonFata, std::nullopt);
                    break;
                case Lei:
                    setGeometryTwips(box, 1200 + x, e.t2, 1815, 280);
                    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    // The lei amounts are results: Recalculeaza_Articol fills them from amount,
                    // course and rate, so they take no typing.
                    box->setReadOnly(true);
                    culori(box, Gri_Lei, Rosu_Inchis);
                    break;
                case Curs:
                    setGeometryTwips(box, 3000 + x, e.t2, 975, 280);
                    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    culori(box, QColor(Qt::white), std::nullopt);
                    break;
                case Rata:
                    setGeometryTwips(box, 3960 + x, e.t2, 735, 280);
                    box->setAlignment(Qt::AlignCenter);
                    culori(box, QColor(Qt::white), std::nullopt);
                    break;
                }
                platform::setAccessibleFromText(box, QStringLiteral("%1 %2 articol %3")
                                                         .arg(QLatin1String(e.titlu),
                                                              QLatin1String(Titluri_Parti[parte]))
                                                         .arg(k + 1));
                (this->*membru(e, parte))[std::size_t(k)] = box;
            }
        }

        auto *stat = new Caseta(false, c);
        stat->setObjectName(numeMembru("Valoare_Statistica", k));
        stat->setProperty("Index", k);
        setGeometryTwips(stat, 1920 + x, k == 0 ? 7200 : 7170, 2775, 280);
        stat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stat->setReadOnly(k == 0);
        culori(stat, Gri_Lei, Rosu_Inchis);
        ingrosat(stat);
        platform::setAccessibleFromText(stat, QStringLiteral("Valoare Statistica articol %1").arg(k + 1));
        Valoare_Statistica[std::size_t(k)] = stat;
    }

    for (const Element &e : Elemente) {
        // The row caption is named after the element's first array, for instance
        // Lbl_Val_Factura_valuta. Denumire_Caseta builds the same name to find it again, so the
        // two must change together.
        QLabel *l = eticheta(c, QStringLiteral("Lbl_%1").arg(QLatin1String(e.nume[0])), QString::fromLatin1(e.titlu),
                             0, e.titluTop, 1125, 495);
        ingrosat(l);
    }
    eticheta(c, QStringLiteral("Label4"), QStringLiteral("Valoare Statistica (Valoare in vama) =1+2+3+4-5"), 120, 7080,
             1725, 615);

    // The blue lines between the blocks and between the article columns.
    int linie = 0;
    // Draws a line as a thin filled frame and numbers it from Line1 upwards. Lowering it in the
    // stacking order keeps it behind the boxes where they meet.
    auto line = [&](int left, int top, int width, int height) {
        auto *f = new QFrame(c);
        f->setObjectName(QStringLiteral("Line%1").arg(++linie));
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, Albastru_Linii);
        f->setPalette(p);
        setGeometryTwips(f, left, top, width, height);
        f->lower();
    };
    // Thickness is given as three pixels converted to twips, since setGeometryTwips expects twips
    // on all sides.
    for (int top : {50, 2080, 5160, 6840, 7680})
        line(0, top, 11880, 3 * platform::Screen::kTwipsPerPixel);
    // The vertical lines run from the first horizontal line at 50 to the last at 7680, and stand
    // 3600 apart like the article columns.
    for (int left : {4750, 8350})
        line(left, 50, 3 * platform::Screen::kTwipsPerPixel, 7680 - 50);

    auto button = [&](const char *name, const QString &text, int left, int top, int width, int height) {
        auto *b = platform::named(new QPushButton(text, c), name);
        setGeometryTwips(b, left, top, width, height);
        ingrosat(b);
        return b;
    };
    CmdPaginaPrima = button("CmdPaginaPrima", QStringLiteral("Vizualizare Pagina Primara"), 3000, 7800, 2535, 375);
    CmdAdaugaPaginaNou = button("CmdAdaugaPaginaNou", QStringLiteral("Adauga pagina noua"), 5880, 7800, 1935, 375);
    CmdRecalculeaza = button("CmdRecalculeaza", QStringLiteral("Recalculeaza valorile"), 8040, 7800, 2055, 375);
    CmdRecalculeaza->setToolTip(QStringLiteral("Recalculeaza valorile din pagina curenta"));
    CmdTipareste = button("CmdTipareste", QStringLiteral("Tipareste DVV-ul"), 10440, 7800, 1575, 375);
    CmdFirst = button("CmdFirst", QStringLiteral("<<"), 240, 7920, 375, 255);
    CmdPrevious = button("CmdPrevious", QStringLiteral("<"), 720, 7920, 375, 255);
    CmdNext = button("CmdNext", QStringLiteral(">"), 2040, 7920, 375, 255);
    CmdLast = button("CmdLast", QStringLiteral(">>"), 2520, 7920, 375, 255);
    Label5 = eticheta(c, QStringLiteral("Label5"), QString(), 1200, 7920, 735, 255);
    Label5->setWordWrap(false);
    Label5->setAlignment(Qt::AlignCenter);

    connect(CmdFirst, &QPushButton::clicked, this, [this] { Muta(Mutare::Prima); });
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { Muta(Mutare::Precedenta); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { Muta(Mutare::Urmatoarea); });
    connect(CmdLast, &QPushButton::clicked, this, [this] { Muta(Mutare::Ultima); });
    connect(CmdRecalculeaza, &QPushButton::clicked, this, [this] { CmdRecalculeaza_Click(); });
    connect(CmdAdaugaPaginaNou, &QPushButton::clicked, this, [this] { CmdAdaugaPaginaNou_Click(); });
    connect(CmdPaginaPrima, &QPushButton::clicked, this, [this] { CmdPaginaPrima_Click(); });
    connect(CmdTipareste, &QPushButton::clicked, this, [this] { CmdTipareste_Click(); });

    // Focus order: article after article, each from its description through the
    // five elements; then the statistical values, the article numbers, the buttons.
    QList<QWidget *> order;
    for (int k = 0; k < 3; ++k) {
        order << Descriere[std::size_t(k)];
        for (const Element &e : Elemente)
            for (int parte = 0; parte < 5; ++parte)
                order << (this->*membru(e, parte))[std::size_t(k)];
    }
    for (int k = 0; k < 3; ++k)
        order << Valoare_Statistica[std::size_t(k)];
    order << Aricole << CmdPaginaPrima << CmdAdaugaPaginaNou << CmdTipareste << CmdNext << CmdLast << CmdFirst
          << CmdPrevious << CmdRecalculeaza;
    // setTabOrder links only two widgets at a time, so the whole chain is made pair by pair. The
    // Enter key follows it too, through focusNextChild in eventFilter.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // The window sees every key before the box that has the focus.
    installEventFilter(this);
    // The search goes through all levels, so inner widgets such as the viewport of a multi-line
    // box are included. A widget created after this point would not be watched, and its Page Up,
    // Page Down and Enter keys would escape the window's handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Builds the name by which a refused value is reported to the user. The box is identified by
// comparing pointers in the column its Index property gives. A box that belongs to none of the
// arrays falls through to the name taken from its label.
QString Frm_Pagini_Restul::Denumire_Caseta(QWidget *box) const
{
    if (!box)
        return QString();
    // A box without the property, such as Aricole, reads as 0. That does no harm to the search,
    // because it then matches nothing in column 0 either.
    const int k = box->property("Index").toInt();
    // The article as the window shows it: the k-th number of the sheet's
    // article list; a sheet without one names the column instead.
    const QStringList articole = Aricole->toPlainText().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // With the list "4;5;6" the second column becomes " a articolului 5". With only "4" in the
    // list there is no second number, and the text becomes " din coloana 2".
    const bool numit = k < articole.size() && !articole[k].trimmed().isEmpty();
    const QString numar = numit ? articole[k].trimmed() : QString::number(k + 1);
    const QString articol = (numit ? QStringLiteral(" a articolului ") : QStringLiteral(" din coloana ")) + numar;
    // Reads the caption from the label on the window, so the message uses the words the user sees.
    // An unknown object name gives an empty text.
    auto textul = [this](const QString &eticheta) {
        const QLabel *l = findChild<QLabel *>(eticheta);
        return l ? platform::accessibleTextOf(l->text()) : QString();
    };
    if (box == Descriere[std::size_t(k)])
        return (numit ? QStringLiteral("Descrierea articolului ") : QStringLiteral("Descrierea din coloana ")) + numar;
    if (box == Valoare_Statistica[std::size_t(k)])
        return QStringLiteral("Caseta \"%1\"").arg(textul(QStringLiteral("Label4"))) + articol;
    for (const Element &e : Elemente)
        for (int parte = 0; parte < 5; ++parte)
            if ((this->*membru(e, parte))[std::size_t(k)] == box)
                return QStringLiteral("Caseta \"%1\" de la \"%2\"")
                           .arg(textul(QStringLiteral("Lbl_Titlu_%1_%2").arg(parte).arg(k)),
                                textul(QStringLiteral("Lbl_%1").arg(QLatin1String(e.nume[0]))))
                       + articol;
    return Legare_Date::Denumire_Din_Eticheta(box);
}

// Ties each box to its column in Articole_3. The boxes count articles from 0 and the columns from
// 1, so the course box of the second article's invoiced value is bound to Val_Fact_Curs_2.
// Currencies are text, and the other parts of an element are numbers.
void Frm_Pagini_Restul::leaga()
{
    // A refused value is told of the box by its heading, its block and its article.
    legaturi_.numeste([this](QWidget *box) { return Denumire_Caseta(box); });
    legaturi_.leaga(Aricole, QStringLiteral("Articol"), Fel::Text);
    for (int k = 0; k < 3; ++k) {
        const QString slot = QString::number(k + 1);
        legaturi_.leaga(Descriere[std::size_t(k)], QStringLiteral("Descriere_articol_") + slot, Fel::Text);
        for (const Element &e : Elemente)
            for (int parte = 0; parte < 5; ++parte)
                legaturi_.leaga((this->*membru(e, parte))[std::size_t(k)],
                                QLatin1String(e.coloane[parte]) + slot, parte == Moneda ? Fel::Text : Fel::Numar);
        legaturi_.leaga(Valoare_Statistica[std::size_t(k)], QStringLiteral("Valoare_Statistica_") + slot, Fel::Numar);
    }
}

void Frm_Pagini_Restul::onLoad()
{
    // Without date.mdb the user has been told why, and the window does not open.
    if (!Legare_Date::Deschide(rs_, QStringLiteral("SELECT * FROM Articole_3"),
                               QStringLiteral("Paginile complementare nu pot fi citite din baza de date:"))) {
        // The return right after is needed, because everything below works on an open record set.
        platform::Forms::unload(this);
        return;
    }
    Label5->setText(QStringLiteral("1 of ") + QString::number(rs_.recordCount()));
    if (platform::Form *main = platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")))
        setIcon(main->windowIcon());
    if (rs_.recordCount() > 0) {
        // Stays empty if the read below fails, and Titlu then shows the caption without a name.
        Variant fisier;
        try {
            fisier = rs_.field(QStringLiteral("Fisier_SAD"));
        } catch (const platform::DbError &) {
            // A table without the column gives the caption without a file name.
        }
        setCaption(Titlu(fisier, true));
    } else {
        // An empty table has no row to show, so a new one is started for the boxes to be written
        // into.
        Legare_Date::Incepe_Rand_Nou(rs_);
        setCaption(Titlu(Variant(), false));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // Comes after both branches, when there is a current row, be it a stored one or the one just
    // started.
    legaturi_.arata(rs_);
    Descriere[0]->setFocus();
    Legare_Date::La_Activare(this, [this] { Activare_Mod_Manual(); });
    // Ending the program does not unload this window; it stores the sheet then too.
    Inregistreaza_Salvare_La_Iesire(this, [this] { Salveaza_La_Iesire(); });
}

// Withdraws the exit handler first, so it can't be called for a window that is going away. The
// sheet is then stored, unless Salveaza_La_Iesire has already done so, and the record set is
// closed last because the write needs it. The outcome of the write is not looked at: unloading
// goes on after a refusal, so callers that want to keep the window open must save and check
// beforehand.
void Frm_Pagini_Restul::onUnload()
{
    Retrage_Salvare_La_Iesire(this);
    if (!gataDeIesire_)
        Salveaza_Pagina();
    rs_.close();
}

// Only a refusal by the database counts as failure. Each other outcome gives true and lets the
// caller go on to another row or window.
bool Frm_Pagini_Restul::Salveaza_Pagina()
{
    return Legare_Date::Scrie(legaturi_, rs_, Ce_Se_Scrie) != Legare_Date::Rezultat_Scriere::Refuzat;
}

void Frm_Pagini_Restul::Salveaza_La_Iesire()
{
    if (gataDeIesire_)
        return;
    // Set before the write, not after it, so that neither a second call nor a later unload writes
    // the sheet again, whatever the outcome.
    gataDeIesire_ = true;
    Salveaza_Pagina();
}

// Shows the place in the record set, for instance "2 of 5". The moves and the adding of sheets
// call it, and so does each key press seen by eventFilter.
void Frm_Pagini_Restul::Actualizeaza_Pozitia()
{
    Label5->setText(QString::number(rs_.absolutePosition()) + QStringLiteral(" of ")
                    + QString::number(rs_.recordCount()));
}

// Serves the four arrow buttons and the Page Up and Page Down keys. The shown sheet is stored
// before the position changes, since the boxes are refilled from the new row afterwards and typed
// values would be lost.
void Frm_Pagini_Restul::Muta(Mutare mutare)
{
    if (!rs_.isOpen())
        return;
    // A value the database refuses keeps the sheet shown, with what was typed.
    if (!Salveaza_Pagina())
        return;
    try {
        switch (mutare) {
        case Mutare::Prima:
            rs_.moveFirst();
            break;
        case Mutare::Ultima:
            rs_.moveLast();
            break;
        case Mutare::Urmatoarea:
            if (!rs_.eof())
                rs_.moveNext();
            // Stepping on from the last sheet lands past the end: on sheet 3 of 3 the user hears a
            // beep and stays on sheet 3. The count is checked because an empty record set has no
            // last row to return to.
            if (rs_.eof() && rs_.recordCount() > 0) {
                QApplication::beep();
                rs_.moveLast();
            }
            break;
        case Mutare::Precedenta:
            if (!rs_.bof())
                rs_.movePrevious();
            // The mirror case: a step back from the first sheet lands before the beginning, and
            // moveFirst brings it back with a beep.
            if (rs_.bof() && rs_.recordCount() > 0) {
                QApplication::beep();
                rs_.moveFirst();
            }
            break;
        }
    } catch (const platform::DbError &) {
        // The pending edits were stored above; a move that fails leaves the
        // record set where it stands.
    }
    // Runs after a failed move as well, so the boxes and the position label always match the row
    // on which the record set really stands.
    legaturi_.arata(rs_);
    Actualizeaza_Pozitia();
}

// Handles paging and Enter for the window and all its children, and notices when the focus leaves
// an invoice currency box. Returning true keeps the key from the box; anything not consumed goes
// on to the base class.
bool Frm_Pagini_Restul::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        bool consumed = false;
        // Masks out the other modifier bits, such as the one Qt sets for keypad keys, so Ctrl with
        // a keypad Page Up still compares equal to Ctrl alone. Ctrl together with Shift does not,
        // and moves by a single sheet.
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (key->key()) {
        case Qt::Key_PageUp:
            Muta(mods == Qt::ControlModifier ? Mutare::Prima : Mutare::Precedenta);
            consumed = true;
            break;
        case Qt::Key_PageDown:
            Muta(mods == Qt::ControlModifier ? Mutare::Ultima : Mutare::Urmatoarea);
            consumed = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // In the three description boxes Enter is passed on, so it can start a new line. With
            // the focus anywhere else but on a button it acts like Tab.
            QWidget *focus = QApplication::focusWidget();
            const bool descriere =
                focus && std::find(Descriere.begin(), Descriere.end(), focus) != Descriere.end();
            // Enter walks the fields; on a button it presses the button, as in
            // every window of the program.
            if (!descriere && !qobject_cast<QPushButton *>(focus)) {
                focusNextChild();
                consumed = true;
            }
            break;
        }
        default:
            break;
        }
        Actualizeaza_Pozitia();
        return consumed;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window or opening a menu is no move to another box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Only the three invoice currency boxes have work to do on losing the focus. The event
        // itself is not consumed, so the box still handles it.
        for (int i = 0; i < 3; ++i)
            if (watched == Moneda_Factura[std::size_t(i)])
                Moneda_Factura_Validate(i);
        break;
    }
    default:
        break;
    }
    return platform::Form::eventFilter(watched, event);
}

// Works out one article's lei amounts and its statistical value from the boxes, without touching
// the database. Each element gives amount × course / rate: 1000 at course 3.2 with rate 100 makes
// 32 before rounding. An index outside 0 to 2 is ignored.
void Frm_Pagini_Restul::Recalculeaza_Articol(std::int16_t index)
{
    if (index < 0 || index > 2)
        return;
    const std::size_t i = std::size_t(index);
    // An article without an invoiced value counts as absent: its five lei boxes and its
    // statistical value are emptied, even if other elements are filled in.
    if (Este_Gol(Variant(Val_Factura_valuta[i]->text()))) {
        for (const Element &e : Elemente)
            (this->*e.lei)[i]->setText(QString());
        Valoare_Statistica[i]->setText(QString());
        return;
    }
    for (const Element &e : Elemente) {
        // An empty amount or course counts as 0 and makes the element 0. A text that is no number
        // ends the calculation here: elements already done keep their new lei amounts, while the
        // later ones and the statistical value keep what they showed.
        const std::optional<double> a =
            numar(Implicit_Daca_Gol(Variant((this->*e.suma_valuta)[i]->text()), Variant(0)));
        if (!a)
            return;
        const std::optional<double> c = numar(Implicit_Daca_Gol(Variant((this->*e.curs)[i]->text()), Variant(0)));
        if (!c)
            return;
        // The rate is the divisor, so its fallback is 1 and not 0.
        const std::optional<double> u = numar(Implicit_Daca_Zero(Variant((this->*e.rata)[i]->text()), Variant(1)));
        if (!u)
            return;
        const Variant lei = Rotunjeste_Valoare(Variant(*a * *c / *u), RotZecStatistic);
        (this->*e.lei)[i]->setText(platform::numberText(lei.number()));
    }
    // Adds up the lei amounts as read back from the boxes, so the total agrees with the rounded
    // figures on the screen. Amounts of 4500, 300, 50 and 0 with deductions of 100 give 4750.
    double statistic = 0;
    for (int n = 0; n < 5; ++n) {
        const std::optional<double> lei = numar(Variant((this->*Elemente[n].lei)[i]->text()));
        if (!lei)
            return;
        // Deductions are the one element taken off.
        statistic = n == 4 ? statistic - *lei : statistic + *lei;
    }
    const Variant rotunjit = Rotunjeste_Valoare(Variant(statistic), RotZecStatistic);
    Valoare_Statistica[i]->setText(platform::numberText(rotunjit.number()));
}

// The articles are independent of each other: one that can't be calculated doesn't hold up the
// next. The sheet is stored in any case, with whatever the boxes then show.
void Frm_Pagini_Restul::CmdRecalculeaza_Click()
{
    for (std::int16_t i = 0; i < 3; ++i)
        Recalculeaza_Articol(i);
    Salveaza_Pagina();
}

// Adds a sheet only when the last one is full, which is judged by the invoiced value of its third
// article. Otherwise the last sheet is shown with a message that there is still room on it.
void Frm_Pagini_Restul::CmdAdaugaPaginaNou_Click()
{
    if (!rs_.isOpen())
        return;
    if (!Salveaza_Pagina())
        return;
    try {
        // Read again: other windows may have stored sheets meanwhile.
        rs_.requery();
        if (rs_.recordCount() == 0) {
            rs_.addNew();
        } else {
            rs_.moveLast();
            // An empty value and 0 both mean that the third place is free.
            const Variant treia = rs_.field(QStringLiteral("Val_Fact_Suma_Valuta_3"));
            if (treia.isNumber() && treia.number() != 0.0) {
                // A sheet whose order number was never set counts as 0, so the
                // new one still gets a number.
                const Variant ordonare = rs_.field(QStringLiteral("ordonare"));
                // Must be read before addNew, which makes the new row the current one. A last
                // sheet numbered 4 gives 5, and one without a number gives 1.
                const double ultima = ordonare.isNumber() ? ordonare.number() : 0.0;
                rs_.addNew();
                rs_.setField(QStringLiteral("ordonare"), Variant(ultima + 1));
            } else {
                // The last sheet is brought up before the message, so the user sees the free place
                // while reading it.
                legaturi_.arata(rs_);
                Actualizeaza_Pozitia();
                platform::Dialogs::msgBox(Mesaj_Loc_Pe_Ultima_Pagina, platform::MsgButtons::Ok,
                                          platform::MsgIcon::Exclamation, QStringLiteral("MESAJ"));
                return;
            }
        }
    } catch (const platform::DbError &e) {
        Legare_Date::Arata_Eroare(QStringLiteral("Pagina noua nu a putut fi adaugata:") + QStringLiteral("\r\n")
                                  + e.message());
    }
    // Reached after an error too: the boxes then show the row on which the record set was left.
    legaturi_.arata(rs_);
    Actualizeaza_Pozitia();
}

// Saves first on its own account, because onUnload would let the window go even after a refusal.
// Manual mode ends here, and the first page opens only if this window really unloaded.
void Frm_Pagini_Restul::CmdPaginaPrima_Click()
{
    if (!Salveaza_Pagina())
        return;
    Mod_Manual = false;
    if (!platform::Forms::unload(this))
        return;
    platform::Forms::get<Frm_Pagini_Prima>()->showModeless();
}

// A refused value stops the printing before any other window is closed.
void Frm_Pagini_Restul::CmdTipareste_Click()
{
    if (!Salveaza_Pagina())
        return;
    Inchide_Alte_Formuri(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("frm_pagini_restul"));
    Deschide_Selectie_Tiparire(QStringLiteral("TOT"));
}

// In manual mode each activation of the window puts 1 in all fifteen rate boxes, over whatever
// stood there, so the lei amounts become plain amount × course. Only the boxes change; the row
// follows at the next save.
void Frm_Pagini_Restul::Activare_Mod_Manual()
{
    if (!Mod_Manual)
        return;
    for (const Element &e : Elemente)
        for (QLineEdit *box : this->*e.rata)
            box->setText(QStringLiteral("1"));
}

// In manual mode the three articles share one invoice currency: leaving the second box with EUR in
// it puts EUR in the first and third, and leaving it empty empties them as well. Setting the text
// moves no focus, so the copies don't set off this method again. The index must be 0 to 2, as the
// loop in eventFilter ensures.
void Frm_Pagini_Restul::Moneda_Factura_Validate(int index)
{
    if (!Mod_Manual)
        return;
    const QString text = Moneda_Factura[std::size_t(index)]->text();
    for (int k = 0; k < 3; ++k)
        if (k != index)
            Moneda_Factura[std::size_t(k)]->setText(text);
}
