// The spin box driven as a user drives it: keys and clicks through Qt Test in a
// window of its own, every case under "." and under "," as decimal separator.
#include "ControlTestSupport.h"
#include "numerel/Numerel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <string>

using controls_test::localeWithSeparator;
using controls_test::PinnedLocale;
using controls_test::RecordedMessages;
using controls_test::shownMessages;
using NumerelLib::Numerel;

namespace {

// A window as the margins editor holds its boxes: the box, another input box
// and an OK button.
struct Harness {
    // The controls are children of window, so its destructor deletes them and the raw pointers
    // need no cleanup. The two lambdas keep this harness's address, so the harness has to stay
    // where it was built while signals can arrive.
    explicit Harness(const QVariantMap &properties)
    {
        window.setObjectName(QStringLiteral("Harness"));
        box = new Numerel(properties, &window);
        box->setObjectName(QStringLiteral("Numerel1"));
        box->move(10, 10);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("Alt"));
        other->setGeometry(10, 60, 120, 22);
        ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setObjectName(QStringLiteral("Cmd_OK"));
        ok->setGeometry(10, 90, 80, 25);
        window.resize(220, 130);
        // Connected after the box is built, so a Change raised inside its constructor would not be
        // counted.
        QObject::connect(box, &Numerel::Change, [this] { ++changes; });
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        window.show();
        window.activateWindow();
        // An ASSERT cannot be used in a constructor, so the result is kept and the tests that
        // depend on focus or key input assert it before they go on.
        active = QTest::qWaitForWindowActive(&window);
    }

    // The inner widgets are looked up by object name, and findChild returns null when no child has
    // that name. Renaming one inside the control breaks these lookups.
    QLineEdit *casuta() const { return box->findChild<QLineEdit *>(QStringLiteral("Casuta")); }
    QToolButton *up() const { return box->findChild<QToolButton *>(QStringLiteral("CmdSus")); }
    QToolButton *down() const { return box->findChild<QToolButton *>(QStringLiteral("CmdJos")); }
    void focusBox()
    {
        // A line edit selects its whole text when it gets the focus by Tab. The mouse reason
        // avoids that, so keys sent next are inserted at the cursor.
        casuta()->setFocus(Qt::MouseFocusReason);
    }

    QWidget window;
    Numerel *box = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *ok = nullptr;
    int changes = 0;
    int okClicks = 0;
    bool active = false;
};

// Text is left out of the bag, so the tests that use it show their own text with setText or by
// typing.
QVariantMap bag(double interval, int valMax, int valMin, bool editable)
{
    return {{QStringLiteral("Interval"), interval},
            {QStringLiteral("ValMax"), valMax},
            {QStringLiteral("ValMin"), valMin},
            {QStringLiteral("EditabilManual"), editable}};
}

class NumerelTest : public ::testing::TestWithParam<std::string> {
protected:
    // The fixture is built before the test body runs, so the locale is pinned and the recorder
    // installed before a box exists. Both are put back after the body, when its boxes are gone.
    NumerelTest() : locale_(localeWithSeparator(GetParam())) {}

    // Case texts are written with "." for the user's decimal separator and
    // "~" for the other one.
    QString local(const char *text) const
    {
        // For example "2~9" becomes "2,9" in the "." run and "2.9" in the "," run, so one case row
        // tests the foreign separator under both locales.
        const QChar sep = GetParam() == "," ? QLatin1Char(',') : QLatin1Char('.');
        const QChar foreign = GetParam() == "," ? QLatin1Char('.') : QLatin1Char(',');
        QString out;
        // Each byte becomes one character, so case texts have to stay within Latin-1, and "." and
        // "~" cannot stand for themselves.
        for (const char *p = text; *p; ++p)
            out += *p == '.' ? sep : *p == '~' ? foreign : QLatin1Char(*p);
        return out;
    }

    PinnedLocale locale_;
    RecordedMessages messages_;
};

struct Shown {
    const char *title;
    const char *text;
};

