/*
 * Checks the program's dialogs in two ways. The Real* tests open actual Qt dialogs: a handler is
 * registered with whenShown, the blocking Dialogs:: call is made, and the handler reads the
 * widgets, then closes the dialog so that the call can return. The ScriptedAnswerer tests put a
 * queue of prepared answers in place of the user and look at the recorded requests. Between them
 * stand helpers that gather captions, measure widths and open context menus, and the caption tests
 * compare what these return with the Romanian texts expected.
 */
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "support/WhenShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMap>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QLocale>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;
using testsupport::ScopedScriptedDialogs;
using testsupport::ScriptedDialogs;

namespace {

using testsupport::whenShown;

// A copy of what the box showed, since the box itself is gone by the time the test makes its
// checks. The initial values are what a test sees if the handler never ran.
struct BoxSeen {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    // Stays empty when the box has no default button.
    QString defaultButton;
};

// Shows a real box, notes what it shows and presses `press`.
MsgResult showAndPress(const QString &text, MsgButtons b, MsgIcon i, const QString &title,
                       QMessageBox::StandardButton press, BoxSeen *seen)
{
    // Registered first because msgBox() below does not return until the box is closed. The copy
    // capture takes the pointer `seen`, not the struct, so the notes land in the caller's BoxSeen,
    // which must outlive the call.
    whenShown<QMessageBox>([=](QMessageBox *box) {
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->format = box->textFormat();
        for (QAbstractButton *button : box->buttons())
            seen->buttons << button->text();
        // The order of buttons on screen depends on the platform's style, so the texts are sorted.
        // Expected lists must therefore be written in sorted order: "Anulare" before "OK", "Da"
        // before "Nu".
        seen->buttons.sort();
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        // Must come last, as the click ends the box. `press` has to be one of the buttons that `b`
        // puts on it, because QMessageBox::button() gives null for any other.
        box->button(press)->click();
    });
    return Dialogs::msgBox(text, b, i, title);
}

} // namespace

TEST(RealMessageBox, ShowsTheExactTextWithLineBreaks)
{
    BoxSeen seen;
    // Three kinds of line break and a tag in one text. "\r\n" has to become one "\n" and not two,
    // the lone "\r" before "gata" also becomes "\n", and the "\n" stays as it is.
    const MsgResult r = showAndPress("EROARE INITIALIZARE\r\nNu exista : /x/date.mdb\rgata\n<b>nu</b>",
                                     MsgButtons::Ok, MsgIcon::Critical, "EROARE", QMessageBox::Ok, &seen);
    EXPECT_EQ(r, MsgResult::Ok);
    EXPECT_EQ(seen.text, "EROARE INITIALIZARE\nNu exista : /x/date.mdb\ngata\n<b>nu</b>");
    // With Qt::AutoText the "<b>" could make Qt take the text for rich text and hide the tags;
    // plain text shows them as typed.
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.title, "EROARE");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

TEST(RealMessageBox, ABoxWithoutTitleCarriesTheProgramTitle)
{
    BoxSeen seen;
    // The null title stands for a caller that gives none; the expected "Corvane" is then filled in
    // by msgBox().
    showAndPress("Au fost retinute noile valori", MsgButtons::Ok, MsgIcon::Information, QString(),
                 QMessageBox::Ok, &seen);
    EXPECT_EQ(seen.title, "Corvane");
    EXPECT_EQ(seen.icon, QMessageBox::Information);
}

