#pragma once
// Frm_bara_progres: the small window a long operation shows while it runs, one
// line naming the step (Bara_Titlu) over a Pelorin bar (Bara_Progres). It has no
// behaviour of its own; the operation sets its text and percentage and unloads it.
//
// Use:  auto *bara = Frm_bara_progres::Arata();   // loads, shows modeless, on screen
//       bara->Pas("Se initializeaza ...", 0);       // text, percent, shown at the screen's pace
//       Frm_bara_progres::Inchide();                // unload; harmless when not loaded
#include "common/Progres.h"
#include "platform/Forms.h"

#include <QString>

class QLabel;
namespace PelorinLib {
class Pelorin;
}

class Frm_bara_progres : public platform::Form, public sad_import::Progres {
    Q_OBJECT
public:
    Frm_bara_progres();

    // Loads the window when it is not loaded, shows it modeless centred on the
    // screen and lets one pass of painting run (no user input), so that it is
    // on the screen before the operation keeps the thread busy.
    static Frm_bara_progres *Arata();
    // Unloads the window; nothing happens when it is not loaded.
    static void Inchide();

    // One step, shown (the label takes the text, the bar the percentage, and
    // both are painted before this returns) when the whole number the bar
    // shows changes, when no step was shown yet since the window was shown,
    // or when Interval_Pictare_Ms have passed since the last step was shown.
    // A step that is not shown changes nothing.
    void Pas(const QString &text, double percent) override;
    // The same, with the text built only when the step is shown.
    void Pas_Numarat(const QString &prefix, long long number, double percent) override;

    // About one frame of the screen.
    static constexpr int Interval_Pictare_Ms = 16;

    QLabel *Bara_Titlu() const { return titlu_; }
    PelorinLib::Pelorin *Bara_Progres() const { return bara_; }

    // For the benchmark only: with false, the window is shown but the steps
    // leave it as it is (no text, no percentage, no repaint), so that the
    // import is measured without its display.
    static void setRepaintForBenchmark(bool repaint);

private:
    int procentDe(double percent) const;
    // Whether a step at the whole percentage `whole` is to be shown now.
    bool deArata(int whole);
    void arata(const QString &text, double percent, int whole);

    QLabel *titlu_ = nullptr;
    PelorinLib::Pelorin *bara_ = nullptr;
    int procentAratat_ = 0;   // what the bar shows; it starts at 0
    bool aratat_ = false;     // whether a step was shown since the window was made
    qint64 termen_ = 0;       // when the next step is due without the bar moving (monotonic clock, ns)
    qint64 ultimaBataie_ = 0; // the coarse clock when the monotonic one was last read
    QString text_;            // the text of a counted step, built anew in one buffer
};
