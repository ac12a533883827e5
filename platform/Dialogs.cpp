#include "platform/Dialogs.h"

#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// Null means that the Qt dialogs are shown.
std::shared_ptr<DialogAnswerer> g_answerer;

// The modal widget comes first, so that a box raised from inside a modal dialog stacks above it.
// With no active window the result is null and the dialog opens without a parent.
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
    // Reached only by a value outside the enumeration, so the box still has a button to close it.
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

// What a window manager's title bar needs beside a title: openbox, xfwm4 and
// KWin draw the window's icon and up to three buttons (minimise, maximise,
// close), each up to 24 pixels wide with a few pixels around it, and the title
// in a bold sans face of 8 to 10 points. Qt widens a box for its title by 50
// pixels in its own font, which leaves openbox's "EROARE" as "ER...RE".
constexpr int kTitleBarButtonsRoom = 4 * (24 + 8);

QFont titleBarFont()
{
    QFont font(QStringLiteral("Sans"), 10);
    font.setBold(true);
    return font;
}

// Qt sizes a box to its layout whenever the layout changes: the row of buttons,
// which spans the box, holds the width that the title needs.
void widenForTitle(QMessageBox &box)
{
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (!buttons || !box.layout())
        return;
    int needed = QFontMetrics(titleBarFont()).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsRoom;
    if (const QScreen *screen = box.screen())
        needed = std::min(needed, screen->availableGeometry().width());
    const QMargins around = box.layout()->contentsMargins() + box.contentsMargins();
    buttons->setMinimumWidth(needed - around.left() - around.right());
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
    // Any other code counts as Cancel, even for a set without a Cancel button such as YesNo; only
    // a lone Ok box reports Ok.
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

// A "Description|pattern|Description|pattern|" filter in Qt's own form.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the pieces in pairs and ignores an unpaired last one, such as the empty piece after a
    // closing bar. "Text|*.txt;*.csv|All (*.*)|*.*|" splits into five pieces and gives "Text
    // (*.txt *.csv);;All (*.*)".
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

// Qt sizes the detail view's columns for short English texts ("mp3Folder", a
// short American date): our file types ("Fisier TXT"), the dates and, with a
// decimal comma, the sizes were cut. Once a folder is read every column is made
// as wide as its header and its texts (none is made narrower), and the dialog
// grows, within the screen, to show them all.
void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!view || !model)
        return;
    const auto fit = [&dialog, view] {
        QHeaderView *header = view->header();
        const QAbstractItemView *items = view;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int needed = std::max(header->sectionSizeHint(column), items->sizeHintForColumn(column));
            if (header->sectionSize(column) < needed)
                header->resizeSection(column, needed);
        }
        const int missing = header->length() - view->viewport()->width();
        const QScreen *screen = dialog.screen();
        if (missing <= 0 || !screen)
            return;
        const QRect area = screen->availableGeometry();
        const int frame = dialog.frameGeometry().width() - dialog.width();
        const int width = std::min(dialog.width() + missing, area.width() - frame);
        if (width <= dialog.width())
            return;
        dialog.resize(width, dialog.height());
        if (dialog.frameGeometry().right() > area.right())
            dialog.move(std::max(area.left(), area.right() - dialog.frameGeometry().width() + 1), dialog.y());
    };
    // Queued: the rows of the folder are laid out in the view first.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, fit, Qt::QueuedConnection);
}

} // namespace

