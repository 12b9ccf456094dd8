#include "console/fm_brevid.h"
#include "console/program.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/rtu_check.h"
#include "support/scripted_serial_devices.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The console on a pty line with the simulator, the window open and the
// scan driven tick by tick: after each tick that sends a probe the test
// waits until the simulator has taken it (and answered, if it hears it).
class AutoScanOnALine : public testing::Test {
protected:
    explicit AutoScanOnALine(std::vector<int> ids = {7}, const std::string& mode = "normal") : line(std::move(ids), mode) {}

    void start(const RecordTexts& slot_ids = RecordTexts(16, "---")) {
        RecordFile settings(line.program_folder().path() / "User Setting.ini");
        settings.write(1, {"COM1", "19200", "2", "8", "None"});
        settings.write(2, slot_ids);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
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
            if (!form().Timer1.Enabled() || program->state.Write_Request) continue;
            const auto frames = line.controllers().wait_for_requests(1);
            line.controllers().clear_requests();
            ASSERT_EQ(frames.size(), 1u);
            const int id = form().Scan_Step % 255 + 1;
            ASSERT_EQ(frames[0], with_rtu_crc({static_cast<std::uint8_t>(id), 0x04, 0x10, 0x00, 0x00, 0x01}))
                << "step " << form().Scan_Step;
            ++sent;
        }
    }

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
    RecordTexts slot_ids(16, "---");
    slot_ids[0] = "007";
    start(slot_ids);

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

TEST_F(AutoScanOnALine, StopInTheMiddleKeepsThePartialResultAndPollsAtThatRate) {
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
    EXPECT_EQ(line.controllers().line_settings(), "9600,N,8,2 raw");
    EXPECT_EQ(record1()[1], "9600");
}

class NoControllerOnTheLine : public AutoScanOnALine {
protected:
    NoControllerOnTheLine() : AutoScanOnALine({1}, "silent") {}
};

TEST_F(NoControllerOnTheLine, ProbesEveryIdAtEveryRateAndEndsAt2400) {
    start();
    scan();

    ASSERT_FALSE(form().Timer1.Enabled());
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(count_of("---", column), 255) << column;
    EXPECT_EQ(scan_list().selected_row(), 255);
    EXPECT_EQ(form().Label2().text(), "100 %");
    EXPECT_EQ(record1()[1], "2400");
    EXPECT_EQ(line.controllers().line_settings(), "2400,N,8,2 raw");
    EXPECT_TRUE(program->brevid().Timer_Read.Enabled());
}

}  // namespace
}  // namespace corvane
