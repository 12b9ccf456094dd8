// Owning the line includes its time: a job that takes the line over has its
// first tick no sooner than the end of the reply wait of the request last
// sent, whichever engine sent it; on a line that is quiet, one of its own
// intervals, which for a write follows the baud rate.
#include "link/line_owner.h"

#include "link/settings_file.h"
#include "parameters/catalogue.h"
#include "settings/fm_serial_setting.h"
#include "support/fake_line_program.h"
#include "support/manual_monotonic_clock.h"
#include "support/scripted_serial_devices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr int kSlot = 5;  // bound to bus ID 7

enum class Earlier { Nothing, Poll, BlockRead, Probe };
enum class Job { Enter, OpenFile, Scan };

struct Case {
    const char* name;
    const char* baud;
    Earlier earlier;
    std::chrono::milliseconds later;
    Job job;
    int first_tick_ms;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FirstTick : public testing::TestWithParam<Case> {
protected:
    FirstTick() {
        auto clock = std::make_unique<ManualMonotonicClock>();
        time = clock.get();
        line.program->set_monotonic_clock(std::move(clock));
        line.state().Comm_Set.Baud = GetParam().baud;
        save_settings_record(line.temp.folder(), 1, line.state());
        line.click_menu(kSlot);
    }

    ManualMonotonicClock* time = nullptr;
    FakeLineProgram line;
};

TEST_P(FirstTick, WaitsOutTheRequestBefore) {
    const Case& c = GetParam();
    FM_SerialSetting& settings = line.program->serial_setting();
    if (c.earlier != Earlier::Nothing) line.tick_read();  // the window's block read
    // No reply: the next poll goes out. A scan waits for the window's
    // block read to be over.
    if (c.earlier == Earlier::Poll || c.earlier == Earlier::Probe) line.tick_read();
    if (c.earlier == Earlier::Probe) {
        settings.set_port_devices(std::make_unique<ScriptedSerialDevices>());
        settings.Command1_Click(FM_SerialSetting::kStart);
        settings.Timer1.tick();  // the switch to 19200 and the probe of ID 1
        settings.Command1_Click(FM_SerialSetting::kStop);
    }
    time->advance(c.later);

    if (c.job == Job::Scan) {
        settings.Command1_Click(FM_SerialSetting::kStart);
        ASSERT_TRUE(settings.Timer1.Enabled()) << settings.Label_Line_Busy().text();
        EXPECT_EQ(settings.Timer1.next_tick_ms(), c.first_tick_ms);
        return;
    }
    if (c.job == Job::Enter) {
        line.window().Text_Para(0).set_text("1");
        line.window().Text_Para_KeyDown(0, 13, 0);
    } else {
        const std::string file = (line.temp.path() / "a.par").string();
        for (const auto& entry : parameters()) {
            if (entry.is_list()) line.window().Combo_Para(entry.reg).set_ListIndex(0);
            else line.window().Text_Para(entry.reg).set_text("0");
        }
        line.dialogs->save_answers.push_back(file);
        line.window().Command_None_Click(2);
        line.dialogs->open_answers.push_back(file);
        line.window().Command_None_Click(1);
    }
    ASSERT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
    EXPECT_FALSE(line.brevid().Timer_Read.Enabled());
    EXPECT_EQ(line.brevid().Timer_Write.next_tick_ms(), c.first_tick_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, FirstTick,
    testing::Values(
        // A block reply takes 400 ms at 19200: 30 ms in, 370 are left.
        Case{"EnterAfterABlockRead", "19200", Earlier::BlockRead, 30ms, Job::Enter, 370},
        Case{"OpenFileAfterABlockRead", "19200", Earlier::BlockRead, 30ms, Job::OpenFile, 370},
        Case{"EnterOnceTheBlockWaitIsOver", "19200", Earlier::BlockRead, 450ms, Job::Enter, 100},
        // A poll's wait is one write interval: the interval decides.
        Case{"EnterAfterAPoll", "19200", Earlier::Poll, 30ms, Job::Enter, 100},
        Case{"EnterAfterAPollAt2400", "2400", Earlier::Poll, 30ms, Job::Enter, 800},
        Case{"EnterAfterABlockReadAt2400", "2400", Earlier::BlockRead, 1000ms, Job::Enter, 2200},
        // A rate with no waits of its own: the line may be as slow as 2400.
        Case{"EnterAfterAPollAtAnOtherRate", "38400", Earlier::Poll, 30ms, Job::Enter, 770},
        // A probe is a one-register read: 50 ms at 19200, 10 ms in, 40 are
        // left, longer than the scan's own first 25 ms.
        Case{"ScanAgainAfterAProbe", "19200", Earlier::Probe, 10ms, Job::Scan, 40},
        // Nothing sent since the start of a machine up for a month: the
        // line is quiet, whatever the clock reads.
        Case{"EnterOnAMachineUpAMonthWithNothingSent", "19200", Earlier::Nothing,
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::days(30)), Job::Enter, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Handing the line back follows the same rule. At a rate with no waits of
// its own the write keeps the line for 2400's wait, 800 ms, while the write
// timer ticks at the 100 ms it started with: the first poll after the write
// comes when the write's wait is over, not one read interval after its answer.
TEST(HandBack, TheReadEngineWaitsOutTheWriteBeforeIt) {
    FakeLineProgram line;
    auto clock = std::make_unique<ManualMonotonicClock>();
    ManualMonotonicClock& time = *clock;
    line.program->set_monotonic_clock(std::move(clock));
    line.state().Comm_Set.Baud = "38400";
    line.click_menu(kSlot);

    line.window().Text_Para(0).set_text("1");
    line.window().Text_Para_KeyDown(0, 13, 0);
    ASSERT_EQ(line.brevid().Timer_Write.next_tick_ms(), 100);
    line.tick_write();  // the write goes out
    time.advance(100ms);
    line.echo_last_request();
    line.tick_write();  // its answer: the read-back is due
    ASSERT_FALSE(line.brevid().Timer_Write.Enabled());
    ASSERT_TRUE(line.brevid().Timer_Read.Enabled());
    EXPECT_EQ(line.brevid().Timer_Read.next_tick_ms(), 700);
}

}  // namespace
}  // namespace corvane
