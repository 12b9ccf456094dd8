// What the parameter window refuses stays the first words of its panel 2
// while a job it started before goes on: that job's texts and its outcome
// follow the refusal, so a glance at the window never reads the running
// job's "ok" as the answer to what was refused. On the real timers, with
// the simulator behind a real pty.
#include "console/fm_brevid.h"
#include "console/program.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "support/core_application.h"
#include "support/recording_dialogs.h"
#include "support/run_event_loop.h"
#include "support/settings_file_setup.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr int kOtherSlot = 3;  // bound to bus ID 2; the window is on slot 0, bus ID 1

const std::vector<std::string> kWriteOfSv{
    "Write SV Parameters ,Please Wait ... ",
    "Write SV Parameters ,Please Wait ...  Check crc ok !",
    "Read Parameters Please Wait ... ",
    "Read Parameters Please Wait ... Check crc ok !",
};
const std::vector<std::string> kReadAll{
    "Read All Parameters Please Wait ... ",
    "Read All Parameters Please Wait ... Check crc ok !",
};

class RefusalOnRealTimers;

struct RefusalCase {
    const char* name;
    // Starts the job that runs while the refusal comes.
    void (*start_job)(RefusalOnRealTimers&);
    void (*refused)(RefusalOnRealTimers&);
    std::string refusal_begins;  // the whole refusal, or its decisive start
    std::vector<std::string> job_texts;  // what follows it, in order
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The console at 4800 on real timers, slots 0 and 3 bound to IDs 1 and 2,
// the parameter window open on slot 0 with its first read in. The
// simulator is another process, which a busy machine may leave unscheduled
// for longer than a faster rate's reply waits: at 4800 a read-back waits
// 200 ms.
class RefusalOnRealTimers : public testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        Module1 settings;
        settings.Comm_Set.Baud = "4800";
        settings.Slot_ID_Text[0] = "1";
        settings.Slot_ID_Text[kOtherSlot] = "2";
        write_settings_file(line.folder(), settings);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Real);
        dialogs = &record_dialogs(*program);
        program->set_decimal_separator(".");
        program->brevid().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
        click_menu(0);
        ASSERT_TRUE(run_until([&] { return panel2() == kReadAll.back(); }, 10s)) << panel2();
    }

public:
    FM_Parameter& window() { return program->parameter(); }
    const std::string& panel2() { return window().StatusBar1.panel(2); }
    void click_menu(int slot) { program->brevid().Pic_Control_MouseDown(slot, 1, 0, 50.0f, 5.0f); }
    void enter(int reg, const char* text) {
        window().Text_Para(reg).set_text(text);
        window().Text_Para_KeyDown(reg, 13, 0);
    }
    std::string file_path(const char* name) const { return (line.program_folder().path() / name).string(); }

    CoreApplication app;
    SimulatedLine line{{1, 2}};
    std::vector<std::string> shown;  // panel 2 at each change
    std::unique_ptr<Program> program;
    RecordingDialogs* dialogs = nullptr;
};

TEST_P(RefusalOnRealTimers, StaysFirstWhileTheRunningJobsTextsFollowIt) {
    const RefusalCase& c = GetParam();
    QObject::connect(&window().StatusBar1, &StatusBar::changed, [&] { shown.push_back(panel2()); });

    c.start_job(*this);
    shown.clear();
    c.refused(*this);
    const std::string refusal = panel2();
    ASSERT_TRUE(refusal.starts_with(c.refusal_begins)) << refusal;

    const std::string outcome = refusal + " ; " + c.job_texts.back();
    EXPECT_TRUE(run_until([&] { return panel2().ends_with(c.job_texts.back()); }, 10s)) << panel2();
    std::vector<std::string> expected{refusal};
    for (const auto& text : c.job_texts) expected.push_back(refusal + " ; " + text);
    EXPECT_EQ(shown, expected);

    // Polls leave it as it is.
    run_until([] { return false; }, 300ms);
    EXPECT_EQ(panel2(), outcome);
}

void write_sv(RefusalOnRealTimers& t) { t.enter(0, "25"); }
void read_all(RefusalOnRealTimers& t) { t.window().Command_None_Click(0); }

// A file whose first record is not a number; the others hold what the
// controller holds.
void open_a_file_that_is_not_sent(RefusalOnRealTimers& t) {
    const std::string path = t.file_path("bad.par");
    {
        RecordFile file(path);
        for (const auto& entry : parameters()) {
            const std::string text =
                entry.is_list() ? t.window().Combo_Para(entry.reg).text() : t.window().Text_Para(entry.reg).text();
            file.write(entry.reg + 1, {entry.reg == 0 ? "2o.5" : text});
        }
    }
    t.dialogs->open_answers.push_back(path);
    t.window().Command_None_Click(1);
}

const std::string kWriting = "Line busy : a parameter is being written, please try again";

const RefusalCase kCases[] = {
    {"EnterInAnotherField", write_sv, [](RefusalOnRealTimers& t) { t.enter(14, "55.5"); },
     "Line busy : SV is still being written , nothing was written", kWriteOfSv},
    {"ReadAllParameters", write_sv, read_all, kWriting, kWriteOfSv},
    {"OpenFile", write_sv, [](RefusalOnRealTimers& t) { t.window().Command_None_Click(1); }, kWriting, kWriteOfSv},
    {"MenuOfAnotherTile", write_sv, [](RefusalOnRealTimers& t) { t.click_menu(kOtherSlot); }, kWriting, kWriteOfSv},
    {"ASaveThatFails", write_sv,
     [](RefusalOnRealTimers& t) {
         t.dialogs->save_answers.push_back(t.file_path("no such folder/set.par"));
         t.window().Command_None_Click(2);
     },
     "Save File failed ; nothing was written", kWriteOfSv},
    {"ATextThatIsNotANumber", read_all, [](RefusalOnRealTimers& t) { t.enter(0, "2o.5"); },
     "SV : \"2o.5\" is not a number , nothing was written", kReadAll},
    {"AFileThatIsNotSent", read_all, open_a_file_that_is_not_sent,
     "Nothing was sent : Open File stopped at record 1 (SV) : \"2o.5\" is not a number", kReadAll},
};

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalOnRealTimers, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
