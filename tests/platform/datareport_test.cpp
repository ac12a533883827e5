/*
 * Checks a report engine from its layout file to the printed page, mostly by printing to a PDF in
 * a temporary folder and measuring the words that external tools read back from it. A typical case
 * builds rows with row(), hands them to prepare(), alters controls or margins, prints through a
 * scripted dialog and compares word positions with the layout's twips turned into points.
 * Alterations have to come after prepare(), since that starts by restoring the design state. Other
 * cases paint pages straight into images, or look only at page counts, error kinds and messages.
 * The last two cover the row and data source types, one of them on a copy of a database.
 */
#include "platform/Database.h"
#include "platform/DataReport.h"
#include "platform/Recordset.h"
#include "platform/UserLocale.h"

#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using platform::DataReport;
using platform::ReportDataSource;
using platform::ReportError;
using platform::ReportRow;
using platform::Variant;

namespace {

// The path is joined at compile time, so the macro has to be a string literal. Offsets in the
// cases, such as 3000 + 1695 for the right edge of Suma, repeat numbers of this layout: whoever
// moves a control there has to change them here too.
const QString kLayout = QStringLiteral(CORVANE_TEST_DATA "/platform/report/Rep_Test.json");

// The margins every case prints with unless it says otherwise (twips).
constexpr int kTop = 567, kBottom = 567, kLeft = 1000, kRight = 900;
// Where the detail band of a row starts on its page: below the page header.
constexpr int kPageHeader = 400, kDetail = 6000;

// Builds one data row for the layout's five bound columns. Variant::null() stands for a database
// Null, which the cases expect to print nothing, while an empty QString is an ordinary empty text.
ReportRow row(const Variant &suma, const Variant &curs, const Variant &moneda, const Variant &optiune,
              const Variant &descriere)
{
    ReportRow r;
    // Column names in another case than the layout's bindings.
    r.set(QStringLiteral("SUMA"), suma);
    r.set(QStringLiteral("curs"), curs);
    r.set(QStringLiteral("Moneda"), moneda);
    r.set(QStringLiteral("Optiune"), optiune);
    r.set(QStringLiteral("descriere"), descriere);
    return r;
}

// Lists the columns apart from the rows, so that a source without rows, as in prepare(report, {}),
// still names what the text boxes are bound to.
ReportDataSource source(std::vector<ReportRow> rows)
{
    ReportDataSource s;
    s.columns = {QStringLiteral("SUMA"), QStringLiteral("curs"), QStringLiteral("Moneda"),
                 QStringLiteral("Optiune"), QStringLiteral("descriere")};
    s.rows = std::move(rows);
    return s;
}

// What a print procedure does before printing: design state, data, bindings, margins.
void prepare(DataReport &report, std::vector<ReportRow> rows)
{
    // Has to come first: restoring the design drops the data source and puts the margins back to
    // the layout's (1440 twips at the top), so anything set before it would be lost.
    report.restoreDesign();
    report.setDataSource(source(std::move(rows)));
    // The two bindings are made in code, and with names in differing case, so each run through
    // here also exercises the lookup of sections, controls and columns without regard to case.
    report.section(QStringLiteral("detaliu")).control(QStringLiteral("MONEDA")).setDataField(QStringLiteral("moneda"));
    report.section(QStringLiteral("DETALIU")).control(QStringLiteral("optiune")).setDataField(QStringLiteral("OPTIUNE"));
    report.setTopMargin(kTop);
    report.setBottomMargin(kBottom);
    report.setLeftMargin(kLeft);
    // With 1000 twips on the left and 900 on the right, A4 paper leaves 11906 - 1900 = 10006
    // twips, just enough for the report's width of 10000. Margins only a little larger make the
    // report refuse to print.
    report.setRightMargin(kRight);
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;   // points from the paper's top-left corner
    int page;                        // 0-based
};

// The words of a whole document in the order the tool lists them, with the page sizes beside them;
// Word::page is an index into pages.
struct PdfText {
    std::vector<Word> words;
    std::vector<QSizeF> pages;       // points
    // Compares whole words with regard to case. The tool splits text at blanks, so a caption such
    // as "Primul articol" has to be looked up by one of its words.
    std::vector<Word> find(const QString &text) const
    {
        std::vector<Word> out;
        for (const Word &w : words)
            if (w.text == text)
                out.push_back(w);
        return out;
    }
};

// Turns a PDF into words with positions by running pdftotext, which therefore has to be on the
// path. It returns a value, so it can use only the EXPECT checks, which do not stop the test:
// after a failed run the result is simply empty, and the callers' own size checks catch that.
PdfText readPdf(const QString &pdf)
{
    PdfText result;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRx(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">)x"));
    static const QRegularExpression wordRx(QStringLiteral(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    // Becomes 0 at the first page tag, so words get the 0-based number of the page they stand in.
    int page = -1;
    qsizetype pos = 0;
    for (;;) {
        // Both patterns are tried from the same position and the nearer match is taken. This keeps
        // the tool's order: a page tag raises the counter before the words of that page are stored
        // with it.
        const auto pm = pageRx.match(html, pos);
        const auto wm = wordRx.match(html, pos);
        if (!pm.hasMatch() && !wm.hasMatch())
            break;
        if (pm.hasMatch() && (!wm.hasMatch() || pm.capturedStart() < wm.capturedStart())) {
            ++page;
            result.pages.emplace_back(pm.captured(1).toDouble(), pm.captured(2).toDouble());
            pos = pm.capturedEnd();
        } else {
            QString text = wm.captured(5);
            // The output is HTML, where an ampersand in the text arrives as an entity; it is
            // turned back so that find() can be given the printed text.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            result.words.push_back({text, wm.captured(1).toDouble(), wm.captured(2).toDouble(),
                                    wm.captured(3).toDouble(), wm.captured(4).toDouble(), page});
            pos = wm.capturedEnd();
        }
    }
    return result;
}

