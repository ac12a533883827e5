// The first page printed through the scripted print dialog to a PDF file, read
// back as a reader gets it.
#include "PrintFixture.h"

#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/UserLocale.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using printtest::DvvFolder;
using printtest::Row;

namespace {

// The report header (225) and page header (435) stand above the detail band.
constexpr double kDetailTop = 567 + 225 + 435;

// Builds one row that fills all the text columns and answers the seven questions in all four ways:
// DA, NU, neither and both. Answer columns that are not listed, such as both for question 3, are
// left out of the row, and the tests expect them to print as false.
Row fullFirstPage()
{
    // The addresses hold CR LF between their lines. The text check reads these back as single
    // spaces, so a change here must be matched in the expected strings of the field test.
    Row r = {
        {"Vinzator_Nume_Adresa", "ACME EXPORT GMBH\r\nHauptstrasse 1\r\nBerlin"},
        {"Cumparator_Nume_Adresa", "IMPORT SRL\r\nStr. Lunga 2\r\nBucuresti"},
        {"Reprezentant_Nume_Adresa", "VAMAL SRL\r\nStr. Scurta 3"},
        {"Conditia_Livrare", "CIP Bucuresti"},
        {"Numar_Data_Factura", "F-1234 / 12.03.2024"},
        {"Numar_Data_Contract", "C-77 / 01.02.2024"},
        {"Numar_File", 3},
        {"Locul_Intocmirii", "Constanta 14.03.2024"},
        {"Semnatura", "Ion Popescu"},
    };
    // Answers: 1 DA, 2 NU, 3 neither, 4 both, 5 NU, 6 DA, 7 NU.
    const char *da[] = {"1", "4", "6"};
    const char *nu[] = {"2", "4", "5", "7"};
    // Each number becomes a column name, so "4" gives Optiunea_4_DA here and Optiunea_4_NU in the
    // next loop. These lists must agree with the da and nu arrays in MarksOnlyTheAnswerGiven.
    for (const char *i : da)
        r.append({QString("Optiunea_%1_DA").arg(i), true});
    for (const char *i : nu)
        r.append({QString("Optiunea_%1_NU").arg(i), true});
    return r;
}

} // namespace

TEST(FirstPage, PrintsEveryDataFieldInItsBox)
{
    testsupport::PinnedLocale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1(fullFirstPage());
    testsupport::ScopedScriptedDialogs dialogs;
    const QString pdf = dvv.pdf("pagina1");
    // The answer has to be scripted before the print call, because the dialog is asked for and
    // answered inside that call.
    dialogs->answerPrintToPdf(pdf);

    Tipareste_Pagina_1();

    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(printtest::pageCount(pdf), 1);
    const auto words = printtest::words(pdf);
    // The boxes are looked up in the report's own layout, so moving a control in the design moves
    // the expected place with it. Only the margins and the heights of the bands above are fixed in
    // the test.
    const platform::ReportLayout &layout = Rep_DVV_pag_1().layout();
    struct Expect { const char *control; const char *text; };
    // Pairs a control name with its text. The control is not always named like its column:
    // Vinzator shows Vinzator_Nume_Adresa, and Facturi shows Numar_Data_Factura.
    const Expect expected[] = {
        {"Vinzator", "ACME EXPORT GMBH Hauptstrasse 1 Berlin"},
        {"Cumparator", "IMPORT SRL Str. Lunga 2 Bucuresti"},
        {"Reprezentant", "VAMAL SRL Str. Scurta 3"},
        {"Conditia_livrare", "CIP Bucuresti"},
        {"Facturi", "F-1234 / 12.03.2024"},
        {"Contract", "C-77 / 01.02.2024"},
        {"Numar_File", "3"},
        {"Locul_Intocmirii", "Constanta 14.03.2024"},
        {"Semnatura", "Ion Popescu"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.control);
        const printtest::Place p = printtest::placeOf(layout, "Detaliu", e.control, 567, kDetailTop);
        EXPECT_EQ(printtest::textIn(words, 1, p.left, p.top, p.width, p.height), QString::fromUtf8(e.text));
        const auto inBox = printtest::wordsIn(words, 1, p.left, p.top, p.width, p.height);
        // This must stop the test, since front() on an empty list is undefined behaviour.
        ASSERT_FALSE(inBox.empty());
        // Left aligned at the box's edge, first line at its top.
        EXPECT_NEAR(inBox.front().xMin, p.left, 30);
        EXPECT_NEAR(inBox.front().yMin, p.top, 40);
    }
}

