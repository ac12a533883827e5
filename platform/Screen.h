#pragma once
// Lengths of the program's windows are twips, as the forms were designed: 15
// twips to a logical pixel. The work area (the desktop without the task bar) is
// measured in twips as 32-bit integers, so a wide screen never overflows.
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;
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

// The font of a control as designed (family, size in points, bold), in the
// installed family of the same widths (mappedFontFamily): "MS Sans Serif"
// shows as FreeSans, "Arial" as Liberation Sans.
QFont designFont(const QString &family, double pointSize, bool bold = false);
// The windows' own font: MS Sans Serif 8.25 pt, the default of every window and
// control that names no other.
QFont formFont();
// Makes formFont() the application's font and lets a font asked for by its
// designed name anywhere (also in the controls' libraries) find its mapped
// family. Call once the application object exists.
void applyFormFont();

// A label whose caption does not fit it in the installed font grows to the
// right and downward as far as the caption needs, but never beyond this width
// and height in twips: the space that the window leaves free beside it.
void growToText(QLabel *label, double maxWidthTwips, double maxHeightTwips);

// Centres a window on the work area of the screen.
void centreOnScreen(QWidget *window);
// Centres a window over another one (the main window), kept inside the work
// area; on the screen when there is no such window.
void centreOver(QWidget *window, const QWidget *owner);

// The hourglass over every window of the program; calls do not nest, the
// second setBusy(true) changes nothing and one setBusy(false) restores.
void setBusy(bool busy);
bool isBusy();

} // namespace platform::Screen
