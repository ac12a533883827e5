// How the import reads the lines of a SAD text: box 22, numbers, the invoice
// reference, the tax codes, the markers, the descriptions and the articles.
#include "sad_import/ImportFixture.h"
#include "sad_import/SadText.h"

#include <QStringList>

using namespace importtest;
using sad_import::Rezultat_Import;
using sadtext::row;

namespace {

// A SAD text from its data lines (the header is added), CR LF, UTF-8.
QByteArray sad(const QStringList &lines)
{
    return (QStringLiteral("DECLARATIE VAMALA\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
        .toUtf8();
}

// One line with the statistical value in the left column and the price in the right one, both put
// in as given, so a test can pass a bad number or an empty one.
QString article(const QString &value, const QString &price)
{
    return row(QStringLiteral("46 Valoare statistica   ") + value, QStringLiteral("42 Pret articol   ") + price);
}

QString box22(const QString &values = QStringLiteral("EUR 100,00 5,0000"))
{
    return row(QString(), QStringLiteral("22 Moneda si valoarea total factura")) + QStringLiteral("\r\n")
           + row(QString(), values);
}

// Imports through written() or failed(), then reads the stored tables back. The readers query the
// database at each call, so they show the state after the latest import.
class Rules : public ImportTest {
protected:
    Row pag1()
    {
        const std::vector<Row> p = rows(db, QStringLiteral("Pag_1"));
        return p.empty() ? Row() : p.front();
    }
    // A row of Articole_3 holds three articles, told apart by the column suffix: article n is in
    // row (n - 1) / 3 under suffix (n - 1) % 3 + 1, so article 5 is row 1, suffix 2. The index
    // counts from 0, and at() throws when there are fewer rows.
    Variant sheet(int index, const QString &column)
    {
        const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
        return a.at(std::size_t(index)).at(column);
    }
    std::pair<int, int> markers(int id)
    {
        for (const Row &r : rows(db, QStringLiteral("pozitii_text")))
            if (r.at(QStringLiteral("id")).number() == id)
                return {int(r.at(QStringLiteral("linia_inceput")).number()),
                        int(r.at(QStringLiteral("linia_sfarsit")).number())};
        return {-1, -1};
    }
    // ASSERT_EQ needs a function that returns void, which is why failed() below uses EXPECT_EQ. A
    // failure here ends this helper, not the test that called it.
    void written(const QByteArray &text)
    {
        const Rezultat_Import r = importa(text);
        ASSERT_EQ(r.stare, Rezultat_Import::Stare::Scris)
            << r.eroare.numar << " " << r.eroare.descriere.toStdString();
    }
    Rezultat_Import failed(const QByteArray &text)
    {
        const Rezultat_Import r = importa(text);
        EXPECT_EQ(r.stare, Rezultat_Import::Stare::Esuat);
        return r;
    }
};

// The parameter is the decimal separator in force. The texts and the expected numbers are the same
// for both, so a result that depends on the separator fails in one of the two runs.
class RulesBothSeparators : public Rules, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        // The base class goes first, so that its set-up cannot overwrite the separator chosen
        // here.
        Rules::SetUp();
        separator(QLatin1Char(GetParam()));
    }
};

} // namespace

TEST_P(RulesBothSeparators, BoxTwentyTwoValuesAreNumbersWhicheverSeparatorTheyCarry)
{
    // EUR, 12345,67 and 4,87654: the rate is rounded to 4 decimals for the
    // sheets, the first page keeps it as read.
    written(sad({box22(QStringLiteral("EUR 12345,67 4,87654")), article(QStringLiteral("487,65"),
                                                                          QStringLiteral("100"))}));
    EXPECT_EQ(pag1().at(QStringLiteral("moneda")), Variant("EUR"));
    EXPECT_EQ(pag1().at(QStringLiteral("Valoare_totala")), Variant(12345.67));
    EXPECT_EQ(pag1().at(QStringLiteral("Curs")), Variant(4.87654));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Curs_1")), Variant(4.8765));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Lei_1")), Variant(487.65));
    EXPECT_EQ(sheet(0, QStringLiteral("Valoare_Statistica_1")), Variant(487.65));
}

