/*
 * Drives the write engine through a fake line program whose parameter window is open for slot 5,
 * stepping the write and read timers by hand instead of letting them run. A single write takes two
 * write ticks: the first sends a function 6 request, the second judges the reply, stops the write
 * timer and restarts reading in a mode chosen by that reply. A write-all starts by saving the
 * window to a parameter file and opening it again; from then on each reply tick also sends the
 * next write. The tests check the frames on the port, the status panel text, timer states and
 * intervals, and the shared state left behind.
 */
#include "link/modbus_frame.h"
#include "link/settings_file.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "platform/record_file.h"
#include "settings/fm_serial_setting.h"
#include "support/fake_line_program.h"
#include "support/write_all_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSlot = 5;  // bound to bus ID 7
// Every frame sent for kSlot is expected to begin with this ID, so the tests compare byte 0 of
// each frame with it.
constexpr std::uint8_t kId = 7;

// Function 6 writes one register; the built frame is eight bytes with its CRC, as the write-all
// test checks for every frame.
Bytes write_frame(std::uint8_t id, int reg, int value) { return rtu_request(id, 6, reg, value); }


// The parameter window open for slot 5, its first block read not yet due.
class WriteEngine : public testing::Test {
protected:
    // Record 1 is saved before the window opens, so a settings file exists for the program; the
    // baud test later reads the same record back.
    WriteEngine() {
        save_settings_record(line.temp.folder(), 1, line.state());
        line.click_menu(kSlot);
    }

    // 13 is the Enter key code.
    void press_enter(int reg) { line.window().Text_Para_KeyDown(reg, 13, 0); }
    // An ASSERT in a void helper only leaves the helper on failure, and the calling test goes on.
    void press_enter_on_list(int reg, const char* item) {
        ASSERT_TRUE(line.window().Combo_Para(reg).choose(item));
        line.window().Combo_Para_KeyDown(reg, 13, 0);
    }
    FormTimer& timer_read() { return line.brevid().Timer_Read; }
    FormTimer& timer_write() { return line.brevid().Timer_Write; }
    // Every list on an item and every text box on a value, then the file is
    // saved and opened again, which starts the write-all.
    void start_write_all(const std::string& sv = "1.5") {
        // Each list at position 1 and each text box holding its own register number give every
        // write a known value: register 62 (RT1) goes out as 62, and register 2 (SOFT), in tenths,
        // goes out as 20.
        for (const auto& entry : parameters()) {
            if (entry.is_list()) line.window().Combo_Para(entry.reg).set_ListIndex(1);
            else line.window().Text_Para(entry.reg).set_text(std::to_string(entry.reg));
        }
        // SV is set after the loop, so the caller's text replaces the "0" the loop put there.
        line.window().Text_Para(0).set_text(sv);
        const std::string file = (line.temp.path() / "set.par").string();
        // The fake dialog takes its answers from queues, so each file name is pushed before the
        // click that asks for it: button 2 saves, button 1 opens and starts the write-all.
        line.dialogs->save_answers.push_back(file);
        line.window().Command_None_Click(2);
        line.dialogs->open_answers.push_back(file);
        line.window().Command_None_Click(1);
        ASSERT_TRUE(timer_write().Enabled());
        // Cleared after the start is asserted, so the tests see only the write-all's own frames.
        line.port->sent.clear();
    }

    FakeLineProgram line;
};

TEST_F(WriteEngine, ASingleWriteSendsThenJudgesTheReplyAndReadsBack) {
    // Code 48 means one decimal, so "25.5" is sent as 255.
    line.state().Dp_Code[kSlot] = 48;
    line.window().Text_Para(0).set_text("25.5");
    press_enter(0);
    // Enter stops polling before the write goes out, so no read can come between the request and
    // its reply.
    EXPECT_FALSE(timer_read().Enabled());
    ASSERT_TRUE(timer_write().Enabled());

    line.tick_write();
    EXPECT_EQ(line.port->sent, std::vector<Bytes>{write_frame(kId, 0, 255)});
    EXPECT_EQ(line.panel2(), "Write SV Parameters ,Please Wait ... ");
    EXPECT_EQ(timer_write().Interval(), 100);
    // After the send tick Write_Request is false, and the next tick reads and judges the reply
    // instead of sending again.
    EXPECT_FALSE(line.state().Write_Request);

    line.echo_last_request();
    line.tick_write();
    EXPECT_EQ(line.panel2(), "Write SV Parameters ,Please Wait ...  Check crc ok !");
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_TRUE(timer_read().Enabled());
    // A successful SV write is read back alone: function 3, register 0, count 1.
    EXPECT_EQ(line.state().Read_Mode, Mode_Ask_One);

    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({kId, 3, 0, 0, 0, 1}));
}

