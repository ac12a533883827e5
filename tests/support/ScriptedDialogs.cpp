/*
 * Plays the user for the dialogs a test brings up, from answers queued beforehand. The queueing
 * calls each append one entry that names the kind of dialog it is for, and answer() takes entries
 * strictly from the front, so the script must follow the order in which the dialogs come.
 * Mismatches are reported with ADD_FAILURE, which does not leave the function, so the calling code
 * still gets an answer it can go on with. ScopedScriptedDialogs puts such a queue in place and
 * checks at its end that it was used up.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

using platform::DialogAnswer;
using platform::DialogRequest;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

const char *kindName(DialogRequest::Kind k)
{
    switch (k) {
    case DialogRequest::Kind::Message: return "message box";
    case DialogRequest::Kind::FileOpen: return "file-open dialog";
    case DialogRequest::Kind::FolderChoice: return "folder choice";
    case DialogRequest::Kind::Print: return "print dialog";
    }
    return "dialog";
}

// True when a box with these buttons could return r: Yes on an OkCancel box gives false, so a
// script cannot choose what no user could press.
bool offers(MsgButtons buttons, MsgResult r)
{
    switch (buttons) {
    case MsgButtons::Ok: return r == MsgResult::Ok;
    case MsgButtons::OkCancel: return r == MsgResult::Ok || r == MsgResult::Cancel;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::YesNoCancel: return r == MsgResult::Yes || r == MsgResult::No || r == MsgResult::Cancel;
    case MsgButtons::RetryCancel: return r == MsgResult::Retry || r == MsgResult::Cancel;
    case MsgButtons::AbortRetryIgnore: return r == MsgResult::Abort || r == MsgResult::Retry || r == MsgResult::Ignore;
    }
    return false;
}

// What a user who wants out presses: Cancel where there is one, else No, else
// the only button.
DialogAnswer refusal(const DialogRequest &request)
{
    DialogAnswer a;
    a.accepted = false;
    switch (request.buttons) {
    case MsgButtons::Ok: a.button = MsgResult::Ok; break;
    case MsgButtons::YesNo: a.button = MsgResult::No; break;
    // This set has neither Cancel nor No, so Abort stands for leaving.
    case MsgButtons::AbortRetryIgnore: a.button = MsgResult::Abort; break;
    default: a.button = MsgResult::Cancel; break;
    }
    return a;
}

std::string describe(const DialogRequest &r)
{
    return std::string(kindName(r.kind)) + " titled \"" + r.title.toStdString() + "\" with text \""
        + r.text.toStdString() + "\"";
}

} // namespace

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &text, MsgResult answer)
{
    DialogAnswer a;
    a.button = answer;
    queue_.push_back({Kind::Message, text, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerMessage(MsgResult answer)
{
    DialogAnswer a;
    a.button = answer;
    // Without a text, answer() skips the comparison.
    queue_.push_back({Kind::Message, std::nullopt, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerFileOpen(const QString &path)
{
    DialogAnswer a;
    a.path = path;
    a.accepted = !path.isEmpty();
    a.button = path.isEmpty() ? MsgResult::Cancel : MsgResult::Ok;
    queue_.push_back({Kind::FileOpen, std::nullopt, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerFolder(const QString &path)
{
    DialogAnswer a;
    a.path = path;
    a.accepted = !path.isEmpty();
    a.button = path.isEmpty() ? MsgResult::Cancel : MsgResult::Ok;
    queue_.push_back({Kind::FolderChoice, std::nullopt, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerPrintToPdf(const QString &pdfFile)
{
    // The button keeps its default: answer() checks buttons for message boxes only.
    DialogAnswer a;
    a.accepted = true;
    a.pdfOutputFile = pdfFile;
    queue_.push_back({Kind::Print, std::nullopt, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelPrint()
{
    DialogAnswer a;
    a.accepted = false;
    a.button = MsgResult::Cancel;
    queue_.push_back({Kind::Print, std::nullopt, a});
    return *this;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const DialogRequest &r : requests_)
        if (r.kind == Kind::Message)
            texts.append(r.text);
    return texts;
}

// Forgets the recorded requests too, and leaves pendingAnswers() at 0, so entries dropped here are
// not reported as unused.
void ScriptedDialogs::clear()
{
    queue_.clear();
    requests_.clear();
}

DialogAnswer ScriptedDialogs::answer(const DialogRequest &request)
{
    // Recorded before any check, so an unexpected dialog also appears in requests().
    requests_.push_back(request);
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << describe(request);
        return refusal(request);
    }
    const Scripted next = queue_.front();
    // The entry is used up even when its kind turns out wrong. With FileOpen and Message queued, a
    // message box that comes first is refused and consumes the FileOpen entry; a second message
    // box then gets the Message answer.
    queue_.pop_front();
    if (next.kind != request.kind) {
        ADD_FAILURE() << "expected a " << kindName(next.kind) << ", got a " << describe(request);
        return refusal(request);
    }
    if (next.text && *next.text != request.text)
        ADD_FAILURE() << "message text differs\n  expected: \"" << next.text->toStdString()
                      << "\"\n  shown:    \"" << request.text.toStdString() << "\"";
    if (request.kind == Kind::Message && !offers(request.buttons, next.answer.button)) {
        ADD_FAILURE() << "scripted answer is not a button of the " << describe(request);
        return refusal(request);
    }
    return next.answer;
}

// dialogs_ is declared before previous_, so the new answerer exists by the time setAnswerer()
// receives it.
ScopedScriptedDialogs::ScopedScriptedDialogs()
    : dialogs_(std::make_shared<ScriptedDialogs>()), previous_(platform::Dialogs::setAnswerer(dialogs_))
{
}

ScopedScriptedDialogs::~ScopedScriptedDialogs()
{
    // dialogs_ still owns the queue after the former answerer is back, so it can be counted below.
    platform::Dialogs::setAnswerer(previous_);
    if (checkUnused_ && dialogs_->pendingAnswers() > 0)
        ADD_FAILURE() << dialogs_->pendingAnswers() << " scripted dialog answer(s) never used";
}

} // namespace testsupport
