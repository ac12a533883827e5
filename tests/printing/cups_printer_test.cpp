// The form printed on a real print queue: a CUPS server of the test's own, a
// driver whose printable area is smaller than A4 and that offers no custom
// paper size, so that it refuses the form's margins. Qt's job, as the queue
// received it, is read back with its words' boxes and set against the same
// DVV printed straight to a PDF file.
#include "PrintFixture.h"
#include "PrivateCups.h"

#include "common/Globale.h"
#include "platform/Dialogs.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>

using platform::MsgResult;
using printtest::DvvFolder;
using printtest::Row;

namespace {

// A4 as the driver knows it, printable from 18 pt (6.35 mm) at the top, left
// and right and from 36 pt (12.7 mm) at the bottom: the form's 10 mm bottom
// margin lies in the border the printer cannot reach. Its only filter hands
// the job on unchanged, so the file the queue writes is Qt's own PDF.
QByteArray ppd(const char *paper, const char *size, const char *imageable)
{
    return QByteArray("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                      "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test\"\n"
                      "*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n"
                      "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                      "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                      "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 gziptoany\"\n")
           + "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: "
           + paper + "\n*PageSize " + paper + "/" + paper + ": \"<</PageSize[" + size + "]>>setpagedevice\"\n"
           + "*CloseUI: *PageSize\n*OpenUI *PageRegion/Media Size: PickOne\n"
           + "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: " + paper + "\n*PageRegion " + paper
           + "/" + paper + ": \"<</PageSize[" + size + "]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
           + "*DefaultImageableArea: " + paper + "\n*ImageableArea " + paper + "/" + paper + ": \"" + imageable
           + "\"\n*DefaultPaperDimension: " + paper + "\n*PaperDimension " + paper + "/" + paper + ": \"" + size
           + "\"\n";
}

const QString kA4 = QStringLiteral("Birou_A4");
const QString kLetter = QStringLiteral("Birou_Letter");

// The print dialog confirms the printer it came up with; every other dialog
// goes to the script.
class ToTheOfferedPrinter : public platform::DialogAnswerer {
public:
    testsupport::ScriptedDialogs script;
    QStringList printers;   // the printer each print dialog came up with

    platform::DialogAnswer answer(const platform::DialogRequest &request) override
    {
        if (request.kind != platform::DialogRequest::Kind::Print)
            return script.answer(request);
        printers << request.text;
        return {};
    }
};

// Installs one for its lifetime; an answer still queued at the end fails the test.
class ScopedOfferedPrinter {
public:
    ScopedOfferedPrinter()
        : dialogs_(std::make_shared<ToTheOfferedPrinter>()), previous_(platform::Dialogs::setAnswerer(dialogs_))
    {
    }
    ~ScopedOfferedPrinter()
    {
        platform::Dialogs::setAnswerer(previous_);
        if (dialogs_->script.pendingAnswers() != 0)
            ADD_FAILURE() << dialogs_->script.pendingAnswers() << " scripted dialog answer(s) never used";
    }
    ScopedOfferedPrinter(const ScopedOfferedPrinter &) = delete;
    ScopedOfferedPrinter &operator=(const ScopedOfferedPrinter &) = delete;
    ToTheOfferedPrinter *operator->() { return dialogs_.get(); }

private:
    std::shared_ptr<ToTheOfferedPrinter> dialogs_;
    std::shared_ptr<platform::DialogAnswerer> previous_;
};

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
        ASSERT_EQ(cups.addQueue(kA4, ppd("A4", "595 842", "18 36 577 824"), true), QString());
        ASSERT_TRUE(dvv.isValid());
    }

    // Runs a print procedure with the print dialog confirming the default
    // queue, the script answering the rest; true when a job came out, which
    // `words` then holds.
    bool printOnQueue(void (*procedure)(), const QString &queue,
                      const std::function<void(testsupport::ScriptedDialogs &)> &script = {})
    {
        ScopedOfferedPrinter dialogs;
        if (script)
            script(dialogs->script);
        procedure();
        EXPECT_EQ(dialogs->printers, QStringList{queue});
        EXPECT_TRUE(cups.waitUntilIdle(queue)) << "the queue kept its job";
        const QString job = cups.jobFile(queue);
        if (!QFile::exists(job))
            return false;
        words = printtest::words(job);
        return true;
    }

    printtest::PrivateCups cups;
    DvvFolder dvv;
    std::vector<printtest::Word> words;
};

// 0.1 mm in twips.
constexpr double kTenthMm = 1440.0 / 254.0;