TEST_P(RulesBothSeparators, PricesAndValuesWithCommaOrPointAreStoredAsTheSameNumber)
{
    struct Case {
        const char *value, *price;
        double expectedValue, expectedPrice, expectedLei;
    };
    // In lei at 4.999, to the ban, halves to even: 12.5 x 4.999 = 62.4875 ->
    // 62.49; 7 x 4.999 = 34.993 -> 34.99; 100 x 4.999 = 499.9; 12.44 x 4.999 =
    // 62.18756 -> 62.19.
    for (const Case &c : {Case{"12,5", "12.5", 12.5, 12.5, 62.49}, Case{"0.125", "7", 0.125, 7, 34.99},
                          Case{"-3,25", "1e2", -3.25, 100, 499.9}, Case{"  62,19 ", "12,440", 62.19, 12.44, 62.19}}) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.price);
        // The passes share one database and read row 0 again, so an import has to replace the
        // sheets of the one before.
        written(sad({box22(QStringLiteral("EUR 12,44 4,9990")),
                     article(QString::fromLatin1(c.value), QString::fromLatin1(c.price))}));
        EXPECT_EQ(sheet(0, QStringLiteral("Valoare_Statistica_1")), Variant(c.expectedValue));
        EXPECT_EQ(sheet(0, QStringLiteral("Total_Adunat_1")), Variant(c.expectedValue));
        EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Valuta_1")), Variant(c.expectedPrice));
        EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Lei_1")), Variant(c.expectedLei));
    }
}

TEST_P(RulesBothSeparators, ATextThatIsNoNumberFailsNamingTheValue)
{
    struct Case {
        QString value, price, box;
        const char *named;
    };
    // Good values for the four article cases. The two box cases replace them and keep a good
    // article, so each case holds a single bad value and the message can be tied to it.
    const QString box = QStringLiteral("EUR 10,00 4,9750");
    for (const Case &c : {Case{"10", "12a", box, "Pretul articolului 1"},
                          Case{"10", "", box, "Pretul articolului 1"},
                          Case{"1.234,56", "10", box, "Valoarea statistica a articolului 1"},
                          Case{"ZECE", "10", box, "Valoarea statistica a articolului 1"},
                          Case{"10", "10", QStringLiteral("EUR 10,00 4,97x"), "Cursul de schimb din caseta 22"},
                          Case{"10", "10", QStringLiteral("EUR zece 4,975"), "Totalul facturii din caseta 22"}}) {
        SCOPED_TRACE(c.named);
        const Rezultat_Import r = failed(sad({box22(c.box), row("x"), article(c.value, c.price)}));
        EXPECT_EQ(r.eroare.numar, 13);
        // Matching " (linia " as well ends the name where it should: without it "Pretul
        // articolului 1" would also accept article 10.
        EXPECT_TRUE(r.eroare.descriere.startsWith(QString::fromUtf8(c.named) + QStringLiteral(" (linia ")))
            << r.eroare.descriere.toStdString();
        EXPECT_TRUE(rows(db, QStringLiteral("Pag_1")).empty());
    }
}

