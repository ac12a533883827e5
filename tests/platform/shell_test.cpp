/*
 * Checks how requests to open an address, a document or a program leave the application. The first
 * test puts a recorder in place of the desktop and reads back what was asked of it. The others
 * take the real path: UrlCatcher registers itself for the schemes used, so QDesktopServices calls
 * it and nothing opens on screen, while programs are really started. The handlers are
 * process-wide, so each catcher must remove its own at the end of its test.
 */
#include "platform/Shell.h"
#include "support/RecordingShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace Shell = platform::Shell;
using platform::ShellRequest;

namespace {

// Catches what QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The handler is named by a string and looked up through the meta-object. That is why open()
    // has to be a slot, the class needs Q_OBJECT and the moc output is included at the end.
    explicit UrlCatcher(const QStringList &schemes) : schemes_(schemes)
    {
        for (const QString &s : schemes_)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~UrlCatcher() override
    {
        // Without this, QDesktopServices would keep handing URLs to a destroyed object.
        for (const QString &s : schemes_)
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    QStringList schemes_;
};

} // namespace

TEST(ShellRecorder, RecordsEveryKindOfRequest)
{
    testsupport::ScopedRecordingShell shell;
    EXPECT_TRUE(Shell::openUrl("mailto:office@talvorin.ro?subject=DVV"));
    // Backslashes in a document path become slashes, also where they are mixed as here.
    EXPECT_TRUE(Shell::openDocument("/opt/Corvane\\System\\Ajutor\\PDF_to_TXT\\Dvv_1_demo.htm"));
    EXPECT_TRUE(Shell::startProgram("/opt/foxit/Foxit Reader", {"/home/u/a b; rm -rf ~ \"x\".pdf"}));
    ASSERT_EQ(shell->requests.size(), 3u);
    EXPECT_EQ(shell->requests[0].kind, ShellRequest::Kind::Url);
    EXPECT_EQ(shell->requests[0].target, "mailto:office@talvorin.ro?subject=DVV");
    EXPECT_EQ(shell->requests[1].kind, ShellRequest::Kind::Document);
    EXPECT_EQ(shell->requests[1].target, "/opt/Corvane/System/Ajutor/PDF_to_TXT/Dvv_1_demo.htm");
    EXPECT_EQ(shell->requests[2].kind, ShellRequest::Kind::Program);
    EXPECT_EQ(shell->requests[2].target, "/opt/foxit/Foxit Reader");
    // A list with one element: the blanks, the semicolon and the quotes have not split the
    // argument.
    EXPECT_EQ(shell->requests[2].arguments, QStringList{"/home/u/a b; rm -rf ~ \"x\".pdf"});

    // The recorder's answer is passed on to the caller, so a refusal by the desktop can be played
    // as well.
    shell->result = false;
    EXPECT_FALSE(Shell::openUrl("www.talvorin.ro"));
}

TEST(ShellDesktop, UrlsMailsAndDocumentsGoToTheDesktopServices)
{
    // "file" is needed for the document below, which is handed over as a local file URL.
    UrlCatcher catcher({"http", "https", "mailto", "file"});
    EXPECT_TRUE(Shell::openUrl("mailto:office@talvorin.ro?subject=DVV"));
    EXPECT_TRUE(Shell::openUrl("www.talvorin.ro"));
    EXPECT_TRUE(Shell::openUrl("https://www.talvorin.ro/dvv"));
    EXPECT_TRUE(Shell::openDocument("/tmp/Corvane test\\System\\Ajutor\\Dvv_1_demo.htm"));
    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls[0].scheme(), "mailto");
    EXPECT_EQ(catcher.urls[0].path(), "office@talvorin.ro");
    EXPECT_EQ(catcher.urls[0].query(), "subject=DVV");
    // An address without a scheme gets http; the one that already has https is left alone.
    EXPECT_EQ(catcher.urls[1], QUrl("http://www.talvorin.ro"));
    EXPECT_EQ(catcher.urls[2], QUrl("https://www.talvorin.ro/dvv"));
    EXPECT_TRUE(catcher.urls[3].isLocalFile());
    EXPECT_EQ(catcher.urls[3].toLocalFile(), "/tmp/Corvane test/System/Ajutor/Dvv_1_demo.htm");
}

TEST(ShellDesktop, AProgramGetsItsArgumentsAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("sursa.pdf");
    {
        // The inner block closes the file, so its bytes are on disk before the copy starts.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    // Blanks, quotes and shell syntax must reach the program as one argument.
    const QString odd = dir.filePath("a b; touch injected $(touch injected2) \"q\".pdf");
    ASSERT_TRUE(Shell::startProgram("/bin/cp", {source, odd}));

    QElapsedTimer t;
    t.start();
    // The program runs on its own after the start, so its result is awaited for up to ten seconds.
    while (!QFile::exists(odd) && t.elapsed() < 10000)
        QTest::qWait(20);
    // The loop also ends on timeout, hence the check after it.
    EXPECT_TRUE(QFile::exists(odd));
    // Had a shell read the name, touch would have left one of these files, either beside the
    // source or in the working directory.
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("injected")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("injected2")));
}

TEST(ShellDesktop, AMissingProgramReportsFailure)
{
    EXPECT_FALSE(Shell::startProgram("/nonexistent/Foxit Reader.exe", {"x.pdf"}));
}

#include "shell_test.moc"
