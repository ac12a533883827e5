#pragma once
// Every modal exchange with the user goes through this one seam, so that tests
// can answer from a script and record what was asked.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct DialogRequest {
    enum class Kind { Message, FileOpen, FolderChoice, Print } kind = Kind::Message;
    QString text;        // message text, the file dialog's filter, or the printer's name
    QString title;       // message boxes: "Corvane" when the caller gives none;
                         // print dialog: the document's name
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString initialPath; // file and folder dialogs; print dialog: the folder proposed
                         // for a PDF file
};

struct DialogAnswer {
    MsgResult button = MsgResult::Ok;
    QString path;            // chosen file or folder; empty = cancelled
    bool accepted = true;    // print dialog: false = cancelled
    QString pdfOutputFile;   // print dialog: print to this PDF instead of a printer
};

// Tests install one of these; the real one shows Qt dialogs.
class DialogAnswerer {
public:
    virtual ~DialogAnswerer() = default;
    virtual DialogAnswer answer(const DialogRequest &request) = 0;
};

namespace Dialogs {

inline const QString kAppTitle = QStringLiteral("Corvane");

MsgResult msgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString &title = QString());
// Returns the chosen file, or an empty text when cancelled.
QString fileOpen(const QString &title, const QString &filter, const QString &initialDir);
// Returns the chosen folder, or an empty text when cancelled.
QString chooseFolder(const QString &title, const QString &initialDir);
// Shows the print dialog for this printer; false when cancelled. The scripted
// answerer may direct the output to a PDF file.
// The dialog's request carries, as initialPath, the folder of the PDF file
// last printed to in this run (empty before the first).
bool printDialog(QPrinter &printer);
// Tests: a run that has printed to no PDF file yet.
void forgetPdfFolderForTests();

// Installs an answerer (nullptr restores the real dialogs). Returns the previous one.
std::shared_ptr<DialogAnswerer> setAnswerer(std::shared_ptr<DialogAnswerer> answerer);
// The installed answerer, or nullptr when the real dialogs are shown.
std::shared_ptr<DialogAnswerer> answerer();

// A message text as a box shows it: CR LF and a lone CR become line breaks.
QString displayText(const QString &text);

} // namespace Dialogs
} // namespace platform
