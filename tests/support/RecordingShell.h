#pragma once
// Records the requests to the desktop instead of carrying them out.
#include "platform/Shell.h"

#include <memory>
#include <vector>

namespace testsupport {

class RecordingShell : public platform::ShellHandler {
public:
    bool handle(const platform::ShellRequest &request) override
    {
        requests.push_back(request);
        return result;
    }
    std::vector<platform::ShellRequest> requests;
    bool result = true;   // what every request reports
};

// Installs a RecordingShell for its lifetime and restores the previous handler.
class ScopedRecordingShell {
public:
    ScopedRecordingShell()
        : shell_(std::make_shared<RecordingShell>()), previous_(platform::Shell::setHandler(shell_)) {}
    ~ScopedRecordingShell() { platform::Shell::setHandler(previous_); }
    ScopedRecordingShell(const ScopedRecordingShell &) = delete;
    ScopedRecordingShell &operator=(const ScopedRecordingShell &) = delete;
    RecordingShell &operator*() { return *shell_; }
    RecordingShell *operator->() { return shell_.get(); }

private:
    std::shared_ptr<RecordingShell> shell_;
    std::shared_ptr<platform::ShellHandler> previous_;
};

} // namespace testsupport
