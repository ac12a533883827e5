// The progress bar in a window of its own, grabbed to images and read pixel by
// pixel: where the fill ends, and the two colours of the percentage text.
#include "ControlTestSupport.h"
#include "pelorin/Pelorin.h"

#include <QApplication>
#include <QImage>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

using controls_test::RecordedMessages;
using controls_test::shownMessages;
using PelorinLib::Pelorin;

namespace {

// Red is the low byte here but the third byte of a QRgb, so kRed, 0x0000FF, has to be looked for
// in the images as qRgb(255, 0, 0), which is 0xFF0000 once the alpha is masked off.
constexpr quint32 kRed = 0x000000FFu;    // 0x00BBGGRR
constexpr quint32 kBlue = 0x00FF0000u;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget. True would swallow the paint and leave the bar
        // undrawn.
        return false;
    }
};

// The bar is a child of the window, which deletes it; the raw pointer is valid for as long as the
// harness lives.
struct Harness {
    Harness(const QVariantMap &properties = {})
    {
        window.setObjectName(QStringLiteral("Frm_harness"));
        bar = new Pelorin(properties, &window);
        bar->setObjectName(QStringLiteral("Bara_Progres"));
        bar->move(0, 0);
        window.resize(300, 60);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        // Installed only after the wait for the window, so the paints handled while it was being
        // shown are not counted.
        bar->installEventFilter(&counter);
    }
    // grab() has the bar paint itself anew, so this shows the current state even when nothing was
    // repainted on the screen. That paint also passes through the counter.
    QImage image() const { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    Pelorin *bar = nullptr;
    PaintCounter counter;
    bool exposed = false;
};

// The box around every pixel that is neither of the two given colours, nor
// one of the other colour on the other side of the fill edge: the text.
struct TextPixels {
    QRect box;
    int backOverFill = 0;    // pixels of the background colour left of the edge
    int foreOverBack = 0;    // pixels of the fill colour right of the edge
};

// `edge` is the first background column: columns 0 to edge - 1 are expected in `fill`, the rest in
// `back`. With edge 0 the whole image is compared with the background.
TextPixels findText(const QImage &img, int edge, QRgb fill, QRgb back)
{
    // qRgb() sets the alpha byte to 0xFF. It is cleared on both sides so that only red, green and
    // blue are compared.
    fill &= 0xFFFFFF;
    back &= 0xFFFFFF;
    TextPixels t;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y) & 0xFFFFFF;
            const QRgb ground = x < edge ? fill : back;
            if (px == ground)
                continue;
            // The box starts as a null rectangle, and uniting that with a pixel gives just the
            // pixel. An image without text therefore leaves the box empty.
            t.box |= QRect(x, y, 1, 1);
            // With the edge at 110, a background-coloured pixel at x = 100 can only belong to the
            // text, so it counts here. Blended pixels at the rim of a letter widen the box but
            // match neither count.
            if (x < edge && px == back)
                ++t.backOverFill;
            if (x >= edge && px == fill)
                ++t.foreOverBack;
        }
    return t;
}

// Where the top row, which the text never reaches, changes from fill to background.
std::optional<int> fillEdge(const QImage &img, QRgb fill, QRgb back)
{
    fill &= 0xFFFFFF;
    back &= 0xFFFFFF;
    int x = 0;
    while (x < img.width() && (img.pixel(x, 0) & 0xFFFFFF) == fill)
        ++x;
    // Everything after the first change has to be background. A third colour or a second stretch
    // of fill gives nullopt, which equals no expected edge and so fails the caller's check.
    for (int rest = x; rest < img.width(); ++rest)
        if ((img.pixel(rest, 0) & 0xFFFFFF) != back)
            return std::nullopt;
    // 0 when there is no fill at all, the image width when the fill covers the whole row.
    return x;
}