namespace {

// The height of a printed word's box is its font's ascent and descent:
// Liberation Serif's are 1.1077 of its size, in twips 22.15 per point.
double pointsOf(const printtest::Word &w) { return (w.yMax - w.yMin) / (1.1077 * 20); }

printtest::Place boxOf(const char *control)
{
    return printtest::placeOf(Rep_DVV_pag_1().layout(), "Detaliu", control, 567, kDetailTop);
}

// Within a twip of the box: the word boxes come in hundredths of a point.
void expectInside(const printtest::Word &w, const printtest::Place &box)
{
    EXPECT_GE(w.xMin, box.left - 1);
    EXPECT_LE(w.xMax, box.left + box.width + 1);
    EXPECT_GE(w.yMin, box.top - 1);
    EXPECT_LE(w.yMax, box.top + box.height + 1);
}

// The first page of one row through its procedure, read back.
printtest::Printed printFirstPage(const Row &row, const QString &name)
{
    DvvFolder dvv;
    EXPECT_TRUE(dvv.isValid());
    dvv.addPag1(row);
    const printtest::Printed p = printtest::printToPdf(dvv, &Tipareste_Pagina_1, name);
    EXPECT_TRUE(p.ok);
    return p;
}

} // namespace

// Texts as declarants type them, a little longer than their boxes in the
// form's 9.75 pt: each prints whole, every word inside its box, in a smaller
// font that holds it (no smaller than 6 pt). A text that fits keeps 9.75 pt.
TEST(FirstPage, TextsALittleLongerThanTheirBoxesPrintWholeInASmallerFont)
{
    struct Box { const char *control; const char *column; const char *text; bool smaller; };
    const Box boxes[] = {
        {"Contract", "Numar_Data_Contract", "Y901 CONTRACT 45/2023 din 10.11.2023", true},
        {"Conditia_livrare", "Conditia_Livrare", "DAP BRAŞOV, DEPOZIT SC EXEMPLU LOGISTIC SRL, STR. ZIZINULUI 110", true},
        {"Semnatura", "Semnatura", "POPESCU-ŢĂRANU ALEXANDRU", true},
        {"Locul_Intocmirii", "Locul_Intocmirii", "Constanta, Biroul Vamal de Frontiera Constanta Sud Agigea, 14.03.2024",
         false},
    };
    Row row;
    for (const Box &b : boxes)
        row.append({QString::fromLatin1(b.column), QString::fromUtf8(b.text)});
    const printtest::Printed p = printFirstPage(row, "whole");
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.control);
        const printtest::Place box = boxOf(b.control);
        QStringList shown;
        for (const printtest::Word &w : printtest::wordsIn(p.words, 1, box.left, box.top, box.width, box.height)) {
            shown << w.text;
            SCOPED_TRACE(w.text.toStdString());
            expectInside(w, box);
            if (b.smaller) {
                EXPECT_GE(pointsOf(w), 6 - 0.05);
                EXPECT_LT(pointsOf(w), 9.75 - 0.2);
            } else {
                EXPECT_NEAR(pointsOf(w), 9.75, 0.05);
            }
        }
        EXPECT_EQ(shown.join(' '), QString::fromUtf8(b.text));
    }
}

