#include "platform/session_end_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {
namespace {

// A signal handler gets no context pointer, so the write end has to live
// where the handler can see it. Lock-free so the handler may read it.
std::atomic<int> signal_write_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_session_end_signal(int) {
    const int saved_errno = errno;
    const int fd = signal_write_fd.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full socket already holds a wake-up: losing this byte loses nothing.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

SessionEndSignals::SessionEndSignals(std::initializer_list<int> signal_numbers, std::function<void()> on_session_end)
    : on_session_end_(std::move(on_session_end)) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    read_end_ = FileDescriptor(fds[0]);
    write_end_ = FileDescriptor(fds[1]);

    int no_watcher = -1;
    if (!signal_write_fd.compare_exchange_strong(no_watcher, write_end_.get()))
        throw std::logic_error("SessionEndSignals: another instance already watches the signals");

    notifier_ = std::make_unique<QSocketNotifier>(read_end_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionEndSignals::drain_and_notify);

    struct sigaction action {};
    action.sa_handler = on_session_end_signal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts elsewhere in the program carry on.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : signal_numbers) {
        Installed entry{signal_number, {}};
        if (::sigaction(signal_number, &action, &entry.previous) == 0) installed_.push_back(entry);
    }
}

SessionEndSignals::~SessionEndSignals() {
    for (const Installed& entry : installed_) ::sigaction(entry.signal_number, &entry.previous, nullptr);
    signal_write_fd.store(-1);
}

void SessionEndSignals::drain_and_notify() {
    // Signals that came before the event loop got here make one session end.
    char bytes[64];
    while (::read(read_end_.get(), bytes, sizeof bytes) > 0) {
    }
    if (on_session_end_) on_session_end_();
}

}  // namespace corvane
