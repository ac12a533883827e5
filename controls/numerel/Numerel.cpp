#include "numerel/Numerel.h"

#include "ControlDialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace NumerelLib {

QString libraryVersion() { return QStringLiteral("1.0.1"); }

namespace {

// Lengths of the control are kept in twips, as its window describes them.
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

constexpr int kButtonWidth = 255;
constexpr int kButtonHeight = 195;
constexpr int kBoxHeight = 320;
constexpr int kBoxTop = 20;
constexpr int kButtonColumn = 300;
constexpr int kDownTop = 180;

const QString kMaxTitle = QStringLiteral("Maxim");
const QString kMinTitle = QStringLiteral("Minim");
const QString kMaxText = QStringLiteral("Valoare maxima posibila: ");
const QString kMinText = QStringLiteral("Valoare minima posibila: ");

QString decimalSeparator()
{
    // The default locale, so that the host (and a test) decides which one the
    // user has; the controls know nothing of the program's own locale seam.
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QStringLiteral(".") : sep;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One number as read: sign, whole digits, decimals, exponent.
struct NumberParts {
    bool negative = false;
    QString whole;
    QString decimals;
    QString exponent;   // with its sign, may be empty
    qsizetype end = 0;  // index after the last character used
    bool hasDigits() const { return !whole.isEmpty() || !decimals.isEmpty(); }
};

NumberParts scanNumber(const QString &s, const QString &sep)
{
    NumberParts n;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        n.negative = s[i] == QLatin1Char('-');
        ++i;
    }
    while (i < s.size() && isDigit(s[i]))
        n.whole += s[i++];
    if (s.mid(i, sep.size()) == sep) {
        qsizetype j = i + sep.size();
        QString decimals;
        while (j < s.size() && isDigit(s[j]))
            decimals += s[j++];
        // A separator that follows no digit and is followed by none is no
        // part of a number.
        if (!n.whole.isEmpty() || !decimals.isEmpty()) {
            n.decimals = decimals;
            i = j;
        }
    }
    if (!n.hasDigits()) {
        n.end = 0;
        return n;
    }
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exponent;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += s[j++];
        const qsizetype digitsFrom = j;
        while (j < s.size() && isDigit(s[j]))
            exponent += s[j++];
        if (j > digitsFrom) {
            n.exponent = exponent;
            i = j;
        }
    }
    n.end = i;
    return n;
}

std::optional<double> toDouble(const NumberParts &n)
{
    if (!n.hasDigits())
        return 0.0;
    // Built in the C convention and read by Qt's own C-locale reader: the
    // process locale (set from the environment) must not decide.
    QString c = n.negative ? QStringLiteral("-") : QString();
    c += n.whole.isEmpty() ? QStringLiteral("0") : n.whole;
    c += QLatin1Char('.');
    c += n.decimals.isEmpty() ? QStringLiteral("0") : n.decimals;
    if (!n.exponent.isEmpty())
        c += QLatin1Char('e') + n.exponent;
    bool ok = false;
    const double value = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QPixmap triangle(bool pointsUp)
{
    QPixmap pixmap(15, 6);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    for (int row = 0; row < 6; ++row) {
        // Widest row 11 pixels, narrowing by one pixel a side towards the tip.
        const int half = pointsUp ? row : 5 - row;
        p.fillRect(7 - half, row, 2 * half + 1, 1, Qt::black);
    }
    return pixmap;
}

// Focus moving into a message box and back, and the focus put back into a box
// that refused to be left, must not validate the other boxes of the window.
bool g_validating = false;

// When a box refuses to be left by a click, the click must not reach what was
// clicked (a window's OK would otherwise store a text that is no number).
class SwallowNextPress : public QObject {
public:
    explicit SwallowNextPress(QObject *parent) : QObject(parent) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            deleteLater();
            qApp->removeEventFilter(this);
            return true;
        }
        return false;
    }
};

} // namespace

std::optional<double> Numerel::readNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    return toDouble(scanNumber(s, decimalSeparator()));
}

bool Numerel::isNumber(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    const NumberParts n = scanNumber(s, decimalSeparator());
    return n.hasDigits() && n.end == s.size() && toDouble(n).has_value();
}

