// The form printed on a real print queue: a CUPS server of the test's own, a
// driver whose printable area is smaller than A4 and that offers no custom
// paper size, so that it refuses the form's margins. Qt's job, as the queue
// received it, is read back with its words' boxes and set against the same
// DVV printed straight to a PDF file. Then Qt's own print dialog, driven as
// the user drives it, on queues that preselect another paper than A4 and
// between two printers of one office.
#include "PrintFixture.h"
#include "PrivateCups.h"

#include "common/Globale.h"
#include "platform/Dialogs.h"
#include "printing/Frm_selectie_tiparire.h"
#include "printing/Rapoarte.h"
#include "printing/Tipariri.h"
#include "support/ScopedForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

using platform::MsgResult;
using printtest::DvvFolder;
using printtest::Row;

namespace {

// A paper of a driver: its PPD name, its size and its printable area in points.
struct Paper {
    const char *name;
    const char *size;
    const char *imageable;
};

// A4 as the driver knows it, printable from 18 pt (6.35 mm) at the top, left
// and right and from 36 pt (12.7 mm) at the bottom: the form's 10 mm bottom
// margin lies in the border the printer cannot reach.
const Paper kA4Paper{"A4", "595 842", "18 36 577 824"};
const Paper kLetterPaper{"Letter", "612 792", "18 36 594 774"};

// A driver offering `papers`, with `preselected` chosen until the user picks
// another, and no custom size. Its only filter hands the job on unchanged, so
// the file the queue writes is Qt's own PDF.
QByteArray ppd(const Paper &preselected, std::initializer_list<Paper> papers)
{
    QByteArray sizes, regions, areas, dimensions;
    for (const Paper &p : papers) {
        const QByteArray name(p.name), size(p.size);
        sizes += "*PageSize " + name + "/" + name + ": \"<</PageSize[" + size + "]>>setpagedevice\"\n";
        regions += "*PageRegion " + name + "/" + name + ": \"<</PageSize[" + size + "]>>setpagedevice\"\n";
        areas += "*ImageableArea " + name + "/" + name + ": \"" + p.imageable + "\"\n";
        dimensions += "*PaperDimension " + name + "/" + name + ": \"" + size + "\"\n";
    }
    const QByteArray chosen(preselected.name);
    return QByteArray("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                      "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test\"\n"
                      "*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n"
                      "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                      "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                      "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 gziptoany\"\n")
           + "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: "
           + chosen + "\n" + sizes + "*CloseUI: *PageSize\n*OpenUI *PageRegion/Media Size: PickOne\n"
           + "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: " + chosen + "\n" + regions
           + "*CloseUI: *PageRegion\n*DefaultImageableArea: " + chosen + "\n" + areas
           + "*DefaultPaperDimension: " + chosen + "\n" + dimensions;
}

QByteArray ppd(const Paper &only) { return ppd(only, {only}); }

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
        ASSERT_EQ(cups.addQueue(kA4, ppd(kA4Paper), true), QString());
        ASSERT_TRUE(dvv.isValid());
        // Each test is a run of its own: no print dialog was accepted yet.
        platform::Dialogs::forgetPrintChoicesForTests();
    }

    // Runs a print procedure with the print dialog confirming the default
    // queue, the script answering the rest; true when a job came out, which
    // `words` then holds. The dialog opens as at the start of a run, not on
    // the PDF file that the test may have printed to first.
    bool printOnQueue(void (*procedure)(), const QString &queue,
                      const std::function<void(testsupport::ScriptedDialogs &)> &script = {})
    {
        platform::Dialogs::forgetPrintChoicesForTests();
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
        ASSERT_EQ(cups.addQueue(kA4, ppd(kA4Paper), true), QString());
        ASSERT_EQ(cups.addQueue(kLetter, ppd(kLetterPaper), false), QString());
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
    ASSERT_EQ(cups.addQueue(kLetter, ppd(kLetterPaper), true), QString());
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

// ---- Qt's own print dialog --------------------------------------------------

namespace {

// Qt's own dialogs as the user meets them, with nothing installed in the seam:
// a timer looks at the window on top every 10 ms and, each time another one
// comes up or one comes back on top, runs the next step queued for its kind.
class RealDialogs {
public:
    enum class Kind { Print, Properties, Message };

    RealDialogs()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    ~RealDialogs()
    {
        for (const Step &s : steps_)
            ADD_FAILURE() << "a " << name(s.kind) << " that never came";
    }
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

    RealDialogs &onPrint(std::function<void(QPrintDialog *)> step)
    {
        steps_.push_back({Kind::Print, [step](QDialog *d) { step(static_cast<QPrintDialog *>(d)); }});
        return *this;
    }
    RealDialogs &onProperties(std::function<void(QDialog *)> step)
    {
        steps_.push_back({Kind::Properties, std::move(step)});
        return *this;
    }
    // Keeps the box's text and presses `button`.
    RealDialogs &answerMessage(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        steps_.push_back({Kind::Message, [this, button](QDialog *d) {
                              auto *box = static_cast<QMessageBox *>(d);
                              messages << box->text();
                              box->button(button)->click();
                          }});
        return *this;
    }

    QStringList messages;

private:
    struct Step {
        Kind kind;
        std::function<void(QDialog *)> run;
    };

    static const char *name(Kind kind)
    {
        switch (kind) {
        case Kind::Print: return "print dialog";
        case Kind::Properties: return "printer properties dialog";
        case Kind::Message: return "message box";
        }
        return "";
    }

    void look()
    {
        auto *top = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (top == top_)
            return;
        top_ = top;
        if (!top)
            return;
        Kind kind = Kind::Properties;
        if (qobject_cast<QPrintDialog *>(top))
            kind = Kind::Print;
        else if (qobject_cast<QMessageBox *>(top))
            kind = Kind::Message;
        else if (qstrcmp(top->metaObject()->className(), "QPrintPropertiesDialog") != 0) {
            ADD_FAILURE() << "an unexpected " << top->metaObject()->className();
            top->reject();
            return;
        }
        if (steps_.empty() || steps_.front().kind != kind) {
            ADD_FAILURE() << "an unexpected " << name(kind)
                          << (kind == Kind::Message ? ": " + static_cast<QMessageBox *>(top)->text().toStdString()
                                                    : std::string());
            top->reject();
            return;
        }
        const Step step = steps_.front();
        steps_.pop_front();
        step.run(top);
    }

    QTimer timer_;
    QPointer<QDialog> top_;
    std::deque<Step> steps_;
};

QPushButton *okButton(QDialog *dialog)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

QComboBox *printers(QPrintDialog *d) { return d->findChild<QComboBox *>(QStringLiteral("printers")); }
QComboBox *papers(QDialog *properties) { return properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")); }

// The size of the job's first page in whole points, as its PDF gives it.
QSize pagePoints(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

const QSize kA4Points(595, 842);

// Each case's own queue: it preselects Letter and offers A4 as well.
QString letterAndA4Queue(int n) { return QStringLiteral("Birou_Letter_A4_%1").arg(n); }

// The dialog's "Proprietati" button, pressed once the step that presses it is over.
void openProperties(QPrintDialog *d)
{
    QTimer::singleShot(0, d->findChild<QPushButton *>(QStringLiteral("properties")), &QPushButton::click);
}

void choosePaper(QDialog *properties, const QString &paper)
{
    QComboBox *combo = papers(properties);
    const int i = combo->findText(paper);
    ASSERT_GE(i, 0) << paper.toStdString();
    combo->setCurrentIndex(i);
}

void choosePrinter(QPrintDialog *d, const QString &printer)
{
    const int i = printers(d)->findText(printer);
    ASSERT_GE(i, 0) << printer.toStdString();
    printers(d)->setCurrentIndex(i);
}

QPushButton *cancelButton(QDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly)->button(QDialogButtonBox::Cancel);
}

const QString kChosenLetter = QStringLiteral(
    "5\nFormularul se tipareste numai pe hirtie A4 asezata vertical (210 x 297 mm), iar imprimanta \"%1\" este "
    "pregatita pentru hirtie Letter asezata vertical (215.9 x 279.4 mm). Alegeti hirtia A4 asezata vertical in "
    "fereastra de tiparire.");

} // namespace

TEST_F(CupsQueue, PrintDialogOpensOnA4WhereTheQueuePreselectsLetter)
{
    testsupport::PinnedLocale locale('.');
    dvv.addPag1(firstPage());
    using Shown = QStringList;
    struct Case {
        const char *what;
        std::function<void(RealDialogs &, Shown &)> user;
        Shown shown;       // the paper of "Proprietati" each time it opened
        bool letter;       // refused: the user chose Letter
    };
    // Notes the paper "Proprietati" opened on, chooses `paper` if any, and presses `button`.
    const auto properties = [](Shown &shown, QPushButton *(*button)(QDialog *), const QString &paper = {}) {
        return [&shown, button, paper](QDialog *p) {
            shown << papers(p)->currentText();
            if (!paper.isEmpty())
                choosePaper(p, paper);
            button(p)->click();
        };
    };
    const auto print = [](QPrintDialog *d) { okButton(d)->click(); };
    const QString letter = QStringLiteral("Letter");
    const Case cases[] = {
        {"accepted as it opens", [&](RealDialogs &r, Shown &) { r.onPrint(print); }, {}, false},
        {"its properties confirmed as they open",
         [&](RealDialogs &r, Shown &s) { r.onPrint(openProperties).onProperties(properties(s, okButton)).onPrint(print); },
         {"A4"}, false},
        {"Letter chosen under its properties",
         [&](RealDialogs &r, Shown &s) {
             r.onPrint(openProperties)
                 .onProperties(properties(s, okButton, letter))
                 .onPrint(openProperties)
                 .onProperties(properties(s, okButton))
                 .onPrint(print)
                 .answerMessage();
         },
         {"A4", "Letter"}, true},
        {"Letter chosen, then its properties cancelled",
         [&](RealDialogs &r, Shown &s) {
             r.onPrint(openProperties)
                 .onProperties(properties(s, cancelButton, letter))
                 .onPrint(openProperties)
                 .onProperties(properties(s, cancelButton))
                 .onPrint(print);
         },
         {"A4", "A4"}, false},
    };
    for (int n = 0; n < int(std::size(cases)); ++n) {
        const Case &c = cases[n];
        SCOPED_TRACE(c.what);
        const QString queue = letterAndA4Queue(n);
        ASSERT_EQ(cups.addQueue(queue, ppd(kLetterPaper, {kA4Paper, kLetterPaper}), true), QString());
        platform::Dialogs::forgetPrintChoicesForTests();   // the dialog opens on the default queue
        Shown shown;
        {
            RealDialogs dialogs;
            c.user(dialogs, shown);
            Tipareste_Pagina_1();
            EXPECT_EQ(dialogs.messages, c.letter ? QStringList{kChosenLetter.arg(queue)} : QStringList());
        }
        EXPECT_EQ(shown, c.shown);
        ASSERT_TRUE(cups.waitUntilIdle(queue));
        if (c.letter) {
            EXPECT_EQ(cups.jobs(queue), QStringList());
            EXPECT_FALSE(QFile::exists(cups.jobFile(queue)));
        } else {
            EXPECT_EQ(cups.jobs(queue).size(), 1u);
            EXPECT_EQ(pagePoints(cups.jobFile(queue)), kA4Points);
        }
    }
}

TEST_F(CupsQueue, PrinterChosenInTheDialogPrintsOnA4ThoughItPreselectsLetter)
{
    testsupport::PinnedLocale locale('.');
    dvv.addPag1(firstPage());
    const QString queue = letterAndA4Queue(0);
    ASSERT_EQ(cups.addQueue(queue, ppd(kLetterPaper, {kA4Paper, kLetterPaper}), false), QString());
    QString opened;
    {
        RealDialogs dialogs;
        dialogs.onPrint([&](QPrintDialog *d) {
            opened = printers(d)->currentText();
            choosePrinter(d, queue);
            okButton(d)->click();
        });
        Tipareste_Pagina_1();
    }
    EXPECT_EQ(opened, kA4);
    ASSERT_TRUE(cups.waitUntilIdle(queue));
    EXPECT_EQ(cups.jobs(kA4), QStringList());
    EXPECT_EQ(cups.jobs(queue).size(), 1u);
    EXPECT_EQ(pagePoints(cups.jobFile(queue)), kA4Points);
}

TEST_F(CupsQueue, QueueWithoutA4IsStillRefusedThroughTheRealDialog)
{
    testsupport::PinnedLocale locale('.');
    dvv.addPag1(firstPage());
    ASSERT_EQ(cups.addQueue(kLetter, ppd(kLetterPaper), true), QString());
    RealDialogs dialogs;
    dialogs.onPrint([](QPrintDialog *d) { okButton(d)->click(); }).answerMessage();
    Tipareste_Pagina_1();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("5\nFormularul se tipareste numai pe hirtie A4 asezata vertical (210 x 297 "
                                         "mm), iar imprimanta \"Birou_Letter\" nu are hirtie A4. Alegeti alta "
                                         "imprimanta.")});
    ASSERT_TRUE(cups.waitUntilIdle(kLetter));
    EXPECT_EQ(cups.jobs(kLetter), QStringList());
}

