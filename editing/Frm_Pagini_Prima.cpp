/*
 * Shows and edits the first page of the customs value declaration as one row of the table Pag_1.
 * The constructor builds the boxes and ties them to column names in legaturi_, without touching
 * the database. onLoad then opens rs_, takes the existing row or begins a new one, shows it
 * through legaturi_ and registers the callbacks for activation and program exit. Edits go back
 * through Scrie_Inregistrarea, which the two buttons, the unloading and the exit callback share.
 * gataDeIesire_ keeps the unloading from storing the row again once the exit callback has done so.
 */
#include "editing/Frm_Pagini_Prima.h"

#include "common/Globale.h"
#include "common/Inchide_Formuri.h"
#include "common/Salvare_La_Iesire.h"
#include "common/Verifica_Null.h"
#include "editing/Frm_Pagini_Restul.h"
#include "platform/Database.h"
#include "platform/Screen.h"
#include "printing/Frm_selectie_tiparire.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Variant;
using platform::Screen::setGeometryTwips;
using Legare_Date::Caseta;
using Legare_Date::CasetaMultipla;
using Legare_Date::Fel;

namespace {

const QString Nume_Fereastra = QStringLiteral("Frm_Pagini_Prima");
// Names the page in the messages that writing the row can produce.
const QString Ce_Se_Scrie = QStringLiteral("Prima pagina");
const QString Titlu_Baza = QStringLiteral("Declaratie de valoare in vama - pagina primara");
const QString Text_Cumparator = QStringLiteral("2. CUMPARATOR     CF : ");

// One yes/no question: its top edge in twips, which its label and both boxes share, and its
// wording.
struct Intrebare {
    int top;
    const char *text;
    // True when a click on one box sets the other to the opposite, so that the question has
    // exactly one answer.
    bool cuplata;
};

// 7.b and 7.c are answered only after a "DA" to 7.a: both of their boxes may
// stay empty, so they are not coupled.
const Intrebare Intrebari[Frm_Pagini_Prima::Numar_Intrebari] = {
    {480,
     "7.a) Vanzatorul si cumparatorul sunt legati in sensul art.15.4. din Acordul privind aplicarea art VII din "
     "GATT? ",
     true},
    {960, "7.b) Legatura a influentat pretul marfurilor importate?", false},
    {1320,
     "7.c) (raspuns facultativ) Valoarea tranzactionala a marfurilor importate este foarte apropiata de o valoare "
     "mentionata la art. 2.b) din aplicarea art.VII. din GATT? In caz afirmativ, faceti precizari detaliate. ",
     false},
    {3360,
     "8.a) Exista RESTRICTII referitoare la cedarea sau utilizarea marfurilor de catre cumparator, altele decat "
     "restrictiile care:",
     true},
    {5040,
     "8.b) Vanzarea sau pretul sunt subordonate unor CONDITII sau unor PRESTATII a caror valoare nu este "
     "determinabila pentru ceea ce se refera la marfurile de evaluat? Precizati natura restrictiilor, dupa caz",
     true},
    {6720,
     "9.a) Exista redeverente sau drepturi de licenta relative la marfurile importate, pe care cumparatorul este "
     "tinut sa le achite, fie direct, fie indirect, ca o conditie a vanzarii marfurilor de evaluat?",
     true},
    {7440,
     "9.b) Vanzarea este conditionata printr-un acord in baza caruia o parte a produsului oricarei vanzari, "
     "cesiune sau utilizari ulterioare a marfurilor revine direct sau indirect vanzatorului?",
     true},
};

// Heights of the question labels: down to the next item of the question area.
const int Inaltimi_Intrebari[Frm_Pagini_Prima::Numar_Intrebari] = {480, 360, 1080, 480, 720, 720, 720};

// The label belongs to parent, which deletes it. Sizes are in twips. Without wrap the text stays
// on one line, so a long question needs wrap set to true.
QLabel *eticheta(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height,
                 bool wrap = false)
{
    auto *label = platform::named(new QLabel(text, parent), name);
    label->setWordWrap(wrap);
    // QLabel centres its text vertically by default; aligned to the top, a question starts level
    // with its check boxes however tall its label is.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometryTwips(label, left, top, width, height);
    return label;
}

// Copies the icon of the main menu window. When that window is not found, the form keeps the icon
// it has.
void iaIconita(platform::Form *form)
{
    if (platform::Form *main = platform::Forms::find(QStringLiteral("Frm_Meniu_Principal")))
        form->setIcon(main->windowIcon());
}

} // namespace