QString Numerel::numberText(double value)
{
    QString s = QString::number(value, 'g', 15);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), decimalSeparator());
    return s;
}

Numerel::Numerel(QWidget *parent) : QWidget(parent)
{
    casuta_ = new QLineEdit(this);
    casuta_->setObjectName(QStringLiteral("Casuta"));
    cmdSus_ = new QToolButton(this);
    cmdSus_->setObjectName(QStringLiteral("CmdSus"));
    cmdJos_ = new QToolButton(this);
    cmdJos_->setObjectName(QStringLiteral("CmdJos"));
    for (QToolButton *button : {cmdSus_, cmdJos_}) {
        button->setIcon(QIcon(triangle(button == cmdSus_)));
        button->setIconSize(QSize(15, 6));
        button->setFixedSize(px(kButtonWidth), px(kButtonHeight));
        // The buttons take the focus when clicked, so a box left for them is
        // validated first, as when any other control of the window is clicked.
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
    }
    cmdSus_->setAccessibleName(QStringLiteral("+"));
    cmdJos_->setAccessibleName(QStringLiteral("-"));
    setFocusProxy(casuta_);
    casuta_->installEventFilter(this);

    connect(cmdSus_, &QToolButton::clicked, this, &Numerel::up);
    connect(cmdJos_, &QToolButton::clicked, this, &Numerel::down);
    connect(casuta_, &QLineEdit::textChanged, this, [this](const QString &now) {
        // The margins editor's two boxes write each other: only a real change
        // may be told, or they would never stop.
        if (now == lastText_)
            return;
        lastText_ = now;
        emit Change();
    });

    resize(px(1905), px(555));
    layoutParts();
}

Numerel::Numerel(const QVariantMap &properties, QWidget *parent) : Numerel(parent)
{
    readProperties(properties);
}

Numerel::~Numerel()
{
    // The inner parts outlive this object by a moment (the base class deletes
    // them); their last focus and text events must not reach us.
    casuta_->removeEventFilter(this);
    cmdSus_->removeEventFilter(this);
    cmdJos_->removeEventFilter(this);
    casuta_->disconnect(this);
}

void Numerel::readProperties(const QVariantMap &properties)
{
    interval_ = properties.value(QStringLiteral("Interval"), 1.0).toDouble();
    valMax_ = properties.value(QStringLiteral("ValMax"), 0).toInt();
    valMin_ = properties.value(QStringLiteral("ValMin"), 0).toInt();
    editabilManual_ = properties.value(QStringLiteral("EditabilManual"), false).toBool();
    storedText_ = properties.value(QStringLiteral("Text"), QStringLiteral("Text")).toString();
    casuta_->setEnabled(true);
    casuta_->setReadOnly(!editabilManual_);
}

QVariantMap Numerel::writeProperties() const
{
    QVariantMap bag;
    if (interval_ != 1.0)
        bag.insert(QStringLiteral("Interval"), interval_);
    if (valMax_ != 0)
        bag.insert(QStringLiteral("ValMax"), valMax_);
    if (valMin_ != 0)
        bag.insert(QStringLiteral("ValMin"), valMin_);
    if (editabilManual_)
        bag.insert(QStringLiteral("EditabilManual"), true);
    if (storedText_ != QLatin1String("Text"))
        bag.insert(QStringLiteral("Text"), storedText_);
    return bag;
}

QString Numerel::value() const { return casuta_->text(); }

QString Numerel::text() const { return casuta_->text(); }

void Numerel::setText(const QString &text)
{
    storedText_ = text;
    showBoxText(text);
}

void Numerel::showBoxText(const QString &text)
{
    if (casuta_->text() != text)
        casuta_->setText(text);
}

void Numerel::up()
{
    const std::optional<double> current = readNumber(casuta_->text());
    if (!current)
        return;
    // The limit is tested on the sum as it is, before it is shown with 15
    // digits: 2.9 + 0.1 may show 3 and still be refused one step later.
    const double v = *current + interval_;
    if (!(v > valMax_)) {
        showBoxText(numberText(v));
        casuta_->setFocus(Qt::OtherFocusReason);
        casuta_->selectAll();
    } else {
        ControlDialogs::message(this, kMaxText + QString::number(valMax_), kMaxTitle,
                                ControlDialogs::Icon::Critical);
        showBoxText(QString::number(valMax_));
        casuta_->setFocus(Qt::OtherFocusReason);
    }
}

