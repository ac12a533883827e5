/*
 * Drives the About form as a user would and checks its texts, its two links and the ways to close
 * it. The vendor data are globals that the form reads while it loads, so a test sets them before
 * Forms::get() creates it. Clicks on the links end in a recording shell, where their targets can
 * be read back. In the last test the main menu opens the form, and a timer set beforehand acts on
 * it while that call is still waiting.
 */
#include "support/ShellFixture.h"

#include "platform/MyButton.h"
#include "shell/FRM_About.h"
#include "shell/Frm_Meniu_Principal.h"
#include "support/ActiveWindow.h"
#include "support/RecordingShell.h"

#include <QDate>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

class About : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        Date_Furnizor::NumeFirma = "Talvorin SRL";
        Date_Furnizor::Telefon = "0264-123456";
        Date_Furnizor::Email = "office@talvorin.ro";
    }
    void TearDown() override
    {
        // The forms go first, while what the base SetUp() made is still in place.
        platform::Forms::resetForTests();
        shelltest::ShellTest::TearDown();
    }
    // As a member it is there before SetUp() and stays until after TearDown(), so requests made
    // while forms are being taken down are recorded too.
    testsupport::ScopedRecordingShell shell;
};

TEST_F(About, TextsSetAtLoad)
{
    auto *about = platform::Forms::get<FRM_About>();
    EXPECT_EQ(about->caption(), "Corvane\r\nDVV pentru TOMIR");
    EXPECT_EQ(about->lblVersion->text(), "Versiunea  10.2010");
    // The label has a bare LF where the caption above keeps CR LF.
    EXPECT_EQ(about->LblTitlu->text(), "Corvane\nDVV pentru TOMIR");
    EXPECT_EQ(about->lblDescriere->text(), "Software destinat declarantilor vamali");
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(about->lblEU->text().contains("Talvorin SRL"));
    EXPECT_TRUE(about->lblEU->text().endsWith("-" + year)) << about->lblEU->text().toStdString();
    EXPECT_FALSE(about->lblAtentionare->text().isEmpty());
    EXPECT_EQ(about->Text_Sfat_EU(), "Telefon : 0264-123456    sau  E-mail : office@talvorin.ro");
    EXPECT_EQ(about->cmdOK->caption(), "OK");
    EXPECT_EQ(about->Label5->text(), Pagina_Web_Furnizor);
    EXPECT_EQ(about->Label1->text(), Email_Furnizor);
    EXPECT_FALSE(about->windowIcon().isNull());
}

TEST_F(About, VendorTextsStayPlainAlsoInTheToolTip)
{
    Date_Furnizor::NumeFirma = "<b>X</b>";
    Date_Furnizor::Telefon = "<a href='x'>1</a>";
    auto *about = platform::Forms::get<FRM_About>();
    EXPECT_EQ(about->lblEU->textFormat(), Qt::PlainText);
    EXPECT_TRUE(about->lblEU->text().contains("<b>X</b>"));
    // What the tool tip shows, read back as the user sees it.
    QTextDocument shown;
    // Qt shows a tool tip as rich text when it looks like markup, so the vendor text has to be
    // escaped in it. Unescaped, the link would be interpreted and its tags would be gone from
    // toPlainText().
    shown.setHtml(about->lblEU->toolTip());
    EXPECT_EQ(shown.toPlainText(), "Telefon : <a href='x'>1</a>    sau  E-mail : office@talvorin.ro");
}

TEST_F(About, TheTwoLinksGoThroughTheShell)
{
    auto *about = platform::Forms::get<FRM_About>();
    about->showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    QTest::mouseClick(about->Label1, Qt::LeftButton);
    QTest::mouseClick(about->Label5, Qt::LeftButton);
    ASSERT_EQ(shell->requests.size(), 2u);
    EXPECT_EQ(shell->requests[0].kind, platform::ShellRequest::Kind::Url);
    EXPECT_EQ(shell->requests[0].target, "mailto:" + Email_Furnizor + "?subject=DVV");
    EXPECT_EQ(shell->requests[1].kind, platform::ShellRequest::Kind::Url);
    EXPECT_EQ(shell->requests[1].target, Pagina_Web_Furnizor);
}

TEST_F(About, AFailingShellShowsNothing)
{
    shell->result = false;
    auto *about = platform::Forms::get<FRM_About>();
    // The handlers are called directly, so the form need not be shown.
    about->Label1_Click();
    about->Label5_Click();
    EXPECT_TRUE(dialogs->requests().empty());
}

// A click on OK, Enter or Space on the OK that has the focus, and Escape close
// it; each opening shows the same texts.
TEST_F(About, OkEnterAndEscapeCloseItAndEachOpeningShowsTheSameTexts)
{
    auto *main = platform::Forms::get<Frm_Meniu_Principal>();
    main->showModeless();
    const struct {
        const char *what;
        std::function<void(FRM_About *)> close;
    } ways[] = {
        {"a click on OK", [](FRM_About *a) { QTest::mouseClick(a->cmdOK, Qt::LeftButton); }},
        {"Enter", [](FRM_About *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"the keypad's Enter",
         [](FRM_About *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Space", [](FRM_About *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"Escape", [](FRM_About *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const auto &way : ways) {
        QString version;
        bool okHasTheFocus = false, closed = false;
        // Set before Info_Click(), which returns once the form is closed. The timer therefore
        // fires inside that call, and the locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto *about = platform::Forms::find<FRM_About>();
            ASSERT_NE(about, nullptr);
            version = about->lblVersion->text();
            // The keys are sent to the focus widget, which can be null while no window is active.
            // So the form is activated first, and way.close() runs just when OK has the focus.
            okHasTheFocus = testsupport::activate(about) && QApplication::focusWidget() == about->cmdOK;
            if (okHasTheFocus)
                way.close(about);
            closed = !platform::Forms::isLoaded<FRM_About>();
            if (!closed)
                QTest::mouseClick(about->cmdOK, Qt::LeftButton);   // so that the test goes on
        });
        main->Info_Click();
        EXPECT_TRUE(okHasTheFocus) << way.what;
        EXPECT_TRUE(closed) << way.what;
        EXPECT_EQ(version, "Versiunea  10.2010") << way.what;
        platform::Forms::destroyUnloaded();
    }
}

} // namespace
