#include "console/fm_brevid.h"
#include "console/program.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/rtu_check.h"
#include "support/run_event_loop.h"
#include "support/scripted_serial_devices.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The console on a pty line with the simulator, the window open and the
// scan driven tick by tick (or on real timers where the reply's time is the
// point): after each tick that sends a probe the test waits until the
// simulator has taken it (and answered, if it hears it).
class AutoScanOnALine : public testing::Test {
protected:
    explicit AutoScanOnALine(std::vector<int> ids = {7}, const std::string& mode = "normal") : line(std::move(ids), mode) {}

    void start(const RecordTexts& slot_ids = RecordTexts(16, "---"), TimerClock clock = TimerClock::Manual) {
        RecordFile settings(line.program_folder().path() / "User Setting.ini");
        settings.write(1, kSettingsBefore);
        settings.write(2, slot_ids);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()), clock);
        form().set_port_devices(std::make_unique<ScriptedSerialDevices>());
        program->brevid().Show();
        form().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
        form().Command1_Click(FM_SerialSetting::kStart);
        line.controllers().clear_requests();
    }

    // Runs the scan until it ends or `probes` more probes went out. Every
    // probe must be the one-register read of the next ID.
    void scan(std::size_t probes = 2000) {
        for (std::size_t sent = 0; sent < probes && form().Timer1.Enabled();) {
            form().Timer1.tick();
            // A port that did not open again sends nothing; the next tick ends the scan.
            if (!form().Timer1.Enabled() || program->state.Write_Request || !program->MSComm().PortOpen()) continue;
            const auto frames = line.controllers().wait_for_requests(1);
            line.controllers().clear_requests();
            ASSERT_EQ(frames.size(), 1u);
            const int id = form().Scan_Step % 255 + 1;
            ASSERT_EQ(frames[0], with_rtu_crc({static_cast<std::uint8_t>(id), 0x04, 0x10, 0x00, 0x00, 0x01}))
                << "step " << form().Scan_Step;
            ++sent;
        }
    }

    // Slot 0 bound to `id`.
    static RecordTexts slot_ids_with(const std::string& id) {
        RecordTexts ids(16, "---");
        ids[0] = id;
        return ids;
    }

    // One poll of the running line, sent and taken: the main window's outcome.
    std::string poll_once() {
        auto& timer_read = program->brevid().Timer_Read;
        if (!timer_read.Enabled()) return "no polling";
        line.controllers().clear_requests();
        timer_read.tick();
        line.controllers().wait_for_requests(1);
        timer_read.tick();
        return program->brevid().StatusBar1.panel(2);
    }

    static inline const RecordTexts kSettingsBefore{"COM1", "19200", "2", "8", "None"};

    FM_SerialSetting& form() { return program->serial_setting(); }
    ListView& scan_list() { return form().ListView1(FM_SerialSetting::kScanList); }
    RecordTexts record1() { return RecordFile(line.program_folder().path() / "User Setting.ini").read(1, 5); }
    int count_of(const std::string& text, int column) {
        int count = 0;
        for (int row = 1; row <= 255; ++row) count += scan_list().cell(row, column) == text;
        return count;
    }

    CoreApplication app;
    SimulatedLine line;
    std::unique_ptr<Program> program;
};

