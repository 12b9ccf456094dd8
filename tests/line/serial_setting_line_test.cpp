/*
 * Tests drive the serial settings window against a simulated line of controllers and check what
 * reaches the line, the status bar, the saved settings file and the read timer. The fixture writes
 * the settings file, builds the program on a manual timer clock and swaps in a device source. It
 * then shows the main window before the settings window. Each test clicks combos and buttons and
 * ticks the timers by hand, so every request and reply happens at a known step. Record 1 of "User
 * Setting.ini" holds the port and rate first, then the format fields. A parameterized suite covers
 * each way the system refuses to open the port.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/device_without_access.h"
#include "support/scripted_serial_devices.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

class SerialSettingOnALine : public testing::Test {
protected:
    // Record 2 gets 16 slot IDs with only the first set to "001", matching the line's single
    // controller with ID 1. The device source is set before the windows are shown, so the port
    // list is built from it. The closing assertion returns only from this helper, not from the
    // calling test.
    void start(std::unique_ptr<SerialDeviceSource> devices = std::make_unique<ScriptedSerialDevices>()) {
        RecordFile settings(line.program_folder().path() / "User Setting.ini");
        settings.write(1, {"COM1", "19200", "2", "8", "None"});
        RecordTexts slot_ids(16, "---");
        slot_ids[0] = "001";
        settings.write(2, slot_ids);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
        form().set_port_devices(std::move(devices));
        program->brevid().Show();
        form().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
    }
    FM_SerialSetting& form() { return program->serial_setting(); }
    // Rows are numbered from 1. Column 0 is the device as shown and column 1 its COM name, so a
    // row reads like {"USB RS485", "COM3"}.
    std::vector<std::vector<std::string>> port_rows() {
        ListView& list = form().ListView1(FM_SerialSetting::kPortList);
        std::vector<std::vector<std::string>> rows;
        for (int row = 1; row <= list.row_count(); ++row) rows.push_back({list.cell(row, 0), list.cell(row, 1)});
        return rows;
    }
    // Matches only the COM name column, never the device text.
    bool listed(const std::string& number) {
        for (const auto& row : port_rows())
            if (row[1] == number) return true;
        return false;
    }

    CoreApplication app;
    // One controller, with ID 1, on the simulated line.
    SimulatedLine line{{1}};
    std::unique_ptr<Program> program;
};

TEST_F(SerialSettingOnALine, CloseOpensTheLineAgainAtTheNewRateAndPollingGoesOnThere) {
    // The controllers listen at 4800 while the settings file still says 19200, so polling only
    // works once the new rate is applied.
    line.controllers().set_speed(4800);
    start();
    form().Combo_Control_Baud().set_text("4800");
    form().Combo_Control_Baud_Click();
    form().Command1_Click(FM_SerialSetting::kClose);

    EXPECT_EQ(line.controllers().line_settings(), "4800,N,8,2 raw");
    auto& timer_read = program->brevid().Timer_Read;
    ASSERT_TRUE(timer_read.Enabled());
    // The first tick sends a request and the second reads its reply. With 4800 in use, the read
    // interval is 400.
    timer_read.tick();
    line.controllers().wait_for_requests(1);
    timer_read.tick();
    EXPECT_EQ(program->brevid().StatusBar1.panel(2), "Read Pv ... Check crc ok !");
    EXPECT_EQ(timer_read.Interval(), 400);
}

// A BAUD write moves the line while the window holds an unapplied pick:
// "Cancel" takes back the pick, never the rate the line runs at, and the
// reply waits, a later "Close" and a later fall-back to "CLOSE" keep it.
TEST_F(SerialSettingOnALine, CancelAfterABaudWriteKeepsTheRateTheLineRunsAt) {
    // ID 1 hears its BAUD write whenever it is taken off the line, and from
    // then on listens at 2400 only.
    line.controllers().set_speed(19200);
    line.controllers().set_speed(1, 0);
    start();
    auto& timer_read = program->brevid().Timer_Read;
    auto& timer_write = program->brevid().Timer_Write;
    std::size_t requests = 0;
    // Counts the requests sent so far, so each sending tick waits until the line has seen one
    // more. Pass false for a tick that only reads a reply.
    auto tick = [&](FormTimer& timer, bool sends = true) {
        timer.tick();
        if (sends) line.controllers().wait_for_requests(++requests);
    };
    const auto record1 = [&] { return RecordFile(line.program_folder().path() / "User Setting.ini").read(1, 5); };
    form().Combo_Control_Party().set_text("Even");
    form().Combo_Control_Party_Click();
    // Cancel being enabled shows that the parity pick is still unapplied.
    ASSERT_TRUE(form().Command1(FM_SerialSetting::kCancel).enabled());

    program->brevid().Pic_Control_MouseDown(0, 1, 0, 45.0f, 2.0f);
    tick(timer_read);  // the block read
    tick(timer_read);  // its reply; a poll goes out
    FM_Parameter& parameters = program->parameter();
    // Choosing 2400 for parameter 53 and pressing key 13 queues the BAUD write. The second write
    // tick reads the reply and sends nothing, after which the line runs at 2400.
    ASSERT_TRUE(parameters.Combo_Para(53).choose("2400"));
    parameters.Combo_Para_KeyDown(53, 13, 0);
    tick(timer_write);
    tick(timer_write, false);
    ASSERT_EQ(line.controllers().line_settings(), "2400,N,8,2 raw");

    form().Command1_Click(FM_SerialSetting::kCancel);

    // Cancel puts parity back to None but leaves the rate at 2400 in the combo, the program state
    // and record 1.
    EXPECT_EQ(form().Combo_Control_Baud().text(), "2400");
    EXPECT_EQ(form().Combo_Control_Party().text(), "None");
    EXPECT_EQ(program->state.Comm_Set.Baud, "2400");
    EXPECT_EQ(line.controllers().line_settings(), "2400,N,8,2 raw");
    EXPECT_EQ(record1(), (RecordTexts{"COM1", "2400", "2", "8", "None"}));
    tick(timer_read);  // the BAUD read-back
    tick(timer_read);  // its reply; a poll goes out
    // At 2400 the interval is 800, against 400 at 4800 in the first test.
    EXPECT_EQ(timer_read.Interval(), 800);

    form().Command1_Click(FM_SerialSetting::kClose);
    EXPECT_EQ(line.controllers().line_settings(), "2400,N,8,2 raw");
    tick(timer_read);
    tick(timer_read);
    EXPECT_EQ(program->brevid().StatusBar1.panel(2), "Read Pv ... Check crc ok !");

    // Once the line is gone, a single read tick is enough to save "CLOSE" as the port while the
    // rate stays 2400.
    line.go_away();
    timer_read.tick();
    EXPECT_EQ(record1(), (RecordTexts{"CLOSE", "2400", "2", "8", "None"}));

    // Neither puts back a port that is no longer open.
    form().Combo_Control_Party().set_text("Even");
    form().Combo_Control_Party_Click();
    // With the port already fallen back, Cancel keeps "CLOSE" rather than restoring COM1.
    form().Command1_Click(FM_SerialSetting::kCancel);
    EXPECT_EQ(form().Combo_Control_Port().text(), "CLOSE");
    EXPECT_EQ(program->state.Comm_Set.Port, "CLOSE");
    EXPECT_EQ(program->state.Comm_Set.Baud, "2400");
}

// Even parity is refused by the line, so the port stays shut. Record 1 still saves the picked
// parity with "CLOSE" as the port, the read timer stops and Start is disabled.
TEST_F(SerialSettingOnALine, AFormatTheLineRefusesLeavesThePortClosedAndSavedSo) {
    start();
    // A pty runs no parity.
    form().Combo_Control_Party().set_text("Even");
    form().Combo_Control_Party_Click();
    form().Command1_Click(FM_SerialSetting::kClose);

    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(form().Combo_Control_Port().text(), "CLOSE");
    EXPECT_EQ(RecordFile(line.program_folder().path() / "User Setting.ini").read(1, 5),
              (RecordTexts{"CLOSE", "19200", "2", "8", "Even"}));
    EXPECT_EQ(program->brevid().StatusBar1.panel(2), "Serial port is close !");
    EXPECT_FALSE(program->brevid().Timer_Read.Enabled());
    EXPECT_FALSE(form().Command1(FM_SerialSetting::kStart).enabled());
}

// The ports of this machine as the system lists them, and the ptys the
// program folder links.
TEST_F(SerialSettingOnALine, ThePortListShowsTheLinkedPtysAndNoDanglingLink) {
    // COM5 gets a working link and COM2 a link whose target is gone. The system device source is
    // then used in place of the scripted one.
    line.link_port(5);
    line.make_port_dangling(2);
    start(std::make_unique<SystemSerialDevices>());

    const std::string pty = fs::canonical(line.device()).string();
    const auto rows = port_rows();
    ASSERT_GE(rows.size(), 2u);
    // The first row shows the resolved pty path, not the link name, next to COM1.
    EXPECT_EQ(rows[0], (std::vector<std::string>{pty, "COM1"}));
    EXPECT_TRUE(listed("COM5"));
    EXPECT_FALSE(listed("COM2"));
    // A dangling link is left on disk even though it is kept out of the list.
    EXPECT_TRUE(fs::is_symlink(line.program_folder().path() / "ports" / "COM2"));
}

TEST_F(SerialSettingOnALine, ADeviceWithoutALinkGetsTheNextFreeNumber) {
    // A second line whose device the system reports and nothing links yet.
    ControllerSimulator other({2});
    // COM1 is taken and COM2 still has a link, even a dangling one, so the unlinked device is
    // given COM3.
    line.make_port_dangling(2);
    start(std::make_unique<ScriptedSerialDevices>(std::vector<SerialDevice>{{other.device(), "USB RS485", {}}}));

    const fs::path link = line.program_folder().path() / "ports" / "COM3";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), other.device());
    EXPECT_EQ(port_rows().back(), (std::vector<std::string>{"USB RS485", "COM3"}));

    // Picked and applied, the new name reaches that line.
    ListView& list = form().ListView1(FM_SerialSetting::kPortList);
    // row_count is also the number of the last row, because rows start at 1.
    list.select_row(list.row_count());
    form().ListView1_Click(FM_SerialSetting::kPortList);
    form().Command1_Click(FM_SerialSetting::kClose);
    ASSERT_TRUE(program->MSComm().PortOpen());
    // The other line now carries the default format at 19200, which shows that the new name opened
    // that device.
    EXPECT_EQ(other.line_settings(), "19200,N,8,2 raw");
    EXPECT_EQ(program->state.Comm_Set.Port, "COM3");
}

// Why a port would not open, as the system says it: the main window keeps
// its "Serial port is close !", the settings window names the reason, after
// the start and after "Close" alike.
enum class Refusal { NoDevice, Busy, NoPermission };

// name labels the case both in test names and in gtest's printed output.
struct RefusedOpenCase {
    const char* name;
    Refusal refusal;
    std::string reason;
    friend void PrintTo(const RefusedOpenCase& c, std::ostream* out) { *out << c.name; }
};

class SerialSettingRefusedOpen : public SerialSettingOnALine, public testing::WithParamInterface<RefusedOpenCase> {};

// The program is built here without start, because start asserts that the port opened.
TEST_P(SerialSettingRefusedOpen, TheWindowSaysWhyThePortDidNotOpenAtTheStartAndAtClose) {
    const RefusedOpenCase& c = GetParam();
    // These holders live until the test ends, so the refusal holds through both open attempts.
    std::optional<SerialCommPort> other_holder;
    std::optional<DeviceWithoutAccess> locked_out;
    switch (c.refusal) {
    case Refusal::NoDevice: line.make_port_dangling(1); break;
    case Refusal::Busy:
        other_holder.emplace(line.folder());
        other_holder->set_PortOpen(true);
        break;
    case Refusal::NoPermission:
        locked_out.emplace(line.device());
        // Skips the case when the device cannot be locked against this process.
        if (!locked_out->active()) GTEST_SKIP() << "the device cannot be closed to this test here";
        break;
    }
    const fs::path settings_file = line.program_folder().path() / "User Setting.ini";
    // Only record 1 is written, so the slot-ID record is left as it is.
    RecordFile(settings_file).write(1, {"COM1", "19200", "2", "8", "None"});
    program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                        TimerClock::Manual);
    form().set_port_devices(std::make_unique<ScriptedSerialDevices>());
    const auto panel2 = [this]() -> const std::string& { return program->brevid().StatusBar1.panel(2); };

    program->brevid().Show();
    EXPECT_EQ(panel2(), "Serial port is close !");
    // The reason is already shown before the settings window opens, because the failed open
    // happened when the main window was shown.
    EXPECT_EQ(form().Label_Line_Busy().text(), c.reason);

    form().Show();
    form().Combo_Control_Port().set_text("COM1");
    form().Combo_Control_Port_Click();
    form().Command1_Click(FM_SerialSetting::kClose);
    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(panel2(), "Serial port is close !");
    EXPECT_EQ(form().Label_Line_Busy().text(), c.reason);
    // A failed open at Close saves "CLOSE" as the port.
    EXPECT_EQ(RecordFile(settings_file).read(1, 1)[0], "CLOSE");
}

// The last argument names each instance by its case name, such as "Busy".
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialSettingRefusedOpen,
    testing::Values(RefusedOpenCase{"NoDevice", Refusal::NoDevice, "COM1 did not open : no such device."},
                    RefusedOpenCase{"Busy", Refusal::Busy, "COM1 did not open : busy, another program holds it."},
                    RefusedOpenCase{"NoPermission", Refusal::NoPermission,
                                    "COM1 did not open : permission denied. Add your user to the dialout group "
                                    "(sudo adduser $USER dialout), then log in again."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