Frm_Pagini_Prima::Frm_Pagini_Prima() : platform::Form(Nume_Fereastra)
{
    construieste();
}

Frm_Pagini_Prima::~Frm_Pagini_Prima() = default;

// With a row, the file name follows the base title: a file "A1" gives "... pagina primara
// Fisier: A1". A null name still leaves "   Fisier: " with nothing after it. Without a row
// fisierSad is ignored.
QString Frm_Pagini_Prima::Titlu(const Variant &fisierSad, bool areRand)
{
    if (!areRand)
        return Titlu_Baza;
    return Titlu_Baza + QStringLiteral("   Fisier: ") + (fisierSad.isNull() ? QString() : fisierSad.text());
}

// A null or empty code gives just the prefix, the same text that onLoad sets for a new row.
QString Frm_Pagini_Prima::Eticheta_Cumparator(const Variant &codFiscal)
{
    return Text_Cumparator + (codFiscal.isNull() || codFiscal.isEmpty() ? QString() : codFiscal.text());
}

// The order matters: the boxes must exist before the tab order is chained and before legaturi_ is
// given their pointers.
void Frm_Pagini_Prima::construieste()
{
    setCaption(Titlu_Baza);
    setClientSizeTwips(15270, 10320);
    QWidget *c = client();

    // One row per field: names, label, place in twips and kind of box. multiLine chooses
    // CasetaMultipla over Caseta, and selects is handed to the constructor of either.
    struct Camp {
        const char *name;
        const char *label;
        const char *labelName;
        int left, top, width, height;
        bool multiLine;
        bool selects;
    };
    // Each field lies under its label; 10.a has its label to the left.
    const Camp campuri[] = {
        {"Vinzator", "1. VINZATOR", "Label1", 240, 360, 4000, 1245, true, false},
        {"Cumparator", "2. a) CUMPARATOR", "Label2", 240, 1920, 4000, 1605, true, false},
        {"Reprezentant", "2. b) REPREZENTANT", "Label3", 240, 3840, 4000, 1605, true, false},
        {"ConditiaLivrare", "3. Conditia de livrare", "Label4", 240, 5760, 4000, 285, false, true},
        {"Numar_Data_Factura", "4. Numarul si data facturilor", "Label6", 240, 6360, 4000, 570, true, false},
        {"Numar_Data_Contract", "5. Numarul si data contractului", "Label7", 240, 7200, 4000, 285, false, true},
        {"Nr_file", "10. a) Nr de file suplimentar anexate", "Label8", 3720, 7560, 525, 285, false, true},
        {"Locul_Intocmirii", "10. b) Locul intocmirii si data intocmirii", "Label9", 240, 8160, 4005, 645, true,
         true},
        {"Semnatura", "Semnatura (Nume si prenume)", "Label10", 240, 9000, 4000, 285, false, true},
    };
    // Runs parallel to campuri: fields[i] is the box made from row i.
    QWidget *fields[std::size(campuri)] = {};
    for (std::size_t i = 0; i < std::size(campuri); ++i) {
        const Camp &k = campuri[i];
        QLabel *label;
        // The label of Nr_file ends at 240 + 3435 = 3675, just short of its box at 3720. Other
        // labels start 225 twips above their box, so Vinzator at 360 has its label at 135.
        if (QLatin1String(k.name) == QLatin1String("Nr_file"))
            label = eticheta(c, k.labelName, QString::fromLatin1(k.label), 240, k.top, 3435, 285);
        else
            label = eticheta(c, k.labelName, QString::fromLatin1(k.label), k.left, k.top - 225, k.width, 225);
        QWidget *field;
        if (k.multiLine)
            field = new CasetaMultipla(k.selects, c);
        else
            field = new Caseta(k.selects, c);
        field->setObjectName(QString::fromLatin1(k.name));
        setGeometryTwips(field, k.left, k.top, k.width, k.height);
        platform::setAccessibleFromLabel(field, label);
        fields[i] = field;
        // Kept in a member because onLoad replaces its text with the buyer's fiscal code.
        if (QLatin1String(k.name) == QLatin1String("Cumparator"))
            Label2 = label;
    }
    // The indexes follow the row order of campuri, and static_cast checks nothing at run time.
    // Moving a row, or changing its multiLine, means changing these lines too: row 3 is
    // single-line and so must be a QLineEdit.
    Vinzator = static_cast<QPlainTextEdit *>(fields[0]);
    Cumparator = static_cast<QPlainTextEdit *>(fields[1]);
    Reprezentant = static_cast<QPlainTextEdit *>(fields[2]);
    ConditiaLivrare = static_cast<QLineEdit *>(fields[3]);
    Numar_Data_Factura = static_cast<QPlainTextEdit *>(fields[4]);
    Numar_Data_Contract = static_cast<QLineEdit *>(fields[5]);
    Nr_file = static_cast<QLineEdit *>(fields[6]);
    Locul_Intocmirii = static_cast<QPlainTextEdit *>(fields[7]);
    Semnatura = static_cast<QLineEdit *>(fields[8]);
    Nr_file->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The question area.
    eticheta(c, "Label11", QStringLiteral("Bifati casuta adecvata"), 9840, 120, 2415, 255);
    for (int i = 0; i < Numar_Intrebari; ++i) {
        const Intrebare &q = Intrebari[i];
        const QByteArray labelName = "Lbl_Intrebare_" + QByteArray::number(i);
        eticheta(c, labelName.constData(), QString::fromLatin1(q.text), 4680, q.top, 5400, Inaltimi_Intrebari[i], true);
        // The boxes of the last questions, from index 5 (9.a) on, stand 120 twips further right
        // than the others.
        const int daLeft = i >= 5 ? 10320 : 10200;
        const int nuLeft = i >= 5 ? 11040 : 10920;
        auto *da = new QCheckBox(QStringLiteral("DA"), c);
        da->setObjectName(QStringLiteral("Opt_DA(%1)").arg(i));
        da->setProperty("Index", i);
        setGeometryTwips(da, daLeft, q.top, 615, 375);
        auto *nu = new QCheckBox(QStringLiteral("NU"), c);
        nu->setObjectName(QStringLiteral("Opt_NU(%1)").arg(i));
        nu->setProperty("Index", i);
        setGeometryTwips(nu, nuLeft, q.top, 615, 375);
        // Five characters hold just the question number: "7.a) Vanzatorul" is cut to "7.a) " and
        // trimmed to "7.a)", which names the boxes "7.a) DA" and "7.a) NU".
        const QString question = platform::accessibleTextOf(QString::fromLatin1(q.text)).left(5).trimmed();
        da->setAccessibleName(question + QStringLiteral(" DA"));
        nu->setAccessibleName(question + QStringLiteral(" NU"));
        Opt_DA[std::size_t(i)] = da;
        Opt_NU[std::size_t(i)] = nu;
        // clicked comes from the user's action and not from setChecked, so the partner box that
        // Cupleaza changes does not call back. i is captured by value because the loop goes on
        // changing it.
        connect(da, &QCheckBox::clicked, this, [this, i] { Opt_DA_Click(i); });
        connect(nu, &QCheckBox::clicked, this, [this, i] { Opt_NU_Click(i); });
    }
    eticheta(c, "Label12",
             QStringLiteral("*) Nota : Rubricile aferente intrebarilor de la pct.7.b)si 7.c) se completeaza numai in "
                            "cazul in care la intrebarea 7.a) s-a raspuns afirmativ"),
             4680, 2400, 6960, 960, true);
    eticheta(c, "Label13", QStringLiteral("i) sunt impuse sau cerute de lege sau autoritatile romane;"), 4920, 3840,
             5160, 240, true);
    eticheta(c, "Label14", QStringLiteral("ii) limiteaza regiunea geografica in care marfurile pot fi revandute; sau"),
             4920, 4080, 5160, 240, true);
    eticheta(c, "Label15", QStringLiteral("iii) nu afecteaza substantial valoarea marfurilor"), 4920, 4320, 5160, 240,
             true);
    eticheta(c, "Label16",
             QStringLiteral("*) Nota : Daca valoarea conditiilor sau prestatiilor este determinabila, precizati suma "
                            "in rubrica nr.11b"),
             4680, 5760, 6960, 960, true);
    eticheta(c, "Label17",
             QStringLiteral("*) Nota : In cazul unui raspuns afirmativ la oricare din intrebari, mentionati "
                            "conditiile si, daca este posibil, precizati suma in rubricile nr.15 respectiv 16"),
             4680, 8160, 6960, 600, true);

    Cmd_Restul_Paginilor =
        platform::named(new QPushButton(QStringLiteral("Vizualizare restul de pagini"), c), "Cmd_Restul_Paginilor");
    setGeometryTwips(Cmd_Restul_Paginilor, 4680, 0, 2535, 375);
    CmdTipareste = platform::named(new QPushButton(QStringLiteral("Tipareste DVV-ul"), c), "CmdTipareste");
    setGeometryTwips(CmdTipareste, 7320, 0, 1815, 375);
    connect(Cmd_Restul_Paginilor, &QPushButton::clicked, this, [this] { Cmd_Restul_Paginilor_Click(); });
    connect(CmdTipareste, &QPushButton::clicked, this, [this] { CmdTipareste_Click(); });

    // Tab order: the fields, then the check boxes, then the buttons.
    QList<QWidget *> order(std::begin(fields), std::end(fields));
    // Within a question DA comes before NU.
    for (int i = 0; i < Numar_Intrebari; ++i)
        order << Opt_DA[std::size_t(i)] << Opt_NU[std::size_t(i)];
    order << Cmd_Restul_Paginilor << CmdTipareste;
    // Each call places one widget right after another, so the pairs must be chained from first to
    // last.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // The column often differs from the name of the box, so renaming a box must leave the string
    // here alone.
    legaturi_.leaga(Vinzator, QStringLiteral("Vinzator_Nume_Adresa"));
    legaturi_.leaga(Cumparator, QStringLiteral("Cumparator_Nume_Adresa"));
    legaturi_.leaga(Reprezentant, QStringLiteral("Reprezentant_Nume_Adresa"));
    legaturi_.leaga(ConditiaLivrare, QStringLiteral("Conditia_Livrare"), Fel::Text);
    legaturi_.leaga(Numar_Data_Factura, QStringLiteral("Numar_Data_Factura"));
    legaturi_.leaga(Numar_Data_Contract, QStringLiteral("Numar_Data_Contract"), Fel::Text);
    legaturi_.leaga(Nr_file, QStringLiteral("Numar_File"), Fel::Numar);
    legaturi_.leaga(Locul_Intocmirii, QStringLiteral("Locul_Intocmirii"));
    legaturi_.leaga(Semnatura, QStringLiteral("Semnatura"), Fel::Text);
    for (int i = 0; i < Numar_Intrebari; ++i) {
        // The boxes count from 0 and the columns from 1: Opt_DA[0], question 7.a, is stored in
        // Optiunea_1_DA.
        legaturi_.leaga(Opt_DA[std::size_t(i)], QStringLiteral("Optiunea_%1_DA").arg(i + 1));
        legaturi_.leaga(Opt_NU[std::size_t(i)], QStringLiteral("Optiunea_%1_NU").arg(i + 1));
    }
}

