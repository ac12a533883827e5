#pragma once
// A scripted answerer for the dialog seam: every request is recorded, answers
// come from a queue, and a dialog nobody expected fails the running test.
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

class ScriptedDialogs : public platform::DialogAnswerer {
public:
    using Kind = platform::DialogRequest::Kind;

    // Queue answers, in the order the dialogs will come. An expected text that
    // differs from the shown one fails the test (the answer is given all the same).
    ScriptedDialogs &expectMessage(const QString &text, platform::MsgResult answer = platform::MsgResult::Ok);
    ScriptedDialogs &answerMessage(platform::MsgResult answer = platform::MsgResult::Ok);   // any text
    ScriptedDialogs &answerFileOpen(const QString &path);        // empty = cancel
    ScriptedDialogs &answerFolder(const QString &path);          // empty = cancel
    ScriptedDialogs &answerPrintToPdf(const QString &pdfFile);    // accepted, printer set to PDF
    ScriptedDialogs &cancelPrint();

    // What was asked, in order.
    const std::vector<platform::DialogRequest> &requests() const { return requests_; }
    QStringList messageTexts() const;     // texts of the message boxes only
    std::size_t pendingAnswers() const { return queue_.size(); }
    void clear();

    platform::DialogAnswer answer(const platform::DialogRequest &request) override;

private:
    struct Scripted {
        Kind kind;
        std::optional<QString> text;
        platform::DialogAnswer answer;
    };
    std::deque<Scripted> queue_;
    std::vector<platform::DialogRequest> requests_;
};

// Installs a ScriptedDialogs for its lifetime and restores the previous answerer.
// An answer still queued at the end fails the test: that dialog never came.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScopedScriptedDialogs(const ScopedScriptedDialogs &) = delete;
    ScopedScriptedDialogs &operator=(const ScopedScriptedDialogs &) = delete;

    ScriptedDialogs &operator*() { return *dialogs_; }
    ScriptedDialogs *operator->() { return dialogs_.get(); }
    // Leave queued answers unchecked at the end (a test that stops early on purpose).
    void allowUnusedAnswers() { checkUnused_ = false; }

private:
    std::shared_ptr<ScriptedDialogs> dialogs_;
    std::shared_ptr<platform::DialogAnswerer> previous_;
    bool checkUnused_ = true;
};

} // namespace testsupport
