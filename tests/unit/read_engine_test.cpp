/*
 * Drives the read engine of the FM_Brevid window through Timer_Read ticks, using a FakeCommPort
 * inside a Program whose timer is ticked by hand. A tick carries out the step that Read_Mode
 * names. It reads, checks and reports in the status panels the reply to the last poll or parameter
 * request, then sends a PV read to the next slot that has a bus ID, so a reply and the next poll
 * share one tick. Parameter requests set through Read_Mode go out ahead of the poll, and each step
 * sets the timer interval from the baud text. Serial port errors close the port, and some numbers
 * reopen it from Comm_Set.
 */
#include "console/fm_brevid.h"
#include "link/modbus_frame.h"
#include "console/program.h"
#include "link/read_engine.h"
#include "parameters/fm_parameter.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"
#include "support/test_names.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes frame_of(const RequestFrame& frame) { return {frame.begin(), frame.end()}; }

// Appends the Modbus CRC of the bytes, low byte first.
Bytes with_crc(Bytes bytes) {
    const auto crc = crc16_modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// A 65-byte PV reply of `id` with the four faceplate words set.
Bytes pv_reply(std::uint8_t id, std::uint16_t pv = 1234) {
    // The header is the bus ID, function 4 and a byte count of 60. Then come 30 big-endian words,
    // the first holding pv and word k holding k.
    Bytes bytes{id, 4, 60};
    for (int k = 0; k < 30; ++k) {
        const std::uint16_t word = k == 0 ? pv : static_cast<std::uint16_t>(k);
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return with_crc(bytes);
}

class ReadEngine : public testing::Test {
protected:
    // The fake port is kept as a raw pointer while the Program owns it. The fixture starts with
    // 19200 baud, no slot selected, '.' as decimal separator, the port open and the read timer
    // running.
    ReadEngine() {
        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        state().Comm_Set = {"COM1", "19200", "2", "8", "None"};
        state().Sel_Slot = kNoSlot;
        program->set_decimal_separator(".");
        port->set_PortOpen(true);
        brevid().Timer_Read.set_Enabled(true);
    }

    Module1& state() { return program->state; }
    FM_Brevid& brevid() { return program->brevid(); }
    const std::string& panel(int n) { return brevid().StatusBar1.panel(n); }
    const std::string& parameter_panel2() { return program->parameter().StatusBar1.panel(2); }
    void tick() { brevid().Timer_Read.tick(); }
    // Sets the bus ID of a zero-based slot; a slot whose ID is 0 is skipped by the poll.
    void bind(int slot, std::uint8_t id) { state().Slot_ID[static_cast<std::size_t>(slot)] = id; }
    // The bus ID each frame sent so far went to.
    std::vector<int> polled_ids() const {
        std::vector<int> ids;
        for (const auto& frame : port->sent) ids.push_back(frame[0]);
        return ids;
    }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    std::unique_ptr<Program> program;
};

TEST_F(ReadEngine, PollsConfiguredSlotsInTurnOnePerTick) {
    bind(0, 1);
    bind(2, 2);
    bind(15, 3);
    // Slots 0, 2 and 15 are bound; seven ticks send seven polls, wrapping from slot 15 back to
    // slot 0.
    for (int n = 0; n < 7; ++n) tick();

    EXPECT_EQ(polled_ids(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    // A read to ID 1 with function 4 for 0x1E (30) registers from 0x1000 (4096), then the CRC;
    // 4096 is the same number Text_Para is given below.
    EXPECT_EQ(port->sent[0], (Bytes{0x01, 0x04, 0x10, 0x00, 0x00, 0x1E, 0x74, 0xC2}));
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    // The seventh poll went to slot 0, so Poll_Slot points at it while its reply is awaited; panel
    // 1 counts slots from 1, so slot 15 reads No.16.
    EXPECT_EQ(state().Poll_Slot, 0);
    // Every reply tick without a reply says so with the slot it polled.
    EXPECT_EQ(panel(1), "No.16 Slot ; ID = 3");
    EXPECT_EQ(panel(2), "Read Pv ... no respond !");
}

TEST_F(ReadEngine, OnlyTheLastSlotConfigured) {
    bind(15, 9);
    tick();
    EXPECT_EQ(polled_ids(), (std::vector<int>{9}));
    EXPECT_EQ(state().Poll_Slot, 15);
}

TEST_F(ReadEngine, NoSlotConfiguredAdvancesAndSendsNothing) {
    brevid().Timer_Read.set_Interval(777);
    brevid().StatusBar1.set_panel(2, "before");
    tick();
    tick();
    EXPECT_TRUE(port->sent.empty());
    // With no ID bound, each tick moves Poll_Slot one slot on, so two ticks end at 2, with the
    // mode still Mode_Poll and panel 2 untouched.
    EXPECT_EQ(state().Poll_Slot, 2);
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_EQ(panel(2), "before");
    EXPECT_EQ(brevid().Timer_Read.Interval(), 100);  // the poll wait even when nothing went out
}

struct WaitCase {
    const char* baud;
    int poll, one, all;
};

class ReplyWaits : public ReadEngine, public testing::WithParamInterface<WaitCase> {};

TEST_P(ReplyWaits, FollowTheExactBaudText) {
    const auto& c = GetParam();
    state().Comm_Set.Baud = c.baud;
    bind(4, 7);
    state().Sel_Slot = 4;
    // The interval starts at 100, so a baud text that matches none leaves every reading at 100.
    brevid().Timer_Read.set_Interval(100);

    tick();  // poll
    EXPECT_EQ(brevid().Timer_Read.Interval(), c.poll);
    state().Read_Mode = Mode_Ask_One;
    tick();
    EXPECT_EQ(brevid().Timer_Read.Interval(), c.one);
    state().Read_Mode = Mode_Ask_All;
    tick();
    EXPECT_EQ(brevid().Timer_Read.Interval(), c.all);
}

// The poll wait is 100 at 19200 and doubles each time the baud halves. A single-parameter wait is
// half the poll wait and a block wait four times it, so 9600 gives 200, 100 and 800.
INSTANTIATE_TEST_SUITE_P(Bauds, ReplyWaits,
                         testing::Values(WaitCase{"2400", 800, 400, 3200}, WaitCase{"4800", 400, 200, 1600},
                                         WaitCase{"9600", 200, 100, 800}, WaitCase{"19200", 100, 50, 400},
                                         // Any other text leaves the interval where it was.
                                         WaitCase{"38400", 100, 100, 100}, WaitCase{"57600", 100, 100, 100},
                                         WaitCase{" 9600", 100, 100, 100}),
                         [](const auto& info) { return name_of_text(info.param.baud); });

struct ReplyCase {
    const char* name;
    Bytes reply;
    std::string panel2;
};

class PvReplies : public ReadEngine, public testing::WithParamInterface<ReplyCase> {};

// Only the answer of the controller polled counts: any other whole frame is
// named, draws nothing and fills no monitor box.
TEST_P(PvReplies, AreTakenOnlyWhenTheyAnswerThePoll) {
    bind(2, 12);
    bind(5, 13);
    tick();  // polls slot 2
    port->pending_input = GetParam().reply;
    tick();  // takes the reply, polls slot 5
    EXPECT_EQ(panel(1), "No.3 Slot ; ID = 12");
    EXPECT_EQ(panel(2), GetParam().panel2);
    const bool taken = GetParam().panel2 == "Read Pv ... Check crc ok !";
    // The monitor box for 4096 shows the PV word only when the reply was taken.
    EXPECT_EQ(brevid().Monitor.Text_Para(4096).text(), taken ? "1234" : "0") << "the monitor copy";
    EXPECT_EQ(polled_ids(), (std::vector<int>{12, 13}));
    EXPECT_EQ(state().Poll_Slot, 5);
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
}

// Fewer than two bytes count as no reply. Two bytes are taken as a bare CRC: 00 01 fails the
// check, while FF FF is the CRC of no data, passes, and is then a wrong reply. Function 0x84
// carries an exception code, with 02 and 06 giving the Address and Busy texts, and a function 3
// reply is wrong for a PV poll.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PvReplies,
    testing::Values(ReplyCase{"Good", pv_reply(12), "Read Pv ... Check crc ok !"},
                    ReplyCase{"AnotherIdsReply", pv_reply(99), "Read PV ... Wrong reply !"},
                    ReplyCase{"BadCrc", [] { auto r = pv_reply(12); r.back() ^= 1; return r; }(),
                              "Read PV ... Check crc error !"},
                    ReplyCase{"Empty", {}, "Read Pv ... no respond !"},
                    ReplyCase{"OneByte", {0x0C}, "Read Pv ... no respond !"},
                    ReplyCase{"TwoOtherBytes", {0x00, 0x01}, "Read PV ... Check crc error !"},
                    ReplyCase{"TheCrcOfNothing", {0xFF, 0xFF}, "Read PV ... Wrong reply !"},
                    ReplyCase{"Exception", with_crc({12, 0x84, 0x02}), "Read PV ... Address error !"},
                    ReplyCase{"Busy", with_crc({12, 0x84, 0x06}), "Read PV ... Busy !"},
                    ReplyCase{"ABlockReply", with_crc({12, 3, 2, 0, 5}), "Read PV ... Wrong reply !"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadEngine, AGoodReplyFillsTheMonitorBoxes) {
    bind(0, 1);
    // With slot 0's Dp_Code at 48 and '.' as separator, the PV word 1234 is shown as 123.4.
    state().Dp_Code[0] = 48;
    tick();
    port->pending_input = pv_reply(1, 1234);
    tick();
    EXPECT_EQ(brevid().Monitor.Text_Para(4096).text(), "123.4");
}

TEST_F(ReadEngine, ParameterRequestsOvertakeThePoll) {
    bind(0, 1);
    bind(3, 7);
    state().Sel_Slot = 3;
    state().write_job = {.slot = 3, .id = 7, .index = 15};  // the read-back of a write of RUN
    tick();  // poll of slot 0 pending
    state().Read_Mode = Mode_Ask_One;
    // The single-parameter request goes out at once, ahead of slot 3's turn in the poll, and
    // leaves Poll_Slot at 0.
    tick();
    // read_request is built from write_job's ID 7 and index 15, for one register.
    EXPECT_EQ(port->sent.back(), frame_of(read_request(7, 15, 1)));
    EXPECT_EQ(state().Read_Mode, Mode_Wait_One);
    EXPECT_EQ(parameter_panel2(), "Read Parameters Please Wait ... ");
    EXPECT_EQ(state().Poll_Slot, 0);

    // A function 3 reply carrying one register in two data bytes.
    port->pending_input = with_crc({0x07, 0x03, 0x02, 0x00, 0x11});
    tick();
    EXPECT_EQ(parameter_panel2(), "Read Parameters Please Wait ... Check crc ok !");
    // The parameter reply advances the poll too: slot 0's turn is skipped this cycle.
    EXPECT_EQ(port->sent.back()[0], 7);
    EXPECT_EQ(state().Poll_Slot, 3);

    state().Read_Mode = Mode_Ask_All;
    tick();
    EXPECT_EQ(port->sent.back(), frame_of(read_request(7, 0, 109)));
    EXPECT_EQ(parameter_panel2(), "Read All Parameters Please Wait ... ");
    tick();  // nothing came
    EXPECT_EQ(parameter_panel2(), "Read All Parameters Please Wait ... No respond !");
    // An empty input and a fresh block request, so the next tick checks only the bytes set below.
    port->pending_input = {};
    state().Read_Mode = Mode_Ask_All;
    tick();
    port->pending_input = {0x07, 0x03, 0x00, 0x00};
    tick();
    EXPECT_EQ(parameter_panel2(), "Read All Parameters Please Wait ... Check crc error !");
}

TEST_F(ReadEngine, AParameterRequestWithoutASelectedSlotSendsNothing) {
    bind(0, 1);
    state().Read_Mode = Mode_Ask_All;
    tick();
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(parameter_panel2(), "Read All Parameters Please Wait ... ");
    // Sel_Slot is still kNoSlot from the fixture, so the request fails with error 9. The tick
    // reports it in panel 2, falls back to Mode_Poll and still sets the block wait.
    EXPECT_EQ(panel(2), "at Timer_Read_Timer() ;Wrong code: 9 ;Wrong reasons: Subscript out of range");
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_EQ(brevid().Timer_Read.Interval(), 400);  // the block request's wait all the same
    tick();
    EXPECT_EQ(polled_ids(), (std::vector<int>{1}));
}

TEST_F(ReadEngine, AParameterReplyForASlotNoLongerSelectedIsDropped) {
    bind(0, 1);
    bind(3, 7);
    // A block reply from ID 7: 109 registers in 218 data bytes, with register 45 holding 49 and
    // the rest 5.
    Bytes block{7, 3, 218};
    for (int reg = 0; reg < 109; ++reg) {
        block.push_back(0);
        block.push_back(reg == 45 ? 49 : 5);
    }
    block = with_crc(block);
    // Turned to another slot, or closed, while the block reply was on its way.
    for (const std::int16_t now_selected : {std::int16_t{0}, std::int16_t{kNoSlot}}) {
        SCOPED_TRACE(now_selected);
        state().Dp_Code.fill(47);
        state().Sel_Slot = 3;
        state().Read_Mode = Mode_Ask_All;
        tick();
        // The selection changes after the request went out and before its reply is read.
        state().Sel_Slot = now_selected;
        port->pending_input = block;
        const auto sent = port->sent.size();
        tick();

        // Nothing from the block reaches Dp_Code, the parameter text boxes or either status panel;
        // the tick only polls.
        for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_EQ(state().Dp_Code[static_cast<std::size_t>(slot)], 47);
        EXPECT_EQ(program->parameter().Text_Para(0).text(), "0.0");
        EXPECT_EQ(parameter_panel2(), "Read All Parameters Please Wait ... ");
        EXPECT_EQ(panel(2), "");
        EXPECT_EQ(port->sent.size(), sent + 1) << "polling goes on";
        EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    }
}

struct PortErrorCase {
    int number;
    bool reopens;
};

class PortErrors : public ReadEngine, public testing::WithParamInterface<PortErrorCase> {};

TEST_P(PortErrors, EndTheTickAndRecoverThePort) {
    bind(0, 1);
    bind(1, 2);
    tick();
    port->calls.clear();
    port->input_error = VbError(GetParam().number, "device trouble");
    tick();

    EXPECT_EQ(panel(2), "Serial port error ! ;error number = " + std::to_string(GetParam().number));
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(state().Rx_Data.empty());
    EXPECT_EQ(state().Poll_Slot, 0);  // the failed reply step did not advance
    EXPECT_EQ(port->sent.size(), 1u);  // and sent nothing
    if (GetParam().reopens) {
        // Reopening rebuilds the port from Comm_Set: port number 1 from COM1, then baud, parity N
        // from None, data bits 8 and stop bits 2.
        EXPECT_EQ(port->calls, (std::vector<std::string>{"Close", "CommPort=1", "Settings=19200,N,8,2", "Open"}));
    } else {
        EXPECT_EQ(port->calls, (std::vector<std::string>{"Close"}));
    }
    EXPECT_EQ(port->PortOpen(), GetParam().reopens);

    tick();  // the next tick polls the same slot again
    EXPECT_EQ(polled_ids().back(), 1);
}

// 8002, 8018, 8020 and 8021 close and reopen the port; 8012 only closes it, leaving it shut.
INSTANTIATE_TEST_SUITE_P(Numbers, PortErrors,
                         testing::Values(PortErrorCase{8002, true}, PortErrorCase{8018, true},
                                         PortErrorCase{8020, true}, PortErrorCase{8021, true},
                                         PortErrorCase{8012, false}),
                         [](const auto& info) { return "Error" + std::to_string(info.param.number); });

TEST_F(ReadEngine, OtherInputErrorsTakeTheGeneralBranchAndPollingGoesOn) {
    bind(0, 1);
    tick();
    port->input_error = VbError(57, "Device I/O error");
    tick();
    // Error 57 is not one of the serial port numbers, so it is reported with the routine name and
    // code, and the same tick still polls.
    EXPECT_EQ(panel(2), "at Timer_Read_Timer() ;Wrong code: 57 ;Wrong reasons: Device I/O error");
    // The state was reset, so the reply table has nothing to say; the poll goes on.
    EXPECT_EQ(port->sent.size(), 2u);
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
}

TEST_F(ReadEngine, AClosedPortWithTheCloseSettingAlternatesPollAndReport) {
    state().Comm_Set.Port = "CLOSE";
    port->set_PortOpen(false);
    bind(0, 1);
    tick();  // the send fails silently inside the request
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    tick();  // the reply step meets the closed port
    EXPECT_EQ(panel(2), "Serial port error ! ;error number = 8018");
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    // The port stays closed after the 8018 report and no frame was ever sent.
    EXPECT_FALSE(port->PortOpen());
    EXPECT_TRUE(port->sent.empty());
}

TEST_F(ReadEngine, ClearingEveryIdWhileAReplyIsPending) {
    bind(6, 4);
    tick();
    state().Slot_ID.fill(0);
    tick();
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    EXPECT_EQ(state().Poll_Slot, 8);  // advanced after the reply and once more by the empty poll step
    tick();
    // The reply tick for slot 8 reports no reply although nothing was sent to it, showing slot 8
    // as No.9 with ID 0.
    EXPECT_EQ(panel(1), "No.9 Slot ; ID = 0");
    EXPECT_EQ(panel(2), "Read Pv ... no respond !");
    EXPECT_EQ(port->sent.size(), 1u);
}

}  // namespace
}  // namespace corvane