// Compares the whole list in order, so a message that is extra, missing or out of turn fails the
// case.
void expectMessages(const std::vector<Shown> &expected)
{
    const auto &shown = shownMessages();
    // Stops before the loop could index past the shorter list. ASSERT leaves this helper only; the
    // calling test carries on.
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].title.toStdString(), expected[i].title) << "message " << i;
        EXPECT_EQ(shown[i].text.toStdString(), expected[i].text) << "message " << i;
        EXPECT_EQ(shown[i].icon, ControlDialogs::Icon::Critical) << "message " << i;
    }
}

TEST_P(NumerelTest, LocaleIsPinned)
{
    // The other cases rest on this: local() builds its texts from the parameter while the control
    // reads QLocale(), so the two have to agree on the separator.
    EXPECT_EQ(QLocale().decimalPoint(), QString::fromStdString(GetParam()));
}

// ---- the up and down buttons ---------------------------------------------

struct StepCase {
    const char *name;
    double interval;
    int valMax;
    int valMin;
    const char *start;    // shown through Text first
    const char *presses;  // 'u' up, 'd' down
    const char *expected;
    // A step that ends on the text already shown adds nothing here, even when it raises a message.
    int changes;          // after the start text was shown
    std::vector<Shown> messages;
};

TEST_P(NumerelTest, ButtonsStepWithinTheLimits)
{
    // In "step over the limit" the first click goes from 2.9 to 3 and counts one change. The
    // second would give 3.1, so the message appears and the text stays 3 with no further change.
    // In "leading number of a text" 12abc reads as 12, and 13 is over the limit, so the box shows
    // the limit 3.
    const std::vector<StepCase> cases = {
        {"step up to the limit", 0.1, 3, 0, "2.9", "u", "3", 1, {}},
        {"step over the limit", 0.1, 3, 0, "2.9", "uu", "3", 1, {{"Maxim", "Valoare maxima posibila: 3"}}},
        {"a tenth up", 0.1, 3, 0, "0.5", "u", "0.6", 1, {}},
        {"down at the lower limit", 1, 10, 0, "0", "d", "0", 0, {{"Minim", "Valoare minima posibila: 0"}}},
        {"empty text counts as 0", 56, 2268, 0, "", "u", "56", 1, {}},
        {"three tenths from 0", 0.1, 5, 0, "0", "uuu", "0.3", 3, {}},
        {"15 digits hide the binary error", 0.2, 5, 0, "0.1", "u", "0.3", 1, {}},
        // 1.4 - 0.4 falls just short of 1 in binary: refused although it would show 1.
        {"limit tested before rounding", 0.4, 10, 1, "1.4", "d", "1", 1, {{"Minim", "Valoare minima posibila: 1"}}},
        {"limit tested before rounding, tenths", 0.1, 10, 4, "4.1", "d", "4", 1, {{"Minim", "Valoare minima posibila: 4"}}},
        {"leading number of a text", 1, 3, 0, "12abc", "u", "3", 1, {{"Maxim", "Valoare maxima posibila: 3"}}},
        {"blanks inside are skipped", 1, 100, 0, " 1 2\t", "u", "13", 1, {}},
        {"no minus zero", 0.5, 5, -5, "-0.5", "u", "0", 1, {}},
        {"exponent", 1, 1000, 0, "1E2", "u", "101", 1, {}},
        {"negative limits", 2.5, 0, -10, "-1", "dd", "-6", 2, {}},
        {"other separator stops the reading", 0.1, 5, 0, "2~9", "u", "2.1", 1, {}},
        {"largest limit", 1, 2147483647, 0, "2147483647", "u", "2147483647", 0,
         {{"Maxim", "Valoare maxima posibila: 2147483647"}}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded list is static and outlives each harness, so without this a case would also
        // see the messages of the one before it.
        shownMessages().clear();
        // The boxes are locked on purpose: stepping has to work whether or not the user may type.
        Harness h(bag(c.interval, c.valMax, c.valMin, false));
        ASSERT_TRUE(h.active);
        // Clicked from elsewhere: a box with the focus would first be checked.
        h.other->setFocus(Qt::MouseFocusReason);
        // Writing the text is not checked against the limits, which lets a case start from "12abc"
        // with a maximum of 3. The write raises Change itself, so the counter is reset after it.
        h.box->setText(local(c.start));
        h.changes = 0;
        for (const char *p = c.presses; *p; ++p)
            QTest::mouseClick(*p == 'u' ? h.up() : h.down(), Qt::LeftButton);
        EXPECT_EQ(h.box->text(), local(c.expected));
        EXPECT_EQ(h.box->value(), local(c.expected));
        EXPECT_EQ(h.changes, c.changes);
        expectMessages(c.messages);
    }
}

TEST_P(NumerelTest, StepPutsTheFocusInTheBoxWithTheTextSelected)
{
    Harness h(bag(0.5, 10, 0, true));
    ASSERT_TRUE(h.active);
    h.box->setText(local("1.5"));
    h.other->setFocus(Qt::MouseFocusReason);
    // 1.5 + 0.5 gives 2. The new text ends up selected, so the next key typed replaces it.
    QTest::mouseClick(h.up(), Qt::LeftButton);
    EXPECT_EQ(h.box->text(), local("2"));
    EXPECT_TRUE(h.casuta()->hasFocus());
    EXPECT_EQ(h.casuta()->selectedText(), local("2"));
    // At the limit the box takes the focus too.
    h.box->setText(QStringLiteral("10"));
    // The first step left the focus in the box. It is moved away again, or the check below would
    // pass without the second click doing anything.
    h.other->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(h.up(), Qt::LeftButton);
    EXPECT_TRUE(h.casuta()->hasFocus());
    expectMessages({{"Maxim", "Valoare maxima posibila: 10"}});
}

TEST_P(NumerelTest, ButtonsWorkOnALockedBoxThatTypingCannotChange)
{
    Harness h(bag(1, 10, 0, false));
    ASSERT_TRUE(h.active);
    // Locked means read-only and not disabled, so the box can still take the focus and be checked
    // when it is left.
    EXPECT_TRUE(h.casuta()->isReadOnly());
    h.box->setText(QStringLiteral("1"));
    h.changes = 0;
    h.focusBox();
    QTest::keyClicks(h.casuta(), QStringLiteral("5"));
    EXPECT_EQ(h.box->text(), QStringLiteral("1"));
    EXPECT_EQ(h.changes, 0);
    // The box has the focus here, so this click first makes it check its text. "1" passes, and the
    // step then gives 2.
    QTest::mouseClick(h.up(), Qt::LeftButton);
    EXPECT_EQ(h.box->text(), QStringLiteral("2"));
    EXPECT_EQ(h.changes, 1);
}

// ---- leaving the box -------------------------------------------------------

struct LeaveCase {
    const char *name;
    bool editable;
    int valMax;
    int valMin;
    const char *typed;
    const char *expected;
    // True in the rows that expect the digits message. A number that is merely out of range is
    // replaced by the limit and the focus moves on.
    bool staysInBox;
    std::vector<Shown> messages;
};

TEST_P(NumerelTest, LeavingTheBoxChecksTheTypedNumber)
{
    const Shown digits{"Eroare", "Nu puteti introduce decit cifre"};
    // Two checks run in turn. "12abc" is not a plain number, so the digits message comes first;
    // its leading number 12 is then over 3, so the text becomes 3 with a second message. "2~5"
    // fails the first check too, but reads as 2, which is in range, so the text stays. An empty
    // box passes although 0 would be below its minimum of 1, and a locked box skips the limits.
    const std::vector<LeaveCase> cases = {
        {"letters after digits", true, 3, 0, "12abc", "3", true, {digits, {"Maxim", "Valoare maxima posibila: 3"}}},
        {"letters only", true, 10, 5, "abc", "5", true, {digits, {"Minim", "Valoare minima posibila: 5"}}},
        {"locked box: digits only", false, 3, 0, "12abc", "12abc", true, {digits}},
        {"locked box: no limits", false, 3, 0, "7", "7", false, {}},
        {"above the limit", true, 3, 0, "7", "3", false, {{"Maxim", "Valoare maxima posibila: 3"}}},
        {"below the limit", true, 3, 0, "-2", "0", false, {{"Minim", "Valoare minima posibila: 0"}}},
        {"empty", true, 3, 1, "", "", false, {}},
        {"a decimal number", true, 10, 0, "2.5", "2.5", false, {}},
        {"blanks around", true, 10, 0, " 2.5 ", " 2.5 ", false, {}},
        {"a sign and an exponent", true, 1000, 0, "+1.5E2", "+1.5E2", false, {}},
        {"blank inside", true, 10, 0, "1 2", "10", true, {digits, {"Maxim", "Valoare maxima posibila: 10"}}},
        {"the other separator", true, 10, 0, "2~5", "2~5", true, {digits}},
        {"a bare separator", true, 10, 0, ".", ".", true, {digits}},
        {"too large for a number", true, 10, 0, "1E999", "1E999", true, {digits}},
    };
    for (const LeaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        shownMessages().clear();
        Harness h(bag(1, c.valMax, c.valMin, c.editable));
        ASSERT_TRUE(h.active);
        h.focusBox();
        // A read-only line edit ignores typed keys, so a locked box gets its text through setText.
        if (c.editable) {
            QTest::keyClicks(h.casuta(), local(c.typed));
        } else {
            h.box->setText(local(c.typed));
        }
        // Proves that the text arrived unaltered and that nothing is checked before the box is
        // left. Otherwise the results after Tab could not be put down to leaving it.
        ASSERT_EQ(h.box->text(), local(c.typed));
        ASSERT_TRUE(shownMessages().empty());
        h.changes = 0;
        // Tab moves on to the control's own up button: that leaves the box too.
        QTest::keyClick(h.casuta(), Qt::Key_Tab);
        EXPECT_EQ(h.box->text(), local(c.expected));
        EXPECT_EQ(h.casuta()->hasFocus(), c.staysInBox);
        // A corrected text raises Change once, for the replacement; a text that is left alone
        // raises none.
        EXPECT_EQ(h.changes, local(c.typed) == local(c.expected) ? 0 : 1);
        expectMessages(c.messages);
    }
}

TEST_P(NumerelTest, TypingTellsEveryChange)
{
    Harness h(bag(1, 100, 0, true));
    ASSERT_TRUE(h.active);
    h.focusBox();
    QTest::keyClicks(h.casuta(), local("12.5"));
    EXPECT_EQ(h.box->text(), local("12.5"));
    // One Change for each of the four keys, the separator included. The unfinished "12." after the
    // Backspace raises no message, because the check waits until the box is left.
    EXPECT_EQ(h.changes, 4);
    QTest::keyClick(h.casuta(), Qt::Key_Backspace);
    EXPECT_EQ(h.box->text(), local("12."));
    EXPECT_EQ(h.changes, 5);
    EXPECT_TRUE(shownMessages().empty());
}

TEST_P(NumerelTest, ClickRefusedByTheBoxDoesNotReachItsTarget)
{
    Harness h(bag(1, 10, 0, true));
    ASSERT_TRUE(h.active);
    h.focusBox();
    QTest::keyClicks(h.casuta(), QStringLiteral("x"));
    // The press would move the focus to OK. The box refuses its text and takes the focus back, and
    // the button must not see the click at all: no clicked signal, and no press that leaves it
    // held down.
    QTest::mouseClick(h.ok, Qt::LeftButton);
    EXPECT_EQ(h.okClicks, 0);
    EXPECT_TRUE(h.casuta()->hasFocus());
    EXPECT_FALSE(h.ok->isDown());
    expectMessages({{"Eroare", "Nu puteti introduce decit cifre"}});

    // The control's own up button: refused too, and it does not step.
    shownMessages().clear();
    QTest::mouseClick(h.up(), Qt::LeftButton);
    // Had the step run, "x" would have counted as 0 and the box would show 1.
    EXPECT_EQ(h.box->text(), QStringLiteral("x"));
    EXPECT_TRUE(h.casuta()->hasFocus());
    expectMessages({{"Eroare", "Nu puteti introduce decit cifre"}});

    // A good number lets the click through, and the next click is not eaten.
    shownMessages().clear();
    // Removes the "x", so that the text becomes exactly 4.5, which lies within 0 to 10.
    QTest::keyClick(h.casuta(), Qt::Key_Backspace);
    QTest::keyClicks(h.casuta(), local("4.5"));
    QTest::mouseClick(h.ok, Qt::LeftButton);
    EXPECT_EQ(h.okClicks, 1);
    EXPECT_TRUE(h.ok->hasFocus());
    // A second click shows that the earlier refusals left nothing behind that would swallow a
    // later one.
    QTest::mouseClick(h.ok, Qt::LeftButton);
    EXPECT_EQ(h.okClicks, 2);
    EXPECT_TRUE(shownMessages().empty());
}

TEST_P(NumerelTest, GoodNumberThenUpStepsOnce)
{
    Harness h(bag(1, 10, 0, true));
    ASSERT_TRUE(h.active);
    h.focusBox();
    QTest::keyClicks(h.casuta(), QStringLiteral("4"));
    // The click takes the focus from the box, whose check of 4 passes silently. The button then
    // steps once to 5 and hands the focus back to the box.
    QTest::mouseClick(h.up(), Qt::LeftButton);
    EXPECT_EQ(h.box->text(), QStringLiteral("5"));
    EXPECT_TRUE(h.casuta()->hasFocus());
    EXPECT_TRUE(shownMessages().empty());
}

TEST_P(NumerelTest, SwitchingWindowsDoesNotLeaveTheBox)
{
    Harness h(bag(1, 10, 0, true));
    ASSERT_TRUE(h.active);
    h.focusBox();
    QTest::keyClicks(h.casuta(), QStringLiteral("abc"));
    // A second top-level window: the box loses the focus because its window is no longer active,
    // which must not count as leaving it. The bad text stays as typed and no message appears.
    QWidget elsewhere;
    auto *field = new QLineEdit(&elsewhere);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(shownMessages().empty());
    EXPECT_EQ(h.box->text(), QStringLiteral("abc"));
}

TEST_P(NumerelTest, FocusPutBackDoesNotCheckTheBoxItWasGoingTo)
{
    // Two boxes with bad texts: leaving the first for the second must check
    // the first only, and the second is checked when it is really left.
    QWidget window;
    auto *first = new Numerel(bag(1, 10, 0, true), &window);
    auto *second = new Numerel(bag(1, 10, 0, true), &window);
    second->move(0, 50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Written through Text, which is not checked, so the second box holds a bad text without ever
    // having had the focus.
    second->setText(QStringLiteral("zz"));
    first->casuta()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(first->casuta(), QStringLiteral("q"));
    QTest::mouseClick(second->casuta(), Qt::LeftButton);
    EXPECT_TRUE(first->casuta()->hasFocus());
    // One message, from the first box. A second one would mean that the other box was checked when
    // the focus was taken back from it.
    expectMessages({{"Eroare", "Nu puteti introduce decit cifre"}});
}

// ---- Text, Value and Change -------------------------------------------------

TEST_P(NumerelTest, WritingTheShownTextRaisesNoChange)
{
    Harness h(bag(1, 10, 0, false));
    ASSERT_TRUE(h.active);
    // The harness starts with an empty box, so this first write is a real change. Repeating it is
    // not, and clearing the box with a null string is one again.
    h.box->setText(local("1.5"));
    EXPECT_EQ(h.changes, 1);
    h.box->setText(local("1.5"));
    EXPECT_EQ(h.changes, 1);
    h.box->setText(QString());
    EXPECT_EQ(h.changes, 2);
    EXPECT_EQ(h.box->text(), QString());
    EXPECT_EQ(h.box->storedText(), QString());
    // Text writes are not checked.
    h.box->setText(QStringLiteral("999"));
    EXPECT_EQ(h.box->text(), QStringLiteral("999"));
    EXPECT_TRUE(shownMessages().empty());
}

TEST_P(NumerelTest, TwoBoxesThatWriteEachOtherComeToRest)
{
    // A length in cm and in twips, each box rewriting the other on Change.
    QWidget window;
    // Setting 1 cm makes twips 567, which converts back to 1, the text already shown, so the
    // exchange stops. Without that rule the two handlers would call each other for ever.
    auto *cm = new Numerel(bag(0.1, 100, 0, true), &window);
    auto *twips = new Numerel(bag(56, 56700, 0, true), &window);
    twips->move(0, 50);
    int cmChanges = 0, twipsChanges = 0, rounds = 0;
    QObject::connect(cm, &Numerel::Change, [&] {
        ++cmChanges;
        // Each handler runs inside the other's setText, so the calls nest. The cap turns an
        // endless exchange into a failed expectation instead of a stack overflow.
        if (++rounds > 50)
            return;
        // numberText writes in the user's format and readNumber reads the same format, so the
        // conversion works under both separators. readNumber gives no value for a number too large
        // for a double, which these texts never reach, so it is dereferenced directly.
        twips->setText(Numerel::numberText(std::round(*Numerel::readNumber(cm->value()) * 567)));
    });
    QObject::connect(twips, &Numerel::Change, [&] {
        ++twipsChanges;
        if (++rounds > 50)
            return;
        cm->setText(Numerel::numberText(std::round(*Numerel::readNumber(twips->value()) / 567 * 100) / 100));
    });
    window.show();
    cm->setText(QStringLiteral("1"));
    EXPECT_EQ(twips->text(), QStringLiteral("567"));
    EXPECT_EQ(cmChanges, 1);
    EXPECT_EQ(twipsChanges, 1);
    // 1000 / 567 rounds to 1.76 cm, and 1.76 * 567 = 997.92 rounds to 998 twips, which gives 1.76
    // again and ends the exchange. That makes two more changes for twips and one more for cm.
    twips->setText(QStringLiteral("1000"));
    EXPECT_EQ(cm->text(), local("1.76"));
    EXPECT_EQ(twips->text(), QStringLiteral("998"));
    EXPECT_EQ(twipsChanges, 3);
    EXPECT_EQ(cmChanges, 2);
    EXPECT_LT(rounds, 50);
}

// ---- number reading and writing ---------------------------------------------

TEST_P(NumerelTest, ReadsTheLeadingNumberInTheUsersFormat)
{
    struct Case {
        const char *text;
        // Empty when the number is too large for a double. A text without a leading number gives 0
        // instead.
        std::optional<double> value;
    };
    // Blanks, tabs and line feeds are skipped, even between a sign and its digits, but a carriage
    // return ends the reading. An exponent without digits is dropped, so "1E+" is 1. The other
    // separator is not taken as a thousands mark: "1~000.5" stops at 1.
    const std::vector<Case> cases = {
        {"12abc", 12},     {"abc", 0},         {"", 0},          {"  -3.5x", -3.5}, {"1 2 3", 123},
        {"\t\n5", 5},      {".5", 0.5},        {"5.", 5},        {"-", 0},          {"+4", 4},
        {"1E3", 1000},     {"1e-2", 0.01},     {"1E", 1},        {"1E+", 1},        {"2~5", 2},
        {"1~000.5", 1},    {"- 7", -7},        {"\r5", 0},       {"1E400", std::nullopt},
        {"0.30000000000000004", 0.30000000000000004},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Compared exactly, with no tolerance: reading keeps the full precision of
        // 0.30000000000000004, and only writing cuts to fifteen digits.
        EXPECT_EQ(Numerel::readNumber(local(c.text)), c.value);
    }
}

TEST_P(NumerelTest, WritesAtMostFifteenDigits)
{
    struct Case {
        double value;
        const char *text;
    };
    // 0.1 + 0.2 is 0.30000000000000004 in binary and is written as 0.3. Large and very small
    // values switch to an exponent with a sign and at least two digits, and minus zero loses its
    // sign.
    const std::vector<Case> cases = {
        {0.1 + 0.2, "0.3"},       {1.0 / 3.0, "0.333333333333333"}, {-0.0, "0"},
        {2268, "2268"},           {-12.25, "-12.25"},               {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},            {0.00001, "1E-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numerel::numberText(c.value), local(c.text));
    }
}

// ---- saved settings and layout ------------------------------------------------

TEST_P(NumerelTest, SavedSettingsTakeTheirDefaultsWhenMissing)
{
    Harness h{QVariantMap{}};
    EXPECT_EQ(h.box->interval(), 1.0);
    EXPECT_EQ(h.box->valMax(), 0);
    EXPECT_EQ(h.box->valMin(), 0);
    EXPECT_FALSE(h.box->editabilManual());
    // The default text is kept as a stored setting but not shown, which is why the next line
    // expects an empty box.
    EXPECT_EQ(h.box->storedText(), QStringLiteral("Text"));
    EXPECT_EQ(h.box->text(), QString());
    EXPECT_TRUE(h.casuta()->isReadOnly());
    EXPECT_TRUE(h.casuta()->isEnabled());
    EXPECT_EQ(h.changes, 0);
    // Settings that still have their default are not written, so an untouched box saves an empty
    // map.
    EXPECT_TRUE(h.box->writeProperties().isEmpty());
}

TEST_P(NumerelTest, SavedSettingsAreReadAndWrittenBack)
{
    const QVariantMap saved{{QStringLiteral("Interval"), 0.5},
                            {QStringLiteral("ValMax"), 2268},
                            {QStringLiteral("ValMin"), -3},
                            {QStringLiteral("EditabilManual"), true},
                            {QStringLiteral("Text"), QStringLiteral("7")}};
    Harness h(saved);
    EXPECT_EQ(h.box->interval(), 0.5);
    EXPECT_EQ(h.box->valMax(), 2268);
    EXPECT_EQ(h.box->valMin(), -3);
    EXPECT_TRUE(h.box->editabilManual());
    EXPECT_FALSE(h.casuta()->isReadOnly());
    // The saved text waits for the host to write Text.
    EXPECT_EQ(h.box->text(), QString());
    EXPECT_EQ(h.box->storedText(), QStringLiteral("7"));
    // Compares the whole map, so a missing key, an extra key or a changed value fails. The stored
    // "7" has to come back although it was never shown.
    EXPECT_EQ(h.box->writeProperties(), saved);
    // Writing EditabilManual at run time stores it and leaves the box as it is.
    h.box->setEditabilManual(false);
    EXPECT_FALSE(h.casuta()->isReadOnly());
    // The host reaches the properties by name as well.
    EXPECT_EQ(h.box->property("ValMax").toInt(), 2268);
    h.box->setProperty("Text", QStringLiteral("8"));
    // Value follows a write to Text, also when both go through the property system.
    EXPECT_EQ(h.box->property("Value").toString(), QStringLiteral("8"));
}

TEST_P(NumerelTest, LaysOutTheBoxAndTheButtonColumn)
{
    Numerel control;
    // 15 twips make one pixel here: 1905 / 15 = 127 and 555 / 15 = 37.
    EXPECT_EQ(control.size(), QSize(127, 37));   // 1905 x 555 twips
    control.resize(200, 37);
    control.show();
    // The box gets the control's width less 20 pixels: 200 - 20 = 180, and the buttons start where
    // it ends.
    EXPECT_EQ(control.casuta()->geometry(), QRect(0, 1, 180, 21));
    EXPECT_EQ(control.cmdSus()->geometry(), QRect(180, 0, 17, 13));
    EXPECT_EQ(control.cmdJos()->geometry(), QRect(180, 12, 17, 13));
    control.resize(10, 37);
    // 10 - 20 would be negative, so the width stops at 0.
    EXPECT_EQ(control.casuta()->width(), 0);
}

// Runs each case once per separator. Test names may hold only letters, digits and underscores, so
// the two characters are spelled out.
INSTANTIATE_TEST_SUITE_P(Separators, NumerelTest, ::testing::Values(".", ","),
                         [](const auto &info) { return info.param == "," ? "comma" : "point"; });

} // namespace