// The order is fixed: a row must be current in rs_ before legaturi_ shows it, and the boxes must
// be filled before 7.a is coupled.
void Frm_Pagini_Prima::onLoad()
{
    // Without date.mdb the user has been told why, and the window does not open.
    if (!Legare_Date::Deschide(rs_, QStringLiteral("SELECT * FROM Pag_1"),
                               QStringLiteral("Prima pagina nu poate fi citita din baza de date:"))) {
        platform::Forms::unload(this);
        return;
    }
    iaIconita(this);
    const bool areRand = rs_.isOpen() && rs_.recordCount() > 0;
    if (areRand) {
        // Both columns are read in one try, in this order: when fisier_sad is missing, Cod_Fiscal
        // is not read either, while a missing Cod_Fiscal still leaves the file name for the
        // caption.
        Variant fisier, cod;
        try {
            fisier = rs_.field(QStringLiteral("fisier_sad"));
            cod = rs_.field(QStringLiteral("Cod_Fiscal"));
        } catch (const platform::DbError &) {
            // A table without these columns gives a caption and a label without them.
        }
        setCaption(Titlu(fisier, true));
        Label2->setText(Eticheta_Cumparator(cod));
        // The number of files can be typed only on a page begun here; on a row already in the
        // table it is locked.
        Nr_file->setReadOnly(true);
    } else {
        Legare_Date::Incepe_Rand_Nou(rs_);
        setCaption(Titlu(Variant(), false));
        Label2->setText(Text_Cumparator);
        Nr_file->setReadOnly(false);
    }
    // Adds the maximized flag and keeps the other window states.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Must come before the coupling of 7.a below, which reads the DA box: a row with neither box
    // ticked ends with NU ticked, and a row with both ticked loses its NU.
    legaturi_.arata(rs_);
    // A first page without a ticked 7.a "DA" gets 7.a "NU" ticked.
    Opt_DA_Click(0);
    Legare_Date::La_Activare(this, [this] { Completeaza_Activare(); });
    // Ending the program does not unload this window; it stores the row then too.
    Inregistreaza_Salvare_La_Iesire(this, [this] { Salveaza_La_Iesire(); });
    update();
}

