/*
 * Checks how the program folder is resolved and how Windows style paths are joined to it. The
 * folder is process-wide state: a test may replace it and must put it back, either through reset()
 * or by letting a TempProgramFolder go out of scope. The last test checks that such a temporary
 * folder holds a faithful copy of the delivered data and disappears afterwards.
 */
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace PF = platform::ProgramFolder;

TEST(ProgramFolder, IsTheExecutablesFolderUnlessATestSetsIt)
{
    EXPECT_EQ(PF::path(), QCoreApplication::applicationDirPath());
    // The trailing slash is dropped, so joining a relative path does not produce a double one.
    PF::setForTests("/opt/Corvane/");
    EXPECT_EQ(PF::path(), "/opt/Corvane");
    EXPECT_EQ(PF::file("System\\DataBase\\date.mdb"), "/opt/Corvane/System/DataBase/date.mdb");
    // A leading backslash does not make the path absolute; it is still taken relative to the
    // program folder.
    EXPECT_EQ(PF::file("\\System\\pagini.ini"), "/opt/Corvane/System/pagini.ini");
    EXPECT_EQ(PF::file("System/Ajutor/PDF_to_TXT/Dvv_1_demo.htm"), "/opt/Corvane/System/Ajutor/PDF_to_TXT/Dvv_1_demo.htm");
    EXPECT_EQ(PF::file(""), "/opt/Corvane");
    // The folder set above would otherwise stay in force for every test that runs later in this
    // process.
    PF::reset();
    EXPECT_EQ(PF::path(), QCoreApplication::applicationDirPath());
}

TEST(ProgramFolder, PathsAreShownAsThePlatformWritesThem)
{
    EXPECT_EQ(platform::fromWindowsPath("System\\DataBase\\CompactDB"), "System/DataBase/CompactDB");
    EXPECT_EQ(platform::displayPath("/opt/Corvane\\System\\DataBase\\date.mdb"), "/opt/Corvane/System/DataBase/date.mdb");
}

TEST(TempProgramFolderFixture, HoldsACopyOfTheDeliveredDataFolder)
{
    // Declared outside the block, so the path is still known once the folder object has been
    // destroyed.
    QString root;
    {
        testsupport::TempProgramFolder folder;
        ASSERT_TRUE(folder.isValid()) << folder.errorText().toStdString();
        root = folder.path();
        EXPECT_EQ(PF::path(), root);
        for (const char *f : {"System\\DataBase\\date.mdb", "System\\DataBase\\settings.mdb",
                              "System\\DataBase\\Pozitionare.mdb"}) {
            EXPECT_TRUE(QFileInfo(PF::file(f)).isFile()) << f;
            // Equal sizes show that the copy is complete, not merely present under the right name.
            EXPECT_EQ(QFileInfo(PF::file(f)).size(),
                      QFileInfo(testsupport::TempProgramFolder::deliveredSystemFolder() + "/../"
                                + platform::fromWindowsPath(f)).size())
                << f;
        }
        EXPECT_TRUE(QFileInfo(PF::file("System\\DataBase\\CompactDB")).isDir());
        EXPECT_EQ(folder.file("System\\DataBase\\date.mdb"), PF::file("System\\DataBase\\date.mdb"));
        // The copy is the test's to change.
        QFile db(PF::file("System\\DataBase\\date.mdb"));
        EXPECT_TRUE(db.open(QIODevice::ReadWrite));
    }
    // Leaving the block restored the executable's folder and removed the temporary one from disk.
    EXPECT_EQ(PF::path(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(QFileInfo::exists(root));
}
