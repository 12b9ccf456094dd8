/*
 * Tests the serial settings window. It loads record 1 of the settings file into five combos and
 * the Old_* copies, and enables Close and Cancel while a combo differs from Comm_Set. Close
 * applies and saves the combos, and Cancel restores the old copies. The scan's Timer1 shares the
 * line with the main polling timer, Timer_Read. A parameter write holding Timer_Write, or a
 * parameter read in progress, makes Start and Close refuse. The helpers map combo indices 0 to 4
 * to port, baud, stop, data and parity, the order of the record and of Comm_Record.
 */
#include "unit/serial_setting_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

ComboBox& combo(FM_SerialSetting& form, int index) {
    switch (index) {
    case 0: return form.Combo_Control_Port();
    case 1: return form.Combo_Control_Baud();
    case 2: return form.Combo_Control_Stop();
    case 3: return form.Combo_Control_Data();
    // Any index above 3 falls through to the parity combo.
    default: return form.Combo_Control_Party();
    }
}

Texts combo_texts(FM_SerialSetting& form) {
    Texts texts;
    for (int i = 0; i < 5; ++i) texts.push_back(combo(form, i).text());
    return texts;
}

// The Old_* copies are the values Cancel puts back.
Texts old_copies(const FM_SerialSetting& form) {
    return {form.Old_Port, form.Old_Baud, form.Old_Stop, form.Old_Data, form.Old_Party};
}

Texts fields(const Comm_Record& comm) { return {comm.Port, comm.Baud, comm.Stop, comm.Data, comm.Party}; }

// The text is set and then the click handler runs, as choosing an item does. A bare set_text
// stands for typing and runs no handler.
void pick(FM_SerialSetting& form, int index, const std::string& text) {
    combo(form, index).set_text(text);
    switch (index) {
    case 0: form.Combo_Control_Port_Click(); break;
    case 1: form.Combo_Control_Baud_Click(); break;
    case 2: form.Combo_Control_Stop_Click(); break;
    case 3: form.Combo_Control_Data_Click(); break;
    default: form.Combo_Control_Party_Click(); break;
    }
}

using SerialSettingLoad = SerialSettingTest;

// The program is built by hand rather than with start(), so Comm_Set can be changed between the
// main window's Show and the form's Show.
TEST_F(SerialSettingLoad, ReadsRecordOneAfreshIntoTheCombosAndTheOldCopies) {
    RecordFile(settings_path()).write(1, {"COM3", "9600", "1", "7", "Odd"});
    auto fake = std::make_unique<FakeCommPort>();
    port = fake.get();
    program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
    form().set_port_devices(std::make_unique<ScriptedSerialDevices>());
    program->brevid().Show();
    // Another part changed the setting in force since the start-up; the window shows the file.
    state().Comm_Set.Baud = "4800";
    form().Show();

    EXPECT_EQ(combo_texts(form()), (Texts{"COM3", "9600", "1", "7", "Odd"}));
    EXPECT_EQ(old_copies(form()), combo_texts(form()));
    // Show rereads record 1, which also overwrites the 4800 that was put in force.
    EXPECT_EQ(state().Comm_Set.Baud, "9600");
    EXPECT_TRUE(form().visible());
    // The port is open: both scan buttons; nothing differs: neither apply button.
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));
    EXPECT_TRUE(enabled(FM_SerialSetting::kStop));
    EXPECT_FALSE(enabled(FM_SerialSetting::kClose));
    EXPECT_FALSE(enabled(FM_SerialSetting::kCancel));
    EXPECT_TRUE(enabled(FM_SerialSetting::kSearch));
    // The scan list and the port list are built.
    EXPECT_EQ(scan_list().columns().size(), 5u);
    EXPECT_EQ(scan_list().row_count(), 255);
    ASSERT_EQ(form().ListView1(FM_SerialSetting::kPortList).columns().size(), 2u);
    EXPECT_EQ(form().ListView1(FM_SerialSetting::kPortList).columns()[1].header, "Number");
    EXPECT_EQ(form().Label2().text(), "0 %");
    EXPECT_TRUE(form().Option1(FM_SerialSetting::kContinuous).Value());
    EXPECT_FALSE(form().Option1(FM_SerialSetting::kContinuous).enabled());
    EXPECT_FALSE(form().Option1(FM_SerialSetting::kRewrite).enabled());
}