TEST(RealMessageBox, ButtonsAndIconsMapBothWays)
{
    using SB = QMessageBox;
    // One row is one box: what the program asks for, what Qt must show, the button pressed and the
    // answer expected back. YesNo has two rows, so both of its answers are covered.
    const struct {
        MsgButtons buttons;
        MsgIcon icon;
        QMessageBox::Icon qtIcon;
        // In sorted order, as BoxSeen::buttons is compared with it directly.
        QStringList shown;
        QString defaultButton;
        // The Qt button to press, while `result` is the program's own value for it: pressing
        // SB::Retry must come back as MsgResult::Retry.
        QMessageBox::StandardButton press;
        MsgResult result;
    } cases[] = {
        {MsgButtons::Ok, MsgIcon::None, SB::NoIcon, {"OK"}, "OK", SB::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgIcon::Exclamation, SB::Warning, {"Anulare", "OK"}, "OK", SB::Cancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgIcon::Question, SB::Question, {"Da", "Nu"}, "Da", SB::No, MsgResult::No},
        {MsgButtons::YesNo, MsgIcon::Question, SB::Question, {"Da", "Nu"}, "Da", SB::Yes, MsgResult::Yes},
        {MsgButtons::YesNoCancel, MsgIcon::Question, SB::Question, {"Anulare", "Da", "Nu"}, "Da", SB::Cancel, MsgResult::Cancel},
        {MsgButtons::RetryCancel, MsgIcon::Critical, SB::Critical, {"Anulare", "Reincercare"}, "Reincercare", SB::Retry, MsgResult::Retry},
        {MsgButtons::AbortRetryIgnore, MsgIcon::Critical, SB::Critical, {"Abandon", "Ignorare", "Reincercare"}, "Abandon", SB::Ignore, MsgResult::Ignore},
    };
    for (const auto &c : cases) {
        BoxSeen seen;
        EXPECT_EQ(showAndPress("x", c.buttons, c.icon, "t", c.press, &seen), c.result);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        EXPECT_EQ(seen.icon, c.qtIcon);
    }
}

// A window manager's title bar shows the title in a bold sans face of 8 to 10
// points between the window's icon and its buttons (minimise, maximise,
// close): the measure is the title in bold 10 pt and room for four of them,
// 24 pixels each with 8 between. Openbox at its defaults needs less (the
// title in bold 8 pt and 111 pixels): a box of this width shows its title whole there.
int titleBarNeed(const QString &title)
{
    // For an empty title this gives the bare room for the icon and buttons, 4 * (24 + 8) = 128
    // pixels; the width of the bold text is added to that.
    QFont font(QStringLiteral("Sans"), 10);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * (24 + 8);
}

// The width of a real box as it is on the screen.
int widthOnScreen(const std::function<void()> &show)
{
    // Remains 0 if no box appears. Capturing by reference is enough here, as show() blocks until
    // the handler has pressed OK. The box measured must therefore have an OK button.
    int width = 0;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        // Read while the box is visible, when its layout has settled its size, and before the
        // click closes it.
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return width;
}

TEST(RealMessageBox, IsWideEnoughForItsTitleInATitleBar)
{
    const struct {
        const char *title;
        const char *text;
        MsgIcon icon;
    } cases[] = {
        {"EROARE", "Selectati un fisier", MsgIcon::Critical},
        {"Tiparire", "Nimic de tiparit", MsgIcon::Information},
        {"RASPUNDETI", "Sigur ?", MsgIcon::Question},
        {"INFORMARE", "Redistribuire Terminata", MsgIcon::Information},
        {"", "Au fost retinute noile valori", MsgIcon::Information},   // "Corvane"
        {"MESAJ", "EXISTA LOC PE ULTIMA PAGINA", MsgIcon::Exclamation},   // its text is the wider
    };
    // Indexed by the numeric value of MsgIcon, so the order must follow that enum: none, critical,
    // question, exclamation, information. A reordered enum would give the comparison box another
    // icon and perhaps another width.
    const QMessageBox::Icon qtIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                         QMessageBox::Warning, QMessageBox::Information};
    for (const auto &c : cases) {
        // The plain Qt box knows nothing of the program's default title, so an empty title is
        // replaced here; msgBox() still gets the empty one and has to fill it in itself.
        const QString title = *c.title ? QString::fromLatin1(c.title) : Dialogs::kAppTitle;
        const int shown = widthOnScreen([&] { Dialogs::msgBox(c.text, MsgButtons::Ok, c.icon, c.title); });
        // What Qt gives the same box by itself: the program's is never narrower.
        const int qt = widthOnScreen([&] {
            QMessageBox(qtIcons[int(c.icon)], title, c.text, QMessageBox::Ok).exec();
        });
        // An exact match, not a lower bound: the box grows to the title's need and no further.
        // When Qt's own width is already larger, as with a long text under a short title, that
        // width must be left alone.
        EXPECT_EQ(shown, std::max(qt, titleBarNeed(title))) << c.title;
    }
    // A title wider than the screen: the box stays within it.
    const QString endless(400, QLatin1Char('W'));
    // 400 letters W are far wider than a usual screen, so the title's need has to give way to the
    // available width.
    const int shown = widthOnScreen([&] { Dialogs::msgBox("x", MsgButtons::Ok, MsgIcon::None, endless); });
    EXPECT_LE(shown, QGuiApplication::primaryScreen()->availableGeometry().width());
}

