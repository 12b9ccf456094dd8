#include "platform/failed_write_signals.h"

#include <csignal>

namespace corvane {

void ignore_failed_write_signals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    // Neither can be refused: both may be caught or ignored.
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace corvane
