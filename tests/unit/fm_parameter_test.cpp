/*
 * Drives the parameter window through a fake line program and checks what it shows, what it sends
 * on the serial line and which of its two timers it leaves running. Each test gets a fresh
 * FakeLineProgram. A menu click opens the window on a slot. tick_read and tick_write fire the read
 * and write timers by hand, and the fake port's sent list records each Modbus RTU frame. Enter on
 * a field, the Read All, Open File and Save As buttons, and menu clicks are checked against one
 * another, because only one job may hold the line at a time.
 */
#include "parameters/fm_parameter.h"

#include "link/modbus_frame.h"
#include "parameters/catalogue.h"
#include "platform/vb_error.h"
#include "settings/fm_serial_setting.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace corvane {
namespace {

constexpr int kSlot = 5;  // bound to bus ID 7

// Gives each test short names for the window, the shared Module1 state and the two timers on the
// brevid form, all reached through the one FakeLineProgram.
class ParameterWindow : public testing::Test {
protected:
    FM_Parameter& window() { return line.window(); }
    Module1& state() { return line.state(); }
    FormTimer& timer_read() { return line.brevid().Timer_Read; }
    FormTimer& timer_write() { return line.brevid().Timer_Write; }
    // Names a file in the line's temporary folder; the cancel test relies on every file a test
    // writes landing there.
    std::string file(const char* name) const { return (line.temp.path() / name).string(); }
    void write_bytes(const std::string& path, const std::string& bytes) const {
        // The unnamed stream is closed, and so flushed, at the end of this statement, before the
        // window reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    FakeLineProgram line;
};

TEST_F(ParameterWindow, OpeningForASlotShowsItAndAsksForAllItsParameters) {
    line.click_menu(kSlot);

    EXPECT_TRUE(window().visible());
    EXPECT_EQ(state().Sel_Slot, kSlot);
    // Slot 5 is shown one-based, as No.6, next to the bus ID it is bound to.
    EXPECT_EQ(window().StatusBar1.panel(1), "No.6 Slot ; ID = 7");
    EXPECT_EQ(window().Height(), FM_Parameter::kNormalHeightTwips);
    EXPECT_EQ(window().Tab(), 2);
    // A fresh window has no item chosen (-1) in any list and the catalogue's design text in each
    // text field.
    for (const auto& entry : parameters()) {
        if (entry.is_list()) EXPECT_EQ(window().Combo_Para(entry.reg).ListIndex(), -1) << entry.reg;
        else EXPECT_EQ(window().Text_Para(entry.reg).text(), entry.design_text) << entry.reg;
    }
    // Register 4125's text starts as 65536, one above the largest value a 16-bit register holds.
    EXPECT_EQ(window().Text_Para(4125).text(), "65536");
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
    ASSERT_TRUE(timer_read().Enabled());

    // The first read tick sends the block read: Modbus function 3 to ID 7, starting at register 0,
    // 109 registers, with the RTU CRC appended.
    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({7, 3, 0, 0, 0, 109}));
    EXPECT_EQ(line.panel2(), "Read All Parameters Please Wait ... ");
}

TEST_F(ParameterWindow, AFailingLoadStepIsReportedAndTheLoadGoesOn) {
    // Show without a menu click leaves no slot selected, so the load's indexing fails with VB
    // error 9. That error goes to panel 2, yet the read mode is still set to Ask_All.
    window().Show();  // with no slot selected
    EXPECT_EQ(line.panel2(), "At FM_Parameter_Load ;Wrong code:9 ;Wrong reasons:Subscript out of range");
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
    line.tick_read();
    EXPECT_TRUE(line.port->sent.empty()) << "no request for no slot";
}

TEST_F(ParameterWindow, ControlsExistOnlyWhereTheCatalogueHasThem) {
    // Expects touching the control at index to throw VbError NoSuchControl with VB's control-array
    // message; reaching the line after the call means the control exists.
    const auto expect_340 = [](auto&& touch, int index) {
        try {
            touch(index);
            ADD_FAILURE() << index << " has a control";
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::NoSuchControl) << index;
            EXPECT_EQ(error.description(), "Control array element '" + std::to_string(index) + "' doesn't exist");
        }
    };
    // Gaps in the catalogue, a negative index and indices past the last register all throw. Index
    // 109 throws for text, list and label controls alike.
    for (int index : {6, 15, 53, 109, -1, 4100, 4126})
        expect_340([&](int i) { window().Text_Para(i); }, index);
    for (int index : {0, 14, 54, 4096, 109})
        expect_340([&](int i) { window().Combo_Para(i); }, index);
    for (int index : {109, 4100}) expect_340([&](int i) { window().Label_Para(i); }, index);
    // Only buttons 0 to 2 exist; 3 throws like a missing field.
    expect_340([&](int i) { window().Command_None(i); }, 3);

