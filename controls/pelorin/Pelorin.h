#pragma once
// Pelorin: a horizontal progress bar. The fill grows from the left edge; the
// percentage is written in the middle, in the background colour where it lies
// over the fill and in the fill colour where it lies over the background.
//
// Colours are the platform's colour values: 0x00BBGGRR, or, with the high bit
// set, a system colour whose number is in the low byte (taken from the
// widget's palette).
#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#if defined(Pelorin_EXPORTS)
#define PELORIN_EXPORT Q_DECL_EXPORT
#else
#define PELORIN_EXPORT Q_DECL_IMPORT
#endif

class QPalette;

namespace PelorinLib {

// "1.0.2"
PELORIN_EXPORT QString libraryVersion();

class PELORIN_EXPORT Pelorin : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int FontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(int Percent READ percent WRITE setPercent)
    Q_PROPERTY(quint32 ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColor READ backColor WRITE setBackColor)

public:
    static constexpr quint32 kDefaultBackColor = 0x8000000Fu;  // button face
    static constexpr quint32 kDefaultForeColor = 0x80000002u;  // active title bar
    static constexpr int kDefaultFontSize = 9;

    // A bar as first placed: 3330 x 375 twips, 0%, the default colours.
    explicit Pelorin(QWidget *parent = nullptr);
    // The same, then the window's saved settings are read (readProperties).
    explicit Pelorin(const QVariantMap &properties, QWidget *parent = nullptr);

    // The window's saved settings, by name, each through its setter:
    // "BackColor", "ForeColor", "FontSize" (capped at 18), "Percent" (capped
    // at 100); a missing name takes the default.
    void readProperties(const QVariantMap &properties);
    // The settings to save, leaving out those equal to their default.
    QVariantMap writeProperties() const;

    // The readers refresh some inner colours as they read (the fill takes the
    // fill colour, and so on); reading FontSize raises a size below 9 to 9 and
    // lays the text out again. They are not const for that reason.
    int fontSize();
    // Above 18 is kept as 18; nothing is redrawn until the next paint.
    void setFontSize(int size);
    int percent();
    // value is the host's number, rounded half to even here as the platform
    // converts it for a byte argument, then held within 0 to 100. The bar is
    // painted before this returns: the long operations let no events run.
    void setPercent(double value);
    quint32 foreColor();
    void setForeColor(quint32 color);   // repaints at once
    quint32 backColor();
    void setBackColor(quint32 color);   // repaints at once

    // "About Pelorin": "Pelorin v1.0.2", CR LF, the credit line.
    void About();

    // What the bar shows, for the host's tests and for assistive tools.
    QString statusText() const { return caption_; }
    int fillWidth() const { return fillWidth_; }

    // A platform colour value as a colour, system colours from palette.
    static QColor toColor(quint32 oleColor, const QPalette &palette);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QFont statusFont() const;
    QSize statusSize() const;

    // Stored members.
    quint32 backColor_ = kDefaultBackColor;
    quint32 foreColor_ = kDefaultForeColor;
    int percent_ = 0;
    int fontSize_ = kDefaultFontSize;

    // The inner parts as the bar draws them: the background, the fill over it
    // and the percentage text at a place fixed by the last layout.
    quint32 backgroundColor_ = kDefaultBackColor;
    quint32 fillColor_ = kDefaultBackColor;
    quint32 textOverBackground_ = kDefaultForeColor;
    quint32 textOverFill_ = kDefaultBackColor;
    int fillWidth_ = 0;
    QString caption_ = QStringLiteral("0%");
    double captionPointSize_ = 8.25;
    QPoint captionPos_;
};

} // namespace PelorinLib
