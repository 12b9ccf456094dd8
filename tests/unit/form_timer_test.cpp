/*
 * Checks FormTimer under both clocks. With TimerClock::Manual a test calls tick() itself, and the
 * handler set by on_tick runs only while the timer is enabled with a nonzero interval and is not
 * already inside that handler. With TimerClock::Real a Qt event loop in RealClockTest drives the
 * ticks and records their times. Those times check that changing the interval restarts the
 * countdown, that enabling again does not, and that restart_after gives one longer first delay
 * before the interval resumes.
 */
#include "platform/form_timer.h"
#include "support/core_application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace corvane {
namespace {

// One row of the parameterised test: the state given to a fresh timer and how many of two ticks
// should reach the handler.
struct ManualCase {
    const char* name;
    bool enabled;
    int interval_ms;
    int handler_runs;
};

// Lets gtest print each case by its name.
void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }

class ManualTimer : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ManualTimer, TickRunsTheHandlerOnlyWhileEnabledWithAnInterval) {
    const auto& c = GetParam();
    FormTimer timer(TimerClock::Manual, c.interval_ms);
    timer.set_Enabled(c.enabled);
    int runs = 0;
    timer.on_tick([&] { ++runs; });
    timer.tick();
    timer.tick();
    EXPECT_EQ(runs, c.handler_runs);
}

// The last lambda names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(States, ManualTimer, ::testing::Values(
    ManualCase{"Enabled", true, 100, 2},
    ManualCase{"Disabled", false, 100, 0},
    ManualCase{"EnabledWithIntervalZero", true, 0, 0},
    ManualCase{"DisabledWithIntervalZero", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManualTimerChanges, EnablingTwiceOrChangingTheIntervalKeepsItRunning) {
    FormTimer timer(TimerClock::Manual, 500);
    int runs = 0;
    timer.on_tick([&] { ++runs; });
    timer.tick();
    EXPECT_EQ(runs, 0) << "a new timer starts disabled";

    timer.set_Enabled(true);
    timer.set_Enabled(true);
    EXPECT_TRUE(timer.Enabled());
    timer.tick();
    EXPECT_EQ(runs, 1);

    timer.set_Interval(0);
    timer.tick();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timer.Enabled()) << "interval 0 pauses, it does not disable";

    timer.set_Interval(250);
    EXPECT_EQ(timer.Interval(), 250);
    timer.tick();
    EXPECT_EQ(runs, 2);
}

TEST(ManualTimerChanges, HandlerThatDisablesItsTimerStopsFurtherTicks) {
    FormTimer timer(TimerClock::Manual, 100);
    timer.set_Enabled(true);
    int runs = 0;
    timer.on_tick([&] {
        ++runs;
        timer.set_Enabled(false);
    });
    timer.tick();
    timer.tick();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.Enabled());
}

TEST(ManualTimerChanges, ATickInsideTheHandlerDoesNotRunItAgain) {
    // A modal box inside a tick runs the event loop, which may tick again.
    FormTimer timer(TimerClock::Manual, 100);
    timer.set_Enabled(true);
    int runs = 0;
    timer.on_tick([&] {
        ++runs;
        // This nested tick is ignored: two outer ticks give two runs, not endless recursion.
        timer.tick();
    });
    timer.tick();
    timer.tick();
    EXPECT_EQ(runs, 2);
}

// Records when each tick comes, in milliseconds since `clock_` started.
class RealClockTest : public ::testing::Test {
protected:
    // Runs the event loop until `done` holds after a tick, or `limit_ms` passes.
    void run_until(FormTimer& timer, std::function<bool()> done, int limit_ms) {
        QEventLoop loop;
        // Replaces any earlier handler. Each tick records its time, runs on_tick_ if set, and ends
        // the loop once done holds.
        timer.on_tick([&] {
            tick_times_.push_back(clock_.elapsed());
            if (on_tick_) on_tick_();
            if (done()) loop.quit();
        });
        // Ends the loop after limit_ms even if done never holds, so a timer that never ticks fails
        // an assertion instead of hanging.
        QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    CoreApplication app_;
    QElapsedTimer clock_;
    std::vector<qint64> tick_times_;
    std::function<void()> on_tick_;
};

TEST_F(RealClockTest, EnabledTimerTicksAndDisablingStopsIt) {
    FormTimer timer(TimerClock::Real, 10);
    clock_.start();
    timer.set_Enabled(true);
    run_until(timer, [&] { return tick_times_.size() >= 3; }, 5000);
    ASSERT_GE(tick_times_.size(), 3u);

    timer.set_Enabled(false);
    const auto ticks = tick_times_.size();
    run_until(timer, [] { return false; }, 200);
    EXPECT_EQ(tick_times_.size(), ticks);
}

TEST_F(RealClockTest, ChangingTheIntervalInTheHandlerRestartsTheCountdown) {
    constexpr int kNewInterval = 300;
    FormTimer timer(TimerClock::Real, 10);
    on_tick_ = [&] {
        // On the first tick the interval goes from 10 to 300 ms, so the second tick must come at
        // least 295 ms after the first.
        if (tick_times_.size() == 1) timer.set_Interval(kNewInterval);
    };
    clock_.start();
    timer.set_Enabled(true);
    run_until(timer, [&] { return tick_times_.size() >= 2; }, 5000);
    ASSERT_EQ(tick_times_.size(), 2u);
    // Timers never fire early; the slack covers millisecond rounding only.
    EXPECT_GE(tick_times_[1] - tick_times_[0], kNewInterval - 5);
}

TEST_F(RealClockTest, EnablingARunningTimerDoesNotRestartIt) {
    constexpr int kInterval = 400;
    FormTimer timer(TimerClock::Real, kInterval);
    qint64 enabled_again_at = -1;
    const QObject scope;  // cancels the call below if the test ends first
    clock_.start();
    timer.set_Enabled(true);
    // Enabled again 200 ms in; the single tick must still come before 200 + 400 ms.
    QTimer::singleShot(kInterval / 2, &scope, [&] {
        enabled_again_at = clock_.elapsed();
        timer.set_Enabled(true);
    });
    run_until(timer, [&] { return !tick_times_.empty(); }, 5000);
    ASSERT_EQ(tick_times_.size(), 1u);
    ASSERT_GE(enabled_again_at, 0);
    // A restarted timer could not tick before a full interval after being enabled again.
    EXPECT_LT(tick_times_[0], enabled_again_at + kInterval);
}

TEST_F(RealClockTest, ALongerFirstDelayComesOnceThenTheInterval) {
    constexpr int kInterval = 20;
    constexpr int kFirstDelay = 150;
    FormTimer timer(TimerClock::Real, kInterval);
    clock_.start();
    timer.restart_after(kFirstDelay);
    // next_tick_ms reports the first delay before any tick and the plain interval afterwards.
    EXPECT_EQ(timer.next_tick_ms(), kFirstDelay);
    run_until(timer, [&] { return tick_times_.size() >= 3; }, 5000);
    ASSERT_EQ(tick_times_.size(), 3u);
    EXPECT_GE(tick_times_[0], kFirstDelay - 5);
    EXPECT_LT(tick_times_[1] - tick_times_[0], kFirstDelay - 5) << "the ticks after the first one interval apart";
    EXPECT_EQ(timer.next_tick_ms(), kInterval);
}

}  // namespace
}  // namespace corvane
