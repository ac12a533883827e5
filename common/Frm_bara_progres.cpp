#include "common/Frm_bara_progres.h"

#include "pelorin/Pelorin.h"
#include "platform/Database.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <time.h>

#include <algorithm>
#include <cmath>

namespace {

bool g_repaint = true;

// The bar shows a whole percentage, a half going to the even neighbour.
int procentIntreg(double percent)
{
    if (std::isnan(percent))
        return 0;
    // Binary rounding agrees with the bar's own except right at a half, where
    // the bar decides on the decimal form; a step per line makes the
    // difference worth having.
    const double whole = std::nearbyint(percent);
    const double rounded = std::fabs(std::fabs(percent - std::trunc(percent)) - 0.5) < 1e-9
                               ? platform::roundHalfEven(percent)
                               : whole;
    return int(std::clamp(rounded, 0.0, 100.0));
}

qint64 nanosecunde(clockid_t ceas)
{
    timespec t{};
    clock_gettime(ceas, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

#if defined(CLOCK_MONOTONIC_COARSE)
constexpr clockid_t Ceas_Grosier = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t Ceas_Grosier = CLOCK_MONOTONIC;
#endif

} // namespace

Frm_bara_progres::Frm_bara_progres() : platform::Form(QStringLiteral("Frm_bara_progres"))
{
    // A fixed dialog frame without a title bar: no caption, no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setCaption(QString());
    setClientSizeTwips(8550, 945);
    setFixedSize(size());

    titlu_ = platform::named(new QLabel(QStringLiteral("Label1"), client()), "Bara_Titlu");
    platform::Screen::setGeometryTwips(titlu_, 120, 120, 8175, 255);
    // The step texts are shown as they are, never read as markup.
    titlu_->setTextFormat(Qt::PlainText);
    titlu_->setFont(platform::Screen::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette pal = titlu_->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    titlu_->setPalette(pal);

    const QVariantMap design{
        {QStringLiteral("BackColor"), quint32(0x00E0E0E0)},
        {QStringLiteral("ForeColor"), quint32(0x00000000)},
    };
    bara_ = platform::named(new PelorinLib::Pelorin(design, client()), "Bara_Progres");
    platform::Screen::setGeometryTwips(bara_, 120, 480, 8295, 255);
    platform::setAccessibleFromText(bara_, QStringLiteral("Progres"));
}

namespace {

void centreaza(QWidget *w)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
    }
}

} // namespace

Frm_bara_progres *Frm_bara_progres::Arata()
{
    Frm_bara_progres *w = platform::Forms::get<Frm_bara_progres>();
    const bool shown = w->isVisible();
    if (!shown)
        centreaza(w);
    w->showModeless();
    // The frame's size is known only once the window is on the screen.
    if (!shown)
        centreaza(w);
    // One pass so that the window is on the screen before the operation keeps
    // the thread busy; a click in that pass must not start anything else.
    platform::processEventsExcludingInput();
    return w;
}

void Frm_bara_progres::Inchide()
{
    if (Frm_bara_progres *w = platform::Forms::find<Frm_bara_progres>())
        platform::Forms::unload(w);
}

// A text of a million short lines has a step for each, far more than the
// screen can show: painting every one kept the user waiting half a minute. So
// a step is shown when the bar moves, and otherwise once a frame of the screen
// has passed since the last one was shown; the label always holds the text
// that is on the screen.
//
// Whether a frame has passed is asked at every step, and an import has a step
// for every line of its file: reading the monotonic clock each time (about
// 20 ns) would cost more than the rest of the step. The coarse clock costs a
// few ns; it tells the time of the system's last tick, never later than the
// monotonic clock. So a step is due at once when the coarse clock has reached
// the frame's end, and the monotonic clock is read only on the first step
// after each tick: a frame's end is seen at most a tick late, and a step that
// comes after a pause sees it exactly.
bool Frm_bara_progres::deArata(int whole)
{
    if (whole != procentAratat_ || !aratat_)
        return true;
    const qint64 grosier = nanosecunde(Ceas_Grosier);
    if (grosier >= termen_)
        return true;
    if (grosier == ultimaBataie_)
        return false;
    ultimaBataie_ = grosier;
    return nanosecunde(CLOCK_MONOTONIC) >= termen_;
}

void Frm_bara_progres::arata(const QString &text, double percent, int whole)
{
    titlu_->setText(text);
    if (whole != procentAratat_) {
        procentAratat_ = whole;
        // The bar's own repaint paints the label's new text with it.
        bara_->setPercent(percent);
    } else {
        titlu_->repaint();
    }
    aratat_ = true;
    termen_ = nanosecunde(CLOCK_MONOTONIC) + qint64(Interval_Pictare_Ms) * 1000000;
    ultimaBataie_ = nanosecunde(Ceas_Grosier);
}

// The whole percentage of a step; a step near the one shown is known without
// rounding (nothing within 0.49 of a whole number rounds elsewhere).
int Frm_bara_progres::procentDe(double percent) const
{
    return std::fabs(percent - procentAratat_) < 0.49 ? procentAratat_ : procentIntreg(percent);
}

void Frm_bara_progres::Pas(const QString &text, double percent)
{
    if (!g_repaint)
        return;
    const int whole = procentDe(percent);
    if (deArata(whole))
        arata(text, percent, whole);
}

void Frm_bara_progres::Pas_Numarat(const QString &prefix, long long number, double percent)
{
    if (!g_repaint)
        return;
    const int whole = procentDe(percent);
    if (!deArata(whole))
        return;
    text_ = prefix;
    text_ += QString::number(number);
    arata(text_, percent, whole);
}

void Frm_bara_progres::setRepaintForBenchmark(bool repaint) { g_repaint = repaint; }
