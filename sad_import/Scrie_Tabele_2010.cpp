#include "sad_import/Scrie_Tabele_2010.h"

#include "common/Compact_Database.h"
#include "common/Eroare.h"
#include "common/Frm_bara_progres.h"
#include "common/Globale.h"
#include "common/Operatii_String.h"
#include "common/Verifica_Exista_Fisier.h"
#include "common/Verifica_Null.h"
#include "platform/Dialogs.h"
#include "platform/FixedWidthReader.h"
#include "platform/ProgramFolder.h"
#include "platform/Recordset.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace sad_import {

namespace {

using platform::Variant;

const QString CRLF = QStringLiteral("\r\n");

// Thrown inside the import and turned into its result at the top: nothing
// escapes Importa_SAD.
struct Esec {
    Eroare_Import eroare;
};

[[noreturn]] void esec(long long numar, const QString &descriere)
{
    throw Esec{{numar, descriere}};
}

// The statistical value and the price are read from a fixed window of text
// after their headings, the same width the SAD prints them in.
constexpr int Latime_Valoare = 30;
// A description longer than this is cut before it is stored.
constexpr int Lungime_Descriere = 255;
// The box-22 line has always been read into eleven places.
constexpr int Cuvinte_Caseta_22 = 11;

// Writes the lower-case form of `text` to `out`, one character for each
// character, so that a position found in the folded text is the same position
// in the text.
void pliaza(QStringView text, QChar *out)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        else
            *out++ = c.toCaseFolded();
    }
}

QString pliaza(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    pliaza(text, out.data());
    return out;
}

// A search for one fixed text, run on every line of the file: a scan for the
// text's rarest character (which Qt does a block of characters at a time),
// then a compare of the whole text around it. Digits, blanks and the common
// letters occur on nearly every SAD line; a capital or a "z" rarely does.
class Cautare {
public:
    explicit Cautare(const QString &text) : text_(text)
    {
        static const QString frequent = QStringLiteral("aeirtnsoluc 0123456789.,dmpgbvfhjkwyxzq/");
        qsizetype best = -1;
        for (qsizetype i = 0; i < text_.size(); ++i) {
            const qsizetype rank = frequent.indexOf(text_.at(i));
            const qsizetype rarity = rank < 0 ? frequent.size() : rank;
            if (rarity > best) {
                best = rarity;
                anchor_ = i;
            }
        }
    }
    qsizetype in(QStringView hay) const
    {
        const qsizetype n = text_.size();
        if (n == 0)
            return 0;
        const QChar c = text_.at(anchor_);
        for (qsizetype at = hay.indexOf(c, anchor_); at >= 0; at = hay.indexOf(c, at + 1)) {
            const qsizetype start = at - anchor_;
            if (start + n > hay.size())
                break;
            if (hay.sliced(start, n) == QStringView(text_))
                return start;
        }
        return -1;
    }
    bool inside(QStringView hay) const { return in(hay) >= 0; }
    qsizetype size() const { return text_.size(); }

private:
    QString text_;
    qsizetype anchor_ = 0;
};

// A step text: the fixed words and a number, built in one buffer that is
// reused from step to step (there is a step for every line of the file).
class Text_Pas {
public:
    explicit Text_Pas(const QString &prefix) : prefix_(prefix.size()), text_(prefix) {}
    const QString &cu(long long number)
    {
        text_.truncate(prefix_);
        char digits[24];
        char *end = digits + sizeof digits, *p = end;
        const bool negative = number < 0;
        unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(number) : number;
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            *--p = '-';
        text_.append(QLatin1StringView(p, end - p));
        return text_;
    }

private:
    qsizetype prefix_;
    QString text_;
};

bool blanc(QChar c) { return c == u' ' || c == u'\t'; }

QString taie(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && blanc(text[b]))
        ++b;
    while (e > b && blanc(text[e - 1]))
        --e;
    return text.sliced(b, e - b).toString();
}

