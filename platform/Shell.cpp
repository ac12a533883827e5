/*
 * Wraps each call in a ShellRequest and sends it through dispatch(), to the installed handler or,
 * without one, to Qt's desktop services and process launcher. Document and program paths pass
 * through fromWindowsPath() first, while URL text is completed only in carryOut(), so a handler
 * receives it as the caller wrote it.
 */
#include "platform/Shell.h"

#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

std::shared_ptr<ShellHandler> g_handler;

QUrl urlOf(const QString &text)
{
    const QString t = text.trimmed();
    // A scheme written out ("http://", "mailto:") is taken as given; a bare web
    // address or a local path is completed the way a browser's address bar would.
    const QUrl given(t, QUrl::TolerantMode);
    // A one-letter scheme is taken for a drive letter: "C:\a.txt" can parse with scheme "c", and
    // must go on to fromUserInput() as a path.
    if (given.isValid() && !given.scheme().isEmpty() && given.scheme().size() > 1)
        return given;
    return QUrl::fromUserInput(fromWindowsPath(t));
}

bool carryOut(const ShellRequest &r)
{
    switch (r.kind) {
    case ShellRequest::Kind::Url:
        return QDesktopServices::openUrl(urlOf(r.target));
    case ShellRequest::Kind::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(r.target));
    case ShellRequest::Kind::Program:
        return QProcess::startDetached(r.target, r.arguments);
    }
    return false;
}

bool dispatch(const ShellRequest &r)
{
    if (g_handler)
        return g_handler->handle(r);
    return carryOut(r);
}

} // namespace

namespace Shell {

bool openUrl(const QString &url)
{
    return dispatch(ShellRequest{ShellRequest::Kind::Url, url, {}});
}

bool openDocument(const QString &path)
{
    return dispatch(ShellRequest{ShellRequest::Kind::Document, fromWindowsPath(path), {}});
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return dispatch(ShellRequest{ShellRequest::Kind::Program, fromWindowsPath(program), arguments});
}

std::shared_ptr<ShellHandler> setHandler(std::shared_ptr<ShellHandler> handler)
{
    // The caller receives the old handler's reference and can pass it back later to reinstate it.
    std::shared_ptr<ShellHandler> previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

} // namespace Shell
} // namespace platform
