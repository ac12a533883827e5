// A first-page box holds at most Lungime_Maxima_Caseta characters: a text that
// would give one more is refused, naming the box, before anything is written.
#include "sad_import/ImportFixture.h"
#include "sad_import/SadText.h"

#include <QElapsedTimer>
#include <QStringList>

using namespace importtest;
using sad_import::Rezultat_Import;
using Stare = sad_import::Rezultat_Import::Stare;
using sadtext::row;

namespace {

constexpr qsizetype Limita = sad_import::Lungime_Maxima_Caseta;

// A SAD whose box 1 (between "2 Expeditor/Exportator" and "8 Destinatar")
// holds `linii`, and whose box 2.(a) holds `cumparator`: the header, the
// start marker on file line 2, the line after it (never part of the text),
// then the box's lines from file line 4 on.
QByteArray sad(const QStringList &linii, const QStringList &cumparator = {})
{
    QStringList l{QStringLiteral("DECLARATIE VAMALA"), row(QStringLiteral("2 Expeditor/Exportator Nr.")),
                  row(QStringLiteral("DE1"))};
    l << linii;
    l << row(QStringLiteral("8 Destinatar Nr. RO1")) << row(QStringLiteral("RO1")) << cumparator;
    l << row(QStringLiteral("14 Declarant / Reprezentant Nr. RO2"))
      << row(QStringLiteral("46 Valoare statistica   10"), QStringLiteral("42 Pret articol   2"));
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Lines that the box joins (with CR LF) into a text of `caractere`
// characters: one line of the rest, then lines of one character.
QStringList liniiDe(qsizetype caractere, const QString &unu = QStringLiteral("x"))
{
    const qsizetype scurte = (caractere - 1) / 3;
    QStringList l{QString(caractere - 3 * scurte, QLatin1Char('y'))};
    for (qsizetype i = 0; i < scurte; ++i)
        l << unu;
    return l;
}

QString refuz(const char *caseta, int prima, int ultima)
{
    return QStringLiteral("Caseta \"%1\" a primei pagini ar primi din liniile %2 - %3 ale fisierului mai mult de "
                          "65535 de caractere; o caseta poate avea cel mult 65535.")
        .arg(QLatin1String(caseta))
        .arg(prima)
        .arg(ultima);
}

class BoxLimit : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ASSERT_EQ(importa(data(QStringLiteral("sad_4_articole.txt"))).stare, Stare::Scris);
        before = dump(db);
    }
    Dvv before;
};

} // namespace

TEST_F(BoxLimit, ABoxTakesItsWholeLimitAndNotOneCharacterMore)
{
    ASSERT_EQ(Limita, 65535);
    struct Case {
        const char *what;
        QStringList linii;
        bool written;
    };
    // A character outside the basic plane counts once, as the user counts it.
    const QString dincolo = QString::fromUtf8("\xF0\x9D\x94\xB8");   // U+1D538, two UTF-16 units
    for (const Case &c : {Case{"exactly the limit", liniiDe(Limita), true},
                          Case{"one character more", liniiDe(Limita + 1), false},
                          Case{"the limit in characters outside the basic plane", liniiDe(Limita, dincolo), true}}) {
        SCOPED_TRACE(c.what);
        const QByteArray text = sad(c.linii);
        const Rezultat_Import r = importa(text);
        if (c.written) {
            ASSERT_EQ(r.stare, Stare::Scris) << r.eroare.descriere.toStdString();
            const QString box = rows(db, QStringLiteral("Pag_1")).at(0).at(QStringLiteral("Vinzator_Nume_Adresa")).text();
            EXPECT_EQ(box, c.linii.join(QStringLiteral("\r\n")));
        } else {
            EXPECT_EQ(r.stare, Stare::Esuat);
            EXPECT_EQ(r.eroare.numar, sad_import::Cod_Eroare::Caseta_Prea_Mare);
            EXPECT_EQ(r.eroare.descriere, refuz("1. VINZATOR", 4, 3 + int(c.linii.size())));
            EXPECT_TRUE(dump(db) == before);
        }
        ASSERT_EQ(importa(data(QStringLiteral("sad_4_articole.txt"))).stare, Stare::Scris);
        before = dump(db);
    }
}

TEST_F(BoxLimit, TheCifLineCountsWithTheBuyersBox)
{
    // Box 2.(a) ends with CR LF, "CIF: " and the code "RO1": 10 characters
    // more than the lines between its markers.
    const int inceput = 4 + int(liniiDe(10).size());   // file line of "8 Destinatar"
    for (const qsizetype caractere : {Limita - 10, Limita - 9}) {
        SCOPED_TRACE(caractere);
        const QStringList cumparator = liniiDe(caractere);
        const Rezultat_Import r = importa(sad(liniiDe(10), cumparator));
        if (caractere == Limita - 10) {
            ASSERT_EQ(r.stare, Stare::Scris) << r.eroare.descriere.toStdString();
            EXPECT_EQ(rows(db, QStringLiteral("Pag_1")).at(0).at(QStringLiteral("Cumparator_Nume_Adresa")).text().size(),
                      Limita);
            before = dump(db);
        } else {
            EXPECT_EQ(r.stare, Stare::Esuat);
            EXPECT_EQ(r.eroare.descriere,
                      refuz("2. a) CUMPARATOR", inceput + 2, inceput + 1 + int(cumparator.size())));
            EXPECT_TRUE(dump(db) == before);
        }
    }
}

// Markers found far apart in a text that is no SAD: the import is refused at
// the first box past the limit, in about the time it takes to read the text,
// and what was there stays.
TEST_F(BoxLimit, MarkersEightHundredThousandLinesApartAreRefusedSoon)
{
    const int linii = 800000;
    const QByteArray text = sadtext::sandwich(linii);
    QElapsedTimer t;
    t.start();
    const Rezultat_Import r = importa(text);
    EXPECT_EQ(r.stare, Stare::Esuat);
    EXPECT_EQ(r.eroare.numar, sad_import::Cod_Eroare::Caseta_Prea_Mare);
    // Box 1's lines: from the second after its start marker (file line 2) to
    // the one before its end marker, the first line after the one-character ones.
    EXPECT_EQ(r.eroare.descriere, refuz("1. VINZATOR", 4, 6 + linii));
    EXPECT_TRUE(dump(db) == before);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(t.elapsed(), 5000);
#endif
}
