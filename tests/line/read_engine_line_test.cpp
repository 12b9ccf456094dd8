#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/faceplate.h"
#include "panel/record_file_writer.h"
#include "panel/tile_actions.h"
#include "panel/tile_layout.h"
#include "platform/file_descriptor.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "support/core_application.h"
#include "support/idle_face.h"
#include "support/simulated_line.h"
#include "support/tile_recorder.h"
#include "support/test_names.h"
#include "support/tile_recorder.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Three controllers, IDs 1, 2 and 3, bound to slots 0, 2 and 15.
class ReadEngineOnALine : public testing::Test {
protected:
    void start(const std::string& baud = "19200") {
        RecordFile settings(line.program_folder().path() / "User Setting.ini");
        settings.write(1, {"COM1", baud, "2", "8", "None"});
        RecordTexts ids(16, "---");
        ids[0] = "001";
        ids[2] = "002";
        ids[15] = "003";
        settings.write(2, ids);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
        program->set_decimal_separator(".");
        program->brevid().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
    }
    // One tick, then wait until the simulator has taken (and answered) the
    // `total`-th request of the test.
    void tick_and_wait(std::size_t total) {
        program->brevid().Timer_Read.tick();
        line.controllers().wait_for_requests(total);
    }
    const std::string& panel(int n) { return program->brevid().StatusBar1.panel(n); }

    CoreApplication app;
    SimulatedLine line{{1, 2, 3}};
    std::unique_ptr<Program> program;
};

class PollCycle : public ReadEngineOnALine, public testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(PollCycle, PollsTheSlotsInTurnWithTheWaitOfTheBaudRate) {
    const auto& [baud, wait_ms] = GetParam();
    start(baud);
    EXPECT_EQ(line.controllers().line_settings(), baud + ",N,8,2 raw");

    const std::vector<std::pair<std::string, int>> expected{{"No.1 Slot ; ID = 1", 1}, {"No.3 Slot ; ID = 2", 2},
                                                            {"No.16 Slot ; ID = 3", 3}, {"No.1 Slot ; ID = 1", 1}};
    tick_and_wait(1);
    EXPECT_EQ(program->brevid().Timer_Read.Interval(), wait_ms);
    for (std::size_t n = 0; n < expected.size(); ++n) {
        tick_and_wait(n + 2);  // takes reply n, sends poll n + 1
        EXPECT_EQ(panel(1), expected[n].first);
        EXPECT_EQ(panel(2), "Read Pv ... Check crc ok !");
    }
    const auto requests = line.requests();
    ASSERT_EQ(requests.size(), 5u);
    const std::vector<int> ids{1, 2, 3, 1, 2};
    for (std::size_t n = 0; n < requests.size(); ++n) {
        ASSERT_EQ(requests[n].size(), 8u);
        EXPECT_EQ(requests[n][0], ids[n]);
        EXPECT_EQ(Bytes(requests[n].begin() + 1, requests[n].begin() + 6), (Bytes{0x04, 0x10, 0x00, 0x00, 0x1E}));
    }
    EXPECT_EQ(program->brevid().Timer_Read.Interval(), wait_ms);
    // The last reply decoded was ID 1's: PV register 0x1000 holds 100, shown with one decimal.
    EXPECT_EQ(program->brevid().Monitor.Text_Para(4096).text(), "10.0");
}

INSTANTIATE_TEST_SUITE_P(Bauds, PollCycle,
                         testing::Values(std::pair<std::string, int>{"19200", 100},
                                         std::pair<std::string, int>{"9600", 200}),
                         [](const auto& info) { return name_of_text(info.param.first); });

struct OutcomeCase {
    const char* name;
    const char* mode;
    std::string panel2;
};

