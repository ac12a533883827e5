#pragma once
// The three lists with which a window lets the user walk the file system: a
// drive list, a folder list and a file list. A window ties them together in
// its own handlers (the drive list's change moves the folder list, the folder
// list's change moves the file list); the lists never follow each other.
//
// On this platform a "drive" is a mounted file system that the user can read:
// a volume of QStorageInfo::mountedVolumes() that is valid and ready and whose
// root folder can be read. Paths are those of this platform ("/" separators),
// without a closing separator except a root.
//
// Every list reads the file system when it is told to go somewhere and keeps
// what it read: a folder that vanishes later is only noticed at the next move.
// A place that does not exist or cannot be read is refused (the set* call
// returns false) and the list stays where it was.
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace platform {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // Reads the mounted volumes again; the current drive stays chosen when it
    // is still there.
    void refresh();
    // The chosen drive's root folder ("/", "/home", "/media/usb").
    QString drive() const;
    // The drives listed, in list order.
    QStringList drives() const;
    // Chooses the drive that holds `path` (the deepest mounted root above it).
    // Emits driveChanged only when the choice changes. false when no listed
    // drive holds it.
    bool setDriveOf(const QString &path);
    // Goes back to a drive without telling anyone (a handler undoing a choice).
    void restoreDrive(const QString &root);

    // The root of the volume that holds `path`, as listed here.
    static QString rootOf(const QString &path);

signals:
    // The user (or setDriveOf) chose another drive; previous is the one
    // chosen before, for a handler that has to go back to it.
    void driveChanged(const QString &root, const QString &previous);

private:
    void onActivated(int index);
    QString current_;
    bool quiet_ = false;
};

class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    // The current folder.
    QString path() const { return path_; }
    // Goes to a folder: the list then shows the folders above it (from the
    // root down) and the folders in it. Emits pathChanged when the folder is
    // another than before. false, and nothing changes, when the folder does
    // not exist or cannot be listed.
    bool setPath(const QString &folder);
    // The folder last visited on the drive with this root, or the root itself:
    // where the list goes when that drive is chosen.
    QString folderOnDrive(const QString &root) const;
    // The full path of the entry in a row (-1 when out of range gives "").
    QString entryPath(int row) const;

    static constexpr int PathRole = Qt::UserRole + 1;

signals:
    void pathChanged(const QString &folder);

private:
    void onActivated(QListWidgetItem *item);
    QString path_;
    QHash<QString, QString> lastOnDrive_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    // pattern: the names listed, matched without regard to case ("*.txt").
    explicit FileList(const QString &pattern, QWidget *parent = nullptr);

    QString path() const { return path_; }
    QString pattern() const { return pattern_; }
    // Lists the files of a folder that match the pattern, sorted by name
    // without regard to case; hidden files and folders are not listed. false,
    // and nothing changes, when the folder does not exist or cannot be listed.
    bool setPath(const QString &folder);
    // Reads the current folder again.
    void refresh();
    // The name of the file in the current row, or "".
    QString fileName() const;
    QStringList fileNames() const;

signals:
    // A file was clicked, or the current row changed by the keyboard.
    void fileClicked(const QString &name);
    void fileDoubleClicked(const QString &name);
    // Enter (or Return) was pressed in the list.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString path_;
    QString pattern_;
};

} // namespace platform