TEST_F(SerialSettingLoad, WithThePortClosedStartAndStopAreDisabledAndDoNothing) {
    // A port named "CLOSE" is never opened, so both scan buttons start disabled.
    start({"CLOSE", "19200", "2", "8", "None"});
    EXPECT_FALSE(enabled(FM_SerialSetting::kStart));
    EXPECT_FALSE(enabled(FM_SerialSetting::kStop));

    click(FM_SerialSetting::kStart);
    click(FM_SerialSetting::kStop);
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_FALSE(timer_read().Enabled());
    // Neither click starts a timer or clears the scan list.
    EXPECT_EQ(scan_list().cell(1, 0), "1");
}

TEST_F(SerialSettingLoad, AFailedOpeningAtStartLoadsTheWindowUnseenShowingClose) {
    RecordFile(settings_path()).write(1, {"COM4", "19200", "2", "8", "None"});
    auto fake = std::make_unique<FakeCommPort>();
    // The port refuses to open, so the program falls back to "CLOSE" during start-up, after the
    // form has loaded unseen.
    fake->refuse_open = true;
    port = fake.get();
    program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
    form().set_port_devices(std::make_unique<ScriptedSerialDevices>());
    program->brevid().Show();

    ASSERT_TRUE(form().loaded());
    EXPECT_FALSE(form().visible());
    // Its load ran before the fall-back, which leaves "CLOSE" for Cancel
    // too: Cancel never names a port that is not open.
    EXPECT_EQ(form().Old_Port, "CLOSE");
    EXPECT_FALSE(enabled(FM_SerialSetting::kStart));

    form().Show();
    EXPECT_EQ(form().Combo_Control_Port().text(), "CLOSE");
    EXPECT_EQ(form().Old_Port, "CLOSE");
}

TEST_F(SerialSettingLoad, LoadingAgainStartsFromTheDesignAndForgetsWhatWasNotApplied) {
    start();
    pick(form(), 1, "4800");
    scan_list().set_cell(3, 1, "CRC Ok !");
    form().Label2().set_text("42 %");
    ASSERT_TRUE(enabled(FM_SerialSetting::kClose));
    // Unloading drops the unapplied baud, the cell and the label. The next Show rebuilds
    // everything from the design and the file.
    form().Unload();

    form().Show();
    EXPECT_EQ(form().Combo_Control_Baud().text(), "19200");
    EXPECT_FALSE(enabled(FM_SerialSetting::kClose));
    EXPECT_FALSE(enabled(FM_SerialSetting::kCancel));
    EXPECT_EQ(scan_list().cell(3, 1), "");
    EXPECT_EQ(form().Label2().text(), "0 %");
}

// Check_Setting after each pick: a table of one user's session.
TEST_F(SerialSettingTest, APickEnablesCloseAndCancelExactlyWhileACombDiffersFromTheSettingInForce) {
    start();
    struct Step {
        int combo;
        std::string text;
        bool picked;  // false: typed, which runs nothing
        bool differs;
    };
    // The comparison is with Comm_Set and is exact, so case and a trailing blank count. Only a
    // pick runs the check, and it compares all five combos, so a typed stop "1" is found at the
    // later parity pick.
    const Step steps[] = {
        {1, "19200", true, false},  // the item in force
        {1, "9600", true, true},
        {1, "19200", true, false},  // back again
        {2, "1", false, false},     // typed: nothing runs
        {4, "None", true, true},    // a later pick finds the typed difference
        {2, "2", false, true},      // typed back; the buttons stay as they were
        {0, "com1", true, true},    // case counts
        {0, "COM1 ", true, true},   // so does a trailing blank
        {0, "COM1", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("combo " + std::to_string(step.combo) + " '" + step.text + "'");
        if (step.picked) pick(form(), step.combo, step.text);
        else combo(form(), step.combo).set_text(step.text);
        EXPECT_EQ(enabled(FM_SerialSetting::kClose), step.differs);
        EXPECT_EQ(enabled(FM_SerialSetting::kCancel), step.differs);
    }
}

TEST_F(SerialSettingTest, CancelPutsBackTheValuesInForceAtTheLastPickWithoutSavingOrTouchingThePort) {
    start();
    // The rate in force changed after the load without the window being told.
    state().Comm_Set.Baud = "4800";
    pick(form(), 1, "9600");
    pick(form(), 0, "COM2");
    combo(form(), 3).set_text("7");  // typed, never picked: its old copy is the load's
    ASSERT_EQ(old_copies(form()), (Texts{"COM1", "4800", "2", "8", "None"}));

    click(FM_SerialSetting::kCancel);

    EXPECT_EQ(combo_texts(form()), (Texts{"COM1", "4800", "2", "8", "None"}));
    EXPECT_EQ(fields(state().Comm_Set), combo_texts(form()));
    EXPECT_FALSE(enabled(FM_SerialSetting::kClose));
    EXPECT_FALSE(enabled(FM_SerialSetting::kCancel));
    // Cancel only writes combos and Comm_Set: the port is not touched, and the file still holds
    // 19200.
    EXPECT_TRUE(port->calls.empty());
    EXPECT_EQ(record1()[1], "19200");
}

// Each case gives the five combos to pick, the port's refusals, the expected port calls, the saved
// record, whether the port ends open, and the text expected in panel 2.
struct ApplyCase {
    const char* name;
    Texts combos;
    bool refuse_open = false;
    bool refuse_settings = false;
    Texts port_calls;
    Texts saved;
    bool open_after;
    std::string panel2;
    friend void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }
};

