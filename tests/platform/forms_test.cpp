/*
 * Exercises the window collection behind platform::Forms: how a window is loaded, shown, unloaded
 * and finally destroyed. The test windows share a base class whose load, query and unload handlers
 * append to the global g_log, so a test can compare the exact order of handler calls. The order of
 * one window's life is load, query, unload and then a deferred delete, and a refused query stops
 * it before unload. Unloading the main window ends the program, after which the other windows are
 * hidden but no longer unloaded. Later tests cover captions, the menu bar's client area, the Enter
 * key, accessible names and event passes.
 */
#include "platform/Forms.h"
#include "support/ActiveWindow.h"
#include "support/ScopedForms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Form;
namespace Forms = platform::Forms;

namespace {

// Shared by every window and test in this file. The handlers append in call order, so comparing
// the whole list checks both which handlers ran and in what sequence.
QStringList g_log;

// Records each handler call as a verb and the window's name, such as "load Frm_Alfa". The tests
// compare these strings literally, so changing the wording here breaks their expectations.
class FormBase : public Form {
public:
    using Form::Form;
    // The answer given to the unload query. Setting it to false makes the window refuse both
    // Forms::unload and its close box.
    bool allowUnload = true;
    // Runs inside the load handler, after the log entry. Forms::get has already run that handler
    // when it returns, so the hook has to be set in the window's constructor.
    std::function<void()> onLoadExtra;

protected:
    void onLoad() override
    {
        g_log << QStringLiteral("load ") + name();
        if (onLoadExtra)
            onLoadExtra();
    }
    bool onQueryUnload() override
    {
        // Logged before the answer is given, so a refused unload still leaves a "query" entry,
        // just without an "unload" entry after it.
        g_log << QStringLiteral("query ") + name();
        return allowUnload;
    }
    void onUnload() override
    {
        // The window is still whole while its unload handler runs.
        const bool stillLoaded = Forms::isLoaded(name());
        // Each concrete test window creates a cmdOK button in its constructor or goes without the
        // unload log being compared. Finding it here shows that the child widgets still exist
        // while the handler runs.
        const bool hasControls = findChild<QPushButton *>(QStringLiteral("cmdOK")) != nullptr;
        // The suffix makes any exact comparison with "unload <name>" fail if the window was
        // already out of the collection or had lost its button.
        g_log << QStringLiteral("unload ") + name() + (stillLoaded && hasControls ? "" : " (already gone)");
    }
};

class Frm_Alfa : public FormBase {
public:
    Frm_Alfa() : FormBase(QStringLiteral("Frm_Alfa")) { platform::named(new QPushButton(this), "cmdOK"); }
};
class Frm_Beta : public FormBase {
public:
    Frm_Beta() : FormBase(QStringLiteral("Frm_Beta")) { platform::named(new QPushButton(this), "cmdOK"); }
};
class Frm_Gama : public FormBase {
public:
    Frm_Gama() : FormBase(QStringLiteral("Frm_Gama")) { platform::named(new QPushButton(this), "cmdOK"); }
};
class Frm_Main : public FormBase {
public:
    // The registered name differs from the class name: lookups by text and log entries use
    // "Frm_Meniu_Principal", while Forms::get<Frm_Main>() goes by type.
    Frm_Main() : FormBase(QStringLiteral("Frm_Meniu_Principal"))
    {
        // This flag is what makes unloading the window end the program instead of just removing
        // one window.
        setMainForm(true);
        platform::named(new QPushButton(this), "cmdOK");
    }
};

// A window whose button unloads the window itself, from inside the click.
class Frm_SelfClose : public FormBase {
public:
    Frm_SelfClose() : FormBase(QStringLiteral("Frm_SelfClose"))
    {
        auto *b = platform::named(new QPushButton(QStringLiteral("Inchide"), this), "cmdOK");
        // A simulated click lands in the middle of the button, so the button gets a definite area
        // inside the window, which the test resizes to 200 by 100.
        b->setGeometry(10, 10, 80, 30);
        // The lambda goes on after unloading its own window, and the button is still in the middle
        // of emitting clicked. This works because destruction is deferred to the event loop;
        // deleting at once would destroy the sender during its own signal.
        QObject::connect(b, &QPushButton::clicked, this, [this] {
            Forms::unload(this);
            g_log << QStringLiteral("after unload in click");
        });
    }
};

// Turns windows into their names in list order, so a failed comparison prints readable text
// instead of pointers.
QStringList names(const QList<Form *> &forms)
{
    QStringList n;
    for (Form *f : forms)
        n << f->name();
    return n;
}

class FormsTest : public ::testing::Test {
protected:
    // The log is a global and outlives each fixture, so entries of an earlier test would otherwise
    // show up in the next one.
    void SetUp() override { g_log.clear(); }
    // Built anew with the fixture for each test. It also counts program ends, which the main
    // window tests read through programEnds().
    testsupport::ScopedForms forms;
};

} // namespace

