/*
 * Fills three widgets from the file system and turns clicks and keys on them into signals. The
 * setPath methods follow one path: make the folder absolute and clean, check it with listable,
 * read its entries, and only then clear the widget and store the new path, so a refusal leaves the
 * old content in place. DriveList keeps current_ beside the combo box's own selection and compares
 * the two to decide whether driveChanged is due. DirList also remembers a folder per volume root,
 * using DriveList::rootOf for the key.
 */
#include "platform/FileSystemLists.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

namespace {

// Gives paths one spelling, so that they can be compared as strings and used as hash keys:
// "/home//a/../b/" becomes "/home/b".
QString clean(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// A folder the lists can go to: it exists and its entries can be read.
bool listable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir() && info.isReadable() && info.isExecutable();
}

QStringList sortedNames(QStringList names)
{
    // The locale's collation decides the order, with digits compared one by one, so "file10" comes
    // before "file2". Names that differ only in case compare equal and keep the order they came
    // in.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

// Returns an empty string at the root, where cdUp fails; the loop in DirList::setPath ends on
// that.
QString parentOf(const QString &folder)
{
    QDir d(folder);
    if (!d.cdUp())
        return QString();
    return clean(d.absolutePath());
}

} // namespace

// ---------------------------------------------------------------- drives

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // current_ is still empty during this first refresh, so its restoreDrive finds no row; the
    // drive of the working folder is chosen by the second restoreDrive below.
    refresh();
    current_ = rootOf(QDir::currentPath());
    restoreDrive(current_);
    connect(this, &QComboBox::activated, this, &DriveList::onActivated);
}

void DriveList::refresh()
{
    QStringList roots;
    QHash<QString, QString> labels;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = clean(v.rootPath());
        if (root.isEmpty() || roots.contains(root) || !listable(root))
            continue;
        roots << root;
        labels.insert(root, v.name());
    }
    std::sort(roots.begin(), roots.end());
    const bool wasQuiet = quiet_;
    quiet_ = true;
    clear();
    for (const QString &root : roots) {
        const QString label = labels.value(root);
        // The root is stored as item data since the text may carry the volume's name; drive,
        // drives and findData work with the data.
        addItem(label.isEmpty() ? root : QStringLiteral("%1 [%2]").arg(root, label), root);
    }
    quiet_ = wasQuiet;
    restoreDrive(current_);
}

QString DriveList::drive() const { return currentData().toString(); }

QStringList DriveList::drives() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemData(i).toString();
    return out;
}

QString DriveList::rootOf(const QString &path)
{
    const QStorageInfo info(path);
    if (!info.isValid())
        return QString();
    return clean(info.rootPath());
}

bool DriveList::setDriveOf(const QString &path)
{
    const int i = findData(rootOf(path));
    if (i < 0)
        return false;
    if (i != currentIndex()) {
        // setCurrentIndex does not emit activated, so the handler is called by hand to announce
        // the change.
        setCurrentIndex(i);
        onActivated(i);
    }
    return true;
}

void DriveList::restoreDrive(const QString &root)
{
    const int i = findData(root);
    if (i >= 0) {
        setCurrentIndex(i);
        current_ = root;
    }
}

void DriveList::onActivated(int index)
{
    const QString root = itemData(index).toString();
    if (quiet_ || root == current_)
        return;
    const QString previous = current_;
    // current_ is set before the signal goes out: a handler that calls restoreDrive(previous) then
    // has the last word.
    current_ = root;
    emit driveChanged(root, previous);
}

// ---------------------------------------------------------------- folders

DirList::DirList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &DirList::onActivated);
    setPath(QDir::currentPath());
}

bool DirList::setPath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString target = clean(QFileInfo(folder).absoluteFilePath());
    if (!listable(target))
        return false;

    // The folders above, from the root down, then the folder itself, then the
    // folders in it: a double-click on any of them goes there.
    QStringList above;
    // For "/home/a" this collects "/" and "/home", which get indents of 0 and 2 blanks; the folder
    // itself then gets 4 and its subfolders 6.
    for (QString p = parentOf(target); !p.isEmpty(); p = parentOf(p))
        above.prepend(p);
    const QStringList inside = sortedNames(
        QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::NoSort));

    clear();
    int level = 0;
    auto add = [&](const QString &path, const QString &shown) {
        auto *item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + shown, this);
        item->setData(PathRole, path);
        item->setToolTip(path);
        return item;
    };
    for (const QString &p : above) {
        add(p, QFileInfo(p).fileName().isEmpty() ? p : QFileInfo(p).fileName());
        ++level;
    }
    QListWidgetItem *here = add(target, QFileInfo(target).fileName().isEmpty() ? target : QFileInfo(target).fileName());
    ++level;
    for (const QString &name : inside)
        add(target == QLatin1String("/") ? target + name : target + QLatin1Char('/') + name, name);
    setCurrentItem(here);

    const bool changed = target != path_;
    // path_ and lastOnDrive_ are up to date before pathChanged goes out, so a handler may ask path
    // or folderOnDrive for the new state.
    path_ = target;
    const QString root = DriveList::rootOf(target);
    if (!root.isEmpty())
        lastOnDrive_.insert(root, target);
    if (changed)
        emit pathChanged(path_);
    return true;
}

QString DirList::folderOnDrive(const QString &root) const { return lastOnDrive_.value(root, root); }

QString DirList::entryPath(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(PathRole).toString() : QString();
}

// A successful move deletes the item passed in, because setPath clears the list; its path is
// copied out as a string before that.
void DirList::onActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    // A folder that went away since it was listed is refused: the list stays.
    setPath(item->data(PathRole).toString());
}

// ---------------------------------------------------------------- files

FileList::FileList(const QString &pattern, QWidget *parent) : QListWidget(parent), pattern_(pattern)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        if (it)
            emit fileClicked(it->text());
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        if (it)
            emit fileDoubleClicked(it->text());
    });
}

bool FileList::setPath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString target = clean(QFileInfo(folder).absoluteFilePath());
    if (!listable(target))
        return false;
    // The converted pattern covers the whole name: "*.txt" takes "a.TXT" but not "a.txt.bak".
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern_),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QFileInfo &f : QDir(target).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort))
        if (match.match(f.fileName()).hasMatch())
            names << f.fileName();
    clear();
    addItems(sortedNames(names));
    path_ = target;
    return true;
}

// When the folder can no longer be listed the rows go but path_ stays, so a later refresh fills
// the list again once the folder is back.
void FileList::refresh()
{
    if (!path_.isEmpty() && !setPath(path_))
        clear();
}

QString FileList::fileName() const { return currentItem() ? currentItem()->text() : QString(); }

QStringList FileList::fileNames() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    // Keys that leave the row where it was, such as Up in the first row, emit nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Moving through the list with the keys chooses the file, as a click does.
    if (currentRow() != before && currentItem())
        emit fileClicked(currentItem()->text());
}

} // namespace platform