class SerialSettingApply : public SerialSettingTest, public testing::WithParamInterface<ApplyCase> {};

TEST_P(SerialSettingApply, CloseAppliesSavesAndHandsTheLineBackByThePortState) {
    const ApplyCase& c = GetParam();
    start();
    port->refuse_open = c.refuse_open;
    port->refuse_settings = c.refuse_settings;
    // Mode_Wait_Pv is set first so the test can see whether applying moves the line back to
    // Mode_Poll.
    state().Read_Mode = Mode_Wait_Pv;
    for (int i = 0; i < 5; ++i) pick(form(), i, c.combos[static_cast<std::size_t>(i)]);

    click(FM_SerialSetting::kClose);

    EXPECT_EQ(port->calls, c.port_calls);
    EXPECT_EQ(port->PortOpen(), c.open_after);
    EXPECT_EQ(record1(), c.saved);
    EXPECT_EQ(fields(state().Comm_Set), c.saved);
    EXPECT_EQ(combo_texts(form()), c.saved);
    EXPECT_EQ(old_copies(form()), c.saved);
    EXPECT_FALSE(enabled(FM_SerialSetting::kClose));
    EXPECT_FALSE(enabled(FM_SerialSetting::kCancel));
    EXPECT_EQ(panel2(), c.panel2);
    // Polling runs again unless the port is meant to stay closed.
    const bool closed_on_purpose = !c.open_after && c.saved[0] == "CLOSE";
    EXPECT_EQ(timer_read().Enabled(), !closed_on_purpose);
    EXPECT_EQ(state().Read_Mode, closed_on_purpose ? Mode_Wait_Pv : Mode_Poll);
    EXPECT_EQ(enabled(FM_SerialSetting::kStart), c.open_after);
    EXPECT_EQ(enabled(FM_SerialSetting::kStop), c.open_after);
}

// The Settings string gives rate, parity letter, data bits, then stop bits, so the last two come
// in the reverse of record order, and Odd becomes O.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialSettingApply,
    testing::Values(
        ApplyCase{"NewRateAndParity", {"COM1", "9600", "1", "8", "Odd"}, false, false,
                  {"Close", "CommPort=1", "Settings=9600,O,8,1", "Open"}, {"COM1", "9600", "1", "8", "Odd"}, true, ""},
        ApplyCase{"Close", {"CLOSE", "19200", "2", "8", "None"}, false, false, {"Close"},
                  {"CLOSE", "19200", "2", "8", "None"}, false, "Serial port is close !"},
        // The port that will not open is saved as "CLOSE" and stays closed.
        ApplyCase{"OpeningRefused", {"COM2", "19200", "2", "8", "None"}, true, false,
                  {"Close", "CommPort=2", "Settings=19200,N,8,2", "Open"}, {"CLOSE", "19200", "2", "8", "None"},
                  false, "Serial port is close !"},
        // A refused number falls back, and the settings and the opening
        // still follow, on the number the port had.
        ApplyCase{"PortNumberRefused", {"COM0", "19200", "2", "8", "None"}, false, false,
                  {"Close", "CommPort=0", "Settings=19200,N,8,2", "Open"}, {"CLOSE", "19200", "2", "8", "None"},
                  true, "Serial port is not open !"},
        ApplyCase{"SettingsRefused", {"COM1", "38400", "2", "8", "None"}, false, true,
                  {"Close", "CommPort=1", "Settings=38400,N,8,2", "Open"}, {"CLOSE", "38400", "2", "8", "None"},
                  true, "Serial port is not open !"}),
    [](const auto& info) { return std::string(info.param.name); });