// Returns the table of fonts that pdffonts prints for the file, as plain text for the caller to
// search.
QString pdfFonts(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Twips on the paper of a control's corner, for a band starting at bandY.
double pt(int twips) { return twips / 20.0; }

// Gives a case its own temporary folder and a fixed decimal separator. The folder is deleted with
// the fixture, so a printed file can be read only within its own case.
class DataReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The separator is a setting shared by the whole process. With the dot fixed, expected
        // texts such as "1,150.25" do not depend on the machine's regional settings.
        platform::UserLocale::setForTests(u'.');
    }
    // Runs even when a case stopped at a failed assertion, so a separator set inside a case does
    // not reach the next one.
    void TearDown() override { platform::UserLocale::reset(); }

    // Prints by way of the print dialog, answered in advance with a file name, and returns that
    // file's path. Exactly one dialog request is expected, with the report's title, so a layout
    // used here has to carry the title "Raport de proba".
    QString printToPdf(DataReport &report, const QString &name)
    {
        const QString pdf = dir.filePath(name);
        testsupport::ScopedScriptedDialogs dialogs;
        dialogs->answerPrintToPdf(pdf);
        EXPECT_TRUE(report.printReport());
        EXPECT_EQ(dialogs->requests().size(), 1u);
        // The count above is only an EXPECT and does not stop the function; without this test, a
        // print that asked nothing would read past the end of the list.
        if (!dialogs->requests().empty()) {
            EXPECT_EQ(dialogs->requests()[0].kind, platform::DialogRequest::Kind::Print);
            EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("Raport de proba"));
        }
        EXPECT_TRUE(QFile::exists(pdf));
        return pdf;
    }

    QTemporaryDir dir;
};

