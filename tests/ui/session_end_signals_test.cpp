#include "platform/session_end_signals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <stdexcept>

namespace corvane {
namespace {

// Runs the event loop until `done` holds or two seconds pass.
template <class Done>
bool process_events_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// SIGUSR1 and SIGUSR2 stand in for the session's signals: the test runner
// must not be asked to end.
TEST(SessionEndSignals, SignalsRunTheCallbackOnTheEventLoopAndLeaveTheOldHandlersBehind) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &before), 0);
    int calls = 0;
    {
        const SessionEndSignals watcher({SIGUSR1, SIGUSR2}, [&] { ++calls; });
        std::raise(SIGUSR1);
        std::raise(SIGUSR1);
        // The handler only leaves a note: nothing runs until the loop turns.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(process_events_until([&] { return calls > 0; }));
        // Signals that arrived before the loop looked are one session end.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);

        std::raise(SIGUSR2);
        ASSERT_TRUE(process_events_until([&] { return calls == 2; }));
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(SessionEndSignals, OnlyOneWatcherAtATime) {
    const SessionEndSignals first({SIGUSR1}, [] {});
    EXPECT_THROW(SessionEndSignals({SIGUSR2}, [] {}), std::logic_error);
}

}  // namespace
}  // namespace corvane
