#pragma once
// Another program holding a database file: a connection of SQLite's own, apart
// from the program's, that has begun an exclusive transaction. The lock holds
// until release() or the end of the scope.
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testsupport {

class DatabaseLock {
public:
    explicit DatabaseLock(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    bool held() const { return db_ != nullptr; }
    void release()
    {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace testsupport
