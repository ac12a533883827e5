#pragma once
// Gives a database file an exact size: `pages` pages of 1 KB, most of them
// free, so that a compaction has something to take away.
#include "platform/Database.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace shelltest {

inline void makeDatabaseOfPages(const QString &path, int pages)
{
    platform::Connection c;
    c.open(path);
    c.execute("PRAGMA page_size = 1024");
    c.execute("PRAGMA auto_vacuum = INCREMENTAL");
    c.execute("VACUUM");
    c.execute("CREATE TABLE pad (b BLOB)");
    c.execute("INSERT INTO pad VALUES (zeroblob(700 * 1024))");
    c.execute("DROP TABLE pad");
    // One page at a time: a step that frees a pointer-map page frees two.
    for (int count = int(c.scalar("PRAGMA page_count").number()); count > pages;
         count = int(c.scalar("PRAGMA page_count").number()))
        c.execute("PRAGMA incremental_vacuum(1)");
    c.close();
    ASSERT_EQ(QFileInfo(path).size(), qint64(pages) * 1024) << "no file of exactly " << pages << " pages";
}

} // namespace shelltest