TEST_F(FormsTest, FirstUseLoadsOnceAndKeepsOneInstance)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Forms::get<Frm_Alfa>(), a);
    a->showModeless();
    // Showing a second time must not load again: the log below holds a single "load" entry after
    // three lookups and two shows.
    a->showModeless();
    EXPECT_EQ(Forms::get<Frm_Alfa>(), a);
    EXPECT_EQ(g_log, QStringList{"load Frm_Alfa"});
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->objectName(), "Frm_Alfa");
}

TEST_F(FormsTest, NamesCompareWithoutRegardToCase)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    for (const char *n : {"Frm_Alfa", "frm_alfa", "FRM_ALFA", "fRm_AlFa"}) {
        EXPECT_TRUE(Forms::isLoaded(n)) << n;
        EXPECT_EQ(Forms::find(n), a) << n;
    }
    // The whole name has to match. "Frm_Alfa2" merely begins with the name of a loaded window and
    // is not found.
    EXPECT_FALSE(Forms::isLoaded("Frm_Alfa2"));
    EXPECT_FALSE(Forms::isLoaded("d"));
    EXPECT_TRUE(Forms::unload("FRM_alfa"));
    EXPECT_FALSE(Forms::isLoaded("Frm_Alfa"));
}

TEST_F(FormsTest, LoadedListKeepsLoadingOrder)
{
    Forms::get<Frm_Gama>();
    Forms::get<Frm_Alfa>();
    {
        Frm_Beta outside;   // made without the collection: never loaded
        EXPECT_FALSE(Forms::isLoaded("Frm_Beta"));
    }
    EXPECT_EQ(names(Forms::loaded()), (QStringList{"Frm_Gama", "Frm_Alfa"}));
    // Reloading does not give a window its old place back. Gama, Alfa becomes Alfa after this
    // unload, then Alfa, Beta, and Gama returns at the end.
    Forms::unload<Frm_Gama>();
    Forms::get<Frm_Beta>();
    Forms::get<Frm_Gama>();
    EXPECT_EQ(names(Forms::loaded()), (QStringList{"Frm_Alfa", "Frm_Beta", "Frm_Gama"}));
}

TEST_F(FormsTest, WindowOpenedByALoadHandlerComesAfterItsOpener)
{
    // The constructor sets the hook, so Frm_Beta is requested while Frm_Opener is still inside its
    // load handler. For the opener to come first in the list, it must be entered before its
    // handler runs.
    struct Frm_Opener : FormBase {
        Frm_Opener() : FormBase(QStringLiteral("Frm_Opener")) { onLoadExtra = [] { Forms::get<Frm_Beta>(); }; }
    };
    Forms::get<Frm_Opener>();
    EXPECT_EQ(names(Forms::loaded()), (QStringList{"Frm_Opener", "Frm_Beta"}));
    EXPECT_EQ(g_log, (QStringList{"load Frm_Opener", "load Frm_Beta"}));
}

TEST_F(FormsTest, UnloadRunsHandlerThenDestroysAndALaterUseCreatesAfresh)
{
    Frm_Alfa *first = Forms::get<Frm_Alfa>();
    first->showModeless();
    // A QPointer turns null when its object is destroyed, which lets the test tell "unloaded" from
    // "destroyed" without touching a dangling pointer.
    QPointer<Frm_Alfa> old(first);

    ASSERT_TRUE(Forms::unload(first));
    EXPECT_EQ(g_log, (QStringList{"load Frm_Alfa", "query Frm_Alfa", "unload Frm_Alfa"}));
    EXPECT_FALSE(Forms::isLoaded("Frm_Alfa"));
    EXPECT_TRUE(Forms::loaded().isEmpty());
    ASSERT_FALSE(old.isNull());   // still on its way out ...
    EXPECT_FALSE(old->isVisible());

    // ... yet a use right away, before any event runs, gets a new window.
    Frm_Alfa *second = Forms::get<Frm_Alfa>();
    // Both objects are alive at this point, so the addresses are certain to differ. After a real
    // delete the allocator could hand out the same address again.
    EXPECT_NE(second, old.data());
    EXPECT_EQ(g_log.count("load Frm_Alfa"), 2);
    EXPECT_EQ(Forms::loaded(), QList<Form *>{second});

    // The event loop destroys the unloaded one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the deferred deletes were sent, with a null receiver meaning all objects. The old
    // window is gone and the new one of the same name is untouched.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(Forms::get<Frm_Alfa>(), second);
}