// Closing by any way other than the buttons stores the row as it stands, without the "." filling
// of Completeaza_Inainte_De_Plecare. The result of the write is not used, so a refused value does
// not stop the unloading.
void Frm_Pagini_Prima::onUnload()
{
    // Withdrawn first, so that the exit callback is no longer registered for a window that is
    // going away.
    Retrage_Salvare_La_Iesire(this);
    if (!gataDeIesire_)
        Scrie_Inregistrarea();
    // Closed last, because the write above needs the open recordset and its current row.
    rs_.close();
}

void Frm_Pagini_Prima::Opt_DA_Click(int index)
{
    Cupleaza(index, true);
}

void Frm_Pagini_Prima::Opt_NU_Click(int index)
{
    Cupleaza(index, false);
}

// The clicked box decides and its partner takes the opposite state. Unticking NU at 8.a therefore
// ticks DA: a coupled question cannot be left without an answer by clicking.
void Frm_Pagini_Prima::Cupleaza(int index, bool daDecide)
{
    // The range is tested before Intrebari is indexed. Indexes 1 and 2 (7.b and 7.c) stop here,
    // and their boxes stay independent.
    if (index < 0 || index >= Numar_Intrebari || !Intrebari[index].cuplata)
        return;
    QCheckBox *decide = daDecide ? Opt_DA[std::size_t(index)] : Opt_NU[std::size_t(index)];
    QCheckBox *partener = daDecide ? Opt_NU[std::size_t(index)] : Opt_DA[std::size_t(index)];
    partener->setChecked(!decide->isChecked());
}

