// What the user types is theirs. A read of the controller that comes in
// while a field is being typed in, or after an item was picked and before
// it was sent, leaves both alone: Enter then sends what was typed and
// picked, never a read with the typing spliced on. The whole console runs on
// its real timers against the simulator on a pty, with the parameter
// window's real widgets.
#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_view.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "support/recording_dialogs.h"
#include "support/run_event_loop.h"
#include "support/simulated_line.h"
#include "support/test_names.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr int kSlot = 3;       // bus ID 2
constexpr int kOtherSlot = 0;  // bus ID 1
constexpr int kSv = 0;
constexpr int kRun = 15;
constexpr int kType = 40;
constexpr int kTypeFirstCode = 26;
constexpr int kDp = 45;
constexpr int kHilt = 47;

const std::string kAskAll = "Read All Parameters Please Wait ... ";
const std::string kAskOne = "Read Parameters Please Wait ... ";
const std::string kOk = "Check crc ok !";

class TypingAcrossReads;

struct ReadMidEdit {
    const char* name;
    // Sets the read going. The window is open on kSlot and has had its
    // first read, except for the first read itself.
    void (TypingAcrossReads::*start)();
    bool first_read;
    const std::string& asked;  // panel 2 while the read is awaited
    int id;                    // the controller on view when it is in
    int sv_written;            // SV typed "12", at that controller's decimal point
    const char* sv_read_back;
    // What HILT, typed "5" before the read was set going and never sent,
    // shows once the read is in; nullptr where the read cannot come after
    // such an edit (the window opens, or a file fills every field).
    const char* earlier_edit_shows;
    // The line's rate. The simulator is another process, and a busy machine
    // may leave it unscheduled for longer than the 50 ms a read-back waits
    // at 19200: a slower rate's longer waits keep the reads of this test
    // answered. Only the download, 106 writes long, runs at 9600.
    const char* baud = "4800";
};

void PrintTo(const ReadMidEdit& read, std::ostream* out) { *out << read.name; }

class TypingAcrossReads : public testing::TestWithParam<ReadMidEdit> {
protected:
    void SetUp() override {
        RecordFile settings(settings_path(line.folder()));
        settings.write(1, {"COM1", GetParam().baud, "2", "8", "None"});
        RecordTexts ids(16, "---");
        ids[kOtherSlot] = "1";
        ids[kSlot] = "2";
        settings.write(2, ids);
        for (const int id : {1, 2}) {
            sim().set_holding_register(id, kDp, 49);    // two decimals
            sim().set_holding_register(id, kRun, 21);   // "ON"
            sim().set_holding_register(id, kType, 27);  // "TC_K"
        }
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Real);
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        program->set_dialogs(std::move(recording));
        program->set_decimal_separator(".");
        view = std::make_unique<ParameterView>(window());
        // Every text panel 2 takes, so that none is missed however fast the next one follows.
        const StatusBar& bar = window().StatusBar1;
        QObject::connect(&bar, &StatusBar::changed, view.get(), [this, &bar] {
            if (said.empty() || said.back() != bar.panel(2)) said.push_back(bar.panel(2));
        });
        program->brevid().Show();
        ASSERT_TRUE(program->MSComm().PortOpen());
    }

public:
    void open_window() { program->brevid().Pic_Control_MouseDown(kSlot, 1, 0, 45.0f, 2.0f); }
    void press_read_all() { button(0)->click(); }
    void write_the_next_run_item() {
        pick_next(kRun);
        press_enter(list_field(kRun));
    }
    void write_the_next_dp_item() {
        pick_next(kDp);
        press_enter(list_field(kDp));
    }
    void write_sv() { press_enter(text_field(kSv)); }
    void send_the_fields_as_a_file() {
        const std::string file = (line.program_folder().path() / "set.par").string();
        dialogs->save_answers.push_back(file);
        button(2)->click();
        dialogs->open_answers.push_back(file);
        button(1)->click();
        ASSERT_TRUE(program->brevid().Timer_Write.Enabled()) << window().StatusBar1.panel(2);
    }
    void turn_to_the_other_slot() { program->brevid().Pic_Control_MouseDown(kOtherSlot, 1, 0, 45.0f, 2.0f); }

