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
    QString text;        // message text, the file dialog's filter, or the printer the
                         // print dialog opens on
    QString title;       // message boxes: "Corvane" when the caller gives none;
                         // print dialog: the document's name
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString initialPath; // file and folder dialogs; print dialog: the folder proposed
                         // for a PDF file
    QString pdfFile;     // print dialog: the PDF file it opens on instead of a printer
};

struct DialogAnswer {
    MsgResult button = MsgResult::Ok;
    QString path;            // chosen file or folder; empty = cancelled
    bool accepted = true;    // print dialog: false = cancelled; true alone prints where
                             // the dialog opened (DialogRequest's text or pdfFile)
    QString pdfOutputFile;   // print dialog: print to this PDF file instead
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
// Within a run the dialog opens where the last accepted one went: on its
// printer (while the system still lists it), or on a PDF file named after the
// document in the folder of the last PDF file; the request says which, and
// carries that folder as initialPath (empty before the first PDF file).
// The paper and orientation the printer holds stand unless the user confirms
// others under the dialog's printer properties, which open on that paper where
// the printer offers it (a queue's own preselected paper never replaces it).
bool printDialog(QPrinter &printer);
// Tests: a run that has printed nothing yet.
void forgetPrintChoicesForTests();

// Installs an answerer (nullptr restores the real dialogs). Returns the previous one.
std::shared_ptr<DialogAnswerer> setAnswerer(std::shared_ptr<DialogAnswerer> answerer);
// The installed answerer, or nullptr when the real dialogs are shown.
std::shared_ptr<DialogAnswerer> answerer();

// A message text as a box shows it: CR LF and a lone CR become line breaks.
QString displayText(const QString &text);

} // namespace Dialogs
} // namespace platform