// The names are spelled out because a test name may not contain a point or a comma.
INSTANTIATE_TEST_SUITE_P(Separator, RulesBothSeparators, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

TEST_F(Rules, BoxTwentyTwoValuesComeFromTheFirstLineWithARightHandColumn)
{
    Inregistrare progres;
    const QByteArray text = sad({
        row(QStringLiteral("x"), QStringLiteral("22 Moneda si valoarea total factura")),   // data 1
        row(QStringLiteral("2 Expeditor/Exportator")),                                   // 2: passed over
        QString(),                                                                       // 3: passed over
        row(QString(), QStringLiteral("USD   100,50   4,12345")),                        // 4: the values
        article(QStringLiteral("412,35"), QStringLiteral("100,08")),                     // 5
        row(QStringLiteral("2 Expeditor/Exportator")),                                   // 6
    });
    ASSERT_EQ(importa(text, QStringLiteral("s.txt"), &progres).stare, Rezultat_Import::Stare::Scris);
    EXPECT_EQ(pag1().at(QStringLiteral("moneda")), Variant("USD"));
    EXPECT_EQ(pag1().at(QStringLiteral("Valoare_totala")), Variant(100.5));
    EXPECT_EQ(pag1().at(QStringLiteral("Curs")), Variant(4.12345));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Curs_1")), Variant(4.1234));   // the half goes to the even 4
    // 100.08 x 4.1234 = 412.669872, stored as 412.67. A rate rounded up to 4.1235 would give
    // 412.68, so this checks the rounding of the rate too.
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Lei_1")), Variant(412.67));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Moneda_1")), Variant("USD"));
    // The marker on line 2 is passed over; the one on line 6 counts.
    EXPECT_EQ(markers(1).first, 7);
    QStringList steps;
    for (const Pas &p : progres.pasi)
        if (p.text.startsWith(QLatin1String("Se citesc")))
            steps << p.text.mid(28);
    EXPECT_EQ(steps, (QStringList{"4", "5", "6"}));
}

TEST_F(Rules, ASecondBoxTwentyTwoPassesItsLinesButKeepsTheFirstValues)
{
    written(sad({box22(QStringLiteral("EUR 10,00 5")), box22(QStringLiteral("USD 99,00 9")),
                 article(QStringLiteral("50"), QStringLiteral("10"))}));
    EXPECT_EQ(pag1().at(QStringLiteral("moneda")), Variant("EUR"));
    // 10 x 5 = 50; the second box's rate of 9 would give 90.
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Lei_1")), Variant(50.0));
}

TEST_F(Rules, BoxTwentyTwoTakesElevenWordsAndFailsOnTheTwelfth)
{
    // Currency, total and rate are the first three words; the eight after them are accepted and
    // leave the rate at 5.
    written(sad({box22(QStringLiteral("EUR 10,00 5 4 5 6 7 8 9 10 11")), article("1", "1")}));
    EXPECT_EQ(pag1().at(QStringLiteral("Curs")), Variant(5.0));

    const Rezultat_Import r = failed(sad({box22(QStringLiteral("EUR 10,00 5 4 5 6 7 8 9 10 11 12")), row("x")}));
    EXPECT_EQ(r.eroare.numar, 9);
    EXPECT_EQ(r.eroare.descriere, QStringLiteral("Caseta 22 (linia 3 a fisierului) are mai mult de 11 cuvinte: "
                                                 "\"EUR 10,00 5 4 5 6 7 8 9 10 11 12\"."));
}

TEST_F(Rules, BoxTwentyTwoWithOneWordLeavesRateAndTotalEmpty)
{
    written(sad({box22(QStringLiteral("RON")), article(QStringLiteral("10"), QStringLiteral("10"))}));
    EXPECT_EQ(pag1().at(QStringLiteral("moneda")), Variant("RON"));
    // The first page keeps a missing rate and total as null, while the sheets store 0. The amount
    // in lei is then 10 x 0 = 0 and the import still succeeds.
    EXPECT_EQ(pag1().at(QStringLiteral("Curs")), Variant::null());
    EXPECT_EQ(pag1().at(QStringLiteral("Valoare_totala")), Variant::null());
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Curs_1")), Variant(0.0));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Lei_1")), Variant(0.0));
}

TEST_F(Rules, TheTextEndingInsideBoxTwentyTwoFails)
{
    // The first text ends right at the heading. The second goes on, but none of its lines has a
    // right-hand column, so the search for the values runs off the end as well. Its heading is in
    // lower case and must still be recognised for this error to appear.
    for (const QByteArray &text :
         {sad({row("x"), row(QString(), QStringLiteral("22 Moneda si valoarea total factura"))}),
          sad({row(QString(), QStringLiteral("22 moneda si valoarea total factura")), row(QStringLiteral("left only")),
               QString()})}) {
        const Rezultat_Import r = failed(text);
        EXPECT_EQ(r.eroare.numar, 3021);
        EXPECT_TRUE(r.eroare.descriere.startsWith(QLatin1String("Textul se termina dupa titlul casetei 22")))
            << r.eroare.descriere.toStdString();
    }
}