protected:
    ControllerSimulator& sim() { return line.controllers(); }
    FM_Parameter& window() { return program->parameter(); }
    QLineEdit* text_field(int reg) { return view->findChild<QLineEdit*>(QStringLiteral("Text_Para(%1)").arg(reg)); }
    QComboBox* list_field(int reg) { return view->findChild<QComboBox*>(QStringLiteral("Combo_Para(%1)").arg(reg)); }
    QPushButton* button(int index) {
        return view->findChild<QPushButton*>(QStringLiteral("Command_None(%1)").arg(index));
    }

    // The user selects what the field shows and types over it.
    void type_over(int reg, const QString& keys) {
        text_field(reg)->selectAll();
        QTest::keyClicks(text_field(reg), keys);
    }
    void type_on(int reg, const QString& keys) { QTest::keyClicks(text_field(reg), keys); }
    static void press_enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    // The item below the one the list shows (the first when it shows none).
    int pick_next(int reg) {
        QTest::keyClick(list_field(reg), Qt::Key_Down);
        return list_field(reg)->currentIndex();
    }

    // Runs the console until panel 2 has said `text` since the text last
    // waited for.
    testing::AssertionResult comes_to_say(const std::string& text, std::chrono::milliseconds limit = 10s) {
        const auto said_it = [&] {
            return std::find(said.begin() + static_cast<std::ptrdiff_t>(heard), said.end(), text);
        };
        if (run_until([&] { return said_it() != said.end(); }, limit)) {
            heard = static_cast<std::size_t>(said_it() - said.begin()) + 1;
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "panel 2 never said \"" << text << "\"; it says \""
                                           << window().StatusBar1.panel(2) << "\"";
    }

    SimulatedLine line{{1, 2}};
    std::vector<std::string> said;
    std::size_t heard = 0;
    std::unique_ptr<Program> program;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<ParameterView> view;  // goes before the program it shows
};

TEST_P(TypingAcrossReads, EnterSendsWhatWasTypedAndPicked) {
    const ReadMidEdit& read = GetParam();
    if (!read.first_read) {
        open_window();
        ASSERT_TRUE(comes_to_say(kAskAll + kOk));
        if (read.earlier_edit_shows) type_over(kHilt, "5");
    }

    (this->*read.start)();
    // The read is on its way: the user types the first digit and picks an item.
    type_over(kSv, "1");
    const int picked = pick_next(kType);
    ASSERT_TRUE(comes_to_say(read.asked + kOk, 60s));
    EXPECT_EQ(text_field(kSv)->text(), "1");
    EXPECT_EQ(list_field(kType)->currentIndex(), picked);
    if (read.earlier_edit_shows) {
        EXPECT_EQ(text_field(kHilt)->text(), read.earlier_edit_shows);
    }

    type_on(kSv, "2");
    press_enter(text_field(kSv));
    ASSERT_TRUE(comes_to_say(kAskOne + kOk));
    EXPECT_EQ(sim().holding_register(read.id, kSv), read.sv_written);
    EXPECT_EQ(text_field(kSv)->text(), read.sv_read_back) << "once sent, the field shows the controller's value";

    press_enter(list_field(kType));
    ASSERT_TRUE(comes_to_say(kAskOne + kOk));
    EXPECT_EQ(sim().holding_register(read.id, kType), kTypeFirstCode + picked);
}

// HILT holds 2 * 256 + 47 on controller 2, 1 * 256 + 47 on controller 1.
// Read All Parameters shows the controller's values over every change not
// sent before it was pressed.
const ReadMidEdit kReads[] = {
    {"the first read of the window", &TypingAcrossReads::open_window, true, kAskAll, 2, 1200, "12.00", nullptr},
    {"read all parameters", &TypingAcrossReads::press_read_all, false, kAskAll, 2, 1200, "12.00", "5.59"},
    {"the read after a run write", &TypingAcrossReads::write_the_next_run_item, false, kAskAll, 2, 1200, "12.00",
     "5"},
    {"the read after a dp write", &TypingAcrossReads::write_the_next_dp_item, false, kAskAll, 2, 12000, "12.000",
     "5"},
    {"the read after a download", &TypingAcrossReads::send_the_fields_as_a_file, false, kAskAll, 2, 1200, "12.00",
     nullptr, "9600"},
    {"the read after a slot switch", &TypingAcrossReads::turn_to_the_other_slot, false, kAskAll, 1, 1200, "12.00",
     "3.03"},
    {"the read back of a write", &TypingAcrossReads::write_sv, false, kAskOne, 2, 1200, "12.00", "5"},
};

INSTANTIATE_TEST_SUITE_P(Reads, TypingAcrossReads, testing::ValuesIn(kReads),
                         [](const testing::TestParamInfo<ReadMidEdit>& info) {
                             return name_of_words(info.param.name);
                         });

}  // namespace
}  // namespace corvane