    // Labels carry the catalogue's text exactly as written there.
    EXPECT_EQ(window().Label_Para(59), "M.Basckup");
    EXPECT_EQ(window().Label_Para(4124), "A/D 0");
    EXPECT_EQ(window().Combo_Para(53).items(), (std::vector<std::string>{"2400", "4800", "9600", "19200"}));
    EXPECT_FALSE(window().loaded()) << "touching a control does not open the window";
}

TEST_F(ParameterWindow, OnlyEnterWritesWithAnyModifier) {
    line.click_menu(kSlot);
    struct Key {
        int code;
        int shift;
        bool writes;
    };
    // VB key codes: 13 Enter, 9 Tab, 37 and 40 arrows, 65 the A key, 27 Escape. shift is VB's
    // mask: 1 Shift, 2 Ctrl, 4 Alt, 7 all three. Enter writes under any mask; no other key does.
    const Key keys[] = {{13, 0, true},  {13, 1, true},  {13, 2, true}, {13, 4, true}, {13, 7, true},
                        {9, 0, false},  {37, 0, false}, {40, 0, false}, {65, 0, false}, {27, 0, false}};
    for (const auto& key : keys) {
        for (const bool list : {false, true}) {
            SCOPED_TRACE(std::to_string(key.code) + (list ? " on RUN" : " on SV") + " shift " + std::to_string(key.shift));
            // Each pass resets both timers and the request, so the outcome comes from this key
            // alone. Para_Index -1 shows whether a write chose a register.
            timer_write().set_Enabled(false);
            timer_read().set_Enabled(true);
            state().Write_Request = false;
            state().Para_Index = -1;
            if (list) {
                window().Combo_Para(15).set_ListIndex(4);
                window().Combo_Para_KeyDown(15, key.code, key.shift);
            } else {
                window().Text_Para(0).set_text("12");
                window().Text_Para_KeyDown(0, key.code, key.shift);
            }
            EXPECT_EQ(timer_write().Enabled(), key.writes);
            EXPECT_EQ(timer_read().Enabled(), !key.writes);
            EXPECT_EQ(state().Write_Request, key.writes);
            if (key.writes) {
                EXPECT_EQ(state().Para_Index, list ? 15 : 0);
                // A list sends its item's code, expected as 21 for item 4 of RUN (register 15),
                // not the index. Write_All 0 marks a single write, not a file load.
                EXPECT_EQ(state().Para_Value, list ? 21 : 12);
                EXPECT_EQ(state().Write_All, 0);
            }
        }
    }
}

