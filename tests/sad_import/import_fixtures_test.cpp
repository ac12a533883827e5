// The realistic SADs of data/ read into date.mdb, every column of Pag_1 and
// Articole_3 checked, under both decimal separators.
#include "sad_import/ImportFixture.h"
#include "sad_import/SadText.h"

#include <map>

using namespace importtest;
using sad_import::Rezultat_Import;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Every column of the table, Null, but for the hidden key.
Row nullRow(platform::Connection &db, const QString &table)
{
    Row r;
    platform::Statement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (st.step())
        if (st.value(1).text() != QLatin1String("id"))
            r[st.value(1).text()] = Variant::null();
    return r;
}

// Works on its own copy, so the caller's row keeps its key. nullRow leaves id out, and two rows
// are equal only with the same set of columns, so a row read from the database has to lose id
// before it is compared with an expected one.
Row withoutKey(Row r)
{
    r.erase(QStringLiteral("id"));
    return r;
}

// One article's place on an expected sheet. valoare fills both Valoare_Statistica_ and
// Total_Adunat_, pret is the price in the invoice currency and lei that price converted. valoare
// and lei are separate because they can differ: 10150 against 9950 for the laptop below.
struct Slot {
    QString descriere;
    double valoare, pret, lei;
};

// Builds the expected row of Articole_3 for one sheet. It starts from Nulls and fills as many
// column groups as there are slots, so a sheet with one article also demands that groups 2 and 3
// stayed Null. ordonare is the number of the sheet's first article: 1, 4, 7 and so on.
Row sheet(platform::Connection &db, int ordonare, const QString &articol, const QString &fisier,
          const std::vector<Slot> &sloturi, const QString &moneda, double curs)
{
    Row r = nullRow(db, QStringLiteral("Articole_3"));
    r[QStringLiteral("ordonare")] = ordonare;
    r[QStringLiteral("articol")] = articol;
    r[QStringLiteral("Fisier_SAD")] = fisier;
    for (std::size_t s = 0; s < sloturi.size(); ++s) {
        // Column suffixes count from 1 and the vector from 0: slot 0 fills Descriere_articol_1,
        // slot 2 fills Descriere_articol_3.
        const QString n = QString::number(s + 1);
        r[QStringLiteral("Descriere_articol_") + n] = sloturi[s].descriere;
        r[QStringLiteral("Valoare_Statistica_") + n] = sloturi[s].valoare;
        r[QStringLiteral("Total_Adunat_") + n] = sloturi[s].valoare;
        r[QStringLiteral("Val_Fact_Suma_Valuta_") + n] = sloturi[s].pret;
        r[QStringLiteral("Val_Fact_Moneda_") + n] = moneda;
        r[QStringLiteral("Val_Fact_Curs_") + n] = curs;
        r[QStringLiteral("Val_Fact_Rata_") + n] = 1;
        r[QStringLiteral("Val_Fact_Suma_Lei_") + n] = sloturi[s].lei;
    }
    return r;
}

// Lays 0 over the 14 option columns, a DA and an NU for each number from 1 to 7. An import leaves
// 0 in them and not Null, so a page taken straight from nullRow would not match.
Row options(Row r)
{
    for (int i = 1; i <= 7; ++i) {
        r[QStringLiteral("Optiunea_%1_DA").arg(i)] = 0;
        r[QStringLiteral("Optiunea_%1_NU").arg(i)] = 0;
    }
    return r;
}

// The pairs come in the order in which rows() returns the table, and the comparison of the vectors
// depends on that order as well as on the numbers.
std::vector<std::pair<int, int>> markerLines(platform::Connection &db)
{
    std::vector<std::pair<int, int>> out;
    for (const Row &r : rows(db, QStringLiteral("pozitii_text")))
        out.emplace_back(int(r.at(QStringLiteral("linia_inceput")).number()),
                         int(r.at(QStringLiteral("linia_sfarsit")).number()));
    return out;
}

// GoogleTest runs each TEST_P of this class once per value of the char parameter, the decimal
// separator. The files and the expected rows are the same in both runs, so a result that depends
// on the user's separator fails in one of them.
class FixtureImport : public ImportTest, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        // The base class goes first, so the parameter has the last word on the separator.
        ImportTest::SetUp();
        separator(QLatin1Char(GetParam()));
    }
};

} // namespace

