/*
 * Tests the routines that turn bytes of the last reply in program.state.Rx_Data into text or a
 * list position in the parameter window and the monitor. Each routine takes the byte positions to
 * read, not a register offset, so a test can place a word anywhere. The fixture builds a zeroed
 * 65-byte reply. put_word and put_pair write values in the controller's byte order. A register
 * with a monitor box, such as kMonitorReg, is also copied to the parameter window, but only while
 * Sel_Slot equals Poll_Slot. Most failures raise VbError with a numbered error, while ShowNunbar
 * reports its own failures in status bar panel 2 and carries on.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/register_display.h"
#include "panel/register_text.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/vb_error.h"
#include "support/fake_comm_port.h"
#include "support/recording_dialogs.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

constexpr Register kParameterReg = 8;  // A1DT, a text box
constexpr Register kListReg = 7;        // A1MD, a list
// A register with a box in the main window's monitor; the parameter window also has a text box at
// this register, which the tests read to see whether the copy reached it.
constexpr Register kMonitorReg = 4098;

// A program whose last reply is a PV-poll-sized frame of zeros; tests put the
// bytes they need at the positions they pass.
class RegisterDisplay : public testing::Test {
protected:
    // The program owns the recording dialogs after the move. The raw pointer stays valid as long
    // as program does, so tests can still read what was shown.
    RegisterDisplay() {
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        program.set_dialogs(std::move(recording));
        // A fixed dot keeps the expected decimal texts independent of the machine's regional
        // settings.
        program.set_decimal_separator(".");
        program.state.Rx_Data.assign(65, 0);
        // Poll slot 2 with no slot selected means monitor text stays out of the parameter window
        // unless a test selects the polled slot.
        program.state.Poll_Slot = 2;
        program.state.Sel_Slot = kNoSlot;
    }

    // Example: word 0x0201 at position 20 puts 0x02 in Rx_Data[20] and 0x01 in Rx_Data[21]; at()
    // throws if either byte is past the reply.
    void put_word(Position hi, std::uint16_t word) {
        program.state.Rx_Data.at(static_cast<std::size_t>(hi)) = static_cast<std::uint8_t>(word >> 8);
        program.state.Rx_Data.at(static_cast<std::size_t>(hi) + 1) = static_cast<std::uint8_t>(word & 0xFF);
    }
    // A 32-bit value as the controller sends it: first register the low word.
    void put_pair(Position first, std::uint32_t value) {
        // Example: 65536 writes word 0x0000 at first..first+1 and word 0x0001 at first+2..first+3.
        put_word(first, static_cast<std::uint16_t>(value & 0xFFFF));
        put_word(static_cast<Position>(first + 2), static_cast<std::uint16_t>(value >> 16));
    }

    // Both helpers read the text box at reg, one in the parameter window and one in the monitor.
    std::string parameter_text(Register reg) { return program.parameter().Text_Para(reg).text(); }
    std::string monitor_text(Register reg) { return program.brevid().Monitor.Text_Para(reg).text(); }

    TempProgramFolder temp;
    // Declared after temp, so the folder exists before the program is built. The manual clock
    // keeps every timer from firing unless a test ticks it.
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
    RecordingDialogs* dialogs = nullptr;
};

// One word through every word-shaped member: unsigned, signed, tenths and
// each decimal-point code.
struct WordCase {
    // The word placed in the reply; the fields after it are the texts each routine is expected to
    // show for it.
    std::uint16_t word;
    const char* as_word;
    const char* as_int;
    const char* as_tenth;
    // dp50 to dp47 are the texts Show_Dp_Value gives for that code: three, two, one and no
    // decimals.
    const char* dp50;
    const char* dp49;
    const char* dp48;
    const char* dp47;
};

// Example trace: 0xFF9C read signed is -100, so the tenths text is -10.0 and code 50 gives three
// decimals, -0.100; the unsigned text is 65436.
const WordCase kWordCases[] = {
    {0x0000, "0", "0", "0.0", "0.000", "0.00", "0.0", "0"},
    {0xFFFF, "65535", "-1", "-0.1", "-0.001", "-0.01", "-0.1", "-1"},
    {0x8000, "32768", "-32768", "-3276.8", "-32.768", "-327.68", "-3276.8", "-32768"},
    {0x7FFF, "32767", "32767", "3276.7", "32.767", "327.67", "3276.7", "32767"},
    {123, "123", "123", "12.3", "0.123", "1.23", "12.3", "123"},
    {5, "5", "5", "0.5", "0.005", "0.05", "0.5", "5"},
    {0xFF9C, "65436", "-100", "-10.0", "-0.100", "-1.00", "-10.0", "-100"},
    {10000, "10000", "10000", "1000.0", "10.000", "100.00", "1000.0", "10000"},
};

TEST_F(RegisterDisplay, WordConversionsReadHighByteFirst) {
    for (const auto& c : kWordCases) {
        SCOPED_TRACE(c.word);
        put_word(3, c.word);
        Show_Word(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), c.as_word);
        Show_Int(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), c.as_int);
        Show_Tenth(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), c.as_tenth);
        // Any code other than 48, 49 or 50 (here 0, 51 and -1) falls back to the no-decimals text
        // of code 47.
        const std::pair<int, const char*> by_code[] = {{50, c.dp50}, {49, c.dp49}, {48, c.dp48}, {47, c.dp47},
                                                       {0, c.dp47},  {51, c.dp47}, {-1, c.dp47}};
        for (const auto& [code, text] : by_code) {
            Show_Dp_Value(program, 3, 4, kParameterReg, code);
            EXPECT_EQ(parameter_text(kParameterReg), text) << "code " << code;
        }
    }
}

// The high-byte position comes first and need not sit next to the low one: 0x02 at 20 and 0x01 at
// 10 make 0x0201, which is 513.
TEST_F(RegisterDisplay, PositionsNameTheBytesWhereverTheyStand) {
    program.state.Rx_Data[10] = 0x01;  // low byte
    program.state.Rx_Data[20] = 0x02;  // high byte
    Show_Word(program, 20, 10, kParameterReg);
    EXPECT_EQ(parameter_text(kParameterReg), "513");
    Show_Hex_Word(program, 20, 10, kParameterReg);
    EXPECT_EQ(parameter_text(kParameterReg), "0201");
}

TEST_F(RegisterDisplay, DecimalsUseTheRegionalSeparator) {
    // The separator is a string, so a multi-byte UTF-8 separator is inserted whole.
    const std::pair<const char*, const char*> separators[] = {{",", "12,3"}, {"٫", "12٫3"}};
    for (const auto& [separator, tenth] : separators) {
        program.set_decimal_separator(separator);
        put_word(3, 123);
        Show_Tenth(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), tenth);
    }
    program.set_decimal_separator(",");
    put_word(3, 0x8000);
    Show_Dp_Value(program, 3, 4, kParameterReg, 50);
    EXPECT_EQ(parameter_text(kParameterReg), "-32,768");
    // Code 47 has no decimals, so no separator appears, even with a comma set.
    Show_Dp_Value(program, 3, 4, kParameterReg, 47);
    EXPECT_EQ(parameter_text(kParameterReg), "-32768");
}

// The 32-bit pair counts tenths of a second. The tenths are dropped and minutes are never folded
// into hours.
TEST_F(RegisterDisplay, TimesDropTheTenthsAndGrowTheMinutes) {
    struct Case {
        std::uint32_t pair;
        const char* text;
    };
    // Example: 655350 tenths is 65535 s, which is 1092 min 15 s; 65536 tenths is 6553 s, which
    // gives 109:13.
    const Case cases[] = {
        {0, "00:00"},          {599, "00:59"},          {600, "01:00"},
        {65536, "109:13"},     {655350, "1092:15"},     {2147483647, "3579139:24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        put_pair(11, c.pair);
        Show_Long_Time(program, 11, 12, 13, 14, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), c.text);
    }

    // Show_Min_Sec reads a word of whole seconds: 307 is 5 min 7 s. Its largest word, 65535, gives
    // the same 1092:15 as the pair example.
    const std::pair<std::uint16_t, const char*> min_sec[] = {
        {307, "05:07"}, {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {65535, "1092:15"}};
    for (const auto& [word, text] : min_sec) {
        put_word(3, word);
        Show_Min_Sec(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), text) << word;
    }
}

// 2147483648 does not fit a signed 32-bit value, so Overflow is raised. The text is unchanged
// because it is written only after the conversion succeeds.
TEST_F(RegisterDisplay, TimeOfTwoToTheThirtyFirstTenthsOverflowsAndLeavesTheText) {
    program.parameter().Text_Para(kParameterReg).set_text("before");
    put_pair(11, 2147483648u);
    try {
        Show_Long_Time(program, 11, 12, 13, 14, kParameterReg);
        FAIL() << "no overflow";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::Overflow);
    }
    EXPECT_EQ(parameter_text(kParameterReg), "before");
}

// Each byte gives two upper-case hex digits, high byte first, so a zero byte still shows as 00.
TEST_F(RegisterDisplay, HexTextsPadEveryByte) {
    const struct {
        std::uint8_t high, low;
        const char* text;
    } words[] = {{10, 5, "0A05"}, {0, 0, "0000"}, {255, 255, "FFFF"}, {0x1F, 0xA0, "1FA0"}, {0, 0x10, "0010"}};
    for (const auto& w : words) {
        program.state.Rx_Data[3] = w.high;
        program.state.Rx_Data[4] = w.low;
        Show_Hex_Word(program, 3, 4, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), w.text);
    }

    // B1, B0 the first register, B3, B2 the second; shown second register first.
    program.state.Rx_Data[3] = 0x12;
    // The first register is 0x120B and the second is 0x0CD0; the second's four digits come first
    // in the text.
    program.state.Rx_Data[4] = 0x0B;
    program.state.Rx_Data[5] = 0x0C;
    program.state.Rx_Data[6] = 0xD0;
    Show_Hex_Long(program, 3, 4, 5, 6, kParameterReg);
    EXPECT_EQ(parameter_text(kParameterReg), "0CD0120B");
}

// Hex_Fill_Zero trims spaces but not tabs. It pads only a single remaining 0-9 or A-F with a
// leading 0. Lower-case, non-hex, longer or empty results are left as trimmed, and "\t5" keeps its
// two characters.
TEST(HexFillZero, PadsOneUpperCaseHexDigitAfterTrimming) {
    const std::pair<std::string, std::string> cases[] = {
        {"A", "0A"}, {"1F", "1F"}, {"0", "00"}, {"9", "09"}, {"F", "0F"}, {" 7 ", "07"}, {"  B", "0B"},
        {"a", "a"},  {"G", "G"},   {"", ""},    {"   ", ""}, {"123", "123"}, {" 1F ", "1F"}, {"\t5", "\t5"},
    };
    for (const auto& [given, padded] : cases) {
        std::string S = given;
        Hex_Fill_Zero(S);
        EXPECT_EQ(S, padded) << '"' << given << '"';
    }
}

// With slot 5 selected and slot 2 polled, only the monitor box changes. Once the polled slot is
// selected, both boxes get the text.
TEST_F(RegisterDisplay, MonitorTextGoesToTheParameterWindowOnlyForTheSelectedSlot) {
    put_word(3, 123);
    program.parameter().Text_Para(kMonitorReg).set_text("untouched");

    program.state.Sel_Slot = 5;  // another slot's window is open
    Show_Tenth(program, 3, 4, kMonitorReg);
    EXPECT_EQ(monitor_text(kMonitorReg), "12.3");
    EXPECT_EQ(parameter_text(kMonitorReg), "untouched");

    put_word(3, 0xFFFF);
    program.state.Sel_Slot = program.state.Poll_Slot;
    Show_Tenth(program, 3, 4, kMonitorReg);
    EXPECT_EQ(monitor_text(kMonitorReg), "-0.1");
    EXPECT_EQ(parameter_text(kMonitorReg), "-0.1");
}

// Register 98 has no monitor box, so no monitor entry may show 42. Writing the box must not load
// the parameter window either.
TEST_F(RegisterDisplay, ParameterTextGoesToTheParameterWindowOnly) {
    put_word(3, 42);
    program.state.Sel_Slot = program.state.Poll_Slot;
    Show_Int(program, 3, 4, 98);
    EXPECT_EQ(parameter_text(98), "42");
    for (const MonitorEntry& entry : monitor_entries())
        EXPECT_NE(monitor_text(static_cast<Register>(entry.reg)), "42") << entry.reg;
    EXPECT_FALSE(program.parameter().loaded());
}

// Register 4100 has no monitor box. The monitor copy raises error 9, and it escapes from Show_Int.
TEST_F(RegisterDisplay, MonitorRegisterWithoutABoxRaises9BeforeTheParameterCopy) {
    put_word(3, 1);
    program.state.Sel_Slot = program.state.Poll_Slot;
    try {
        Show_Int(program, 3, 4, 4100);
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::SubscriptOutOfRange);
    }
}

TEST_F(RegisterDisplay, ListPositionIsCodeMinusMinInsideTheRangeElseFirst) {
    const struct {
        std::uint16_t code;
        std::int16_t max, min;
        int position;
    } cases[] = {
        {5, 10, 3, 2}, {3, 10, 3, 0}, {10, 10, 3, 7}, {11, 10, 3, 0}, {2, 10, 3, 0},
        {0, 0, 0, 0},  {82, 82, 79, 3},
        // Unsigned: 0xFFFF is 65535, not -1 inside -5..5.
        {0xFFFF, 5, -5, 0},
    };
    for (const auto& c : cases) {
        put_word(3, c.code);
        Show_List_Item(program, 3, 4, c.max, c.min, kListReg);
        EXPECT_EQ(program.parameter().Combo_Para(kListReg).ListIndex(), c.position) << c.code;
    }
}

TEST_F(RegisterDisplay, MonitorListPositionOnlyForTheSelectedSlot) {
    // The window has no list at a monitor register: only the selected slot's
    // poll reaches for one, and finds no control there.
    put_word(3, 6);
    // No slot is selected, so no list is looked up at the monitor register and nothing is raised.
    EXPECT_NO_THROW(Show_List_Item(program, 3, 4, 10, 3, 4110));

    program.state.Sel_Slot = program.state.Poll_Slot;
    try {
        // With the polled slot selected, the parameter window's list at 4110 is looked up and is
        // missing, so NoSuchControl is raised with the register in its description.
        Show_List_Item(program, 3, 4, 10, 3, 4110);
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::NoSuchControl);
        EXPECT_EQ(error.description(), "Control array element '4110' doesn't exist");
    }
}

TEST_F(RegisterDisplay, PositionsOutsideTheReplyRaise9) {
    // A 10-byte reply allows positions 0..9. Each call below names position 10 or -1 at least
    // once.
    program.state.Rx_Data.assign(10, 0);
    using Call = std::function<void()>;
    const std::pair<const char*, Call> calls[] = {
        {"Show_Word", [&] { Show_Word(program, 9, 10, kParameterReg); }},
        {"Show_Int", [&] { Show_Int(program, 10, 9, kParameterReg); }},
        {"Show_Tenth", [&] { Show_Tenth(program, -1, 4, kParameterReg); }},
        {"Show_Dp_Value", [&] { Show_Dp_Value(program, 9, 10, kParameterReg, 48); }},
        {"Show_List_Item", [&] { Show_List_Item(program, 9, 10, 5, 0, kListReg); }},
        {"Show_Hex_Word", [&] { Show_Hex_Word(program, 9, 10, kParameterReg); }},
        {"Show_Long_Time", [&] { Show_Long_Time(program, 7, 8, 9, 10, kParameterReg); }},
        {"Show_Min_Sec", [&] { Show_Min_Sec(program, 9, 10, kParameterReg); }},
        {"Show_Hex_Long", [&] { Show_Hex_Long(program, 7, 8, 9, 10, kParameterReg); }},
    };
    for (const auto& [name, call] : calls) {
        program.parameter().Text_Para(kParameterReg).set_text("before");
        try {
            call();
            ADD_FAILURE() << name << " raised nothing";
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::SubscriptOutOfRange) << name;
            EXPECT_EQ(error.description(), "Subscript out of range") << name;
        }
        // Nothing is written on failure: the text stays "before" and the list keeps its untouched
        // index, -1.
        EXPECT_EQ(parameter_text(kParameterReg), "before") << name;
        EXPECT_EQ(program.parameter().Combo_Para(kListReg).ListIndex(), -1) << name;
    }
}

// Same fixture as RegisterDisplay, grouped under its own name for the serial-number tests.
class SerialNumber : public RegisterDisplay {};

// The 32-bit serial is shown as ten zero-padded digits grouped 2/2/2 and 4. Example: 2309280001
// gives "23/09/28 0001", and 1 gives "00/00/00 0001".
TEST_F(SerialNumber, ShowsTenDigitsGroupedAsDateAndCount) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {2309280001u, "23/09/28 0001"}, {1, "00/00/00 0001"}, {0, "00/00/00 0000"}, {4294967294u, "42/94/96 7294"}};
    for (const auto& [serial, text] : cases) {
        put_pair(3, serial);
        ShowNunbar(program, 3, 4, 5, 6, kParameterReg);
        EXPECT_EQ(parameter_text(kParameterReg), text);
    }
    // A valid serial raises no notice and leaves status panel 2 empty.
    EXPECT_TRUE(dialogs->notices.empty());
    EXPECT_EQ(program.brevid().StatusBar1.panel(2), "");
}

TEST_F(SerialNumber, UnwrittenNumberWarnsAndChangesNoText) {
    program.state.Sel_Slot = program.state.Poll_Slot;
    program.brevid().Monitor.Text_Para(4113).set_text("before");
    put_pair(3, 0xFFFFFFFFu);
    // 0xFFFFFFFF marks a serial that was never written. It gives exactly one notice and changes
    // neither box.
    ShowNunbar(program, 3, 4, 5, 6, 4113);

    EXPECT_TRUE(dialogs->requests.empty()) << "a modal box would hold the read tick";
    ASSERT_EQ(dialogs->notices.size(), 1u);
    const auto& box = dialogs->notices[0];
    EXPECT_EQ(box.prompt, "這是尚未寫入序號的模組式PID控制器");
    EXPECT_EQ(box.title, "注意");
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(monitor_text(4113), "before");
    EXPECT_EQ(parameter_text(4113), "0");  // its design text
}

TEST_F(SerialNumber, ReportsItsOwnFailuresAndGoesOn) {
    // A monitor register without a box: the main copy fails (9), and the
    // parameter copy still follows and fails on its own (340).
    program.state.Sel_Slot = program.state.Poll_Slot;
    put_pair(3, 2309280001u);
    std::vector<std::string> reports;
    // Every change of panel 2 is recorded, because the second report overwrites the first in the
    // panel.
    QObject::connect(&program.brevid().StatusBar1, &StatusBar::changed,
                     [&] { reports.push_back(program.brevid().StatusBar1.panel(2)); });
    // ShowNunbar catches each failure itself, so nothing reaches the caller.
    EXPECT_NO_THROW(ShowNunbar(program, 3, 4, 5, 6, 4100));
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "At ShowNunbar() ;Wrong code:9 ;Wrong reasons:Subscript out of range",
                           "At ShowNunbar() ;Wrong code:340 ;Wrong reasons:Control array element '4100' doesn't exist"}));
}

TEST_F(SerialNumber, ShortReplyIsReportedAndShowsNothing) {
    // Positions 5 and 6 lie past a 5-byte reply. The 0xFF bytes are never read, so no
    // unwritten-serial notice appears.
    program.state.Rx_Data.assign(5, 0xFF);
    program.parameter().Text_Para(kParameterReg).set_text("before");
    EXPECT_NO_THROW(ShowNunbar(program, 3, 4, 5, 6, kParameterReg));
    EXPECT_EQ(program.brevid().StatusBar1.panel(2),
              "At ShowNunbar() ;Wrong code:9 ;Wrong reasons:Subscript out of range");
    EXPECT_EQ(parameter_text(kParameterReg), "before");
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_TRUE(dialogs->notices.empty());
}

TEST_F(SerialNumber, MonitorDestinationFollowsTheSelectedSlot) {
    put_pair(3, 2309280001u);
    // No slot is selected, so only the monitor box changes and the parameter box keeps its design
    // text.
    ShowNunbar(program, 3, 4, 5, 6, 4113);
    EXPECT_EQ(monitor_text(4113), "23/09/28 0001");
    EXPECT_EQ(parameter_text(4113), "0");  // its design text

    program.state.Sel_Slot = program.state.Poll_Slot;
    put_pair(3, 2401020003u);
    ShowNunbar(program, 3, 4, 5, 6, 4113);
    EXPECT_EQ(monitor_text(4113), "24/01/02 0003");
    EXPECT_EQ(parameter_text(4113), "24/01/02 0003");
}

}  // namespace
}  // namespace corvane