TEST_F(ParameterWindow, EnterWithNothingToSendSaysWhyAndLeavesTheLineToPolling) {
    line.click_menu(kSlot);
    state().Dp_Code[kSlot] = 48;  // SV at one decimal
    // 99 is a marker: no refused case may change Para_Value or Para_Index.
    state().Para_Value = 99;
    state().Para_Index = 99;
    // Worked range: at one decimal the raw 16-bit range -32768..32767 reads as -3276.8..3276.7, so
    // 3276.75 rounds to 3276.8 and is refused. Decimal code 49 gives two places, -327.68..327.67.
    const struct {
        int reg;
        const char* text;
        const char* panel2;
        int dp = 48;  // SV at one decimal
        const char* separator = ".";
    } cases[] = {
        {15, nullptr, "RUN : no item is chosen , nothing was written"},
        {6, nullptr, "A1FU : no item is chosen , nothing was written"},
        // A value its field would show back as another: refused, not wrapped.
        {0, "4000", "SV : 4000.0 is out of range -3276.8 to 3276.7 , nothing was written"},
        {0, "-3276.9", "SV : -3276.9 is out of range -3276.8 to 3276.7 , nothing was written"},
        {0, "-6553.6", "SV : -6553.6 is out of range -3276.8 to 3276.7 , nothing was written"},
        {0, "6553.5", "SV : 6553.5 is out of range -3276.8 to 3276.7 , nothing was written"},
        {0, "3276.75", "SV : 3276.8 is out of range -3276.8 to 3276.7 , nothing was written"},
        {88, "-435", "SP6 : -435.00 is out of range -327.68 to 327.67 , nothing was written", 49},
        {0, "-3276,9", "SV : -3276,9 is out of range -3276,8 to 3276,7 , nothing was written", 48, ","},
        {14, "3276.8", "OUTL : 3276.8 is out of range -3276.8 to 3276.7 , nothing was written"},
        {55, "40000", "CT : 40000 is out of range -32768 to 32767 , nothing was written"},
        {62, "-1", "RT1 : -1 is out of range 0 to 65535 , nothing was written"},
        {62, "70000", "RT1 : 70000 is out of range 0 to 65535 , nothing was written"},
        {66, "-32769", "JP1 : -32769 is out of range -32768 to 65535 , nothing was written"},
        {57, "-65537", "O1CH : -65537 is out of range -32768 to 32767 , nothing was written"},
        {54, "0", "ID : 0 is out of range 1 to 255 , nothing was written"},
        {54, "256", "ID : 256 is out of range 1 to 255 , nothing was written"},
        {54, "-1", "ID : -1 is out of range 1 to 255 , nothing was written"},
        // Beyond 32 bits, and beyond any number of digits.
        {0, "1E10", "SV : 10000000000.0 is out of range -3276.8 to 3276.7 , nothing was written"},
        {57, "-3000000000", "O1CH : -3000000000 is out of range -32768 to 32767 , nothing was written"},
        {57, " 1e400 ", "O1CH : 1e400 is out of range -32768 to 32767 , nothing was written"},
        // Not a number as a whole: none of its digits is taken for one.
        {0, "2o.5", "SV : \"2o.5\" is not a number , nothing was written"},
        {0, "", "SV : \"\" is not a number , nothing was written"},
        {54, "   ", "ID : \"\" is not a number , nothing was written"},
        {54, "12abc", "ID : \"12abc\" is not a number , nothing was written"},
        {2, "1,5", "SOFT : \"1,5\" is not a number , nothing was written"},
        {8, "00:00", "A1DT : \"00:00\" is not a number , nothing was written"},
        {55, "&H", "CT : \"&H\" is not a number , nothing was written"},
        // Under a comma the full stop is no decimal point: "1.000" means a thousand there.
        {0, "1.000", "SV : \"1.000\" is not a number , nothing was written", 48, ","},
        {55, "1.5E2", "CT : \"1.5E2\" is not a number , nothing was written", 48, ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no item");
        state().Dp_Code[kSlot] = c.dp;
        // The separator is set per case, so under a comma "25,5" is a number and "1.000" is not.
        line.program->set_decimal_separator(c.separator);
        if (c.text) {
            window().Text_Para(c.reg).set_text(c.text);
            window().Text_Para_KeyDown(c.reg, 13, 0);
        } else {
            // Register 6 gets ListIndex 9, a code its list lacks, so nothing is chosen. Register
            // 15 keeps the empty choice the menu click left.
            if (c.reg == 6) window().Combo_Para(6).set_ListIndex(9);  // a code the list has no item for
            window().Combo_Para_KeyDown(c.reg, 13, 0);
        }
        EXPECT_EQ(line.panel2(), c.panel2);
        // A refusal leaves everything as it was: write timer off, polling on, markers unchanged,
        // no write job, nothing on the port.
        EXPECT_FALSE(timer_write().Enabled()) << c.reg;
        EXPECT_TRUE(timer_read().Enabled()) << c.reg;
        EXPECT_EQ(state().Para_Value, 99) << c.reg;
        EXPECT_EQ(state().Para_Index, 99) << c.reg;
        EXPECT_TRUE(line.brevid().StatusBar1.panel(2).empty()) << c.reg;
        EXPECT_EQ(state().write_job.slot, kNoSlot) << c.reg;
        EXPECT_TRUE(line.port->sent.empty()) << c.reg;
    }
}

TEST_F(ParameterWindow, EnterSendsEveryNumberTheFieldHoldsWhole) {
    line.click_menu(kSlot);
    state().Dp_Code[kSlot] = 48;  // SV at one decimal
    // Worked values: -1 on register 66 goes as 65535 and -32768 as 32768 (16-bit two's
    // complement). " 1 2 " loses its spaces and becomes 12, VB's &H1F is 31, and 1.5E2 is 150.
    // "25,5" at one decimal is raw 255, and -3276.84 rounds to -3276.8, raw -32768, sent as 32768.
    const struct {
        int reg;
        const char* text;
        const char* separator;
        std::int32_t value;
    } cases[] = {
        {66, "65535", ".", 65535},  // the largest a register holds
        {66, "-1", ".", 65535},
        {57, "-32768", ".", 32768},
        {54, " 1 2 ", ".", 12},
        {54, "&H1F", ".", 31},
        {55, "1.5E2", ".", 150},
        {0, "25,5", ",", 255},  // as the window shows it under a comma separator
        {55, "1,5E2", ",", 150},
        // The edges a field shows back.
        {0, "-3276.8", ".", 32768},
        {0, "3276.7", ".", 32767},
        {0, "-3276.84", ".", 32768},
        {54, "1", ".", 1},
        {54, "255", ".", 255},
    };
    for (const auto& c : cases) {
        line.program->set_decimal_separator(c.separator);
        // Turned off before each Enter, so the assertion shows that this case started the write.
        timer_write().set_Enabled(false);
        window().Text_Para(c.reg).set_text(c.text);
        window().Text_Para_KeyDown(c.reg, 13, 0);
        ASSERT_TRUE(timer_write().Enabled()) << c.text << " : " << line.panel2();
        // The write tick sends function 6, a single-register write, to ID 7.
        line.tick_write();
        EXPECT_EQ(line.port->sent.back(), rtu_request(7, 6, c.reg, c.value)) << c.text;
    }
}

TEST_F(ParameterWindow, JobsThatNeedTheLineAreRefusedWhileAnotherHoldsIt) {
    line.click_menu(kSlot);
    // A write-all is running: Enter, Read All and Open File wait for it.
    const std::string path = file("a.par");
    line.dialogs->save_answers.push_back(path);
    for (const auto& entry : parameters()) {
        if (entry.is_list()) window().Combo_Para(entry.reg).set_ListIndex(0);
        else window().Text_Para(entry.reg).set_text("0");
    }
    // Saving the filled window to a.par and opening it again starts the write-all, which sends one
    // register per write tick.
    window().Command_None_Click(2);
    line.dialogs->open_answers.push_back(path);
    window().Command_None_Click(1);
    ASSERT_TRUE(timer_write().Enabled());
    line.tick_write();
    // Counted after the first write-all frame, to show the next tick still sends.
    const auto sent = line.port->sent.size();

    const std::string busy = "Line busy : the parameter file is being sent, please wait until it ends";
    // Enter during the write-all is refused and Write_All stays 1.
    window().Text_Para_KeyDown(0, 13, 0);
    EXPECT_EQ(line.panel2(), busy);
    EXPECT_EQ(state().Write_All, 1);
    window().Command_None_Click(0);
    EXPECT_EQ(line.panel2(), busy);
    EXPECT_FALSE(timer_read().Enabled());
    line.tick_write();  // the write-all goes on
    EXPECT_EQ(line.port->sent.size(), sent + 1);
    EXPECT_EQ(line.window().Height(), FM_Parameter::kWriteAllHeightTwips);

    // A single write: Read All and another Enter wait for it.
    window().Unload();
    // Reopened on the slot, RUN with item 0 is written once. Its write has not been ticked, so it
    // still holds the line.
    line.click_menu(kSlot);
    window().Combo_Para(15).set_ListIndex(0);
    window().Combo_Para_KeyDown(15, 13, 0);
    window().Command_None_Click(0);
    EXPECT_EQ(line.panel2(), "Line busy : a parameter is being written, please try again");
    EXPECT_FALSE(timer_read().Enabled());
    window().Text_Para_KeyDown(0, 13, 0);
    // A second Enter names the register still being written and keeps Para_Index at 15.
    EXPECT_EQ(line.panel2(), "Line busy : RUN is still being written , nothing was written");
    EXPECT_EQ(state().Para_Index, 15);
    EXPECT_TRUE(timer_write().Enabled());

    // The Auto Scan: a write is refused.
    timer_write().set_Enabled(false);
    // The serial setting form's Timer1 running counts as the Auto Scan, even with no write
    // pending.
    line.program->serial_setting().Timer1.set_Enabled(true);
    window().Text_Para_KeyDown(0, 13, 0);
    EXPECT_EQ(line.panel2(), "Line busy : Auto Scan is running, stop it first");
    EXPECT_FALSE(timer_write().Enabled());
}

TEST_F(ParameterWindow, ReadAllAsksAgainOneFullIntervalLater) {
    line.click_menu(kSlot);
    line.tick_read();
    line.tick_read();  // the block reply did not come; a poll is now pending
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    // Read All turns Wait_Pv back into Ask_All and keeps the read timer on.
    window().Command_None_Click(0);
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
    EXPECT_TRUE(timer_read().Enabled());
    window().Command_None_Click(7);  // no such button
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
}

TEST_F(ParameterWindow, OpenFileAsksUntilAnExistingFileIsChosen) {
    line.click_menu(kSlot);
    const std::string good = file("good.par");
    // RUN is saved as item 2 and then set to 0, so the load can be seen restoring it as AT2.
    window().Combo_Para(15).set_ListIndex(2);
    for (const auto& entry : parameters()) {
        if (!entry.is_list()) window().Text_Para(entry.reg).set_text("0");
        else if (entry.reg != 15) window().Combo_Para(entry.reg).set_ListIndex(0);
    }
    line.dialogs->save_answers.push_back(good);
    window().Command_None_Click(2);
    window().Combo_Para(15).set_ListIndex(0);
    std::filesystem::create_directory(file("folder"));
    // A hidden file the size of a saved one, all zero bytes.
    write_bytes(file(".hidden.par"), std::string(109 * 128, '\0'));

    line.dialogs->file_requests.clear();
    // The dialog is answered four times. The first three names are refused and the dialog is asked
    // again; only the fourth, good.par, is loaded.
    line.dialogs->open_answers = {file("missing.par"), file("folder"), file(".hidden.par"), good};
    window().Command_None_Click(1);

    ASSERT_EQ(line.dialogs->file_requests.size(), 4u);
    for (const auto& request : line.dialogs->file_requests) {
        EXPECT_EQ(request.title, "Open");
        EXPECT_EQ(request.filter, "(*.par)|*.par");
    }
    // The second dialog offers the name refused just before it.
    EXPECT_EQ(line.dialogs->file_requests[1].file_name, file("missing.par")) << "the last name is offered";
    EXPECT_EQ(state().Para_Path, good);
    EXPECT_EQ(window().Combo_Para(15).text(), "AT2");
    EXPECT_EQ(window().Height(), FM_Parameter::kWriteAllHeightTwips);
    // Read All, Open File and Save As stay disabled while the write-all runs.
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(window().Command_None(b).enabled()) << b;
    EXPECT_EQ(state().Write_All, 1);
    EXPECT_TRUE(state().Write_Request);
    EXPECT_TRUE(timer_write().Enabled());
    EXPECT_FALSE(timer_read().Enabled());
}

TEST_F(ParameterWindow, CancelInEitherDialogChangesNothing) {
    line.click_menu(kSlot);
    window().Text_Para(0).set_text("5");
    const std::string before = line.panel2();
    // No answers are queued, so both dialogs come back without a file.
    window().Command_None_Click(1);
    window().Command_None_Click(2);
    EXPECT_EQ(line.dialogs->file_requests.size(), 2u);
    EXPECT_EQ(line.dialogs->file_requests[1].title, "Save As");
    // No message box is asked for when nothing was chosen.
    EXPECT_TRUE(line.dialogs->requests.empty());
    EXPECT_EQ(line.panel2(), before);
    EXPECT_EQ(window().Height(), FM_Parameter::kNormalHeightTwips);
    EXPECT_FALSE(timer_write().Enabled());
    EXPECT_TRUE(std::filesystem::is_empty(line.temp.path()));
}

TEST_F(ParameterWindow, SaveFileAsksBeforeOverwriting) {
    line.click_menu(kSlot);
    for (const auto& entry : parameters()) {
        if (entry.is_list()) window().Combo_Para(entry.reg).set_ListIndex(0);
        else window().Text_Para(entry.reg).set_text("0");
    }
    const std::string path = file("existing");  // no extension: saved under this very name
    write_bytes(path, "old");

    line.dialogs->save_answers.push_back(path);
    // Answering No keeps the old 3-byte file.
    line.dialogs->answers.push_back(MessageAnswer::No);
    window().Command_None_Click(2);
    ASSERT_EQ(line.dialogs->requests.size(), 1u);
    const auto& box = line.dialogs->requests[0];
    EXPECT_EQ(box.prompt, path + " Exit ,Over Write ?");
    EXPECT_EQ(box.title, "Warning!");
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);

    line.dialogs->save_answers.push_back(path);
    line.dialogs->answers.push_back(MessageAnswer::Yes);
    // Yes overwrites it with a full save of 109 × 128 bytes.
    window().Command_None_Click(2);
    EXPECT_EQ(std::filesystem::file_size(path), 109u * 128u);

    line.dialogs->save_answers.push_back(file("new.par"));
    window().Command_None_Click(2);
    EXPECT_EQ(line.dialogs->requests.size(), 2u) << "a new file needs no question";
    EXPECT_TRUE(std::filesystem::exists(file("new.par")));

    // Whatever its name: a hidden file is a file that is there.
    const std::string hidden = file(".hidden.par");
    write_bytes(hidden, "old");
    line.dialogs->save_answers.push_back(hidden);
    line.dialogs->answers.push_back(MessageAnswer::No);
    window().Command_None_Click(2);
    ASSERT_EQ(line.dialogs->requests.size(), 3u);
    EXPECT_EQ(line.dialogs->requests[2].prompt, hidden + " Exit ,Over Write ?");
    EXPECT_EQ(std::filesystem::file_size(hidden), 3u);
}

