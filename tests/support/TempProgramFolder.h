#pragma once
// Test fixtures: a throw-away program folder holding a copy of the delivered
// System/ folder, and a pinned decimal separator.
#include <QChar>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Copies <test executable's folder>/System into a temporary folder and points the
// program folder there; everything goes back when it is destroyed.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder &) = delete;
    TempProgramFolder &operator=(const TempProgramFolder &) = delete;

    // false when the copy failed (the test should stop: ASSERT_TRUE(folder.isValid())).
    bool isValid() const { return valid_; }
    QString errorText() const { return error_; }
    QString path() const;
    // A file under the folder, written with "\" or "/": file("System\\pagini.ini").
    QString file(const QString &relativePath) const;

    // The delivered System folder beside the test executable.
    static QString deliveredSystemFolder();

private:
    QTemporaryDir dir_;
    bool valid_ = false;
    QString error_;
};

// Pins the user's decimal separator (and date/time formats) until destroyed.
class PinnedLocale {
public:
    explicit PinnedLocale(QChar decimalSeparator);
    ~PinnedLocale();
    PinnedLocale(const PinnedLocale &) = delete;
    PinnedLocale &operator=(const PinnedLocale &) = delete;
};

// Copies a folder tree; false and a reason on the first failure.
bool copyFolder(const QString &from, const QString &to, QString *error = nullptr);

} // namespace testsupport