namespace {

// Two A4 printers of one office that print to the paper's edge, so that the
// sheets ask nothing before they print.
const Paper kA4ToTheEdge{"A4", "595 842", "0 0 595 842"};
const QString kFloor1 = QStringLiteral("Etaj_1");
const QString kFloor2 = QStringLiteral("Etaj_2");
const QString kToFile = QStringLiteral("Tiparire in fisier (PDF)");

// What a print dialog came up with.
struct Opened {
    QString printer;   // the entry of the printer list
    QString file;      // the PDF file proposed
    bool fileEditable = false;
    bool operator==(const Opened &o) const
    {
        return printer == o.printer && file == o.file && fileEditable == o.fileEditable;
    }
};

void PrintTo(const Opened &o, std::ostream *os)
{
    *os << '{' << o.printer.toStdString() << ", " << o.file.toStdString() << (o.fileEditable ? ", editable}" : "}");
}

Opened openedOn(QPrintDialog *d)
{
    auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
    return {printers(d)->currentText(), file->text(), file->isEnabled()};
}

// The print command of the main window or an editor: the selection window for
// `scope`, and its OK.
void printFromTheSelection(const QString &scope)
{
    Deschide_Selectie_Tiparire(scope);
    auto *window = platform::Forms::find<Frm_selectie_tiparire>();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->Cmd_OK, Qt::LeftButton);
}