TEST_F(AutoScanOnALine, FindsTheControllerAtId7And9600AndPollsItThere) {
    line.controllers().set_speed(9600);
    start(slot_ids_with("007"));

    scan();

    ASSERT_FALSE(form().Timer1.Enabled());
    EXPECT_EQ(count_of("---", 1), 255);
    EXPECT_EQ(count_of("---", 2), 6);
    EXPECT_EQ(scan_list().cell(7, 2), "CRC Ok !");
    EXPECT_EQ(scan_list().cell(8, 2), "");
    EXPECT_EQ(scan_list().selected_row(), 7);
    EXPECT_EQ(form().Label2().text(), "25 %");
    EXPECT_TRUE(form().Command1(FM_SerialSetting::kStart).enabled());
    EXPECT_FALSE(form().Command1(FM_SerialSetting::kStop).enabled());
    EXPECT_EQ(record1()[1], "9600");
    EXPECT_EQ(line.controllers().line_settings(), "9600,N,8,2 raw");

    // Polling resumes, at 9600, and ID 7 answers it.
    ASSERT_TRUE(program->brevid().Timer_Read.Enabled());
    EXPECT_EQ(program->state.Read_Mode, Mode_Poll);
    program->brevid().Timer_Read.tick();
    line.controllers().wait_for_requests(1);
    program->brevid().Timer_Read.tick();
    EXPECT_EQ(program->brevid().StatusBar1.panel(2), "Read Pv ... Check crc ok !");
    EXPECT_EQ(program->brevid().StatusBar1.panel(1), "No.1 Slot ; ID = 7");
}

TEST_F(AutoScanOnALine, StopInTheMiddleKeepsThePartialResult) {
    line.controllers().set_speed(2400);
    start();
    scan(255 + 40);
    form().Command1_Click(FM_SerialSetting::kStop);

    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_EQ(count_of("---", 1), 255);
    EXPECT_EQ(count_of("---", 2), 39);  // the 40th probe's reply was never taken
    EXPECT_EQ(count_of("", 3), 255);
    EXPECT_TRUE(program->brevid().Timer_Read.Enabled());
    EXPECT_EQ(program->state.Read_Mode, Mode_Poll);
}

// What the user types or picks in the other boxes during a scan stays
// theirs until "Close": each switch runs the line at the next rate and
// nothing else, the find saves that rate with the settings in force, and
// "Cancel" still puts those back in the boxes.
TEST_F(AutoScanOnALine, TheRateSwitchesApplyAndSaveNoOtherBoxesText) {
    line.controllers().set_speed(9600);
    start(slot_ids_with("007"));
    scan(3);
    form().Combo_Control_Port().set_text("COM7");
    form().Combo_Control_Party().set_text("Ev");  // on the way to "Even"
    form().Combo_Control_Stop().set_text("1");
    form().Combo_Control_Stop_Click();

    scan();

    ASSERT_EQ(scan_list().cell(7, 2), "CRC Ok !");
    EXPECT_TRUE(program->MSComm().PortOpen());
    EXPECT_EQ(line.controllers().line_settings(), "9600,N,8,2 raw");
    EXPECT_EQ(record1(), (RecordTexts{"COM1", "9600", "2", "8", "None"}));
    EXPECT_EQ(poll_once(), "Read Pv ... Check crc ok !");
    EXPECT_EQ(form().Combo_Control_Port().text(), "COM7");
    EXPECT_EQ(form().Combo_Control_Baud().text(), "9600");
    EXPECT_EQ(form().Combo_Control_Stop().text(), "1");
    EXPECT_EQ(form().Combo_Control_Party().text(), "Ev");

    form().Command1_Click(FM_SerialSetting::kCancel);
    const std::vector<std::string> boxes{form().Combo_Control_Port().text(), form().Combo_Control_Baud().text(),
                                         form().Combo_Control_Stop().text(), form().Combo_Control_Data().text(),
                                         form().Combo_Control_Party().text()};
    EXPECT_EQ(boxes, (std::vector<std::string>{"COM1", "9600", "2", "8", "None"}));
    EXPECT_EQ(line.controllers().line_settings(), "9600,N,8,2 raw");
}

class NoControllerOnTheLine : public AutoScanOnALine {
protected:
    NoControllerOnTheLine() : AutoScanOnALine({1}, "silent") {}
};