TEST(Pelorin, StartsAsANewlyPlacedBar)
{
    Harness h;
    EXPECT_EQ(h.bar->size(), QSize(222, 25));   // 3330 x 375 twips
    EXPECT_EQ(h.bar->backColor(), 0x8000000Fu);
    EXPECT_EQ(h.bar->foreColor(), 0x80000002u);
    EXPECT_EQ(h.bar->percent(), 0);
    EXPECT_EQ(h.bar->fontSize(), 9);
    EXPECT_EQ(h.bar->statusText(), QStringLiteral("0%"));
    // Settings that still have their default value are left out of what is saved, so an untouched
    // bar writes nothing.
    EXPECT_TRUE(h.bar->writeProperties().isEmpty());
}

TEST(Pelorin, PercentIsRoundedHalfToEvenAndCapped)
{
    struct Case {
        double value;
        int stored;
        const char *text;
    };
    // The halves show the rounding: 36.5 goes down to 36 and 37.5 up to 38, both to the even
    // neighbour. Values outside the range end at 0 or 100, as -3 and 250 do.
    const std::vector<Case> cases = {
        {0, 0, "0%"},       {37, 37, "37%"},     {37.5, 38, "38%"},  {36.5, 36, "36%"},
        {0.5, 0, "0%"},     {1.5, 2, "2%"},      {2.5, 2, "2%"},     {99.5, 100, "100%"},
        {100.4, 100, "100%"}, {250, 100, "100%"}, {-3, 0, "0%"},     {49.999, 50, "50%"},
    };
    Harness h;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        h.bar->setPercent(c.value);
        EXPECT_EQ(h.bar->percent(), c.stored);
        EXPECT_EQ(h.bar->statusText(), QString::fromLatin1(c.text));
        // v / 101 of the width, until the next layout.
        EXPECT_EQ(h.bar->fillWidth(), int(std::lround(c.stored / 101.0 * 222)));
    }
}

TEST(Pelorin, FillAndTextInSwappedColours)
{
    Harness h({{QStringLiteral("BackColor"), kRed}, {QStringLiteral("ForeColor"), kBlue}});
    ASSERT_TRUE(h.exposed);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    // The edges are percent / 101 * 222, rounded: 50 gives 109.9, so 110; 37 gives 81.3, so 81;
    // 100 gives 219.8, so 220, two columns short of the full width.
    struct Case {
        int percent;
        int edge;
    };
    // 50 puts the fill edge through the middle of the text.
    for (const Case &c : {Case{50, 110}, Case{37, 81}, Case{0, 0}, Case{100, 220}}) {
        SCOPED_TRACE(c.percent);
        h.bar->setPercent(c.percent);
        const QImage img = h.image();
        EXPECT_EQ(fillEdge(img, blue, red), c.edge);
        const TextPixels text = findText(img, c.edge, blue, red);
        ASSERT_FALSE(text.box.isEmpty());
        // The text is in the middle and clear of the top row.
        EXPECT_GT(text.box.top(), 0);
        EXPECT_LT(text.box.bottom(), img.height() - 1);
        // 111 is half of the 222 pixel width. The tolerance leaves room for the differing widths
        // of the digits and the percent sign.
        EXPECT_NEAR(text.box.center().x(), 111, 12);
        // The colour counts are checked only for the sides the text really reaches. At 0 percent,
        // for instance, nothing lies left of the edge and this check is skipped.
        if (text.box.left() < c.edge) {
            EXPECT_GT(text.backOverFill, 0) << "text over the fill is drawn in the background colour";
        }
        if (text.box.right() >= c.edge) {
            EXPECT_GT(text.foreOverBack, 0) << "text over the background is drawn in the fill colour";
        }
    }
    h.bar->setPercent(50);
    const TextPixels split = findText(h.image(), 110, blue, red);
    EXPECT_GT(split.backOverFill, 0);
    EXPECT_GT(split.foreOverBack, 0);
}