class LineOutcomes : public ReadEngineOnALine, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(LineOutcomes, GiveTheirStatusTextAndPollingGoesOn) {
    start();
    line.set_mode(GetParam().mode);
    tick_and_wait(1);
    tick_and_wait(2);
    EXPECT_EQ(panel(1), "No.1 Slot ; ID = 1");
    EXPECT_EQ(panel(2), GetParam().panel2);
    EXPECT_EQ(line.requests().back()[0], 2);  // the next slot was polled in the same tick
    EXPECT_TRUE(program->MSComm().PortOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LineOutcomes,
    testing::Values(OutcomeCase{"Good", "normal", "Read Pv ... Check crc ok !"},
                    OutcomeCase{"Silent", "silent", "Read Pv ... no respond !"},
                    OutcomeCase{"BadCrc", "badcrc", "Read PV ... Check crc error !"},
                    OutcomeCase{"Partial", "partial", "Read PV ... Check crc error !"},
                    OutcomeCase{"Late", "late 400", "Read Pv ... no respond !"},
                    OutcomeCase{"Garbage", "garbage", "Read PV ... Check crc error !"},
                    // Whole frames with a good CRC that are not the answer asked for.
                    OutcomeCase{"Exception", "exception 2", "Read PV ... Address error !"},
                    OutcomeCase{"Busy", "exception 6", "Read PV ... Busy !"},
                    OutcomeCase{"AnotherId", "otherid", "Read PV ... Wrong reply !"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SilenceCase {
    const char* name;
    const char* mode;
};

void PrintTo(const SilenceCase& c, std::ostream* out) { *out << c.name; }

class SilentController : public ReadEngineOnALine, public testing::WithParamInterface<SilenceCase> {};

// A tile whose controller no longer answers must not show its last reading
// as if it were live: after three polls in a row without a reply to take it
// shows the idle face it had before its first reply, and its controller's
// next good reply brings the reading back. The other tiles go on.
TEST_P(SilentController, TurnsItsTileIdleAfterThreePollsAndBackOnItsNextReply) {
    start();
    program->brevid().Form_Resize({8400, 7300, 6900, 11520});  // tile names at 16 pt
    TilePicture& tile = program->brevid().Pic_Control(2);
    const auto idle = idle_face(2, 4, 7, 15, program->state.Slot_Name_Text[2], 16);
    std::size_t requests = 0;
    // Three ticks: the replies of IDs 3, 1 and 2 are taken, in that order.
    const auto poll_round = [&] {
        for (int n = 0; n < 3; ++n) tick_and_wait(++requests);
    };
    for (int n = 0; n < 3; ++n) tick_and_wait(++requests);  // ID 2's first reply is in
    const std::vector<TileOp> live = tile.ops();
    ASSERT_NE(live, idle);

    line.set_mode(2, GetParam().mode);
    TileRecorder recorder(tile);
    for (int round = 1; round <= 2; ++round) {
        poll_round();
        EXPECT_EQ(tile.ops(), live) << "after " << round << " unanswered poll(s)";
    }
    EXPECT_TRUE(recorder.take().empty());
    poll_round();
    EXPECT_EQ(tile.ops(), idle);
    recorder.take();
    poll_round();
    EXPECT_TRUE(recorder.take().empty()) << "the idle face is drawn once, not at every poll";
    EXPECT_NE(program->brevid().Pic_Control(0).ops(), idle_face(2, 4, 7, 15, program->state.Slot_Name_Text[0], 16))
        << "ID 1 still answers";

    line.set_mode(2, "normal");
    poll_round();
    // Input registers of ID 2: PV 200, SV 201, output 202, status 203.
    EXPECT_EQ(recorder.take_paints(), faceplate_paints({200, 201, 202, 203}, program->state.Dp_Code[2]));
    // A single miss afterwards leaves the reading up: the count starts again.
    line.set_mode(2, GetParam().mode);
    poll_round();
    EXPECT_TRUE(recorder.take().empty());
}

INSTANTIATE_TEST_SUITE_P(Replies, SilentController,
                         testing::Values(SilenceCase{"Silent", "silent"}, SilenceCase{"BadCrc", "badcrc"},
                                         SilenceCase{"Partial", "partial"},
                                         // Replies, but none that answers a poll.
                                         SilenceCase{"Refusing", "exception 6"},
                                         SilenceCase{"AnotherId", "otherid"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadEngineOnALine, RecordingASlotWritesItsDailyFile) {
    start();
    const QDate first_day = QDate::currentDate();
    // The record icon of slot 2 (ID 2), clicked as a user would.
    program->brevid().Pic_Control_MouseDown(2, kLeftButton, 0, 5.0f, 5.0f);
    ASSERT_TRUE(program->state.Record_On[2]);
    for (std::size_t n = 1; n <= 7; ++n) tick_and_wait(n);  // slot 2 answers twice
    program->brevid().Pic_Control_MouseDown(2, kLeftButton, 0, 5.0f, 5.0f);
    for (std::size_t n = 8; n <= 10; ++n) tick_and_wait(n);  // and once more, unrecorded

    if (QDate::currentDate() != first_day) GTEST_SKIP() << "the run crossed midnight: two files";
    const auto today = first_day.toString("yyMMdd").toStdString();
    std::ifstream file(line.program_folder().path() / (today + " 2.Csv"), std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < content.size();) {
        const auto end = content.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        lines.push_back(content.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Time,PvPvof,SvSvof,Outl,WkErNo,Ramp_T,Alm1_T,Alm2_T,Sv0,Pv0,Pv1,Pv2,Et0,Et1,Et2,Px,Ix,"
                        "Dx,Mrx,Arx,Pout,Iout,Dout,Pband,ArW,Level,A/D 0,A/D 1");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        EXPECT_EQ(std::count(lines[n].begin(), lines[n].end(), ','), 27) << lines[n];
        // ID 2's PV register holds 200: one decimal by default.
        EXPECT_EQ(lines[n].substr(8, 7), ",20.0,2") << lines[n];
    }
}

// ID 2 answers as if it were ID 1: a whole frame, but not the answer of the
// controller polled. Its tile, its monitor copy and its record file stay as
// they were; the slot's next answer is taken again.
TEST_F(ReadEngineOnALine, AReplyFromAnotherControllerIsNeitherDrawnNorRecorded) {
    start();
    program->brevid().Pic_Control_MouseDown(2, kLeftButton, 0, 5.0f, 5.0f);  // recording on
    line.set_mode(2, "otherid 1");
    tick_and_wait(1);
    tick_and_wait(2);  // ID 1's answer; ID 2 polled
    const std::string monitor_pv = program->brevid().Monitor.Text_Para(4096).text();
    ASSERT_EQ(monitor_pv, "10.0");
    TileRecorder tile(program->brevid().Pic_Control(2));
    tick_and_wait(3);
    EXPECT_EQ(panel(1), "No.3 Slot ; ID = 2");
    EXPECT_EQ(panel(2), "Read PV ... Wrong reply !");
    EXPECT_TRUE(tile.take().empty());
    EXPECT_EQ(program->brevid().Monitor.Text_Para(4096).text(), monitor_pv);
    const auto today = QDate::currentDate().toString("yyMMdd").toStdString();
    EXPECT_FALSE(std::filesystem::exists(line.program_folder().path() / (today + " 2.Csv")));

    line.set_mode(2, "normal");
    for (std::size_t n = 4; n <= 6; ++n) tick_and_wait(n);
    EXPECT_EQ(panel(2), "Read Pv ... Check crc ok !");
    EXPECT_EQ(program->brevid().Monitor.Text_Para(4096).text(), "20.0");
    EXPECT_FALSE(tile.take().empty());
}

TEST_F(ReadEngineOnALine, AVanishedDeviceEndsClosedWithTheSettingSaved) {
    const auto descriptors_before = open_descriptors();
    start();
    tick_and_wait(1);
    line.go_away();
    program->brevid().Timer_Read.tick();

    EXPECT_EQ(panel(2), "Serial port error ! ;error number = 8020");
    EXPECT_FALSE(program->MSComm().PortOpen());
    EXPECT_EQ(program->state.Comm_Set.Port, "CLOSE");
    EXPECT_EQ(RecordFile(line.program_folder().path() / "User Setting.ini").read(1, 5)[0], "CLOSE");

    // Later ticks alternate between a silent poll and the closed port's report.
    for (int n = 0; n < 4; ++n) program->brevid().Timer_Read.tick();
    EXPECT_EQ(panel(2), "Serial port error ! ;error number = 8018");
    EXPECT_FALSE(program->MSComm().PortOpen());

    program.reset();
    EXPECT_EQ(open_descriptors(), descriptors_before);

}

// A FIFO put in the place of the day's record file, read by another
// program or by nobody: the console neither waits for a reader nor writes
// into the pipe. Each recorded poll loses its line as with any file that
// cannot be written, recording stays on, and once the FIFO is gone the next
// good poll records again.
TEST_F(ReadEngineOnALine, ARecordFileThatIsAPipeCostsItsLinesAndPollingGoesOn) {
    start();
    const QDate day = QDate::currentDate();
    const auto record = line.program_folder().path() / record_file_name(day, 1);
    program->brevid().Pic_Control_MouseDown(0, kLeftButton, 0, 5.0f, 5.0f);
    ASSERT_TRUE(program->state.Record_On[0]);

    // Any four polls in a row take a reply of each of the three IDs.
    std::size_t sent = 0;
    const auto four_polls = [&] {
        for (int poll = 0; poll < 4; ++poll) tick_and_wait(++sent);
    };
    for (const bool read_by_another : {true, false}) {
        SCOPED_TRACE(read_by_another ? "read by another program" : "read by nobody");
        ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        FileDescriptor reader(read_by_another ? ::open(record.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
        four_polls();
        EXPECT_EQ(panel(2), "Read Pv ... Check crc ok !");
        EXPECT_TRUE(program->state.Record_On[0]);
        if (reader.valid()) {
            char byte = 0;
            EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "a line went into the pipe";
        }
        std::filesystem::remove(record);
    }
    four_polls();

    if (QDate::currentDate() != day) GTEST_SKIP() << "the run crossed midnight: the day's file is another";
    std::ifstream file(record, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(content.starts_with(std::string(kRecordHeader) + "\r\n")) << "the day's file after the pipe went";
}

}  // namespace
}  // namespace corvane
