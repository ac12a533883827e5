#include "platform/Dialogs.h"

#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

std::shared_ptr<DialogAnswerer> g_answerer;

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The first button of a box is its default one, as on the platform.
QMessageBox::StandardButton firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return QMessageBox::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return QMessageBox::Yes;
    case MsgButtons::RetryCancel: return QMessageBox::Retry;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

// The words the program's users know from every other box: the platform's
// theme would give its own, and in English.
void nameButtons(QMessageBox &box)
{
    static const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } names[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Anulare"},   {QMessageBox::Yes, "Da"},
        {QMessageBox::No, "Nu"},          {QMessageBox::Retry, "Reincercare"}, {QMessageBox::Abort, "Abandon"},
        {QMessageBox::Ignore, "Ignorare"},
    };
    for (const auto &n : names)
        if (QAbstractButton *b = box.button(n.button))
            b->setText(QString::fromLatin1(n.text));
}

MsgResult resultOf(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: break;
    }
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

// A "Description|pattern|Description|pattern|" filter in Qt's own form.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            out.append(description);   // the patterns are already written in it
        else
            out.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return out.join(QStringLiteral(";;"));
}

// The file list's type column: the desktop's descriptions of file types come
// in the desktop's language, these in the program's ("Fisier PDF").
class TipuriDeFisiere : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir() || info.isRoot())
            return QFileIconProvider::type(info);
        const QString suffix = info.suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("Fisier") : QStringLiteral("Fisier ") + suffix;
    }
};

} // namespace

namespace Dialogs {

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Message;
    request.text = text;
    request.title = title.isEmpty() ? kAppTitle : title;
    request.icon = icon;
    request.buttons = buttons;
    if (g_answerer)
        return g_answerer->answer(request).button;

    QMessageBox box(qtIcon(icon), request.title, displayText(text), qtButtons(buttons), dialogParent());
    box.setObjectName(QStringLiteral("MsgBox"));
    // The text is shown exactly as given, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(firstButton(buttons));
    nameButtons(box);
    return resultOf(box.exec(), buttons);
}

QString fileOpen(const QString &title, const QString &filter, const QString &initialDir)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::FileOpen;
    request.text = filter;
    request.title = title;
    request.initialPath = initialDir;
    if (g_answerer)
        return g_answerer->answer(request).path;
    // Qt's own dialog, not the desktop's: it speaks the program's language
    // whatever language the desktop was set up in.
    TipuriDeFisiere tipuri;   // outlives the dialog, whose file list asks it from its own thread
    QFileDialog dialog(dialogParent(), title, fromWindowsPath(initialDir), qtFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setIconProvider(&tipuri);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString chooseFolder(const QString &title, const QString &initialDir)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::FolderChoice;
    request.title = title;
    request.initialPath = initialDir;
    if (g_answerer)
        return g_answerer->answer(request).path;
    return QFileDialog::getExistingDirectory(dialogParent(), title, fromWindowsPath(initialDir),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

namespace {

// The folder of the last PDF file printed to in this run: a print of the whole
// DVV asks twice, and the second dialog proposes where the first went.
QString g_pdfFolder;

void rememberPdfFolder(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        g_pdfFolder = QFileInfo(printer.outputFileName()).absolutePath();
}

// The file the dialog proposes when the user prints to a file: the document's
// name in the folder last chosen. Only the proposal changes; the printer chosen
// in the dialog stays the system's default.
void proposePdfFile(QPrintDialog &dialog, const QPrinter &printer)
{
    if (g_pdfFolder.isEmpty() || !printer.outputFileName().isEmpty())
        return;
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"))) {
        const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
        file->setText(QDir(g_pdfFolder).filePath(name + QStringLiteral(".pdf")));
    }
}

} // namespace

bool printDialog(QPrinter &printer)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Print;
    request.text = printer.printerName();
    request.title = printer.docName();
    request.initialPath = g_pdfFolder;
    if (g_answerer) {
        const DialogAnswer a = g_answerer->answer(request);
        if (!a.accepted)
            return false;
        if (!a.pdfOutputFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(a.pdfOutputFile);
        }
        rememberPdfFolder(printer);
        return true;
    }
    QPrintDialog dialog(&printer, dialogParent());
    proposePdfFile(dialog, printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rememberPdfFolder(printer);
    return true;
}

void forgetPdfFolderForTests() { g_pdfFolder.clear(); }

std::shared_ptr<DialogAnswerer> setAnswerer(std::shared_ptr<DialogAnswerer> answerer)
{
    std::shared_ptr<DialogAnswerer> previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

std::shared_ptr<DialogAnswerer> answerer() { return g_answerer; }

} // namespace Dialogs
} // namespace platform
