/*
 * Converts widget positions and sizes between twips and Qt's pixels, and holds two program-wide
 * values: a substitute work area and the busy flag. Setting rounds to whole pixels and reading
 * multiplies back, so 100 twips become 7 pixels and read back as 105. The setters ignore a null
 * widget.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform::Screen {

namespace {
std::optional<QSize> g_workAreaPixels;
bool g_busy = false;
} // namespace

int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

void setGeometryTwips(QWidget *widget, double left, double top, double width, double height)
{
    if (!widget)
        return;
    moveTwips(widget, left, top);
    resizeTwips(widget, width, height);
}

void moveTwips(QWidget *widget, double left, double top)
{
    // move() places a window by its frame and a control within its parent, as
    // Left and Top do for each.
    if (widget)
        widget->move(twipsToPixels(left), twipsToPixels(top));
}

void resizeTwips(QWidget *widget, double width, double height)
{
    // Negative lengths are clamped, so -30 twips give 0 pixels instead of -2.
    if (widget)
        widget->resize(std::max(0, twipsToPixels(width)), std::max(0, twipsToPixels(height)));
}

QRect geometryTwips(const QWidget *widget)
{
    if (!widget)
        return {};
    // A window's position is its outer frame corner, the one move() sets, so it can go back into
    // moveTwips() without shifting by the frame. The size below leaves the frame out.
    const QPoint p = widget->isWindow() ? widget->frameGeometry().topLeft() : widget->pos();
    return QRect(pixelsToTwips(p.x()), pixelsToTwips(p.y()), pixelsToTwips(widget->width()),
                 pixelsToTwips(widget->height()));
}

QSize frameSizeTwips(const QWidget *window)
{
    if (!window)
        return {};
    const QSize s = window->frameGeometry().size();
    return QSize(pixelsToTwips(s.width()), pixelsToTwips(s.height()));
}

QSize workAreaTwips()
{
    QSize pixels;
    if (g_workAreaPixels) {
        pixels = *g_workAreaPixels;
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        pixels = screen->availableGeometry().size();
    } else {
        return QSize(0, 0);
    }
    // Plain int all the way: 2200 pixels are 33000 twips, more than a 16-bit
    // integer holds.
    return QSize(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()));
}

void setWorkAreaPixelsForTests(std::optional<QSize> pixels) { g_workAreaPixels = pixels; }

void setBusy(bool busy)
{
    // Qt stacks override cursors, so a repeated true would push a second one that a single restore
    // leaves showing.
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (!qGuiApp)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool isBusy() { return g_busy; }

} // namespace platform::Screen