TEST_F(Rules, TheLastInvoiceCodeWinsAndN325WinsOnItsOwnLine)
{
    struct Case {
        QStringList lines;
        const char *expected;
    };
    // Across lines the later code wins, whichever it is. On a line with both codes the text after
    // N325 is taken up to the end of the line, even when N380 follows in it. The code is found in
    // either case, the reference is trimmed, and no reference is stored as one blank.
    for (const Case &c : {
             Case{{row("", "N380 FACT 1"), row("", "n380 FACT 2"), row("", "N325 PROF 3")}, "PROF 3"},
             Case{{row("", "N325 PROF 3"), row("", "N380   FACT 4  ")}, "FACT 4"},
             Case{{row("", "N325 PROF 5 si N380 FACT 6"), row("x")}, "PROF 5 si N380 FACT 6"},
             Case{{row("", "N380 FACT 7 si N325 PROF 8"), row("x")}, "PROF 8"},
             // the left-hand column is not read for it
             Case{{row("N380 FACT 9"), row("x")}, " "},
         }) {
        written(sad(c.lines + QStringList{row("47 Calculul taxelor"), article("1", "1")}));
        EXPECT_EQ(pag1().at(QStringLiteral("Numar_Data_Factura")), Variant(c.expected));
    }
}

TEST_F(Rules, TaxCodesFollowASingleNrInTheExactHeading)
{
    struct Case {
        QString line;
        const char *buyer, *representative;
    };
    // The code is trimmed: "Nr.   RO111" gives RO111. One that is not found is stored as an empty
    // string, unlike the invoice reference, which becomes a blank.
    for (const Case &c : {
             Case{row("8 Destinatar Nr.   RO111"), "RO111", ""},
             Case{row("14 Declarant / Reprezentant Nr. RO222"), "", "RO222"},
             Case{row("14 Declarant / Reprezentant Nr. RO222 Nr. 3"), "", ""},   // two "Nr.": none
             Case{row("14 declarant / reprezentant Nr. RO222"), "", ""},         // case matters here
             Case{row("8 Destinatar NR. RO111"), "", ""},
             Case{row("", "8 Destinatar Nr. RO111"), "", ""},                    // left column only
         }) {
        SCOPED_TRACE(c.line.toStdString());
        written(sad({c.line, row("47 Calculul taxelor"), article("1", "1")}));
        EXPECT_EQ(pag1().at(QStringLiteral("Cod_Fiscal")), Variant(c.buyer));
        EXPECT_EQ(pag1().at(QStringLiteral("Reprezentant_CF")), Variant(c.representative));
    }
}

TEST_F(Rules, TheTextBetweenMarkersStartsTwoLinesAfterTheStartMarker)
{
    // Start marker on data line 10, end marker on data line 15: data lines
    // 12 to 14, blank ones left out.
    QStringList lines;
    for (int i = 1; i <= 16; ++i)
        lines << row(QStringLiteral("linia %1").arg(i));
    lines[9] = row(QStringLiteral("2 EXPEDITOR/EXPORTATOR Nr."));   // data line 10, other case
    lines[10] = row(QStringLiteral("DE1"));
    lines[11] = row(QStringLiteral("  O'Brien & Sons Ltd.  "));
    lines[12] = row(QString(), QStringLiteral("right side only"));
    lines[13] = row(QStringLiteral("Dublin"));
    lines[14] = row(QStringLiteral("8 destinatar"));                  // data line 15
    lines << article("1", "1");
    written(sad(lines));
    EXPECT_EQ(markers(1), std::make_pair(11, 16));
    EXPECT_EQ(pag1().at(QStringLiteral("Vinzator_Nume_Adresa")), Variant("O'Brien & Sons Ltd.\r\nDublin"));
}

