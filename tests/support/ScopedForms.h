#pragma once
// Gives a test an empty window collection and catches the end of the program,
// so that a main window's unloading is observed instead of ending the test run.
#include "platform/Forms.h"

namespace testsupport {

class ScopedForms {
public:
    ScopedForms()
    {
        platform::Forms::resetForTests();
        platform::Forms::setProgramEndHandler([this] { ++programEnds_; });
    }
    ~ScopedForms() { platform::Forms::resetForTests(); }
    ScopedForms(const ScopedForms &) = delete;
    ScopedForms &operator=(const ScopedForms &) = delete;

    // How often the program was ended (0 or 1).
    int programEnds() const { return programEnds_; }

private:
    int programEnds_ = 0;
};

} // namespace testsupport
