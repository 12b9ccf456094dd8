// A job that takes the line over sends its first request only after the
// request before it has had its full reply wait, whichever engine sent it:
// else a late reply to that request would pass for the answer to the new
// one. Measured on real timers at the times the console hands its requests
// to a real pty line with the simulator behind it.
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/recording_dialogs.h"
#include "support/run_event_loop.h"
#include "support/scripted_serial_devices.h"
#include "support/simulated_line.h"
#include "support/timed_comm_port.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

// A timer may come due a fraction of a millisecond before its interval
// has passed on our clock.
constexpr auto kTimerSlack = 2ms;

bool is_poll(const Frame& frame) { return frame[1] == 4 && frame[5] == 30; }
bool is_block_read(const Frame& frame) { return frame[1] == 3 && frame[5] == 109; }
bool is_probe(const Frame& frame) { return frame[1] == 4 && frame[5] == 1; }
bool is_write(const Frame& frame) { return frame[1] == 6; }
bool is_broadcast(const Frame& frame) { return frame[0] == 0 && frame[1] == 6; }

// The console on real timers with slot 0 bound to bus ID 1 at `baud`.
class LineTime : public testing::Test {
protected:
    void start(const std::string& baud) {
        RecordFile settings(settings_path(line.folder()));
        settings.write(1, {"COM1", baud, "2", "8", "None"});
        RecordTexts ids(16, "---");
        ids[0] = "1";
        settings.write(2, ids);
        auto timed = std::make_unique<TimedCommPort>(std::make_unique<SerialCommPort>(line.folder()));
        port = timed.get();
        program = std::make_unique<Program>(line.folder(), std::move(timed), TimerClock::Real);
        program->set_dialogs(std::make_unique<RecordingDialogs>());
        program->serial_setting().set_port_devices(std::make_unique<ScriptedSerialDevices>());
        program->brevid().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
    }

    // Runs the console until it hands over a request that `matches`, sent
    // after request number `after`; returns its index.
    std::size_t wait_for(const std::function<bool(const Frame&)>& matches, std::size_t after,
                         std::chrono::milliseconds limit = 10s) {
        std::size_t found = 0;
        const bool seen = run_until(
            [&] {
                for (std::size_t i = after; i < port->sent.size(); ++i)
                    if (matches(port->sent[i].frame)) {
                        found = i;
                        return true;
                    }
                return false;
            },
            limit);
        EXPECT_TRUE(seen) << "no such request came";
        return seen ? found : 0;
    }

    // The time from request `earlier` to request `later`.
    std::chrono::microseconds gap(std::size_t earlier, std::size_t later) const {
        return std::chrono::duration_cast<std::chrono::microseconds>(port->sent[later].at - port->sent[earlier].at);
    }

    void press_enter_on_sv() {
        program->parameter().Text_Para(0).set_text("25");
        program->parameter().Text_Para_KeyDown(0, 13, 0);
        ASSERT_TRUE(program->brevid().Timer_Write.Enabled()) << program->parameter().StatusBar1.panel(2);
    }

    CoreApplication app;
    SimulatedLine line;
    TimedCommPort* port = nullptr;
    std::unique_ptr<Program> program;
};

TEST_F(LineTime, TheAutoScansFirstProbeWaitsOutThePollBeforeIt) {
    start("19200");
    const std::size_t poll = wait_for(is_poll, 1);  // a poll of the running line, not the first
    program->serial_setting().Show();
    program->serial_setting().Command1_Click(FM_SerialSetting::kStart);
    const std::size_t probe = wait_for(is_probe, poll + 1);
    EXPECT_EQ(probe, poll + 1);
    EXPECT_GE(gap(poll, probe), 100ms - kTimerSlack);
}

// The scan's timer is held up twice: by a slow re-opening at its switch to
// 19200, and by an event loop busy past a reply's due time. Neither may
// cut the next probe's wait short.
TEST_F(LineTime, EveryAutoScanProbeWaitsTheWholeWaitOfTheOneBefore) {
    start("19200");
    line.set_mode("silent");  // the scan finds nothing and goes on
    port->open_delay = 30ms;
    program->serial_setting().Show();
    program->serial_setting().Command1_Click(FM_SerialSetting::kStart);
    const std::size_t first = wait_for(is_probe, 0);
    const std::size_t held = wait_for(is_probe, first + 3);
    std::this_thread::sleep_until(port->sent[held].at + 75ms);  // its reply tick comes 25 ms late
    wait_for(is_probe, held + 3);
    program->serial_setting().Command1_Click(FM_SerialSetting::kStop);

    ASSERT_GE(port->sent.size(), held + 4);
    for (std::size_t n = first + 1; n < port->sent.size(); ++n) {
        ASSERT_TRUE(is_probe(port->sent[n].frame)) << n;
        EXPECT_GE(gap(n - 1, n), 50ms - kTimerSlack) << "probe " << n - first + 1;
    }
}

// The second mode: a broadcast of ID 255 and a read of it at each rate.
// Each switch re-opens slowly, and still the read waits the broadcast's
// whole wait, and the next broadcast the read's.
TEST_F(LineTime, EveryRewriteRequestWaitsTheWholeWaitOfTheOneBefore) {
    start("19200");
    line.set_mode("silent");
    port->open_delay = 30ms;
    FM_SerialSetting& window = program->serial_setting();
    window.Show();
    window.Option1(FM_SerialSetting::kContinuous).set_Value(false);
    window.Option1(FM_SerialSetting::kRewrite).set_Value(true);
    window.Option1_Click(FM_SerialSetting::kRewrite);
    window.Command1_Click(FM_SerialSetting::kStart);
    const std::size_t first = wait_for(is_broadcast, 0);
    ASSERT_TRUE(run_until([&] { return !window.Timer1.Enabled(); }, 10s));

    ASSERT_EQ(port->sent.size(), first + 8);
    const std::array<std::chrono::milliseconds, 4> waits{25ms, 50ms, 75ms, 100ms};
    for (std::size_t n = first + 1; n < port->sent.size(); ++n) {
        ASSERT_EQ(is_broadcast(port->sent[n].frame), (n - first) % 2 == 0) << n;
        EXPECT_GE(gap(n - 1, n), waits[(n - 1 - first) / 2] - kTimerSlack) << "request " << n - first + 1;
    }
}

TEST_F(LineTime, AWriteWaitsOutTheBlockReadBeforeIt) {
    start("19200");
    wait_for(is_poll, 1);
    program->brevid().Pic_Control_MouseDown(0, 1, 0, 50.0f, 5.0f);
    const std::size_t block = wait_for(is_block_read, 0);
    press_enter_on_sv();
    const std::size_t write = wait_for(is_write, block + 1);
    EXPECT_EQ(write, block + 1);
    EXPECT_GE(gap(block, write), 400ms - kTimerSlack);
}

TEST_F(LineTime, AtTheSlowestRateTheFirstWriteWaitsAWholeWriteInterval) {
    start("2400");
    program->brevid().Pic_Control_MouseDown(0, 1, 0, 50.0f, 5.0f);
    const std::size_t block = wait_for(is_block_read, 0);
    const std::size_t poll = wait_for(is_poll, block + 1);
    press_enter_on_sv();
    const std::size_t write = wait_for(is_write, poll + 1);
    EXPECT_EQ(write, poll + 1);
    EXPECT_GE(gap(poll, write), 800ms - kTimerSlack);
}

}  // namespace
}  // namespace corvane
