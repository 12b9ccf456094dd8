/*
 * Tests the serial link routines against a fake port. The fake records each property set and call
 * in calls, each frame in sent, and bytes still waiting in pending_input. The fixture's line
 * setting makes every opening send "Settings=19200,N,8,2": rate, parity letter, data bits, stop
 * bits. Tranf_Read gives up silently on failure, while Tranf_Write reports its failures in status
 * bar panel 2.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/serial_link.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SerialLink : public testing::Test {
protected:
    SerialLink() {
        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        program->state.Comm_Set = {"COM1", "19200", "2", "8", "None"};
    }

    const std::string& panel2() { return program->brevid().StatusBar1.panel(2); }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    std::unique_ptr<Program> program;
};

// Opening an already open port closes it first, then sets the number and the settings before
// opening again.
TEST_F(SerialLink, ReopeningClosesFirst) {
    Open_ComPort(*program);
    port->calls.clear();
    Open_ComPort(*program);
    EXPECT_EQ(port->calls, (std::vector<std::string>{"Close", "CommPort=1", "Settings=19200,N,8,2", "Open"}));
    EXPECT_TRUE(port->PortOpen());
    EXPECT_EQ(panel2(), "");  // the opening itself reports nothing
}

TEST_F(SerialLink, TranfReadDrainsThenSendsTheFrame) {
    Open_ComPort(*program);
    // The drain must clear this, so a late reply is not taken as the answer to the new request.
    port->pending_input = {0xAA, 0xBB};  // a late reply to an earlier request
    program->state.Rx_Data = {1, 2, 3};

    Tranf_Read(*program, 1, 4096, 30);

    ASSERT_EQ(port->sent.size(), 1u);
    // Frame: address 1, function 4, start 0x1000 (4096), count 0x001E (30), then two check bytes.
    EXPECT_EQ(port->sent[0], (Bytes{0x01, 0x04, 0x10, 0x00, 0x00, 0x1E, 0x74, 0xC2}));
    EXPECT_EQ(program->state.Tx_Data, port->sent[0]);
    // The old reply is cleared before sending, so Rx_Data holds only bytes that arrive afterwards.
    EXPECT_TRUE(program->state.Rx_Data.empty());
    EXPECT_TRUE(port->pending_input.empty());
}

TEST_F(SerialLink, TranfReadFailsSilently) {
    // Closed port: the drain fails before anything is sent.
    Tranf_Read(*program, 1, 4096, 30);
    Open_ComPort(*program);
    // A count that does not fit two bytes.
    Tranf_Read(*program, 1, 0, 65536);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(panel2(), "");
}

TEST_F(SerialLink, TranfWriteSendsTheWriteFrame) {
    Open_ComPort(*program);
    Tranf_Write(*program, 1, 15, 17);
    Tranf_Write(*program, 1, 15, 65535);
    ASSERT_EQ(port->sent.size(), 2u);
    // Function 6, register 0x000F (15), value 0x0011 (17), then two check bytes.
    EXPECT_EQ(port->sent[0], (Bytes{0x01, 0x06, 0x00, 0x0F, 0x00, 0x11, 0x79, 0xC5}));
    // 65535 is the largest value accepted; it fills both value bytes.
    EXPECT_EQ(port->sent[1][4], 0xFF);
    EXPECT_EQ(port->sent[1][5], 0xFF);
}

struct WriteFailure {
    const char* name;
    bool open;
    std::int32_t value;
    std::string text;
};

class TranfWriteFailures : public SerialLink, public testing::WithParamInterface<WriteFailure> {};

// Values outside 0..65535 report Overflow (6), and a closed port reports 8018. In each case
// nothing is sent.
TEST_P(TranfWriteFailures, AreReportedAndNothingIsSent) {
    if (GetParam().open) Open_ComPort(*program);
    Tranf_Write(*program, 1, 15, GetParam().value);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(panel2(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranfWriteFailures,
    testing::Values(WriteFailure{"ValueAbove65535", true, 65536, "At Tranf_Write() ;Wrong code:6 ;Wrong reasons:Overflow"},
                    WriteFailure{"NegativeValue", true, -1, "At Tranf_Write() ;Wrong code:6 ;Wrong reasons:Overflow"},
                    WriteFailure{"ClosedPort", false, 17,
                                 "At Tranf_Write() ;Wrong code:8018 ;Wrong reasons:Operation valid only when the port is open"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
