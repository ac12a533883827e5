// Frm_bara_progres as a long operation uses it: shown once, a step text and a
// percentage at a time, each painted before the step returns.
#include "common/ScopedForms.h"

#include "pelorin/Pelorin.h"
#include "platform/Forms.h"
#include "platform/Screen.h"
#include "sad_import/Frm_bara_progres.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>

using platform::Screen::geometryTwips;

namespace {

// Counts the paint events of the window's two controls.
struct Paints : QObject {
    // Installed on the application object, the filter sees events on their way to any widget. The
    // counts are keyed by object name, so they do not tell two instances of the window apart.
    Paints() { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The paint is counted before the widget handles it, and returning false lets it go on to
        // the widget, so counting does not change what is drawn.
        if (e->type() == QEvent::Paint)
            ++count[o->objectName()];
        return false;
    }
    // operator[] adds a zero for a name not seen yet, so a control that was not painted reads as
    // 0.
    int label() { return count[QStringLiteral("Bara_Titlu")]; }
    int bar() { return count[QStringLiteral("Bara_Progres")]; }
    std::map<QString, int> count;
};

class ProgressWindow : public ::testing::Test {
protected:
    testsupport::ScopedForms forms;
};

} // namespace

TEST_F(ProgressWindow, HasItsDesignTimeLayout)
{
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm_bara_progres"));
    EXPECT_TRUE(w->caption().isEmpty());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->client()->size(), QSize(8550 / 15, 945 / 15));

    QLabel *label = w->findChild<QLabel *>(QStringLiteral("Bara_Titlu"));
    ASSERT_EQ(label, w->Bara_Titlu());
    EXPECT_EQ(label->text(), QStringLiteral("Label1"));
    EXPECT_EQ(geometryTwips(label), QRect(120, 120, 8175, 255));
    EXPECT_TRUE(label->font().bold());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.25);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    auto *bar = w->findChild<PelorinLib::Pelorin *>(QStringLiteral("Bara_Progres"));
    ASSERT_EQ(bar, w->Bara_Progres());
    EXPECT_EQ(geometryTwips(bar), QRect(120, 480, 8295, 255));
    EXPECT_EQ(bar->backColor(), 0x00E0E0E0u);
    EXPECT_EQ(bar->foreColor(), 0x00000000u);
    EXPECT_EQ(bar->percent(), 0);

    // Centred on the screen, modeless.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The two centres are whole-pixel points, so a size that does not halve evenly moves them a
    // little; the two distances together may come to 2 pixels.
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(ProgressWindow, ShowingItAgainKeepsTheOneWindow)
{
    Frm_bara_progres *first = Frm_bara_progres::Arata();
    first->Pas(QStringLiteral("Se initializeaza ..."), 40);
    Frm_bara_progres *second = Frm_bara_progres::Arata();
    EXPECT_EQ(first, second);
    int count = 0;
    // Comparing the two pointers would not show a further window that was loaded but not returned,
    // so the loaded forms are counted by name.
    for (platform::Form *f : platform::Forms::loaded())
        count += f->name() == QLatin1String("Frm_bara_progres");
    EXPECT_EQ(count, 1);
    // Label1 and 0 here would mean that the second call of Arata had loaded the window anew.
    EXPECT_EQ(second->Bara_Titlu()->text(), QStringLiteral("Se initializeaza ..."));
    EXPECT_EQ(second->Bara_Progres()->percent(), 40);
}

TEST_F(ProgressWindow, FractionsOfAPercentGoToTheEvenWholeNumber)
{
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    struct Case {
        double percent;
        int shown;
    };
    // Halves go to the even neighbour: 2.5 and 1.5 both give 2, 3.5 gives 4 and 0.5 gives 0. 49.99
    // gives 50, which cutting off the fraction would not.
    for (const Case &c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{49.99, 50}, Case{100, 100}, Case{1.5, 2}}) {
        w->Pas(QStringLiteral("Se citesc datele .......... 7"), c.percent);
        EXPECT_EQ(w->Bara_Progres()->percent(), c.shown) << c.percent;
        EXPECT_EQ(w->Bara_Progres()->statusText(), QString::number(c.shown) + QLatin1Char('%'));
    }
}

TEST_F(ProgressWindow, EachStepPaintsTheLabelOnceAndTheBarOnlyWhenItMoves)
{
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    // Created after Arata, so paints delivered while the window came up are not counted. 0.4 then
    // rounds to the 0 the bar already has, and 0.8 to 1, its first change.
    Paints paints;
    w->Pas(QStringLiteral("Se citesc datele .......... 1"), 0.4);   // still 0 %
    EXPECT_EQ(paints.label(), 1);
    EXPECT_EQ(paints.bar(), 0);
    w->Pas(QStringLiteral("Se citesc datele .......... 2"), 0.8);   // 1 %
    EXPECT_EQ(paints.label(), 2);
    EXPECT_EQ(paints.bar(), 1);
    EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 2"));
    // Nothing is left waiting for the event loop.
    QCoreApplication::processEvents();
    // A step that merely asked for an update would have its paint delivered by processEvents, and
    // these counts would rise.
    EXPECT_EQ(paints.label(), 2);
    EXPECT_EQ(paints.bar(), 1);
}

TEST_F(ProgressWindow, UnloadingDestroysItAndTheNextShowingStartsAfresh)
{
    Frm_bara_progres::Inchide();   // not loaded: nothing happens
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    w->Pas(QStringLiteral("Retin valorile pt articolul.......... 3"), 75);
    Frm_bara_progres::Inchide();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    // Inchide ends the loaded state and destroyUnloaded deletes the object, so w must not be used
    // from here on.
    platform::Forms::destroyUnloaded();
    Frm_bara_progres *again = Frm_bara_progres::Arata();
    EXPECT_EQ(again->Bara_Titlu()->text(), QStringLiteral("Label1"));
    EXPECT_EQ(again->Bara_Progres()->percent(), 0);
}

TEST_F(ProgressWindow, TheBenchmarkSwitchLeavesThePaintingOut)
{
    Frm_bara_progres::setRepaintForBenchmark(false);
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    Paints paints;
    w->Pas(QStringLiteral("Se citesc datele .......... 1"), 50);
    // The switch is static and would carry over into later tests, so it is turned back on straight
    // after the step.
    Frm_bara_progres::setRepaintForBenchmark(true);
    EXPECT_EQ(paints.label() + paints.bar(), 0);
    // With the switch off, Pas leaves the text and the percentage alone as well, not just the
    // painting.
    EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Label1"));
    EXPECT_EQ(w->Bara_Progres()->percent(), 0);
    // Switched back, the next step shows as always.
    w->Pas(QStringLiteral("Se citesc datele .......... 2"), 60);
    EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 2"));
    EXPECT_EQ(w->Bara_Progres()->percent(), 60);
}