TEST_F(FormsTest, UnloadOfAWindowNotLoadedDoesNothing)
{
    EXPECT_FALSE(Forms::unload("Frm_Alfa"));
    EXPECT_FALSE(Forms::unload<Frm_Alfa>());
    // The cast selects the overload that takes a window. A null window counts as not loaded: the
    // result is false and no handler runs.
    EXPECT_FALSE(Forms::unload(static_cast<Form *>(nullptr)));
    EXPECT_TRUE(g_log.isEmpty());
}

TEST_F(FormsTest, RefusedUnloadKeepsTheWindow)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    a->allowUnload = false;
    a->showModeless();
    EXPECT_FALSE(Forms::unload(a));
    EXPECT_TRUE(Forms::isLoaded("Frm_Alfa"));
    EXPECT_TRUE(a->isVisible());
    // The query was asked and answered with false, so the unload handler must not have run at all.
    EXPECT_EQ(g_log.count("unload Frm_Alfa"), 0);
    a->allowUnload = true;
    // A refusal leaves nothing behind that blocks a later attempt: once the window allows it, the
    // same call succeeds.
    EXPECT_TRUE(Forms::unload(a));
}

TEST_F(FormsTest, CloseBoxUnloadsThroughTheSamePath)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    a->showModeless();
    a->allowUnload = false;
    // QWidget::close() returns false when the close event is ignored, which is how the refusal of
    // the unload query reaches the caller.
    EXPECT_FALSE(a->close());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(Forms::isLoaded("Frm_Alfa"));

    a->allowUnload = true;
    QPointer<Frm_Alfa> p(a);
    EXPECT_TRUE(a->close());
    // Exactly one entry: closing must not run the handler a second time while the window is being
    // hidden.
    EXPECT_EQ(g_log.count("unload Frm_Alfa"), 1);
    EXPECT_FALSE(Forms::isLoaded("Frm_Alfa"));
    // Destroys what was unloaded right here, without the test sending the deferred delete events
    // itself.
    Forms::destroyUnloaded();
    EXPECT_TRUE(p.isNull());
}

