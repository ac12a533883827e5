#pragma once
// Replacing a file whole. The new contents go to a temporary file of ours in
// the target's folder; every write, the sync to the disk and the close are
// checked, an optional check then looks at the finished file, and only then
// does a rename put it in the target's place (the folder is synced after it).
// Any failure on the way removes the temporary file and leaves the target as
// it was, byte for byte: a full disk, a file size limit, a lost drive.
//
// QSaveFile does not do for this: it buffers small writes, and the error of
// the last flush, made inside commit(), does not stop its rename (commit()
// only looks at errors seen by write() itself), so a full disk gave an empty
// or cut file in place of a good one.
//
// The temporary file is "." + the target's name + ".corvane-nou-" and six
// letters or digits (".pagini.ini.corvane-nou-a8Zk3Q"); while it is written
// it is held under a file lock, so that the clean-up of a later start never
// takes it from under a replacement that is still running.
//
// Errors: false, and *errorText gets a Romanian sentence that names the target
// and the reason ("Nu am putut scrie fisierul \"...\": discul este plin.").
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::FileReplacement {

// Looks at the finished temporary file before it takes the target's place:
// an empty text lets it, anything else is the reason why not.
using Check = std::function<QString(const QString &temporaryPath)>;

bool replaceWithBytes(const QString &target, const QByteArray &bytes, QString *errorText = nullptr,
                      const Check &check = {});
// The source file's bytes, read in pieces (a database copy needs no memory of its size).
bool replaceWithCopyOf(const QString &target, const QString &source, QString *errorText = nullptr,
                       const Check &check = {});

// true for the names our temporary files for a target of this name take.
bool isTemporaryName(const QString &fileName, const QString &targetFileName);

// Removes what replacements of these targets that never ended left beside
// them: our temporary names only, and none that a running replacement holds.
// Returns how many files went.
int removeLeftovers(const QStringList &targets);

// The reason of a failed system call (an errno value), as a declarant reads it.
QString reasonText(int errorNumber);

} // namespace platform::FileReplacement
