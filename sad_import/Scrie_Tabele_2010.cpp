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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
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

// Ends the import from any depth: the functions below call it instead of returning an error, and
// the compiler knows that no code runs after it.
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

bool blanc(QChar c) { return c == u' ' || c == u'\t'; }

// Cuts blanks and tabs at both ends and nothing else; a text made only of them becomes empty.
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
    const QChar din = separatorDiferit ? u'.' : u',';
    const QChar in = separatorDiferit ? u',' : u'.';
    for (QChar &c : text)
        if (c == din)
            c = in;
    return text;
}

QString citat(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString cutDescriere(const QString &text)
{
    if (text.size() <= Lungime_Descriere)
        return text;
    // The limit counts UTF-16 units. If unit 255 is the first half of a pair, its second half
    // would be cut off, so 254 units are kept.
    qsizetype n = Lungime_Descriere;
    // Never leave half of a character outside the basic plane behind.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// ---- Searching the text without regard to case ------------------------------
//
// Every data line is searched for a dozen box headings, the fixed ones and the
// markers of pozitii_text, and the file has a line for every few dozen bytes:
// this is most of the import's own work. The text is folded a byte a
// character, a long stretch at a time, and each column of a line is searched
// for all the fixed headings it may hold at once, sixteen positions a step.

// The byte a character is searched as: the first character of its folded
// (lower-case) form when that is ASCII, otherwise 0x80. A heading whose folded
// form is all ASCII matches a text exactly where it matches these bytes (0x80
// is no ASCII character); any other heading is looked for in the folded text
// itself.
unsigned char octetPliat(char16_t u)
{
    if (u < 0x80)
        return static_cast<unsigned char>(u >= u'A' && u <= u'Z' ? u + 32 : u);
    const char16_t f = QChar(u).toCaseFolded().unicode();
    return static_cast<unsigned char>(f < 0x80 ? f : 0x80);
}

// Writes the bytes of `text` as octetPliat gives them, one for each character,
// so that a position in the bytes is the same position in the text.
void pliazaOcteti(QStringView text, unsigned char *out)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i inafara = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i inaintedeA = _mm_set1_epi8('A' - 1);
    const __m128i dupaZ = _mm_set1_epi8('Z' + 1);
    const __m128i mica = _mm_set1_epi8(0x20);
    for (; n - i >= 16; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(lo, hi), inafara), zero)) != 0xFFFF) {
            for (qsizetype k = i; k < i + 16; ++k)
                out[k] = octetPliat(s[k]);
            continue;
        }
        const __m128i bytes = _mm_packus_epi16(lo, hi);
        const __m128i majuscule = _mm_and_si128(_mm_cmpgt_epi8(bytes, inaintedeA), _mm_cmplt_epi8(bytes, dupaZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_add_epi8(bytes, _mm_and_si128(majuscule, mica)));
    }
#endif
    for (; i < n; ++i)
        out[i] = octetPliat(s[i]);
}

// The lower-case form of a text, one character for each character.
QString pliaza(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const QChar c : text)
        *d++ = c.unicode() < 0x80 ? QChar(octetPliat(c.unicode())) : c.toCaseFolded();
    return out;
}

// Where the n bytes of m (n >= 1) first stand in t, starting at a position
// from 0 to `to` - n, and `potrivire` accepts the position; -1 when nowhere.
// t has 16 readable bytes after `to`. The first and the last byte of m are
// looked for together, so that a byte the headings share with nearly every
// line (a blank, a digit) seldom leads to a comparison.
template <typename Potrivire>
qsizetype cautaOcteti(const unsigned char *t, qsizetype to, const unsigned char *m, qsizetype n,
                      Potrivire &&potrivire)
{
    const qsizetype ultim = to - n;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i primul = _mm_set1_epi8(static_cast<char>(m[0]));
    const __m128i ultimul = _mm_set1_epi8(static_cast<char>(m[n - 1]));
    for (; i <= ultim; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + n - 1));
        auto gasite = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, primul), _mm_cmpeq_epi8(b, ultimul))));
        if (ultim - i < 15)
            gasite &= (2u << (ultim - i)) - 1;
        for (; gasite; gasite &= gasite - 1) {
            const qsizetype p = i + std::countr_zero(gasite);
            if (std::memcmp(t + p + 1, m + 1, std::size_t(n - 1)) == 0 && potrivire(p))
                return p;
        }
    }
#else
    for (; i <= ultim; ++i)
        if (t[i] == m[0] && std::memcmp(t + i + 1, m + 1, std::size_t(n - 1)) == 0 && potrivire(i))
            return i;
#endif
    return -1;
}

