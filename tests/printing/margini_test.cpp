/*
 * Drives the margins editor as a user would, with mouse clicks, and checks its boxes, its
 * messages, the file System/pagini.ini and the eight global margins, which are in twips. The
 * fixture gives each test a temporary program folder and the document name "DVV"; a test then
 * stores margins or spoils the files, opens the window and clicks. Answers to dialogs are queued
 * before the click or the opening that raises them. Two tests run the window in a child process
 * and compare the strings it reports. Every test runs twice, with a point and with a comma as
 * decimal separator.
 */
#include "printing/Frm_Setare_Margini.h"

#include "support/ChildProcess.h"
#include "support/ScopedForms.h"
#include "support/Fifo.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include "common/Globale.h"
#include "common/Setare_Pagini.h"
#include "ControlDialogs.h"
#include "numerel/Numerel.h"
#include "platform/Dialogs.h"
#include "platform/FileSizeLimit.h"
#include "shell/Frm_Meniu_Principal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the global
// namespace beside QString; inside the anonymous namespace below it would not be picked up and
// failures would not show the text in quotes.
static inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using Margins = std::array<std::int32_t, 8>;

// The spin boxes' own messages reach the program's dialog seam, as the
// program's start-up arranges it.
void forwardControlMessage(QWidget *, const QString &text, const QString &title, ControlDialogs::Icon icon)
{
    // The parent widget is dropped, and every icon other than Critical is passed on as None.
    platform::Dialogs::msgBox(text, platform::MsgButtons::Ok,
                              icon == ControlDialogs::Icon::Critical ? platform::MsgIcon::Critical : platform::MsgIcon::None,
                              title);
}

// The user's decimal separator, for the program's numbers and for the spin
// boxes (which read the default QLocale) alike.
class BothLocales {
public:
    // Both members are initialised before the body runs, so previous_ holds the default locale
    // from before setDefault and the destructor can put it back. A comma selects the Romanian
    // locale, any other character the C locale.
    explicit BothLocales(QChar separator) : pinned_(separator), previous_(QLocale())
    {
        QLocale::setDefault(separator == QLatin1Char(',') ? QLocale(QLocale::Romanian, QLocale::Romania) : QLocale::c());
    }
    ~BothLocales() { QLocale::setDefault(previous_); }

private:
    testsupport::PinnedLocale pinned_;
    QLocale previous_;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order is top, bottom, left, right for the P margins, then the same four for the C margins.
// Casute_cm and Casute_twips use the same indexes: 0 is PSus, 7 is CDreapta.
Margins marginSet() { return {PSus, PJos, PStinga, PDreapta, CSus, CJos, CStinga, CDreapta}; }

void setMarginSet(const Margins &m)
{
    PSus = m[0], PJos = m[1], PStinga = m[2], PDreapta = m[3];
    CSus = m[4], CJos = m[5], CStinga = m[6], CDreapta = m[7];
}

// The members are destroyed in reverse order, so the scripted dialogs and the forms go before the
// locale and the folder that the windows worked with. The parameter is the decimal separator.
class MarginiTest : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // folder that was not set up.
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        previousHook = ControlDialogs::messageHook();
        ControlDialogs::setMessageHook(&forwardControlMessage);
        // The editor works on the margins for exactly this spelling; AnotherDocumentIsNotEdited
        // shows that "dvv" is not accepted.
        Document_Margini = "DVV";
        // The margins are globals that outlive a test, so they start from zero; a nonzero value
        // seen later was put there by the test or by the program.
        setMarginSet({0, 0, 0, 0, 0, 0, 0, 0});
    }
    void TearDown() override
    {
        // The windows go first, while the message hook and the globals they use are still those of
        // the test.
        platform::Forms::resetForTests();
        ControlDialogs::setMessageHook(previousHook);
        Document_Margini.clear();
        setMarginSet({0, 0, 0, 0, 0, 0, 0, 0});
    }

    QString path() const { return folder.file("System/pagini.ini"); }
    QString defaultPath() const { return folder.file("System/default_pagini.ini"); }

    void writeMargins(const Margins &m)
    {
        Scrie_Margini_DVV(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
    }

    Frm_Setare_Margini *open()
    {
        // The window is taken from the form registry, the same one that isLoaded and find ask, so
        // a test can tell afterwards whether a click closed it.
        Frm_Setare_Margini *w = platform::Forms::get<Frm_Setare_Margini>();
        w->showModeless();
        return w;
    }

    // A number as the user's locale writes it: "1.5" or "1,5".
    QString n(const char *text) const
    {
        // Needed just for texts with a fraction: "2.9" becomes "2,9" in the Comma run, while "3"
        // is the same in both and is compared directly.
        QString s = QString::fromLatin1(text);
        s.replace(QLatin1Char('.'), GetParam());
        return s;
    }

    // Clicks the box's real arrow button, so the step, the limits and the update of the partner
    // box run as they do for a user.
    static void up(NumerelLib::Numerel *box) { QTest::mouseClick(box->cmdSus(), Qt::LeftButton); }
    static void down(NumerelLib::Numerel *box) { QTest::mouseClick(box->cmdJos(), Qt::LeftButton); }

    testsupport::TempProgramFolder folder;
    // GoogleTest sets the parameter before it constructs the fixture, which is why GetParam() can
    // be used in a member initialiser.
    BothLocales locale{GetParam()};
    testsupport::ScopedForms forms;
    testsupport::ScopedScriptedDialogs dialogs;
    ControlDialogs::MessageHook previousHook = nullptr;
};

} // namespace

