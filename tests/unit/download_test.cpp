// The download of a parameter file: it sends the values the file gives,
// checked whole before its first request, whatever the window shows while
// it runs; and when it did not land whole, the parameter window says so.
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "platform/record_file.h"
#include "settings/fm_table_setting.h"
#include "support/fake_line_program.h"
#include "support/write_all_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSlot = 5;  // bound to bus ID 7
constexpr std::uint8_t kId = 7;

Bytes write_frame(int reg, int value) { return rtu_request(kId, 6, reg, value); }
int register_of(const Bytes& frame) { return frame[2] * 256 + frame[3]; }

// The window open for slot 5, its block read answered at one decimal, and
// the file's texts: every text box its register number, SV 25.5, every
// list its second item (DP "000.0": one decimal).
class Download : public testing::Test {
protected:
    Download() {
        line.click_menu(kSlot);
        line.tick_read();
        std::vector<std::uint16_t> words(kParameterCount, 0);
        words[45] = 48;
        line.port->pending_input = FakeLineProgram::block_reply(kId, words);
        line.tick_read();
        line.port->sent.clear();
        for (const auto& entry : parameters())
            texts[entry.reg] = entry.is_list() ? std::string(entry.list->items[1]) : std::to_string(entry.reg);
        texts[0] = "25.5";
    }

    // Writes `texts` as a parameter file and opens it in the window.
    void open_file() {
        const std::string path = (line.temp.path() / "set.par").string();
        {
            RecordFile file(path);
            for (const auto& [reg, text] : texts) file.write(reg + 1, {text});
        }
        line.dialogs->open_answers.push_back(path);
        line.window().Command_None_Click(1);
    }

    // Runs the download to its end, each request answered by `answer`
    // (nullopt: silence); `during` runs after each of its ticks.
    void run(const std::function<std::optional<Bytes>(const Bytes&)>& answer,
             const std::function<void()>& during = [] {}) {
        ASSERT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
        line.tick_write();
        during();
        while (line.brevid().Timer_Write.Enabled()) {
            line.port->pending_input = answer(line.port->sent.back()).value_or(Bytes{});
            line.tick_write();
            during();
        }
    }
    static std::optional<Bytes> echo(const Bytes& request) { return request; }

    // The block read after the download, answered with `reply`; `awaiting`
    // runs while it is awaited.
    void read_all_back(const Bytes& reply, const std::function<void()>& awaiting = [] {}) {
        line.tick_read();
        ASSERT_EQ(line.port->sent.back(), rtu_request(kId, 3, 0, kParameterCount));
        EXPECT_TRUE(line.panel2().ends_with("Read All Parameters Please Wait ... "))
            << "nothing is told before it is in: " << line.panel2();
        awaiting();
        line.port->pending_input = reply;
        line.tick_read();
    }
    static Bytes good_block() {
        return FakeLineProgram::block_reply(kId, std::vector<std::uint16_t>(kParameterCount, 0));
    }

    std::vector<Bytes> writes_sent() const {
        std::vector<Bytes> writes;
        for (const auto& frame : line.port->sent)
            if (frame[1] == 6) writes.push_back(frame);
        return writes;
    }

    FakeLineProgram line;
    std::map<int, std::string> texts;
};

