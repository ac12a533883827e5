#pragma once
// The data binding of the two editors: input fields tied to the columns of an
// open record set. A field shows its column's value of the current row; storing
// takes into the row only the fields whose text the user or the window's code
// changed since the row was shown, then writes the row by its hidden key.
//
// Numbers are shown as the shortest text of the value with the user's decimal
// separator and read back by the same convention (the record set refuses a text
// that is no number; the message names the box as the window calls it, see
// Denumire). Multi-line texts are stored with CR LF and shown as lines. An empty
// box stores Null in a number column.
#include "platform/Recordset.h"
#include "platform/Variant.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;

namespace platform {
class Form;
}

namespace Legare_Date {

// A one-line input box that, on receiving the focus, either selects its whole
// text (Selecteaza_Tot_Textul) or selects nothing, also when tabbed into. A box
// that selects keeps the selection after the mouse click that gave it the focus.
class Caseta : public QLineEdit {
    Q_OBJECT
public:
    explicit Caseta(bool selecteazaLaFocus, QWidget *parent = nullptr);
    bool selecteazaLaFocus() const { return selecteaza_; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool selecteaza_;
};

// A box of several lines; TAB moves on to the next field instead of typing a tab.
class CasetaMultipla : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CasetaMultipla(bool selecteazaLaFocus, QWidget *parent = nullptr);
    bool selecteazaLaFocus() const { return selecteaza_; }
    // The text as one string, lines joined by "\n" (what toPlainText gives).
    QString text() const { return toPlainText(); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool selecteaza_;
};

enum class Fel {
    Text,      // a text column
    Numar,     // a number column (amounts, rates, counts)
    DaNu,      // a Yes/No column, shown by a check box
};

// The text a box shows for a column value (numbers in the user's format; CR LF,
// and a lone CR, shown as line breaks).
QString Text_Afisat(const platform::Variant &value, Fel fel);
// What a multi-line box's text is stored as: its lines joined by CR LF.
QString Text_Memorat(const QString &shown);

// What a window calls one of its boxes, as the subject of a sentence
// ("Caseta \"Curs\" de la \"1.Valoare Facturata\" a articolului 5"); empty when
// it has no name for it.
using Denumire = std::function<QString(QWidget *box)>;
// The default: the box's label as the window shows it now (the label whose
// buddy the box is), else the box's accessible name, which the window takes from its
// visible label: "Caseta \"<label>\"".
QString Denumire_Din_Eticheta(QWidget *box);

class Legaturi {
public:
    void leaga(QLineEdit *box, const QString &column, Fel fel);
    void leaga(QPlainTextEdit *box, const QString &column, Fel fel = Fel::Text);
    void leaga(QCheckBox *box, const QString &column);

    // Fills every bound field from the current row (empty fields when the record
    // set is closed or has no current row); the texts shown become the reference
    // against which changes are told.
    void arata(const platform::Recordset &rs);
    // Writes the changed fields into the current row (pending until update());
    // throws platform::DbError naming the column when a value does not fit.
    void preia(platform::Recordset &rs) const;
    // The texts now shown become the reference: they are what the row holds.
    void retine();
    bool modificat() const;

    // How the window names its boxes in messages (Denumire_Din_Eticheta unless set).
    void numeste(Denumire denumire) { denumire_ = std::move(denumire); }
    // The reason of a failure in the window's words: a value that a column
    // refused is said of the box bound to that column.
    QString motiv(const platform::DbError &eroare) const;
    // The field bound to the column that a failure names, or nullptr.
    QWidget *caseta(const platform::DbError &eroare) const;

private:
    enum class Tip { Linie, Multilinie, Bifa };
    struct Legatura {
        QPointer<QWidget> control;
        Tip tip;
        QString column;
        Fel fel;
        QString shown;   // reference text ("-1"/"0" for a check box)
    };
    static QString current(const Legatura &l);
    static void put(const Legatura &l, const QString &text);
    std::vector<Legatura> legaturi_;
    Denumire denumire_ = Denumire_Din_Eticheta;
};

// How storing an editor's row ended.
enum class Rezultat_Scriere {
    Scris,           // stored, or there was nothing to store
    Refuzat,         // the database refused a value: the user was told; the edits stay in the boxes
    Rand_Disparut,   // the row is no longer in the table (another DVV meanwhile): the user was told,
                     // the edits were dropped and nothing was written in its place
    Fara_Inregistrare,   // the record set is not open: nothing to store
};

// The box in which the editors tell of a failure: critical, OK only, title "EROARE".
void Arata_Eroare(const QString &text);

// Opens an editor's record set on Conexiune_Principala, opening the connection
// first when it is not open (Asigura_Conexiune_Principala). When date.mdb
// cannot be opened at all, the user has been told which file and why, and the
// result is false: the window does not open. When the file opens but cannot
// give the rows, `rs` is left closed and the user is told `mesaj` and, on the
// next line, the database's reason: the window still opens, empty and storing
// nothing, so that the rest of the program stays usable.
bool Deschide(platform::Recordset &rs, const QString &sql, const QString &mesaj);

// Begins a new row on an editor opened on an empty table; when the record set
// is closed or refuses, there is nothing to bind to: the fields stay empty and
// nothing is stored.
void Incepe_Rand_Nou(platform::Recordset &rs);

// Takes the changed fields into the current row and writes it by its key on
// Conexiune_Principala. Every failure is reported in a message box (critical,
// title "EROARE") that names the column and the reason; `ce` names what was
// being stored ("Prima pagina", "Pagina curenta"). After a refused value the
// box that holds it has the focus, its text selected for the correction.
Rezultat_Scriere Scrie(Legaturi &legaturi, platform::Recordset &rs, const QString &ce);

// The message shown when a store fails: the first line tells what was not
// stored, the next the database's reason.
QString Mesaj_Scriere_Esuata(const QString &ce, const QString &motiv);
QString Mesaj_Rand_Disparut(const QString &ce);

// Calls `handler` each time `form` becomes the application's active window
// coming from another window of the program (its first showing included);
// coming back from another application, or from a message box, does not count.
// The registration ends with the window.
void La_Activare(platform::Form *form, std::function<void()> handler);

} // namespace Legare_Date