TEST(RealFileDialog, TakesTheProgramsFilterAndStartFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file will do, as the test uses its name and never its content. The space in the
    // name checks that it comes back whole.
    QFile f(dir.filePath("declaratie 1.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList filters;
    QString startFolder;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        // Read before anything is typed, so these are the values the dialog opened with.
        filters = d->nameFilters();
        startFolder = d->directory().absolutePath();
        // Typed into the name box, as a user does: selectFile() leaves that box
        // alone while it has the focus, which the dialog gives it at once when
        // another window was active before, and an empty box opens the folder.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Rejects before returning, because fileOpen() would otherwise wait for ever on a dialog
        // that nobody closes.
        if (!name) {
            ADD_FAILURE() << "the file dialog has no name box";
            d->reject();
            return;
        }
        // Clears whatever the box holds, so that the typed name is not appended to it. Return then
        // accepts the dialog as a user would.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("declaratie 1.pdf"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = Dialogs::fileOpen("Alege", "Pdf Files (*.pdf)|*.pdf|", dir.path());
    // The filter comes as pairs of label and pattern divided by bars, with a bar at the end. This
    // label already carries its pattern, so the pattern is not added a second time.
    EXPECT_EQ(filters, QStringList{"Pdf Files (*.pdf)"});
    // Both sides are made absolute, so the comparison does not hang on how the path was written.
    EXPECT_EQ(startFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(chosen, dir.filePath("declaratie 1.pdf"));
}

TEST(RealFileDialog, CancelGivesAnEmptyText)
{
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        d->reject();
    });
    // Qt's == treats a null and an empty QString as equal, so this asks for no text and does not
    // tell the two apart.
    EXPECT_EQ(Dialogs::fileOpen("Alege", "Text (*.txt)|*.txt|Toate|*.*|", QDir::tempPath()), QString());
    // "Toate" has no pattern in its label and gets one, "Toate (*.*)", while "Text (*.txt)" stays
    // as it is. The closing bar adds no third, empty filter.
    EXPECT_EQ(filters, (QStringList{"Text (*.txt)", "Toate (*.*)"}));
}

// What keeps a file dialog's detail view from showing every text whole: a
// column narrower than its header or than a cell's own need, or columns wider
// than the view. Empty when all is whole.
QStringList cutColumns(QFileDialog *dialog)
{
    // One line for each fault found, ready to print when a test fails. A missing view is reported
    // as a fault too, so it can't pass for a view with nothing cut.
    QStringList cut;
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return {"no detail view"};
    QHeaderView *header = view->header();
    // The delegate measures with the font and icon size in this option, so they are taken from the
    // view. With default values the need computed below could differ from what is painted.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    // A view with no icon size of its own has an invalid iconSize(); the style's small icon size
    // is used then.
    const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        // The header is measured apart from the cells, since a column can fit its texts and still
        // cut its own title.
        if (header->sectionSize(c) < header->sectionSizeHint(c))
            cut << QStringLiteral("header \"%1\": %2 < %3").arg(title).arg(header->sectionSize(c)).arg(header->sectionSizeHint(c));
        // Goes through the entries directly in the folder shown. They are known only once the file
        // system model has read it, so an early call checks fewer rows or none.
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = view->model()->index(r, c, view->rootIndex());
            const int need = view->itemDelegate()->sizeHint(option, index).width();
            if (header->sectionSize(c) < need)
                cut << QStringLiteral("\"%1\" under \"%2\": %3 < %4")
                           .arg(index.data().toString(), title).arg(header->sectionSize(c)).arg(need);
        }
    }
    // Columns that are each wide enough can still be too wide together, which would push the last
    // ones out of sight behind a scroll bar.
    if (header->length() > view->viewport()->width())
        cut << QStringLiteral("columns %1 wide in a view of %2").arg(header->length()).arg(view->viewport()->width());
    return cut;
}

