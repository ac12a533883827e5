#pragma once
// What a long operation tells about its progress: one step text and a
// percentage at a time. The progress window implements it; the benchmark and
// the fuzz target pass their own (or none), so the import runs the same code
// everywhere.
#include <QString>

namespace sad_import {

class Progres {
public:
    virtual ~Progres() = default;
    // The step now running: its text as the user reads it, and the percentage
    // done (0 to 100, a fraction passed unrounded).
    virtual void Pas(const QString &text, double percent) = 0;
    // A counted step, whose text is `prefix` followed directly by `number`
    // ("Se citesc datele .......... 12"). An operation reports one for every
    // line it reads, far more than a window can show; a window that shows only
    // some of them builds the text only for those. Here the text is built and
    // goes to Pas.
    virtual void Pas_Numarat(const QString &prefix, long long number, double percent)
    {
        Pas(prefix + QString::number(number), percent);
    }
};

} // namespace sad_import
