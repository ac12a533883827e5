// A copy of the program in a process of its own, for the tests that need two:
// it runs Main on the program folder it is given, as Corvane runs it on its
// own folder (no window is registered, so none comes up). On stdout, one line
// each: every message box it showed (answered with its first button), then
// "Main: 1" when the start went through or "Main: 0" when a check ended it.
// With --hold, a copy that started stays running, its lock held, until its
// standard input closes.
#include "common/Setare_Printer.h"
#include "platform/Dialogs.h"
#include "platform/FileSizeLimit.h"
#include "platform/ProgramFolder.h"
#include "shell/Pornire.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

class Tell : public platform::DialogAnswerer {
public:
    platform::DialogAnswer answer(const platform::DialogRequest &request) override
    {
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        platform::DialogAnswer a;
        a.button = platform::MsgResult::Ok;
        return a;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [--hold]\n", argv[0]);
        return 2;
    }
    platform::FileSizeLimit::ignoreSignal();
    QApplication app(argc, argv);
    platform::ProgramFolder::setForTests(QString::fromLocal8Bit(argv[1]));
    // The printers of the machine would put their keys into the figure.
    setPrintersForTests(QStringList());
    platform::Dialogs::setAnswerer(std::make_shared<Tell>());
    const bool started = Main();
    std::printf("Main: %d\n", started ? 1 : 0);
    std::fflush(stdout);
    if (started && argc > 2 && std::strcmp(argv[2], "--hold") == 0) {
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    }
    return 0;
}