namespace Dialogs {

QString displayText(const QString &text)
{
    QString t = text;
    // The pair must go first: replacing lone CRs before it would turn each CR LF into two line
    // breaks.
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
    widenForTitle(box);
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
    fitColumns(dialog);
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
    QFileDialog dialog(dialogParent(), title, fromWindowsPath(initialDir));
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    fitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

namespace {

// What the last print dialog of this run was accepted with: a print of the
// whole DVV asks twice, and the second dialog opens where the first went.
QString g_pdfFolder;     // the folder of the last PDF file printed to
QString g_printer;       // the last printer printed on
bool g_toPdf = false;    // the last print went to a PDF file

void rememberChoice(const QPrinter &printer)
{
    g_toPdf = printer.outputFormat() == QPrinter::PdfFormat;
    if (!g_toPdf)
        g_printer = printer.printerName();
    else if (!printer.outputFileName().isEmpty())
        g_pdfFolder = QFileInfo(printer.outputFileName()).absolutePath();
}

// The document's name in the folder last printed to.
QString proposedPdfFile(const QPrinter &printer)
{
    const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
    return QDir(g_pdfFolder).filePath(name + QStringLiteral(".pdf"));
}

// A driver without custom sizes refuses margins inside its unprintable border
// whole; the paper and orientation still stand.
void applyPage(QPrinter &printer, const QPageLayout &page)
{
    if (!printer.setPageLayout(page)) {
        printer.setPageSize(page.pageSize());
        printer.setPageOrientation(page.orientation());
    }
}

// Two things Qt's print dialog does not do by itself. It gives the printer
// the paper that its "Proprietati" page holds, and that page starts on the
// paper the queue preselects (a CUPS queue set to Letter comes up on Letter
// although it offers A4), not on the paper the printer was given; the page is
// made anew for each printer chosen in the dialog, and made unseen when the
// dialog is accepted without it. So each such page, until its OK is pressed,
// shows the caller's paper where the printer offers it, and a paper nobody
// confirmed there is the caller's again after the dialog. And it cannot be
// opened on a PDF file: a printer set to one comes up on the system's printer,
// so the file entry, which the dialog adds as it is shown, is chosen then.
class PrintDialogWatch : public QObject {
public:
    PrintDialogWatch(QPrintDialog &dialog, const QPageSize &paper, bool openOnPdf)
        : dialog_(dialog), paper_(paper), openOnPdf_(openOnPdf)
    {
        dialog_.installEventFilter(this);
    }

    // The user pressed OK on the paper page of the printer the dialog ended on.
    bool paperChosen() const { return !confirmed_.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dialog_) {
            if (event->type() == QEvent::ChildAdded) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            } else if (event->type() == QEvent::Show && openOnPdf_) {
                openOnPdf_ = false;
                if (auto *printers = dialog_.findChild<QComboBox *>(QStringLiteral("printers"));
                    printers && dialog_.testOption(QAbstractPrintDialog::PrintToFile))
                    printers->setCurrentIndex(printers->count() - 1);
            }
        } else if (event->type() == QEvent::Show
                   && qstrcmp(watched->metaObject()->className(), "QPrintPropertiesDialog") == 0) {
            auto *page = static_cast<QDialog *>(watched);
            if (page != page_) {
                page_ = page;
                connect(page, &QDialog::accepted, this, [this, page] { confirmed_ = page; });
            }
            if (confirmed_ != page)
                showPaper(*page);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showPaper(QDialog &page) const
    {
        auto *papers = page.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        if (!papers)
            return;
        for (int i = 0; i < papers->count(); ++i) {
            const QVariant size = papers->itemData(i);
            if (size.canConvert<QPageSize>() && qvariant_cast<QPageSize>(size).isEquivalentTo(paper_)) {
                papers->setCurrentIndex(i);
                return;
            }
        }
    }

    QPrintDialog &dialog_;
    const QPageSize paper_;
    bool openOnPdf_;
    QPointer<QDialog> page_;        // the paper page last shown
    QPointer<QDialog> confirmed_;   // the paper page whose OK was pressed
};

} // namespace

bool printDialog(QPrinter &printer)
{
    const QPageLayout callersPage = printer.pageLayout();
    const bool openOnPdf = g_toPdf && !g_pdfFolder.isEmpty();
    if (!openOnPdf && !g_printer.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat
        && printer.printerName() != g_printer && !QPrinterInfo::printerInfo(g_printer).isNull()) {
        printer.setPrinterName(g_printer);
        applyPage(printer, callersPage);
    }

    DialogRequest request;
    request.kind = DialogRequest::Kind::Print;
    request.title = printer.docName();
    request.initialPath = g_pdfFolder;
    if (openOnPdf)
        request.pdfFile = proposedPdfFile(printer);
    else
        request.text = printer.printerName();
    if (g_answerer) {
        if (openOnPdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(request.pdfFile);
        }
        const DialogAnswer a = g_answerer->answer(request);
        if (!a.accepted)
            return false;
        if (!a.pdfOutputFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(a.pdfOutputFile);
        }
        rememberChoice(printer);
        return true;
    }

    QPrintDialog dialog(&printer, dialogParent());
    PrintDialogWatch watch(dialog, callersPage.pageSize(), openOnPdf);
    if (!g_pdfFolder.isEmpty() && printer.outputFileName().isEmpty())
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(proposedPdfFile(printer));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!watch.paperChosen())
        applyPage(printer, callersPage);
    rememberChoice(printer);
    return true;
}

void forgetPrintChoicesForTests()
{
    g_pdfFolder.clear();
    g_printer.clear();
    g_toPdf = false;
}

// Ownership of the old answerer passes to the caller, who can hand it back later to restore it.
std::shared_ptr<DialogAnswerer> setAnswerer(std::shared_ptr<DialogAnswerer> answerer)
{
    std::shared_ptr<DialogAnswerer> previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

// The returned pointer shares ownership, so the answerer outlives a later replacement while the
// caller holds it.
std::shared_ptr<DialogAnswerer> answerer() { return g_answerer; }

} // namespace Dialogs
} // namespace platform