// The file and folder dialogs open with every column as wide as its header and
// its texts: the type, the date and the size with the user's decimal mark (the
// test also runs under ro_RO), and a long name.
TEST(RealFileDialogs, OpenWithEveryColumnWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString longName = "declaratie de import martie 2023 - transport.txt";
    for (const QString &folder : {QStringLiteral("Declaratii"), QStringLiteral("Arhiva declaratii 2022-2023")})
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    // Two files and the two folders above give the 4 rows of the file dialog; the folder dialog
    // lists the folders alone, hence 2. Adding an entry here means changing `rows` below.
    for (const QString &name : {QStringLiteral("sad_7_articole.txt"), longName}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size shown comes from 36000 / 1024 = 35.156, rounded to two decimals, so the decimal
        // mark has to appear.
        f.write(QByteArray(36000, 'x'));   // "35.16 KiB", "35,16 KiB"
        // A fixed time keeps the date column's text, and so its needed width, the same from run to
        // run. QFile::setFileTime() needs the file to be open.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 3, 17), QTime(14, 35, 52)), QFileDevice::FileModificationTime));
    }
    const struct {
        const char *what;
        std::function<QString()> open;
        int rows;
    } dialogs[] = {
        {"file", [&] { return Dialogs::fileOpen("Alege", "Fisiere text (*.txt)|*.txt|", dir.path()); }, 4},
        {"folder", [&] { return Dialogs::chooseFolder("Select the search directory for.", dir.path()); }, 2},
    };
    for (const auto &d : dialogs) {
        // Qt keeps the columns' widths of the last dialog: each starts from Qt's own.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
        // Starts as a fault, so that the check after the dialog fails if the handler never gets as
        // far as measuring.
        QStringList cut{"never shown"}, texts;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            // The model reads the folder in the background, so the rows arrive some time after the
            // dialog shows. Measuring before they are there would find nothing cut.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == d.rows; }));
            // The columns are fitted once the folder is read; what is still cut
            // after a while is the fault.
            (void)QTest::qWaitFor([&] { return cutColumns(dialog).isEmpty(); });
            // Measured once more after the wait, whether the wait succeeded or timed out, so that
            // the failure message lists the state at the end.
            cut = cutColumns(dialog);
            // Column 1 of the file system model is the size.
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                texts << view->model()->index(r, 1, view->rootIndex()).data().toString();
            dialog->reject();
        });
        EXPECT_TRUE(d.open().isEmpty()) << d.what;
        EXPECT_TRUE(cut.isEmpty()) << d.what << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
        // Picks out the file dialog, as the folder dialog has no file whose size could be checked.
        // Under ro_RO the text sought is "35,16 KiB".
        if (d.rows == 4) {
            EXPECT_TRUE(texts.contains(QStringLiteral("35") + QLocale::system().decimalPoint() + QStringLiteral("16 KiB")))
                << texts.join(" | ").toStdString();
        }
    }
}

// The folder chosen is the one the dialog gives back.
TEST(RealFolderDialog, GivesTheChosenFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Declaratii"));
    whenShown<QFileDialog>([&](QFileDialog *d) {
        // Moves away from the start folder, so the answer below must come from the dialog and not
        // from the path passed in.
        d->setDirectory(dir.filePath("Declaratii"));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. It is
        // virtual, so QFileDialog's own version still runs and settles the chosen folder.
        static_cast<QDialog *>(d)->accept();
    });
    EXPECT_EQ(Dialogs::chooseFolder("Select the search directory for.", dir.path()), dir.filePath("Declaratii"));
}