TEST_F(Rules, MarkersCloseTogetherOrOnlyInTheHeaderGiveEmptyTexts)
{
    // "20 Conditii de livrare" is read in the right-hand column and its end
    // marker stands two lines on: the one line between is the line after the
    // start marker, which is never taken, so the box stays empty.
    const QByteArray text = "20 Conditii de livrare  54 Locul si data\r\n"
                            + sad({row("", "20 CONDITII DE LIVRARE"), row("", "CIF"),
                                   row("", "22 Moneda si valoarea total factura"), row("", "EUR 1 1"),
                                   article("1", "1")})
                                  .mid(int(qstrlen("DECLARATIE VAMALA\r\n")));
    written(text);
    EXPECT_EQ(markers(4), std::make_pair(2, 4));
    EXPECT_EQ(pag1().at(QStringLiteral("Conditia_Livrare")), Variant(""));
    // The header line is never examined.
    EXPECT_EQ(markers(6), std::make_pair(0, 0));
    // A marker that is not found leaves 0 for both lines and an empty text, without failing the
    // import.
    EXPECT_EQ(pag1().at(QStringLiteral("Locul_Intocmirii")), Variant(""));
}

TEST_F(Rules, DescriptionsCarryOverAndMayRunAcrossBothColumns)
{
    // The first letter takes two bytes in UTF-8, so the columns have to be counted in characters;
    // counted in bytes, the border between them would shift by one.
    const QString longText = QString::fromUtf8("Ţ") + QString(300, QLatin1Char('x'));
    // "Cod T.Dest Descriere " has 21 characters, and 69 more fill the left column to its 90. The
    // next 90 fill the right one, so that description is 69 + 90 = 159 characters long. An article
    // takes the latest description above it, which is how articles 2 and 5 get theirs.
    written(sad({row("COD T.DEST RO", "DESCRIERE    Prima descriere   "), article("1", "1"), article("2", "2"),
                 row("Cod T.Dest", "Descriere " + longText.left(70)), article("3", "3"),
                 row(QStringLiteral("Cod T.Dest Descriere ") + longText.left(69), longText.mid(69, 90)),
                 article("4", "4"), row("Descriere fara cod"), article("5", "5"), row("47 Calculul taxelor")}));
    EXPECT_EQ(sheet(0, QStringLiteral("Descriere_articol_1")), Variant("Prima descriere"));
    EXPECT_EQ(sheet(0, QStringLiteral("Descriere_articol_2")), Variant("Prima descriere"));
    EXPECT_EQ(sheet(0, QStringLiteral("Descriere_articol_3")), Variant(longText.left(70)));
    // A description running across both columns reads as one text (a line
    // holds 180 characters, so a description never reaches 255).
    const QString both = longText.left(69) + longText.mid(69, 90);
    EXPECT_EQ(sheet(1, QStringLiteral("Descriere_articol_1")), Variant(both));
    // "Descriere" without "Cod T.Dest" is no description line.
    EXPECT_EQ(sheet(1, QStringLiteral("Descriere_articol_2")), Variant(both));
}

TEST_F(Rules, AnArticleWithoutDescriptionStoresOneBlank)
{
    written(sad({article("1", "1"), row("47 Calculul taxelor")}));
    EXPECT_EQ(sheet(0, QStringLiteral("Descriere_articol_1")), Variant(" "));
}

TEST_F(Rules, CharactersAfterTheHundredAndEightiethAreNotRead)
{
    // Padding to 180 makes the price heading start at character 181. It is cut off whole, and a
    // line with just the value heading is no article.
    const QString beyond = row("46 Valoare statistica 10", "x").leftJustified(180, QLatin1Char(' '))
                           + QStringLiteral("42 Pret articol 10");
    // The price's window reaches past the 180th character; what lies there is cut.
    const QString within = QStringLiteral("46 Valoare statistica 10").leftJustified(90, QLatin1Char(' '))
                           + QStringLiteral("Pret articol 10").rightJustified(90, QLatin1Char(' '))
                           + QStringLiteral("999999");
    // The line beyond gives no article: the one stored is the next line's.
    written(sad({beyond, article("7", "7"), row("47 Calculul taxelor")}));
    EXPECT_EQ(pag1().at(QStringLiteral("Nr_Articole")), Variant(1));
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Valuta_1")), Variant(7.0));
    written(sad({within, row("47 Calculul taxelor")}));
    // rightJustified() ends the "10" at character 180 and the nines start at 181; reading on would
    // give 10999999. The heading is also found without its "42".
    EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Valuta_1")), Variant(10.0));
}

