#pragma once
// Lengths of the program's windows are twips, as the forms were designed: 15
// twips to a logical pixel. The work area (the desktop without the task bar) is
// measured in twips as 32-bit integers, so a wide screen never overflows.
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace platform::Screen {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int twipsToPixels(double twips);
inline constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Place a widget in twips, relative to its parent (a Form's client()) or, for a
// window, on the screen.
void setGeometryTwips(QWidget *widget, double left, double top, double width, double height);
void moveTwips(QWidget *widget, double left, double top);
void resizeTwips(QWidget *widget, double width, double height);
// Where a widget stands, in twips.
QRect geometryTwips(const QWidget *widget);
// A window's outer size (frame included where the window system tells it), in twips.
QSize frameSizeTwips(const QWidget *window);

// The work area of the primary screen in twips (width, height).
QSize workAreaTwips();
// Tests: pretend the work area is this many pixels; nullopt restores the screen.
void setWorkAreaPixelsForTests(std::optional<QSize> pixels);

// The hourglass over every window of the program; calls do not nest, the
// second setBusy(true) changes nothing and one setBusy(false) restores.
void setBusy(bool busy);
bool isBusy();

} // namespace platform::Screen
