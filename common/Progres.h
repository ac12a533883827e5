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
};

} // namespace sad_import