TEST(RealFolderDialog, CancelGivesAnEmptyText)
{
    bool dirsOnly = false;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        // Noted inside the handler, where the dialog still exists, and checked after the call.
        dirsOnly = d->fileMode() == QFileDialog::Directory;
        d->reject();
    });
    EXPECT_EQ(Dialogs::chooseFolder("Select Directory", QDir::tempPath()), QString());
    EXPECT_TRUE(dirsOnly);
}

TEST(RealPrintDialog, CancelReportsFalse)
{
    QPrinter printer;
    // A rejected dialog must be reported as false, so that the caller can tell a cancelled print
    // from a confirmed one.
    whenShown<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    EXPECT_FALSE(Dialogs::printDialog(printer));
}

// Every caption a dialog shows: window title, labels, buttons, group titles,
// tab and list-header texts.
QStringList textsOf(QWidget *dialog)
{
    // Captions keep their "&" marks, so expected texts must have them too, as in "&Nume:".
    // findChildren() searches the whole tree below the dialog, hidden widgets included.
    QStringList texts{dialog->windowTitle()};
    for (QLabel *l : dialog->findChildren<QLabel *>())
        texts << l->text();
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        texts << b->text();
    for (QGroupBox *g : dialog->findChildren<QGroupBox *>())
        texts << g->title();
    for (QTabWidget *t : dialog->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            texts << t->tabText(i);
    // A header view may have no model; the test in the loop condition then skips it.
    for (QHeaderView *h : dialog->findChildren<QHeaderView *>())
        for (int i = 0; h->model() && i < h->model()->columnCount(); ++i)
            texts << h->model()->headerData(i, Qt::Horizontal).toString();
    // Entries of combo boxes are gathered as well, not just the chosen one. This is also how a
    // file dialog's filters get into the list.
    for (QComboBox *c : dialog->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    // Widgets without a caption, such as buttons with just an icon, leave empty strings behind.
    texts.removeAll(QString());
    return texts;
}

// English words of Qt's own captions that must not reach the user.
void expectNoEnglish(const QStringList &texts)
{
    // Matches parts of a text and minds the case: "File" is found in "Pdf Files (*.pdf)", but
    // "directory" does not match "Directory". "Folder" is not listed, as the Romanian captions use
    // it too. An empty list passes, so callers also check for captions that must be present.
    for (const char *word : {"Print", "Cancel", "Open", "Choose", "Copies", "Options", "Printer", "File", "Look in",
                             "Name", "Size", "Date Modified", "Directory", "Pages", "Properties", "Grayscale", "Output"})
        for (const QString &t : texts)
            EXPECT_FALSE(t.contains(QLatin1String(word))) << word << " in \"" << t.toStdString() << '"';
}

TEST(RealPrintDialog, SpeaksRomanian)
{
    QPrinter printer;
    QStringList texts, properties;
    whenShown<QPrintDialog>([&](QPrintDialog *d) {
        // Read before the properties open, so that the two dialogs' texts stay in separate lists.
        texts = textsOf(d);
        // The printer's properties (paper, orientation, margins) open over it.
        QTimer::singleShot(50, [&] {
            // Set before the click further down, because the properties dialog runs its own event
            // loop inside click() and this timer fires within it. The comparison with `d` makes
            // sure the print dialog isn't taken for its properties.
            if (QWidget *p = QApplication::activeModalWidget(); p && p != d) {
                properties = textsOf(p);
                p->close();
            }
            // Put off to a later turn of the event loop, after the properties have been told to
            // close, so that the outer dialog is not rejected from under the inner one.
            QTimer::singleShot(0, d, &QDialog::reject);
        });
        if (auto *b = d->findChild<QAbstractButton *>(QStringLiteral("properties")))
            b->click();
    });
    EXPECT_FALSE(Dialogs::printDialog(printer));
    // These checks also prove that the properties opened at all: if they had not, the list would
    // be empty and each caption would be reported.
    for (const char *t : {"Proprietatile imprimantei", "Pagina", "Hirtie", "Format pagina:", "Orientare", "Portret",
                          "Peisaj", "Margini", "Milimetri (mm)", "OK", "Anulare"})
        EXPECT_TRUE(properties.contains(QLatin1String(t))) << t;
    expectNoEnglish(properties);
    for (const char *t : {"Tiparire", "Imprimanta", "&Nume:", "P&roprietati", "&Tipareste", "Anulare", "&Optiuni >>",
                          "Pagini de tiparit", "Toate", "Paginile de la", "Exemplare:", "Pe seturi",
                          "Tiparire in fisier (PDF)", "Tiparire fata-verso", "Tonuri de gri"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    expectNoEnglish(texts);
}

TEST(RealFileDialog, SpeaksRomanian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Declaratii"));
    // Of the three files, just "sad 1.pdf" passes the filter; the text file and the one without a
    // suffix must stay out of the rows counted below.
    for (const char *name : {"sad 1.pdf", "sad 1.txt", "citeste"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList texts;
    QMap<QString, QString> types;
    bool ownDialog = false;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        // The captions come from Qt's own widgets, which textsOf() can search. A native dialog has
        // no such widgets to read.
        ownDialog = d->testOption(QFileDialog::DontUseNativeDialog);
        texts = textsOf(d);
        // The type column, once the folder is read.
        auto *model = d->findChild<QFileSystemModel *>();
        const QModelIndex folder = model->index(dir.path());
        // The filter keeps the PDF and the folder.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 2; }));
        // Column 0 is the name and column 2 the type, so the map pairs, for example, "sad 1.pdf"
        // with "Fisier PDF".
        for (int r = 0; r < model->rowCount(folder); ++r)
            types[model->index(r, 0, folder).data().toString()] = model->index(r, 2, folder).data().toString();
        // Buttons that show an icon carry their wording in the tool tip, which textsOf() does not
        // read.
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
            texts << b->toolTip();
        d->reject();
    });
    EXPECT_EQ(Dialogs::fileOpen("Alege", "Pdf Files (*.pdf)|*.pdf|", dir.path()), QString());
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(types, (QMap<QString, QString>{{"Declaratii", "Folder"}, {"sad 1.pdf", "Fisier PDF"}}));
    for (const char *t : {"Cauta in:", "&Nume fisier:", "Fisiere de tipul:", "&Deschide", "Anulare", "Nume", "Marime",
                          "Tip", "Data modificarii", "Inapoi", "Inainte", "Folderul parinte", "Folder nou", "Lista",
                          "Detalii"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    // Left in, it would be reported as English, since "Files" contains "File".
    texts.removeAll("Pdf Files (*.pdf)");   // the program's own filter, as given
    expectNoEnglish(texts);
}

TEST(RealFolderDialog, SpeaksRomanian)
{
    QStringList texts;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        texts = textsOf(d);
        d->reject();
    });
    EXPECT_EQ(Dialogs::chooseFolder("Select the search directory for.", QDir::tempPath()), QString());
    for (const char *t : {"Folder:", "&Alege", "Anulare", "Cauta in:"})
        EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
    texts.removeAll("Select the search directory for.");   // the title the program gives
    expectNoEnglish(texts);
}

TEST(TextBoxMenu, SpeaksRomanian)
{
    QLineEdit box(QStringLiteral("12,5"));
    // createStandardContextMenu() hands the menu over to the caller, so it is deleted here.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    // An action's text may hold its shortcut after a tab; section() keeps the part before it,
    // which leaves "&Refa" without the key. Separators have no text to compare.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(texts, (QStringList{"&Anuleaza", "&Refa", "&Decupeaza", "&Copiaza", "&Lipeste", "Sterge", "Selecteaza tot"}));
}

// The menu that a right click opens on `widget`, as its items read.
QStringList contextMenuOf(QWidget *widget)
{
    QStringList texts;
    bool shown = false;
    // Set before the event is sent, because the menu runs its own event loop while it is open. The
    // timer fires inside that loop, reads the items and closes the menu, which lets sendEvent()
    // return.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = true;
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text().section(QLatin1Char('\t'), 0, 0);
            menu->close();
        }
    });
    // A context menu event takes the position twice, in the widget's own coordinates and on the
    // screen; the second says where the menu opens.
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    // Tells a widget that opened no menu from one whose menu had no items, as both return an empty
    // list.
    EXPECT_TRUE(shown);
    return texts;
}

TEST(ScrollBarAndSpinBoxMenus, SpeakRomanian)
{
    // Every list and grid of the program has scroll bars; the print dialog
    // counts its copies in a spin box.
    QWidget window;
    // Declared after `window`, so they are destroyed before it. In the other order the parent
    // would delete children that live on the stack.
    QScrollBar vertical(Qt::Vertical, &window), horizontal(Qt::Horizontal, &window);
    QSpinBox copies(&window);
    window.show();
    // The event goes straight to the widget, so it doesn't matter that the three children were
    // given no layout and lie over one another.
    EXPECT_EQ(contextMenuOf(&vertical),
              (QStringList{"Deruleaza pina aici", "Sus", "Jos", "O pagina in sus", "O pagina in jos",
                           "Deruleaza in sus", "Deruleaza in jos"}));
    EXPECT_EQ(contextMenuOf(&horizontal),
              (QStringList{"Deruleaza pina aici", "Marginea din stinga", "Marginea din dreapta",
                           "O pagina la stinga", "O pagina la dreapta", "Deruleaza la stinga",
                           "Deruleaza la dreapta"}));
    EXPECT_EQ(contextMenuOf(&copies), (QStringList{"&Anuleaza", "&Refa", "&Decupeaza", "&Copiaza", "&Lipeste",
                                                   "Sterge", "&Selecteaza tot", "&Mareste", "M&icsoreaza"}));
}

// ---------------------------------------------------------------- scripted

TEST(ScriptedAnswerer, AnswersInOrderAndRecordsEveryRequest)
{
    ScopedScriptedDialogs dialogs;
    // Answers are used in the order they are queued, whatever the kind of dialog, so the calls
    // below must follow the same order. expectMessage() also checks the text, while
    // answerMessage() takes any; the empty folder stands for a cancelled choice.
    dialogs->expectMessage("Sigur ?", MsgResult::No)
        .answerFileOpen("/home/u/sad.txt")
        .answerFolder("")
        .answerMessage(MsgResult::Retry);

    EXPECT_EQ(Dialogs::msgBox("Sigur ?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
    EXPECT_EQ(Dialogs::fileOpen("Deschide", "Text (*.txt)|*.txt|", "/home/u"), "/home/u/sad.txt");
    EXPECT_EQ(Dialogs::chooseFolder("Select Directory", "/home"), QString());
    EXPECT_EQ(Dialogs::msgBox("a\r\nb", MsgButtons::RetryCancel, MsgIcon::Critical, "MESAJ"), MsgResult::Retry);

    // Four calls give four requests, in call order: r[0] and r[3] are the messages, r[1] the file
    // and r[2] the folder.
    const auto &r = dialogs->requests();
    ASSERT_EQ(r.size(), 4u);
    // The call gave no title, so the program's title is already in the request that the answerer
    // sees.
    EXPECT_EQ(r[0].title, "Corvane");
    EXPECT_EQ(r[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(r[0].icon, MsgIcon::Question);
    EXPECT_EQ(r[1].kind, DialogRequest::Kind::FileOpen);
    EXPECT_EQ(r[1].text, "Text (*.txt)|*.txt|");
    EXPECT_EQ(r[1].initialPath, "/home/u");
    EXPECT_EQ(r[2].kind, DialogRequest::Kind::FolderChoice);
    EXPECT_EQ(r[3].text, "a\r\nb");   // kept as given
    EXPECT_EQ(r[3].title, "MESAJ");
    // The file and folder requests are left out, so two of the four remain.
    EXPECT_EQ(dialogs->messageTexts(), (QStringList{"Sigur ?", "a\r\nb"}));
}

TEST(ScriptedAnswerer, PrintAnswerCanSendThePageToAPdfFile)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pagina 1.pdf");
    // The first print dialog is confirmed with its output sent to the file, the second is
    // cancelled. The answer changes the QPrinter it is given, which the checks on `printer` rely
    // on.
    dialogs->answerPrintToPdf(pdf).cancelPrint();
    QPrinter printer;
    ASSERT_TRUE(Dialogs::printDialog(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), pdf);
    QPrinter second;
    EXPECT_FALSE(Dialogs::printDialog(second));
    // A cancelled dialog is recorded too.
    EXPECT_EQ(dialogs->requests().back().kind, DialogRequest::Kind::Print);
}

TEST(ScriptedAnswerer, UnexpectedDialogFailsTheTestAndIsRefused)
{
    // The refusal is the mildest answer a box allows: Cancel where there is one, No for YesNo, and
    // OK when it is the only button.
    const struct { MsgButtons buttons; MsgResult refusal; } cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel},
        {MsgButtons::RetryCancel, MsgResult::Cancel},
    };
    for (const auto &c : cases) {
        // A new answerer with an empty queue for each row, so that any request is unexpected.
        ScriptedDialogs d;
        MsgResult got = MsgResult::Ok;
        // Its kind is left at the default, which the answerer reports as a message box.
        DialogRequest rq;
        rq.text = "Stergeti ?";
        rq.buttons = c.buttons;
        // Catches the failure that answer() raises, so this test passes only if exactly one such
        // failure with this text occurs. The refused answer still comes back and is checked next.
        EXPECT_NONFATAL_FAILURE(got = d.answer(rq).button, "unexpected message box");
        EXPECT_EQ(got, c.refusal);
    }
    ScriptedDialogs d;
    DialogRequest print;
    print.kind = DialogRequest::Kind::Print;
    // Starts as true, so that the false below can only come from the answerer.
    bool accepted = true;
    EXPECT_NONFATAL_FAILURE(accepted = d.answer(print).accepted, "unexpected print dialog");
    EXPECT_FALSE(accepted);
}

TEST(ScriptedAnswerer, WrongTextWrongKindAndWrongButtonFail)
{
    ScriptedDialogs d;
    DialogRequest msg;
    msg.text = "Redistribuire Terminata";
    // Differs from the request in one letter, "t" for "T": the comparison minds the case.
    d.expectMessage("Redistribuire terminata");
    EXPECT_NONFATAL_FAILURE(d.answer(msg), "message text differs");

    // The failed message before this must have used up its entry. Were it still first in the
    // queue, this request would again fail over the text and not over the kind of dialog.
    d.answerFileOpen("/x.txt");
    EXPECT_NONFATAL_FAILURE(d.answer(msg), "expected a file-open dialog");

    d.answerMessage(MsgResult::Yes);   // an OK box has no Yes
    EXPECT_NONFATAL_FAILURE(d.answer(msg), "not a button");
}

TEST(ScriptedAnswerer, AnAnswerNeverUsedFailsAtTheEnd)
{
    // The complaint comes when `dialogs` goes out of scope, so the inner braces are needed: they
    // end its life while the macro is still catching failures.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedScriptedDialogs dialogs;
            dialogs->expectMessage("Nu a aparut");
        },
        "never used");
}

TEST(ScriptedAnswerer, RestoresThePreviousAnswerer)
{
    // Null means that no answerer is installed, so real dialogs would be shown. Checking it first
    // also shows that the tests run earlier left none behind.
    EXPECT_EQ(Dialogs::answerer(), nullptr);
    {
        ScopedScriptedDialogs dialogs;
        EXPECT_NE(Dialogs::answerer(), nullptr);
    }
    EXPECT_EQ(Dialogs::answerer(), nullptr);
}