// Start takes the line by stopping Timer_Read. It runs Timer1 at an interval of 25 from scan step
// 0, sets Write_Request and clears the scan list. Stop hands the line back in Mode_Poll.
TEST_F(SerialSettingTest, StartHandsTheLineToTheScanAndStopGivesItBack) {
    start();
    scan_list().set_cell(9, 2, "CRC Ok !");
    state().Read_Mode = Mode_Wait_Pv;

    click(FM_SerialSetting::kStart);
    EXPECT_FALSE(timer_read().Enabled());
    EXPECT_TRUE(form().Timer1.Enabled());
    EXPECT_EQ(form().Timer1.Interval(), 25);
    EXPECT_FALSE(enabled(FM_SerialSetting::kStart));
    EXPECT_TRUE(enabled(FM_SerialSetting::kStop));
    EXPECT_EQ(form().Scan_Step, 0);
    EXPECT_TRUE(state().Write_Request);
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
    EXPECT_EQ(scan_list().cell(9, 2), "");  // a new list

    click(FM_SerialSetting::kStop);
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));
    EXPECT_FALSE(enabled(FM_SerialSetting::kStop));
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(timer_read().Enabled());
}

// Stop restarts the polling timer even when no scan ran.
TEST_F(SerialSettingTest, StopWithoutAScanResumesThePolling) {
    start();
    timer_read().set_Enabled(false);
    click(FM_SerialSetting::kStop);
    EXPECT_TRUE(timer_read().Enabled());
}

// Start is re-enabled by hand to press it during a scan. The second press ends the scan and
// restarts Timer_Read, but leaves Read_Mode and the Stop button as they were.
TEST_F(SerialSettingTest, StartWhileAScanRunsStopsItAndRestartsPollingOnly) {
    start();
    click(FM_SerialSetting::kStart);
    form().Command1(FM_SerialSetting::kStart).set_enabled(true);
    state().Read_Mode = Mode_Wait_Pv;

    click(FM_SerialSetting::kStart);
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(timer_read().Enabled());
    EXPECT_TRUE(enabled(FM_SerialSetting::kStop));
    EXPECT_EQ(state().Read_Mode, Mode_Wait_Pv);
}

TEST_F(SerialSettingTest, CloseDuringAScanEndsTheScanBeforeItAppliesAndPolls) {
    start();
    click(FM_SerialSetting::kStart);
    // One tick sends the first probe, so the scan is under way when Close is pressed.
    form().Timer1.tick();  // 19200, probe of ID 1
    pick(form(), 1, "9600");
    port->calls.clear();

    click(FM_SerialSetting::kClose);

    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(timer_read().Enabled());
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    // The scan ends before the new rate is applied, and polling then resumes on the reopened port.
    EXPECT_EQ(port->calls, (Texts{"Close", "CommPort=1", "Settings=9600,N,8,2", "Open"}));
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));
    EXPECT_TRUE(enabled(FM_SerialSetting::kStop));
    // What the scan found so far stays.
    EXPECT_EQ(scan_list().row_count(), 255);
}