// Numbers in the SAD are written with "," or "." as it came from the PDF;
// both are turned into the user's separator before they are read.
QString rescrieSeparator(QString text, bool separatorDiferit)
{
    if (separatorDiferit)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

QString citat(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

double numar(const QString &text, const QString &ceEste, int linieFisier)
{
    const std::optional<double> n = platform::regionalNumber(text);
    if (!n || !std::isfinite(*n))
        esec(Cod_Eroare::Tip_Nepotrivit,
             text.isEmpty()
                 ? QStringLiteral("%1 (linia %2 a fisierului) lipseste.").arg(ceEste, QString::number(linieFisier))
                 : QStringLiteral("%1 (linia %2 a fisierului) nu este un numar: %3.")
                       .arg(ceEste, QString::number(linieFisier), citat(text)));
    return *n;
}

QString cutDescriere(const QString &text)
{
    if (text.size() <= Lungime_Descriere)
        return text;
    qsizetype n = Lungime_Descriere;
    // Never leave half of a character outside the basic plane behind.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// ---- What the first pass reads ----------------------------------------------

struct Rand_Pozitie {
    long long cheie = 0;
    int nrField = 0;
    std::optional<Cautare> inceput;   // folded; nullopt: a marker without value, never found
    std::optional<Cautare> sfarsit;
    QString camp;
    Variant id;
    int liniaInceput = 0;
    int liniaSfarsit = 0;
};

struct Articol {
    QString valoare;   // statistical value, as read and rewritten
    QString pret;
    QString descriere;
    int linieFisier = 0;
};

struct Valori_Citite {
    QString factura;
    QString codFiscal;
    QString reprezentantCF;
    std::vector<QString> caseta22;
    int linieCaseta22 = 0;
    double rata = 0.0;
    std::vector<Articol> articole;
};

std::optional<Cautare> marker(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return Cautare(pliaza(v.text()));
}

std::vector<Rand_Pozitie> citestePozitii(platform::Connection &db)
{
    std::vector<Rand_Pozitie> randuri;
    platform::Recordset rs = db.query(QStringLiteral("SELECT * FROM pozitii_text ORDER BY id"));
    for (; !rs.eof(); rs.moveNext()) {
        Rand_Pozitie r;
        // The key of a marker row is also its number in the processing order.
        r.cheie = rs.key().value_or(0);
        r.id = Variant(r.cheie);
        const Variant nr = rs.field(QStringLiteral("NrField"));
        // The column of the text line is chosen by its index: only 0 and 1 exist.
        if (!nr.isNumber() || (nr.number() != 0.0 && nr.number() != 1.0))
            esec(3265, QStringLiteral("Randul %1 al tabelei pozitii_text din baza de date a DVV-ului cere "
                                      "coloana %2 a textului (NrField); textul are doar coloanele 0 si 1.")
                           .arg(r.id.text(), nr.isNull() ? QStringLiteral("necompletata") : nr.text()));
        r.nrField = int(nr.number());
        r.inceput = marker(rs.field(QStringLiteral("str_inceput")));
        r.sfarsit = marker(rs.field(QStringLiteral("str_sfarsit")));
        r.camp = rs.field(QStringLiteral("camp")).text();
        randuri.push_back(std::move(r));
    }
    return randuri;
}

// One data line as the steps of the pass see it: its two columns, and one
// folded copy of the line text (Coloana1 followed by Coloana2) that the
// searches without regard to case run on.
struct Linie_Curenta {
    bool are1 = false, are2 = false;
    QStringView c1, c2;   // the columns as the reader cut them (empty without value)
    QString pliat;        // folded c1 + c2, one buffer for every line
    QStringView f1, f2;

    void incarca(const platform::FixedWidthReader &reader, int rand)
    {
        c1 = reader.cell(rand, 0);
        c2 = reader.cell(rand, 1);
        are1 = !c1.isEmpty();
        are2 = !c2.isEmpty();
        pliat.resize(c1.size() + c2.size());
        pliaza(c1, pliat.data());
        pliaza(c2, pliat.data() + c1.size());
        f1 = QStringView(pliat).first(c1.size());
        f2 = QStringView(pliat).sliced(c1.size());
    }
    // The line text from a position found in the folded text, at most
    // `length` characters of it, trimmed.
    QString textDupa(qsizetype position, qsizetype length = -1) const
    {
        const QString text = c1.toString() + c2.toString();
        return taie(QStringView(text).sliced(position).first(
            length < 0 ? text.size() - position : qMin(length, text.size() - position)));
    }
};

void codDupaNr(const QString &coloana, QString &cod)
{
    QStringList pieces;
    if (Imparte_Sir(pieces, coloana, QStringLiteral("Nr.")) == 2)
        cod = taie(pieces.at(2));
}

Valori_Citite primaTrecere(const platform::FixedWidthReader &reader, std::vector<Rand_Pozitie> &pozitii,
                           const Setari_Import &setari, Progres *progres)
{
    static const Cautare kN380(QStringLiteral("n380"));
    static const Cautare kN325(QStringLiteral("n325"));
    static const Cautare kCaseta14(QStringLiteral("14 Declarant / Reprezentan"));
    static const Cautare kCaseta8(QStringLiteral("8 Destinatar"));
    static const Cautare kCaseta22(QStringLiteral("22 moneda si valoarea total factura"));
    static const Cautare kCodTDest(QStringLiteral("cod t.dest"));
    static const Cautare kDescriere(QStringLiteral("descriere"));
    static const Cautare kValoareStatistica(QStringLiteral("valoare statistica"));
    static const Cautare kPretArticol(QStringLiteral("pret articol"));
    Text_Pas pasCitire(QStringLiteral("Se citesc datele .......... "));

    Valori_Citite v;
    QString descriere;
    bool caseta22Luata = false;
    const int n = reader.rowCount();
    Linie_Curenta L;

    for (int i = 0; i < n; ++i) {
        int k = i + 1;
        L.incarca(reader, i);

        for (Rand_Pozitie &r : pozitii) {
            const bool are = r.nrField == 0 ? L.are1 : L.are2;
            if (!are)
                continue;
            const QStringView c = r.nrField == 0 ? L.f1 : L.f2;
            // Each marker keeps the first line it stands on; the file's line
            // numbers count the header as line 1.
            if (r.liniaInceput == 0 && r.inceput && r.inceput->inside(c))
                r.liniaInceput = k + 1;
            if (r.liniaSfarsit == 0 && r.sfarsit && r.sfarsit->inside(c))
                r.liniaSfarsit = k + 1;
        }

        if (L.are2) {
            qsizetype p = kN380.in(L.f2);
            if (p >= 0)
                v.factura = taie(QStringView(L.c2).sliced(p + kN380.size()));
            p = kN325.in(L.f2);
            if (p >= 0)
                v.factura = taie(QStringView(L.c2).sliced(p + kN325.size()));
        }
        if (L.are1 && kCaseta14.inside(L.c1))
            codDupaNr(L.c1.toString(), v.reprezentantCF);
        if (L.are1 && kCaseta8.inside(L.c1))
            codDupaNr(L.c1.toString(), v.codFiscal);

        if (L.are2 && kCaseta22.inside(L.f2)) {
            const int linieTitlu = k + 1;
            do {
                ++i;
                if (i >= n)
                    esec(Cod_Eroare::Sfarsit_Date,
                         QStringLiteral("Textul se termina dupa titlul casetei 22 (linia %1 a fisierului), "
                                        "inainte de linia cu moneda, totalul facturii si cursul de schimb.")
                             .arg(QString::number(linieTitlu)));
                // A column is cut trimmed: blank is empty.
                if (!reader.cell(i, 1).isEmpty())
                    break;
            } while (true);
            k = i + 1;
            L.incarca(reader, i);
            if (!caseta22Luata) {
                QStringList pieces;
                Imparte_Sir(pieces, taie(L.c2), QStringLiteral(" "));
                for (int j = 1; j < pieces.size(); ++j) {
                    if (pieces.at(j).isEmpty())
                        continue;
                    if (int(v.caseta22.size()) == Cuvinte_Caseta_22)
                        esec(Cod_Eroare::Indice,
                             QStringLiteral("Caseta 22 (linia %1 a fisierului) are mai mult de %2 cuvinte: "
                                            "%3.")
                                 .arg(QString::number(k + 1), QString::number(Cuvinte_Caseta_22),
                                      citat(L.c2.toString())));
                    v.caseta22.push_back(rescrieSeparator(pieces.at(j), setari.Separator_Zecimal_Diferit));
                }
                v.linieCaseta22 = k + 1;
                caseta22Luata = true;
                if (v.caseta22.size() >= 3)
                    v.rata = platform::roundHalfEven(
                        numar(v.caseta22[2], QStringLiteral("Cursul de schimb din caseta 22"), v.linieCaseta22), 4);
            }
        }

        if (kCodTDest.inside(L.pliat)) {
            const qsizetype p = kDescriere.in(L.pliat);
            if (p >= 0)
                descriere = L.textDupa(p + kDescriere.size());
        }
        const qsizetype pPret = kPretArticol.in(L.pliat);
        if (pPret >= 0 && kValoareStatistica.inside(L.pliat)) {
            Articol a;
            const qsizetype pValoare = kValoareStatistica.in(L.f1);
            // The value stands in the left-hand column; a heading that only the
            // right-hand column holds leaves it empty, and it fails as no number.
            if (pValoare >= 0)
                a.valoare = taie(QStringView(L.c1).sliced(pValoare + kValoareStatistica.size()).left(Latime_Valoare));
            a.pret = L.textDupa(pPret + kPretArticol.size(), Latime_Valoare);
            a.valoare = rescrieSeparator(a.valoare, setari.Separator_Zecimal_Diferit);
            a.pret = rescrieSeparator(a.pret, setari.Separator_Zecimal_Diferit);
            a.descriere = descriere;
            a.linieFisier = k + 1;
            v.articole.push_back(std::move(a));
        }

        if (progres)
            progres->Pas(pasCitire.cu(k), k * 50.0 / n);
    }
    return v;
}

// ---- The rows to write --------------------------------------------------------

struct Coloana_Pag1 {
    QString nume;      // as the table names it
    bool numerica = false;
};

// The first-page row, column by column, in the order the values were set.
class Rand_Pag1 {
public:
    explicit Rand_Pag1(std::vector<Coloana_Pag1> coloane) : coloane_(std::move(coloane)) {}

    // The table's column of that name without regard to case; -1 when none.
    int coloana(const QString &nume) const
    {
        for (int i = 0; i < int(coloane_.size()); ++i)
            if (coloane_[std::size_t(i)].nume.compare(nume, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void seteaza(const QString &nume, const Variant &valoare)
    {
        const int c = coloana(nume);
        if (c < 0)
            esec(Cod_Eroare::Baza_De_Date,
                 QStringLiteral("Tabela Pag_1 din baza de date a DVV-ului nu are coloana %1.").arg(citat(nume)));
        for (auto &[index, value] : valori_) {
            if (index == c) {
                value = valoare;
                return;
            }
        }
        valori_.emplace_back(c, valoare);
    }
    Variant valoare(const QString &nume) const
    {
        const int c = coloana(nume);
        for (const auto &[index, value] : valori_)
            if (index == c)
                return value;
        return Variant::null();
    }
    const Coloana_Pag1 &info(int index) const { return coloane_[std::size_t(index)]; }
    const std::vector<std::pair<int, Variant>> &valori() const { return valori_; }

private:
    std::vector<Coloana_Pag1> coloane_;
    std::vector<std::pair<int, Variant>> valori_;
};

std::vector<Coloana_Pag1> coloanePag1(platform::Connection &db)
{
    std::vector<Coloana_Pag1> coloane;
    platform::Statement st = db.prepare(QStringLiteral("PRAGMA table_info(Pag_1)"));
    while (st.step()) {
        // The hidden key is no column a marker row may fill.
        if (st.value(5).number() != 0.0)
            continue;
        const QString type = st.value(2).text().toUpper();
        Coloana_Pag1 c;
        c.nume = st.value(1).text();
        c.numerica = type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL"))
                     || type.contains(QLatin1String("NUM")) || type.contains(QLatin1String("FLOA"))
                     || type.contains(QLatin1String("DOUB"));
        coloane.push_back(c);
    }
    if (coloane.empty())
        esec(Cod_Eroare::Baza_De_Date, QStringLiteral("Baza de date a DVV-ului nu are tabela Pag_1."));
    return coloane;
}

Variant textSau(const QString &text) { return text.isEmpty() ? Variant::null() : Variant(text); }

Rand_Pag1 randPag1(platform::Connection &db, const Valori_Citite &v, const std::vector<Rand_Pozitie> &pozitii,
                   const platform::FixedWidthReader &reader, const QString &numeFisier,
                   const Setari_Import &setari)
{
    Rand_Pag1 r(coloanePag1(db));
    const int articole = int(v.articole.size());
    const auto valoare22 = [&](std::size_t i) { return i < v.caseta22.size() ? v.caseta22[i] : QString(); };

    r.seteaza(QStringLiteral("Fisier_SAD"), numeFisier);
    r.seteaza(QStringLiteral("Cod_Fiscal"), v.codFiscal);
    r.seteaza(QStringLiteral("Reprezentant_CF"), v.reprezentantCF);
    r.seteaza(QStringLiteral("Nr_Articole"), articole);
    r.seteaza(QStringLiteral("moneda"), textSau(valoare22(0)));
    r.seteaza(QStringLiteral("Curs"),
              v.caseta22.size() >= 3
                  ? Variant(numar(v.caseta22[2], QStringLiteral("Cursul de schimb din caseta 22"), v.linieCaseta22))
                  : Variant::null());
    r.seteaza(QStringLiteral("Valoare_totala"),
              v.caseta22.size() >= 2
                  ? Variant(numar(v.caseta22[1], QStringLiteral("Totalul facturii din caseta 22"), v.linieCaseta22))
                  : Variant::null());
    r.seteaza(QStringLiteral("Numar_Data_Factura"), Implicit_Daca_Gol(Variant(v.factura), Variant(" ")));
    r.seteaza(QStringLiteral("Numar_File"), (articole + 2) / 3);

    // The texts between the markers: from the second line after the start
    // marker to the line before the end marker.
    for (const Rand_Pozitie &p : pozitii) {
        QString text;
        if (p.liniaInceput > 0 && p.liniaSfarsit > 1) {
            for (int d = p.liniaInceput + 1; d <= p.liniaSfarsit - 2; ++d) {
                if (d < 1 || d > reader.rowCount())
                    continue;
                const QStringView c = reader.cell(d - 1, p.nrField);
                if (c.isEmpty())
                    continue;
                if (Este_Gol(Variant(text)))
                    text = taie(c);
                else
                    text += CRLF + taie(c);
            }
        }
        const int col = r.coloana(p.camp);
        if (col < 0)
            esec(3265, QStringLiteral("Randul %1 al tabelei pozitii_text din baza de date a DVV-ului trimite "
                                      "textul in %2, care nu este o coloana a tabelei Pag_1.")
                           .arg(p.id.text(), citat(p.camp)));
        if (r.info(col).numerica) {
            const std::optional<double> n = platform::regionalNumber(text);
            if (!n)
                esec(Cod_Eroare::Tip_Nepotrivit,
                     QStringLiteral("Randul %1 al tabelei pozitii_text trimite textul %2 in coloana de numere "
                                    "%3 a tabelei Pag_1.")
                         .arg(p.id.text(), citat(text), r.info(col).nume));
            r.seteaza(p.camp, *n);
        } else {
            r.seteaza(p.camp, text);
        }
    }

    // The tax codes close boxes 2.(a) and 2.(b); a box without text then holds
    // the line break and the CIF line alone.
    const QString cumparator = r.valoare(QStringLiteral("Cumparator_Nume_Adresa")).text() + CRLF
                               + QStringLiteral("CIF: ") + r.valoare(QStringLiteral("Cod_Fiscal")).text();
    const QString reprezentant = r.valoare(QStringLiteral("Reprezentant_Nume_Adresa")).text() + CRLF
                                 + QStringLiteral("CIF: ") + r.valoare(QStringLiteral("Reprezentant_CF")).text();
    r.seteaza(QStringLiteral("Cumparator_Nume_Adresa"), cumparator);
    r.seteaza(QStringLiteral("Reprezentant_Nume_Adresa"), reprezentant);
    if (!Este_Gol(Variant(setari.Semnatura)))
        r.seteaza(QStringLiteral("Semnatura"), setari.Semnatura);
    if (setari.Declarant == 8)
        r.seteaza(QStringLiteral("Reprezentant_Nume_Adresa"), cumparator);
    return r;
}

// The columns of one article on a sheet, without the slot number.
const char *const kColoaneSlot[] = {
    "Val_Fact_Suma_Valuta_", "Total_Adunat_",     "Valoare_Statistica_", "Descriere_articol_",
    "Val_Fact_Suma_Lei_",    "Val_Fact_Moneda_",  "Val_Fact_Curs_",      "Val_Fact_Rata_",
};
constexpr int kPeSlot = int(std::size(kColoaneSlot));

struct Articol_Scris {
    double pret = 0, valoare = 0, lei = 0;
    QString descriere;
};

std::vector<Articol_Scris> articoleScrise(const Valori_Citite &v)
{
    std::vector<Articol_Scris> out;
    out.reserve(v.articole.size());
    int i = 0;
    for (const Articol &a : v.articole) {
        ++i;
        Articol_Scris s;
        s.pret = numar(a.pret, QStringLiteral("Pretul articolului %1").arg(i), a.linieFisier);
        s.valoare = numar(a.valoare, QStringLiteral("Valoarea statistica a articolului %1").arg(i), a.linieFisier);
        s.lei = platform::roundHalfEven(v.rata * s.pret, 2);
        s.descriere = a.descriere.isEmpty() ? QStringLiteral(" ") : cutDescriere(a.descriere);
        out.push_back(std::move(s));
    }
    return out;
}

QString insertArticole()
{
    QString cols = QStringLiteral("ordonare, articol, Fisier_SAD");
    QString marks = QStringLiteral("?, ?, ?");
    for (int slot = 1; slot <= 3; ++slot)
        for (const char *c : kColoaneSlot) {
            cols += QStringLiteral(", ") + QLatin1String(c) + QString::number(slot);
            marks += QStringLiteral(", ?");
        }
    return QStringLiteral("INSERT INTO Articole_3 (") + cols + QStringLiteral(") VALUES (") + marks
           + QStringLiteral(")");
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A text that holds none of the boxes of a SAD's first page, or no article,
// is something else saved as text (a letter, a list, the wrong file): reading
// it would replace the DVV with an empty one.
void refuzaCeNuEsteSAD(const std::vector<Rand_Pozitie> &pozitii, const Valori_Citite &v, const QString &numeFisier)
{
    const bool casete = std::any_of(pozitii.begin(), pozitii.end(), [](const Rand_Pozitie &p) {
        return p.liniaInceput > 0 || p.liniaSfarsit > 0;
    });
    if (!pozitii.empty() && !casete)
        esec(Cod_Eroare::Nu_Este_SAD,
             QStringLiteral("Fisierul %1 nu este o declaratie SAD salvata ca text: in el nu se gaseste niciuna din "
                            "casetele primei pagini a declaratiei.")
                 .arg(numeFisier));
    if (v.articole.empty())
        esec(Cod_Eroare::Nu_Este_SAD,
             QStringLiteral("Fisierul %1 nu este o declaratie SAD salvata ca text: in el nu se gaseste niciun "
                            "articol (nicio linie cu \"Valoare statistica\" si \"Pret articol\").")
                 .arg(numeFisier));
}

QString preaMare(const QString &fisier, qint64 octeti)
{
    return QStringLiteral("Fisierul %1 are %2 octeti, mai mult decit cei %3 MB pe care ii poate avea un SAD "
                          "salvat ca text.")
        .arg(fisier, QString::number(octeti), QString::number(Marime_Maxima_SAD / (1024 * 1024)));
}

bool textBinar(const QByteArray &bytes)
{
    return bytes.contains('\0');
}

Rezultat_Import importa(platform::Connection &db, const QByteArray &continut, const QString &numeFisier,
                        const Setari_Import &setari, Progres *progres)
{
    if (continut.size() > Marime_Maxima_SAD)
        esec(Cod_Eroare::Memorie, preaMare(numeFisier, continut.size()));
    // A text saved from the PDF reader never holds NUL bytes; a file that does
    // is the PDF itself or some other document, and reading it as text would
    // only put its noise into the DVV.
    if (textBinar(continut))
        esec(Cod_Eroare::Acces_Fisier,
             continut.startsWith("%PDF")
                 ? QStringLiteral("Fisierul %1 este chiar documentul PDF, nu textul lui: deschideti-l cu "
                                  "programul de citit PDF si salvati-l ca text.")
                       .arg(numeFisier)
                 : QStringLiteral("Fisierul %1 nu este un fisier text (contine octeti nuli, NUL).").arg(numeFisier));

    platform::FixedWidthReader reader;
    if (!reader.readBytes(Text_Schema(numeFisier), numeFisier, continut, true))
        esec(Cod_Eroare::Acces_Fisier, reader.errorText());
    if (reader.columnCount() != 2)
        esec(Cod_Eroare::Acces_Fisier,
             QStringLiteral("Textul fisierului %1 nu a putut fi citit in doua coloane.").arg(numeFisier));
    Rezultat_Import rezultat;
    if (reader.rowCount() < 2) {
        rezultat.stare = Rezultat_Import::Stare::Prea_Putine_Linii;
        return rezultat;
    }

    std::vector<Rand_Pozitie> pozitii = citestePozitii(db);
    const Valori_Citite v = primaTrecere(reader, pozitii, setari, progres);
    refuzaCeNuEsteSAD(pozitii, v, numeFisier);
    const Rand_Pag1 pag1 = randPag1(db, v, pozitii, reader, numeFisier, setari);
    const std::vector<Articol_Scris> articole = articoleScrise(v);
    const Variant moneda = v.caseta22.empty() ? Variant::null() : Variant(v.caseta22[0]);

    // Every statement is prepared before the first write, so a table that
    // lacks a column fails here with the DVV still untouched.
    QString colsPag1, marksPag1;
    for (const auto &[index, value] : pag1.valori()) {
        colsPag1 += (colsPag1.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(pag1.info(index).nume);
        marksPag1 += marksPag1.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    platform::Statement insPag1 = db.prepare(QStringLiteral("INSERT INTO Pag_1 (%1) VALUES (%2)").arg(colsPag1, marksPag1));
    platform::Statement insArt = db.prepare(insertArticole());
    platform::Statement updPoz = db.prepare(
        QStringLiteral("UPDATE pozitii_text SET linia_inceput = ?, linia_sfarsit = ? WHERE rowid = ?"));

    platform::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Pag_1"));
    db.execute(QStringLiteral("DELETE FROM Articole_3"));
    db.execute(QStringLiteral("UPDATE pozitii_text SET linia_inceput=0, linia_sfarsit=0"));
    for (const Rand_Pozitie &p : pozitii) {
        if (p.liniaInceput == 0 && p.liniaSfarsit == 0)
            continue;
        updPoz.bind(1, p.liniaInceput);
        updPoz.bind(2, p.liniaSfarsit);
        updPoz.bindInteger(3, p.cheie);
        while (updPoz.step()) {
        }
        updPoz.reset();
    }

    int param = 1;
    for (const auto &[index, value] : pag1.valori())
        insPag1.bind(param++, value);
    while (insPag1.step()) {
    }
    insPag1.reset();

    Text_Pas pasArticol(QStringLiteral("Retin valorile pt articolul.......... "));
    const int n = int(articole.size());
    QString articol;
    for (int i = 1; i <= n; ++i) {
        if (progres)
            progres->Pas(pasArticol.cu(i), i * 100.0 / n);
        const int slot = (i - 1) % 3;   // 0, 1, 2
        if (slot == 0) {
            insArt.reset();
            insArt.bind(1, i);
            insArt.bind(3, numeFisier);
            articol.clear();
        }
        articol += QString::number(i) + QLatin1Char(';');
        const Articol_Scris &a = articole[std::size_t(i - 1)];
        const int base = 4 + slot * kPeSlot;
        insArt.bind(base + 0, a.pret);
        insArt.bind(base + 1, a.valoare);
        insArt.bind(base + 2, a.valoare);
        insArt.bind(base + 3, a.descriere);
        insArt.bind(base + 4, a.lei);
        insArt.bind(base + 5, moneda);
        insArt.bind(base + 6, v.rata);
        insArt.bind(base + 7, 1);
        if (slot == 2 || i == n) {
            insArt.bind(2, articol);
            while (insArt.step()) {
            }
        }
    }
    insArt.reset();
    tx.commit();

    rezultat.stare = Rezultat_Import::Stare::Scris;
    rezultat.articole = n;
    rezultat.file = (n + 2) / 3;
    return rezultat;
}

} // namespace

QString Text_Schema(const QString &numeFisier)
{
    return QLatin1Char('[') + numeFisier + QStringLiteral("]\r\n") + QStringLiteral("Format=FixedLength\r\n")
           + QStringLiteral("Col1=Coloana1 Text Width 90\r\n") + QStringLiteral("Col2=Coloana2 Text Width 90\r\n");
}

QString Text_Mesaj_Eroare(const Eroare_Import &eroare)
{
    return Mesaj_Eroare + QString::number(eroare.numar) + CRLF + eroare.descriere;
}

namespace {

QString negasit(const QString &shown) { return QStringLiteral("Fisierul %1 nu a fost gasit.").arg(shown); }

// A refusal of the database names its file and says why in words of ours; the
// statement that met it is nothing the declarant can act on.
QString motivBaza(const platform::DbError &e, const platform::Connection &db)
{
    if (e.reason().isEmpty() || db.path().isEmpty())
        return e.message();
    QString text = QStringLiteral("DVV-ul nu a putut fi scris in baza de date %1: %2.")
                       .arg(platform::displayPath(db.path()), e.reason());
    if (e.cause() == platform::DbError::Cause::Locked)
        text += QStringLiteral(" Inchideti programul care o foloseste si incercati din nou.");
    return text;
}

} // namespace

std::variant<QByteArray, Eroare_Import> Citeste_Fisier_SAD(const QString &cale)
{
    const QString shown = platform::displayPath(cale);
    const QFileInfo info(cale);
    if (!info.exists())
        return Eroare_Import{Cod_Eroare::Fisier_Negasit, negasit(shown)};
    if (!info.isFile())
        return Eroare_Import{Cod_Eroare::Acces_Fisier, QStringLiteral("%1 nu este un fisier.").arg(shown)};
    if (info.size() > Marime_Maxima_SAD)
        return Eroare_Import{Cod_Eroare::Memorie, preaMare(shown, info.size())};
    // Opened as a regular file or not at all: a FIFO swapped in since the
    // check would keep the import waiting for good.
    QFile file;
    if (!platform::RegularFile::open(file, cale)) {
        if (errno == platform::RegularFile::NotRegular || errno == EISDIR)
            return Eroare_Import{Cod_Eroare::Acces_Fisier, QStringLiteral("%1 nu este un fisier.").arg(shown)};
        if (!QFileInfo::exists(cale))
            return Eroare_Import{Cod_Eroare::Fisier_Negasit, negasit(shown)};
        return Eroare_Import{Cod_Eroare::Acces_Fisier,
                             QStringLiteral("Fisierul %1 nu poate fi deschis: %2.")
                                 .arg(shown, platform::TextFile::readFailureReason(cale, file))};
    }
    // A file that grew past the limit since the check is refused by the
    // import itself.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Eroare_Import{Cod_Eroare::Acces_Fisier,
                             QStringLiteral("Fisierul %1 nu poate fi citit: %2.")
                                 .arg(shown, platform::TextFile::readFailureReason(cale, file))};
    return bytes;
}

Rezultat_Import Importa_SAD(platform::Connection &db, const QByteArray &continut, const QString &numeFisier,
                            const Setari_Import &setari, Progres *progres)
{
    try {
        return importa(db, continut, numeFisier, setari, progres);
    } catch (const Esec &e) {
        return {Rezultat_Import::Stare::Esuat, e.eroare, 0, 0};
    } catch (const platform::DbError &e) {
        return {Rezultat_Import::Stare::Esuat, {Cod_Eroare::Baza_De_Date, motivBaza(e, db)}, 0, 0};
    } catch (const Eroare &e) {
        return {Rezultat_Import::Stare::Esuat, {e.numar(), e.descriere()}, 0, 0};
    } catch (const std::bad_alloc &) {
        return {Rezultat_Import::Stare::Esuat, {Cod_Eroare::Memorie, QStringLiteral("Memoria calculatorului nu ajunge pentru citirea fisierului.")}, 0, 0};
    } catch (const std::exception &e) {
        return {Rezultat_Import::Stare::Esuat,
                {Cod_Eroare::Baza_De_Date, QString::fromLocal8Bit(e.what())}, 0, 0};
    }
}

namespace {

Rezultat_Procedura raporteazaEsec(const Eroare_Import &eroare)
{
    Frm_bara_progres::Inchide();
    platform::Dialogs::msgBox(Text_Mesaj_Eroare(eroare), platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                              QStringLiteral("MESAJ"));
    return Rezultat_Procedura::Esuat;
}

} // namespace

Rezultat_Procedura Importa_SAD_Text(const QString &caleFisier)
{
    // Without date.mdb nothing is read, shown or saved: the user hears why.
    if (!Asigura_Conexiune_Principala())
        return Rezultat_Procedura::Neinceput;
    if (!Exista_Fisier(caleFisier)) {
        platform::Dialogs::msgBox(Mesaj_Selectati_Fisier, platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                                  QStringLiteral("EROARE"));
        return Rezultat_Procedura::Neinceput;
    }
    // The file check accepts a path in quotes (as a file manager copies it);
    // the reading takes the same file.
    QString cale = Fara_Ghilimele(caleFisier);
    const Setari_Import setari{Separator_Zecimal_Diferit, Semnatura, int(Declarant)};

    try {
        Frm_bara_progres *bara = Frm_bara_progres::Arata();
        bara->Pas(QStringLiteral("Se initializeaza ..."), 0);
        bara->Pas(QStringLiteral("Citesc datele ..."), 5);

        const QFileInfo info(cale);
        const QString folder = platform::displayPath(info.absolutePath());
        const QString numeFisier = info.fileName();
        Scrie_Setare(QStringLiteral("LastPath"),
                     folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));

        std::variant<QByteArray, Eroare_Import> citit = Citeste_Fisier_SAD(cale);
        if (const Eroare_Import *e = std::get_if<Eroare_Import>(&citit))
            return raporteazaEsec(*e);
        const Rezultat_Import r =
            Importa_SAD(Conexiune_Principala, std::get<QByteArray>(citit), numeFisier, setari, bara);
        switch (r.stare) {
        case Rezultat_Import::Stare::Scris:
            Frm_bara_progres::Inchide();
            return Rezultat_Procedura::Citit;
        case Rezultat_Import::Stare::Prea_Putine_Linii:
            platform::Dialogs::msgBox(Mesaj_Doar_O_Linie, platform::MsgButtons::Ok, platform::MsgIcon::None);
            Frm_bara_progres::Inchide();
            return Rezultat_Procedura::Neinceput;
        case Rezultat_Import::Stare::Esuat:
            return raporteazaEsec(r.eroare);
        }
    } catch (const platform::DbError &e) {
        return raporteazaEsec({Cod_Eroare::Baza_De_Date, motivBaza(e, Conexiune_Principala)});
    } catch (const Eroare &e) {
        return raporteazaEsec({e.numar(), e.descriere()});
    } catch (const std::exception &e) {
        return raporteazaEsec({Cod_Eroare::Baza_De_Date, QString::fromLocal8Bit(e.what())});
    }
    return Rezultat_Procedura::Esuat;
}

} // namespace sad_import
