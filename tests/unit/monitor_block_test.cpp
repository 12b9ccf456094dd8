/*
 * Drives Show_Pv_Record, which takes the reply to a 30-register monitor poll from
 * program.state.Rx_Data and decodes it into the boxes of the monitor window. When recording is on
 * for the polled slot, it also appends a line to that day's CSV file. The fixture builds a Program
 * in a temporary folder with a fake port, a manual timer, recording dialogs and a scripted wall
 * clock, and sets up slot 3 on bus ID 5. The tests vary the clock, the reply, the slot tables and
 * the record file. They check the decoded texts, the file contents, and what happens when the file
 * cannot be written.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/monitor_block.h"
#include "panel/record_file_writer.h"
#include "panel/tile_picture.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/vb_error.h"
#include "support/blocked_file.h"
#include "support/fake_comm_port.h"
#include "support/file_contents.h"
#include "support/recording_dialogs.h"
#include "support/scripted_wall_clock.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

constexpr int kSlot = 3;
constexpr std::uint8_t kBusId = 5;

// The monitor boxes in record-column order.
constexpr std::array<int, 27> kBoxes{4096, 4097, 4098, 4099, 4101, 4103, 4105, 4106, 4107, 4108, 4109, 4110, 4111, 4112,
                                     4113, 4114, 4115, 4116, 4117, 4118, 4119, 4120, 4121, 4122, 4123, 4124, 4125};

using Registers = std::array<std::uint16_t, 30>;  // 4096..4125

// Every register starts at 100+k, so untouched boxes show distinct texts. The chosen registers
// then cover signs, hex and 32-bit times. A 32-bit time keeps its low word in the register before
// its box: 600 over 0 shows 01:00, 0 under 1 makes 65536 and shows 109:13, and 599 shows 00:59, so
// any fraction is dropped.
Registers sample_registers() {
    Registers r{};
    for (int k = 0; k < 30; ++k) r[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(100 + k);
    auto at = [&r](int reg) -> std::uint16_t& { return r[static_cast<std::size_t>(reg - 4096)]; };
    at(4096) = 0xFB2E;  // -1234
    at(4097) = 2500;
    at(4098) = 1000;
    at(4099) = 0x0A05;
    at(4100) = 600;  // Ramp_T low word
    at(4101) = 0;
    at(4102) = 0;  // Alm1_T = 65536
    at(4103) = 1;
    at(4104) = 599;  // Alm2_T
    at(4105) = 0;
    at(4106) = 0xFFFF;
    at(4114) = 0xFFFE;
    at(4115) = 300;
    at(4123) = 0x00FF;
    at(4124) = 0x8000;
    at(4125) = 32767;
    return r;
}

// What the sample shows with two decimals for PV and SV.
const std::vector<std::string> kSampleTexts{
    "-12.34", "25.00", "100.0", "0A05", "01:00", "109:13", "00:59", "-0.1", "11.1", "11.2", "11.3", "11.4", "11.5", "11.6",
    "11.7",   "-2",    "300",   "12.0", "12.1",  "12.2",   "12.3",  "12.4", "12.5", "12.6", "00FF", "-32768", "32767"};

// Builds the reply as it arrives for a poll. It holds the bus ID, function 4 and a byte count of
// 60 for the 30 registers, then each word high byte first, then two bytes in the CRC's place.
std::vector<std::uint8_t> reply_of(const Registers& registers, std::uint8_t bus_id = kBusId) {
    std::vector<std::uint8_t> reply{bus_id, 4, 60};
    for (const auto word : registers) {
        reply.push_back(static_cast<std::uint8_t>(word >> 8));
        reply.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    reply.push_back(0x12);  // the engine checked the CRC already
    reply.push_back(0x34);
    return reply;
}

// A record line is the time followed by each box text after a comma, ended by CRLF.
std::string line_of(const std::string& time, const std::vector<std::string>& texts) {
    std::string line = time;
    for (const auto& text : texts) line += "," + text;
    return line + "\r\n";
}

// The header ends in CRLF like every record line.
const std::string kHeader = std::string(kRecordHeader) + "\r\n";

QDateTime at(int year, int month, int day, int hour, int minute, int second, int ms) {
    return {QDate(year, month, day), QTime(hour, minute, second, ms)};
}

class MonitorBlock : public testing::Test {
protected:
    MonitorBlock() {
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        program.set_dialogs(std::move(recording));
        // The scripted clock hands out its readings in order. Tests that need other times replace
        // it through use_clock.
        use_clock({at(2023, 9, 28, 14, 5, 9, 700)});
        program.set_decimal_separator(".");
        auto& state = program.state;
        state.Poll_Slot = kSlot;
        state.Sel_Slot = kNoSlot;
        state.Slot_ID[kSlot] = kBusId;
        // The polled slot gets decimal-point code 49 and every other slot 50. Under 49, PV and SV
        // show two decimals, so 0xFB2E (-1234) shows "-12.34"; under 50 it shows "-1.234".
        state.Dp_Code.fill(50);
        state.Dp_Code[kSlot] = 49;
        state.Rx_Data = reply_of(sample_registers());
    }

    // The program takes ownership of the clock. The raw pointer is kept only to read reading_count
    // and stays valid until the next use_clock.
    void use_clock(std::deque<QDateTime> readings) {
        auto scripted = std::make_unique<ScriptedWallClock>(std::move(readings));
        clock = scripted.get();
        program.set_wall_clock(std::move(scripted));
    }

    std::vector<std::string> monitor_texts() {
        std::vector<std::string> texts;
        // Reads the monitor boxes in record-column order, the order of kSampleTexts.
        for (int reg : kBoxes) texts.push_back(program.brevid().Monitor.Text_Para(reg).text());
        return texts;
    }
    void set_all_boxes(const std::string& text) {
        for (int reg : kBoxes) program.brevid().Monitor.Text_Para(reg).set_text(text);
    }

    std::filesystem::path file(const std::string& name) const { return temp.path() / name; }
    std::size_t files_in_folder() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(temp.path()), std::filesystem::directory_iterator()));
    }

    TempProgramFolder temp;
    // Declared after temp, so the folder exists before the Program is built in it and is destroyed
    // after it.
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
    RecordingDialogs* dialogs = nullptr;
    ScriptedWallClock* clock = nullptr;
};

TEST_F(MonitorBlock, DecodesTheReplyIntoTheHiddenBoxesOnly) {
    Show_Pv_Record(program);
    EXPECT_EQ(monitor_texts(), kSampleTexts);
    // With no slot selected, the parameter window keeps its design texts, and only the monitor
    // window gets the decoded values.
    for (int reg : kBoxes)
        EXPECT_EQ(program.parameter().Text_Para(reg).text(), find_monitor(reg)->design_text) << reg;
    EXPECT_EQ(files_in_folder(), 0u) << "recording is off";
    // Recording is off, so the wall clock is never read.
    EXPECT_EQ(clock->reading_count, 0);
}

TEST_F(MonitorBlock, TheSelectedSlotsParameterWindowGetsTheSameTexts) {
    // Selecting the polled slot makes the parameter window receive the same 27 texts.
    program.state.Sel_Slot = kSlot;
    Show_Pv_Record(program);
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        EXPECT_EQ(program.parameter().Text_Para(kBoxes[i]).text(), kSampleTexts[i]) << kBoxes[i];
    // The first register of a 32-bit value has no box of its own.
    for (int reg : {4100, 4102, 4104}) EXPECT_THROW(program.parameter().Text_Para(reg), VbError) << reg;
}

TEST_F(MonitorBlock, RecordingCreatesTheDaysFileWithHeaderThenAppends) {
    program.state.Record_On[kSlot] = true;
    Show_Pv_Record(program);
    // The name is the two-digit year, month and day, a blank, then the bus ID.
    const auto path = file("230928 5.Csv");
    const std::string first_line = line_of("14:05:09", kSampleTexts);
    EXPECT_EQ(file_contents(path), kHeader + first_line);
    // One comma stands before each of the 27 texts.
    EXPECT_EQ(std::count(first_line.begin(), first_line.end(), ','), 27);

    use_clock({at(2023, 9, 28, 14, 5, 10, 500)});
    // An all-zero reply shows how each box formats zero, such as "0.00" with two decimals and
    // "00:00" for a time.
    program.state.Rx_Data = reply_of(Registers{});
    Show_Pv_Record(program);
    EXPECT_EQ(file_contents(path), kHeader + first_line +
                                  line_of("14:05:10", {"0.00", "0.00", "0.0", "0000", "00:00", "00:00", "00:00", "0.0",
                                                       "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0", "0", "0.0",
                                                       "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0000", "0", "0"}));
    // The second line goes into the same day's file, with no second header and no new file.
    EXPECT_EQ(files_in_folder(), 1u);
}

// A first write of the day that failed (disk full) leaves an empty file:
// the lines that follow still get the header on top.
TEST_F(MonitorBlock, AnEmptyFileOfTheDayGetsTheHeaderFirst) {
    const auto path = file("230928 5.Csv");
    // The temporary ofstream creates the empty file and closes it at the end of the statement.
    std::ofstream{path, std::ios::binary};
    ASSERT_EQ(std::filesystem::file_size(path), 0u);
    program.state.Record_On[kSlot] = true;

    Show_Pv_Record(program);

    EXPECT_EQ(file_contents(path), kHeader + line_of("14:05:09", kSampleTexts));
}

TEST_F(MonitorBlock, FileIsNamedByDayAndBusIdAndSharedBySlotsWithThatId) {
    auto& state = program.state;
    // Slot 7 shares bus ID 5 with slot 3, so it writes into the same file. Slot 9 on ID 12 gets a
    // file of its own.
    state.Slot_ID[7] = kBusId;
    state.Slot_ID[9] = 12;
    for (int slot : {kSlot, 7, 9}) {
        state.Record_On[slot] = true;
        state.Poll_Slot = static_cast<std::int16_t>(slot);
        // Poll_Slot is changed before each call, because Show_Pv_Record decodes and records for
        // the slot it names.
        Show_Pv_Record(program);
    }
    const std::string line = line_of("14:05:09", kSampleTexts);
    // Slots 7 and 9 show whole numbers: their decimal-point code is 50, so
    // PV and SV get three decimals.
    auto three_decimals = kSampleTexts;
    three_decimals[0] = "-1.234";
    three_decimals[1] = "2.500";
    const std::string other_line = line_of("14:05:09", three_decimals);
    EXPECT_EQ(file_contents(file("230928 5.Csv")), kHeader + line + other_line);
    EXPECT_EQ(file_contents(file("230928 12.Csv")), kHeader + other_line);
}

TEST(RecordFileName, TwoDigitDateBlankAndIdWithoutLeadingZeros) {
    // 2109 gives the two digits "09", and 255 is the widest ID a byte allows.
    const struct {
        QDate day;
        std::uint8_t id;
        const char* name;
    } cases[] = {{QDate(2023, 9, 28), 5, "230928 5.Csv"},
                 {QDate(2000, 1, 1), 255, "000101 255.Csv"},
                 {QDate(2109, 12, 31), 10, "091231 10.Csv"}};
    for (const auto& c : cases) EXPECT_EQ(record_file_name(c.day, c.id), c.name);
}

TEST_F(MonitorBlock, APollAfterMidnightGoesToTheNewDaysFile) {
    // The two readings lie a fifth of a second apart but on different days. Each line takes one
    // reading and picks its file from that reading's date.
    use_clock({at(2023, 9, 27, 23, 59, 59, 900), at(2023, 9, 28, 0, 0, 0, 100)});
    program.state.Record_On[kSlot] = true;
    Show_Pv_Record(program);
    Show_Pv_Record(program);

    EXPECT_EQ(file_contents(file("230927 5.Csv")), kHeader + line_of("23:59:59", kSampleTexts));
    EXPECT_EQ(file_contents(file("230928 5.Csv")), kHeader + line_of("00:00:00", kSampleTexts));
    EXPECT_EQ(clock->reading_count, 2) << "one clock reading per line";
}

TEST_F(MonitorBlock, RecordingOffWritesNothing) {
    program.state.Record_On.fill(true);
    // Only the polled slot's flag counts; other slots recording changes nothing.
    program.state.Record_On[kSlot] = false;
    Show_Pv_Record(program);
    EXPECT_EQ(files_in_folder(), 0u);
}

// The file exists and something keeps us from writing it.
class RecordFileBlocked : public MonitorBlock {
protected:
    RecordFileBlocked() {
        // The file already holds the header, so any successful write would show as a line after
        // it.
        std::ofstream(path, std::ios::binary) << kHeader;
        program.state.Record_On[kSlot] = true;
        // Records the recording flag and the tile's operations at the moment the notice is raised,
        // to check what was done before it.
        dialogs->on_notice = [this](const MessageBoxRequest&) {
            record_on_while_box_up = program.state.Record_On[kSlot];
            icon_ops_while_box_up = program.brevid().Pic_Control(kSlot).ops();
        };
    }

    void expect_recording_interrupted() {
        EXPECT_FALSE(program.state.Record_On[kSlot]);
        EXPECT_FALSE(record_on_while_box_up) << "recording goes off before the box";
        // The tile's record icon is repainted grey before the box comes up.
        const TileOp grey_record_icon = TilePaint{ImageList::Icons60, 2, {0, 0, 10, 10}};
        ASSERT_FALSE(icon_ops_while_box_up.empty());
        EXPECT_EQ(icon_ops_while_box_up.back(), grey_record_icon);
        // A notice, not a modal box: the read tick that raised it must end,
        // or one locked file would stop the polling of every controller.
        EXPECT_TRUE(dialogs->requests.empty());
        ASSERT_EQ(dialogs->notices.size(), 1u);
        const auto& box = dialogs->notices[0];
        EXPECT_EQ(box.title, "Attention! Wrong");
        EXPECT_EQ(box.prompt, "Your record file " + path.string() +
                                  " Suspected of being forced to open other programs\r\nRecord has been interrupted");
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(file_contents(path), kHeader);
        EXPECT_EQ(monitor_texts(), kSampleTexts) << "the decoding is done before the file";
    }

    std::filesystem::path path = file("230928 5.Csv");
    bool record_on_while_box_up = true;
    std::vector<TileOp> icon_ops_while_box_up;
};

TEST_F(RecordFileBlocked, LockThroughAnotherOpenInterruptsRecording) {
    const HeldOfdLock lock(path);
    EXPECT_NO_THROW(Show_Pv_Record(program));
    expect_recording_interrupted();

    // Off stays off: the next poll neither writes nor asks again.
    Show_Pv_Record(program);
    EXPECT_EQ(dialogs->notices.size(), 1u);
}

TEST_F(RecordFileBlocked, LockHeldByAnotherProgramInterruptsRecording) {
    const LockingProcess spreadsheet(path);
    EXPECT_NO_THROW(Show_Pv_Record(program));
    expect_recording_interrupted();
}

TEST_F(RecordFileBlocked, UnwritableFileInterruptsRecording) {
    const UnwritableFile read_only(path);
    // Where the file cannot be made unwritable for this process, the test is skipped with the
    // reason given.
    if (!read_only.active()) GTEST_SKIP() << read_only.why_not();
    EXPECT_NO_THROW(Show_Pv_Record(program));
    expect_recording_interrupted();
}

TEST_F(MonitorBlock, OtherFileFailuresAreSilentAndRecordingStaysOn) {
    // A directory under the record file's name makes the write fail in another way than a lock or
    // a refused write. Such a failure raises nothing and leaves recording on.
    std::filesystem::create_directory(file("230928 5.Csv"));
    program.state.Record_On[kSlot] = true;
    EXPECT_NO_THROW(Show_Pv_Record(program));
    EXPECT_TRUE(program.state.Record_On[kSlot]);
    EXPECT_TRUE(dialogs->requests.empty());
    EXPECT_TRUE(dialogs->notices.empty());
    EXPECT_EQ(monitor_texts(), kSampleTexts);
}

TEST_F(MonitorBlock, DecodingFailureKeepsTheRestOfTheBoxesAndWritesNoLine) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        std::size_t boxes_decoded;
    };
    auto short_reply = reply_of(sample_registers());
    // Register 4096+k sits in reply bytes 3+2k and 4+2k. Register 4114 needs bytes 39 and 40 but
    // only byte 39 is there, so the 15 boxes up to 4113 are filled.
    short_reply.resize(40);  // ends inside Ix (bytes 39, 40)
    auto ramp_too_long = sample_registers();
    // This is the high word of Ramp_T. With 0x8000 the value reaches 2^31 and is refused, leaving
    // only the four boxes before it decoded.
    ramp_too_long[4101 - 4096] = 0x8000;  // 2147483648 tenths and more
    auto alarm_time_too_long = sample_registers();
    // This is the high word of Alm2_T. The six boxes before it are decoded first.
    alarm_time_too_long[4105 - 4096] = 0xFFFF;
    const Case cases[] = {
        {"reply too short", short_reply, 15},
        {"Ramp_T out of range", reply_of(ramp_too_long), 4},
        {"Alm2_T out of range", reply_of(alarm_time_too_long), 6},
        {"no reply at all", {}, 0},
    };
    program.state.Record_On[kSlot] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every box starts as "old", so a box left untouched can be told from one that was
        // decoded.
        set_all_boxes("old");
        program.state.Rx_Data = c.reply;
        EXPECT_NO_THROW(Show_Pv_Record(program));
        const auto texts = monitor_texts();
        for (std::size_t i = 0; i < kBoxes.size(); ++i)
            EXPECT_EQ(texts[i], i < c.boxes_decoded ? kSampleTexts[i] : "old") << kBoxes[i];
        // Decoding that stops early writes no line, yet recording stays on.
        EXPECT_EQ(files_in_folder(), 0u);
        EXPECT_TRUE(program.state.Record_On[kSlot]);
    }
}

TEST_F(MonitorBlock, NothingEscapesForASlotOutsideTheTables) {
    // kNoSlot indexes none of the slot tables. The call must neither throw nor write a file.
    program.state.Poll_Slot = kNoSlot;
    EXPECT_NO_THROW(Show_Pv_Record(program));
    EXPECT_EQ(files_in_folder(), 0u);
}

}  // namespace
}  // namespace corvane