// GoogleTest allows only letters, digits and underscores in test names, so the separators get the
// names Point and Comma.
INSTANTIATE_TEST_SUITE_P(Separators, MarginiTest, ::testing::Values(QChar('.'), QChar(',')),
                         [](const ::testing::TestParamInfo<QChar> &info) {
                             return info.param == QLatin1Char('.') ? std::string("Point") : std::string("Comma");
                         });

TEST_P(MarginiTest, ShowsEachStoredMarginInCmAndTwips)
{
    // There are 567 twips to a centimetre, and the cm text is rounded: 850 and 851 both show 1.5,
    // 283 and 284 both show 0.5. The twips boxes must show the stored number itself; a value
    // worked back from 0.5 cm would turn 283 into 284.
    writeMargins({850, 567, 0, 2268, 1134, 851, 283, 284});
    Frm_Setare_Margini *w = open();
    EXPECT_EQ(w->caption(), "Setari margini formulare DVV");
    // Cmd_Default and Cmd_Inchide are shown in turn: the first until a restore succeeds, the
    // second after it.
    EXPECT_TRUE(w->Cmd_Default->isVisible());
    EXPECT_FALSE(w->Cmd_Inchide->isVisible());
    const char *cm[8] = {"1.5", "1", "0", "4", "2", "1.5", "0.5", "0.5"};
    const char *twips[8] = {"850", "567", "0", "2268", "1134", "851", "283", "284"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w->Casute_cm[size_t(i)]->text(), n(cm[i])) << i;
        EXPECT_EQ(w->Casute_twips[size_t(i)]->text(), twips[i]) << i;
    }
    // SetUp zeroed the globals, so this match shows that the stored values have reached them by
    // the time the window is open, without any rounding through cm.
    EXPECT_EQ(marginSet(), (Margins{850, 567, 0, 2268, 1134, 851, 283, 284}));
    // The boxes are found by their names, and cannot be typed into.
    auto *psusCm = w->findChild<NumerelLib::Numerel *>("PSus_cm");
    auto *cdreaptaTwips = w->findChild<NumerelLib::Numerel *>("CDreapta_twips");
    ASSERT_NE(psusCm, nullptr);
    ASSERT_NE(cdreaptaTwips, nullptr);
    EXPECT_EQ(psusCm, w->Casute_cm[0]);
    EXPECT_EQ(cdreaptaTwips, w->Casute_twips[7]);
    EXPECT_TRUE(psusCm->casuta()->isReadOnly());
    EXPECT_EQ(psusCm->accessibleName(), "Primara Marginea de sus: In cm");
}