TEST_F(DataReportTest, FindsSectionsAndControlsWithoutRegardToCase)
{
    DataReport report(kLayout);
    EXPECT_EQ(report.name(), QStringLiteral("Rep_Test"));
    EXPECT_EQ(report.sectionCount(), 5);
    // Positions count from 1 for sections as for controls: Detaliu is the third of five.
    EXPECT_EQ(report.section(3).name(), QStringLiteral("Detaliu"));
    auto &detail = report.section(QStringLiteral("DETALIU"));
    EXPECT_EQ(detail.controlCount(), 10);
    EXPECT_EQ(detail.control(QStringLiteral("suma")).name(), QStringLiteral("Suma"));
    EXPECT_EQ(detail.control(2).name(), QStringLiteral("Suma"));   // by position, 1-based
    EXPECT_EQ(detail.control(10).name(), QStringLiteral("Line2"));
    EXPECT_EQ(report.section(QStringLiteral("section5")).control(QStringLiteral("SUMA_TOTAL")).kind(),
              platform::ReportControlKind::Label);

    // Yields the kind of the error thrown, or nullopt when the call succeeds, so a call that
    // wrongly goes through shows up as a plain mismatch.
    auto errorKind = [](auto &&f) -> std::optional<ReportError::Kind> {
        try {
            f();
        } catch (const ReportError &e) {
            return e.kind();
        }
        return std::nullopt;
    };
    EXPECT_EQ(errorKind([&] { report.section(QStringLiteral("Detaliu2")); }), ReportError::Kind::UnknownName);
    // Suma_Total does exist, but in Section5: a section looks only among its own controls.
    EXPECT_EQ(errorKind([&] { detail.control(QStringLiteral("Suma_Total")); }), ReportError::Kind::UnknownName);
    // Zero and 11 lie just outside the valid positions 1 to 10.
    EXPECT_EQ(errorKind([&] { detail.control(0); }), ReportError::Kind::UnknownName);
    EXPECT_EQ(errorKind([&] { detail.control(11); }), ReportError::Kind::UnknownName);
    // A property that the kind of control does not have is refused with an error instead of being
    // ignored: a text box has no caption, a label no data field.
    EXPECT_EQ(errorKind([&] { detail.control(QStringLiteral("Suma")).setCaption(QStringLiteral("x")); }),
              ReportError::Kind::WrongKind);
    EXPECT_EQ(errorKind([&] { detail.control(QStringLiteral("Fel")).setDataField(QStringLiteral("x")); }),
              ReportError::Kind::WrongKind);
    EXPECT_EQ(errorKind([&] { detail.control(QStringLiteral("Linia1")).setForeColor(0); }),
              ReportError::Kind::WrongKind);
    // Both returns have to give the same type, or the lambda's return type cannot be deduced; that
    // is why the second is a QString and not a bare literal.
    const auto message = [](const auto &call) {
        try {
            call();
        } catch (const ReportError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(message([&] { report.section(QStringLiteral("Nu_Exista")); }),
              QStringLiteral("Raportul \"Rep_Test\" nu are sectiunea \"Nu_Exista\"."));
    EXPECT_EQ(message([&] { report.section(7); }), QStringLiteral("Raportul \"Rep_Test\" nu are nicio sectiune pe pozitia 7."));
    // The section was looked up as "DETALIU", yet the message names it "Detaliu": messages spell a
    // found object as the layout does, and an unknown name as the caller gave it.
    EXPECT_EQ(message([&] { detail.control(QStringLiteral("Nu_Exista")); }),
              QStringLiteral("Sectiunea \"Detaliu\" nu are controlul \"Nu_Exista\"."));
    EXPECT_EQ(message([&] { detail.control(11); }),
              QStringLiteral("Sectiunea \"Detaliu\" nu are niciun control pe pozitia 11 (are 10)."));
    EXPECT_EQ(message([&] { detail.control(QStringLiteral("Fel")).setDataField(QStringLiteral("x")); }),
              QStringLiteral("Eticheta \"Fel\" nu are proprietatea DataField."));
    EXPECT_EQ(message([&] { detail.control(QStringLiteral("Suma")).setCaption(QStringLiteral("x")); }),
              QStringLiteral("Caseta de text \"Suma\" nu are proprietatea Caption."));
}

TEST_F(DataReportTest, CaptionsOfNumbersAndColoursInThePlatformsValues)
{
    DataReport report(kLayout);
    auto &fel = report.section(QStringLiteral("Detaliu")).control(QStringLiteral("Fel"));
    // Replaces the dot that SetUp() chose, to show that a number given as a caption is written
    // with the user's separator.
    platform::UserLocale::setForTests(u',');
    fel.setCaption(1150.25);
    EXPECT_EQ(fel.caption(), QStringLiteral("1150,25"));
    // Null is accepted as a caption and gives an empty text, not an error.
    fel.setCaption(Variant::null());
    EXPECT_EQ(fel.caption(), QString());
    // White reads the same in either byte order, so it checks only that the number comes back; the
    // next value is the one that tells red from blue.
    fel.setForeColor(0xFFFFFF);
    EXPECT_EQ(fel.foreColor(), 0xFFFFFFu);
    fel.setForeColor(0x0000FF);   // red is the low byte
    EXPECT_EQ(fel.state().foreColor, QColor(255, 0, 0));
    EXPECT_EQ(fel.foreColor(), 0x0000FFu);
}

TEST_F(DataReportTest, PrintsThroughTheDialogWhereTheLayoutPlacesTexts)
{
    DataReport report(kLayout);
    // The first row fills all columns; the second has a negative amount, a false option and Nulls,
    // so both branches of the formatting can be seen in one print. The total below is their sum:
    // 1150.25 - 25 = 1125.25.
    prepare(report, {row(1150.25, 4.9755, QStringLiteral("EUR"), true, QStringLiteral("Primul articol")),
                     row(-25.0, Variant::null(), Variant::null(), false, Variant::null())});
    report.section(QStringLiteral("Section5")).control(QStringLiteral("Suma_Total"))
        .setCaption(QStringLiteral("TOTAL DVV IN LEI : ") + platform::format(1125.25, QStringLiteral("##,##0.00")));
    const PdfText text = readPdf(printToPdf(report, QStringLiteral("print.pdf")));

    ASSERT_EQ(text.pages.size(), 1u);
    // A4 portrait (Qt writes the PDF's page in whole points).
    EXPECT_NEAR(text.pages[0].width(), 595.28, 0.5);
    // Paper sizes get half a point of tolerance because of the rounding to whole points; the
    // positions below are held to pt(5), a quarter of a point.
    EXPECT_NEAR(text.pages[0].height(), 841.89, 0.5);

    // Texts land where the layout puts them: left edges, right edges, centres
    // and tops within 5 twips of the control's.
    const double band1 = kTop + kPageHeader, band2 = kTop + kPageHeader + kDetail;
    // Names the side of the word that is compared. The width of a text depends on its font, so
    // only the side on which the control aligns it has a place known from the layout.
    enum Edge { Left, Right, Centre };
    // Checks the index-th occurrence of a word, counted from 0 in the order of the output. For
    // "1,150.25" the right edge is expected at 1000 + 3000 + 1695 = 5695 twips, or 284.75 points,
    // and the top at 967 + 300 = 1267 twips, or 63.35 points. The assertion on the size leaves
    // only this lambda, so the later words are still checked.
    auto expectAt = [&](const QString &word, int index, double xTwips, double topTwips, Edge edge) {
        const auto found = text.find(word);
        ASSERT_GT(int(found.size()), index) << word.toStdString();
        const Word &w = found[std::size_t(index)];
        const double x = edge == Left ? w.xMin : edge == Right ? w.xMax : (w.xMin + w.xMax) / 2;
        EXPECT_NEAR(x, pt(int(xTwips)), pt(5)) << word.toStdString() << " edge " << edge;
        EXPECT_NEAR(w.yMin, pt(int(topTwips)), pt(5)) << word.toStdString() << " top";
    };
    expectAt(QStringLiteral("1,150.25"), 0, kLeft + 3000 + 1695, band1 + 300, Right);
    expectAt(QStringLiteral("-25.00"), 0, kLeft + 3000 + 1695, band2 + 300, Right);
    expectAt(QStringLiteral("4.9755"), 0, kLeft + 5000, band1 + 300, Left);
    // The option prints as "X" for true and as "." for false, centred in a box whose middle lies
    // 135 twips from its left edge.
    expectAt(QStringLiteral("X"), 0, kLeft + 8500 + 135, band1 + 300, Centre);
    expectAt(QStringLiteral("."), 0, kLeft + 8500 + 135, band2 + 300, Centre);
    expectAt(QStringLiteral("Primul"), 0, kLeft + 120, band1 + 1500, Left);
    // Index 1 is the label of the second row, as the word is printed once per detail band.
    expectAt(QStringLiteral("Eticheta"), 1, kLeft + 3000, band2 + 2700, Left);
    // The report footer follows directly on the last band, at 567 + 400 + 2 * 6000 = 12967 twips,
    // and does not sink to the foot of the page.
    expectAt(QStringLiteral("TOTAL"), 0, kLeft, band2 + kDetail, Left);
    // The page header's title is centred over the report's width.
    const auto pagina = text.find(QStringLiteral("PAGINA")), proba = text.find(QStringLiteral("PROBA"));
    ASSERT_EQ(pagina.size(), 1u);
    ASSERT_EQ(proba.size(), 1u);
    // The title is several words, so its middle is taken between the start of the first and the
    // end of the last. It should fall at half the report's width, 5000 twips from the left margin.
    EXPECT_NEAR((pagina[0].xMin + proba[0].xMax) / 2, pt(kLeft + 5000), pt(5));
    EXPECT_NEAR(pagina[0].yMin, pt(kTop + 60), pt(5));

    // The currency box: " EUR = " centred, and nothing at all for Null.
    EXPECT_EQ(text.find(QStringLiteral("EUR")).size(), 1u);
    EXPECT_EQ(text.find(QStringLiteral("=")).size(), 1u);
    // The rate of the second row is Null: its "lei" does not print either.
    EXPECT_EQ(text.find(QStringLiteral("lei")).size(), 1u);
    // This caption is fixed in the layout and does not hang on data, so it appears in both bands,
    // even in the row of Nulls.
    EXPECT_EQ(text.find(QStringLiteral("M?")).size(), 2u);
}

TEST_F(DataReportTest, MapsTheDesignedFontsToLiberationInTheOutput)
{
    // QFontInfo tells which font Qt really picked. If the Liberation fonts were not installed, Qt
    // would quietly take another, and the checks on the PDF below would fail for a reason
    // unrelated to the report.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Liberation Serif"))).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family(), QStringLiteral("Liberation Sans"));
    DataReport report(kLayout);
    prepare(report, {row(1.0, 2.0, QStringLiteral("EUR"), true, QStringLiteral("x"))});
    const QString fonts = pdfFonts(printToPdf(report, QStringLiteral("fonts.pdf")));
    // Times New Roman texts, Arial 9 regular and Arial 11.25 bold.
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold"))) << fonts.toStdString();
    // The character after the name must not be a hyphen; otherwise "LiberationSans-Bold" alone
    // would pass for the regular face.
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("LiberationSans[^-]"))))
        << fonts.toStdString();
    // A DejaVu entry would mean that some text fell back to a font outside the mapping.
    EXPECT_FALSE(fonts.contains(QStringLiteral("DejaVu"))) << fonts.toStdString();
}

