#include "editing/Legare_Date.h"

#include "common/Globale.h"
#include "common/Selectare_Text_Control.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

using platform::Variant;

namespace Legare_Date {

// ---------------------------------------------------------------- boxes

Caseta::Caseta(bool selecteazaLaFocus, QWidget *parent) : QLineEdit(parent), selecteaza_(selecteazaLaFocus)
{
    if (selecteaza_)
        Pastreaza_Selectia_La_Clic(this);
}

void Caseta::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (selecteaza_) {
        Selecteaza_Tot_Textul(this);
    } else if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
               || event->reason() == Qt::ShortcutFocusReason) {
        // Qt selects a tabbed-into line edit by itself; these boxes never did.
        deselect();
    }
}

CasetaMultipla::CasetaMultipla(bool selecteazaLaFocus, QWidget *parent)
    : QPlainTextEdit(parent), selecteaza_(selecteazaLaFocus)
{
    setTabChangesFocus(true);
    if (selecteaza_)
        Pastreaza_Selectia_La_Clic(this);
}

void CasetaMultipla::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (selecteaza_)
        Selecteaza_Tot_Textul(this);
}

// ---------------------------------------------------------------- texts

QString Text_Afisat(const Variant &value, Fel fel)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return fel == Fel::DaNu ? QStringLiteral("0") : QString();
    case Variant::Kind::Number:
        if (fel == Fel::DaNu)
            return value.number() != 0.0 ? QStringLiteral("-1") : QStringLiteral("0");
        return platform::numberText(value.number());
    case Variant::Kind::Text:
        break;
    }
    QString text = value.text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString Text_Memorat(const QString &shown)
{
    QString text = shown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// ---------------------------------------------------------------- bindings

void Legaturi::leaga(QLineEdit *box, const QString &column, Fel fel)
{
    legaturi_.push_back({box, Tip::Linie, column, fel, QString()});
}

void Legaturi::leaga(QPlainTextEdit *box, const QString &column, Fel fel)
{
    legaturi_.push_back({box, Tip::Multilinie, column, fel, QString()});
}

void Legaturi::leaga(QCheckBox *box, const QString &column)
{
    legaturi_.push_back({box, Tip::Bifa, column, Fel::DaNu, QStringLiteral("0")});
}

QString Legaturi::current(const Legatura &l)
{
    QWidget *w = l.control.data();
    if (!w)
        return l.shown;
    switch (l.tip) {
    case Tip::Linie:
        return static_cast<QLineEdit *>(w)->text();
    case Tip::Multilinie:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case Tip::Bifa:
        return static_cast<QCheckBox *>(w)->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    }
    return l.shown;
}

void Legaturi::put(const Legatura &l, const QString &text)
{
    QWidget *w = l.control.data();
    if (!w)
        return;
    // A box that already shows the text is left alone: paging through a long
    // DVV sets only the boxes whose value differs from the previous sheet.
    switch (l.tip) {
    case Tip::Linie: {
        auto *line = static_cast<QLineEdit *>(w);
        if (line->text() != text) {
            line->setText(text);
            // A long text shows its beginning, as a freshly bound box does.
            line->setCursorPosition(0);
        }
        break;
    }
    case Tip::Multilinie: {
        auto *plain = static_cast<QPlainTextEdit *>(w);
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
        break;
    }
    case Tip::Bifa:
        static_cast<QCheckBox *>(w)->setChecked(text != QLatin1String("0"));
        break;
    }
}

void Legaturi::arata(const platform::Recordset &rs)
{
    const bool onRow = rs.isOpen() && !rs.eof() && !rs.bof();
    for (Legatura &l : legaturi_) {
        Variant value;
        if (onRow && rs.hasField(l.column)) {
            try {
                value = rs.field(l.column);
            } catch (const platform::DbError &) {
                value = Variant();
            }
        }
        put(l, Text_Afisat(value, l.fel));
        // The reference is what the box holds after the setting, so that a box's
        // own normalisation of a text never counts as an edit.
        l.shown = current(l);
    }
}

void Legaturi::preia(platform::Recordset &rs) const
{
    for (const Legatura &l : legaturi_) {
        const QString now = current(l);
        if (now == l.shown)
            continue;
        Variant value;
        switch (l.fel) {
        case Fel::DaNu:
            value = Variant(now != QLatin1String("0"));
            break;
        case Fel::Numar:
            // An emptied number box leaves the column without a value; any other
            // text goes to the record set, which reads it in the user's format
            // and refuses what is no number, naming the column.
            value = now.isEmpty() ? Variant::null() : Variant(now);
            break;
        case Fel::Text:
            value = Variant(Text_Memorat(now));
            break;
        }
        rs.setField(l.column, value);
    }
}

void Legaturi::retine()
{
    for (Legatura &l : legaturi_)
        l.shown = current(l);
}

bool Legaturi::modificat() const
{
    return std::any_of(legaturi_.begin(), legaturi_.end(),
                       [](const Legatura &l) { return current(l) != l.shown; });
}

QString Denumire_Din_Eticheta(QWidget *box)
{
    if (!box)
        return QString();
    for (const QLabel *label : box->window()->findChildren<QLabel *>())
        if (label->buddy() == box && !platform::accessibleTextOf(label->text()).isEmpty())
            return QStringLiteral("Caseta \"%1\"").arg(platform::accessibleTextOf(label->text()));
    if (!box->accessibleName().isEmpty())
        return QStringLiteral("Caseta \"%1\"").arg(box->accessibleName());
    return QString();
}

QWidget *Legaturi::caseta(const platform::DbError &eroare) const
{
    if (eroare.field().isEmpty())
        return nullptr;
    for (const Legatura &l : legaturi_)
        if (l.control && l.column.compare(eroare.field(), Qt::CaseInsensitive) == 0)
            return l.control.data();
    return nullptr;
}

QString Legaturi::motiv(const platform::DbError &eroare) const
{
    QWidget *box = caseta(eroare);
    const QString subiect = box && denumire_ ? denumire_(box) : QString();
    return subiect.isEmpty() ? eroare.message() : eroare.about(subiect);
}

// ---------------------------------------------------------------- storing

QString Mesaj_Scriere_Esuata(const QString &ce, const QString &motiv)
{
    return ce + QStringLiteral(" nu a fost salvata in baza de date:") + QStringLiteral("\r\n") + motiv;
}

QString Mesaj_Rand_Disparut(const QString &ce)
{
    return ce + QStringLiteral(" nu mai exista in baza de date (DVV-ul a fost intre timp sters sau recitit).")
           + QStringLiteral("\r\n") + QStringLiteral("Modificarile nu au fost salvate.");
}

void Arata_Eroare(const QString &text)
{
    platform::Dialogs::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("EROARE"));
}