void expectSameWords(const std::vector<printtest::Word> &pdf, const std::vector<printtest::Word> &job)
{
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(job.size(), pdf.size());
    int misplaced = 0;
    for (std::size_t i = 0; i < pdf.size(); ++i) {
        const printtest::Word &a = pdf[i], &b = job[i];
        const double dx = std::max(std::abs(a.xMin - b.xMin), std::abs(a.xMax - b.xMax));
        const double dy = std::max(std::abs(a.yMin - b.yMin), std::abs(a.yMax - b.yMax));
        if (a.text != b.text || a.page != b.page || dx > kTenthMm || dy > kTenthMm) {
            if (++misplaced <= 5)
                ADD_FAILURE() << "\"" << a.text.toStdString() << "\" (page " << a.page << ") at " << a.xMin / 56.6929
                              << ", " << a.yMin / 56.6929 << " mm in the PDF; on the queue \"" << b.text.toStdString()
                              << "\" (page " << b.page << ") at " << b.xMin / 56.6929 << ", " << b.yMin / 56.6929
                              << " mm";
        }
    }
    EXPECT_EQ(misplaced, 0) << "of " << pdf.size() << " words";
}

Row firstPage()
{
    return {
        {"Vinzator_Nume_Adresa", "ACME EXPORT GMBH\r\nHauptstrasse 1\r\nBerlin"},
        {"Cumparator_Nume_Adresa", "IMPORT SRL\r\nStr. Lunga 2\r\nBucuresti"},
        {"Conditia_Livrare", "CIP Bucuresti"},
        {"Numar_Data_Factura", "F-1234 / 12.03.2024"},
        {"Numar_File", 3},
        {"Locul_Intocmirii", "Constanta 14.03.2024"},
        {"Semnatura", "Ion Popescu"},
        {"Optiunea_1_DA", true},
        {"Optiunea_2_NU", true},
    };
}

void addTwoSheets(DvvFolder &dvv)
{
    dvv.addSheet(printtest::sheetInThreeCurrencies());
    Row second = printtest::sheet(2, "4;");
    second += printtest::sheetSlot(1, 500, "EUR", 4.8765, 1, 2438.25);
    dvv.addSheet(second);
}

// The closing line of layout 0 ends 315 + 15120 + 225 twips below the 567 of
// the top margin, at 16227 twips; A4 is 297 mm = 16837.80 twips high, which
// leaves 610.80 twips = 10.77 mm to the paper's foot, inside the 12.7 mm the
// printer cannot print.
const QString kBottomLine = QStringLiteral(
    "jos: formularul ajunge la 10,77 mm de marginea hirtiei, dar imprimanta nu tipareste mai aproape de 12,7 mm.");
const QString kWarningStart = QStringLiteral("Imprimanta \"Birou_A4\" nu poate tipari tot formularul:\r\n");
const QString kWarningEnd =
    QStringLiteral("\r\nCe se afla mai aproape de marginea hirtiei nu va aparea pe pagina. Tipariti totusi?");

} // namespace

TEST(PrivateCupsServer, LeavesTheSystemsFilesAndTheUsersPrinterAlone)
{
    // A desktop user names his own printer in the environment; a system with
    // CUPS installed keeps its list of queues in /run/cups/printcap.
    qputenv("PRINTER", "Birou_Letter");
    {
        printtest::PrivateCups cups;
        ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
        ASSERT_EQ(cups.addQueue(kA4, ppd("A4", "595 842", "18 36 577 824"), true), QString());
        ASSERT_EQ(cups.addQueue(kLetter, ppd("Letter", "612 792", "18 36 594 774"), false), QString());
        EXPECT_EQ(QPrinter(QPrinter::HighResolution).printerName(), kA4);

        // The server writes its list of queues when it starts.
        EXPECT_TRUE(QFile::exists(cups.root() + QStringLiteral("/printcap")))
            << "the server's list of queues is not in its own folder";
    }
    EXPECT_EQ(qgetenv("PRINTER"), "Birou_Letter");
    qunsetenv("PRINTER");
}

TEST_F(CupsQueue, DriverRefusesTheFormsMarginsOutright)
{
    // What the rest stands on: this queue keeps its own margins when asked for ours.
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    ASSERT_EQ(printer.printerName(), kA4);
    printer.setFullPage(true);
    const QPageLayout form(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(28.35, 28.35, 28.35, 28.35),
                           QPageLayout::Point);
    EXPECT_FALSE(printer.setPageLayout(form));
    QPageLayout held = printer.pageLayout();
    held.setUnits(QPageLayout::Point);
    EXPECT_EQ(held.minimumMargins(), QMarginsF(18, 18, 18, 36));
}