TEST_F(ParameterWindow, AMenuClickOnAnotherTileTurnsTheWindowToThatSlot) {
    line.click_menu(0);
    line.tick_read();
    window().Text_Para(0).set_text("controller 1's SV");
    window().Combo_Para(15).set_ListIndex(3);
    // Slot 0 is left with an edited field, a chosen item and tab 4 before the switch.
    window().set_Tab(4);
    int shows = 0;
    // Counts each shown signal from here on.
    QObject::connect(&window(), &Form::shown, [&] { ++shows; });

    line.click_menu(kSlot);
    EXPECT_EQ(shows, 1) << "brought forward";
    EXPECT_EQ(state().Sel_Slot, kSlot);
    EXPECT_EQ(window().StatusBar1.panel(1), "No.6 Slot ; ID = 7");
    // Switching slots puts back the design texts and clears the list choices.
    EXPECT_EQ(window().Text_Para(0).text(), "0.0");
    EXPECT_EQ(window().Combo_Para(15).ListIndex(), -1);
    EXPECT_EQ(window().Tab(), 4) << "the tab on view stays";
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({7, 3, 0, 0, 0, 109}));

    // The same tile again: brought forward, nothing read.
    line.tick_read();
    window().Text_Para(0).set_text("kept");
    line.click_menu(kSlot);
    EXPECT_EQ(window().Text_Para(0).text(), "kept");
    // After the second tick the mode is Wait_Pv; a click on the same tile leaves it there.
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
}