TEST_F(FormsTest, AWindowMayUnloadItselfFromItsOwnClick)
{
    Frm_SelfClose *f = Forms::get<Frm_SelfClose>();
    f->resize(200, 100);
    f->showModeless();
    QPointer<Frm_SelfClose> p(f);
    // The click is delivered synchronously, so the whole chain of query, unload and the rest of
    // the lambda has run before the log is compared.
    QTest::mouseClick(f->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(g_log, (QStringList{"load Frm_SelfClose", "query Frm_SelfClose", "unload Frm_SelfClose",
                                  "after unload in click"}));
    EXPECT_FALSE(Forms::isLoaded("Frm_SelfClose"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

TEST_F(FormsTest, ModalShowWaitsUntilTheWindowUnloads)
{
    Frm_Main *main = Forms::get<Frm_Main>();
    main->showModeless();
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    bool wasModal = false;
    // A zero timer fires only once an event loop runs. The loop that serves it is the one inside
    // showModal(), so this lambda runs while the modal call is still waiting.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == a && a->isVisible() && a->isShownModal();
        g_log << "inside modal";
        Forms::unload(a);
    });
    a->showModal();
    g_log << "after modal";
    EXPECT_TRUE(wasModal);
    // "after modal" in last place shows that showModal() did not return before the unload handler
    // had finished.
    EXPECT_EQ(g_log, (QStringList{"load Frm_Meniu_Principal", "load Frm_Alfa", "inside modal", "query Frm_Alfa",
                                  "unload Frm_Alfa", "after modal"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FormsTest, ModalShowAlsoEndsWhenTheWindowIsHidden)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    // Hiding ends the wait just as unloading does, but the window stays in the collection and can
    // be shown again.
    QTimer::singleShot(0, [&] { a->hide(); });
    a->showModal();
    EXPECT_TRUE(Forms::isLoaded("Frm_Alfa"));
    EXPECT_FALSE(a->isVisible());
    // Shown again modeless, it takes no longer the whole program.
    a->showModeless();
    EXPECT_EQ(a->windowModality(), Qt::NonModal);
}

TEST_F(FormsTest, MainWindowUnloadEndsTheProgramAndNoOtherUnloadRuns)
{
    Forms::get<Frm_Main>()->showModeless();
    Forms::get<Frm_Alfa>()->showModeless();
    Forms::get<Frm_Beta>()->showModeless();
    g_log.clear();

    // The exit: every window in loading order, the main window first.
    for (Form *f : Forms::loaded())
        Forms::unload(f);

    // The loop went over three windows, yet only the main window's two entries appear. Its unload
    // ended the program, and the calls for Alfa and Beta after it ran neither query nor unload.
    EXPECT_EQ(g_log, (QStringList{"query Frm_Meniu_Principal", "unload Frm_Meniu_Principal"}));
    EXPECT_TRUE(Forms::programEnded());
    EXPECT_EQ(forms.programEnds(), 1);
    // The remaining windows are hidden but still listed, so their state can be read after the
    // program has ended.
    for (Form *f : Forms::loaded())
        EXPECT_FALSE(f->isVisible()) << f->name().toStdString();
    // Nothing unloads any more, not even by the close box.
    Form *alfa = Forms::find("Frm_Alfa");
    ASSERT_NE(alfa, nullptr);
    EXPECT_FALSE(Forms::unload(alfa));
    alfa->close();
    // Still the two entries from the exit: neither the direct unload nor the close box got as far
    // as a query.
    EXPECT_EQ(g_log.size(), 2);
    EXPECT_EQ(forms.programEnds(), 1);
}

TEST_F(FormsTest, MainWindowCloseBoxEndsTheProgram)
{
    // Loaded before the main window on purpose, so the result cannot depend on the main window
    // being first in the list.
    Forms::get<Frm_Alfa>()->showModeless();
    Forms::get<Frm_Main>()->showModeless();
    g_log.clear();
    Forms::get<Frm_Main>()->close();
    EXPECT_TRUE(Forms::programEnded());
    EXPECT_EQ(g_log, (QStringList{"query Frm_Meniu_Principal", "unload Frm_Meniu_Principal"}));
    EXPECT_FALSE(Forms::find("Frm_Alfa")->isVisible());
}

TEST_F(FormsTest, ProgramEndReleasesAModalShow)
{
    Frm_Main *main = Forms::get<Frm_Main>();
    main->showModeless();
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    // The main window is unloaded while Frm_Alfa is shown modally. Without a release at program
    // end, showModal() would wait forever, since Frm_Alfa itself is no longer unloaded.
    QTimer::singleShot(0, [&] { Forms::unload(main); });
    a->showModal();
    EXPECT_TRUE(Forms::programEnded());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(g_log.count("unload Frm_Alfa"), 0);
}

TEST_F(FormsTest, CaptionKeepsLineBreaksAndTheTitleBarShowsOneLine)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    a->setCaption("Corvane\r\nDVV pentru TOMIR");
    EXPECT_EQ(a->caption(), "Corvane\r\nDVV pentru TOMIR");
    // The carriage return and line feed together become one space, not two.
    EXPECT_EQ(a->windowTitle(), "Corvane DVV pentru TOMIR");
}

TEST_F(FormsTest, MenuBarPutsControlsBelowItWithTheirPositions)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    auto *label = platform::named(new QLabel("T", a), "T");
    // Placed while the window has no menu bar yet, so the same numbers must still hold after the
    // label moves to another parent.
    label->setGeometry(8, 20, 100, 30);
    EXPECT_EQ(a->client(), a);
    // The first call creates the bar and a separate client widget below it, and moves the existing
    // controls there. Later calls return the same bar.
    QMenuBar *bar = a->menuBar();
    bar->addMenu("Setari");
    EXPECT_EQ(a->menuBar(), bar);
    // Twips are converted at 15 to a pixel: 6000 / 15 = 400 and 4500 / 15 = 300. The size is that
    // of the client area, so the menu bar's height comes on top.
    a->setClientSizeTwips(6000, 4500);
    a->showModeless();
    // Lets pending show and layout events run before positions and sizes are measured.
    QCoreApplication::processEvents();

    ASSERT_NE(a->client(), a);
    EXPECT_EQ(label->parentWidget(), a->client());
    EXPECT_EQ(label->geometry(), QRect(8, 20, 100, 30));
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(a->client()->y(), bar->height());
    EXPECT_EQ(a->client()->size(), QSize(400, 300));
    // Found by name, wherever it now sits.
    EXPECT_EQ(a->findChild<QLabel *>("T"), label);
    EXPECT_EQ(a->findChild<QPushButton *>("cmdOK")->parentWidget(), a->client());
}

// Enter presses the button that has the focus, as Space does, also below a
// menu bar; in a text box, or with Ctrl or Alt held, it presses nothing.
TEST_F(FormsTest, EnterPressesTheFocusedButton)
{
    Frm_Alfa *a = Forms::get<Frm_Alfa>();
    auto *ok = a->findChild<QPushButton *>("cmdOK");
    auto *other = platform::named(new QPushButton("Renunta", a), "cmdRenunta");
    auto *box = new QLineEdit(a);
    other->move(0, 40);
    box->move(0, 80);
    a->menuBar()->addMenu("Setari");
    a->setClientSizeTwips(6000, 3000);
    a->showModeless();
    // Keyboard focus exists only in an active window. Without activation focusWidget() would not
    // be the wanted control and each case would fail for the wrong reason.
    ASSERT_TRUE(testsupport::activate(a));
    int okPresses = 0, otherPresses = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okPresses; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherPresses; });

    const struct {
        const char *what;
        // The control that gets the focus before the key is sent; ok and other further down are
        // the clicks expected on each button.
        QWidget *focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        int ok, other;
    } cases[] = {
        {"Enter", ok, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"the keypad's Enter", other, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
        {"Space", ok, Qt::Key_Space, Qt::NoModifier, 1, 0},
        {"Enter in a text box", box, Qt::Key_Return, Qt::NoModifier, 0, 0},
        {"Ctrl+Enter", ok, Qt::Key_Return, Qt::ControlModifier, 0, 0},
        {"Alt+Enter", ok, Qt::Key_Return, Qt::AltModifier, 0, 0},
    };
    for (const auto &c : cases) {
        // The counters are shared by all the cases, so they start from zero each time.
        okPresses = otherPresses = 0;
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.focus) << c.what;
        // Sends both press and release. Space clicks a button on release, so a press alone would
        // not count.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(okPresses, c.ok) << c.what;
        EXPECT_EQ(otherPresses, c.other) << c.what;
    }
}