// Texts far longer than their boxes. Where the text fits whole in a smaller
// font (the four tall boxes), all of it prints, on more lines than 9.75 pt
// gives; where it does not fit even at 6 pt, the box prints in the form's
// font the lines that fit wholly in its height (a line of Times New Roman
// 9.75 pt is 216 twips high) and nothing of the rest. Either way no word runs
// over the next box of the form.
TEST(FirstPage, LongTextsStayInsideTheirBoxes)
{
    struct Box { const char *control; const char *column; const char *word; int lines; bool whole; };
    const Box boxes[] = {
        {"Vinzator", "Vinzator_Nume_Adresa", "vinz", 6, true},           // 1395 high
        {"Cumparator", "Cumparator_Nume_Adresa", "cump", 6, true},       // 1410
        {"Reprezentant", "Reprezentant_Nume_Adresa", "repr", 6, true},   // 1395
        {"Conditia_livrare", "Conditia_Livrare", "livr", 1, false},      // 300
        {"Facturi", "Numar_Data_Factura", "fact", 3, true},              // 690
        {"Contract", "Numar_Data_Contract", "cont", 1, false},           // 300
        {"Locul_Intocmirii", "Locul_Intocmirii", "locu", 3, false},      // 660
        {"Semnatura", "Semnatura", "semn", 1, false},                    // 255
    };
    Row row;
    for (const Box &b : boxes) {
        QStringList text;
        for (int i = 10; i < 70; ++i)
            text << QString::fromLatin1(b.word) + QString::number(i);
        row.append({QString::fromLatin1(b.column), text.join(' ')});
    }
    const printtest::Printed p = printFirstPage(row, "long");
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.control);
        const printtest::Place box = boxOf(b.control);
        const QRegularExpression own(QStringLiteral("^%1\\d\\d$").arg(QString::fromLatin1(b.word)));
        QList<double> lineTops;
        int count = 0;
        double points = 0;
        for (const printtest::Word &w : p.words) {
            if (!own.match(w.text).hasMatch())
                continue;
            ++count;
            points = pointsOf(w);
            SCOPED_TRACE(w.text.toStdString());
            expectInside(w, box);
            if (!lineTops.contains(w.yMin))
                lineTops << w.yMin;
        }
        if (b.whole) {
            EXPECT_EQ(count, 60);
            EXPECT_GT(lineTops.size(), b.lines);
            EXPECT_GE(points, 6 - 0.05);
        } else {
            EXPECT_EQ(lineTops.size(), b.lines);
            EXPECT_NEAR(points, 9.75, 0.05);
            // The lines are full ones: the words that fit went on them in order.
            EXPECT_GE(count, b.lines * 3);
            EXPECT_LT(count, 60);
        }
        EXPECT_TRUE(p.words.end() != std::find_if(p.words.begin(), p.words.end(), [&](const auto &w) {
            return w.text == QString::fromLatin1(b.word) + QStringLiteral("10");
        }));
    }
}

TEST(FirstPage, MarksOnlyTheAnswerGiven)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1(fullFirstPage());
    testsupport::ScopedScriptedDialogs dialogs;
    const QString pdf = dvv.pdf("marks");
    dialogs->answerPrintToPdf(pdf);
    Tipareste_Pagina_1();
    ASSERT_TRUE(QFile::exists(pdf));

    // The same resolution goes to renderPage and to darkest, which needs it to turn layout
    // positions into pixels of this image.
    constexpr int dpi = 150;
    const QImage page = printtest::renderPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const auto words = printtest::words(pdf);
    const platform::ReportLayout &layout = Rep_DVV_pag_1().layout();
    // 1 DA, 2 NU, 3 neither, 4 both, 5 NU, 6 DA, 7 NU.
    const bool da[] = {true, false, false, true, false, true, false};
    // Index i - 1 holds question i. Question 3 is false in both arrays and question 4 true in
    // both, which shows that the two boxes of a question are marked independently.
    const bool nu[] = {false, true, false, true, true, false, true};
    for (int i = 1; i <= 7; ++i) {
        for (const bool yes : {true, false}) {
            const QString box = QString("Optiunea_%1_%2").arg(i).arg(yes ? "DA" : "NU");
            SCOPED_TRACE(box.toStdString());
            const printtest::Place p = printtest::placeOf(layout, "Detaliu", box, 567, kDetailTop);
            // For i = 4 both passes expect a mark; for i = 3 neither does; for i = 1 only the DA
            // box does.
            const bool marked = yes ? da[i - 1] : nu[i - 1];
            // Every box carries its text: "X" for a true column, "." for a false one.
            EXPECT_EQ(printtest::textIn(words, 1, p.left, p.top, p.width, p.height), marked ? "X" : ".");
            // Inside the frame only the answer given shows; the "." of the other
            // box is printed in white.
            const int ink = printtest::darkest(page, dpi, p.left + 45, p.top + 45, p.width - 90, p.height - 90);
            // The sample starts 45 inside each edge, so the frame cannot count as ink. Low values
            // are dark: a mark must fall below 100 and an unmarked box must stay above 230, so a
            // grey value in between fails either way.
            if (marked)
                EXPECT_LT(ink, 100);
            else
                EXPECT_GT(ink, 230);
            // The frame itself always prints.
            EXPECT_LT(printtest::darkest(page, dpi, p.left - 15, p.top + p.height / 2 - 15, 45, 30), 100);
        }
    }
}

