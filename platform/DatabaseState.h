#pragma once
// What a connection shares with the record sets made on it (not for callers).
#include "platform/Database.h"

#include <QHash>

#include <sqlite3.h>

#include <memory>

namespace platform {

// A count with its noun as Romanian writes it: "1 caracter", "19 caractere",
// "20 de caractere" ("de" from 20 on, unless the number ends in 01 to 19).
inline QString countOf(long long n, const char *one, const char *many)
{
    if (n == 1)
        return QStringLiteral("1 ") + QLatin1String(one);
    const long long tail = n % 100;
    const bool de = n >= 20 && !(tail >= 1 && tail <= 19);
    return QString::number(n) + (de ? QStringLiteral(" de ") : QStringLiteral(" ")) + QLatin1String(many);
}

struct Connection::State {
    sqlite3 *db = nullptr;   // nullptr once closed
    QString path;
    Mode mode = Mode::ReadWrite;
    QString lastError;
    // Statements the record sets send again and again (the write-back of a
    // row), prepared once per connection and finalized before it closes.
    QHash<QString, std::shared_ptr<Statement>> cached;

    // A cached statement handed out for one use: reset when the use ends,
    // also by an exception, so that no half-read select keeps a lock.
    class Use {
    public:
        explicit Use(std::shared_ptr<Statement> s) : s_(std::move(s)) {}
        ~Use()
        {
            sqlite3_reset(s_->handle());
            sqlite3_clear_bindings(s_->handle());
        }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        Statement &operator*() const { return *s_; }
        Statement *operator->() const { return s_.get(); }

    private:
        std::shared_ptr<Statement> s_;
    };

    Use cachedStatement(const QString &sql)
    {
        auto it = cached.find(sql);
        if (it == cached.end())
            it = cached.insert(sql, std::make_shared<Statement>(db, sql));
        return Use(it.value());
    }
};

} // namespace platform
