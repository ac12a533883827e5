#include "pelorin/Pelorin.h"

#include "ControlDialogs.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace PelorinLib {

QString libraryVersion() { return QStringLiteral("1.0.2"); }

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

constexpr int kMaxFontSize = 18;
constexpr int kMinReadFontSize = 9;

// The platform hands a number to a byte argument rounded to the nearest whole
// number, a half to the even one (37.5 gives 38, 36.5 gives 36).
double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double rest = value - lower;
    if (rest > 0.5)
        return lower + 1.0;
    if (rest < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

QColor Pelorin::toColor(quint32 oleColor, const QPalette &palette)
{
    if (oleColor & 0x80000000u) {
        // System colours by their number; the palette stands for the user's
        // colour scheme. A number the platform does not know gives black.
        switch (oleColor & 0x00FFFFFFu) {
        case 0:  return palette.color(QPalette::Button);          // scroll bar
        case 1:  return palette.color(QPalette::Dark);            // desktop
        case 2:  return palette.color(QPalette::Active, QPalette::Highlight);   // active title bar
        case 3:  return palette.color(QPalette::Inactive, QPalette::Highlight); // inactive title bar
        case 4:  return palette.color(QPalette::Window);          // menu
        case 5:  return palette.color(QPalette::Base);            // window background
        case 6:  return palette.color(QPalette::Shadow);          // window frame
        case 7:  return palette.color(QPalette::WindowText);      // menu text
        case 8:  return palette.color(QPalette::Text);            // window text
        case 9:  return palette.color(QPalette::Active, QPalette::HighlightedText); // title text
        case 10: return palette.color(QPalette::Window);          // active border
        case 11: return palette.color(QPalette::Window);          // inactive border
        case 12: return palette.color(QPalette::Dark);            // application workspace
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 15: return palette.color(QPalette::Button);          // button face
        case 16: return palette.color(QPalette::Mid);             // button shadow
        case 17: return palette.color(QPalette::Disabled, QPalette::Text); // grey text
        case 18: return palette.color(QPalette::ButtonText);
        case 19: return palette.color(QPalette::Inactive, QPalette::HighlightedText);
        case 20: return palette.color(QPalette::Light);           // button highlight
        case 21: return palette.color(QPalette::Shadow);          // 3D dark shadow
        case 22: return palette.color(QPalette::Midlight);        // 3D light
        case 23: return palette.color(QPalette::ToolTipText);
        case 24: return palette.color(QPalette::ToolTipBase);
        case 26: return palette.color(QPalette::Link);            // hot-tracked item
        case 27: return palette.color(QPalette::Active, QPalette::Highlight);
        case 28: return palette.color(QPalette::Inactive, QPalette::Highlight);
        case 29: return palette.color(QPalette::Highlight);       // menu highlight
        case 30: return palette.color(QPalette::Window);          // menu bar
        default: return QColor(Qt::black);
        }
    }
    return QColor(int(oleColor & 0xFFu), int((oleColor >> 8) & 0xFFu), int((oleColor >> 16) & 0xFFu));
}

Pelorin::Pelorin(QWidget *parent) : QWidget(parent)
{
    // A newly placed bar takes its defaults directly, and its fill the colour
    // of the background so that no fill shows.
    fillColor_ = backgroundColor_;
    resize(px(3330), px(375));
    layoutParts();
}

Pelorin::Pelorin(const QVariantMap &properties, QWidget *parent) : Pelorin(parent)
{
    readProperties(properties);
}

void Pelorin::readProperties(const QVariantMap &properties)
{
    // Through the setters, in this order: a saved 250 per cent is shown as 100.
    setBackColor(quint32(properties.value(QStringLiteral("BackColor"), qint64(kDefaultBackColor)).toLongLong()));
    setForeColor(quint32(properties.value(QStringLiteral("ForeColor"), qint64(kDefaultForeColor)).toLongLong()));
    setFontSize(properties.value(QStringLiteral("FontSize"), kDefaultFontSize).toInt());
    setPercent(properties.value(QStringLiteral("Percent"), 0).toDouble());
}

QVariantMap Pelorin::writeProperties() const
{
    QVariantMap bag;
    if (backColor_ != kDefaultBackColor)
        bag.insert(QStringLiteral("BackColor"), backColor_);
    if (foreColor_ != kDefaultForeColor)
        bag.insert(QStringLiteral("ForeColor"), foreColor_);
    if (fontSize_ != kDefaultFontSize)
        bag.insert(QStringLiteral("FontSize"), fontSize_);
    if (percent_ != 0)
        bag.insert(QStringLiteral("Percent"), percent_);
    return bag;
}

int Pelorin::fontSize()
{
    if (fontSize_ < kMinReadFontSize)
        fontSize_ = kMinReadFontSize;
    captionPointSize_ = fontSize_;
    layoutParts();
    return fontSize_;
}

void Pelorin::setFontSize(int size)
{
    // Kept only: the text takes it at the next paint, and its place is
    // worked out again at the next layout.
    fontSize_ = std::clamp(size, 0, kMaxFontSize);
}

int Pelorin::percent()
{
    fillColor_ = percent_ != 0 ? foreColor_ : backgroundColor_;
    return percent_;
}

void Pelorin::setPercent(double value)
{
    const double rounded = std::isnan(value) ? 0.0 : roundHalfEven(value);
    const int v = int(std::clamp(rounded, 0.0, 100.0));
    percent_ = v;
    fillColor_ = v != 0 ? foreColor_ : backgroundColor_;
    caption_ = QString::number(v) + QLatin1Char('%');
    // 101, not 100: at 100 per cent a sliver stays unfilled until the bar is
    // next laid out, which then fills it whole.
    fillWidth_ = int(std::lround(v / 101.0 * width()));
    // The long operations run without letting events through: the bar must be
    // on the screen before this returns.
    repaint();
}

quint32 Pelorin::foreColor()
{
    backgroundColor_ = backColor_;
    textOverFill_ = backColor_;
    return foreColor_;
}

void Pelorin::setForeColor(quint32 color)
{
    foreColor_ = color;
    repaint();
}

quint32 Pelorin::backColor()
{
    fillColor_ = foreColor_;
    textOverBackground_ = foreColor_;
    return backColor_;
}

void Pelorin::setBackColor(quint32 color)
{
    backColor_ = color;
    repaint();
}

void Pelorin::About()
{
    ControlDialogs::message(this,
                            QStringLiteral("Pelorin v") + libraryVersion() + QStringLiteral("\r\n")
                                + QStringLiteral("by: Talvorin"),
                            QStringLiteral("About Pelorin"), ControlDialogs::Icon::None);
}

QFont Pelorin::statusFont() const
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPointSizeF(std::max(1.0, captionPointSize_));
    return font;
}