class TwoPrinters : public CupsQueue {
protected:
    void SetUp() override
    {
        CupsQueue::SetUp();
        ASSERT_EQ(cups.addQueue(kFloor1, ppd(kA4ToTheEdge), true), QString());
        ASSERT_EQ(cups.addQueue(kFloor2, ppd(kA4ToTheEdge), false), QString());
        dvv.addPag1(firstPage());
        addTwoSheets(dvv);
    }

    testsupport::ScopedForms forms;
    std::vector<Opened> opened;
    // Notes where the dialog opened, lets `choose` act, and prints.
    std::function<void(QPrintDialog *)> noteAndPrint(std::function<void(QPrintDialog *)> choose = {})
    {
        return [this, choose](QPrintDialog *d) {
            opened.push_back(openedOn(d));
            if (choose)
                choose(d);
            okButton(d)->click();
        };
    }
};

} // namespace

TEST_F(TwoPrinters, TheSecondDialogOfTheWholeDvvOpensOnThePrinterChosenInTheFirst)
{
    {
        RealDialogs dialogs;
        dialogs.onPrint(noteAndPrint([](QPrintDialog *d) { choosePrinter(d, kFloor2); })).onPrint(noteAndPrint());
        printFromTheSelection(QStringLiteral("TOT"));
        // A later print of the run opens there too.
        dialogs.onPrint(noteAndPrint());
        printFromTheSelection(QStringLiteral("PAG_1"));
    }
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].printer, kFloor1);
    EXPECT_EQ(opened[1].printer, kFloor2);
    EXPECT_EQ(opened[2].printer, kFloor2);
    ASSERT_TRUE(cups.waitUntilIdle(kFloor2));
    EXPECT_EQ(cups.jobs(kFloor1), QStringList());
    EXPECT_EQ(cups.jobs(kFloor2).size(), 3u);
}

