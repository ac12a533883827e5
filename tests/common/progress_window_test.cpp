// Frm_bara_progres as a long operation uses it: shown once, a step text and a
// percentage at a time, each painted before the step returns.
#include "support/ScopedForms.h"

#include "common/Frm_bara_progres.h"
#include "pelorin/Pelorin.h"
#include "platform/Forms.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>

using platform::Screen::geometryTwips;

namespace {

// Counts the paint events of the window's two controls.
struct Paints : QObject {
    Paints() { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count[o->objectName()];
        return false;
    }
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
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(ProgressWindow, ShowingItAgainKeepsTheOneWindow)
{
    Frm_bara_progres *first = Frm_bara_progres::Arata();
    first->Pas(QStringLiteral("Se initializeaza ..."), 40);
    Frm_bara_progres *second = Frm_bara_progres::Arata();
    EXPECT_EQ(first, second);
    int count = 0;
    for (platform::Form *f : platform::Forms::loaded())
        count += f->name() == QLatin1String("Frm_bara_progres");
    EXPECT_EQ(count, 1);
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
    for (const Case &c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{49.99, 50}, Case{100, 100}, Case{1.5, 2}}) {
        w->Pas(QStringLiteral("Se citesc datele .......... 7"), c.percent);
        EXPECT_EQ(w->Bara_Progres()->percent(), c.shown) << c.percent;
        EXPECT_EQ(w->Bara_Progres()->statusText(), QString::number(c.shown) + QLatin1Char('%'));
    }
}

// The same rule for a step given as its text and for a counted step, whose
// text the window builds only when it shows it.
TEST_F(ProgressWindow, AStepIsShownWhenTheBarMovesOrAFrameHasPassed)
{
    const QString prefix = QStringLiteral("Se citesc datele .......... ");
    for (const bool numarat : {false, true}) {
        SCOPED_TRACE(numarat ? "counted steps" : "steps with their text");
        Frm_bara_progres::Inchide();
        platform::Forms::destroyUnloaded();
        Frm_bara_progres *w = Frm_bara_progres::Arata();
        const auto pas = [&](int k, double percent) {
            if (numarat)
                w->Pas_Numarat(prefix, k, percent);
            else
                w->Pas(prefix + QString::number(k), percent);
        };
        Paints paints;
        // Kept busy as an import keeps the thread: time passes, no event runs.
        const auto busy = [](int ms) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms) {
            }
        };
        pas(1, 0.4);   // still 0 %, but the first step
        EXPECT_EQ(paints.label(), 1);
        EXPECT_EQ(paints.bar(), 0);
        EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 1"));
        // Started before step 2, so it has run at least as long as the window's
        // own count since that step was shown.
        QElapsedTimer sincePas2;
        sincePas2.start();
        pas(2, 0.8);   // 1 %: the bar paints both
        EXPECT_EQ(paints.label(), 2);
        EXPECT_EQ(paints.bar(), 1);
        EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 2"));
        // Within a frame and the bar still at 1 %: nothing changes on the screen.
        // (A machine so busy that this process stood still for a frame in
        // between would rightly show it; that is not what is looked at here.)
        pas(3, 1.2);
        if (sincePas2.elapsed() < Frm_bara_progres::Interval_Pictare_Ms) {
            EXPECT_EQ(paints.label(), 2);
            EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 2"));
        }
        const int shown = paints.label();   // 2, unless the machine stood still
        busy(Frm_bara_progres::Interval_Pictare_Ms + 4);
        pas(4, 1.3);
        EXPECT_EQ(paints.label(), shown + 1);
        EXPECT_EQ(paints.bar(), 1);
        EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 4"));
        // Nothing is left waiting for the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.label(), shown + 1);
        EXPECT_EQ(paints.bar(), 1);
    }
}

TEST_F(ProgressWindow, AMillionStepsTakeLessThanASecond)
{
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    Paints paints;
    const QString prefix = QStringLiteral("Se citesc datele .......... ");
    QElapsedTimer t;
    t.start();
    const int n = 1000000;
    for (int k = 1; k <= n; ++k)
        w->Pas(prefix + QString::number(k), k * 50.0 / n);
    const qint64 ms = t.elapsed();
    // The bar moves 50 times; the rest is one painting a frame at most.
    EXPECT_LE(paints.bar(), 51);
    EXPECT_LE(paints.label(), 51 + ms / Frm_bara_progres::Interval_Pictare_Ms + 1);
    EXPECT_EQ(w->Bara_Progres()->percent(), 50);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ms, 1000);
#endif
}

TEST_F(ProgressWindow, UnloadingDestroysItAndTheNextShowingStartsAfresh)
{
    Frm_bara_progres::Inchide();   // not loaded: nothing happens
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
    Frm_bara_progres *w = Frm_bara_progres::Arata();
    w->Pas(QStringLiteral("Retin valorile pt articolul.......... 3"), 75);
    Frm_bara_progres::Inchide();
    EXPECT_FALSE(platform::Forms::isLoaded<Frm_bara_progres>());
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
    Frm_bara_progres::setRepaintForBenchmark(true);
    EXPECT_EQ(paints.label() + paints.bar(), 0);
    EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Label1"));
    EXPECT_EQ(w->Bara_Progres()->percent(), 0);
    // Switched back, the next step shows as always.
    w->Pas(QStringLiteral("Se citesc datele .......... 2"), 60);
    EXPECT_EQ(w->Bara_Titlu()->text(), QStringLiteral("Se citesc datele .......... 2"));
    EXPECT_EQ(w->Bara_Progres()->percent(), 60);
}