TEST_P(FixtureImport, FourArticlesFillEveryColumnOfBothTables)
{
    // Has to be set before importa is called: the name is expected in the Semnatura column of the
    // page.
    setari.Semnatura = QStringLiteral("ION POPESCU");
    const Rezultat_Import r = importa(data(QStringLiteral("sad_4_articole.txt")), QStringLiteral("sad_4_articole.txt"));
    // A failed import ends the test here with its own description; the row checks below would say
    // less about the cause.
    ASSERT_EQ(r.stare, Rezultat_Import::Stare::Scris) << r.eroare.descriere.toStdString();
    EXPECT_EQ(r.articole, 4);
    // Three articles go on a sheet, so 4 articles need 2 sheets: one full and one with a single
    // slot in use.
    EXPECT_EQ(r.file, 2);

    // A column not named below is expected to be Null, or 0 if it is an option. The whole row is
    // compared, so a column filled by mistake fails the test just as a missing value does.
    Row pag1 = options(nullRow(db, QStringLiteral("Pag_1")));
    pag1[QStringLiteral("Fisier_SAD")] = "sad_4_articole.txt";
    pag1[QStringLiteral("Cod_Fiscal")] = "RO12345678";
    pag1[QStringLiteral("Reprezentant_CF")] = "RO87654321";
    pag1[QStringLiteral("Nr_Articole")] = 4;
    pag1[QStringLiteral("moneda")] = "EUR";
    pag1[QStringLiteral("Curs")] = 4.975;
    // The sum of the four prices in EUR: 2000 + 200 + 20 + 10 = 2230. The statistical values have
    // no part in it.
    pag1[QStringLiteral("Valoare_totala")] = 2230.0;
    pag1[QStringLiteral("Numar_Data_Factura")] = "FA-2024/0153 din 12.03.2024";
    pag1[QStringLiteral("Numar_File")] = 2;
    // The lines of the box are joined with CR LF, and none follows the last line.
    pag1[QStringLiteral("Vinzator_Nume_Adresa")] =
        QStringLiteral("MUSTERMANN HANDEL GMBH\r\nHAUPTSTRASSE 12\r\n80331 MUENCHEN\r\nGERMANIA");
    pag1[QStringLiteral("Cumparator_Nume_Adresa")] =
        QStringLiteral("SC EXEMPLU IMPORT SRL\r\nSTR. FABRICII NR. 5\r\nBUCURESTI, SECTOR 6\r\nCIF: RO12345678");
    pag1[QStringLiteral("Reprezentant_Nume_Adresa")] =
        QStringLiteral("SC VAMA EXPRES SRL\r\nCALEA VITAN 100\r\nBUCURESTI\r\nCIF: RO87654321");
    pag1[QStringLiteral("Conditia_Livrare")] = "DAP BUCURESTI";
    pag1[QStringLiteral("Numar_Data_Contract")] = "Y901 CONTRACT 45/2023 din 10.11.2023";
    pag1[QStringLiteral("Locul_Intocmirii")] = "BUCURESTI, 14.03.2024";
    pag1[QStringLiteral("Semnatura")] = "ION POPESCU";

    const std::vector<Row> p = rows(db, QStringLiteral("Pag_1"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(withoutKey(p[0]), pag1);

    const QString f = QStringLiteral("sad_4_articole.txt");
    const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
    ASSERT_EQ(a.size(), 2u);
    // The amounts in lei are price x rate: 2000 x 4.975 = 9950, 200 x 4.975 = 995 and 20 x 4.975 =
    // 99.50.
    EXPECT_EQ(withoutKey(a[0]),
              sheet(db, 1, "1;2;3;", f,
                    {{"Laptop Dell Latitude 5420, 14 inch, i5, 16GB RAM", 10150, 2000, 9950},
                     {"Monitor LED 24 inch Philips 243V7QDSB", 995, 200, 995},
                     {"Tastatura USB Logitech K120, layout RO", 99.5, 20, 99.5}},
                    "EUR", 4.975));
    // The list of articles keeps its closing semicolon even for one article. 10 x 4.975 = 49.75.
    EXPECT_EQ(withoutKey(a[1]), sheet(db, 4, "4;", f, {{"Mouse optic Logitech B100", 49.75, 10, 49.75}}, "EUR", 4.975));

    // Where each marker stands, the header counted as line 1.
    const std::vector<std::pair<int, int>> expected{{2, 9}, {9, 15}, {15, 20}, {21, 24}, {34, 37}, {42, 45}};
    // A shared number, such as the 9 in {2, 9} and {9, 15}, means that one marker ends on the line
    // where the next begins.
    EXPECT_EQ(markerLines(db), expected);
}

TEST_P(FixtureImport, SevenArticlesMakeThreeSheets)
{
    // This file has LF line ends and "." decimals; the rate 4.97502 is kept as
    // read in Pag_1 and rounded to 4.975 on the sheets.
    const QString f = QStringLiteral("sad_7_articole.txt");
    ASSERT_EQ(importa(data(f), f).stare, Rezultat_Import::Stare::Scris);

    const std::vector<Row> p = rows(db, QStringLiteral("Pag_1"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].at(QStringLiteral("Nr_Articole")), Variant(7));
    // Two full sheets and a third with article 7 alone.
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_File")), Variant(3));
    EXPECT_EQ(p[0].at(QStringLiteral("Curs")), Variant(4.97502));
    // 2500 + 200 + 300 + 400 + 750 + 150 + 119.99 = 4419.99, in EUR.
    EXPECT_EQ(p[0].at(QStringLiteral("Valoare_totala")), Variant(4419.99));
    // The later N325 line replaces the N380 of the first article.
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_Data_Factura")), Variant("PROFORMA 7781-P/01.02.2024"));
    EXPECT_EQ(p[0].at(QStringLiteral("Vinzator_Nume_Adresa")),
              Variant("HYDRA PUMPEN AG\r\nINDUSTRIEWEG 4\r\n4020 LINZ\r\nAUSTRIA"));
    EXPECT_EQ(p[0].at(QStringLiteral("Conditia_Livrare")), Variant("EXW LINZ"));
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_Data_Contract")), Variant("Y901 CONTRACT CADRU 12/2022"));
    // This test sets no signature; the column is then expected to be Null, not an empty text.
    EXPECT_EQ(p[0].at(QStringLiteral("Semnatura")), Variant::null());

    const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
    ASSERT_EQ(a.size(), 3u);
    // The first amount shows which rate was used: 2500 x 4.975 = 12437.50, while the unrounded
    // 4.97502 would give 12437.55.
    EXPECT_EQ(withoutKey(a[0]), sheet(db, 1, "1;2;3;", f,
                                      {{"Piese de schimb pentru pompe hidraulice", 12437.5, 2500, 12437.5},
                                       {"Garnituri din cauciuc vulcanizat", 995, 200, 995},
                                       {"Suruburi din otel inoxidabil M8", 1492.5, 300, 1492.5}},
                                      "EUR", 4.975));
    // Article 4 has no description line of its own: it carries article 3's.
    EXPECT_EQ(withoutKey(a[1]), sheet(db, 4, "4;5;6;", f,
                                      {{"Suruburi din otel inoxidabil M8", 1990, 400, 1990},
                                       {"Rulmenti cu bile SKF 6205", 3731.25, 750, 3731.25},
                                       {"Filtre de ulei pentru motoare", 746.25, 150, 746.25}},
                                      "EUR", 4.975));
    // 119.99 x 4.975 = 596.95025, stored as 596.95.
    EXPECT_EQ(withoutKey(a[2]),
              sheet(db, 7, "7;", f, {{"Curele de transmisie trapezoidale", 596.95, 119.99, 596.95}}, "EUR", 4.975));
}

TEST_P(FixtureImport, RomanianLettersOfAWindows1250File)
{
    const QString f = QStringLiteral("sad_diacritice_1250.txt");
    ASSERT_EQ(importa(data(f), f).stare, Rezultat_Import::Stare::Scris);
    const std::vector<Row> p = rows(db, QStringLiteral("Pag_1"));
    ASSERT_EQ(p.size(), 1u);
    // The literals are UTF-8 and use S and T with a cedilla, the forms that code page 1250 has.
    // The letters with a comma below look nearly the same but are other characters, and the
    // comparison would fail with them.
    EXPECT_EQ(p[0].at(QStringLiteral("Cumparator_Nume_Adresa")),
              Variant(QString::fromUtf8("SC ÎNCĂLŢĂMINTE ŞTEFĂNESCU SRL\r\nSTR. MĂRĂŞEŞTI NR. 14\r\n"
                                        "TÂRGU MUREŞ, JUD. MUREŞ\r\nCIF: RO23456789")));
    EXPECT_EQ(p[0].at(QStringLiteral("Reprezentant_Nume_Adresa")),
              Variant(QString::fromUtf8("SC COMISIONARĂ VAMALĂ ŢIGĂNAŞ SRL\r\nBD. ŞTEFAN CEL MARE 3\r\nIAŞI\r\n"
                                        "CIF: RO34567890")));
    // Letters from outside the Romanian alphabet have to come through as well; the sharp s stays
    // one small letter among the capitals.
    EXPECT_EQ(p[0].at(QStringLiteral("Vinzator_Nume_Adresa")),
              Variant(QString::fromUtf8("SCHUHFABRIK MÜLLER GMBH\r\nLINDENSTRAßE 9\r\n70173 STUTTGART\r\nGERMANIA")));
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_Data_Contract")),
              Variant(QString::fromUtf8("Y901 CONTRACT Nr. 7/2024 ÎNCHEIAT LA BRAŞOV")));
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_Data_Factura")), Variant("FACTURA Nr. 118 din 03.04.2024"));

    const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
    ASSERT_EQ(a.size(), 1u);
    // Two articles fill groups 1 and 2 and leave group 3 Null. 5000 x 4.975 = 24875 and 500 x
    // 4.975 = 2487.50.
    EXPECT_EQ(withoutKey(a[0]),
              sheet(db, 1, "1;2;", f,
                    {{QString::fromUtf8("Pantofi din piele naturală, mărimea 42, căptuşeală textilă"), 24875, 5000, 24875},
                     {QString::fromUtf8("Ţesături din bumbac, lăţime 150 cm, culoare vişinie"), 2487.5, 500, 2487.5}},
                    "EUR", 4.975));
}

TEST_P(FixtureImport, ThousandArticlesOfAGeneratedSad)
{
    // A multiple of three: 999 / 3 = 333 full sheets, so the loop below can take three articles
    // from every sheet without allowing for a short last one.
    const int n = 999;
    ASSERT_EQ(importa(sadtext::sad(n), QStringLiteral("mare.txt")).stare, Rezultat_Import::Stare::Scris);
    const std::vector<Row> a = rows(db, QStringLiteral("Articole_3"));
    ASSERT_EQ(a.size(), 333u);
    const std::vector<Row> p = rows(db, QStringLiteral("Pag_1"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].at(QStringLiteral("Nr_Articole")), Variant(n));
    EXPECT_EQ(p[0].at(QStringLiteral("Numar_File")), Variant(333));
    // Compared for exact equality: the stored total must be the very double that sadtext::total
    // returns.
    EXPECT_EQ(p[0].at(QStringLiteral("Valoare_totala")).number(), sadtext::total(n));
    // Every sheet as written, its invoice amounts in lei apart: those are
    // checked below against amounts worked out by hand.
    std::map<int, double> lei;   // by article
    for (std::size_t r = 0; r < a.size(); ++r) {
        // Row r holds the articles 3r + 1 to 3r + 3: row 0 has 1 to 3, row 332 has 997 to 999.
        // This relies on rows() returning the sheets in article order.
        const int first = int(r) * 3 + 1;
        // The amount in lei is given as 0, since its columns are taken out of both rows before
        // they are compared.
        std::vector<Slot> sloturi;
        for (int i = first; i < first + 3; ++i)
            sloturi.push_back({sadtext::descriere(i), sadtext::valoare(i), sadtext::pret(i), 0});
        Row scris = withoutKey(a[r]);
        Row asteptat = sheet(db, first, QStringLiteral("%1;%2;%3;").arg(first).arg(first + 1).arg(first + 2),
                             QStringLiteral("mare.txt"), sloturi, "EUR", 4.975);
        for (int s = 1; s <= 3; ++s) {
            const QString coloana = QStringLiteral("Val_Fact_Suma_Lei_%1").arg(s);
            // Read before the column is erased. The key is the article number: on the last sheet,
            // slot 3 gives 997 + 3 - 1 = 999.
            lei[first + s - 1] = scris.at(coloana).number();
            scris.erase(coloana);
            asteptat.erase(coloana);
        }
        // An ASSERT, so the first wrong sheet ends the test; a fault common to all sheets would
        // otherwise print 333 pairs of rows.
        ASSERT_EQ(scris, asteptat) << "sheet " << r + 1;
    }
    // Price x 4.975 to the ban, halves to even. Article i costs
    // 100 + i + (i % 4) / 4 EUR, so the four quarters come in turn:
    //   1: 101.25 x 4.975 = 503.71875 -> 503.72     2: 102.50 x 4.975 = 509.9375 -> 509.94
    //   3: 103.75 x 4.975 = 516.15625 -> 516.16     4: 104.00 x 4.975 = 517.400 -> 517.40
    //   5: 105.25 x 4.975 = 523.61875 -> 523.62     8: 108.00 x 4.975 = 537.300 -> 537.30
    //   997: 1097.25 x 4.975 = 5458.81875 -> 5458.82  998: 1098.50 x 4.975 = 5465.0375 -> 5465.04
    //   999: 1099.75 x 4.975 = 5471.25625 -> 5471.26
    const std::pair<int, double> proba[] = {{1, 503.72},  {2, 509.94},   {3, 516.16},   {4, 517.40},   {5, 523.62},
                                            {8, 537.30},  {997, 5458.82}, {998, 5465.04}, {999, 5471.26}};
    // The comparison is exact: an amount rounded to the ban must be the same double as the literal
    // with two decimals, with no digits left over from the multiplication.
    for (const auto &[i, asteptat] : proba)
        EXPECT_EQ(lei.at(i), asteptat) << "article " << i;
    // The 999 amounts add up to 2983882.50 lei (each price's product rounded
    // on its own, then added, on a calculator); an article off by a ban shows.
    double total = 0;
    for (const auto &[i, l] : lei)
        total += l;
    // The tolerance absorbs the rounding errors of 999 additions of doubles; at 0.001 it is a
    // tenth of a ban.
    EXPECT_NEAR(total, 2983882.50, 0.001);
}

// The lambda gives the runs a readable ending, Point or Comma. GoogleTest accepts only letters,
// digits and underscores in such a name, so the separator itself cannot serve.
INSTANTIATE_TEST_SUITE_P(Separator, FixtureImport, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

TEST_F(ImportTest, ASadWithoutArticlesIsRefusedAndWritesNothing)
{
    // A successful import comes first so that the tables hold rows. With empty tables, an import
    // that cleared them before refusing the file would look the same as one that left them alone.
    ASSERT_EQ(importa(sadtext::sad(4), QStringLiteral("vechi.txt")).stare, Rezultat_Import::Stare::Scris);
    const Dvv before = dump(db);
    // A first-page box, but no article: not a SAD.
    const QByteArray text = "header\r\n" + sadtext::row("8 Destinatar Nr. RO1").toUtf8() + "\r\nsecond line\r\n";
    // Called without a name, importa uses sad.txt, which is the name expected in the message
    // below.
    const Rezultat_Import r = importa(text);
    ASSERT_EQ(r.stare, Rezultat_Import::Stare::Esuat);
    EXPECT_EQ(r.eroare.numar, 75);
    EXPECT_EQ(r.eroare.descriere, QStringLiteral("Fisierul sad.txt nu este o declaratie SAD salvata ca text: in el nu "
                                                 "se gaseste niciun articol (nicio linie cu \"Valoare statistica\" "
                                                 "si \"Pret articol\")."));
    EXPECT_TRUE(dump(db) == before);
}

TEST_F(ImportTest, DeclarantEightRepeatsTheBuyerInBoxTwoB)
{
    // With 8, the representative's address takes the buyer's text, while Reprezentant_CF still
    // holds the code read from the file, RO87654321.
    setari.Declarant = 8;
    setari.Semnatura = QStringLiteral(" ");   // blank: the column keeps its default
    ASSERT_EQ(importa(data(QStringLiteral("sad_4_articole.txt"))).stare, Rezultat_Import::Stare::Scris);
    // at(0) throws on an empty table, so a missing page fails the test instead of reading past the
    // end.
    const Row p = rows(db, QStringLiteral("Pag_1")).at(0);
    const Variant buyer("SC EXEMPLU IMPORT SRL\r\nSTR. FABRICII NR. 5\r\nBUCURESTI, SECTOR 6\r\nCIF: RO12345678");
    EXPECT_EQ(p.at(QStringLiteral("Cumparator_Nume_Adresa")), buyer);
    EXPECT_EQ(p.at(QStringLiteral("Reprezentant_Nume_Adresa")), buyer);
    EXPECT_EQ(p.at(QStringLiteral("Reprezentant_CF")), Variant("RO87654321"));
    EXPECT_EQ(p.at(QStringLiteral("Semnatura")), Variant::null());
}

TEST_F(ImportTest, ProgressCountsLinesToHalfAndArticlesToTheWhole)
{
    Inregistrare progres;
    ASSERT_EQ(importa(data(QStringLiteral("sad_4_articole.txt")), QStringLiteral("x.txt"), &progres).stare,
              Rezultat_Import::Stare::Scris);
    // The header line is not a data line, hence the 1 taken off: for this file 80 - 1 = 79.
    const int lines = int(data(QStringLiteral("sad_4_articole.txt")).count('\n')) - 1;
    std::vector<Pas> reading, writing;
    // The two phases are told apart by how their texts begin: Retin while articles are written,
    // anything else while lines are read.
    for (const Pas &p : progres.pasi)
        (p.text.startsWith(QLatin1String("Retin")) ? writing : reading).push_back(p);
    ASSERT_FALSE(reading.empty());
    EXPECT_EQ(reading.front().text, QStringLiteral("Se citesc datele .......... 1"));
    EXPECT_DOUBLE_EQ(reading.front().percent, 50.0 / lines);
    EXPECT_EQ(reading.back().text, QStringLiteral("Se citesc datele .......... %1").arg(lines));
    EXPECT_DOUBLE_EQ(reading.back().percent, 50.0);
    // The box-22 heading (data line 23) and the blank line after it end in
    // the step of the line with the values.
    for (const Pas &p : reading) {
        EXPECT_NE(p.text, QStringLiteral("Se citesc datele .......... 23"));
        EXPECT_NE(p.text, QStringLiteral("Se citesc datele .......... 24"));
    }
    // Two lines have no step of their own, so 79 lines make 77 steps.
    EXPECT_EQ(int(reading.size()), lines - 2);
    ASSERT_EQ(writing.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(writing[std::size_t(i - 1)].text, QStringLiteral("Retin valorile pt articolul.......... %1").arg(i));
        // Writing has its own scale, article i of 4 at 100 x i / 4, so the bar goes back from 50 %
        // to 25 % and then climbs to 100 %.
        EXPECT_DOUBLE_EQ(writing[std::size_t(i - 1)].percent, i * 25.0);
    }
}

TEST(ImportSchema, TheReaderIsGivenFourLinesEachEndedByCrLf)
{
    // The blank in the file name stays as it is between the brackets, without quotes. Two columns
    // of 90 characters cover a line of up to 180.
    EXPECT_EQ(sad_import::Text_Schema(QStringLiteral("sad 1.txt")),
              QStringLiteral("[sad 1.txt]\r\nFormat=FixedLength\r\nCol1=Coloana1 Text Width 90\r\n"
                             "Col2=Coloana2 Text Width 90\r\n"));
}

TEST_F(ImportTest, LineEndsByteOrderMarkAndCodePageDoNotChangeWhatIsRead)
{
    const QByteArray crlf = data(QStringLiteral("sad_4_articole.txt"));
    ASSERT_EQ(importa(crlf, QStringLiteral("x.txt")).stare, Rezultat_Import::Stare::Scris);
    // Reads the database afresh on each call, db being captured by reference. The keys are dropped
    // because a repeated import may number its rows differently while their content is the same.
    auto content = [&] {
        Dvv d = dump(db);
        for (Row &r : d.pag1)
            r.erase(QStringLiteral("id"));
        for (Row &r : d.articole)
            r.erase(QStringLiteral("id"));
        return d;
    };
    // The variants below are imported under the same name, x.txt; the name is stored in
    // Fisier_SAD, so another one would break the comparison.
    const Dvv expected = content();
    QByteArray lf = crlf, cr = crlf;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    QByteArray mixed = crlf;
    // Both calls change mixed itself and replace every match. The result has LF after some lines,
    // CR after others and CR LF after the rest.
    mixed.replace("GERMANIA\r\n", "GERMANIA\n").replace("BUCURESTI\r\n", "BUCURESTI\r");
    // The last variant puts the three bytes of the UTF-8 byte order mark before the first line.
    for (const QByteArray &variant : {lf, cr, mixed, QByteArray("\xEF\xBB\xBF") + crlf}) {
        // Each import runs over the rows of the one before. Equal content therefore also shows
        // that an import replaces the earlier rows: added ones would leave two rows in Pag_1 after
        // the first variant.
        ASSERT_EQ(importa(variant, QStringLiteral("x.txt")).stare, Rezultat_Import::Stare::Scris);
        EXPECT_TRUE(content() == expected);
    }
}