TEST_F(DataReportTest, OneDetailBandPerRowAndBandsNeverSplit)
{
    DataReport report(kLayout);
    std::vector<ReportRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back(row(double(i), 1.0, QStringLiteral("EUR"), true, QString()));
    // The printable height is 16838 - 2 * 567 = 15704 twips: the page header
    // and two bands of 6000 fit, a third goes to the next page.
    prepare(report, rows);
    // Two bands take 400 + 2 * 6000 = 12400 twips and a third would need 18400, so five rows are
    // laid out as 2 + 2 + 1.
    EXPECT_EQ(report.pageCount(), 3);
    rows.pop_back();
    prepare(report, rows);
    EXPECT_EQ(report.pageCount(), 2);   // the report footer fits under the fourth band
    // A report without rows still prints one page.
    prepare(report, {});
    EXPECT_EQ(report.pageCount(), 1);
    prepare(report, rows);
    report.setTopMargin(5000);            // 11271 left: one band per page
    // A second band would need 12400 of the 11271 twips, so the four rows take a page each.
    EXPECT_EQ(report.pageCount(), 4);

    // Preparing again also brings the top margin back from 5000 to 567, so two bands fit on a page
    // once more.
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, QString()),
                     row(2.0, 1.0, QStringLiteral("EUR"), true, QString()),
                     row(3.0, 1.0, QStringLiteral("EUR"), true, QString())});
    const PdfText text = readPdf(printToPdf(report, QStringLiteral("pages.pdf")));
    ASSERT_EQ(text.pages.size(), 2u);
    ASSERT_EQ(text.find(QStringLiteral("3.00")).size(), 1u);
    const Word third = text.find(QStringLiteral("3.00"))[0];
    EXPECT_EQ(third.page, 1);
    EXPECT_NEAR(third.yMin, pt(kTop + kPageHeader + 300), pt(5));   // first band of page 2
    EXPECT_EQ(text.find(QStringLiteral("PAGINA")).size(), 2u);      // the page header on each page
    EXPECT_EQ(text.find(QStringLiteral("2.00"))[0].page, 0);
}

TEST_F(DataReportTest, HiddenControlsAndSectionsDoNotPrint)
{
    DataReport report(kLayout);
    prepare(report, {row(7.0, 1.0, QStringLiteral("EUR"), true, QStringLiteral("Desc"))});
    // Hiding comes after prepare(), which would make the controls and sections visible again.
    report.section(QStringLiteral("detaliu")).control(QStringLiteral("descriere")).setVisible(false);
    report.section(QStringLiteral("SECTION2")).setVisible(false);
    // The caption gives the footer a text to look for; its absence below then shows that the
    // hidden section held it back.
    report.section(QStringLiteral("Section5")).control(QStringLiteral("Suma_Total")).setCaption(QStringLiteral("TOTAL"));
    report.section(QStringLiteral("Section5")).setVisible(false);
    const PdfText text = readPdf(printToPdf(report, QStringLiteral("hidden.pdf")));
    EXPECT_TRUE(text.find(QStringLiteral("Desc")).empty());
    EXPECT_TRUE(text.find(QStringLiteral("PAGINA")).empty());
    EXPECT_TRUE(text.find(QStringLiteral("TOTAL")).empty());
    // Without the page header the band moves up to the top margin.
    ASSERT_EQ(text.find(QStringLiteral("7.00")).size(), 1u);
    // The amount stands at 567 + 300 = 867 twips instead of 1267: a hidden section takes no
    // height.
    EXPECT_NEAR(text.find(QStringLiteral("7.00"))[0].yMin, pt(kTop + 300), pt(5));
}