// A heading to look for: without regard to case, or (exact) in the case given.
class Cautare {
public:
    explicit Cautare(const QString &text, bool exact = false)
        : brut_(text), pliat_(pliaza(text)), exact_(exact)
    {
        octeti_.resize(std::size_t(pliat_.size()));
        pliazaOcteti(pliat_, octeti_.data());
        ascii_ = std::none_of(octeti_.begin(), octeti_.end(), [](unsigned char b) { return b == 0x80; });
    }
    // Where the heading first stands in `text`, whose folded bytes are
    // `octeti` (16 readable bytes after them), or -1.
    qsizetype in(QStringView text, const unsigned char *octeti) const
    {
        const qsizetype n = size();
        if (n == 0)
            return 0;
        if (text.size() < n)
            return -1;
        if (!ascii_)
            return pliaza(text).indexOf(QStringView(pliat_));
        return cautaOcteti(octeti, text.size(), octeti_.data(), n,
                           [&](qsizetype p) { return exactLa(text.data() + p); });
    }
    qsizetype size() const { return pliat_.size(); }
    bool ascii() const { return ascii_; }
    const unsigned char *octeti() const { return octeti_.data(); }
    // Whether the characters at `text`, whose folded bytes are the heading's,
    // are the heading in the case given, when that is asked.
    bool exactLa(const QChar *text) const
    {
        return !exact_ || QStringView(text, pliat_.size()) == QStringView(brut_);
    }

private:
    QString brut_;
    QString pliat_;
    std::vector<unsigned char> octeti_;
    bool exact_ = false;
    bool ascii_ = true;
};

// The folded bytes of n characters that were each decoded from one byte:
// `bytes` are those bytes, `text` the characters. A byte below 0x80 is its
// character; the others are folded from the characters they became.
void pliazaOctetiSimple(const unsigned char *bytes, const char16_t *text, qsizetype n, unsigned char *out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i inaintedeA = _mm_set1_epi8('A' - 1);
    const __m128i dupaZ = _mm_set1_epi8('Z' + 1);
    const __m128i mica = _mm_set1_epi8(0x20);
    for (; n - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        if (_mm_movemask_epi8(v) != 0) {
            for (qsizetype k = i; k < i + 16; ++k)
                out[k] = octetPliat(text[k]);
            continue;
        }
        const __m128i majuscule = _mm_and_si128(_mm_cmpgt_epi8(v, inaintedeA), _mm_cmplt_epi8(v, dupaZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_add_epi8(v, _mm_and_si128(majuscule, mica)));
    }
#endif
    for (; i < n; ++i)
        out[i] = octetPliat(text[i]);
}

// The text of the file folded a byte a character, a stretch of lines at a time
// in one long loop (a column at a time costs a call and a pass over what was
// just written for every column). Asked for stretches in the order of the text.
class Text_Pliat {
public:
    static constexpr qsizetype Bucata = 1 << 16;
    // Bytes kept readable after the stretch, so that a search may look at
    // sixteen positions at a time near its end, for a heading of up to this
    // many bytes.
    static constexpr qsizetype Dupa = 48;

    // `simple`: when every character of the text was decoded from one byte,
    // those bytes (half as many to go through as the characters); else null.
    Text_Pliat(QStringView text, const unsigned char *simple) : text_(text), simple_(simple) {}

    // Makes the characters from `from` to `to` part of the stretch: a stretch
    // that does not hold them gives way to one that starts at `from`.
    void acopera(qsizetype from, qsizetype to)
    {
        if (from >= start_ && to <= end_)
            return;
        start_ = from;
        end_ = std::min(text_.size(), from + std::max(Bucata, to - from));
        const qsizetype n = end_ - start_;
        if (octeti_.size() < std::size_t(n + Dupa + 16))
            octeti_.resize(std::size_t(n + Dupa + 16), 0x80);
        if (simple_)
            pliazaOctetiSimple(simple_ + start_, reinterpret_cast<const char16_t *>(text_.data()) + start_, n,
                               octeti_.data());
        else
            pliazaOcteti(text_.sliced(start_, n), octeti_.data());
    }
    const unsigned char *octeti(qsizetype pos) const { return octeti_.data() + (pos - start_); }

private:
    QStringView text_;
    const unsigned char *simple_;
    std::vector<unsigned char> octeti_;
    qsizetype start_ = 0, end_ = 0;
};

// N headings of ASCII bytes (at most Text_Pliat::Dupa of them) looked for in
// one run of folded bytes at once: sixteen positions a step are tried for the
// first and the last byte of every heading, and only a position where some
// heading's two bytes stand is compared. Each heading gets its first position
// in the run (as Cautare::in gives it), or -1.
template <int N>
class Cautari {
public:
    explicit Cautari(std::array<const Cautare *, N> titluri) : titluri_(titluri)
    {
        for (int h = 0; h < N; ++h) {
            const Cautare &c = *titluri_[std::size_t(h)];
            Q_ASSERT(c.ascii() && c.size() >= 1 && c.size() <= Text_Pliat::Dupa);
            dupa_[h] = c.size() - 1;
#if defined(__SSE2__)
            primul_[h] = _mm_set1_epi8(static_cast<char>(c.octeti()[0]));
            ultimul_[h] = _mm_set1_epi8(static_cast<char>(c.octeti()[c.size() - 1]));
#endif
        }
    }

    // `text` is the run as it stands (for the headings asked in the case
    // given), `t` its folded bytes; `pozitii` holds -1 for each heading.
    // false when none of them stands there.
    bool cauta(QStringView text, const unsigned char *t, std::array<qsizetype, N> &pozitii) const
    {
        const qsizetype n = text.size();
        int ramase = N;
        const auto incearca = [&](qsizetype p) {
            for (int h = 0; h < N; ++h) {
                const Cautare &c = *titluri_[std::size_t(h)];
                if (pozitii[std::size_t(h)] < 0 && p + c.size() <= n && t[p] == c.octeti()[0]
                    && t[p + dupa_[h]] == c.octeti()[dupa_[h]]
                    && std::memcmp(t + p, c.octeti(), std::size_t(c.size())) == 0 && c.exactLa(text.data() + p)) {
                    pozitii[std::size_t(h)] = p;
                    --ramase;
                }
            }
        };
        qsizetype i = 0;
#if defined(__SSE2__)
        // Bytes after the run are read, but a position there is never taken.
        for (; i < n && ramase > 0; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
            __m128i oricare = _mm_setzero_si128();
#pragma GCC unroll 8
            for (int h = 0; h < N; ++h) {
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + dupa_[h]));
                const __m128i aici = _mm_and_si128(_mm_cmpeq_epi8(a, primul_[h]), _mm_cmpeq_epi8(b, ultimul_[h]));
                oricare = _mm_or_si128(oricare, aici);
            }
            auto gasite = unsigned(_mm_movemask_epi8(oricare));
            if (n - i < 16)
                gasite &= (1u << (n - i)) - 1;
            for (; gasite; gasite &= gasite - 1)
                incearca(i + std::countr_zero(gasite));
        }
#else
        for (; i < n && ramase > 0; ++i)
            incearca(i);
#endif
        return ramase < N;
    }