TEST(AccessibleNames, ComeFromTheVisibleLabel)
{
    // A single "&" marks the shortcut letter and is dropped, while "&&" stands for one real
    // ampersand. Line breaks and runs of spaces become one space, and the ends are trimmed, so "
    // Cod   vamal " gives "Cod vamal".
    const struct { const char *label; const char *name; } cases[] = {
        {"&Nume firma:", "Nume firma:"},
        {"Salvare && iesire", "Salvare & iesire"},
        {"Linia 1\r\nLinia 2", "Linia 1 Linia 2"},
        {"  Cod   vamal ", "Cod vamal"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::accessibleTextOf(c.label), QString(c.name)) << c.label;

    QWidget w;
    QLabel label("Cale &fisier", &w);
    QWidget box(&w);
    platform::setAccessibleFromLabel(&box, &label);
    EXPECT_EQ(box.accessibleName(), "Cale fisier");
    // The label also becomes the box's buddy, so its shortcut letter leads to the box.
    EXPECT_EQ(label.buddy(), &box);
}

TEST(EventPasses, DoEventsRunsPendingWorkAndTheInputFreePassPaints)
{
    int ran = 0;
    // A zero timer waits for the next pass of the event loop, so the count stays 0 until
    // doEvents() runs one.
    QTimer::singleShot(0, [&] { ++ran; });
    platform::doEvents();
    EXPECT_EQ(ran, 1);

    QWidget w;
    w.resize(100, 50);
    w.show();
    platform::processEventsExcludingInput();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FormsTest, AWindowThatUnloadsItselfWhileLoadingIsNeverShown)
{
    struct Frm_Refuz : FormBase {
        // The unload happens before Forms::get has returned. The pointer it returns can still be
        // used below because destruction waits for the event loop.
        Frm_Refuz() : FormBase(QStringLiteral("Frm_Refuz")) { onLoadExtra = [this] { Forms::unload(this); }; }
    };
    Frm_Refuz *f = Forms::get<Frm_Refuz>();
    f->showModeless();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(Forms::isLoaded("Frm_Refuz"));
    f->showModal();   // returns at once instead of waiting for a window nobody sees
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FormsTest, NothingIsShownAfterTheProgramEnded)
{
    Forms::get<Frm_Main>()->showModeless();
    Forms::unload("Frm_Meniu_Principal");
    ASSERT_TRUE(Forms::programEnded());
    // Asking for a window still returns one after the program has ended; it is the two show calls
    // that have no effect, and the modal one must not block.
    Frm_Alfa *late = Forms::get<Frm_Alfa>();
    late->showModeless();
    late->showModal();
    EXPECT_FALSE(late->isVisible());
}