TEST_F(TwoPrinters, AfterAPdfFileTheNextDialogOpensOnAFileInItsFolder)
{
    const QString folder = dvv.path() + QStringLiteral("/Declaratii tiparite");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = folder + QStringLiteral("/DVV 17.pdf");
    const QString sheets = folder + QStringLiteral("/DVV Pagini Complementare.pdf");
    const QString page1 = folder + QStringLiteral("/DVV Pagina Primara.pdf");
    {
        RealDialogs dialogs;
        dialogs
            .onPrint(noteAndPrint([&](QPrintDialog *d) {
                choosePrinter(d, kToFile);
                d->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(first);
            }))
            .onPrint(noteAndPrint());
        printFromTheSelection(QStringLiteral("TOT"));
        // From a file back to a printer, and the next dialog follows.
        dialogs.onPrint(noteAndPrint([](QPrintDialog *d) { choosePrinter(d, kFloor2); })).onPrint(noteAndPrint());
        printFromTheSelection(QStringLiteral("PAG_1"));
        printFromTheSelection(QStringLiteral("PAG_1"));
    }
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].printer, kFloor1);
    EXPECT_EQ(opened[1], (Opened{kToFile, sheets, true}));
    EXPECT_EQ(opened[2], (Opened{kToFile, page1, true}));
    EXPECT_EQ(opened[3], (Opened{kFloor2, page1, false}));
    EXPECT_EQ(printtest::pageCount(first), 1);
    EXPECT_EQ(printtest::pageCount(sheets), 2);
    EXPECT_EQ(pagePoints(sheets), kA4Points);
    EXPECT_FALSE(QFile::exists(page1));
    ASSERT_TRUE(cups.waitUntilIdle(kFloor2));
    EXPECT_EQ(cups.jobs(kFloor1), QStringList());
    EXPECT_EQ(cups.jobs(kFloor2).size(), 2u);
}