TEST(Pelorin, NextLayoutFillsTheWholeWidthAtOneHundred)
{
    Harness h({{QStringLiteral("BackColor"), kRed}, {QStringLiteral("ForeColor"), kBlue}});
    ASSERT_TRUE(h.exposed);
    h.bar->setPercent(100);
    EXPECT_EQ(fillEdge(h.image(), qRgb(0, 0, 255), qRgb(255, 0, 0)), 220);
    h.bar->resize(300, 25);
    // The resize brings a new layout, and that fills all 300 pixels at 100 percent, where the
    // setter had stopped at 220 of 222.
    EXPECT_EQ(h.bar->fillWidth(), 300);
    EXPECT_EQ(fillEdge(h.image(), qRgb(0, 0, 255), qRgb(255, 0, 0)), 300);
    h.bar->setPercent(50);
    // The setter goes back to dividing by 101, now with the new width: 50 / 101 * 300 is 148.5, so
    // 149.
    EXPECT_EQ(fillEdge(h.image(), qRgb(0, 0, 255), qRgb(255, 0, 0)), 149);
}

TEST(Pelorin, SystemColoursComeFromThePalette)
{
    Harness h;
    ASSERT_TRUE(h.exposed);
    QPalette pal = h.bar->palette();
    pal.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    // Highlight is set for both the active and the inactive group, so the result does not depend
    // on whether the test window has the focus.
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(0x40, 0x50, 0x60));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x40, 0x50, 0x60));
    h.bar->setPalette(pal);
    h.bar->setPercent(50);
    const QImage img = h.image();
    // At 50 percent the first column lies in the fill and column 221, the last, in the background.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x405060u);
    EXPECT_EQ(img.pixel(221, 0) & 0xFFFFFF, 0x102030u);

    // A plain colour is unpacked from the low byte up: 0x11 is red, 0x22 green, 0x33 blue. With
    // the high bit set, as below, the low part picks a system colour instead.
    EXPECT_EQ(Pelorin::toColor(0x00332211u, pal), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(Pelorin::toColor(0x8000000Fu, pal), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(Pelorin::toColor(0x80000002u, pal), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(Pelorin::toColor(0x80000063u, pal), QColor(Qt::black));
}

TEST(Pelorin, PercentIsOnTheScreenBeforeItReturns)
{
    Harness h({{QStringLiteral("BackColor"), kRed}, {QStringLiteral("ForeColor"), kBlue}});
    ASSERT_TRUE(h.exposed);
    // Paints still pending are handled first. Otherwise one of them could be counted along with
    // the paint that setPercent causes.
    QCoreApplication::processEvents();
    const int before = h.counter.paints;
    // No event is let run between the set and the look at the screen.
    h.bar->setPercent(60);
    EXPECT_EQ(h.counter.paints, before + 1);
    // Read from the screen and not through image(), because grab() would paint the bar itself and
    // hide a repaint that never took place.
    const QImage screen = h.window.screen()->grabWindow(h.window.winId()).toImage()
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(screen.width(), 222);
    const QPoint origin = h.bar->mapTo(&h.window, QPoint(0, 0));
    // 60 / 101 * 222 is 131.9, so column 131 is the last of the fill and column 132 the first of
    // the background.
    const int edge = int(std::lround(60 / 101.0 * 222));
    EXPECT_EQ(screen.pixel(origin.x() + edge - 1, origin.y()) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(screen.pixel(origin.x() + edge, origin.y()) & 0xFFFFFF, 0xFF0000u);
    h.bar->setBackColor(kBlue);
    EXPECT_EQ(h.counter.paints, before + 2);
    h.bar->setForeColor(kRed);
    EXPECT_EQ(h.counter.paints, before + 3);
    // The font size waits for the next paint.
    h.bar->setFontSize(12);
    EXPECT_EQ(h.counter.paints, before + 3);
}

TEST(Pelorin, FontSizeIsCappedAndRaisedWhenRead)
{
    Harness h({{QStringLiteral("BackColor"), kRed}, {QStringLiteral("ForeColor"), kBlue}});
    ASSERT_TRUE(h.exposed);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    h.bar->setFontSize(30);
    // Read from the saved settings first, because fontSize() can itself change the stored size.
    // The upper limit of 18 is already applied by the setter.
    EXPECT_EQ(h.bar->writeProperties().value(QStringLiteral("FontSize")).toInt(), 18);
    EXPECT_EQ(h.bar->fontSize(), 18);

    h.bar->setFontSize(5);
    EXPECT_EQ(h.bar->writeProperties().value(QStringLiteral("FontSize")).toInt(), 5);
    // Measured before fontSize() is called, while the size is still 5. The percentage is 0, so the
    // edge is 0 and every pixel that is not background is text.
    const int smallHeight = findText(h.image(), 0, blue, red).box.height();
    EXPECT_EQ(h.bar->fontSize(), 9);
    // The read on the line before raised the stored size to 9, which is the default and therefore
    // no longer written.
    EXPECT_FALSE(h.bar->writeProperties().contains(QStringLiteral("FontSize")));
    const int nineHeight = findText(h.image(), 0, blue, red).box.height();
    EXPECT_GT(smallHeight, 0);
    EXPECT_LT(smallHeight, nineHeight);
    h.bar->setFontSize(18);
    const int largeHeight = findText(h.image(), 0, blue, red).box.height();
    EXPECT_GT(largeHeight, nineHeight);
}

TEST(Pelorin, SavedSettingsGoThroughTheSetters)
{
    const QVariantMap saved{{QStringLiteral("BackColor"), 0x00FFFFFFu},
                            {QStringLiteral("ForeColor"), 0u},
                            {QStringLiteral("FontSize"), 40},
                            {QStringLiteral("Percent"), 250}};
    Harness h(saved);
    EXPECT_EQ(h.bar->percent(), 100);
    EXPECT_EQ(h.bar->statusText(), QStringLiteral("100%"));
    EXPECT_EQ(h.bar->fontSize(), 18);
    EXPECT_EQ(h.bar->backColor(), 0x00FFFFFFu);
    EXPECT_EQ(h.bar->foreColor(), 0u);
    const QVariantMap written = h.bar->writeProperties();
    EXPECT_EQ(written.value(QStringLiteral("BackColor")).toUInt(), 0x00FFFFFFu);
    EXPECT_EQ(written.value(QStringLiteral("ForeColor")).toUInt(), 0u);
    EXPECT_EQ(written.value(QStringLiteral("FontSize")).toInt(), 18);
    EXPECT_EQ(written.value(QStringLiteral("Percent")).toInt(), 100);
    // A colour saved as a signed 32-bit number is the same colour.
    Pelorin signedColour({{QStringLiteral("BackColor"), qint32(0x8000000F - 0x100000000LL)}});
    // 0x8000000F as a signed number is -2147483633. Its 32 bits are unchanged, so the high bit
    // that marks a system colour survives the conversion.
    EXPECT_EQ(signedColour.backColor(), 0x8000000Fu);
    // The host reaches them by name too.
    h.bar->setProperty("Percent", 42);
    EXPECT_EQ(h.bar->property("Percent").toInt(), 42);
}

TEST(Pelorin, AboutGoesThroughTheHostsDialogs)
{
    RecordedMessages recorded;
    Pelorin bar;
    bar.About();
    // An assertion that stops the test, since the lines below index the first message.
    ASSERT_EQ(shownMessages().size(), 1u);
    EXPECT_EQ(shownMessages()[0].title, QStringLiteral("About Pelorin"));
    EXPECT_EQ(shownMessages()[0].text, QStringLiteral("Pelorin v1.0.2\r\nby: Talvorin"));
    EXPECT_EQ(shownMessages()[0].icon, ControlDialogs::Icon::None);
}

TEST(Pelorin, AboutWithoutAHookShowsAPlainMessageBox)
{
    const ControlDialogs::MessageHook previous = ControlDialogs::messageHook();
    ControlDialogs::setMessageHook(nullptr);
    QString title, text;
    QStringList buttons;
    // About() blocks in the message box, so the timer is armed beforehand and fires inside the
    // box's own event loop. There it copies what is shown and closes the box, which lets About()
    // return.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->accept();
        }
    });
    Pelorin bar;
    bar.About();
    ControlDialogs::setMessageHook(previous);
    EXPECT_EQ(title, QStringLiteral("About Pelorin"));
    // The line break reaches the box as a single \n, whereas the hook in the test above receives
    // \r\n.
    EXPECT_EQ(text, QStringLiteral("Pelorin v1.0.2\nby: Talvorin"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

} // namespace
