/*
 * Changes one signal's disposition for all threads; child processes inherit it, even across exec.
 */
#include "platform/FileSizeLimit.h"

#include <signal.h>

namespace platform::FileSizeLimit {

void ignoreSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace platform::FileSizeLimit