private:
    std::array<const Cautare *, N> titluri_;
    qsizetype dupa_[N] = {};
#if defined(__SSE2__)
    __m128i primul_[N] = {}, ultimul_[N] = {};
#endif
};

// ---- What the first pass reads ----------------------------------------------

struct Rand_Pozitie {
    long long cheie = 0;
    int nrField = 0;
    std::optional<Cautare> inceput;   // nullopt: a marker without value, never found
    std::optional<Cautare> sfarsit;
    QString camp;
    Variant id;
    int liniaInceput = 0;
    int liniaSfarsit = 0;
};

// An article as the first pass leaves it. A text of 16 MB may hold half a
// million article lines, so an article keeps its numbers and where its
// description stands in the text, not texts of its own.
struct Articol {
    double pret = 0, valoare = 0;
    int randDescriere = -1;       // the data line (from 0) of its description; -1: none
    int pozitieDescriere = 0;     // where the description starts in that line's text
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
    // The first article whose price or statistical value is no number. It is
    // reported where the articles are written, after every check of the
    // first page, as when the numbers were read there.
    std::optional<Eroare_Import> eroareArticol;
};

std::optional<Cautare> marker(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return Cautare(v.text());
}

Rand_Pozitie randPozitie(long long cheie, const Variant &nr, const Variant &inceput, const Variant &sfarsit,
                         const Variant &camp)
{
    Rand_Pozitie r;
    // The key of a marker row is also its number in the processing order.
    r.cheie = cheie;
    r.id = Variant(r.cheie);
    // The column of the text line is chosen by its index: only 0 and 1 exist.
    if (!nr.isNumber() || (nr.number() != 0.0 && nr.number() != 1.0))
        esec(3265, QStringLiteral("Randul %1 al tabelei pozitii_text din baza de date a DVV-ului cere "
                                  "coloana %2 a textului (NrField); textul are doar coloanele 0 si 1.")
                       .arg(r.id.text(), nr.isNull() ? QStringLiteral("necompletata") : nr.text()));
    r.nrField = int(nr.number());
    r.inceput = marker(inceput);
    r.sfarsit = marker(sfarsit);
    r.camp = camp.text();
    return r;
}

const QString Interogare_Pozitii = QStringLiteral("SELECT * FROM pozitii_text ORDER BY id");