namespace {

// A blank field gets "." (one blank is a value and stays); written through
// the box, so the "." is stored with the row.
void completeaza(QWidget *field)
{
    const Variant implicit(QStringLiteral("."));
    // The two kinds of box share no text interface, so each is tried in turn; a widget of another
    // class is left alone.
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        const QString text = Implicit_Daca_Gol(Variant(line->text()), implicit).text();
        // Set only when it differs, since setText would move the cursor and drop the undo history
        // of a field that needs no filling.
        if (text != line->text())
            line->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        const QString text = Implicit_Daca_Gol(Variant(plain->toPlainText()), implicit).text();
        if (text != plain->toPlainText())
            plain->setPlainText(text);
    }
}

} // namespace

// Fills just these two fields while the page is in use; the invoice and contract numbers may stay
// blank until the user leaves by a button.
void Frm_Pagini_Prima::Completeaza_Activare()
{
    completeaza(Locul_Intocmirii);
    completeaza(Semnatura);
}

void Frm_Pagini_Prima::Completeaza_Inainte_De_Plecare()
{
    completeaza(Semnatura);
    completeaza(Locul_Intocmirii);
    completeaza(Numar_Data_Contract);
    completeaza(Numar_Data_Factura);
}

// True means that the caller may go on, not that a row was written: it is also the answer when
// there is nothing to write or the new row was dropped. False comes only from a refused write.
bool Frm_Pagini_Prima::Scrie_Inregistrarea()
{
    // Without an open recordset standing on a row there is nothing to store.
    if (!rs_.isOpen() || rs_.eof() || rs_.bof())
        return true;
    // A row without a key is one begun by Incepe_Rand_Nou and not yet inserted; a row with a key
    // goes straight to the write below.
    if (!rs_.key()) {
        // The page was begun on an empty Pag_1. When a DVV has been read in
        // meanwhile, inserting would give the table a second first page.
        try {
            if (Conexiune_Principala.scalar(QStringLiteral("SELECT COUNT(*) FROM Pag_1")).number() > 0) {
                // The pending row is given up and the user is told that it was not kept. The
                // result is still true, so a button goes on to its next window.
                rs_.cancelUpdate();
                legaturi_.retine();
                Legare_Date::Arata_Eroare(Legare_Date::Mesaj_Rand_Disparut(Ce_Se_Scrie));
                return true;
            }
        } catch (const platform::DbError &) {
            // The insert that follows reports what is wrong with the database.
        }
    }
    return Legare_Date::Scrie(legaturi_, rs_, Ce_Se_Scrie) != Legare_Date::Rezultat_Scriere::Refuzat;
}