TEST_F(NoControllerOnTheLine, ProbesEveryIdAtEveryRateAndGoesBackToTheRateBefore) {
    start(slot_ids_with("001"));
    scan();

    ASSERT_FALSE(form().Timer1.Enabled());
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(count_of("---", column), 255) << column;
    EXPECT_EQ(scan_list().selected_row(), 255);
    EXPECT_EQ(form().Label2().text(), "100 %");
    EXPECT_EQ(record1(), kSettingsBefore);
    EXPECT_EQ(line.controllers().line_settings(), "19200,N,8,2 raw");
    EXPECT_EQ(form().Combo_Control_Baud().text(), "19200");
    // The controller was only deaf to the scan: polled, it answers.
    line.set_mode("normal");
    EXPECT_EQ(poll_once(), "Read Pv ... Check crc ok !");
}

// A scan cut short finds nothing either: the line goes back to the rate it
// ran at before, nothing is saved, and polling goes on there.
enum class Interruption { Stop, WindowClosed, ShutDown };

struct InterruptedScanCase {
    const char* name;
    std::size_t probes;  // sent before the interruption
    Interruption interruption;
    friend void PrintTo(const InterruptedScanCase& c, std::ostream* out) { *out << c.name; }
};

class InterruptedScan : public NoControllerOnTheLine, public testing::WithParamInterface<InterruptedScanCase> {};

TEST_P(InterruptedScan, LeavesTheLineAtTheRateBeforeTheScanAndSavesNothing) {
    const InterruptedScanCase& c = GetParam();
    start(slot_ids_with("001"));
    scan(c.probes);
    switch (c.interruption) {
    case Interruption::Stop: form().Command1_Click(FM_SerialSetting::kStop); break;
    case Interruption::WindowClosed: form().Unload(); break;
    case Interruption::ShutDown: program->brevid().Unload(); break;
    }

    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_EQ(record1(), kSettingsBefore);
    if (c.interruption == Interruption::ShutDown) return;
    EXPECT_EQ(line.controllers().line_settings(), "19200,N,8,2 raw");
    EXPECT_EQ(program->state.Read_Mode, Mode_Poll);
    line.set_mode("normal");
    EXPECT_EQ(poll_once(), "Read Pv ... Check crc ok !");
    EXPECT_EQ(program->brevid().Timer_Read.Interval(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedScan,
    testing::Values(InterruptedScanCase{"StopAt9600", 255 + 40, Interruption::Stop},
                    InterruptedScanCase{"WindowClosedAt19200", 40, Interruption::WindowClosed},
                    InterruptedScanCase{"WindowClosedAt4800", 510 + 10, Interruption::WindowClosed},
                    InterruptedScanCase{"ShutDownAt9600", 255 + 40, Interruption::ShutDown}),
    [](const auto& info) { return std::string(info.param.name); });

// A controller that answers 70 ms after a request: at 19200 a poll waits
// 100 ms for it, a probe only 50, so its answer to the probe of its own ID
// comes in the next ID's wait. That is no answer of the next ID.
class LateController : public AutoScanOnALine {
protected:
    LateController() : AutoScanOnALine({5}, "late 70") {}
};

TEST_F(LateController, ItsReplyInTheNextIdsWaitFindsNothingThere) {
    start(slot_ids_with("005"), TimerClock::Real);
    ASSERT_TRUE(run_until([&] { return !form().Timer1.Enabled() || !scan_list().cell(9, 1).empty(); }, 10s));
    const bool still_scanning = form().Timer1.Enabled();
    form().Command1_Click(FM_SerialSetting::kStop);

    EXPECT_TRUE(still_scanning);
    EXPECT_EQ(scan_list().cell(5, 1), "---");
    EXPECT_EQ(scan_list().cell(6, 1), "---");
    // Polled, it answers in time.
    const auto& panel2 = program->brevid().StatusBar1.panel(2);
    EXPECT_TRUE(run_until([&] { return panel2 == "Read Pv ... Check crc ok !"; }, 5s)) << panel2;
}

}  // namespace
}  // namespace corvane