TEST(FirstPage, PrintsTheFormsTextsInItsFonts)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1({{"Semnatura", "X"}});
    testsupport::ScopedScriptedDialogs dialogs;
    const QString pdf = dvv.pdf("texts");
    dialogs->answerPrintToPdf(pdf);
    Tipareste_Pagina_1();
    const QString text = printtest::pageText(pdf, 1);
    for (const char *t : {"COMUNITATEA EUROPEANA", "DECLARATIA PENTRU VALOAREA IN VAMA", "D.V.1",
                          "2.(a) NUMELE SI ADRESA CUMPĂRĂTORULUI", "PENTRU UZ OFICIAL",
                          "(g) împreuna, ele controleaza direct sau indirect o terta persoana; sau",
                          "Persoana care declara valoarea, care semneaza si depune prezenta declaratie",
                          "10.a Numar de pagini suplimentare", "Semnatura :"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // The form's Times New Roman and Arial, through their metric twins.
    const QStringList f = printtest::fonts(pdf);
    EXPECT_TRUE(f.filter("LiberationSerif").size() > 0) << f.join(' ').toStdString();
    EXPECT_TRUE(f.filter("LiberationSans").size() > 0) << f.join(' ').toStdString();
}

TEST(FirstPage, MarginsAreTakenAtEachPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1(fullFirstPage());
    struct Margins { int top, left; };
    // The second round prints in the same process with other margins, so it would fail if the
    // report kept the values of the first print.
    for (const Margins m : {Margins{567, 567}, Margins{900, 1000}}) {
        SCOPED_TRACE(m.left);
        PSus = m.top;
        PStinga = m.left;
        PDreapta = 400;   // the form's width still fits between the margins
        testsupport::ScopedScriptedDialogs dialogs;
        // Each round writes its own file, so the second cannot be checked against the output of
        // the first.
        const QString pdf = dvv.pdf(QString("margins%1").arg(m.left));
        dialogs->answerPrintToPdf(pdf);
        Tipareste_Pagina_1();
        const auto words = printtest::words(pdf);
        // The band starts below the top margin and both headers: 567 + 225 + 435 = 1227 in the
        // first round and 900 + 225 + 435 = 1560 in the second.
        const printtest::Place p =
            printtest::placeOf(Rep_DVV_pag_1().layout(), "Detaliu", "Semnatura", m.left, m.top + 225 + 435);
        const auto in = printtest::wordsIn(words, 1, p.left, p.top, p.width, p.height);
        // "Ion Popescu" reads back as two words. The count is asserted because the first one is
        // indexed next.
        ASSERT_EQ(in.size(), 2u);
        EXPECT_NEAR(in[0].xMin, p.left, 30);
        EXPECT_NEAR(in[0].yMin, p.top, 40);
    }
}

// 16837.8 - 567 - 1300 leaves 14971 twips for the page header (435) and the
// form (14595): the first page reports it as any failing step, with its number.
TEST(FirstPage, MarginsTooLargeForTheFormAreReportedWithTheirRemedy)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1(fullFirstPage());
    PJos = 1300;
    testsupport::ScopedScriptedDialogs dialogs;   // a print dialog would fail the test
    dialogs->answerMessage();
    Tipareste_Pagina_1();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->messageTexts()[0], "5\r\nSectiunea Detaliu are 15030 twips inaltime impreuna cu antetul si "
                                          "subsolul paginii, iar intre marginile de sus si de jos ale hirtiei sunt "
                                          "doar 14971 twips. Micsorati marginile primei pagini in \"Setari margini DVV\".");
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
}

