/*
 * Starts the program against a temporary folder and a fake serial port. It checks what the
 * start-up reads from and writes to "User Setting.ini", which port calls it makes and in what
 * order, and what the status bar and read timer show. The file is built byte by byte as seven
 * 128-byte records of texts. Each text is a 16-bit little-endian count followed by its bytes, and
 * record 1 holds port, baud, stop, data and parity. Each test writes the file, starts a Program
 * through start() or by hand when the fake must refuse something, then inspects the file bytes,
 * state() and port->calls.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "settings/fm_serial_setting.h"
#include "support/blocked_file.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A text as the settings file stores it: 16-bit little-endian count, bytes.
Bytes counted(const std::string& text) {
    // The count goes low byte first: a 300-byte text gives 0x2C, then 0x01.
    Bytes bytes;
    bytes.reserve(2 + text.size());
    bytes.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    for (char c : text) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

// Texts are laid end to end with no padding, so {"COM1", "9600"} gives 12 bytes.
Bytes texts(const std::vector<std::string>& all) {
    Bytes bytes;
    for (const auto& text : all) {
        const auto one = counted(text);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// Sixteen copies of one text, one per slot, which is the form of records 2 to 7.
Bytes sixteen(const std::string& text) { return texts(std::vector<std::string>(16, text)); }

// A whole 128-byte record from its texts' bytes, zero after them.
Bytes record_of(Bytes bytes) {
    // Pads with zeros up to one record; resize would also cut anything longer than 128 bytes.
    bytes.resize(128, 0);
    return bytes;
}

// Record 1 as a first start writes it, without its padding: 6 + 7 + 3 + 3 + 6 = 25 bytes.
const Bytes kDefaultRecord1 = texts({"COM1", "19200", "2", "8", "None"});

class StartUp : public testing::Test {
protected:
    // Showing the main window is what runs the start-up. port is a raw pointer into the fake that
    // program owns, so it is valid only while that Program lives.
    void start() {
        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        program->brevid().Show();
    }

    std::filesystem::path settings_file() const { return temp.path() / "User Setting.ini"; }

    Bytes file_bytes() const {
        std::ifstream in(settings_file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write_file(const Bytes& bytes) const {
        std::ofstream out(settings_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Records count from 1 at byte (n - 1) × 128, so record 7 spans bytes 768 to 895. A file too
    // short for the whole record gives an empty result, which expect_record_starts_with reports as
    // a size failure.
    Bytes record(int n) const {
        const auto all = file_bytes();
        const auto from = static_cast<std::size_t>(n - 1) * 128;
        if (all.size() < from + 128) return {};
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(from + 128)};
    }
    // The record as the start-up leaves it: its texts, then whatever (zeros here).
    void expect_record_starts_with(int n, const Bytes& prefix) const {
        const auto bytes = record(n);
        ASSERT_EQ(bytes.size(), 128u) << "record " << n;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(prefix.size())), prefix)
            << "record " << n;
    }

    FM_Brevid& brevid() { return program->brevid(); }
    Module1& state() { return program->state; }
    const std::string& panel2() { return brevid().StatusBar1.panel(2); }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    std::unique_ptr<Program> program;
};

// With no file written beforehand, all seven records are created. The port gets its number, then a
// settings text ordered baud, parity letter, data, stop, unlike the record's port, baud, stop,
// data, parity, then Open.
TEST_F(StartUp, FirstStartWritesTheDefaultsAndOpensCom1) {
    start();

    EXPECT_EQ(file_bytes().size(), 7u * 128);
    expect_record_starts_with(1, kDefaultRecord1);
    EXPECT_EQ(kDefaultRecord1.size(), 25u);
    expect_record_starts_with(2, sixteen("---"));
    expect_record_starts_with(3, sixteen("---"));
    for (int n : {4, 5, 6}) expect_record_starts_with(n, sixteen("0"));
    expect_record_starts_with(7, sixteen("48"));

    EXPECT_EQ(port->calls, (std::vector<std::string>{"CommPort=1", "Settings=19200,N,8,2", "Open"}));
    EXPECT_TRUE(port->PortOpen());
    EXPECT_EQ(panel2(), "");
    EXPECT_TRUE(brevid().Timer_Read.Enabled());
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_EQ(state().Sel_Slot, 16);
    EXPECT_EQ(state().Poll_Slot, 0);
    EXPECT_FALSE(program->serial_setting().loaded());
}

// The Program is built by hand so the fake refuses Open before the start-up runs.
TEST_F(StartUp, APortThatWillNotOpenIsSavedAsClose) {
    auto fake = std::make_unique<FakeCommPort>();
    fake->refuse_open = true;
    port = fake.get();
    program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
    program->brevid().Show();

    EXPECT_EQ(panel2(), "Serial port is close !");
    EXPECT_FALSE(brevid().Timer_Read.Enabled());
    // The failed opening is saved: record 1 now holds CLOSE in place of COM1.
    EXPECT_EQ(state().Comm_Set.Port, "CLOSE");
    expect_record_starts_with(1, texts({"CLOSE", "19200", "2", "8", "None"}));
    // The fall-back wrote the settings window's combo, which loaded that window unseen.
    EXPECT_TRUE(program->serial_setting().loaded());
    EXPECT_FALSE(program->serial_setting().visible());
    EXPECT_EQ(program->serial_setting().Combo_Control_Port().text(), "CLOSE");
    EXPECT_EQ(program->serial_setting().Old_Port, "CLOSE");  // Cancel keeps the port as it is
    // Loaded while the port was closed: the Auto Scan cannot be started.
    EXPECT_FALSE(program->serial_setting().Command1(3).enabled());
    EXPECT_FALSE(program->serial_setting().Command1(4).enabled());
    EXPECT_TRUE(program->serial_setting().Command1(0).enabled());
    EXPECT_FALSE(program->serial_setting().Timer1.Enabled());
}

TEST_F(StartUp, TheCloseSettingLeavesThePortUntouched) {
    write_file(record_of(texts({"CLOSE", "9600", "1", "7", "Even"})));
    start();

    // A stored CLOSE means no port call at all, not even the number; the other settings are kept
    // as read and written back.
    EXPECT_TRUE(port->calls.empty());
    EXPECT_EQ(panel2(), "Serial port is close !");
    EXPECT_FALSE(brevid().Timer_Read.Enabled());
    EXPECT_EQ(state().Comm_Set.Baud, "9600");
    expect_record_starts_with(1, texts({"CLOSE", "9600", "1", "7", "Even"}));
}

struct PortSettingCase {
    const char* name;
    std::vector<std::string> record1;
    std::vector<std::string> expected_calls;
    std::string saved_port;
};

class PortSettings : public StartUp, public testing::WithParamInterface<PortSettingCase> {};

TEST_P(PortSettings, OpenInTheFixedOrder) {
    const auto& c = GetParam();
    write_file(record_of(texts(c.record1)));
    start();
    EXPECT_EQ(port->calls, c.expected_calls);
    EXPECT_EQ(state().Comm_Set.Port, c.saved_port);
    // Only the leading port text of record 1 is compared, as it was saved.
    expect_record_starts_with(1, counted(c.saved_port));
}

// " COM3 " gives 3 and is saved with its blanks, and " Space" gives the letter S. "COM2.5" gives
// 2, a half rounding to even.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortSettings,
    testing::Values(
        PortSettingCase{"Com12", {"COM12", "9600", "1", "7", "Odd"}, {"CommPort=12", "Settings=9600,O,7,1", "Open"}, "COM12"},
        PortSettingCase{"BlanksAroundPortAndParity", {" COM3 ", "4800", "2", "8", " Space"},
                        {"CommPort=3", "Settings=4800,S,8,2", "Open"}, " COM3 "},
        // Not the close setting: the port number is 0, which the port refuses,
        // so the setting falls back to CLOSE; the opening still goes on and,
        // with the number of before, succeeds.
        PortSettingCase{"CloseInLowerCase", {"close", "19200", "2", "8", "None"},
                        {"CommPort=0", "Settings=19200,N,8,2", "Open"}, "CLOSE"},
        PortSettingCase{"ComAlone", {"COM", "19200", "2", "8", "None"},
                        {"CommPort=0", "Settings=19200,N,8,2", "Open"}, "CLOSE"},
        PortSettingCase{"HalfRoundsToEven", {"COM2.5", "19200", "2", "8", "None"},
                        {"CommPort=2", "Settings=19200,N,8,2", "Open"}, "COM2.5"},
        // A parity of blanks gives no letter: the port refuses the text, the
        // setting falls back, and the port opens with the settings it had.
        PortSettingCase{"EmptyPartyFromBlanks", {"COM1", "19200", "2", "8", "   "},
                        {"CommPort=1", "Settings=19200,,8,2", "Open"}, "CLOSE"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fake refuses the settings text before the start-up runs.
TEST_F(StartUp, ARefusedSettingsTextFallsBackButStillOpens) {
    auto fake = std::make_unique<FakeCommPort>();
    fake->refuse_settings = true;
    port = fake.get();
    program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
    program->brevid().Show();

    // Open although the setting is already CLOSE: the port state wins.
    EXPECT_TRUE(port->PortOpen());
    EXPECT_EQ(state().Comm_Set.Port, "CLOSE");
    EXPECT_EQ(panel2(), "");
    EXPECT_TRUE(brevid().Timer_Read.Enabled());
}

// The file holds only records 1 to 3. Non-empty texts are kept, blanks included, empty names
// become "---", and records 4 to 7 are added with their defaults.
TEST_F(StartUp, KeepsWhatTheFileHoldsAndCompletesTheRest) {
    Bytes file = record_of(texts({"COM2", "9600", "1", "8", "None"}));
    const auto r2 = record_of(texts({"001", "   ", "---", "---", "---", "---", "---", "---", "---", "---", "---",
                                     "---", "---", "---", "---", "007"}));
    const auto r3 = record_of(texts({"Oven", "   ", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    file.insert(file.end(), r2.begin(), r2.end());
    file.insert(file.end(), r3.begin(), r3.end());
    write_file(file);

    start();

    EXPECT_EQ(file_bytes().size(), 7u * 128);
    expect_record_starts_with(1, texts({"COM2", "9600", "1", "8", "None"}));
    // Record 2 comes back whole: sixteen 3-byte texts with their counts are 16 × 5 = 80 bytes.
    expect_record_starts_with(2, Bytes(r2.begin(), r2.begin() + 5 + 5 + 14 * 5));
    expect_record_starts_with(3, texts({"Oven", "   ", "---", "---", "---", "---", "---", "---", "---", "---",
                                        "---", "---", "---", "---", "---", "---"}));
    for (int n : {4, 5, 6}) expect_record_starts_with(n, sixteen("0"));
    expect_record_starts_with(7, sixteen("48"));
    EXPECT_EQ(state().Slot_ID[0], 1);
    EXPECT_EQ(state().Slot_ID[1], 0);
    EXPECT_EQ(state().Slot_ID[15], 7);
}

// Record 7 was saved with the binding beside it: each slot's decimal point
// is its controller's from the start, and a scaled Enter needs no read first.
TEST_F(StartUp, TheSavedDecimalPointsAreThoseOfTheControllersSavedWithThem) {
    Bytes file = record_of(kDefaultRecord1);
    for (int n = 2; n <= 6; ++n) {
        const auto r = record_of(n == 2 ? texts({"---", "---", "---", "---", "---", "---", "---", "---", "---",
                                                 "---", "---", "---", "---", "---", "---", "007"})
                                        : sixteen(n == 3 ? "---" : "0"));
        file.insert(file.end(), r.begin(), r.end());
    }
    const auto r7 = record_of(sixteen("49"));
    file.insert(file.end(), r7.begin(), r7.end());
    write_file(file);
    start();
    // Makes "1.5" below read with "." as its decimal point.
    program->set_decimal_separator(".");

    brevid().Pic_Control_MouseDown(15, 1, 0, 50.0f, 5.0f);  // Menu: the block read is not answered
    program->parameter().Text_Para(0).set_text("1.5");
    // Key 13 is Enter. With code 49 saved for slot 15, the entered 1.5 must become 150 and start a
    // write, though no block read answered.
    program->parameter().Text_Para_KeyDown(0, 13, 0);
    EXPECT_TRUE(brevid().Timer_Write.Enabled()) << program->parameter().StatusBar1.panel(2);
    EXPECT_EQ(state().Para_Value, 150);
}

TEST_F(StartUp, UneditedRecordsGoBackByteForByte) {
    Bytes file = record_of(kDefaultRecord1);
    for (int n = 2; n <= 7; ++n) {
        std::vector<std::string> record(16, n == 7 ? "049" : "x");
        if (n == 5) record[3] = std::string("\xC9\xFF\x80", 3);  // not UTF-8
        const auto bytes = record_of(texts(record));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    write_file(file);

    start();
    // The start-up rewrites nothing it read: the non-UTF-8 bytes and the zero-led "049" come back
    // byte for byte.
    EXPECT_EQ(file_bytes(), file);

    // The codes go back in plain decimal form when the window closes.
    brevid().Unload();
    expect_record_starts_with(7, sixteen("49"));
    const auto after = file_bytes();
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6 * 128), Bytes(after.begin(), after.begin() + 6 * 128));
}

TEST_F(StartUp, ADamagedRecordReadsWhatFitsAndDefaultsTheRest) {
    Bytes file = record_of(kDefaultRecord1);
    Bytes names = texts({"Oven", "Kiln"});
    names.push_back(0xFF);  // the third count runs past the record
    names.push_back(0x7F);
    const auto r2 = record_of(sixteen("---"));
    file.insert(file.end(), r2.begin(), r2.end());
    // Record 3 holds two whole names, then a count far past its 128 bytes. The names read are
    // kept, and slots 2 to 15 take "---".
    const auto r3 = record_of(names);
    file.insert(file.end(), r3.begin(), r3.end());
    write_file(file);

    start();

    EXPECT_EQ(state().Slot_Name_Text[0], "Oven");
    EXPECT_EQ(state().Slot_Name_Text[1], "Kiln");
    EXPECT_EQ(state().Slot_Name_Text[2], "---");
    EXPECT_EQ(state().Slot_Name_Text[15], "---");
}

// A settings file cut short (a crash or a full disk while it was written):
// what it still holds is kept, every text that runs past its end takes its
// default, and the port opens instead of being saved as "CLOSE".
TEST_F(StartUp, ASettingsFileCutShortKeepsWhatItHoldsAndDefaultsTheRest) {
    Bytes whole = record_of(texts({"COM1", "9600", "1", "7", "Even"}));
    const auto ids = record_of(sixteen("012"));
    whole.insert(whole.end(), ids.begin(), ids.end());
    struct Case {
        std::size_t length;
        Comm_Record comm;
        const char* first_id;
    };
    // Record 1's texts lie at bytes 0–5, 6–11, 12–14, 15–17 and 18–23. A text whose bytes are not
    // all present takes its default, as do the texts after it. Each "012" of record 2 takes 5
    // bytes from byte 128, so 140 bytes hold two whole IDs.
    const Case cases[] = {
        {1, {"COM1", "19200", "2", "8", "None"}, "---"},   // inside the first count
        {10, {"COM1", "19200", "2", "8", "None"}, "---"},  // inside the baud text
        {20, {"COM1", "9600", "1", "7", "None"}, "---"},   // inside the last count
        {129, {"COM1", "9600", "1", "7", "Even"}, "---"},  // one byte into record 2
        {140, {"COM1", "9600", "1", "7", "Even"}, "012"},  // some IDs of record 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Each pass rewrites the file and builds a new Program, so nothing carries over between
        // lengths.
        write_file(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length)));

        start();

        EXPECT_EQ(state().Comm_Set.Port, c.comm.Port);
        EXPECT_EQ(state().Comm_Set.Baud, c.comm.Baud);
        EXPECT_EQ(state().Comm_Set.Stop, c.comm.Stop);
        EXPECT_EQ(state().Comm_Set.Data, c.comm.Data);
        EXPECT_EQ(state().Comm_Set.Party, c.comm.Party);
        EXPECT_EQ(state().Slot_ID_Text[0], c.first_id);
        EXPECT_EQ(state().Slot_ID_Text[15], "---");
        EXPECT_TRUE(port->PortOpen());
        EXPECT_EQ(panel2(), "");
        expect_record_starts_with(1, texts({c.comm.Port, c.comm.Baud, c.comm.Stop, c.comm.Data, c.comm.Party}));
    }
}

// The port refuses Open so the last panel text is known. The listener is connected before Show
// because the port-state text replaces the load error.
TEST_F(StartUp, AnIdOutOfRangeIsReportedAndTheStartGoesOn) {
    Bytes file = record_of(kDefaultRecord1);
    std::vector<std::string> ids(16, "---");
    ids[0] = "300";
    ids[1] = "12";
    const auto r2 = record_of(texts(ids));
    file.insert(file.end(), r2.begin(), r2.end());
    write_file(file);

    auto fake = std::make_unique<FakeCommPort>();
    fake->refuse_open = true;
    port = fake.get();
    program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
    std::vector<std::string> panel_texts;
    QObject::connect(&program->brevid().StatusBar1, &StatusBar::changed,
                     [&] { panel_texts.push_back(program->brevid().StatusBar1.panel(2)); });
    program->brevid().Show();

    ASSERT_FALSE(panel_texts.empty());
    EXPECT_EQ(panel_texts.front(), "At FM_Tarsel_Load ;Wrong code:6 ;Wrong reasons:Overflow");
    EXPECT_EQ(panel2(), "Serial port is close !");
    // The bad ID gives 0, and slot 1 and the Dp_Code table are still derived after it.
    EXPECT_EQ(state().Slot_ID[0], 0);
    EXPECT_EQ(state().Slot_ID[1], 12);
    EXPECT_EQ(state().Dp_Code[0], 48);
}

TEST_F(StartUp, AnUnopenableSettingsFileLeavesTheDefaultsInMemory) {
    // A folder at the file's path makes every open of the settings file fail.
    std::filesystem::create_directory(settings_file());  // a folder where the file should be
    start();

    // Every read and write failed in turn; the program runs on the defaults
    // and the port-state text replaces the error texts.
    EXPECT_EQ(state().Comm_Set.Port, "COM1");
    EXPECT_TRUE(port->PortOpen());
    EXPECT_EQ(panel2(), "");
    EXPECT_EQ(state().Slot_Name_Text[0], "---");
    EXPECT_EQ(state().Dp_Code[0], 48);
}

TEST_F(StartUp, AReadOnlySettingsFileStillGivesItsSettings) {
    write_file(record_of(texts({"COM2", "9600", "1", "8", "None"})));
    {
        const UnwritableFile read_only(settings_file());
        // When UnwritableFile cannot make the file read-only, the test is skipped with its reason.
        if (!read_only.active()) GTEST_SKIP() << read_only.why_not();
        start();
        // The one record is read although the missing records cannot be written, and the port
        // opening leaves panel 2 empty.
        EXPECT_EQ(port->calls, (std::vector<std::string>{"CommPort=2", "Settings=9600,N,8,1", "Open"}));
        EXPECT_EQ(panel2(), "");
        brevid().Unload();
        EXPECT_EQ(panel2(), "At FM_Tarsel_Unload ;Wrong code:75 ;Wrong reasons:Path/File access error");
    }
    // Once the guard is gone, the file still holds its single record, so neither the start-up nor
    // Unload wrote to it.
    EXPECT_EQ(file_bytes(), record_of(texts({"COM2", "9600", "1", "8", "None"})));
}

TEST_F(StartUp, UnloadClosesThePortAndWritesOnlyRecord7) {
    start();
    state().Dp_Code[0] = 50;
    state().Dp_Code[1] = -3;
    state().Slot_Name_Text[0] = "changed in memory only";
    const auto before = file_bytes();

    // Unload turns Dp_Code into record 7's texts, "50", "-3" and fourteen "48", and writes nothing
    // else, so the renamed slot stays out of the file.
    brevid().Unload();

    EXPECT_FALSE(port->PortOpen());
    auto r7 = texts({"50", "-3"});
    const auto rest = texts(std::vector<std::string>(14, "48"));
    r7.insert(r7.end(), rest.begin(), rest.end());
    expect_record_starts_with(7, r7);
    const auto after = file_bytes();
    EXPECT_EQ(Bytes(before.begin(), before.begin() + 6 * 128), Bytes(after.begin(), after.begin() + 6 * 128));
}

TEST_F(StartUp, UnloadWithTheFileGoneToAFolderReportsAndEnds) {
    start();
    std::filesystem::remove(settings_file());
    std::filesystem::create_directory(settings_file());
    brevid().Unload();
    // The failed write is reported, yet the window still unloads.
    EXPECT_EQ(panel2().rfind("At FM_Tarsel_Unload ;Wrong code:", 0), 0u) << panel2();
    EXPECT_FALSE(brevid().loaded());
}

}  // namespace
}  // namespace corvane
