// The totals page of layout 6, printed from the totals file through the
// scripted print dialog to a PDF file and read back as a reader gets it.
#include "SheetLayouts.h"

#include "common/Eroare.h"
#include "common/Globale.h"
#include "platform/DataReport.h"
#include "platform/TextFile.h"
#include "platform/UserLocale.h"
#include "printing/Tipariri.h"
#include "printing/Val_Total.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using printtest::DvvFolder;
using printtest::Expect;
using printtest::Printed;
using printtest::SheetLayout;
using printtest::shownText;
using printtest::writeTotals;

namespace {

// The user's separator, and the start-up flag that goes with it.
using Locale = printtest::SeparatorLocale;

// The six blocks: invoice, freight, insurance, other costs, internal freight,
// deductions; then lines 31 to 60, which nothing reads.
QStringList fullTotals()
{
    QStringList l = {
        "1200.50", "EUR", "4.8765", "1", "5851.84",     //
        "20.56", "EUR", "4.8765", "1", "100.25",        //
        "8.88", "USD", "4.5", "0.5", "20",              //
        "0", "HUF", "1.2345", "100", "0",               //
        "999.99", "RON", "1", "1", "999.99",            //
        "2.10", "EUR", "4.9", "1", "10.25",
    };
    // Fills the list to exactly 60 lines, the most a totals file may have; the failure cases
    // append a 61st. The filler is a word, so that it can be searched for in the printed page.
    for (int i = 31; i <= 60; ++i)
        l << QStringLiteral("nefolosit %1").arg(i);
    return l;
}

// Gives the folder its first-page record. Without one the run ends with "Nimic de tiparit" before
// any totals are printed, so the tests that expect a page or a file error call this first.
void addDvv(DvvFolder &dvv)
{
    dvv.addPag1({{"Semnatura", "S"}});
}

// The name must be one of the controls in "Detaliu", because the pointer that the lookup returns
// is dereferenced directly.
const platform::ReportControlDesign &design(const QString &name)
{
    return *printtest::controlDesign(printtest::designOf(6), "Detaliu", name);
}

// What each filled label shows for fullTotals(): the file's texts as written,
// the sums and the rate unit in the user's separators.
const Expect kPage[] = {
    {"Val_Fact_Valuta", "1200.50 EUR", "1200.50 EUR"},
    {"SUS_Curs", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    {"Val_Fact_Lei", "5851.84", "5851.84"},
    {"Incarc_Ext_Suma_Lei", "20.56 EUR", "20.56 EUR"},
    {"Asig_Ext_Suma_Lei", "8.88 USD", "8.88 USD"},
    {"Alte_Cost_Suma_Lei", "0 HUF", "0 HUF"},
    {"Aduna", "120.25", "120,25"},
    {"Deduceri_Suma_Lei", "2.10 EUR", "2.10 EUR"},
    {"Scade", "10.25", "10,25"},
    {"Valoare_Statistica", "5961.84", "5961,84"},
    {"Suma_1", "1200.50 EUR", "1200.50 EUR"},
    {"Curs_1", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    {"Suma_2", "20.56 EUR", "20.56 EUR"},
    {"Curs_2", "1 EUR = 4.8765 LEI", "1 EUR = 4.8765 LEI"},
    // A unit of 0.5 is half a dollar under either separator.
    {"Suma_3", "8.88 USD", "8.88 USD"},
    {"Curs_3", "0.5 USD = 4.5 LEI", "0,5 USD = 4.5 LEI"},
    {"Suma_4", "0 HUF", "0 HUF"},
    {"Curs_4", "100 HUF = 1.2345 LEI", "100 HUF = 1.2345 LEI"},
    {"Suma_5", "2.10 EUR", "2.10 EUR"},
    {"Curs_5", "1 EUR = 4.9 LEI", "1 EUR = 4.9 LEI"},
    {"Fel", "M6", "M6"},
};

} // namespace

namespace {

// One content of the totals file and the labels it decides. Labels that a case does not list are
// not checked in it.
struct FileCase {
    const char *what;
    // A function, so that the test body builds the list when it writes the file.
    std::function<QStringList()> lines;
    std::vector<std::pair<const char *, const char *>> shown;   // control, text ("." separator)
};

class Layout6File : public ::testing::TestWithParam<FileCase> {};

// Line numbers count from 1, as in the program's own messages, and must lie within the 60 lines of
// fullTotals(), since they index the list. {10, "-0.57"} replaces element 9, the freight in lei.
QStringList withLines(std::initializer_list<std::pair<int, const char *>> lines)
{
    QStringList l = fullTotals();
    for (const auto &[number, text] : lines)
        l[number - 1] = QString::fromLatin1(text);
    return l;
}

QStringList withLine(int number, const QString &text)
{
    QStringList l = fullTotals();
    l[number - 1] = text;
    return l;
}

} // namespace

TEST_P(Layout6File, PrintsWhatTheFileHolds)
{
    // The separator is set before the run because the sums and the rate units are formatted with
    // it; the expected texts of these cases are written for the point.
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    addDvv(dvv);
    writeTotals(dvv, GetParam().lines());
    const Printed p = printtest::printSheets(6, dvv);
    ASSERT_TRUE(p.ok);
    for (const auto &[control, text] : GetParam().shown) {
        SCOPED_TRACE(control);
        EXPECT_EQ(shownText(6, p, 1, control), QString::fromUtf8(text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Layout6File,
    ::testing::Values(
        // Every amount, rate and lei text one blank, every currency empty, every
        // unit 1, and the sums 0.
        FileCase{"empty file", [] { return QStringList(); },
                 {{"Val_Fact_Valuta", ""}, {"SUS_Curs", "1 = LEI"}, {"Val_Fact_Lei", ""}, {"Aduna", "0"},
                  {"Scade", "0"}, {"Valoare_Statistica", "0"}, {"Suma_3", ""}, {"Curs_5", "1 = LEI"}, {"Fel", "M6"}}},
        FileCase{"first block only", [] { return fullTotals().mid(0, 5); },
                 {{"Val_Fact_Valuta", "1200.50 EUR"}, {"Val_Fact_Lei", "5851.84"}, {"Aduna", "0"},
                  {"Valoare_Statistica", "5851.84"}, {"Curs_2", "1 = LEI"}}},
        // Printed as written, and counted as the number it shows.
        FileCase{"grouped thousands", [] { return withLine(5, "1,234.50"); },
                 {{"Val_Fact_Lei", "1,234.50"}, {"Valoare_Statistica", "1344.5"}}},
        FileCase{"blanks around amounts", [] { return withLine(10, " 100.25 "); },
                 {{"Aduna", "120.25"}, {"Valoare_Statistica", "5961.84"}}},
        FileCase{"currency one blank", [] { return withLine(2, " "); },
                 {{"Val_Fact_Valuta", "1200.50"}, {"SUS_Curs", "1 = 4.8765 LEI"}, {"Suma_1", "1200.50"}}},
        FileCase{"unit one blank", [] { return withLine(4, " "); }, {{"SUS_Curs", "0 EUR = 4.8765 LEI"}}},
        FileCase{"unit empty", [] { return withLine(19, ""); }, {{"Curs_4", "1 HUF = 1.2345 LEI"}}},
        // The internal freight and lines 31 to 60 are never read as numbers.
        FileCase{"letters where nothing is summed", [] { return withLine(25, "nu e numar"); },
                 {{"Valoare_Statistica", "5961.84"}}},
        FileCase{"exactly sixty lines", [] { return fullTotals(); }, {{"Fel", "M6"}}},
        // The sums print in bani, halves to even: -0.57 + 0.28 + 0.38 is
        // 0.0900000000000001 in binary; 800.25 + 6.125 is 806.375.
        FileCase{"sums in bani", [] { return withLines({{5, "0"}, {10, "-0.57"}, {15, "0.28"}, {20, "0.38"}, {30, "0"}}); },
                 {{"Aduna", "0.09"}, {"Valoare_Statistica", "0.09"}}},
        FileCase{"sums halves to even",
                 [] { return withLines({{5, "1000.5"}, {10, "800.25"}, {15, "6.125"}, {20, "0"}, {30, "0"}}); },
                 {{"Aduna", "806.38"}, {"Valoare_Statistica", "1806.88"}}}),
    [](const auto &info) {
        // GoogleTest wants unique test names without blanks or punctuation, so the descriptions
        // above keep to letters and blanks: "empty file" runs as "empty_file". A new case with a
        // comma or a hyphen would break this.
        QString n = QString::fromLatin1(info.param.what);
        n.replace(' ', '_');
        return n.toStdString();
    });

TEST(Layout6, ReadsTheFileInEitherEncodingAndAnyLineEnd)
{
    Locale locale('.');
    const QString amount = QStringLiteral("1200.50 ŢĂRI");
    QStringList lines = fullTotals().mid(0, 10);
    lines[0] = amount;
    struct Encoded {
        const char *what;
        QByteArray bytes;
    };
    const QByteArray utf8 = lines.join("\n").toUtf8();
    // The first variant stops without a line end and the other two close with one, so the last
    // line must be read correctly both ways.
    const Encoded variants[] = {
        {"utf-8, LF", utf8},
        {"utf-8 with BOM, CR LF", QByteArray("\xEF\xBB\xBF") + lines.join("\r\n").toUtf8() + "\r\n"},
        {"windows-1250, CR", platform::TextFile::encodeWindows1250(lines.join("\r") + "\r")},
    };
    for (const Encoded &v : variants) {
        SCOPED_TRACE(v.what);
        // A new folder for each variant, so that no file or PDF of the previous one can stand in
        // for a failed run.
        DvvFolder dvv;
        ASSERT_TRUE(dvv.isValid());
        addDvv(dvv);
        writeTotals(dvv, v.bytes);
        const Printed p = printtest::printSheets(6, dvv);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(shownText(6, p, 1, "Val_Fact_Valuta"), amount + " EUR");
        EXPECT_EQ(shownText(6, p, 1, "Aduna"), "100.25");
        EXPECT_EQ(shownText(6, p, 1, "Curs_2"), "1 EUR = 4.8765 LEI");
    }
}

TEST(Layout6, CaptionsFromTheFileWinOverThePositioning)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    addDvv(dvv);
    writeTotals(dvv, fullTotals());
    // Moves the mark under the deductions' rate, renames a heading and gives a
    // filled label a caption of its own, which the file's text replaces.
    dvv.addPositioning({{"Mod", 6}, {"Controale", "Fel"}, {"Top_pozitie", "Curs_5"}, {"Label", "Label36"},
                        {"Sectiunea", "Detaliu"}, {"Valoare_Label", "SUMA VALUTA"}});
    // The control is its own reference here, which still shifts it, because a positioned control
    // lands 20 twips below the top of its reference.
    dvv.addPositioning({{"Mod", 6}, {"Controale", "Val_Fact_Valuta"}, {"Top_pozitie", "Val_Fact_Valuta"},
                        {"Label", "Val_Fact_Valuta"}, {"Sectiunea", "Detaliu"}, {"Valoare_Label", "din pozitionare"}});
    // A row for another layout. It must leave layout 6 alone, so Suma_1 is looked for at its
    // designed place below.
    dvv.addPositioning({{"Mod", 7}, {"Controale", "Suma_1"}, {"Top_pozitie", "Fel"}});
    const Printed p = printtest::printSheets(6, dvv);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(shownText(6, p, 1, "Label36"), "SUMA VALUTA");
    EXPECT_EQ(shownText(6, p, 1, "Suma_1"), "1200.50 EUR");
    const printtest::Place fel = printtest::placeIn(6, "Fel");
    // 13425 is the top of the deductions' row in the table, and the 20 twips are the shift that
    // positioning adds. Left, width and height stay as designed, since only the top is moved.
    const double top = printtest::sectionTop(6) + 13425 + 20;
    const auto moved = printtest::wordsIn(p.words, 1, fel.left, top, fel.width, fel.height);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].text, "M6");
    // Moved 20 twips below itself: the file's text, not the positioning's.
    const printtest::Place v = printtest::placeIn(6, "Val_Fact_Valuta");
    EXPECT_EQ(printtest::textIn(p.words, 1, v.left, v.top + 20, v.width, v.height), "1200.50 EUR");

    // The next run starts from the design again.
    platform::Connection c;
    // With the table emptied the second run has no positioning at all, so a caption or a place
    // kept from the first run would show. It prints under a name of its own, "again".
    c.open(dvv.file("System/DataBase/Pozitionare.mdb"));
    c.execute("DELETE FROM Pozitionare_Controale");
    const Printed again = printtest::printSheets(6, dvv, "again");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(shownText(6, again, 1, "Label36"), "SUMA");
    EXPECT_EQ(shownText(6, again, 1, "Fel"), "M6");
}

// The totals file is complete here and only the first-page record is left out, so the message can
// have no other cause than that.
TEST(Layout6, WithoutAFirstPageThereIsNothingToPrint)
{
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    writeTotals(dvv, fullTotals());
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->expectMessage("Nimic de tiparit");
    Tipareste_Pagini_Restul_Mod_6();
    // A single request in all means that the message is not followed by a print dialog. The
    // assertion also guards the indexing below.
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Tiparire");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
}

namespace {

// A state of the totals file that must be refused, with the separator it is tried under. Some
// cases use the comma to show that the user's setting does not change how the file is read.
struct FailureCase {
    const char *what;
    char separator;
    // Runs after the first page has been added, so it has to deal with the totals file alone;
    // leaving it empty gives the missing file.
    std::function<void(DvvFolder &)> arrange;
    const char *reasonContains;
};

class Layout6Failure : public ::testing::TestWithParam<FailureCase> {};

} // namespace

// A totals file that cannot give the page stops the print, says why, and
// prints nothing.
TEST_P(Layout6Failure, ShowsTheReasonAndPrintsNothing)
{
    Locale locale(GetParam().separator);
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    addDvv(dvv);
    GetParam().arrange(dvv);
    // No callback is needed; the object serves to count print dialogs and to hold the script,
    // which has an answer for one message.
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(nullptr);
    peek->script().answerMessage();
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_6();
    // The previous answerer goes back before the first assertion, because a failed ASSERT leaves
    // the function at once and later tests would then run with this script.
    platform::Dialogs::setAnswerer(previous);
    const QStringList texts = peek->script().messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Paginile complementare nu au fost tiparite.\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QString::fromUtf8(GetParam().reasonContains))) << texts[0].toStdString();
    // A refused file is reported as Critical, unlike the Exclamation shown when there is nothing
    // to print.
    EXPECT_EQ(peek->script().requests().back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(peek->printDialogs(), 0);
    // The scripted answer must have been used up, which together with the single text shows that
    // exactly one message was asked for and answered.
    EXPECT_EQ(peek->script().pendingAnswers(), 0u);
}

// The line named in the message is the one that was altered: 4 and 9 are units, 5 and 30 lei
// amounts. "1.5x" shows that a number at the start of the text is not enough. The folder case
// creates a directory under the file's name, so the path exists but cannot be read as a file.
INSTANTIATE_TEST_SUITE_P(
    Failures, Layout6Failure,
    ::testing::Values(
        FailureCase{"missing file", '.', [](DvvFolder &) {}, "53\r\nFisierul nu a fost gasit: "},
        FailureCase{"a folder in its place", '.', [](DvvFolder &d) { QDir().mkpath(d.file("System/ValTotal.txt")); },
                    "ValTotal.txt"},
        FailureCase{"sixty-one lines", '.', [](DvvFolder &d) { writeTotals(d, fullTotals() << "61"); },
                    "mai mult de 60 de linii"},
        FailureCase{"unit in letters", '.', [](DvvFolder &d) { writeTotals(d, withLine(9, "unu")); },
                    "Linia 9 a fisierului"},
        FailureCase{"unit in letters, comma separator", ',',
                    [](DvvFolder &d) { writeTotals(d, withLine(4, "1.5x")); }, "Linia 4 a fisierului"},
        // Counted as 5851 it would print a declared value the line does not give.
        FailureCase{"lei amount with a decimal comma", ',',
                    [](DvvFolder &d) { writeTotals(d, withLine(5, "5851,84")); }, "\"5851,84\""},
        FailureCase{"lei amount in letters", '.', [](DvvFolder &d) { writeTotals(d, withLine(30, "zece")); },
                    "Linia 30 a fisierului"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(Layout6, TheFileIsNeitherWrittenNorKeptOpen)
{
    Locale locale('.');
    DvvFolder dvv;
    ASSERT_TRUE(dvv.isValid());
    addDvv(dvv);
    writeTotals(dvv, fullTotals());
    QFile f(dvv.file("System/ValTotal.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // Closed before the run, so that the test's own handle does not appear among the open files
    // collected below.
    f.close();
    QStringList heldAtPrint;
    // Takes the list at the moment the print dialog is asked for. By then the totals file and the
    // databases must already be released, as the user may leave that dialog open for long.
    auto peek = std::make_shared<printtest::PeekAtPrintDialog>(
        [&] { heldAtPrint = printtest::openFiles("ValTotal") + printtest::openFiles(".mdb"); });
    peek->script().answerPrintToPdf(dvv.pdf("held"));
    auto previous = platform::Dialogs::setAnswerer(peek);
    Tipareste_Pagini_Restul_Mod_6();
    platform::Dialogs::setAnswerer(previous);
    // Without this check an empty list would prove nothing, since the callback might not have run.
    EXPECT_EQ(peek->printDialogs(), 1);
    EXPECT_TRUE(heldAtPrint.isEmpty()) << heldAtPrint.join(' ').toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The number reading of the sums, on its own.
TEST(Layout6, NumbersOfTheFileAreReadWithAPoint)
{
    struct Case {
        const char *text;
        // Empty means that the text is refused, which is different from a value of 0.
        std::optional<double> value;
    };
    // The point is the decimal mark and a comma may only separate groups of three digits after at
    // least one digit. So "1,234,567" is a number, while "5851,84" has two digits after the comma,
    // "1,2345.0" four, and ",123" nothing before it.
    const Case cases[] = {
        {"5851.84", 5851.84}, {" 100.25\t", 100.25}, {"1,234.50", 1234.5}, {"1,234,567", 1234567.0},
        {"-10.25", -10.25},   {"1 234.5", 1234.5},    {".5", 0.5},           {"1.5E2", 150.0},
        {"5851,84", {}},      {"1,2345.0", {}},      {"12abc", {}},         {"abc", {}},
        {"1.2.3", {}},        {",123", {}},
    };
    // The same expectations hold under both separators: the format belongs to the file, not to the
    // user's settings.
    for (const char separator : {'.', ','}) {
        Locale locale(separator);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(Numar_Cu_Punct(QString::fromLatin1(c.text)), c.value);
        }
    }
}

// The layout as the form has it: its bands, its controls, and the filled
// labels where the totals belong.
TEST(Layout6, LayoutHoldsTheTotalsPage)
{
    const platform::ReportLayout &l = printtest::designOf(6);
    EXPECT_EQ(l.title, "DVV Pagini Complementare");
    EXPECT_EQ(l.width, 10530);
    const std::pair<const char *, int> bands[] = {{"Section4", 0}, {"Section2", 300}, {"Detaliu", 14010},
                                                  {"Section3", 0}, {"Section5", 0}};
    // An assertion that stops the test, because the loop below indexes five sections.
    ASSERT_EQ(l.sections.size(), 5u);
    int labels = 0, lines = 0, others = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, bands[i].first);
        EXPECT_EQ(l.sections[i].height, bands[i].second);
        for (const auto &c : l.sections[i].controls)
            (c.kind == platform::ReportControlKind::Label ? labels
             : c.kind == platform::ReportControlKind::Line ? lines
                                                           : others)++;
    }
    EXPECT_EQ(labels, 70);
    EXPECT_EQ(lines, 41);
    // The page consists of labels and lines alone; the totals reach it as captions, not through
    // data-bound text boxes.
    EXPECT_EQ(others, 0);

    struct Box {
        const char *name;
        int left, top, width, height;
        // Zero for the lines. Their font and alignment entries are fillers, since the loop below
        // stops before comparing them.
        double points;
        bool bold;
        platform::ReportAlignment align;
    };
    constexpr auto R = platform::ReportAlignment::Right;
    // The form does not follow the order of the file: other costs stand at 7680, above insurance
    // at 7980, although insurance is the earlier block. The table does the same, with Suma_4 at
    // 12690 and Curs_3 at 12930, so values must be matched to labels by name and not by position.
    const Box boxes[] = {
        {"Fel", 10080, 13770, 375, 195, 6, false, platform::ReportAlignment::Center},
        {"Val_Fact_Valuta", 5235, 1245, 1695, 285, 9.75, false, R},
        {"SUS_Curs", 2895, 1905, 2235, 225, 8.25, false, platform::ReportAlignment::Left},
        {"Val_Fact_Lei", 5235, 2190, 1650, 270, 9.75, true, R},
        {"Incarc_Ext_Suma_Lei", 5235, 7350, 1650, 240, 9.75, false, R},
        {"Alte_Cost_Suma_Lei", 5235, 7680, 1650, 240, 9.75, false, R},
        {"Asig_Ext_Suma_Lei", 5235, 7980, 1650, 240, 9.75, false, R},
        {"Aduna", 5235, 8265, 1650, 210, 9.75, true, R},
        {"Deduceri_Suma_Lei", 5265, 9420, 1650, 240, 9.75, false, R},
        {"Scade", 5235, 10050, 1650, 270, 9.75, true, R},
        {"Valoare_Statistica", 5235, 10605, 1650, 270, 9.75, true, R},
        {"Suma_1", 3795, 11970, 2550, 225, 9.75, false, R},
        {"Curs_1", 7455, 11970, 2265, 225, 9.75, false, R},
        {"Suma_4", 3810, 12690, 2550, 225, 9.75, false, R},
        {"Curs_3", 7470, 12930, 2265, 225, 9.75, false, R},
        {"Suma_5", 3795, 13425, 2550, 225, 9.75, false, R},
        {"ELEMENT_17c", 2850, 12945, 600, 225, 8.25, false, R},
        {"ELEMENT_3", 105, 13380, 2730, 225, 8.25, false, platform::ReportAlignment::Left},
        {"Linia8", 7362, 11790, 0, 1980, 0, false, R},
        {"Linia2", 15, 12420, 10320, 0, 0, false, R},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        const platform::ReportControlDesign &c = design(b.name);
        EXPECT_EQ(c.left, b.left);
        EXPECT_EQ(c.top, b.top);
        EXPECT_EQ(c.width, b.width);
        EXPECT_EQ(c.height, b.height);
        if (c.kind != platform::ReportControlKind::Label)
            continue;
        EXPECT_EQ(c.font.family, "Times New Roman");
        EXPECT_DOUBLE_EQ(c.font.pointSize, b.points);
        EXPECT_EQ(c.font.bold, b.bold);
        EXPECT_EQ(c.alignment, b.align);
    }
    const platform::ReportSectionDesign &header = *l.findSection("Section2");
    // Stops the test if the count differs, as the three captions are read by index.
    ASSERT_EQ(header.controls.size(), 3u);
    EXPECT_EQ(header.controls[0].caption, QString::fromUtf8("COMUNITATEA EUROPEANĂ"));
    EXPECT_EQ(header.controls[1].caption, QString::fromUtf8("PAGINĂ SUPLIMENTARĂ"));
    EXPECT_EQ(header.controls[2].caption, "D.V. 1 BIS");
    EXPECT_EQ(header.controls[2].name, "Label2");
}

namespace {

SheetLayout describeLayout()
{
    return [] {
        SheetLayout d;
        d.mod = 6;
        d.arrange = [](DvvFolder &dvv) {
            addDvv(dvv);
            writeTotals(dvv, fullTotals());
        };
        d.shows = printtest::shownIn(kPage);
        // Each text at its label's edge, as designed.
        for (const char *name : {"Val_Fact_Valuta", "SUS_Curs", "Val_Fact_Lei", "Aduna", "Valoare_Statistica", "Suma_4",
                                 "Curs_5", "Fel", "ELEMENT_1", "ELEMENT_3"})
            d.edges.push_back({QString::fromLatin1(name)});
        // The strip examined starts at 6975, right of the first column, whose widest label ends at
        // 5235 + 1695 = 6930. It runs from 780 down to 10905 and so stops above the table, whose
        // first row is at 11970.
        d.ownLocale = [](const Printed &p, char) {
            // The values stand in the first article column; the other two stay empty,
            // and nothing of the internal freight or of lines 31 to 60 prints.
            EXPECT_EQ(printtest::textIn(p.words, 1, printtest::kLeft + 6975, printtest::sectionTop(6) + 780, 3480,
                                        10125),
                      "");
            const QString all = printtest::pageText(p.pdf, 1);
            // Of all the values in fullTotals(), the internal freight's 999.99 is the only one
            // with three nines in a row, so finding them would mean that this block was printed.
            EXPECT_FALSE(all.contains("999")) << all.toStdString();
            EXPECT_FALSE(all.contains("nefolosit"));
            EXPECT_TRUE(printtest::fonts(p.pdf).contains("LiberationSerif"));
        };
        // The match is on the start of the name: Suma_1 and Curs_1 are switched, while SUS_Curs
        // and Incarc_Ext_Suma_Lei, which hold the same words further in, stay. So does the mark
        // Fel, which layout 5 hides with its table.
        d.switched = [](const QString &name) { return printtest::startsWithAny(name, {"SUMA", "CURS"}); };
        d.ownSwitch = [](const Printed &p, bool shown) {
            // The row titles of the table are fixed texts, yet they must disappear with the
            // values.
            for (const char *element : {"ELEMENT_1", "ELEMENT_11a", "ELEMENT_17a", "ELEMENT_2", "ELEMENT_17b",
                                        "ELEMENT_17c", "ELEMENT_3", "ELEMENT_21"}) {
                SCOPED_TRACE(element);
                EXPECT_EQ(shownText(6, p, 1, element).isEmpty(), !shown);
            }
            // The headings stay.
            EXPECT_EQ(shownText(6, p, 1, "Label35"), "ELEMENTUL DE VALOARE");
            EXPECT_EQ(shownText(6, p, 1, "Label36"), "SUMA");
            EXPECT_EQ(shownText(6, p, 1, "Label70"), "MONEDA CURS");
            // The table's five rules come and go with it; the form's rules stay.
            // At 300 dpi a rule is three pixels wide, so one of them is black wherever it falls.
            const QImage page = printtest::renderPage(p.pdf, 1, 300);
            // Offsets and sizes are in twips, counted from the rule's designed corner. The rule
            // counts as drawn if the darkest pixel of the area is in the darker half of the scale;
            // the band of 40 across the rule leaves room for rounding.
            auto dark = [&](const char *name, double dx, double dy, double w, double h) {
                const printtest::Place r = printtest::placeIn(6, name);
                return printtest::darkest(page, 300, r.left + dx, r.top + dy, w, h) < 128;
            };
            for (const char *rule : {"Linia4", "Linia2", "Linia3"}) {
                SCOPED_TRACE(rule);
                EXPECT_EQ(dark(rule, 500, -20, 2500, 40), shown);
            }
            // These rules are vertical, so the narrow side of the area lies across them, and the
            // sample of 60 is taken 1350 below their top.
            for (const char *rule : {"Linia6", "Linia8"}) {
                SCOPED_TRACE(rule);
                EXPECT_EQ(dark(rule, -20, 1350, 40, 60), shown);
            }
            // Two rules of the form are expected in both states, which also proves that the
            // measurement finds a rule when the table's are hidden.
            EXPECT_TRUE(dark("Line13", 500, -20, 2500, 40));
            EXPECT_TRUE(dark("Line14", 500, -20, 2500, 40));
        };
        // Layout 6 prints one totals page, also for a DVV without sheets.
        d.emptyCheck = false;
        return d;
    }();
}

} // namespace

const printtest::SheetLayout &printtest::sheetLayout6()
{
    // Built at the first call, so it does not depend on the order in which static objects of
    // different source files are set up. The reference stays valid for the rest of the run.
    static const SheetLayout l = describeLayout();
    return l;
}
