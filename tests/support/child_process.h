#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace corvane {

// How a child process ended, and what it said before.
struct ChildEnd {
    enum class How { Exited, Signalled, TimedOut };
    How how = How::Exited;
    int code = 0;  // the exit status, or the signal that ended it
    std::string said;

    bool exited_with(int status) const { return how == How::Exited && code == status; }
    bool signalled(int signal_number) const { return how == How::Signalled && code == signal_number; }
    // For a failure message.
    std::string describe() const;
};

// Runs `body` in a forked copy of this process, for what must not happen to
// the test itself: a change of user, a system-call filter, a signal's
// default action. What `body` returns is what the child says, and it exits
// with 0; an exception's text is said with exit status 1. A child still
// running after `limit` is killed, so a loop that never ends fails the test
// instead of hanging it.
ChildEnd run_in_child(const std::function<std::string()>& body,
                      std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace corvane