// The mm position on the paper of the black marker (1440, 720 in the band;
// 720 x 360 twips).
QRectF markerMillimetres(const DataReport &report, double dpi)
{
    // Only the top-left corner of the paper: enough for the marker.
    const int w = int(std::ceil((kLeft + 3000) * dpi / 1440.0));
    // Rounded up so the last partial pixel is kept. At 300 dpi, 3667 twips come to 763.96 pixels,
    // hence 764.
    const int h = int(std::ceil((kTop + 3100) * dpi / 1440.0));
    // One byte per pixel, so the scan line below can be read directly as grey levels.
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        report.paintPage(painter, 0, dpi);
    }
    // The marker is alone in x < 2900, 700 < y < 1490 twips of the content
    // area (the band starts 400 below its top).
    const int x1 = int((kLeft + 2900) * dpi / 1440), y0 = int((kTop + 700) * dpi / 1440),
              y1 = int((kTop + 1490) * dpi / 1440);
    // The minimums start too high and the maximums too low, so the first dark pixel replaces all
    // four. If none is found, the rectangle comes out inverted and the callers' comparisons fail.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = y0; y < y1; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < x1; ++x) {
            // Takes a pixel as black from about half coverage on, which keeps a smoothed edge
            // within about half a pixel of its true place.
            if (line[x] < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    const double mmPerPixel = 25.4 / dpi;
    // The largest coordinates belong to pixels still inside the marker, so its far edges lie one
    // pixel further. Without the + 1 the marker would measure a pixel too small, 0.085 mm at 300
    // dpi.
    return QRectF(QPointF(minX * mmPerPixel, minY * mmPerPixel),
                  QPointF((maxX + 1) * mmPerPixel, (maxY + 1) * mmPerPixel));
}

TEST_F(DataReportTest, SameMillimetreAtEveryResolution)
{
    DataReport report(kLayout);
    prepare(report, {row(1150.25, 4.9755, QStringLiteral("EUR"), true, QStringLiteral("Primul articol"))});
    // Images: the marker at (1000 + 1440, 567 + 400 + 720) twips, 12.7 x 6.35 mm.
    for (double dpi : {300.0, 600.0, 1200.0}) {
        const QRectF mm = markerMillimetres(report, dpi);
        // The tolerance of 0.09 mm is just over one pixel at 300 dpi, and the same at the finer
        // resolutions, where a scaling error would stand out more. The sizes are 720 and 360 twips
        // at 25.4 / 1440 mm each.
        EXPECT_NEAR(mm.left(), (kLeft + 1440) * 25.4 / 1440, 0.09) << dpi;
        EXPECT_NEAR(mm.top(), (kTop + 400 + 720) * 25.4 / 1440, 0.09) << dpi;
        EXPECT_NEAR(mm.width(), 12.7, 0.09) << dpi;
        EXPECT_NEAR(mm.height(), 6.35, 0.09) << dpi;
    }

    // PDF writers at three resolutions: every word at the same place.
    std::vector<PdfText> texts;
    for (int dpi : {300, 600, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("res%1.pdf").arg(dpi));
        {
            // The writer and its painter live in a block of their own: the painter is destroyed
            // first, then the writer, and only then is the file finished and ready for readPdf().
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            // The page layout has to be set before the painter begins, since it decides the first
            // page's size.
            writer.setPageLayout(report.pageLayout());
            QPainter painter(&writer);
            report.paintPage(painter, 0, writer.resolution());
        }
        texts.push_back(readPdf(pdf));
    }
    // With no words the loops below would compare nothing and pass.
    ASSERT_FALSE(texts[0].words.empty());
    for (std::size_t t = 1; t < texts.size(); ++t) {
        ASSERT_EQ(texts[t].words.size(), texts[0].words.size());
        for (std::size_t i = 0; i < texts[0].words.size(); ++i) {
            const Word &a = texts[0].words[i], &b = texts[t].words[i];
            EXPECT_EQ(a.text, b.text);
            // Held to one twip, much tighter than the checks against the layout, because here the
            // same page is compared with itself at another resolution.
            EXPECT_NEAR(a.xMin, b.xMin, pt(1)) << a.text.toStdString();
            EXPECT_NEAR(a.xMax, b.xMax, pt(1)) << a.text.toStdString();
            EXPECT_NEAR(a.yMin, b.yMin, pt(1)) << a.text.toStdString();
        }
    }
    // And at the layout's place: "1,150.25" ends at the right edge of its box.
    const auto suma = texts[2].find(QStringLiteral("1,150.25"));
    ASSERT_EQ(suma.size(), 1u);
    EXPECT_NEAR(suma[0].xMax, pt(kLeft + 3000 + 1695), pt(5));
}

TEST_F(DataReportTest, RefusesAReportThatDoesNotFitInsteadOfClippingIt)
{
    // The refusal is the print call's failure, for the caller to report: no
    // dialog of its own, no print dialog.
    const auto refusal = [](DataReport &report) {
        // Destroyed on leaving the lambda, so each refusal is judged with a fresh list of
        // requests.
        testsupport::ScopedScriptedDialogs dialogs;   // any dialog would fail the test
        try {
            report.printReport();
        } catch (const ReportError &e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::DoesNotFit);
            EXPECT_TRUE(dialogs->requests().empty());
            return e.message();
        }
        ADD_FAILURE() << "printed";
        return QString();
    };
    DataReport report(kLayout);
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, QString())});
    report.setLeftMargin(1000);
    report.setRightMargin(1000);   // 11906 - 2000 = 9906 < 10000
    // Shows the wording for a report that is too wide; the figures in it are the report's width
    // and what the margins leave.
    EXPECT_EQ(refusal(report), QStringLiteral("Raportul are 10000 twips latime, iar intre marginile din stinga si "
                                              "din dreapta ale hirtiei sunt doar 9906 twips."));
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, QString())});
    report.setTopMargin(5500);
    report.setBottomMargin(5000);  // 16837.8 - 10500 = 6337.8 < 400 + 6000
    // The height needed counts the page header with the band, 400 + 6000 = 6400, and the 6337.8
    // twips available are rounded to 6338 for the message.
    EXPECT_EQ(refusal(report), QStringLiteral("Sectiunea Detaliu are 6400 twips inaltime impreuna cu antetul si "
                                              "subsolul paginii, iar intre marginile de sus si de jos ale hirtiei "
                                              "sunt doar 6338 twips."));
    // Hiding the page header makes it fit.
    report.section(QStringLiteral("Section2")).setVisible(false);
    // The band alone needs 6000 of the 6337.8 twips. fitProblem() gives an empty text when the
    // report fits, so this can be asked without printing.
    EXPECT_EQ(report.fitProblem(), QString());
}

