#pragma once

#include "platform/file_descriptor.h"

#include <QObject>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <memory>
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

    struct Installed {
        int signal_number;
        struct sigaction previous;
    };

    std::function<void()> on_session_end_;
    FileDescriptor read_end_;
    FileDescriptor write_end_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Installed> installed_;
};

}  // namespace corvane
