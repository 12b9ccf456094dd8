/*
 * Runs a function in a forked copy of the test process and reports how that copy ended. The child
 * writes the function's text, or an exception message, down a pipe and leaves through _exit; the
 * parent reads the pipe until the child's end closes or the time limit passes, kills a child still
 * running, then reaps it and classifies its wait status.
 */
#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace corvane {
namespace {

void say_and_exit(int fd, const std::string& text, int status) {
    std::size_t done = 0;
    // Loops because a pipe write may be partial; on a real failure the rest is dropped but the
    // child still exits.
    while (done < text.size()) {
        const ssize_t now = ::write(fd, text.data() + done, text.size() - done);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) break;
        done += static_cast<std::size_t>(now);
    }
    // No exit handlers: they belong to the test process, not to its copy.
    ::_exit(status);
}

}  // namespace

std::string ChildEnd::describe() const {
    switch (how) {
    case How::Exited: return "exited with " + std::to_string(code) + ", saying \"" + said + "\"";
    case How::Signalled:
        return "ended by signal " + std::to_string(code) + " (" + ::strsignal(code) + "), having said \"" + said + "\"";
    case How::TimedOut: return "still running at the time limit, having said \"" + said + "\"";
    }
    // Reached only for a How value outside the enum.
    return {};
}

ChildEnd run_in_child(const std::function<std::string()>& body, std::chrono::milliseconds limit) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    // Every child path ends in _exit, so it never returns into the caller's code.
    if (child == 0) {
        ::close(channel[0]);
        try {
            say_and_exit(channel[1], body(), 0);
        } catch (const std::exception& error) {
            say_and_exit(channel[1], error.what(), 1);
        } catch (...) {
            say_and_exit(channel[1], "an exception that is not a std::exception", 1);
        }
    }
    ::close(channel[1]);

    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timed_out = false;
    for (;;) {
        using std::chrono::milliseconds;
        // Truncated to whole milliseconds: with 0.4 ms left this is 0 and the child counts as
        // timed out.
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd wait_for{channel[0], POLLIN, 0};
        const int ready = ::poll(&wait_for, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        // Reading while the child runs keeps a child that says more than the pipe holds from
        // blocking on a full pipe.
        char piece[4096];
        const ssize_t got = ::read(channel[0], piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        // The parent's write end was closed above, so EOF comes only when the child's copy closes
        // at exit.
        if (got <= 0) break;  // the child has closed its end: it has ended
        end.said.append(piece, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    // waitpid below reaps the killed child; its status is then not used.
    if (timed_out) ::kill(child, SIGKILL);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out) {
        end.how = ChildEnd::How::TimedOut;
    } else if (WIFSIGNALED(status)) {
        end.how = ChildEnd::How::Signalled;
        end.code = WTERMSIG(status);
    } else {
        // how keeps its default, Exited.
        end.code = WEXITSTATUS(status);
    }
    return end;
}

}  // namespace corvane
