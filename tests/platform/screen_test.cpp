/*
 * Checks the conversion between twips and pixels at 15 twips per pixel, the placing of widgets in
 * twips, the size of the work area and the busy cursor. The work area override and the
 * application's cursor stack outlive a single test, so a test that changes them has to put them
 * back. Widgets and cursors also need a running application object.
 */
#include "platform/Forms.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace Screen = platform::Screen;

TEST(Twips, ToPixelsRoundsToTheNearestPixel)
{
    // 15 is odd, so whole twips never fall on half a pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53
    // and gives 1.
    const struct { double twips; int pixels; } cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {4080, 272}, {735, 49}, {12870, 858},
        {-15, -1}, {-1650, -110}, {28800, 1920}, {33000, 2200},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Screen::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(Screen::pixelsToTwips(2200), 33000);
}

TEST(Twips, WidgetsArePlacedAndReadInTwips)
{
    QWidget parent;
    QWidget child(&parent);
    // All four values are multiples of 15, so reading them back gives the same twips; others would
    // come back rounded to whole pixels.
    Screen::setGeometryTwips(&child, 4080, 4080, 3375, 735);
    EXPECT_EQ(child.geometry(), QRect(272, 272, 225, 49));
    EXPECT_EQ(Screen::geometryTwips(&child), QRect(4080, 4080, 3375, 735));
    // Halves of a window width stay exact until the pixel: 10612.5 twips are 707.5 pixels.
    Screen::moveTwips(&child, 28800 / 2.0 - 7575 / 2.0, 7.4);
    // 707.5 rounds up to 708, and 7.4 twips are 0.49 pixels, so 0.
    EXPECT_EQ(child.pos(), QPoint(708, 0));
    // A negative width, here -2 pixels, ends up as 0.
    Screen::resizeTwips(&child, -30, 30);
    EXPECT_EQ(child.size(), QSize(0, 2));
}

class WorkArea : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a faked size cannot leak into the next test.
    void TearDown() override { Screen::setWorkAreaPixelsForTests(std::nullopt); }
};

TEST_F(WorkArea, IsMeasuredInTwipsWithoutA16BitLimit)
{
    // The limit is 32767: 2184 * 15 = 32760 still fits, 2185 * 15 = 32775 does not.
    const struct { int w, h, tw, th; } cases[] = {
        {1920, 1040, 28800, 15600},
        {2184, 1200, 32760, 18000},
        {2185, 1200, 32775, 18000},   // one pixel past what 16 bits hold
        {2200, 1400, 33000, 21000},
        {3840, 2160, 57600, 32400},
        {7680, 4320, 115200, 64800},
    };
    for (const auto &c : cases) {
        Screen::setWorkAreaPixelsForTests(QSize(c.w, c.h));
        EXPECT_EQ(Screen::workAreaTwips(), QSize(c.tw, c.th)) << c.w << "x" << c.h;
    }
}

TEST_F(WorkArea, ComesFromTheScreenAvailableGeometry)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize px = screen->availableGeometry().size();
    EXPECT_EQ(Screen::workAreaTwips(), QSize(px.width() * 15, px.height() * 15));
    Screen::setWorkAreaPixelsForTests(QSize(10, 20));
    EXPECT_EQ(Screen::workAreaTwips(), QSize(150, 300));
    // Clearing the override brings the real screen back, so its size was not lost or cached over.
    Screen::setWorkAreaPixelsForTests(std::nullopt);
    EXPECT_EQ(Screen::workAreaTwips(), QSize(px.width() * 15, px.height() * 15));
}

TEST(Hourglass, ShowsAndRestoresWithoutNesting)
{
    // A cursor left behind by an earlier test would make the later checks meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen::setBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(Screen::isBusy());
    Screen::setBusy(true);
    // Busy is a flag, not a counter: one false ends two trues.
    Screen::setBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Screen::isBusy());
    Screen::setBusy(false);   // restoring twice pops nothing of anyone else's
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Hourglass, LeavesAnotherOverrideCursorAlone)
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    Screen::setBusy(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Pops the cross pushed above, which setBusy must leave in place.
    QGuiApplication::restoreOverrideCursor();
}
