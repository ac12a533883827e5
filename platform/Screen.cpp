/*
 * Converts between twips and pixels for widgets, and builds on that to place windows, choose
 * fonts, grow labels and show the wait cursor. Both centring calls end in one helper that works in
 * pixels on the window's outer frame and pushes it back inside the work area. The work area comes
 * from the primary screen unless a test size has been set, and that override and the busy flag are
 * the state kept here between calls. Fonts go through mappedFontFamily, so designed family names
 * resolve to the mapped ones.
 */
#include "platform/Screen.h"

#include "platform/ReportLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::Screen {

namespace {
// While set, this replaces the screen both for workAreaTwips() and for the centring of windows.
std::optional<QSize> g_workAreaPixels;
bool g_busy = false;
} // namespace

int twipsToPixels(double twips)
{
    // The double operand keeps the division fractional, and lround rounds halves away from zero: 7
    // twips give 0 pixels, 8 give 1, and -8 give -1.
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
    if (widget)
        widget->resize(std::max(0, twipsToPixels(width)), std::max(0, twipsToPixels(height)));
}

QRect geometryTwips(const QWidget *widget)
{
    if (!widget)
        return {};
    // A window reports the corner of its frame, matching what move() takes, but its size below is
    // without the frame; frameSizeTwips() gives the outer size.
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

QFont designFont(const QString &family, double pointSize, bool bold)
{
    QFont font(mappedFontFamily(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont formFont() { return designFont(QStringLiteral("MS Sans Serif"), 8.25); }

void applyFormFont()
{
    // designFont() maps the family itself; these substitutions serve fonts that are requested by
    // the designed name without going through it.
    for (const char *designed : {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"}) {
        const QString family = QString::fromLatin1(designed);
        QFont::insertSubstitution(family, mappedFontFamily(family));
    }
    QApplication::setFont(formFont());
}

void growToText(QLabel *label, double maxWidthTwips, double maxHeightTwips)
{
    if (!label)
        return;
    // A style may still change the font of a label not yet shown, so it is polished before its
    // font is measured.
    label->ensurePolished();
    const QFontMetrics fm(label->font());
    // The room that the label's border and its margin on both sides take away from the text; it is
    // added back to the measured text below.
    const QSize frame = label->size() - label->contentsRect().size() + QSize(2, 2) * label->margin();
    QSize need;
    if (label->wordWrap()) {
        const int width = label->contentsRect().width() - 2 * label->margin();
        // Wrapped text is measured at the present inner width, so such a label grows only
        // downward.
        need = QSize(width, fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, label->text()).height());
    } else {
        need = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, label->text()).size();
    }
    need += frame;
    // The present size is the lower bound, so a label never shrinks. The inner max keeps the upper
    // bound from falling below it, which std::clamp requires: at 100 pixels wide with a limit of
    // 1200 twips (80 pixels), the label stays at 100.
    const int width = std::clamp(need.width(), label->width(), std::max(label->width(), twipsToPixels(maxWidthTwips)));
    const int height =
        std::clamp(need.height(), label->height(), std::max(label->height(), twipsToPixels(maxHeightTwips)));
    label->resize(width, height);
}

namespace {

QRect workAreaPixels()
{
    if (g_workAreaPixels)
        return QRect(QPoint(0, 0), *g_workAreaPixels);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

// The frame that the window system puts round a window, as it has put it round
// a window of the program already on the screen.
QMargins frameOfShownWindow(const QWidget *except)
{
    if (except->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isVisible() || !w->testAttribute(Qt::WA_WState_Created)
            || (w->windowFlags() & Qt::FramelessWindowHint) || w->windowType() == Qt::Popup
            || w->windowType() == Qt::ToolTip)
            continue;
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        // QRect's right() and bottom() lie one pixel inside the true edge, but in both rectangles
        // alike, so the differences are exact.
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    return QMargins();
}

// The window's frame placed with its centre on `centre`, kept inside `area`.
void placeFrame(QWidget *window, const QPoint &centre, const QRect &area)
{
    QRect frame = window->frameGeometry();
    // Before its first showing a window knows no frame of its own yet: it will
    // most likely get the one that the windows already shown have.
    if (!window->testAttribute(Qt::WA_WState_Created) || frame.size().isEmpty())
        frame = QRect(window->pos(), window->size()).marginsAdded(frameOfShownWindow(window));
    frame.moveCenter(centre);
    if (area.isValid()) {
        // Right and bottom are corrected first so that left and top win when the window is larger
        // than the area. A frame 1000 wide in an area from 0 to 799 moves to left -200, then back
        // to 0, keeping its top-left corner in view.
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    window->move(frame.topLeft());
}

} // namespace

void centreOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QRect area = workAreaPixels();
    placeFrame(window, area.center(), area);
}

void centreOver(QWidget *window, const QWidget *owner)
{
    if (!window)
        return;
    // A hidden owner counts as none, since its position would mean nothing to the user.
    if (!owner || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    placeFrame(window, owner->frameGeometry().center(), workAreaPixels());
}

void setBusy(bool busy)
{
    // Qt stacks override cursors, so a repeated call must stop here; otherwise one setBusy(false)
    // would not remove them all.
    if (busy == g_busy)
        return;
    g_busy = busy;
    // Without an application object there is no cursor to change, and only the flag is kept.
    if (!qGuiApp)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool isBusy() { return g_busy; }

} // namespace platform::Screen