TEST_F(Rules, TheStatisticalValueIsReadInTheLeftColumnOnly)
{
    // Both headings in the right-hand column: the value has nothing to follow
    // on the left and the article fails as no number.
    const Rezultat_Import r =
        failed(sad({row("x", "46 Valoare statistica 10  42 Pret articol 10"), row("47 Calculul taxelor")}));
    EXPECT_EQ(r.eroare.numar, 13);
    EXPECT_EQ(r.eroare.descriere, QStringLiteral("Valoarea statistica a articolului 1 (linia 2 a fisierului) lipseste."));
}

// Headings are found whatever their case, also through letters that fold to
// ASCII ones ("ſ" is an "s"), and in the line text (Coloana1 followed
// directly by Coloana2) also where they run across the two columns; the
// markers of pozitii_text the same, in their own column, in any alphabet.
TEST_F(Rules, HeadingsAreFoundWhateverTheirCaseAndAcrossTheColumns)
{
    // Unicode case folding turns U+017F into "s", but lower-casing leaves it unchanged, so a
    // search in lower-cased text would miss these headings.
    const QString lungS = QString(QChar(0x017F));
    // Coloana1 of exactly 90 characters ending in `sfarsit`, so that Coloana2
    // follows it without a blank.
    const auto pana90 = [](const QString &inceput, const QString &sfarsit) {
        // "Pret arti" has 9 characters, so the start is padded to 81 and the whole is 90 long. The
        // "col 4" added later begins the right-hand column, and the two join to "Pret articol 4".
        return inceput.leftJustified(90 - sfarsit.size(), QLatin1Char(' ')) + sfarsit;
    };
    struct Case {
        const char *what;
        QStringList lines;
        double price;
        const char *description;
    };
    // The prices run from 2 to 6 without repeating, so a sheet left over from an earlier case
    // would be noticed.
    for (const Case &c : {
             Case{"upper case", {row("46 VALOARE STATISTICA 10", "42 PRET ARTICOL 2")}, 2, " "},
             Case{"a long s", {row("46 Valoare " + lungS + "tatistica 10", "42 Pret articol 3")}, 3, " "},
             Case{"the price heading across the columns", {pana90("46 Valoare statistica 10", "Pret arti") + "col 4"},
                  4, " "},
             Case{"the description across the columns",
                  {pana90("Cod T.Dest RO", "Descr") + "iere Rulmenti", article("10", "5")}, 5, "Rulmenti"},
             Case{"a description heading with a long s",
                  {row("COD T.DEST RO", "De" + lungS + "criere Bile"), article("10", "6")}, 6, "Bile"},
         }) {
        SCOPED_TRACE(c.what);
        written(sad(QStringList(c.lines) << row("47 Calculul taxelor")));
        EXPECT_EQ(pag1().at(QStringLiteral("Nr_Articole")), Variant(1));
        EXPECT_EQ(sheet(0, QStringLiteral("Val_Fact_Suma_Valuta_1")), Variant(c.price));
        EXPECT_EQ(sheet(0, QStringLiteral("Valoare_Statistica_1")), Variant(10.0));
        EXPECT_EQ(sheet(0, QStringLiteral("Descriere_articol_1")), Variant(c.description));
    }

    // The import takes the marker texts from pozitii_text, so changing str_inceput here changes
    // what the next import looks for.
    db.execute(QStringLiteral("UPDATE pozitii_text SET str_inceput = 'ŢARA DE ORIGINE' WHERE id = 1"));
    written(sad({row("x"), row("44 MENTIUNI " + lungS + "PECIALE"), row(QString::fromUtf8("ţara de origine")),
                 row("Tara ORIGINE"), article("1", "1")}));
    EXPECT_EQ(markers(1).first, 4);   // "ţara de origine": Ţ folds to ţ
    EXPECT_EQ(markers(5).first, 3);   // "44 Mentiuni speciale"
}