TEST_F(CupsQueue, FirstPageStandsWhereItStandsInThePdf)
{
    testsupport::PinnedLocale locale(',');
    dvv.addPag1(firstPage());
    const printtest::Printed pdf = printtest::printToPdf(dvv, &Tipareste_Pagina_1, "pagina1");
    ASSERT_TRUE(pdf.ok);

    // The first page's form ends 17.9 mm above the paper's foot: nothing is
    // lost in the printer's 12.7 mm, so no question comes before the print.
    ASSERT_TRUE(printOnQueue(&Tipareste_Pagina_1, kA4));
    EXPECT_EQ(cups.jobs(kA4).size(), 1u);
    EXPECT_EQ(printtest::pageCount(cups.jobFile(kA4)), 1);
    expectSameWords(pdf.words, words);
}

TEST_F(CupsQueue, ComplementaryPagesStandWhereTheyStandInThePdfOncePrintingAnywayIsChosen)
{
    testsupport::PinnedLocale locale(',');
    addTwoSheets(dvv);
    const printtest::Printed pdf = printtest::printToPdf(dvv, &Tipareste_Pagini_Restul_Mod_0, "mod0");
    ASSERT_TRUE(pdf.ok);

    ASSERT_TRUE(printOnQueue(&Tipareste_Pagini_Restul_Mod_0, kA4, [](testsupport::ScriptedDialogs &s) {
        s.expectMessage(kWarningStart + kBottomLine + kWarningEnd, MsgResult::Yes);
    }));
    EXPECT_EQ(printtest::pageCount(cups.jobFile(kA4)), 2);
    expectSameWords(pdf.words, words);
}

TEST_F(CupsQueue, WarningAnsweredNoSendsNothingToThePrinter)
{
    testsupport::PinnedLocale locale(',');
    addTwoSheets(dvv);
    // The form's left edge at 300 twips = 5.29 mm, inside the printer's 18 pt = 6.35 mm.
    CStinga = 300;
    ScopedOfferedPrinter dialogs;
    dialogs->script.expectMessage(
        kWarningStart + kBottomLine
            + QStringLiteral("\r\nstinga: formularul ajunge la 5,29 mm de marginea hirtiei, dar imprimanta nu "
                             "tipareste mai aproape de 6,35 mm.")
            + kWarningEnd,
        MsgResult::No);

    Tipareste_Pagini_Restul_Mod_0();

    const auto &asked = dialogs->script.requests();
    ASSERT_EQ(asked.size(), 1u);   // the warning, and no failure message after it
    EXPECT_EQ(asked[0].title, "Corvane");
    EXPECT_EQ(asked[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(cups.jobs(kA4), QStringList());
    EXPECT_FALSE(QFile::exists(cups.jobFile(kA4)));
}

TEST_F(CupsQueue, AnotherPaperIsRefusedThroughTheProceduresMessages)
{
    testsupport::PinnedLocale locale('.');
    ASSERT_EQ(cups.addQueue(kLetter, ppd("Letter", "612 792", "18 36 594 774"), true), QString());
    dvv.addPag1(firstPage());
    addTwoSheets(dvv);
    const QString reason = QStringLiteral(
        "Formularul se tipareste numai pe hirtie A4 asezata vertical (210 x 297 mm), iar imprimanta "
        "\"Birou_Letter\" nu are hirtie A4. Alegeti alta imprimanta.");

    EXPECT_FALSE(printOnQueue(&Tipareste_Pagina_1, kLetter, [&](testsupport::ScriptedDialogs &s) {
        s.expectMessage(QStringLiteral("5\r\n") + reason);
    }));
    EXPECT_FALSE(printOnQueue(&Tipareste_Pagini_Restul_Mod_0, kLetter, [&](testsupport::ScriptedDialogs &s) {
        s.expectMessage(QStringLiteral("Paginile complementare nu au fost tiparite.\r\n5\r\n") + reason);
    }));
    EXPECT_EQ(cups.jobs(kLetter), QStringList());
}

TEST_F(CupsQueue, PaperTurnedInTheDialogIsRefusedBeforeAnythingIsSent)
{
    testsupport::PinnedLocale locale('.');
    // The printer as the print dialog leaves it when the user turns the page.
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.printerName(), kA4);
    printer.setPageOrientation(QPageLayout::Landscape);
    platform::DataReport &report = Rep_DVV_pag_1();
    report.restoreDesign();
    try {
        report.printTo(printer);
        ADD_FAILURE() << "printed on a landscape page";
    } catch (const platform::ReportError &e) {
        EXPECT_EQ(e.kind(), platform::ReportError::Kind::PrintFailed);
        EXPECT_EQ(e.message(),
                  "Formularul se tipareste numai pe hirtie A4 asezata vertical (210 x 297 mm), iar imprimanta "
                  "\"Birou_A4\" este pregatita pentru hirtie A4 asezata orizontal (297 x 210 mm). Alegeti hirtia A4 "
                  "asezata vertical in fereastra de tiparire.");
    }
    EXPECT_EQ(cups.jobs(kA4), QStringList());
}