TEST_F(WriteEngine, OnlyTheEchoOfTheRequestIsASuccessAndTheReplyDecidesTheFollowUpRead) {
    const Bytes echo_of_sv = write_frame(kId, 0, 0);
    struct Case {
        const char* what;
        int reg;
        Bytes reply;
        const char* result;
        std::uint8_t read_mode;
    };
    // Only the exact echo counts as success; exception replies carry 0x86, function 6 with its
    // high bit set, and their codes 1, 2, 3, 4 and 6 each map to their own text. A success on RUN
    // or DP, and every failure, is followed by a full read; other successes read back one
    // register.
    const Case cases[] = {
        {"success", 0, echo_of_sv, " Check crc ok !", Mode_Ask_One},
        {"success on RUN", 15, write_frame(kId, 15, 17), " Check crc ok !", Mode_Ask_All},
        {"success on PVLA, the last parameter", 108, write_frame(kId, 108, 0), " Check crc ok !", Mode_Ask_One},
        {"nothing", 0, {}, " No respond !", Mode_Ask_All},
        {"one byte", 0, {7}, " No respond !", Mode_Ask_All},
        {"bad CRC", 0, [&] { Bytes b = echo_of_sv; b.back() ^= 1; return b; }(), " Crc error !", Mode_Ask_All},
        {"exception 1", 0, with_rtu_crc({kId, 0x86, 1}), " Function error !", Mode_Ask_All},
        {"exception 2", 0, with_rtu_crc({kId, 0x86, 2}), " Address error !", Mode_Ask_All},
        {"exception 3", 0, with_rtu_crc({kId, 0x86, 3}), " Data error !", Mode_Ask_All},
        {"exception 4", 0, with_rtu_crc({kId, 0x86, 4}), " ? error", Mode_Ask_All},
        {"exception 6", 0, with_rtu_crc({kId, 0x86, 6}), " Busy !", Mode_Ask_All},
        // Whole frames with a good CRC that do not answer this write.
        {"eight bytes of nobody", 0, with_rtu_crc({9, 9, 9, 9, 9, 9}), " Wrong reply !", Mode_Ask_All},
        {"the echo from another ID", 0, write_frame(kId + 1, 0, 0), " Wrong reply !", Mode_Ask_All},
        {"the echo of another register", 0, write_frame(kId, 1, 0), " Wrong reply !", Mode_Ask_All},
        {"the echo of another value", 0, write_frame(kId, 0, 1), " Wrong reply !", Mode_Ask_All},
        {"an exception from another ID", 0, with_rtu_crc({kId + 1, 0x86, 2}), " Wrong reply !", Mode_Ask_All},
        {"an exception code without its bit", 0, with_rtu_crc({kId, 6, 3}), " Wrong reply !", Mode_Ask_All},
        {"six good bytes", 0, with_rtu_crc({kId, 6, 0, 0}), " Wrong reply !", Mode_Ask_All},
        {"nine good bytes", 0, with_rtu_crc({kId, 6, 0, 0, 0, 0, 0}), " Wrong reply !", Mode_Ask_All},
        {"a read's answer", 0, with_rtu_crc({kId, 3, 2, 0, 0}), " Wrong reply !", Mode_Ask_All},
        // Last: the decimal point written is not the slot's until read back,
        // and a scaled Enter after it would wait for that.
        {"success on DP", 45, write_frame(kId, 45, 47), " Check crc ok !", Mode_Ask_All},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* entry = find_parameter(c.reg);
        // A list needs a chosen item, or Enter would send nothing.
        if (entry->is_list()) line.window().Combo_Para(c.reg).set_ListIndex(0);
        line.window().Text_Para_KeyDown(c.reg, 13, 0);
        line.tick_write();
        // Set after the send tick, so the reply tick takes it as this write's answer.
        line.port->pending_input = c.reply;
        line.tick_write();
        EXPECT_EQ(line.panel2(), "Write " + std::string(entry->caption) + " Parameters ,Please Wait ... " + c.result);
        EXPECT_EQ(line.state().Read_Mode, c.read_mode);
        EXPECT_TRUE(timer_read().Enabled());
        EXPECT_FALSE(timer_write().Enabled());
        // Two read ticks, the first sending the follow-up read and the second finding no answer,
        // leave the line free for the next case's Enter.
        line.tick_read();  // the follow-up read, unanswered: the next write may go
        line.tick_read();
    }
}