void Numerel::down()
{
    const std::optional<double> current = readNumber(casuta_->text());
    if (!current)
        return;
    const double v = *current - interval_;
    if (!(v < valMin_)) {
        showBoxText(numberText(v));
        casuta_->setFocus(Qt::OtherFocusReason);
        casuta_->selectAll();
    } else {
        ControlDialogs::message(this, kMinText + QString::number(valMin_), kMinTitle,
                                ControlDialogs::Icon::Critical);
        showBoxText(QString::number(valMin_));
        casuta_->setFocus(Qt::OtherFocusReason);
    }
}

bool Numerel::validateOnLeave(bool &messageShown)
{
    messageShown = false;
    const QString text = casuta_->text();
    if (text.isEmpty())
        return false;
    bool stay = false;
    if (!isNumber(text)) {
        ControlDialogs::message(this, QStringLiteral("Nu puteti introduce decit cifre"),
                                QStringLiteral("Eroare"), ControlDialogs::Icon::Critical);
        messageShown = true;
        stay = true;
    }
    // The limits hold for a typed number only; a locked box is limited by its
    // buttons. A text that is no number is still limited by what it starts with.
    if (editabilManual_) {
        const std::optional<double> v = readNumber(casuta_->text());
        if (v && *v > valMax_) {
            ControlDialogs::message(this, kMaxText + QString::number(valMax_), kMaxTitle,
                                    ControlDialogs::Icon::Critical);
            messageShown = true;
            showBoxText(QString::number(valMax_));
        }
        const std::optional<double> again = readNumber(casuta_->text());
        if (again && *again < valMin_) {
            ControlDialogs::message(this, kMinText + QString::number(valMin_), kMinTitle,
                                    ControlDialogs::Icon::Critical);
            messageShown = true;
            showBoxText(QString::number(valMin_));
        }
    }
    return stay;
}

bool Numerel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == casuta_) {
        if (event->type() == QEvent::FocusIn) {
            boxHasFocus_ = true;
        } else if (event->type() == QEvent::FocusOut) {
            // Only a box that really had the focus is left; a box that was
            // given the focus and lost it in the same move never had it.
            const bool hadFocus = boxHasFocus_;
            boxHasFocus_ = false;
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            QWidget *next = QApplication::focusWidget();
            // Switching to another program, a menu or a popup does not leave
            // the box; moving to another control of the same window does.
            const bool leaves = hadFocus && !g_validating && next && next != casuta_
                                && next->window() == casuta_->window()
                                && reason != Qt::ActiveWindowFocusReason
                                && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason
                                && reason != Qt::NoFocusReason;
            if (leaves) {
                g_validating = true;
                QPointer<Numerel> self(this);
                bool messageShown = false;
                const bool stay = validateOnLeave(messageShown);
                if (self && stay)
                    casuta_->setFocus(Qt::OtherFocusReason);
                g_validating = false;
                // A click that moved the focus must not reach its target when
                // the box refused, or when a message box came between the
                // press and the release (the target would stay pressed).
                if (self && reason == Qt::MouseFocusReason && (stay || messageShown)) {
                    auto *swallow = new SwallowNextPress(qApp);
                    qApp->installEventFilter(swallow);
                    // The press is delivered right after this returns; should
                    // none come, the filter must not eat a later one.
                    QTimer::singleShot(0, swallow, [swallow] {
                        qApp->removeEventFilter(swallow);
                        swallow->deleteLater();
                    });
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Numerel::layoutParts()
{
    const int w = width();
    const int column = w - px(kButtonColumn);
    // A control narrower than the button column leaves the box no width rather
    // than a negative one.
    casuta_->setGeometry(0, px(kBoxTop), qMax(0, column), px(kBoxHeight));
    cmdSus_->move(column, 0);
    cmdJos_->move(column, px(kDownTop));
}

void Numerel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

QSize Numerel::sizeHint() const { return QSize(px(1905), px(555)); }

} // namespace NumerelLib
