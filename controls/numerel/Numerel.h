#pragma once
// Numerel: a number box with an up and a down button beside it. The buttons
// step the number within two whole-number limits; a box that may be typed into
// is held within the same limits when the focus leaves it. Every change of the
// box's text is told to the host by the signal Change.
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <optional>

#if defined(Numerel_EXPORTS)
#define NUMEREL_EXPORT Q_DECL_EXPORT
#else
#define NUMEREL_EXPORT Q_DECL_IMPORT
#endif

class QLineEdit;
class QToolButton;

namespace NumerelLib {

// "1.0.1"
NUMEREL_EXPORT QString libraryVersion();

class NUMEREL_EXPORT Numerel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Value READ value)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool EditabilManual READ editabilManual WRITE setEditabilManual)
    Q_PROPERTY(int ValMin READ valMin WRITE setValMin)
    Q_PROPERTY(int ValMax READ valMax WRITE setValMax)
    Q_PROPERTY(double Interval READ interval WRITE setInterval)

public:
    // A control as first placed: numbers 0, no stored text, 1905 x 555 twips.
    explicit Numerel(QWidget *parent = nullptr);
    // The same, then the window's saved settings are read (readProperties).
    explicit Numerel(const QVariantMap &properties, QWidget *parent = nullptr);
    ~Numerel() override;

    // The window's saved settings, by name: "Interval" (1), "ValMax" (0),
    // "ValMin" (0), "EditabilManual" (false), "Text" ("Text"); a missing name
    // takes the value in brackets. The box is enabled and locked unless
    // EditabilManual; the saved text is kept but not shown until setText.
    void readProperties(const QVariantMap &properties);
    // The settings to save, leaving out those equal to their default.
    QVariantMap writeProperties() const;

    // The box's current text, as the host reads Value.
    QString value() const;
    // Text: read gives the box's current text; write keeps the text to save
    // and shows it. Writing the text already shown changes nothing and raises
    // no Change.
    QString text() const;
    void setText(const QString &text);
    // The text that writeProperties saves (last setText or readProperties).
    QString storedText() const { return storedText_; }

    // These only store the value: EditabilManual locks or unlocks the box when
    // the saved settings are read, not here.
    double interval() const { return interval_; }
    void setInterval(double interval) { interval_ = interval; }
    int valMax() const { return valMax_; }
    void setValMax(int valMax) { valMax_ = valMax; }
    int valMin() const { return valMin_; }
    void setValMin(int valMin) { valMin_ = valMin; }
    bool editabilManual() const { return editabilManual_; }
    void setEditabilManual(bool editable) { editabilManual_ = editable; }

    // The inner parts (also found by objectName: Casuta, CmdSus, CmdJos).
    QLineEdit *casuta() const { return casuta_; }
    QToolButton *cmdSus() const { return cmdSus_; }
    QToolButton *cmdJos() const { return cmdJos_; }

    // The number reading of the box, in the user's number format (QLocale()):
    // leading number with blanks, tabs and line feeds skipped; 0 when the text
    // does not begin with a number; nullopt only when the number overflows.
    static std::optional<double> readNumber(const QString &text);
    // Whether the whole text (blanks around allowed) is a number in the user's
    // number format.
    static bool isNumber(const QString &text);
    // A number as the box shows it: at most 15 significant digits, the user's
    // decimal separator, no thousands separator.
    static QString numberText(double value);

    QSize sizeHint() const override;

signals:
    // Every real change of the box's text, whoever makes it.
    void Change();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void up();
    void down();
    // Runs when the focus moves from the box to another widget of the window;
    // true when the focus must stay in the box.
    bool validateOnLeave(bool &messageShown);
    void showBoxText(const QString &text);
    void layoutParts();

    QLineEdit *casuta_ = nullptr;
    QToolButton *cmdSus_ = nullptr;
    QToolButton *cmdJos_ = nullptr;
    double interval_ = 0.0;
    int valMax_ = 0;
    int valMin_ = 0;
    bool editabilManual_ = false;
    QString storedText_;
    QString lastText_;
    bool boxHasFocus_ = false;
};

} // namespace NumerelLib