// Descriere is 990 twips high in Times New Roman 8.25 pt, whose line is 183
// twips: five lines fit wholly, the sixth would start inside and end below.
// Its 300 words do not fit even in 6 pt, so the box keeps its own font.
TEST_F(DataReportTest, ATextBoxPrintsOnlyTheLinesThatFitWithinItsHeight)
{
    QStringList words, caption;
    // Numbered words of equal length let the test tell which part of the text was printed: w100
    // opens it and w399 closes it.
    for (int i = 100; i < 400; ++i)
        words << QStringLiteral("w%1").arg(i);
    for (int i = 10; i < 40; ++i)
        caption << QStringLiteral("e%1").arg(i);
    DataReport report(kLayout);
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, words.join(QLatin1Char(' ')))});
    // The label's second line (Arial 9 pt, 201 twips) starts inside its 255:
    // the form's own wording keeps it.
    report.section(QStringLiteral("Detaliu")).control(QStringLiteral("Eticheta")).setCaption(caption.join(QLatin1Char(' ')));
    const PdfText text = readPdf(printToPdf(report, QStringLiteral("long.pdf")));

    const double top = kTop + kPageHeader + 1500, left = kLeft + 120;
    // The distinct tops of the words stand for the lines. Exact comparison of doubles works
    // because words of one line share a font and a baseline, and so the same printed number.
    QList<double> lines;
    for (const Word &w : text.words) {
        if (!QRegularExpression(QStringLiteral("^w\\d\\d\\d$")).match(w.text).hasMatch())
            continue;
        // The box spans 4000 by 990 twips; the 0.05 points allowed around it are one twip.
        EXPECT_GE(w.xMin, pt(int(left)) - 0.05) << w.text.toStdString();
        EXPECT_LE(w.xMax, pt(int(left) + 4000) + 0.05) << w.text.toStdString();
        EXPECT_GE(w.yMin, pt(int(top)) - 0.05) << w.text.toStdString();
        EXPECT_LE(w.yMax, pt(int(top) + 990) + 0.05) << w.text.toStdString();
        if (!lines.contains(w.yMin))
            lines << w.yMin;
    }
    // 990 / 183 is about 5.4, so five whole lines and no part of a sixth.
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(text.find(QStringLiteral("w100")).size(), 1u);
    EXPECT_TRUE(text.find(QStringLiteral("w399")).empty());
    QList<double> labelLines;
    for (const Word &w : text.words)
        if (QRegularExpression(QStringLiteral("^e\\d\\d$")).match(w.text).hasMatch() && !labelLines.contains(w.yMin))
            labelLines << w.yMin;
    // Unlike the text box above, a label keeps a line that starts inside its height though it ends
    // below: the second runs from 201 to 402 twips in a box of 255.
    EXPECT_EQ(labelLines.size(), 2);
}

// A band of narrow boxes in Times New Roman 9.75 pt, one line (216 twips) high.
const char kNarrowBoxes[] = R"({"name": "Rep_Test", "title": "Raport de proba", "width": 10000, "fontSize": 9.75,
 "sections": [{"kind": "detail", "name": "Detaliu", "height": 3000, "controls": [
  {"kind": "textBox", "name": "Numar", "left": 0, "top": 0, "width": 1300, "height": 240, "align": "right", "dataField": "Numar"},
  {"kind": "textBox", "name": "Ingust", "left": 2000, "top": 0, "width": 300, "height": 240, "align": "right", "dataField": "Ingust"},
  {"kind": "textBox", "name": "Cod", "left": 3000, "top": 0, "width": 1000, "height": 500, "dataField": "Cod"},
  {"kind": "textBox", "name": "Lung", "left": 5000, "top": 0, "width": 500, "height": 1000, "dataField": "Lung"},
  {"kind": "label", "name": "Total", "left": 0, "top": 1000, "width": 500, "height": 240}
 ]}]})";

// Points of a printed word of Liberation Serif, from the height of its box.
double pointsOf(const Word &w) { return (w.yMax - w.yMin) / 1.1077; }

