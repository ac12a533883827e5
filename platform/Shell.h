#pragma once
// Every request to the desktop (a web page, a mail, a document, another program)
// goes through this seam. Programs get an argument list and are never started
// through a command line, whatever the arguments hold.
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

struct ShellRequest {
    enum class Kind { Url, Document, Program } kind = Kind::Url;
    QString target;          // URL text, document path or program path
    QStringList arguments;   // programs only
};

// Tests install one of these; the real one hands the request to the desktop.
class ShellHandler {
public:
    virtual ~ShellHandler() = default;
    // true when the request was handed over.
    virtual bool handle(const ShellRequest &request) = 0;
};

namespace Shell {

// A web address ("www.x.ro" and "http://..." alike) or a "mailto:" link.
bool openUrl(const QString &url);
// A local file with its default program (a path with "\" separators is accepted).
bool openDocument(const QString &path);
// Starts the program detached and does not wait for it.
bool startProgram(const QString &program, const QStringList &arguments);

// Installs a handler (nullptr restores the desktop). Returns the previous one.
std::shared_ptr<ShellHandler> setHandler(std::shared_ptr<ShellHandler> handler);

} // namespace Shell
} // namespace platform