TEST_P(MarginiTest, TheSpinButtonsKeepTheTwoBoxesInStep)
{
    writeMargins({850, 907, 567, 567, 567, 567, 567, 567});
    Frm_Setare_Margini *w = open();
    NumerelLib::Numerel *cm = w->Casute_cm[0];
    NumerelLib::Numerel *tw = w->Casute_twips[0];
    // A cm step is 0.1: 1.5 becomes 1.6, and 1.6 * 567 = 907.2 gives 907 twips.
    up(cm);
    EXPECT_EQ(cm->text(), n("1.6"));
    EXPECT_EQ(tw->text(), "907");

    // A twips step is pulled back onto the cm value: 907 + 56 = 963 is 1.7 cm, 964 twips.
    NumerelLib::Numerel *cm2 = w->Casute_cm[1];
    NumerelLib::Numerel *tw2 = w->Casute_twips[1];
    ASSERT_EQ(tw2->text(), "907");
    up(tw2);
    EXPECT_EQ(tw2->text(), "964");
    EXPECT_EQ(cm2->text(), n("1.7"));
    // The way down passes through cm as well: 964 - 56 = 908, which is 1.6 cm, which is 907 twips.
    // Without that detour the box would stop at 908.
    down(tw2);
    EXPECT_EQ(tw2->text(), "907");
    EXPECT_EQ(cm2->text(), n("1.6"));
    down(cm2);
    EXPECT_EQ(cm2->text(), n("1.5"));
    EXPECT_EQ(tw2->text(), "850");   // 850.5 goes to the even 850

    // The other boxes did not move.
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(w->Casute_twips[size_t(i)]->text(), "567") << i;
    // Steps inside the limits raise no message.
    EXPECT_TRUE(dialogs->requests().empty());
}

TEST_P(MarginiTest, TheLimitsOfTheBoxesAndTheirMessages)
{
    // The second value, 2268, is the twips boxes' own maximum and the third, 0, their minimum, so
    // one more step on either meets a limit at once.
    writeMargins({1644, 2268, 0, 567, 567, 567, 567, 567});
    Frm_Setare_Margini *w = open();
    // 1644 twips is 2.9 cm; a step up reaches the limit of 3 cm, 1701 twips.
    ASSERT_EQ(w->Casute_cm[0]->text(), n("2.9"));
    up(w->Casute_cm[0]);
    EXPECT_EQ(w->Casute_cm[0]->text(), "3");
    EXPECT_EQ(w->Casute_twips[0]->text(), "1701");
    // The message comes up while the click is being handled, so its answer has to be queued first.
    dialogs->expectMessage("Valoare maxima posibila: 3");
    up(w->Casute_cm[0]);
    EXPECT_EQ(dialogs->requests().back().title, "Maxim");
    EXPECT_EQ(w->Casute_cm[0]->text(), "3");
    // The refused step leaves both boxes as they were, so the pair stays in step at 3 cm and 1701
    // twips.
    EXPECT_EQ(w->Casute_twips[0]->text(), "1701");

    // 2268 twips shows 4 cm, above the cm boxes' limit; stepping the cm box up
    // sets it to its limit.
    EXPECT_EQ(w->Casute_cm[1]->text(), "4");
    dialogs->expectMessage("Valoare maxima posibila: 2268");
    // The twips box has a limit of its own, 2268. The refused step does not pull the value through
    // the cm box, whose limit of 3 would have lowered it to 1701.
    up(w->Casute_twips[1]);
    EXPECT_EQ(w->Casute_twips[1]->text(), "2268");
    dialogs->expectMessage("Valoare maxima posibila: 3");
    up(w->Casute_cm[1]);
    EXPECT_EQ(w->Casute_cm[1]->text(), "3");
    EXPECT_EQ(w->Casute_twips[1]->text(), "1701");

    dialogs->expectMessage("Valoare minima posibila: 0");
    down(w->Casute_twips[2]);
    EXPECT_EQ(dialogs->requests().back().title, "Minim");
    EXPECT_EQ(w->Casute_twips[2]->text(), "0");
    EXPECT_EQ(w->Casute_cm[2]->text(), "0");
}