// A number is never cut: one line, in a smaller font down to 6 pt; a box too
// narrow even then shows "#" instead of a part of it. A text keeps its words
// whole where a smaller font allows it, and breaks a word only where no size
// holds it unbroken.
TEST_F(DataReportTest, TextsShrinkToFitTheirBoxAndNumbersNeverBreak)
{
    // The layout is parsed from text in memory and has a detail band only, so with no page header
    // the band starts right at the top margin.
    DataReport report(platform::ReportLayout::parse(kNarrowBoxes, QStringLiteral("narrow")));
    ReportRow r;
    r.set(QStringLiteral("Numar"), 0.0900000000000001);   // 18 characters: 1400 twips in 9.75 pt
    r.set(QStringLiteral("Ingust"), 123456789.0);         // 9 digits of 60 twips even in 6 pt
    r.set(QStringLiteral("Cod"), QStringLiteral("RO-12345678/2024"));
    r.set(QStringLiteral("Lung"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    ReportDataSource source;
    // Only the row is given, with no list of columns; the report still has to find the bound
    // values in it.
    source.rows = {r};
    report.setDataSource(source);
    // Passed as a number and not as text: that is what keeps it on one line in a box of only 500
    // twips.
    report.section(QStringLiteral("Detaliu")).control(QStringLiteral("Total")).setCaption(1234567.25);
    report.setTopMargin(kTop);
    report.setLeftMargin(kLeft);
    report.setRightMargin(kRight);
    const PdfText text = readPdf(printToPdf(report, QStringLiteral("narrow.pdf")));

    const auto numar = text.find(QStringLiteral("0.0900000000000001"));
    ASSERT_EQ(numar.size(), 1u);
    EXPECT_LE(numar[0].xMax - numar[0].xMin, pt(1300));
    EXPECT_NEAR(numar[0].xMax, pt(kLeft + 1300), pt(5));
    // pointsOf() works the type size back from the word's height: 9.75 pt stands 10.8 points high,
    // the 216 twips of one line. The amount has to shrink from 1400 to 1300 twips, so its size
    // falls between 6 and 9.75.
    EXPECT_GE(pointsOf(numar[0]), 6 - 0.05);
    EXPECT_LT(pointsOf(numar[0]), 9.75);

    EXPECT_TRUE(text.find(QStringLiteral("123456789")).empty());
    // Nine digits need 9 * 60 = 540 twips at 6 pt against a width of 300, so the box shows signs
    // that cannot be mistaken for an amount.
    ASSERT_EQ(text.find(QStringLiteral("###")).size(), 1u);
    // Looks at the box's place on the paper as well, from 2000 to 2300 twips, so that no digits
    // are left there, not even a shortened part of the number.
    for (const Word &w : text.words)
        EXPECT_FALSE(w.text.contains(QRegularExpression(QStringLiteral("\\d"))) && w.xMin >= pt(kLeft + 2000) - 1
                     && w.xMax <= pt(kLeft + 2300) + 1)
            << w.text.toStdString();

    // Two lines of 9.75 pt fit the code's 500 twips, but only by cutting it:
    // one line of a smaller size keeps it whole.
    const auto cod = text.find(QStringLiteral("RO-12345678/2024"));
    ASSERT_EQ(cod.size(), 1u);
    EXPECT_LE(cod[0].xMax, pt(kLeft + 4000) + 0.05);

    // No size holds 26 letters in 500 twips: broken where it must, whole.
    QString lung;
    // Collects the pieces by their place, within the box's 500 by 1000 twips, and joins them in
    // output order; a letter lost at a break or pushed out of the box would show in the
    // comparison.
    for (const Word &w : text.words)
        if (w.xMin >= pt(kLeft + 5000) - 1 && w.xMax <= pt(kLeft + 5500) + 1 && w.yMax <= pt(kTop + 1000) + 1)
            lung += w.text;
    EXPECT_EQ(lung, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    // A label keeps the form's font, and a number caption its one line.
    const auto total = text.find(QStringLiteral("1234567.25"));
    ASSERT_EQ(total.size(), 1u);
    EXPECT_NEAR(pointsOf(total[0]), 9.75, 0.05);
}

TEST_F(DataReportTest, ABindingToAMissingColumnFailsBeforeTheDialog)
{
    DataReport report(kLayout);
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, QString())});
    // The binding itself is accepted; the column is checked only when printing starts, against the
    // data source in force then.
    report.section(QStringLiteral("Detaliu")).control(QStringLiteral("Suma")).setDataField(QStringLiteral("Nu_Exista"));
    testsupport::ScopedScriptedDialogs dialogs;   // any dialog would fail the test
    try {
        report.printReport();
        // Reached only if printing went through; it ends the case at once as failed.
        FAIL() << "printed";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::UnknownColumn);
        EXPECT_EQ(e.message(), QStringLiteral("Campul \"Nu_Exista\" al casetei de text \"Suma\" nu este o "
                                              "coloana a sursei de date."));
    }
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_F(DataReportTest, ACancelledDialogPrintsNothing)
{
    DataReport report(kLayout);
    prepare(report, {row(1.0, 1.0, QStringLiteral("EUR"), true, QString())});
    testsupport::ScopedScriptedDialogs dialogs;
    dialogs->cancelPrint();
    // Cancelling is an ordinary outcome told by the return value, whereas a report that cannot be
    // printed throws.
    EXPECT_FALSE(report.printReport());
}

