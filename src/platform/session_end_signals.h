#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace corvane {

// Turns the signals that end a session (SIGTERM at logoff or shutdown, SIGINT
// and SIGHUP from a terminal) into a call on the UI thread, so the program can close its
// windows the ordinary way instead of dying mid-write. The handler only
// writes a byte to a socket pair; a notifier on the other end runs the
// callback from the event loop. One instance at a time: a signal handler can
// reach just one socket.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    SessionEndSignals(std::initializer_list<int> signal_numbers, std::function<void()> on_session_end);
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    void drain_and_notify();

    // Closes the descriptor it holds when it goes.
    class OwnedFd {
    public:
        OwnedFd() = default;
        explicit OwnedFd(int fd) : fd_(fd) {}
        ~OwnedFd();
        OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
        OwnedFd& operator=(OwnedFd&& other) noexcept {
            std::swap(fd_, other.fd_);
            return *this;
        }
        int get() const { return fd_; }

    private:
        int fd_ = -1;
    };

    struct Installed {
        int signal_number;
        struct sigaction previous;
    };

    std::function<void()> on_session_end_;
    OwnedFd read_end_;
    OwnedFd write_end_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Installed> installed_;
};

}  // namespace corvane