TEST_F(Download, OpenFileChecksEveryValueBeforeItsFirstRequest) {
    struct Case {
        const char* what;
        std::map<int, std::string> edits;
        std::string panel2;  // empty: the download starts
        std::map<int, int> sent{};  // values it then sends, by register
    };
    const std::string stopped = "Nothing was sent : Open File stopped at ";
    const Case cases[] = {
        {"a text that is not a number", {{0, "2o.5"}}, stopped + "record 1 (SV) : \"2o.5\" is not a number"},
        {"an empty text", {{5, ""}}, stopped + "record 6 (A1HY) : \"\" is not a number"},
        {"a design text", {{8, "00:00"}}, stopped + "record 9 (A1DT) : \"00:00\" is not a number"},
        // A value its field would not show back as itself, in the field's units.
        {"beyond a register", {{62, "70000"}}, stopped + "record 63 (RT1) : 70000 is out of range 0 to 65535"},
        {"below a register", {{66, "-65537"}}, stopped + "record 67 (JP1) : -65537 is out of range -32768 to 65535"},
        {"beyond 32 bits", {{2, "1E10"}},
         stopped + "record 3 (SOFT) : 10000000000.0 is out of range -3276.8 to 3276.7"},
        {"below a signed field, within a register", {{45, "00.00"}, {0, "-400.00"}},
         stopped + "record 1 (SV) : -400.00 is out of range -327.68 to 327.67"},
        {"beyond at the file's decimal point", {{45, "0.000"}, {0, "70"}},
         stopped + "record 1 (SV) : 70.000 is out of range -32.768 to 32.767"},
        {"the first in record order, not in sending order", {{41, "x"}, {1, "y"}},
         stopped + "record 2 (RAMP) : \"y\" is not a number"},
        // Never sent, so never checked.
        {"OUTL and ID", {{14, "abc"}, {54, ""}}, ""},
        // The edges its fields show: JP1..JP8 both ways.
        {"edges", {{66, "65535"}, {71, "-1"}, {76, "-32768"}, {0, "-3276.8"}, {1, "3276.7"}},
         "", {{66, 65535}, {71, 65535}, {76, 32768}, {0, 32768}, {1, 32767}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto edited = texts;
        for (const auto& [reg, text] : c.edits) edited[reg] = text;
        std::swap(texts, edited);
        open_file();
        std::swap(texts, edited);

        if (!c.panel2.empty()) {
            EXPECT_EQ(line.panel2(), c.panel2);
            EXPECT_FALSE(line.brevid().Timer_Write.Enabled());
            EXPECT_TRUE(line.brevid().Timer_Read.Enabled()) << "polling goes on";
            EXPECT_EQ(line.state().Write_All, 0);
            EXPECT_EQ(line.window().Height(), FM_Parameter::kNormalHeightTwips);
            for (int b = 0; b < 3; ++b) EXPECT_TRUE(line.window().Command_None(b).enabled()) << b;
            line.tick_read();
            EXPECT_TRUE(writes_sent().empty());
            line.port->sent.clear();
            continue;
        }
        run(echo);
        const auto writes = writes_sent();
        ASSERT_EQ(writes.size(), 106u);
        std::vector<int> registers;
        for (const auto& frame : writes) registers.push_back(register_of(frame));
        EXPECT_EQ(registers, write_all_order());
        for (const auto& [reg, value] : c.sent) {
            const auto at = std::find(registers.begin(), registers.end(), reg) - registers.begin();
            EXPECT_EQ(writes[static_cast<std::size_t>(at)], write_frame(reg, value));
        }
        read_all_back(good_block());
        line.port->sent.clear();
    }
}

TEST_F(Download, SendsTheFileAsItWasOpenedWhateverTheWindowShowsMeanwhile) {
    open_file();
    run(echo);
    const auto untouched = writes_sent();
    ASSERT_EQ(untouched.size(), 106u);
    EXPECT_EQ(untouched[2], write_frame(45, 48));  // DP "000.0"
    EXPECT_EQ(untouched[4], write_frame(47, 470));  // HILT 47 at one decimal
    EXPECT_EQ(untouched[8], write_frame(0, 255));   // SV 25.5
    read_all_back(good_block());
    line.port->sent.clear();

    // Once DP has gone out: another decimal point, other values, an Enter.
    open_file();
    run(echo, [&] {
        if (line.port->sent.size() != 3) return;
        auto& window = line.window();
        ASSERT_TRUE(window.Combo_Para(45).choose("0000."));
        window.Text_Para(47).set_text("5");
        window.Text_Para(0).set_text("999");
        window.Text_Para_KeyDown(0, 13, 0);
        EXPECT_EQ(line.panel2(), "Line busy : the parameter file is being sent, please wait until it ends");
    });
    EXPECT_EQ(writes_sent(), untouched);
}

TEST_F(Download, SaysWhichWritesWereNotTakenOnceItsBlockReadIsIn) {
    const auto exception = [](int code) { return with_rtu_crc({kId, 0x86, static_cast<std::uint8_t>(code)}); };
    struct Case {
        const char* what;
        std::map<int, std::optional<Bytes>> replies;  // by register; the others echo
        bool all_silent;
        Bytes block_reply;
        std::string panel2;
    };
    Bytes bad_block = good_block();
    bad_block.back() ^= 1;
    const std::string read_all = "Read All Parameters Please Wait ... ";
    const Case cases[] = {
        {"every write taken", {}, false, good_block(), read_all + "Check crc ok !"},
        {"every write taken, the block read unanswered", {}, false, {}, read_all + "No respond !"},
        {"an exception and silence", {{0, exception(3)}, {4, std::nullopt}}, false, good_block(),
         "Open File : 2 of 106 not taken : SV Data error , A1SP No respond"},
        {"each kind of failure, in sending order",
         {{15, [] { Bytes b = write_frame(15, 18); b.back() ^= 1; return b; }()},
          {40, exception(1)},
          {44, write_frame(44, 999)},
          {45, with_rtu_crc({kId, 6, 0, 0})},
          {47, exception(2)},
          {48, exception(6)},
          {63, exception(4)}},
         false, good_block(),
         "Open File : 7 of 106 not taken : TYPE Function error , UNIT Wrong reply , DP Wrong reply , "
         "HILT Address error , PTME Busy , SP1 ? error , RUN Crc error"},
        {"the block read refused", {{0, exception(3)}}, false, with_rtu_crc({kId, 0x83, 2}),
         "Open File : 1 of 106 not taken : SV Data error ; Read All Parameters : Address error !"},
        {"not taken, and the block read unanswered", {{0, exception(3)}}, false, {},
         "Open File : 1 of 106 not taken : SV Data error ; Read All Parameters : No respond !"},
        {"not taken, and the block read damaged", {{0, exception(3)}}, false, bad_block,
         "Open File : 1 of 106 not taken : SV Data error ; Read All Parameters : Check crc error !"},
        {"nothing taken", {}, true, good_block(),
         "Open File : 106 of 106 not taken : TYPE No respond , UNIT No respond , DP No respond , LOLT No respond , "
         "HILT No respond , SCAL No respond , SCAH No respond , CUT No respond , and 98 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_file();
        run([&](const Bytes& request) -> std::optional<Bytes> {
            if (c.all_silent) return std::nullopt;
            const auto found = c.replies.find(register_of(request));
            return found == c.replies.end() ? request : found->second;
        });
        EXPECT_EQ(writes_sent().size(), 106u) << "every register is sent once";
        // No write nor download may come before the block read that tells it.
        const bool refusing = c.panel2.starts_with("Open File");
        const std::string busy = "Line busy : Open File is reading the parameters back , ";
        const auto refused_until_told = [&] {
            if (!refusing) return;
            line.window().Text_Para_KeyDown(1, 13, 0);
            EXPECT_EQ(line.panel2(), busy + "nothing was written");
            const auto dialogs_shown = line.dialogs->file_requests.size();
            line.window().Command_None_Click(1);
            EXPECT_EQ(line.panel2(), busy + "nothing was sent");
            EXPECT_EQ(line.dialogs->file_requests.size(), dialogs_shown);
            EXPECT_FALSE(line.brevid().Timer_Write.Enabled());
            EXPECT_TRUE(line.brevid().Timer_Read.Enabled());
        };
        refused_until_told();
        read_all_back(c.block_reply, refused_until_told);
        // The last refusal keeps its place first; the report follows it.
        const std::string told = refusing ? busy + "nothing was sent ; " + c.panel2 : c.panel2;
        EXPECT_EQ(line.panel2(), told);

        // Polls leave it; a read of all parameters, or the next job's own
        // text, replaces it: it is told once.
        line.tick_read();
        line.tick_read();
        EXPECT_EQ(line.panel2(), told);
        line.window().Command_None_Click(0);
        read_all_back(good_block());
        EXPECT_EQ(line.panel2(), "Read All Parameters Please Wait ... Check crc ok !");
        line.window().Text_Para(1).set_text("1");
        line.window().Text_Para_KeyDown(1, 13, 0);
        line.tick_write();
        EXPECT_EQ(line.panel2(), "Write RAMP Parameters ,Please Wait ... ");
        line.echo_last_request();
        line.tick_write();
        line.tick_read();
        line.tick_read();
        line.port->sent.clear();
    }
}

// The report goes with the block read that closes its download, of its
// controller, and with no later one.
TEST_F(Download, ItsReportIsToldOnlyByTheBlockReadOfItsOwnController) {
    struct Case {
        const char* what;
        std::function<void()> between;  // between the download's end and its block read
        std::uint8_t block_of;          // whose block read goes out next
    };
    const Case cases[] = {
        {"the slot bound to another controller",
         [&] {
             auto& panel = line.program->table_setting();
             panel.Show();
             panel.Combo_ID(kSlot).set_text("9");
             panel.Unload();
         },
         9},
        {"the block read dropped, then a write that fails and reads all",
         [&] {
             // The block read dropped before it went out: nothing the user
             // can do drops it now, but a report left over must not be told
             // by a later job's read.
             line.state().Read_Mode = Mode_Poll;
             line.tick_read();
             // Not a scaled field: the decimal point the download wrote is
             // not read back yet.
             line.window().Text_Para(2).set_text("1");
             line.window().Text_Para_KeyDown(2, 13, 0);
             ASSERT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
             line.tick_write();
             line.tick_write();  // no reply
         },
         kId},
    };
    line.state().Slot_ID_Text.fill("---");
    line.state().Slot_ID_Text[0] = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line.window().Unload();
        line.state().Slot_ID_Text[kSlot] = "7";
        line.state().Slot_ID[kSlot] = kId;
        line.click_menu(kSlot);
        line.tick_read();
        line.port->pending_input = good_block();
        line.tick_read();
        open_file();
        run([](const Bytes& request) -> std::optional<Bytes> {
            if (register_of(request) == 0) return with_rtu_crc({kId, 0x86, 3});
            return request;
        });
        c.between();
        line.tick_read();
        ASSERT_EQ(line.port->sent.back(), rtu_request(c.block_of, 3, 0, kParameterCount));
        line.port->pending_input = FakeLineProgram::block_reply(c.block_of, std::vector<std::uint16_t>(kParameterCount, 0));
        line.tick_read();
        EXPECT_EQ(line.panel2(), "Read All Parameters Please Wait ... Check crc ok !");
    }
}

TEST_F(Download, APortLostDuringItsBlockReadLeavesTheReportSaid) {
    open_file();
    run([](const Bytes& request) -> std::optional<Bytes> {
        if (register_of(request) == 0) return with_rtu_crc({kId, 0x86, 3});
        return request;
    });
    read_all_back({}, [&] { line.port->input_error = VbError(err::CommReadError, "Error reading from device"); });
    EXPECT_EQ(line.panel2(), "Open File : 1 of 106 not taken : SV Data error ; Read All Parameters : "
                             "Serial port error ! ;error number = 8020");
}

TEST_F(Download, ADownloadCutShortByThePortSaysHowFarItCame) {
    struct Case {
        const char* what;
        std::function<void()> lose_port;
        std::string why;
        bool polling;  // whether polling goes on after it
    };
    const Case cases[] = {
        {"port closed", [&] { line.port->set_PortOpen(false); }, "Serial port is not open !", false},
        {"port failing",
         [&] { line.port->input_error = VbError(err::CommReadError, "Error reading from device"); },
         "At Timer_Write_Timer() ;Wrong code:8020 ;Wrong reasons:Error reading from device", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line.window().Unload();
        line.click_menu(kSlot);
        open_file();
        bool lost = false;
        run(echo, [&] {
            if (line.port->sent.size() == 29 && !lost) {
                c.lose_port();
                lost = true;
            }
        });
        const std::string said = "Open File stopped after 29 of 106 parameters ; " + c.why;
        EXPECT_EQ(line.panel2(), said);
        EXPECT_EQ(writes_sent().size(), 29u);
        EXPECT_EQ(line.window().Height(), FM_Parameter::kNormalHeightTwips);
        EXPECT_TRUE(line.window().Command_None(1).enabled());
        EXPECT_EQ(line.brevid().Timer_Read.Enabled(), c.polling);
        line.tick_read();
        line.tick_read();
        EXPECT_EQ(line.panel2(), said) << "polls leave it";
        if (!line.port->PortOpen()) line.port->set_PortOpen(true);
        line.port->sent.clear();
    }
}

}  // namespace
}  // namespace corvane