// Paints the first page for comparison pixel by pixel, in colour so that a changed text colour
// counts. The image covers 10000 by 15000 twips, 1042 by 1563 pixels at 150 dpi, which is less
// than the paper; what lies beyond is not compared.
QImage pageImage(const DataReport &report)
{
    const double dpi = 150;
    QImage image(int(std::ceil(10000 * dpi / 1440)), int(std::ceil(15000 * dpi / 1440)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.paintPage(painter, 0, dpi);
    return image;
}

TEST_F(DataReportTest, ASecondRunStartsFromTheDesignState)
{
    const std::vector<ReportRow> rows = {row(1150.25, 4.9755, QStringLiteral("EUR"), true, QStringLiteral("Desc"))};
    // A report that was never altered supplies the reference image.
    DataReport fresh(kLayout);
    prepare(fresh, rows);
    const QImage expected = pageImage(fresh);

    DataReport report(kLayout);
    prepare(report, rows);
    auto &detail = report.section(QStringLiteral("Detaliu"));
    // Changes one property of each sort: caption, visibility, position, binding, colour and a
    // whole section.
    detail.control(QStringLiteral("Fel")).setCaption(QStringLiteral("M7"));
    detail.control(QStringLiteral("Marker")).setVisible(false);
    detail.control(QStringLiteral("Suma")).setTop(4000);
    detail.control(QStringLiteral("Suma")).setLeft(100);
    detail.control(QStringLiteral("Suma")).setDataField(QStringLiteral("Curs"));
    detail.control(QStringLiteral("Eticheta")).setForeColor(0xFFFFFF);
    report.section(QStringLiteral("Section2")).setVisible(false);
    // Makes sure the changes can be seen in the image; otherwise the equality after the next run
    // would prove nothing.
    ASSERT_NE(pageImage(report), expected);

    prepare(report, rows);   // the next run
    const auto &again = report.section(QStringLiteral("Detaliu"));
    EXPECT_EQ(again.control(QStringLiteral("Fel")).caption(), QStringLiteral("M?"));
    EXPECT_TRUE(again.control(QStringLiteral("Marker")).visible());
    EXPECT_EQ(again.control(QStringLiteral("Suma")).top(), 300);
    EXPECT_EQ(again.control(QStringLiteral("Suma")).left(), 3000);
    // The binding is back to the layout's, as prepare() rebinds only Moneda and Optiune and leaves
    // Suma to restoreDesign().
    EXPECT_EQ(again.control(QStringLiteral("Suma")).dataField(), QStringLiteral("Suma"));
    EXPECT_EQ(again.control(QStringLiteral("Eticheta")).foreColor(), 0u);
    EXPECT_TRUE(report.section(QStringLiteral("Section2")).visible());
    EXPECT_EQ(pageImage(report), expected);

    report.restoreDesign();
    // Restoring alone, without a new source, leaves no rows behind and returns the margin to the
    // layout's 1440.
    EXPECT_TRUE(report.dataSource().rows.empty());
    EXPECT_EQ(report.topMargin(), 1440);
}

// A column looked up in many rows is found in each, whatever order the row
// holds its columns in; a column set on one row of a record set's stays its own.
TEST(ReportRowTest, AFieldFindsItsColumnInEveryRow)
{
    ReportRow a;
    a.set(QStringLiteral("Suma"), 1.0);
    a.set(QStringLiteral("Curs"), 2.0);
    // Holds the same two columns the other way round, so the amount is first in one row and second
    // in the other.
    ReportRow b;
    b.set(QStringLiteral("curs"), 3.0);
    b.set(QStringLiteral("SUMA"), 4.0);
    ReportRow::Field suma(QStringLiteral("suma"));
    ReportRow::Field none(QStringLiteral("Nu_Exista"));
    // The second round uses the Field objects after they have been through rows of differing
    // order, so a position remembered from one row must not mislead the search in the next.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(a.find(suma), nullptr);
        EXPECT_EQ(*a.find(suma), Variant(1.0));
        ASSERT_NE(b.find(suma), nullptr);
        EXPECT_EQ(*b.find(suma), Variant(4.0));
        // A column the row does not hold gives a null pointer, which has to be tested before it is
        // followed.
        EXPECT_EQ(a.find(none), nullptr);
    }
    ReportRow c = a;
    c.set(QStringLiteral("Nou"), 5.0);
    // The name matches the existing "Suma" without regard to case, so the copy's value is replaced
    // while the row it was copied from keeps 1.0.
    c.set(QStringLiteral("SUMA"), 6.0);
    EXPECT_FALSE(a.has(QStringLiteral("nou")));
    EXPECT_EQ(a.value(QStringLiteral("suma")), Variant(1.0));
    EXPECT_EQ(*c.find(suma), Variant(6.0));
    EXPECT_EQ(c.value(QStringLiteral("NOU")), Variant(5.0));
}

TEST_F(DataReportTest, ReadsEveryRowOfARecordsetAndLeavesItsPosition)
{
    const QString db = dir.filePath(QStringLiteral("date.mdb"));
    // The case inserts rows, so it works on a copy in the temporary folder and leaves the
    // delivered database as it is.
    ASSERT_TRUE(QFile::copy(testsupport::TempProgramFolder::deliveredSystemFolder() + "/DataBase/date.mdb", db));
    // QFile::copy takes over the permissions of the source; if that is read-only, the copy would
    // be too, and the inserts would fail.
    QFile::setPermissions(db, QFile::permissions(db) | QFileDevice::WriteOwner);
    platform::Connection connection;
    connection.open(db);
    // Inserts the keys 1, 4 and 7 with the amounts 10.5, 21 and 31.5. The table has to be empty
    // beforehand, since exactly three rows are expected later.
    for (int i = 1; i <= 3; ++i)
        connection.execute(QStringLiteral("INSERT INTO Articole_3 (ordonare, articol, Val_Fact_Suma_Valuta_1) "
                                          "VALUES (?, ?, ?)"),
                           {3 * i - 2, QStringLiteral("%1;").arg(3 * i - 2), 10.5 * i});
    platform::Recordset rs = connection.query(QStringLiteral("SELECT * FROM Articole_3 ORDER BY ordonare"));
    while (!rs.eof())
        rs.moveNext();   // a totals pass leaves it at its end
    // Has to read from the first row although the record set stands at its end, and then put it
    // back there, so that the caller's own loop is not disturbed.
    const ReportDataSource s = ReportDataSource::fromRecordset(rs);
    EXPECT_TRUE(rs.eof());
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_TRUE(s.hasColumn(QStringLiteral("VAL_FACT_SUMA_VALUTA_1")));
    EXPECT_FALSE(s.hasColumn(QStringLiteral("Nu_Exista")));
    EXPECT_EQ(s.rows[0].value(QStringLiteral("val_fact_suma_valuta_1")), Variant(10.5));
    EXPECT_EQ(s.rows[2].value(QStringLiteral("ORDONARE")), Variant(7));
    // The inserts did not name this column; it reads as Null and not as an error.
    EXPECT_TRUE(s.rows[1].value(QStringLiteral("Descriere_articol_1")).isNull());
    // The rows share where their columns stand; one row's own column stays its own.
    ReportRow::Field suma(QStringLiteral("Val_Fact_Suma_Valuta_1"));
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        EXPECT_EQ(*s.rows[i].find(suma), Variant(10.5 * double(i + 1)));
    ReportRow changed = s.rows[0];
    // Adds a column to a copy of the first row; neither the second row nor the copy's own older
    // columns may be affected.
    changed.set(QStringLiteral("Nou"), 1.0);
    EXPECT_FALSE(s.rows[1].has(QStringLiteral("Nou")));
    EXPECT_EQ(*changed.find(suma), Variant(10.5));
}

} // namespace