TEST(FirstPage, EveryRowIsAPageMarkedAsTheFirstRow)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    // The two rows give opposite answers to question 1, so colours taken from the first row can be
    // told apart from colours taken from the row being printed.
    dvv.addPag1({{"Semnatura", "Primul"}, {"Optiunea_1_DA", true}});
    dvv.addPag1({{"Semnatura", "Al doilea"}, {"Optiunea_1_NU", true}});
    testsupport::ScopedScriptedDialogs dialogs;
    const QString pdf = dvv.pdf("two");
    dialogs->answerPrintToPdf(pdf);
    Tipareste_Pagina_1();
    ASSERT_EQ(printtest::pageCount(pdf), 2);
    const platform::ReportLayout &layout = Rep_DVV_pag_1().layout();
    // The report header prints on the first page only.
    const double top2 = kDetailTop - 225;
    // On page 2 only the page header stands above the band, so it starts at 1227 - 225 = 1002.
    const printtest::Place da = printtest::placeOf(layout, "Detaliu", "Optiunea_1_DA", 567, top2);
    const printtest::Place nu = printtest::placeOf(layout, "Detaliu", "Optiunea_1_NU", 567, top2);
    // The colours come from the first row: page 2 prints its own texts ("." in
    // DA, "X" in NU), but with DA black and NU white.
    const QImage second = printtest::renderPage(pdf, 2, 150);
    EXPECT_EQ(printtest::textIn(printtest::words(pdf), 2, nu.left, nu.top, nu.width, nu.height), "X");
    // The X is in the PDF's text but leaves no ink, because the first row left NU false and so
    // made that box's text white.
    EXPECT_GT(printtest::darkest(second, 150, nu.left + 45, nu.top + 45, nu.width - 90, nu.height - 90), 230);
    EXPECT_EQ(printtest::textIn(printtest::words(pdf), 2, da.left, da.top, da.width, da.height), ".");
    // A dot covers few pixels and smoothing can lighten it, so the limit here is 128, looser than
    // the 100 used for a mark or a frame.
    EXPECT_LT(printtest::darkest(second, 150, da.left + 60, da.top + 60, da.width - 120, da.height - 120), 128);
    EXPECT_TRUE(printtest::pageText(pdf, 2).contains("Al doilea"));
}

TEST(FirstPage, EmptyTableSaysNothingToPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    Tipareste_Pagina_1();
    // Print dialogs are counted among the requests too, so a single request means the message came
    // and no print dialog was opened.
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

TEST(FirstPage, MissingDatabaseIsReportedOnceAndNothingElseRuns)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    ASSERT_TRUE(QFile::remove(dvv.file("System/DataBase/date.mdb")));
    testsupport::ScopedScriptedDialogs dialogs;
    // The open fails with its number, CR LF and the reason; the steps after it
    // would only repeat that there is no database.
    dialogs->expectMessage("-2147467259\r\nBaza de date DVV nu poate fi deschisa:\r\n"
                           + dvv.file("System/DataBase/date.mdb") + "\r\nFisierul lipseste.");
    Tipareste_Pagina_1();
    EXPECT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->requests()[0].title, "Corvane");
    EXPECT_FALSE(QFile::exists(dvv.file("System/DataBase/date.mdb")));
}

TEST(FirstPage, CancelledDialogPrintsNothing)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    dvv.addPag1(fullFirstPage());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->cancelPrint();
    Tipareste_Pagina_1();
    // The one request is the print dialog itself. Cancelling it is silent, unlike an empty table,
    // which is announced by a message.
    EXPECT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(dialogs->messageTexts().isEmpty());
}