TEST_F(ParameterWindow, AMenuClickWhileAWriteIsUnderWayKeepsTheWindowOnItsSlot) {
    line.click_menu(0);
    window().Text_Para(0).set_text("3");
    // SV on slot 0 (ID 1) is set to 3 and its write is sent.
    window().Text_Para_KeyDown(0, 13, 0);
    line.tick_write();

    line.click_menu(kSlot);
    EXPECT_EQ(state().Sel_Slot, 0);
    EXPECT_EQ(window().StatusBar1.panel(1), "No.1 Slot ; ID = 1");
    EXPECT_EQ(line.panel2(), "Line busy : a parameter is being written, please try again");
    // The fake echoes the write back as its answer and the write tick takes it. The read tick then
    // sends the read-back: function 3, one register from 0, to ID 1.
    line.echo_last_request();
    line.tick_write();
    line.tick_read();
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({1, 3, 0, 0, 0, 1})) << "the read-back goes to the same controller";
}

TEST_F(ParameterWindow, ClosingSelectsNoSlotAndCancelsAReadNotYetSent) {
    line.click_menu(kSlot);
    // Unloading clears the slot and turns the block read not yet sent back into polling.
    window().Unload();
    EXPECT_EQ(state().Sel_Slot, kNoSlot);
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    line.tick_read();
    // The next read tick polls ID 1 instead: function 4, 30 input registers from 0x1000.
    EXPECT_EQ(line.port->sent.back(), with_rtu_crc({1, 4, 0x10, 0, 0, 30}));
    EXPECT_EQ(line.brevid().StatusBar1.panel(2), "") << "no error for a read nobody wants";

    // Opened again: from the design texts.
    window().Text_Para(0).set_text("left over");
    // Leftovers set while the window is closed must not survive reopening.
    window().StatusBar1.set_panel(2, "left over");
    line.click_menu(0);
    EXPECT_EQ(window().Text_Para(0).text(), "0.0");
    EXPECT_EQ(line.panel2(), "");
}

}  // namespace
}  // namespace corvane