QSize Pelorin::statusSize() const
{
    // The text is exactly as large as its caption.
    const QFontMetrics metrics(statusFont(), this);
    return QSize(metrics.horizontalAdvance(caption_), metrics.height());
}

void Pelorin::layoutParts()
{
    const int w = width();
    const int h = height();
    percent();
    fillWidth_ = int(std::lround(percent_ / 100.0 * w));
    // The text is centred here only; a longer caption or another size later
    // grows from this corner until the next layout.
    const QSize text = statusSize();
    captionPos_ = QPoint(int(std::lround((w - text.width()) / 2.0)), int(std::lround((h - text.height()) / 2.0)));
    update();
}

void Pelorin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void Pelorin::paintEvent(QPaintEvent *)
{
    // Each paint first brings the parts' colours and the text size up to the
    // stored values; a bar at 0 keeps the background's previous colour as fill.
    fillColor_ = percent_ != 0 ? foreColor_ : backgroundColor_;
    textOverBackground_ = foreColor_;
    backgroundColor_ = backColor_;
    textOverFill_ = backColor_;
    captionPointSize_ = fontSize_;

    const QPalette &pal = palette();
    QPainter painter(this);
    painter.fillRect(rect(), toColor(backgroundColor_, pal));
    painter.setFont(statusFont());
    const QRect textRect(captionPos_, statusSize());
    const int flags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine;
    painter.setPen(toColor(textOverBackground_, pal));
    painter.drawText(textRect, flags, caption_);

    // The fill covers the text drawn so far and carries its own copy of it in
    // the other colour, so each half of the text contrasts with what is under it.
    const QRect fill(0, 0, fillWidth_, height());
    if (fill.isEmpty())
        return;
    painter.fillRect(fill, toColor(fillColor_, pal));
    painter.setClipRect(fill);
    painter.setPen(toColor(textOverFill_, pal));
    painter.drawText(textRect, flags, caption_);
}

QSize Pelorin::sizeHint() const { return QSize(px(3330), px(375)); }

} // namespace PelorinLib