// The rows as the record set of the query reads them, for a table of the
// delivered shape (its key `id`, the four columns the import reads), with two
// statements: a record set takes several to open, more than the six rows
// cost. nullopt for a table of any other shape, or a statement that fails
// but for a database locked by another program, which the record set would
// only wait for a second time.
std::optional<std::vector<Rand_Pozitie>> pozitiiDirect(platform::Connection &db)
{
    try {
        int chei = 0;
        bool cheieId = false;
        platform::Statement coloane =
            db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info('pozitii_text')"));
        while (coloane.step()) {
            if (coloane.value(2).number() == 0)
                continue;
            ++chei;
            cheieId = coloane.value(0).text().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0
                      && coloane.value(1).text().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        if (chei != 1 || !cheieId)
            return std::nullopt;
        platform::Statement st = db.prepare(Interogare_Pozitii);
        const auto index = [&](const char *nume) {
            for (int c = 0; c < st.columnCount(); ++c)
                if (st.columnName(c).compare(QLatin1String(nume), Qt::CaseInsensitive) == 0)
                    return c;
            return -1;
        };
        const int id = index("id"), nr = index("NrField"), inceput = index("str_inceput"),
                  sfarsit = index("str_sfarsit"), camp = index("camp");
        if (id < 0 || nr < 0 || inceput < 0 || sfarsit < 0 || camp < 0)
            return std::nullopt;
        std::vector<Rand_Pozitie> randuri;
        while (st.step())
            randuri.push_back(randPozitie(static_cast<long long>(st.value(id).number()), st.value(nr),
                                          st.value(inceput), st.value(sfarsit), st.value(camp)));
        return randuri;
    } catch (const platform::DbError &e) {
        if (e.cause() == platform::DbError::Cause::Locked)
            throw;
        return std::nullopt;
    }
}

std::vector<Rand_Pozitie> citestePozitii(platform::Connection &db)
{
    if (std::optional<std::vector<Rand_Pozitie>> randuri = pozitiiDirect(db))
        return *std::move(randuri);
    std::vector<Rand_Pozitie> randuri;
    platform::Recordset rs = db.query(Interogare_Pozitii);
    for (; !rs.eof(); rs.moveNext())
        randuri.push_back(randPozitie(rs.key().value_or(0), rs.field(QStringLiteral("NrField")),
                                      rs.field(QStringLiteral("str_inceput")), rs.field(QStringLiteral("str_sfarsit")),
                                      rs.field(QStringLiteral("camp"))));
    return randuri;
}

// The part of the line text (c1 followed directly by c2) from `position`, at
// most `length` characters of it (all with -1), without the blanks at its
// ends: where it starts and ends in the line text.
std::pair<qsizetype, qsizetype> dupa(QStringView c1, QStringView c2, qsizetype position, qsizetype length)
{
    const qsizetype total = c1.size() + c2.size();
    qsizetype b = position, e = length < 0 ? total : qMin(total, position + length);
    const auto at = [&](qsizetype i) { return i < c1.size() ? c1[i] : c2[i - c1.size()]; };
    while (b < e && blanc(at(b)))
        ++b;
    while (e > b && blanc(at(e - 1)))
        --e;
    return {b, e};
}

QString textDupa(QStringView c1, QStringView c2, qsizetype position, qsizetype length)
{
    const auto [b, e] = dupa(c1, c2, position, length);
    if (e <= c1.size())
        return c1.sliced(b, e - b).toString();
    if (b >= c1.size())
        return c2.sliced(b - c1.size(), e - b).toString();
    QString text = c1.sliced(b).toString();
    text.append(c2.first(e - c1.size()));
    return text;
}

// The description of an article as it is stored, in UTF-8: the text gives
// it, cut to its first Lungime_Descriere characters, or " " when there is none.
QByteArray descriereScrisa(const platform::FixedWidthReader &reader, const Articol &a)
{
    if (a.randDescriere < 0)
        return QByteArrayLiteral(" ");
    QStringView c[2];
    reader.cells(a.randDescriere, c);
    const auto [b, e] = dupa(c[0], c[1], a.pozitieDescriere, -1);
    if (b == e)
        return QByteArrayLiteral(" ");
    // Most descriptions stand in one column: cut where they stand, without a copy.
    if (e > c[0].size() && b < c[0].size())
        return cutDescriere(textDupa(c[0], c[1], a.pozitieDescriere, -1)).toUtf8();
    QStringView d = e <= c[0].size() ? c[0].sliced(b, e - b) : c[1].sliced(b - c[0].size(), e - b);
    if (d.size() > Lungime_Descriere)
        d = d.first(d.at(Lungime_Descriere - 1).isHighSurrogate() ? Lungime_Descriere - 1 : Lungime_Descriere);
    return d.toUtf8();
}

// The code after "Nr." in a box heading's column, when the column holds
// "Nr." exactly once; otherwise the code stays as it was.
void codDupaNr(QStringView coloana, QString &cod)
{
    const QLatin1StringView nr("Nr.");
    const qsizetype p = coloana.indexOf(nr);
    if (p >= 0 && coloana.indexOf(nr, p + nr.size()) < 0)
        cod = taie(coloana.sliced(p + nr.size()));
}

std::optional<double> numarCitit(const QString &text)
{
    const std::optional<double> n = platform::regionalNumber(text);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

Eroare_Import nuEsteNumar(const QString &text, const QString &ceEste, int linieFisier)
{
    return {Cod_Eroare::Tip_Nepotrivit,
            text.isEmpty()
                ? QStringLiteral("%1 (linia %2 a fisierului) lipseste.").arg(ceEste, QString::number(linieFisier))
                : QStringLiteral("%1 (linia %2 a fisierului) nu este un numar: %3.")
                      .arg(ceEste, QString::number(linieFisier), citat(text))};
}

double numar(const QString &text, const QString &ceEste, int linieFisier)
{
    const std::optional<double> n = numarCitit(text);
    if (!n)
        throw Esec{nuEsteNumar(text, ceEste, linieFisier)};
    return *n;
}

// The headings the pass looks for. Every line is searched for all but two,
// Descriere and Valoare statistica, which are looked for only on a line that
// holds Cod T.Dest or Pret articol.
enum Titlu { N380, N325, Caseta22, Caseta14, Caseta8, CodTDest, Descriere, ValoareStatistica, PretArticol, Titluri };

const Cautare &titlu(Titlu t)
{
    static const Cautare toate[Titluri] = {
        Cautare(QStringLiteral("N380")),
        Cautare(QStringLiteral("N325")),
        Cautare(QStringLiteral("22 Moneda si valoarea total factura")),
        Cautare(QStringLiteral("14 Declarant / Reprezentan"), true),
        Cautare(QStringLiteral("8 Destinatar"), true),
        Cautare(QStringLiteral("Cod T.Dest")),
        Cautare(QStringLiteral("Descriere")),
        Cautare(QStringLiteral("Valoare statistica")),
        Cautare(QStringLiteral("Pret articol")),
    };
    return toate[t];
}

// What every line's Coloana1 and Coloana2 are searched for, in that order.
constexpr std::array<Titlu, 4> In_Coloana1{Caseta14, Caseta8, CodTDest, PretArticol};
constexpr std::array<Titlu, 5> In_Coloana2{N380, N325, Caseta22, CodTDest, PretArticol};

// Where each heading stands in In_Coloana1 or In_Coloana2; -1 for none.
template <std::size_t N>
constexpr std::array<int, Titluri> locuri(const std::array<Titlu, N> &in)
{
    std::array<int, Titluri> loc{};
    loc.fill(-1);
    for (std::size_t i = 0; i < N; ++i)
        loc[in[i]] = int(i);
    return loc;
}
constexpr std::array<int, Titluri> Loc_In_Coloana1 = locuri(In_Coloana1);
constexpr std::array<int, Titluri> Loc_In_Coloana2 = locuri(In_Coloana2);

template <std::size_t N>
std::array<const Cautare *, N> titlurile(const std::array<Titlu, N> &t)
{
    std::array<const Cautare *, N> c{};
    for (std::size_t i = 0; i < N; ++i)
        c[i] = &titlu(t[i]);
    return c;
}

// For the headings searched in the line text (Coloana1 followed directly by
// Coloana2), CodTDest to PretArticol, the pairs of bytes that stand next to
// each other in them: only a line whose Coloana1 ends and whose Coloana2
// begins with such a pair may hold one across the two columns. A bit for each
// of those headings (from CodTDest), by the pair.
struct Perechi {
    std::vector<quint8> biti = std::vector<quint8>(256 * 256);
    Perechi()
    {
        for (int t = CodTDest; t <= PretArticol; ++t) {
            const Cautare &c = titlu(Titlu(t));
            for (qsizetype k = 1; k < c.size(); ++k)
                biti[std::size_t(c.octeti()[k - 1]) << 8 | c.octeti()[k]] |= quint8(1u << (t - CodTDest));
        }
    }
};

// One data line as the steps of the pass see it: its two columns, where they
// stand in the text, and the folded stretch of text that holds them.
// Positions in the line text count Coloana1 from 0 and go on into Coloana2.
class Linie {
public:
    Linie(const platform::FixedWidthReader &reader, const unsigned char *simple)
        : reader_(reader), text_(reader.text()), pliat_(text_, simple)
    {
    }

    // Reads the line and searches it for the headings every line is searched
    // for; false for a blank line, which holds no heading.
    bool incarca(int rand)
    {
        static const Cautari<4> in1(titlurile(In_Coloana1));
        static const Cautari<5> in2(titlurile(In_Coloana2));
        static const Perechi perechi;
        QStringView coloane[2];
        reader_.cells(rand, coloane);
        c1 = coloane[0];
        c2 = coloane[1];
        are1 = !c1.isEmpty();
        are2 = !c2.isEmpty();
        n1 = c1.size();
        peste_ = 0;
        titluri_ = false;
        if (!are1 && !are2)
            return false;
        b1 = are1 ? c1.data() - text_.data() : 0;
        b2 = are2 ? c2.data() - text_.data() : 0;
        pliat_.acopera(are1 ? b1 : b2, are2 ? b2 + c2.size() : b1 + n1);
        gasit1_.fill(-1);
        gasit2_.fill(-1);
        altele1_.fill(NeCautat);
        altele2_.fill(NeCautat);
        if (are1)
            titluri_ = in1.cauta(c1, pliat_.octeti(b1), gasit1_);
        if (are2)
            titluri_ = in2.cauta(c2, pliat_.octeti(b2), gasit2_) || titluri_;
        if (are1 && are2)
            peste_ = perechi.biti[std::size_t(*pliat_.octeti(b1 + n1 - 1)) << 8 | *pliat_.octeti(b2)];
        titluri_ = titluri_ || peste_ != 0;
        return true;
    }
    // Whether any of the headings every line is searched for may stand in the
    // line; without one, nothing but the markers of pozitii_text is looked for.
    bool areTitluri() const { return titluri_; }

    // Where heading t stands in Coloana1, in Coloana2 (counted from its
    // start), in the line text; -1 when it does not.
    qsizetype in1(Titlu t) const { return in(t, Loc_In_Coloana1, gasit1_, altele1_, c1, b1); }
    qsizetype in2(Titlu t) const { return in(t, Loc_In_Coloana2, gasit2_, altele2_, c2, b2); }
    qsizetype inLinie(Titlu t) const
    {
        if (const qsizetype p = in1(t); p >= 0)
            return p;
        if (t >= CodTDest && (peste_ & (1u << (t - CodTDest)))) {
            // Across the columns: its first k bytes end Coloana1, the rest begin Coloana2.
            const Cautare &c = titlu(t);
            const qsizetype m = c.size();
            for (qsizetype k = std::min(m - 1, n1); k >= std::max<qsizetype>(1, m - c2.size()); --k)
                if (std::memcmp(pliat_.octeti(b1 + n1 - k), c.octeti(), std::size_t(k)) == 0
                    && std::memcmp(pliat_.octeti(b2), c.octeti() + k, std::size_t(m - k)) == 0)
                    return n1 - k;
        }
        const qsizetype p = in2(t);
        return p < 0 ? -1 : n1 + p;
    }
    // A pozitii_text marker in the column `nrField` chooses (which holds text).
    bool inColoana(const Cautare &c, int nrField) const
    {
        return nrField == 0 ? c.in(c1, pliat_.octeti(b1)) >= 0 : c.in(c2, pliat_.octeti(b2)) >= 0;
    }
    // The line text from `position`, at most `length` characters of it, trimmed.
    QString textDupa(qsizetype position, qsizetype length = -1) const
    {
        return sad_import::textDupa(c1, c2, position, length);
    }

    bool are1 = false, are2 = false;   // whether each column holds any text
    QStringView c1, c2;                // the columns as the reader cut them
    qsizetype n1 = 0;                  // where Coloana2 starts in the line text
    qsizetype b1 = 0, b2 = 0;          // where each column starts in the text

private:
    // A heading the column was searched for with the others, or one looked
    // for the first time it is asked (Descriere, Valoare statistica).
    template <std::size_t N>
    qsizetype in(Titlu t, const std::array<int, Titluri> &loc, const std::array<qsizetype, N> &gasit,
                 std::array<qsizetype, 2> &altele, QStringView coloana, qsizetype b) const
    {
        if (const int i = loc[t]; i >= 0)
            return gasit[std::size_t(i)];
        Q_ASSERT(t == Descriere || t == ValoareStatistica);
        qsizetype &p = altele[t - Descriere];
        if (p == NeCautat)
            p = coloana.isEmpty() ? -1 : titlu(t).in(coloana, pliat_.octeti(b));
        return p;
    }

    const platform::FixedWidthReader &reader_;
    const QStringView text_;
    Text_Pliat pliat_;
    // Where the headings of In_Coloana1 and In_Coloana2 stand in their
    // columns, and Descriere and Valoare statistica once looked for.
    static constexpr qsizetype NeCautat = -2;
    std::array<qsizetype, In_Coloana1.size()> gasit1_{};
    std::array<qsizetype, In_Coloana2.size()> gasit2_{};
    mutable std::array<qsizetype, 2> altele1_{}, altele2_{};
    unsigned peste_ = 0;   // the headings that may stand across the columns
    bool titluri_ = false;
};

// The bytes the text was decoded from, when every character was decoded from
// one of them (ASCII, Windows-1250): as many characters as bytes, or as many
// as the bytes after a UTF-8 byte order mark; otherwise null.
const unsigned char *octetiSimple(const QByteArray &continut, QStringView text)
{
    const auto *b = reinterpret_cast<const unsigned char *>(continut.constData());
    if (text.size() == continut.size())
        return b;
    if (continut.startsWith("\xEF\xBB\xBF") && text.size() == continut.size() - 3)
        return b + 3;
    return nullptr;
}

Valori_Citite primaTrecere(const platform::FixedWidthReader &reader, const QByteArray &continut,
                           std::vector<Rand_Pozitie> &pozitii, const Setari_Import &setari, Progres *progres)
{
    const QString pasCitire = QStringLiteral("Se citesc datele .......... ");

    Valori_Citite v;
    int randDescriere = -1, pozitieDescriere = 0;
    bool caseta22Luata = false;
    const int n = reader.rowCount();
    // The markers of pozitii_text not found yet, start before end of each row.
    struct Marcaj {
        Rand_Pozitie *rand;
        bool sfarsit;
    };
    std::vector<Marcaj> deCautat;
    for (Rand_Pozitie &r : pozitii) {
        if (r.inceput)
            deCautat.push_back({&r, false});
        if (r.sfarsit)
            deCautat.push_back({&r, true});
    }
    Linie L(reader, octetiSimple(continut, reader.text()));

    for (int i = 0; i < n; ++i) {
        int k = i + 1;
        if (!L.incarca(i)) {
            if (progres)
                progres->Pas_Numarat(pasCitire, k, k * 50.0 / n);
            continue;
        }

        // A marker found is not looked for again: after the first page there
        // is none left to look for.
        for (std::size_t m = 0; m < deCautat.size();) {
            Rand_Pozitie &r = *deCautat[m].rand;
            const Cautare &c = deCautat[m].sfarsit ? *r.sfarsit : *r.inceput;
            if (!(r.nrField == 0 ? L.are1 : L.are2) || !L.inColoana(c, r.nrField)) {
                ++m;
                continue;
            }
            // Each marker keeps the first line it stands on; the file's line
            // numbers count the header as line 1.
            (deCautat[m].sfarsit ? r.liniaSfarsit : r.liniaInceput) = k + 1;
            deCautat.erase(deCautat.begin() + std::ptrdiff_t(m));
        }

        if (L.areTitluri()) {
            if (const qsizetype p = L.in2(N380); p >= 0)
                v.factura = taie(L.c2.sliced(p + titlu(N380).size()));
            if (const qsizetype p = L.in2(N325); p >= 0)
                v.factura = taie(L.c2.sliced(p + titlu(N325).size()));
            if (L.in1(Caseta14) >= 0)
                codDupaNr(L.c1, v.reprezentantCF);
            if (L.in1(Caseta8) >= 0)
                codDupaNr(L.c1, v.codFiscal);

            if (L.in2(Caseta22) >= 0) {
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
                // What follows looks at the line reached, that of the box's values.
                k = i + 1;
                L.incarca(i);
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

            if (L.inLinie(CodTDest) >= 0) {
                const qsizetype p = L.inLinie(Descriere);
                if (p >= 0) {
                    randDescriere = i;
                    pozitieDescriere = int(p + titlu(Descriere).size());
                }
            }
            const qsizetype pPret = L.inLinie(PretArticol);
            if (pPret >= 0 && L.inLinie(ValoareStatistica) >= 0) {
                Articol a;
                const qsizetype pValoare = L.in1(ValoareStatistica);
                // The value stands in the left-hand column; a heading that only the
                // right-hand column holds leaves it empty, and it fails as no number.
                QString valoare;
                if (pValoare >= 0)
                    valoare = taie(L.c1.sliced(pValoare + titlu(ValoareStatistica).size()).left(Latime_Valoare));
                QString pret = L.textDupa(pPret + titlu(PretArticol).size(), Latime_Valoare);
                valoare = rescrieSeparator(std::move(valoare), setari.Separator_Zecimal_Diferit);
                pret = rescrieSeparator(std::move(pret), setari.Separator_Zecimal_Diferit);
                a.randDescriere = randDescriere;
                a.pozitieDescriere = pozitieDescriere;
                a.linieFisier = k + 1;
                if (!v.eroareArticol) {
                    const int nr = int(v.articole.size()) + 1;
                    const std::optional<double> pretCitit = numarCitit(pret);
                    const std::optional<double> valoareCitita = numarCitit(valoare);
                    if (!pretCitit)
                        v.eroareArticol =
                            nuEsteNumar(pret, QStringLiteral("Pretul articolului %1").arg(nr), a.linieFisier);
                    else if (!valoareCitita)
                        v.eroareArticol = nuEsteNumar(
                            valoare, QStringLiteral("Valoarea statistica a articolului %1").arg(nr), a.linieFisier);
                    else {
                        a.pret = *pretCitit;
                        a.valoare = *valoareCitita;
                    }
                }
                v.articole.push_back(a);
            }
        }

        if (progres)
            progres->Pas_Numarat(pasCitire, k, k * 50.0 / n);
    }
    return v;
}

// ---- The rows to write --------------------------------------------------------

struct Coloana_Pag1 {
    QString nume;      // as the table names it
    bool numerica = false;
};

// The lines of the file, first and last, that a box's text stands on; 0 when
// it did not come from the file's lines.
struct Linii {
    int prima = 0, ultima = 0;
};

// Characters as the user counts them: a pair of surrogates is one.
qsizetype numarCaractere(QStringView text)
{
    qsizetype perechi = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        perechi += text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
    return text.size() - perechi;
}

bool gol(const QString &text) { return text.isEmpty() || text == QLatin1String(" "); }

// The box of the first page that a column of Pag_1 fills, as the first-page
// editor labels it; a column that no box shows goes by its own name.
QString numeCaseta(const QString &coloana)
{
    static const std::pair<const char *, const char *> casete[] = {
        {"Vinzator_Nume_Adresa", "1. VINZATOR"},
        {"Cumparator_Nume_Adresa", "2. a) CUMPARATOR"},
        {"Reprezentant_Nume_Adresa", "2. b) REPREZENTANT"},
        {"Conditia_Livrare", "3. Conditia de livrare"},
        {"Numar_Data_Factura", "4. Numarul si data facturilor"},
        {"Numar_Data_Contract", "5. Numarul si data contractului"},
        {"Locul_Intocmirii", "10. b) Locul intocmirii si data intocmirii"},
        {"Semnatura", "Semnatura (Nume si prenume)"},
    };
    for (const auto &[nume, eticheta] : casete)
        if (coloana.compare(QLatin1String(nume), Qt::CaseInsensitive) == 0)
            return QLatin1String(eticheta);
    return coloana;
}

QString casetaPreaMare(const QString &coloana, Linii linii)
{
    const QString limita = QString::number(Lungime_Maxima_Caseta);
    const QString din = linii.prima > 0 ? QStringLiteral(" din liniile %1 - %2 ale fisierului")
                                              .arg(QString::number(linii.prima), QString::number(linii.ultima))
                                        : QString();
    return QStringLiteral("Caseta %1 a primei pagini ar primi%2 mai mult de %3 de caractere; o caseta poate avea "
                          "cel mult %3.")
        .arg(citat(numeCaseta(coloana)), din, limita);
}

// The first-page row, column by column, in the order the values were set.
class Rand_Pag1 {
public:
    explicit Rand_Pag1(std::vector<Coloana_Pag1> coloane) : coloane_(std::move(coloane)), linii_(coloane_.size()) {}

    // The table's column of that name without regard to case; -1 when none.
    int coloana(const QString &nume) const
    {
        for (int i = 0; i < int(coloane_.size()); ++i)
            if (coloane_[std::size_t(i)].nume.compare(nume, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // A text longer than a box holds is refused; `linii` are the lines of the
    // file it came from, for the message (kept for the later changes of the
    // same box).
    void seteaza(const QString &nume, const Variant &valoare, Linii linii = {})
    {
        const int c = coloana(nume);
        if (c < 0)
            esec(Cod_Eroare::Baza_De_Date,
                 QStringLiteral("Tabela Pag_1 din baza de date a DVV-ului nu are coloana %1.").arg(citat(nume)));
        if (linii.prima > 0)
            linii_[std::size_t(c)] = linii;
        if (valoare.isText() && numarCaractere(valoare.text()) > Lungime_Maxima_Caseta)
            esec(Cod_Eroare::Caseta_Prea_Mare, casetaPreaMare(coloane_[std::size_t(c)].nume, linii_[std::size_t(c)]));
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
    std::vector<Linii> linii_;   // by column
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
        const int col = r.coloana(p.camp);
        if (col < 0)
            esec(3265, QStringLiteral("Randul %1 al tabelei pozitii_text din baza de date a DVV-ului trimite "
                                      "textul in %2, care nu este o coloana a tabelei Pag_1.")
                           .arg(p.id.text(), citat(p.camp)));
        QString text;
        Linii linii;
        if (p.liniaInceput > 0 && p.liniaSfarsit > 1) {
            linii = {p.liniaInceput + 2, p.liniaSfarsit - 1};
            qsizetype caractere = 0;
            for (int d = p.liniaInceput + 1; d <= p.liniaSfarsit - 2; ++d) {
                if (d < 1 || d > reader.rowCount())
                    continue;
                const QStringView c = reader.cell(d - 1, p.nrField);
                if (c.isEmpty())
                    continue;
                if (gol(text)) {
                    text = taie(c);
                    caractere = numarCaractere(text);
                } else {
                    const QString t = taie(c);
                    text += CRLF + t;
                    caractere += 2 + numarCaractere(t);
                }
                // Markers found far apart would make a box of the whole file:
                // it is refused before it grows past what a box holds.
                if (caractere > Lungime_Maxima_Caseta)
                    esec(Cod_Eroare::Caseta_Prea_Mare, casetaPreaMare(r.info(col).nume, linii));
            }
        }
        if (r.info(col).numerica) {
            const std::optional<double> n = platform::regionalNumber(text);
            if (!n)
                esec(Cod_Eroare::Tip_Nepotrivit,
                     QStringLiteral("Randul %1 al tabelei pozitii_text trimite textul %2 in coloana de numere "
                                    "%3 a tabelei Pag_1.")
                         .arg(p.id.text(), citat(text), r.info(col).nume));
            r.seteaza(p.camp, *n, linii);
        } else {
            r.seteaza(p.camp, text, linii);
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
// The binds base + 0 to base + 7 in importa follow the order of this table. A column added or
// moved here needs the same change there.
constexpr int kPeSlot = int(std::size(kColoaneSlot));

// One row holds three articles, so the statement has 3 + 3 * 8 = 27 parameters: 1 to 3 for the row
// itself, then eight for each slot, starting at 4, 12 and 20.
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

// Encloses a column name for SQL and doubles quotes inside it, so a name with blanks or quotes, or
// one that is a keyword, still works.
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
    const Valori_Citite v = primaTrecere(reader, continut, pozitii, setari, progres);
    refuzaCeNuEsteSAD(pozitii, v, numeFisier);
    const Rand_Pag1 pag1 = randPag1(db, v, pozitii, reader, numeFisier, setari);
    if (v.eroareArticol)
        throw Esec{*v.eroareArticol};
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

    const QString pasArticol = QStringLiteral("Retin valorile pt articolul.......... ");
    const int n = int(v.articole.size());
    // The texts of a sheet are bound where they stand: they are kept here
    // until the sheet has been written.
    const QByteArray fisier = numeFisier.toUtf8();
    const QByteArray monedaText = moneda.isNull() ? QByteArray() : moneda.text().toUtf8();
    QByteArray descrieri[3];
    QByteArray articol;
    for (int i = 1; i <= n; ++i) {
        if (progres)
            progres->Pas_Numarat(pasArticol, i, i * 100.0 / n);
        const int slot = (i - 1) % 3;   // 0, 1, 2
        if (slot == 0) {
            insArt.reset();
            insArt.bind(1, i);
            insArt.bindTextView(3, fisier);
            articol.clear();
        }
        char numar[16];
        articol.append(numar, std::to_chars(numar, numar + sizeof numar, i).ptr - numar).append(';');
        const Articol &a = v.articole[std::size_t(i - 1)];
        descrieri[slot] = descriereScrisa(reader, a);
        const int base = 4 + slot * kPeSlot;
        insArt.bind(base + 0, a.pret);
        insArt.bind(base + 1, a.valoare);
        insArt.bind(base + 2, a.valoare);
        insArt.bindTextView(base + 3, descrieri[slot]);
        insArt.bind(base + 4, platform::roundHalfEven(v.rata * a.pret, 2));
        if (moneda.isNull())
            insArt.bind(base + 5, moneda);
        else
            insArt.bindTextView(base + 5, monedaText);
        insArt.bind(base + 6, v.rata);
        insArt.bind(base + 7, 1);
        if (slot == 2 || i == n) {
            insArt.bindTextView(2, articol);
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

// Describes the layout to FixedWidthReader: two text columns of 90 characters each. The section
// bears the file name, the same one importa passes to the reader.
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
