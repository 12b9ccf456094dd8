/*
 * Tests of the parameter window against a simulated pair of controllers on a pty line, with the
 * timers stepped by hand. The fixture writes the settings file (slot 0 bound to ID 1, slot 3 to ID
 * 2), presets a few of ID 2's registers and builds the program with recording dialogs. Each test
 * first opens the window for slot 3, whose block read fills the fields. It then drives reads and
 * writes by ticking Timer_Read or Timer_Write. After every tick that sends, it waits until the
 * simulator has taken that request, so request counts and the order of the simulator's log are
 * exact. Expected frames are built here with their CRC and compared byte for byte.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_serial_setting.h"
#include "support/core_application.h"
#include "support/recording_dialogs.h"
#include "support/rtu_check.h"
#include "support/simulated_line.h"
#include "support/write_all_order.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Slot and ID differ on purpose, so a mix-up of the two shows. The main window names the slot
// one-based, "No.4 Slot ; ID = 2".
constexpr int kSlot = 3;  // bus ID 2; slot 0 holds ID 1
constexpr int kId = 2;

// Frames compare whole, CRC included, so every expected request goes through with_rtu_crc.
Bytes frame(std::vector<std::uint8_t> bytes) { return with_rtu_crc(std::move(bytes)); }
// Function code 6 in byte 1 marks a single-register write. The size check keeps a frame of one
// byte from being read past its end.
bool is_write(const Bytes& frame) { return frame.size() > 1 && frame[1] == 6; }
// Register and value go high byte first. For example, register 0 with 65536 - 1234 = 64302 =
// 0xFB2E gives {2, 6, 0, 0, 0xFB, 0x2E} plus CRC.
Bytes write_frame(int reg, int value) {
    return frame({kId, 6, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg & 0xFF),
                  static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
}

// What a field shows for a register word, written out apart from the
// display procedures: two decimals for scaled values (DP 49 on the line).
std::string shown(const ParameterEntry& entry, std::uint16_t word) {
    // The word read as a signed 16-bit number, so 0xFFF6 becomes -10 and a Tenths field shows
    // "-1.0".
    const auto as_signed = static_cast<std::int16_t>(word);
    char text[32];
    switch (entry.block_display) {
    // Scaled divides by 100: the register word 2 * 256 + 0 = 512 shows as "5.12".
    case DisplayKind::Scaled: std::snprintf(text, sizeof text, "%.2f", as_signed / 100.0); return text;
    case DisplayKind::Tenths: std::snprintf(text, sizeof text, "%.1f", as_signed / 10.0); return text;
    // Unsigned keeps the raw word, so 0xFFF6 shows as 65526.
    case DisplayKind::Unsigned: return std::to_string(word);
    case DisplayKind::Signed: return std::to_string(as_signed);
    case DisplayKind::List: {
        const auto& list = *entry.list;
        // A code outside the list's range shows item 0 instead of indexing past the items.
        const bool inside = word >= list.first_code && word <= list.last_code;
        return std::string(list.items[inside ? word - list.first_code : 0]);
    }
    }
    // Reached only for a display kind the switch does not list.
    return {};
}

class ParametersOnALine : public testing::Test {
protected:
    void SetUp() override {
        // Record 1 holds the line settings, record 2 the sixteen slot IDs with "---" for an
        // unbound slot. Both are written before the Program is constructed.
        RecordFile settings(settings_path(line.folder()));
        settings.write(1, {"COM1", "19200", "2", "8", "None"});
        RecordTexts ids(16, "---");
        ids[0] = "1";
        ids[kSlot] = "2";
        settings.write(2, ids);
        sim().set_holding_register(kId, 45, 49);  // DP: two decimals
        sim().set_holding_register(kId, 15, 21);  // RUN "ON"
        sim().set_holding_register(kId, 40, 27);  // TYPE "TC_K"
        sim().set_holding_register(kId, 2, 0xFFF6);  // SOFT -1.0
        // With Manual timers nothing fires until a test calls tick(), so each exchange happens at
        // a point the test chooses.
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
        auto recording = std::make_unique<RecordingDialogs>();
        // The raw pointer is kept before ownership moves to the program, so tests can queue save
        // and open answers. It lives as long as program.
        dialogs = recording.get();
        program->set_dialogs(std::move(recording));
        // A fixed "." keeps expected texts such as "5.12" the same whatever the locale.
        program->set_decimal_separator(".");
        program->brevid().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
    }

    ControllerSimulator& sim() { return line.controllers(); }
    FM_Parameter& window() { return program->parameter(); }
    FormTimer& timer_read() { return program->brevid().Timer_Read; }
    FormTimer& timer_write() { return program->brevid().Timer_Write; }
    const std::string& panel2() { return window().StatusBar1.panel(2); }

    // One tick of `timer`; when it sends, waits until the simulator has
    // taken (and answered) that request.
    void tick(FormTimer& timer, bool sends = true) {
        timer.tick();
        // requests_ is the running total of requests taken. Passing false for a tick that only
        // takes a reply keeps the wait from expecting a request that never comes.
        if (sends) sim().wait_for_requests(++requests_);
    }
    std::vector<Bytes> requests_from(std::size_t first) {
        auto all = sim().requests();
        // Tests note requests_ before a step and pass it here, so they get only the requests that
        // step sent.
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }
    // The Menu of slot 3, and the block read answered and shown.
    void open_window() {
        // A click on slot 3's picture opens the parameter window for its controller, ID 2.
        program->brevid().Pic_Control_MouseDown(kSlot, 1, 0, 45.0f, 2.0f);
        tick(timer_read());  // the block request
        // This tick takes the block reply and also sends the next poll of the running line, so it
        // waits for one more request.
        tick(timer_read());  // its reply; the next poll goes out
        ASSERT_EQ(panel2(), "Read All Parameters Please Wait ... Check crc ok !");
    }
    void press_enter(int reg) {
        // List parameters are entered through their combo, all others through a text box. Key code
        // 13 is Enter.
        if (find_parameter(reg)->is_list()) window().Combo_Para_KeyDown(reg, 13, 0);
        else window().Text_Para_KeyDown(reg, 13, 0);
    }
    // Saves the fields and opens the file again: the write-all starts.
    void send_fields_as_a_file() {
        // One path serves both Save and Open, so the write-all sends exactly what the fields held.
        const std::string file = (line.program_folder().path() / "set.par").string();
        dialogs->save_answers.push_back(file);
        // Button 2 is Save File and button 1 is Open File. Each takes the next answer queued on
        // the recording dialogs.
        window().Command_None_Click(2);
        dialogs->open_answers.push_back(file);
        window().Command_None_Click(1);
        ASSERT_TRUE(timer_write().Enabled());
    }

    CoreApplication app;
    // Two simulated controllers, IDs 1 and 2, share the line.
    SimulatedLine line{{1, 2}};
    std::unique_ptr<Program> program;
    RecordingDialogs* dialogs = nullptr;
    std::size_t requests_ = 0;
};

TEST_F(ParametersOnALine, OpeningTheWindowFillsEveryFieldFromTheController) {
    open_window();
    // The block read is function 3 over 109 registers from register 0 of ID 2.
    EXPECT_EQ(sim().requests()[0], frame({kId, 3, 0, 0, 0, 109}));
    EXPECT_EQ(window().StatusBar1.panel(1), "No.4 Slot ; ID = 2");
    EXPECT_EQ(program->state.Dp_Code[kSlot], 49);
    for (const auto& entry : parameters()) {
        // Every field is checked against the word the simulator holds, formatted by shown()
        // instead of by the window's own code.
        const std::uint16_t word = sim().holding_register(kId, entry.reg);
        const std::string field = entry.is_list() ? window().Combo_Para(entry.reg).text()
                                                  : window().Text_Para(entry.reg).text();
        EXPECT_EQ(field, shown(entry, word)) << entry.caption;
    }
    EXPECT_EQ(window().Text_Para(0).text(), "5.12");  // 2 * 256 + 0 with two decimals
    EXPECT_EQ(window().Combo_Para(15).text(), "ON");
}

TEST_F(ParametersOnALine, EnterOnSvWritesItAndReadsItBack) {
    open_window();
    // "-12.34" at two decimals is -1234, which goes out as the two's complement word 65536 - 1234
    // = 64302.
    window().Text_Para(0).set_text("-12.34");
    press_enter(0);
    const std::size_t first = requests_;
    tick(timer_write());
    // The second write tick only takes the echo and sends nothing.
    tick(timer_write(), false);
    EXPECT_EQ(panel2(), "Write SV Parameters ,Please Wait ...  Check crc ok !");
    EXPECT_EQ(sim().holding_register(kId, 0), 65536 - 1234);
    // The text is overwritten so the check below proves the field came from the read-back reply,
    // not from what was typed.
    window().Text_Para(0).set_text("changed here");
    tick(timer_read());  // the read-back
    tick(timer_read());  // its reply
    EXPECT_EQ(requests_from(first), (std::vector<Bytes>{write_frame(0, 65536 - 1234), frame({kId, 3, 0, 0, 0, 1}),
                                                        frame({1, 4, 0x10, 0, 0, 30})}));
    EXPECT_EQ(window().Text_Para(0).text(), "-12.34");
    EXPECT_EQ(panel2(), "Read Parameters Please Wait ... Check crc ok !");
}

TEST_F(ParametersOnALine, RunAndDpWritesAreFollowedByAReadOfAllParameters) {
    open_window();
    const struct {
        int reg;
        const char* item;
        int code;
    } writes[] = {{15, "HAND", 20}, {45, "000.0", 48}};
    for (const auto& w : writes) {
        ASSERT_TRUE(window().Combo_Para(w.reg).choose(w.item));
        press_enter(w.reg);
        const std::size_t first = requests_;
        tick(timer_write());
        tick(timer_write(), false);
        tick(timer_read());
        EXPECT_EQ(requests_from(first), (std::vector<Bytes>{write_frame(w.reg, w.code), frame({kId, 3, 0, 0, 0, 109})}));
        tick(timer_read());
        EXPECT_EQ(window().Combo_Para(w.reg).text(), w.item);
    }
    // The new decimal point reached the slot and every scaled field.
    EXPECT_EQ(program->state.Dp_Code[kSlot], 48);
    // With one decimal, register 0's word 512 shows as "51.2".
    EXPECT_EQ(window().Text_Para(0).text(), "51.2");
}

TEST_F(ParametersOnALine, AWriteNotAnsweredByItsEchoGivesItsTextAndAReadOfAll) {
    open_window();
    const std::pair<const char*, const char*> replies[] = {
        {"exception 1", " Function error !"}, {"exception 2", " Address error !"}, {"exception 3", " Data error !"},
        {"exception 4", " ? error"},          {"exception 6", " Busy !"},          {"otherid", " Wrong reply !"},
        {"wrongecho", " Wrong reply !"}};
    for (const auto& [mode, text] : replies) {
        SCOPED_TRACE(mode);
        // Only writes of register 1 (RAMP) get the reply under test. Each reply is named in panel
        // 2 and turns the read mode to Ask_All.
        sim().set_request_mode(kId, 6, 1, mode);
        press_enter(1);
        tick(timer_write());
        tick(timer_write(), false);
        EXPECT_EQ(panel2(), std::string("Write RAMP Parameters ,Please Wait ... ") + text);
        EXPECT_EQ(program->state.Read_Mode, Mode_Ask_All);
        // These two ticks finish that Read All, so the next case starts from a plain poll.
        tick(timer_read());
        tick(timer_read());
    }
}

// A reply that is not the answer to a parameter read (an exception, a frame
// from another controller) is named and shows nothing: the fields, the
// decimal point and what Save File would keep stay as they were.
TEST_F(ParametersOnALine, AParameterReadNotAnsweredChangesNoField) {
    open_window();
    struct Case {
        const char* what;
        const char* read_mode;  // how the controller answers reads from register 0
        bool read_back;         // SV typed and written, then read back; else Read All
        std::string panel2;
    };
    const Case cases[] = {
        {"the block read refused", "exception 2", false, "Read All Parameters Please Wait ... Address error !"},
        {"the block read answered by another ID", "otherid 1", false,
         "Read All Parameters Please Wait ... Wrong reply !"},
        {"the read-back refused", "exception 6", true, "Read Parameters Please Wait ... Busy !"},
        {"the read-back answered by another ID", "otherid 1", true, "Read Parameters Please Wait ... Wrong reply !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values change on the controller, so a field or DP that took the bad reply would
        // differ from what is checked below.
        sim().set_holding_register(kId, 45, 48);  // the controller's DP changed meanwhile
        sim().set_holding_register(kId, 1, 999);  // and its RAMP
        sim().set_request_mode(kId, 3, 0, c.read_mode);
        if (c.read_back) {
            window().Text_Para(0).set_text("30.00");
            press_enter(0);
            tick(timer_write());
            tick(timer_write(), false);
            EXPECT_EQ(sim().holding_register(kId, 0), 3000);
        } else {
            window().Command_None_Click(0);
        }
        const std::string shown_sv = window().Text_Para(0).text();
        tick(timer_read());
        tick(timer_read());
        EXPECT_EQ(panel2(), c.panel2);
        EXPECT_EQ(window().Text_Para(0).text(), shown_sv);
        // 5.13 is the first read of RAMP, 2 * 256 + 1 = 513 at two decimals.
        EXPECT_EQ(window().Text_Para(1).text(), "5.13") << "RAMP as first read";
        EXPECT_EQ(program->state.Dp_Code[kSlot], 49);
        EXPECT_FALSE(program->brevid().StatusBar1.panel(2).starts_with("at ")) << "nothing else went wrong";
        // The controller and its registers are put back, and one more poll goes out, so every case
        // starts from the same state.
        sim().set_mode("normal");
        sim().set_holding_register(kId, 45, 49);
        sim().set_holding_register(kId, 1, kId * 256 + 1);
        tick(timer_read());
    }
}

// The adapter pulled while a parameter read is due or awaited: the
// parameter window does not go on saying it waits, it says what ended it.
struct LostPortCase {
    const char* name;
    bool read_back;   // SV written and read back; else Read All
    bool once_sent;   // the line goes once the read is out; else before
    std::string panel2;
};

class PortLostDuringAParameterRead : public ParametersOnALine,
                                     public testing::WithParamInterface<LostPortCase> {};

TEST_P(PortLostDuringAParameterRead, IsToldInTheParameterWindow) {
    const LostPortCase& c = GetParam();
    open_window();
    if (c.read_back) {
        window().Text_Para(0).set_text("30.00");
        press_enter(0);
        tick(timer_write());
        tick(timer_write(), false);
        ASSERT_EQ(program->state.Read_Mode, Mode_Ask_One);
    } else {
        window().Command_None_Click(0);
    }
    // With once_sent the read is already out when the line goes. Otherwise the line goes first and
    // the read's tick sends nothing.
    if (c.once_sent) tick(timer_read());
    line.go_away();
    if (!c.once_sent) tick(timer_read(), false);
    tick(timer_read(), false);
    EXPECT_EQ(program->brevid().StatusBar1.panel(2), "Serial port error ! ;error number = 8020");
    EXPECT_EQ(panel2(), c.panel2);
    // A later tick must not replace the error with a waiting message.
    tick(timer_read(), false);
    EXPECT_EQ(panel2(), c.panel2) << "it stays said";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PortLostDuringAParameterRead,
    testing::Values(
        LostPortCase{"ReadBackDue", true, false, "Read Parameters Please Wait ... Serial port error ! ;error number = 8020"},
        LostPortCase{"ReadBackAwaited", true, true,
                     "Read Parameters Please Wait ... Serial port error ! ;error number = 8020"},
        LostPortCase{"BlockReadAwaited", false, true,
                     "Read All Parameters Please Wait ... Serial port error ! ;error number = 8020"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParametersOnALine, AWriteAllSendsTheFileInItsOrderThenReadsAll) {
    open_window();
    window().Text_Para(0).set_text("1.00");
    send_fields_as_a_file();
    const std::size_t first = requests_;
    std::vector<int> progress;
    // The first tick sends the first write. Each tick after it takes an echo and sends the next
    // write, until 106 have gone out.
    tick(timer_write());
    while (requests_ - first < 106) {
        tick(timer_write());
        // After each tick the progress bar holds the register of the write that tick sent, which
        // is order[1] onward.
        progress.push_back(window().ProgressBar1.Value());
    }
    // The last tick only takes the final echo.
    tick(timer_write(), false);
    progress.push_back(window().ProgressBar1.Value());

    const std::vector<int> order = write_all_order();

    const auto sent = requests_from(first);
    ASSERT_EQ(sent.size(), 106u);
    for (std::size_t n = 0; n < sent.size(); ++n) {
        const int reg = order[n];
        // The controller gets back what it holds, lists by the item they
        // show, and SV as edited.
        const auto* entry = find_parameter(reg);
        int value = sim().holding_register(kId, reg);
        // A list entry goes out as the selected index plus the list's first code.
        if (entry->is_list()) value = window().Combo_Para(reg).ListIndex() + entry->list->first_code;
        EXPECT_EQ(sent[n], write_frame(reg, value)) << "write " << n << ", register " << reg;
    }
    // SV "1.00" at two decimals is stored as 100.
    EXPECT_EQ(sim().holding_register(kId, 0), 100);
    const std::vector<int> expected_progress(order.begin() + 1, order.end());
    EXPECT_EQ(std::vector<int>(progress.begin(), progress.end() - 1), expected_progress);
    EXPECT_EQ(progress.back(), 15);

    // After the write-all the window is back at its normal height and Open File works again.
    EXPECT_EQ(window().Height(), FM_Parameter::kNormalHeightTwips);
    EXPECT_TRUE(window().Command_None(1).enabled());
    tick(timer_read());
    EXPECT_EQ(sim().requests().back(), frame({kId, 3, 0, 0, 0, 109}));
}

TEST_F(ParametersOnALine, AWriteAllSurvivesASilentController) {
    open_window();
    send_fields_as_a_file();
    // Without echoes each tick still sends the next write. After all 106 writes, polling resumes
    // with a Read All pending.
    sim().set_mode(kId, "silent");
    const std::size_t first = requests_;
    tick(timer_write());
    for (int n = 1; n < 106; ++n) tick(timer_write());
    tick(timer_write(), false);
    EXPECT_EQ(requests_from(first).size(), 106u);
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_EQ(window().Height(), FM_Parameter::kNormalHeightTwips);
    EXPECT_TRUE(window().Command_None(0).enabled());
    EXPECT_EQ(program->state.Read_Mode, Mode_Ask_All);
    EXPECT_TRUE(timer_read().Enabled());
}

TEST_F(ParametersOnALine, ABaudWriteMovesTheLineToTheNewRate) {
    // Both controllers listen at 19200 only; ID 2 hears its BAUD write
    // whenever it is taken off the line, and from then on only 9600.
    sim().set_speed(19200);
    sim().set_speed(kId, 0);
    open_window();
    ASSERT_TRUE(window().Combo_Para(53).choose("9600"));
    press_enter(53);
    tick(timer_write());

    // The write goes out at the old rate. After this one tick the line, the saved record 1, the
    // serial window's box and a 200 ms write interval all reflect 9600.
    EXPECT_EQ(sim().requests().back(), write_frame(53, 63));
    EXPECT_EQ(sim().line_settings(), "9600,N,8,2 raw");
    EXPECT_EQ(RecordFile(settings_path(line.folder())).read(1, 5), (RecordTexts{"COM1", "9600", "2", "8", "None"}));
    EXPECT_EQ(program->serial_setting().Combo_Control_Baud().text(), "9600");
    EXPECT_EQ(timer_write().Interval(), 200);

    // The reply left at the old rate and may be lost with it; the follow-up
    // read goes out at the new rate either way, and the controller answers.
    tick(timer_write(), false);
    // Either read mode is accepted, since the write's echo may have been lost in the switch.
    ASSERT_TRUE(program->state.Read_Mode == Mode_Ask_One || program->state.Read_Mode == Mode_Ask_All);
    tick(timer_read());
    tick(timer_read());
    EXPECT_TRUE(panel2().ends_with("Check crc ok !")) << panel2();
    EXPECT_EQ(window().Combo_Para(53).text(), "9600");
}

// Neither a text that is no number nor a value its field would show back
// as another number reaches the controller.
TEST_F(ParametersOnALine, AValueItsFieldCannotTakeIsRefusedAndNothingGoesOut) {
    open_window();
    const std::size_t first = requests_;
    const struct {
        int reg;
        const char* text;
        std::string why;
    } typed[] = {
        {0, "2o.5", "\"2o.5\" is not a number"},
        {54, "", "\"\" is not a number"},
        {0, "400", "400.00 is out of range -327.68 to 327.67"},  // two decimals on the line
        {0, "-327.69", "-327.69 is out of range -327.68 to 327.67"},
        {62, "-1", "-1 is out of range 0 to 65535"},
        {54, "256", "256 is out of range 1 to 255"},
    };
    for (const auto& [reg, text, why] : typed) {
        window().Text_Para(reg).set_text(text);
        press_enter(reg);
        EXPECT_EQ(panel2(), std::string(find_parameter(reg)->caption) + " : " + why + " , nothing was written");
        EXPECT_FALSE(timer_write().Enabled());
        EXPECT_TRUE(timer_read().Enabled());
    }
    tick(timer_read());  // polling goes on
    for (const auto& frame : requests_from(first)) EXPECT_FALSE(is_write(frame));
    // Each register keeps the simulator's starting word ID * 256 + register, for example 2 * 256 +
    // 54 = 566.
    for (const int reg : {0, 54, 62}) EXPECT_EQ(sim().holding_register(kId, reg), kId * 256 + reg);
}

TEST_F(ParametersOnALine, AFileWithATextThatIsNotANumberIsNeitherSavedNorSent) {
    open_window();
    window().Text_Para(47).set_text("2o.5");  // HILT, the fifth to go
    const std::string file = (line.program_folder().path() / "bad.par").string();
    dialogs->save_answers.push_back(file);
    window().Command_None_Click(2);
    // The record number is the register plus one, so HILT at register 47 is record 48.
    EXPECT_EQ(panel2(), "Save File refused ; nothing was written : record 48 (HILT) : \"2o.5\" is not a number");

    // Such a file made by other means.
    window().Text_Para(47).set_text("1");
    dialogs->save_answers.push_back(file);
    window().Command_None_Click(2);
    ASSERT_EQ(panel2(), "Save File ok : " + file);
    // The bad text goes straight into record 48, making a file the window itself would refuse to
    // save.
    RecordFile(file).write(48, {"2o.5"});
    dialogs->open_answers.push_back(file);
    window().Command_None_Click(1);
    EXPECT_EQ(panel2(), "Nothing was sent : Open File stopped at record 48 (HILT) : \"2o.5\" is not a number");
    EXPECT_FALSE(timer_write().Enabled());
    // A refused Open leaves the fields as they were.
    EXPECT_EQ(window().Text_Para(47).text(), "1") << "the window shows what it did before the file";
    const std::size_t first = requests_;
    tick(timer_read());
    for (const auto& frame : requests_from(first)) EXPECT_FALSE(is_write(frame));
}

TEST_F(ParametersOnALine, ADownloadSendsTheFileAsOpenedAndSaysWhatWasNotTaken) {
    open_window();
    window().Text_Para(0).set_text("1.00");
    std::vector<std::uint16_t> held;
    for (const auto& entry : parameters()) held.push_back(sim().holding_register(kId, entry.reg));
    // A Data error for register 0, a wrong echo for register 2 and no reply for register 4. These
    // are the three named in the final summary.
    sim().set_request_mode(kId, 6, 0, "exception 3");
    sim().set_request_mode(kId, 6, 2, "wrongecho");
    sim().set_register_mode(kId, 4, "silent");
    send_fields_as_a_file();
    const std::size_t first = requests_;
    tick(timer_write());
    while (requests_ - first < 106) {
        tick(timer_write());
        // The edits land after DP has gone out, to show that the writes still follow the file as
        // opened and not the window.
        if (requests_ - first == 3) {
            // DP has gone out: the window turned to no decimals, SV and
            // HILT edited. The file goes on as it was opened.
            ASSERT_TRUE(window().Combo_Para(45).choose("0000."));
            window().Text_Para(0).set_text("7");
            window().Text_Para(47).set_text("5");
        }
    }
    tick(timer_write(), false);

    const auto sent = requests_from(first);
    const std::vector<int> order = write_all_order();
    ASSERT_EQ(sent.size(), 106u);
    for (std::size_t n = 0; n < sent.size(); ++n) {
        const int reg = order[n];
        if (reg == 0) {
            // The file's "1.00" goes out at its own two decimals as 100, even though the window
            // has switched to no decimals.
            EXPECT_EQ(sent[n], write_frame(0, 100)) << "SV 1.00 at the file's two decimals";
            continue;
        }
        // List fields are skipped because the DP combo was changed during the download.
        if (find_parameter(reg)->is_list()) continue;
        EXPECT_EQ(sent[n], write_frame(reg, held[static_cast<std::size_t>(reg)])) << "register " << reg << " as read";
    }
    tick(timer_read());  // the block read
    tick(timer_read());
    EXPECT_EQ(panel2(), "Open File : 3 of 106 not taken : SV Data error , SOFT Wrong reply , A1SP No respond");
    // The refused SV write leaves the controller's old value in place.
    EXPECT_EQ(sim().holding_register(kId, 0), held[0]) << "the controller refused it";
    EXPECT_EQ(sim().holding_register(kId, 47), held[47]);
}

}  // namespace
}  // namespace corvane