TEST_F(WriteEngine, ABaudWriteLeavesAtTheOldRateThenTheLineFollows) {
    ASSERT_FALSE(line.program->serial_setting().loaded());
    press_enter_on_list(53, "9600");
    // Cleared after Enter, so only the port calls made by the write tick are compared.
    line.port->calls.clear();
    line.tick_write();

    EXPECT_EQ(line.port->sent, std::vector<Bytes>{write_frame(kId, 53, 63)});
    // The request is sent before the close, so it still goes out at the old rate; the port then
    // reopens at 9600 with no parity, 8 data bits and 2 stop bits.
    EXPECT_EQ(line.port->calls, (std::vector<std::string>{"Close", "CommPort=1", "Settings=9600,N,8,2", "Open"}));
    EXPECT_EQ(line.state().Comm_Set.Baud, "9600");
    EXPECT_TRUE(line.program->serial_setting().loaded());
    EXPECT_FALSE(line.program->serial_setting().visible());
    EXPECT_EQ(line.program->serial_setting().Combo_Control_Baud().text(), "9600");
    EXPECT_EQ(RecordFile(settings_path(line.temp.folder())).read(1, 5),
              (RecordTexts{"COM1", "9600", "2", "8", "None"}));
    EXPECT_EQ(timer_write().Interval(), 200);

    line.echo_last_request();
    line.tick_write();
    EXPECT_EQ(line.state().Read_Mode, Mode_Ask_One);
    // The interval stays at 200 after the reply as well.
    EXPECT_EQ(timer_write().Interval(), 200);
}

TEST_F(WriteEngine, AWriteAllSendsOneHundredAndSixWritesInItsOrderThenReadsAll) {
    line.state().Dp_Code[kSlot] = 47;
    start_write_all("1.5");
    const auto order = write_all_order();
    ASSERT_EQ(order.size(), 106u);

    std::vector<int> progress;
    line.tick_write();  // the send tick leaves the progress bar alone
    progress.push_back(line.window().ProgressBar1.Value());
    int ticks = 1;
    // The 200-tick cap ends the loop even if the job never stops the timer.
    while (timer_write().Enabled() && ticks < 200) {
        line.echo_last_request();
        line.tick_write();
        progress.push_back(line.window().ProgressBar1.Value());
        ++ticks;
    }
    // 107 ticks: one send tick, then 106 reply ticks, each sending the next write except the last.
    EXPECT_EQ(ticks, 107);

    std::vector<int> sent_registers;
    for (const auto& frame : line.port->sent) {
        ASSERT_EQ(frame.size(), 8u);
        EXPECT_EQ(frame[0], kId);
        EXPECT_EQ(frame[1], 6);
        // The register number is taken from bytes 2 and 3, high byte first.
        sent_registers.push_back(frame[2] * 256 + frame[3]);
    }
    EXPECT_EQ(sent_registers, order);
    std::vector<int> expected_progress{0};
    // On each reply tick the bar shows the register just sent; it stays at 15, RUN's register and
    // the last in the order, when the final reply ends the job.
    expected_progress.insert(expected_progress.end(), order.begin() + 1, order.end());
    expected_progress.push_back(15);
    EXPECT_EQ(progress, expected_progress);

    // Values: lists at position 1, SV scaled by the file's DP item "000.0"
    // whatever the slot's code says, the others by their kind.
    EXPECT_EQ(line.port->sent[0], write_frame(kId, 40, 27));   // TYPE "TC_K"
    // DP goes out before SV, so SV is scaled by the file's "000.0": 1.5 becomes 15, even though
    // the slot's code 47 alone would give 2.
    EXPECT_EQ(line.port->sent[2], write_frame(kId, 45, 48));   // DP "000.0"
    EXPECT_EQ(line.port->sent[8], write_frame(kId, 0, 15));    // SV 1.5
    EXPECT_EQ(line.port->sent[10], write_frame(kId, 2, 20));   // SOFT tenths
    EXPECT_EQ(line.port->sent[58], write_frame(kId, 62, 62));  // RT1
    EXPECT_EQ(line.port->sent[105], write_frame(kId, 15, 18)); // RUN "AT1"

    // Once the job ends, the window returns to its normal height and all three buttons are enabled
    // again.
    EXPECT_EQ(line.window().Height(), FM_Parameter::kNormalHeightTwips);
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(line.window().Command_None(b).enabled()) << b;
    EXPECT_EQ(line.state().Read_Mode, Mode_Ask_All);
    EXPECT_TRUE(timer_read().Enabled());
}