TEST_P(MarginiTest, OkWritesTheTwipsBoxesAndReloadsTheMarginSet)
{
    // The seventh margin, 851, is left alone on purpose: it shows as 1.5 cm, and 1.5 cm converts
    // to 850. Finding 851 in the file proves that the twips boxes are what is written.
    writeMargins({850, 907, 567, 567, 1134, 1134, 851, 567});
    Frm_Setare_Margini *w = open();
    up(w->Casute_cm[0]);       // 1.6 cm, 907
    up(w->Casute_twips[7]);    // 623 -> 1.1 cm -> 624
    dialogs->expectMessage("Au fost retinute noile valori");
    QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].title, "Informare");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(QString::fromUtf8(readAll(path())), Text_Margini_DVV(907, 907, 567, 567, 1134, 1134, 851, 624));
    // The globals take the new values too, so the program works with them without a restart.
    EXPECT_EQ(marginSet(), (Margins{907, 907, 567, 567, 1134, 1134, 851, 624}));
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setare_Margini>());

    // Without a change, OK writes what was read.
    writeMargins({1, 2, 3, 4, 5, 6, 7, 8});
    const QByteArray before = readAll(path());
    w = open();
    dialogs->expectMessage("Au fost retinute noile valori");
    QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
    EXPECT_EQ(readAll(path()), before);
    EXPECT_EQ(marginSet(), (Margins{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_P(MarginiTest, RenuntaAndInchideCloseWithoutWriting)
{
    // The step on the first box makes it 907, so a write on cancel would show both in the file and
    // in the global.
    writeMargins({850, 850, 850, 850, 850, 850, 850, 850});
    const QByteArray before = readAll(path());
    Frm_Setare_Margini *w = open();
    up(w->Casute_cm[0]);
    QTest::mouseClick(w->Cmd_Renunta, Qt::LeftButton);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setare_Margini>());
    EXPECT_EQ(readAll(path()), before);
    EXPECT_EQ(marginSet()[0], 850);

    // After a restore, "Inchide fereastra" closes without writing the boxes.
    w = open();
    // Two dialogs follow from one click: the question, answered Yes, and then the notice. They are
    // answered in the order queued.
    dialogs->answerMessage(platform::MsgResult::Yes).expectMessage("Au fost retinute valorile initiale");
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    ASSERT_TRUE(w->Cmd_Inchide->isVisible());
    // The restored 567 becomes 624 in the box (623 is 1.1 cm). Closing must drop this, so the file
    // still equals the delivered one.
    up(w->Casute_twips[0]);
    QTest::mouseClick(w->Cmd_Inchide, Qt::LeftButton);
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_Setare_Margini>());
    EXPECT_EQ(readAll(path()), readAll(defaultPath()));
}

TEST_P(MarginiTest, RestoringPutsBackTheDeliveredFileAfterAsking)
{
    writeMargins({100, 200, 300, 400, 500, 600, 700, 800});
    const QByteArray mine = readAll(path());
    Frm_Setare_Margini *w = open();

    // The text has a bare \r after its first line and \r\n after the second; both belong to the
    // expected message.
    const QString question = "Aceasta setare presupune revenirea la setarile initiale\r"
                             "(cele de la instalarea initiala a programului)\r\nDoriti sa continuati ?";
    // With No, nothing may change: the file keeps its bytes and the restore button stays.
    dialogs->expectMessage(question, platform::MsgResult::No);
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    EXPECT_EQ(dialogs->requests()[0].title, "RASPUNDETI");
    EXPECT_EQ(dialogs->requests()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(dialogs->requests()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(readAll(path()), mine);
    EXPECT_TRUE(w->Cmd_Default->isVisible());

    dialogs->expectMessage(question, platform::MsgResult::Yes).expectMessage("Au fost retinute valorile initiale");
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    EXPECT_EQ(readAll(path()), readAll(defaultPath()));
    // No save_pagini.ini may remain in the folder, neither after a restore that worked nor, as the
    // next test checks, after one that failed.
    EXPECT_FALSE(QFile::exists(folder.file("System/save_pagini.ini")));
    // The delivered margins: 567 all round, 400 left and right on the complementary pages.
    EXPECT_EQ(marginSet(), (Margins{567, 567, 567, 567, 567, 567, 400, 400}));
    EXPECT_EQ(w->Casute_twips[6]->text(), "400");
    // 400 / 567 = 0.7055, shown as 0.71: the cm boxes display two decimals, though their arrows
    // move by 0.1.
    EXPECT_EQ(w->Casute_cm[6]->text(), n("0.71"));
    EXPECT_EQ(w->Casute_cm[0]->text(), "1");
    EXPECT_TRUE(w->Cmd_Inchide->isVisible());
    EXPECT_FALSE(w->Cmd_Default->isVisible());
    // Unlike OK, a restore leaves the window open, now showing the delivered values.
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Setare_Margini>());
}

TEST_P(MarginiTest, AMissingDefaultLeavesTheMarginsFileAsItWasAndSaysSo)
{
    writeMargins({100, 200, 300, 400, 500, 600, 700, 800});
    const QByteArray mine = readAll(path());
    // The folder belongs to this test alone, so deleting the delivered file does not reach the
    // others.
    ASSERT_TRUE(QFile::remove(defaultPath()));
    Frm_Setare_Margini *w = open();
    dialogs->answerMessage(platform::MsgResult::Yes)
        .expectMessage("Am intilnit o eroare\rFisierul nu a fost gasit: " + QDir::toNativeSeparators(defaultPath()));
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    EXPECT_EQ(dialogs->requests().back().title, "Corvane");
    // The restore must not touch the user's file before it has the default in hand; file, globals
    // and buttons all stay as they were before the click.
    EXPECT_EQ(readAll(path()), mine);
    EXPECT_EQ(marginSet(), (Margins{100, 200, 300, 400, 500, 600, 700, 800}));
    EXPECT_TRUE(w->Cmd_Default->isVisible());
    EXPECT_FALSE(w->Cmd_Inchide->isVisible());
    EXPECT_FALSE(QFile::exists(folder.file("System/save_pagini.ini")));
}

TEST_P(MarginiTest, AMarginsFileThatCannotBeWrittenIsReportedAndKeptWhole)
{
    writeMargins({850, 850, 850, 850, 850, 850, 850, 850});
    Frm_Setare_Margini *w = open();
    up(w->Casute_cm[0]);
    // The file's name now belongs to a folder: no file can take its place.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkdir(path()));
    // An answer without a text accepts whatever message comes; its opening words are checked
    // below.
    dialogs->answerMessage();
    QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_TRUE(dialogs->requests()[0].text.startsWith("Am intilnit o eroare\r")) << dialogs->requests()[0].text.toStdString();
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Setare_Margini>());   // the values are still there
    EXPECT_EQ(w->Casute_twips[0]->text(), "907");
    // The box shows 907 while the global is still 850: the globals follow only after the file has
    // been written, so memory and disk never disagree after a failed OK.
    EXPECT_EQ(marginSet()[0], 850);

    // The first answer is for the question, the second for the error that the restore meets at the
    // same folder.
    dialogs->answerMessage(platform::MsgResult::Yes).answerMessage();
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    EXPECT_TRUE(dialogs->requests().back().text.startsWith("Am intilnit o eroare\r"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(w->Cmd_Default->isVisible());
}

// A full disk (a file size limit here: EFBIG, where a disk gives ENOSPC) at OK
// and at the restore: the margins file stays byte for byte, the window says
// why and keeps its values.
TEST_P(MarginiTest, AFullDiskKeepsTheMarginsFileAndSaysWhy)
{
    writeMargins({850, 850, 850, 850, 850, 850, 850, 850});
    const QByteArray before = readAll(path());
    Frm_Setare_Margini *w = open();
    up(w->Casute_cm[0]);
    const QString question = "Aceasta setare presupune revenirea la setarile initiale\r"
                             "(cele de la instalarea initiala a programului)\r\nDoriti sa continuati ?";
    // In order: the error at OK, Yes to the question, the error at the restore.
    dialogs->answerMessage().answerMessage(platform::MsgResult::Yes).answerMessage();
    testsupport::ChildConditions full;
    // A limit of zero bytes makes the first byte written to a file fail. It is set for a child
    // process so that the test program itself can go on writing.
    full.fileSizeLimit = 0;
    const testsupport::ChildResult child = testsupport::runInChild(full, [&](testsupport::ChildReport &report) {
        // Has to come before the first write: by default the signal for exceeding the file size
        // limit ends the process, and only when it is ignored does the write return EFBIG for the
        // window to report.
        platform::FileSizeLimit::ignoreSignal();
        QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
        report.add(platform::Forms::isLoaded<Frm_Setare_Margini>() ? "deschisa" : "inchisa");
        report.add(w->Casute_twips[0]->text());
        report.add(QString::number(marginSet()[0]));
        QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
        report.add(w->Cmd_Default->isVisible() ? "Cmd_Default" : "Cmd_Inchide");
        // The messages are added last, so they follow the four state strings in the child's items.
        for (const QString &text : dialogs->messageTexts())
            report.add(text);
        return 0;
    });
    // The answers were used up in the child, so those still queued here are dropped before the
    // fixture ends.
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    const QString why = "Am intilnit o eroare\rNu am putut scrie fisierul \"" + QDir::toNativeSeparators(path())
                        + "\": fisierul ar depasi marimea permisa.";
    // The window is open with 907 in the box, the global is still 850 and the restore button is
    // still there. Both errors name pagini.ini, because the restore writes that file too.
    EXPECT_EQ(child.items, (QStringList{"deschisa", "907", "850", "Cmd_Default", why, question, why}));
    EXPECT_EQ(readAll(path()), before);
    // Hidden files are listed as well, so a temporary or saved copy with "pagini" in its name
    // would show up here.
    EXPECT_EQ(QDir(folder.file("System")).entryList({"*pagini*"}, QDir::Files | QDir::Hidden),
              (QStringList{"default_pagini.ini", "pagini.ini"}));
}

// A margins file or a delivered default above a megabyte is no margins file:
// refused unread, with the window's message for a file it cannot read.
TEST_P(MarginiTest, AFileAboveAMegabyteIsRefusedUnread)
{
    QByteArray big = Text_Margini_DVV(100, 100, 100, 100, 100, 100, 100, 100).toUtf8();
    // The file begins with well-formed margins of 100 and is padded to 2 * 1024 * 1024 = 2097152
    // bytes, the number in the message. If it were read after all, the boxes would show 100
    // instead of the 850 set below.
    big += QByteArray(2 * 1024 * 1024 - big.size(), ' ');
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(big);
    f.close();
    const QByteArray before = readAll(path());
    setMarginSet({850, 567, 567, 567, 567, 567, 567, 567});
    // This message comes while the window is opening, so it is queued before open().
    dialogs->expectMessage("Am intilnit o eroare\rFisierul \"" + QDir::toNativeSeparators(path())
                           + "\" este prea mare (2097152 octeti) si nu poate fi citit.");
    Frm_Setare_Margini *w = open();
    EXPECT_EQ(w->Casute_twips[0]->text(), "850");
    EXPECT_EQ(readAll(path()), before);

    QFile d(defaultPath());
    ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
    d.write(QByteArray(2 * 1024 * 1024, '-'));
    d.close();
    dialogs->answerMessage(platform::MsgResult::Yes)
        .expectMessage("Am intilnit o eroare\rFisierul \"" + QDir::toNativeSeparators(defaultPath())
                       + "\" este prea mare (2097152 octeti) si nu poate fi citit.");
    QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
    // The oversized default is refused before anything is written, so pagini.ini keeps its bytes.
    EXPECT_EQ(readAll(path()), before);
    EXPECT_TRUE(w->Cmd_Default->isVisible());
}

// FIFOs in the place of both margins files, whose open for reading would wait
// for good: the editor says at once that each cannot be read, shows the
// margins in use, and OK writes no file over a FIFO.
TEST_P(MarginiTest, FifosInPlaceOfTheMarginsFilesAreRefusedAtOnce)
{
    ASSERT_TRUE(testsupport::putFifo(path()));
    ASSERT_TRUE(testsupport::putFifo(defaultPath()));
    setMarginSet({850, 567, 567, 567, 567, 567, 567, 567});
    // Four dialogs in order: the error on opening the window, the question at the restore, the
    // error on the default file, the error at OK.
    dialogs->answerMessage().answerMessage(platform::MsgResult::Yes).answerMessage().answerMessage();
    // The time limit turns an open that blocks on a FIFO into a failed test instead of a run that
    // never ends.
    const testsupport::ChildResult child = testsupport::runWithTimeLimit([&](testsupport::ChildReport &report) {
        Frm_Setare_Margini *w = open();
        report.add(w->Casute_twips[0]->text());
        QTest::mouseClick(w->Cmd_Default, Qt::LeftButton);
        QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
        for (const QString &text : dialogs->messageTexts())
            report.add(text);
        return 0;
    });
    dialogs->clear();
    ASSERT_TRUE(child.ran()) << child.failure.toStdString();
    const QString notRegular = "nu este un fisier obisnuit, ci o conducta (FIFO), un dispozitiv sau un soclu.";
    // One box text and four messages. Item 2 is the restore question, whose wording other tests
    // check.
    ASSERT_EQ(child.items.size(), 5) << child.items.join('\n').toStdString();
    EXPECT_EQ(child.items[0], "850");
    EXPECT_EQ(child.items[1].toStdString(),
              ("Am intilnit o eroare\rNu am putut deschide fisierul \"" + QDir::toNativeSeparators(path()) + "\": "
               + notRegular)
                  .toStdString());
    EXPECT_EQ(child.items[3].toStdString(),
              ("Am intilnit o eroare\rNu am putut deschide fisierul \"" + QDir::toNativeSeparators(defaultPath())
               + "\": " + notRegular)
                  .toStdString());
    EXPECT_EQ(child.items[4].toStdString(),
              ("Am intilnit o eroare\rNu am putut scrie fisierul \"" + QDir::toNativeSeparators(path()) + "\": "
               + notRegular)
                  .toStdString());
    // A write that puts a new file under the old name would have replaced the FIFO without an
    // error, so its kind is checked as well as the message.
    EXPECT_TRUE(testsupport::isFifo(path()));
    EXPECT_TRUE(testsupport::isFifo(defaultPath()));
}

TEST_P(MarginiTest, AnUnreadableMarginsFileIsReportedAndTheMarginsInUseAreShown)
{
    // These globals are what the window falls back on when the file gives no margins.
    setMarginSet({850, 567, 567, 567, 567, 567, 567, 567});
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("nimic de citit\r\n");
    f.close();
    dialogs->answerMessage();
    Frm_Setare_Margini *w = open();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].text, "Am intilnit o eroare\rValoarea nu este un numar - " + QDir::toNativeSeparators(path()));
    EXPECT_EQ(w->Casute_cm[0]->text(), n("1.5"));
    EXPECT_EQ(w->Casute_twips[0]->text(), "850");
    // OK then writes a whole file again.
    dialogs->expectMessage("Au fost retinute noile valori");
    QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
    // The boxes held the margins in use, so an OK without any change replaces the unreadable text
    // with a complete file.
    EXPECT_EQ(QString::fromUtf8(readAll(path())), Text_Margini_DVV(850, 567, 567, 567, 567, 567, 567, 567));
}

TEST_P(MarginiTest, AFileOfMoreThanSixtyLinesIsReportedWithTheLimit)
{
    setMarginSet({850, 567, 567, 567, 567, 567, 567, 567});
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // All eight margins come first and are well formed; the 44 added lines make the file too long.
    f.write(Text_Margini_DVV(100, 100, 100, 100, 100, 100, 100, 100).toUtf8() + QByteArray("x\r\n").repeated(44));
    f.close();
    dialogs->expectMessage("Am intilnit o eroare\rFisierul marginilor " + QDir::toNativeSeparators(path())
                           + " are mai mult de 60 de linii.");
    Frm_Setare_Margini *w = open();
    EXPECT_EQ(w->Casute_twips[0]->text(), "850");
    // None of the 100s has reached the globals: a refused file changes no margin, not even those
    // read before the limit.
    EXPECT_EQ(marginSet(), (Margins{850, 567, 567, 567, 567, 567, 567, 567}));
}

TEST_P(MarginiTest, AnotherDocumentIsNotEdited)
{
    writeMargins({850, 850, 850, 850, 850, 850, 850, 850});
    const QByteArray before = readAll(path());
    // Differs from "DVV" only in case, which is enough for the window to leave its boxes empty.
    Document_Margini = "dvv";
    Frm_Setare_Margini *w = open();
    EXPECT_NE(w->caption(), "Setari margini formulare DVV");
    EXPECT_FALSE(w->Cmd_Default->isVisible());
    EXPECT_EQ(w->Casute_twips[0]->text(), "");
    // OK does nothing here: no message, no write, and the window stays open. Writing would have
    // put empty boxes into the file.
    QTest::mouseClick(w->Cmd_Ok, Qt::LeftButton);
    EXPECT_TRUE(dialogs->requests().empty());
    EXPECT_EQ(readAll(path()), before);
    EXPECT_TRUE(platform::Forms::isLoaded<Frm_Setare_Margini>());
}

TEST_P(MarginiTest, TheMenuItemSetsTheDocumentClosesTheOthersAndOpensTheEditor)
{
    writeMargins({850, 850, 850, 850, 850, 850, 850, 850});
    auto *main = platform::Forms::get<Frm_Meniu_Principal>();
    main->showModeless();
    ASSERT_EQ(main->Setari_margini->text(), "Setari margini DVV");
    // Cleared so that the "DVV" found below can only come from the menu item.
    Document_Margini.clear();
    // The dynamic property marks this one window object; a newly made window does not have it,
    // which tells the two apart.
    open()->setProperty("deschisInainte", true);
    main->Setari_margini->trigger();
    EXPECT_EQ(Document_Margini, "DVV");
    Frm_Setare_Margini *w = platform::Forms::find<Frm_Setare_Margini>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->property("deschisInainte").isValid());   // the open one was closed, a fresh one opened
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isShownModal());
    EXPECT_EQ(w->caption(), "Setari margini formulare DVV");
    // Equal cache keys mean that both windows share the same icon data, not just a similar
    // picture.
    EXPECT_EQ(w->windowIcon().cacheKey(), main->windowIcon().cacheKey());
    EXPECT_EQ(w->Casute_twips[0]->text(), "850");
}
