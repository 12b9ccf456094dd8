/*
 * Tests how the console starts on a simulated serial line that serves controller ID 1. Each test
 * builds a Program on the line's folder with a serial port and shows its main form. It then checks
 * the port state, status bar panel 2, the read timer and record 1 of the settings file. Records
 * written before start() are the ones the start-up sees. A second start() needs the earlier
 * program reset first.
 */
#include "console/fm_brevid.h"
#include "link/modbus_frame.h"
#include "console/program.h"
#include "link/serial_link.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/port_polling.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

class StartUpOnALine : public testing::Test {
protected:
    void start() {
        // A settings record must be written before this call to affect the start-up, as
        // TheCloseSettingDoesNotTouchThePort relies on.
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
        program->brevid().Show();
    }
    void write_record1(const RecordTexts& texts) {
        RecordFile(line.program_folder().path() / "User Setting.ini").write(1, texts);
    }
    RecordTexts saved_record1() {
        // Reads the five fields of record 1 in the order the tests compare them: port, speed, stop
        // bits, data bits, parity.
        return RecordFile(line.program_folder().path() / "User Setting.ini").read(1, 5);
    }
    const std::string& panel2() { return program->brevid().StatusBar1.panel(2); }

    CoreApplication app;
    SimulatedLine line{{1}};
    std::unique_ptr<Program> program;
};

TEST_F(StartUpOnALine, OpensThePortAndStartsTheReadTimer) {
    start();

    EXPECT_TRUE(program->MSComm().PortOpen());
    EXPECT_EQ(line.controllers().line_settings(), "19200,N,8,2 raw");
    EXPECT_EQ(panel2(), "");
    EXPECT_TRUE(program->brevid().Timer_Read.Enabled());
    EXPECT_EQ(program->state.Read_Mode, Mode_Poll);

    // The opened line carries a poll to the controller and its reply back.
    Tranf_Read(*program, 1, 4096, 30);
    // 30 input registers make a 65-byte reply: ID, function and byte count (3), 60 data bytes,
    // then a 2-byte CRC.
    const auto reply = collect_input(program->MSComm(), 65);
    ASSERT_EQ(reply.size(), 65u);
    EXPECT_EQ(judge_reply(reply), ReplyOutcome::Good);
    // The poll as sent: ID 1, function 4 (read input registers), start 0x1000, count 0x001E = 30,
    // then the CRC bytes.
    EXPECT_EQ(line.controllers().requests().back(),
              (std::vector<std::uint8_t>{0x01, 0x04, 0x10, 0x00, 0x00, 0x1E, 0x74, 0xC2}));
}

TEST_F(StartUpOnALine, APortThatCannotOpenEndsClosedAndSaved) {
    line.make_port_dangling(1);
    start();

    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(panel2(), "Serial port is close !");
    EXPECT_FALSE(program->brevid().Timer_Read.Enabled());
    EXPECT_EQ(saved_record1(), (RecordTexts{"CLOSE", "19200", "2", "8", "None"}));
    EXPECT_EQ(program->serial_setting().Combo_Control_Port().text(), "CLOSE");

    // The next start leaves the port alone.
    program.reset();
    start();
    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(panel2(), "Serial port is close !");
}

TEST_F(StartUpOnALine, TheCloseSettingDoesNotTouchThePort) {
    write_record1({"CLOSE", "9600", "1", "7", "Even"});
    start();

    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(panel2(), "Serial port is close !");
    EXPECT_FALSE(program->brevid().Timer_Read.Enabled());
    // Nothing was opened on the line: it still has the settings the pty came with.
    EXPECT_NE(line.controllers().line_settings().rfind("9600", 0), 0u);
    EXPECT_EQ(saved_record1(), (RecordTexts{"CLOSE", "9600", "1", "7", "Even"}));
}

TEST_F(StartUpOnALine, UnloadClosesTheLine) {
    start();
    program->brevid().Unload();
    EXPECT_FALSE(program->MSComm().PortOpen());
    // The line is free again for another program.
    SerialCommPort other(line.folder());
    other.set_CommPort(1);
    other.set_Settings("19200,N,8,2");
    EXPECT_NO_THROW(other.set_PortOpen(true));
}

}  // namespace
}  // namespace corvane