// Safe to call twice: the second call returns at once.
void Frm_Pagini_Prima::Salveaza_La_Iesire()
{
    if (gataDeIesire_)
        return;
    // Set before the write, so that even a refused or failing write is not tried again by
    // onUnload.
    gataDeIesire_ = true;
    Scrie_Inregistrarea();
}

// Fills, stores, unloads and only then opens the next window. The blanks are filled first so that
// each "." is part of the stored row.
void Frm_Pagini_Prima::Cmd_Restul_Paginilor_Click()
{
    Completeaza_Inainte_De_Plecare();
    // A value the database refuses keeps the window open on what was typed.
    if (!Scrie_Inregistrarea())
        return;
    // When the window does not unload, the remaining pages are not opened over it.
    if (!platform::Forms::unload(this))
        return;
    platform::Forms::get<Frm_Pagini_Restul>()->showModeless();
}

// Takes the same first steps as Cmd_Restul_Paginilor_Click: after a refused write the window stays
// open and nothing is printed. The print selection opens last, once this window is unloaded and
// the call that closes the others has returned.
void Frm_Pagini_Prima::CmdTipareste_Click()
{
    Completeaza_Inainte_De_Plecare();
    if (!Scrie_Inregistrarea())
        return;
    platform::Forms::unload(this);
    Inchide_Alte_Formuri(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    Deschide_Selectie_Tiparire(QStringLiteral("TOT"));
}