bool Deschide(platform::Recordset &rs, const QString &sql, const QString &mesaj)
{
    rs.close();
    if (!Asigura_Conexiune_Principala())
        return false;
    try {
        rs = Conexiune_Principala.query(sql);
    } catch (const platform::DbError &e) {
        rs.close();
        Arata_Eroare(mesaj + QStringLiteral("\r\n") + e.message());
    }
    return true;
}

void Incepe_Rand_Nou(platform::Recordset &rs)
{
    try {
        if (rs.isOpen())
            rs.addNew();
    } catch (const platform::DbError &) {
        // Nothing to bind to: the fields stay empty and nothing is stored.
    }
}

namespace {

// Whether the row that the record set holds is still in its table; a failure to
// ask counts as present, so that the database's own reason is what is shown.
bool randExista(const platform::Recordset &rs)
{
    const std::optional<long long> key = rs.key();
    if (!key || rs.table().isEmpty())
        return true;
    try {
        QString table = rs.table();
        table.replace(QLatin1Char('"'), QLatin1String("\"\""));
        const Variant n = Conexiune_Principala.scalar(
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE rowid = ?").arg(table), {Variant(*key)});
        return n.number() != 0.0;
    } catch (const platform::DbError &) {
        return true;
    }
}

} // namespace

Rezultat_Scriere Scrie(Legaturi &legaturi, platform::Recordset &rs, const QString &ce)
{
    if (!rs.isOpen() || rs.eof() || rs.bof())
        return Rezultat_Scriere::Fara_Inregistrare;
    try {
        legaturi.preia(rs);
        rs.update();
        legaturi.retine();
        return Rezultat_Scriere::Scris;
    } catch (const platform::DbError &e) {
        if (!randExista(rs)) {
            // Another DVV took its place: writing the old row anywhere would
            // mix two documents, so the edits go, and the user hears of it.
            rs.cancelUpdate();
            legaturi.retine();
            Arata_Eroare(Mesaj_Rand_Disparut(ce));
            return Rezultat_Scriere::Rand_Disparut;
        }
        // The boxes keep what was typed and the next store takes it again; the
        // half-taken values must not outlive a box that is put back meanwhile.
        // (A row not yet stored keeps them: forgetting them would drop the row.)
        if (rs.key())
            rs.cancelUpdate();
        Arata_Eroare(Mesaj_Scriere_Esuata(ce, legaturi.motiv(e)));
        // The correction is typed at once, not after finding the box again
        // from the button that was pressed.
        if (QWidget *box = legaturi.caseta(e); box && box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
            Selecteaza_Tot_Textul(box);
        }
        return Rezultat_Scriere::Refuzat;
    }
}

// ---------------------------------------------------------------- activation

namespace {

class Urmaritor_Activare : public QObject {
public:
    Urmaritor_Activare()
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Urmaritor_Activare::schimbat);
    }

    void adauga(platform::Form *form, std::function<void()> handler)
    {
        curata();
        handlers_.push_back({form, std::move(handler)});
    }

private:
    void curata()
    {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [](const auto &h) { return h.first.isNull(); }),
                        handlers_.end());
    }

    void schimbat(QWindow *window)
    {
        // No window: the program lost the focus to another application, which is
        // no activation when it comes back.
        if (!window)
            return;
        platform::Form *form = nullptr;
        for (platform::Form *f : platform::Forms::loaded())
            if (f && f->windowHandle() == window)
                form = f;
        // A message box or a dialog of the system is not a window of the program.
        if (!form || form == ultima_)
            return;
        ultima_ = form;
        curata();
        const auto copy = handlers_;
        for (const auto &h : copy)
            if (h.first == form && h.second)
                h.second();
    }

    QPointer<platform::Form> ultima_;
    std::vector<std::pair<QPointer<platform::Form>, std::function<void()>>> handlers_;
};

} // namespace

void La_Activare(platform::Form *form, std::function<void()> handler)
{
    static Urmaritor_Activare *urmaritor = new Urmaritor_Activare;
    urmaritor->adauga(form, std::move(handler));
}

} // namespace Legare_Date