TEST_F(WriteEngine, AClosedPortAbandonsTheJob) {
    // A single write: polling stays stopped.
    press_enter(0);
    // The port is closed between Enter and the send tick, so the send tick finds it closed.
    line.port->set_PortOpen(false);
    line.tick_write();
    EXPECT_EQ(line.panel2(), "Serial port is not open !");
    EXPECT_FALSE(timer_write().Enabled());
    // After a single write is abandoned, polling stays stopped as well.
    EXPECT_FALSE(timer_read().Enabled());
    EXPECT_TRUE(line.port->sent.empty());

    // A write-all lost between two ticks: the window is itself again.
    line.port->set_PortOpen(true);
    start_write_all();
    // One write goes out before the port is lost, hence "1 of 106".
    line.tick_write();
    line.port->set_PortOpen(false);
    line.tick_write();
    EXPECT_EQ(line.panel2(), "Open File stopped after 1 of 106 parameters ; Serial port is not open !");
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_EQ(line.window().Height(), FM_Parameter::kNormalHeightTwips);
    EXPECT_TRUE(line.window().Command_None(1).enabled());
}

TEST_F(WriteEngine, EnterInAMonitorBoxIsRefusedAndPollingGoesOn) {
    line.state().Read_Mode = Mode_Wait_Pv;
    // Register 4096 has no parameter behind it; Enter still stops reading, and the write tick then
    // reports " Error ?" and returns to Mode_Poll even though the mode was Mode_Wait_Pv.
    line.window().Text_Para_KeyDown(4096, 13, 0);
    EXPECT_FALSE(timer_read().Enabled());
    line.tick_write();
    EXPECT_EQ(line.panel2(), " Error ?");
    EXPECT_TRUE(line.port->sent.empty());
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_EQ(line.state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(timer_read().Enabled());
}

TEST_F(WriteEngine, AFailingReadOfTheReplyEndsTheJobAndPollingTakesOver) {
    press_enter(0);
    line.tick_write();
    // The failure comes from the port's input read on the reply tick, and the panel shows its code
    // and reason.
    line.port->input_error = VbError(8020, "Error reading from device");
    line.tick_write();
    EXPECT_EQ(line.panel2(), "At Timer_Write_Timer() ;Wrong code:8020 ;Wrong reasons:Error reading from device");
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_EQ(line.state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(timer_read().Enabled());
}

TEST_F(WriteEngine, ClosingTheWindowStopsAWriteAllAndPollingResumes) {
    // Starting from 50 lets the test see the close set the interval back to 100.
    timer_read().set_Interval(50);  // as after a one-parameter read
    start_write_all();
    line.tick_write();
    line.echo_last_request();
    line.tick_write();
    // Two writes have gone out: the first, then the second after the first was echoed.
    ASSERT_EQ(line.port->sent.size(), 2u);

    line.window().Unload();
    EXPECT_FALSE(timer_write().Enabled());
    // The controller holds a part of the file: the main window says how much.
    EXPECT_EQ(line.brevid().StatusBar1.panel(2), "Open File stopped after 2 of 106 parameters");
    EXPECT_EQ(line.state().Sel_Slot, kNoSlot);
    EXPECT_EQ(line.state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(timer_read().Enabled());
    // The write last sent still gets a full reply wait before the next request.
    EXPECT_EQ(timer_read().Interval(), 100);

    // Even a write tick forced now builds nothing for "no slot".
    timer_write().set_Enabled(true);
    // Even with Write_Request forced true, a tick with no slot sends nothing and turns the write
    // timer off.
    line.state().Write_Request = true;
    line.tick_write();
    EXPECT_EQ(line.port->sent.size(), 2u);
    EXPECT_FALSE(timer_write().Enabled());

    line.tick_read();
    // The first request after the close is a function 4 request for ID 1, from register 0x1000,
    // count 30.
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({1, 4, 0x10, 0, 0, 30}));
}

}  // namespace
}  // namespace corvane