struct RefusalCase {
    const char* name;
    bool write_all;
    int button;
    std::string text;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class SerialSettingUnderAWrite : public SerialSettingTest, public testing::WithParamInterface<RefusalCase> {};

// While Timer_Write holds the line, the press is refused: the reason goes to Label_Line_Busy, and
// the port, Comm_Set and both read timers are untouched. Write_All chooses which message is shown.
TEST_P(SerialSettingUnderAWrite, StartAndCloseAreRefusedWithTheReasonInTheWindow) {
    const RefusalCase& c = GetParam();
    start();
    pick(form(), 1, "9600");
    parameter_write_holds_the_line(c.write_all);

    click(c.button);

    EXPECT_EQ(form().Label_Line_Busy().text(), c.text);
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_FALSE(timer_read().Enabled());
    EXPECT_TRUE(program->brevid().Timer_Write.Enabled());
    EXPECT_TRUE(port->calls.empty());
    EXPECT_EQ(state().Comm_Set.Baud, "19200");
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));

    // The write is done: the next press is no longer refused.
    program->brevid().Timer_Write.set_Enabled(false);
    click(c.button);
    // Once Timer_Write is off, the next press clears the busy text.
    EXPECT_EQ(form().Label_Line_Busy().text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialSettingUnderAWrite,
    testing::Values(
        RefusalCase{"StartUnderAWrite", false, FM_SerialSetting::kStart,
                    "Line busy : a parameter is being written, please try again"},
        RefusalCase{"StartUnderAWriteAll", true, FM_SerialSetting::kStart,
                    "Line busy : the parameter file is being sent, please wait until it ends"},
        RefusalCase{"CloseUnderAWriteAll", true, FM_SerialSetting::kClose,
                    "Line busy : the parameter file is being sent, please wait until it ends"}),
    [](const auto& info) { return std::string(info.param.name); });

// A read-back or a block read the parameter window waits for keeps the
// line until its reply is taken: a scan or the port opened anew would drop
// it, and the window would say "Please Wait" for good.
TEST_F(SerialSettingTest, AParameterReadInProgressIsNeitherDroppedByStopNorCutByStartOrClose) {
    start();
    pick(form(), 1, "9600");
    // Across all four read modes, no button changes the mode, stops polling, starts a scan or
    // touches the port. Start and Close show the read message, and Stop shows nothing.
    for (const std::uint8_t mode : {Mode_Ask_One, Mode_Wait_One, Mode_Ask_All, Mode_Wait_All}) {
        SCOPED_TRACE(static_cast<int>(mode));
        for (const int button : {FM_SerialSetting::kStart, FM_SerialSetting::kClose, FM_SerialSetting::kStop}) {
            SCOPED_TRACE(button);
            state().Read_Mode = mode;
            form().Label_Line_Busy().set_text("");
            click(button);
            EXPECT_EQ(state().Read_Mode, mode);
            EXPECT_TRUE(timer_read().Enabled());
            EXPECT_FALSE(form().Timer1.Enabled());
            EXPECT_TRUE(port->calls.empty());
            EXPECT_EQ(state().Comm_Set.Baud, "19200");
            EXPECT_EQ(form().Label_Line_Busy().text(),
                      button == FM_SerialSetting::kStop ? "" : "Line busy : the parameters are being read, please try again");
        }
    }
    // Once the reply is taken the line is free again.
    state().Read_Mode = Mode_Poll;
    // In Mode_Poll the line is free, so Close applies the 9600 picked earlier.
    click(FM_SerialSetting::kClose);
    EXPECT_EQ(state().Comm_Set.Baud, "9600");
}

TEST_F(SerialSettingTest, StopUnderAWriteLeavesTheLineToTheWriteEngine) {
    start();
    parameter_write_holds_the_line(true);
    state().Read_Mode = Mode_Ask_All;
    // With the write holding the line, Stop restarts neither the polling timer nor Mode_Poll.
    click(FM_SerialSetting::kStop);
    EXPECT_FALSE(timer_read().Enabled());
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
}

TEST_F(SerialSettingTest, ClosingTheWindowDuringAScanEndsItAsStopDoes) {
    start();
    click(FM_SerialSetting::kStart);
    form().Timer1.tick();
    state().Read_Mode = Mode_Wait_Pv;
    ASSERT_TRUE(form().Port_Service);

    // Unloading ends the scan as Stop does and clears Port_Service and Port_Items. A later stray
    // Timer1 tick then sends nothing.
    form().Unload();

    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(timer_read().Enabled());
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_FALSE(form().Port_Service);
    EXPECT_FALSE(form().Port_Items);
    const auto sent = port->sent.size();
    form().Timer1.tick();
    EXPECT_EQ(port->sent.size(), sent);
}

}  // namespace
}  // namespace corvane
