/*
 * Sets up the serial settings window and brings it back to its design on each load. The
 * constructor connects Timer1's ticks to Timer1_Timer. Each control accessor loads the window
 * before handing back the model it names. Form_Load resets everything to design, reads settings
 * record 1 into Comm_Set, and copies it into the combos and the Old copies. It then sets Start and
 * Stop by whether the port is open and fills the lists. Form_Unload ends a running scan and lets
 * the port query go.
 */
#include "settings/fm_serial_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"
#include "settings/auto_scan.h"

namespace corvane {
namespace {

// The Auto Scan timer's interval; the constructor gives it, and each load puts it back.
constexpr int kScanInterval = 25;
constexpr const char* kComboDesignText = FM_SerialSetting::ControlModels::kComboDesignText;

// Bounds-checked access to a control array. With five buttons, Command1(5) or Command1(-1) throws
// subscript_error instead of reaching outside the array.
template <std::size_t N, class Control>
Control& element(std::array<Control, N>& controls, int index) {
    if (index < 0 || index >= static_cast<int>(N)) throw subscript_error();
    return controls[static_cast<std::size_t>(index)];
}

}  // namespace

FM_SerialSetting::FM_SerialSetting(Program& program)
    : Timer1(program.clock(), kScanInterval),
      program_(program),
      port_devices_(std::make_unique<SystemSerialDevices>()) {
    Timer1.on_tick([this] { Timer1_Timer(); });
}

FM_SerialSetting::~FM_SerialSetting() = default;

CommandButton& FM_SerialSetting::Command1(int index) {
    ensure_loaded();
    return element(models_.buttons, index);
}

ListView& FM_SerialSetting::ListView1(int index) {
    ensure_loaded();
    return element(models_.lists, index);
}

OptionButton& FM_SerialSetting::Option1(int index) {
    ensure_loaded();
    return element(models_.options, index);
}

ComboBox& FM_SerialSetting::Combo_Control_Port() { ensure_loaded(); return models_.port; }
ComboBox& FM_SerialSetting::Combo_Control_Baud() { ensure_loaded(); return models_.baud; }
ComboBox& FM_SerialSetting::Combo_Control_Stop() { ensure_loaded(); return models_.stop; }
ComboBox& FM_SerialSetting::Combo_Control_Data() { ensure_loaded(); return models_.data; }
ComboBox& FM_SerialSetting::Combo_Control_Party() { ensure_loaded(); return models_.party; }
ProgressBar& FM_SerialSetting::ProgressBar1() { ensure_loaded(); return models_.progress; }
TextBox& FM_SerialSetting::Label2() { ensure_loaded(); return models_.label2; }
TextBox& FM_SerialSetting::Label_Line_Busy() { ensure_loaded(); return models_.line_busy; }

// Thirty-three items: "COM1" to "COM32", then "CLOSE" last.
std::vector<std::string> FM_SerialSetting::ControlModels::port_items() {
    std::vector<std::string> items;
    for (int n = 1; n <= 32; ++n) items.push_back("COM" + std::to_string(n));
    items.push_back("CLOSE");
    return items;
}

// A window loaded again starts from its design, as a new instance would;
// the view stays connected to the same models.
void FM_SerialSetting::restore_design() {
    // The timer goes off first, so no tick of a scan from before the reload runs against the
    // controls being reset.
    Timer1.set_Enabled(false);
    Timer1.set_Interval(kScanInterval);
    for (ComboBox* combo : {&models_.port, &models_.baud, &models_.stop, &models_.data, &models_.party})
        combo->set_text(kComboDesignText);
    // Indexed by Button: only Search and Start start enabled, as in ControlModels.
    const bool design_enabled[] = {true, false, false, true, false};
    for (std::size_t i = 0; i < models_.buttons.size(); ++i) models_.buttons[i].set_enabled(design_enabled[i]);
    for (ListView& list : models_.lists) {
        list.clear_rows();
        list.clear_columns();
    }
    models_.options[kContinuous].set_Value(true);
    models_.options[kRewrite].set_Value(false);
    for (OptionButton& option : models_.options) option.set_enabled(false);
    models_.progress.set_range(0, 1019);
    models_.progress.set_Value(0);
    models_.label2.set_text("0 %");
    models_.line_busy.set_text("");
    Old_Port.clear();
    Old_Baud.clear();
    Old_Stop.clear();
    Old_Data.clear();
    Old_Party.clear();
    // No scan runs after a load, so the step counter and the saved rate both start empty.
    Scan_Step = 0;
    rate_before_scan.reset();
}

void FM_SerialSetting::Form_Load() {
    auto& comm = program_.state.Comm_Set;
    // Each trapped step reports its error in panel 2 of the main window's status bar, tagged with
    // this procedure's name.
    const StepTrap trap([this](const VbError& error) {
        program_.brevid().StatusBar1.set_panel(2, error_text("At FM_SerialSetting_Load", error));
    });

    restore_design();
    trap([&] { load_settings_record(program_.folder(), 1, program_.state); });
    // The combos and the Old copies are filled after the read, so "Cancel" and Check_Setting start
    // from the values just loaded.
    models_.port.set_text(comm.Port);
    models_.baud.set_text(comm.Baud);
    models_.stop.set_text(comm.Stop);
    models_.data.set_text(comm.Data);
    models_.party.set_text(comm.Party);
    Old_Port = comm.Port;
    Old_Baud = comm.Baud;
    Old_Stop = comm.Stop;
    Old_Data = comm.Data;
    Old_Party = comm.Party;
    trap([&] {
        // The Auto Scan needs the line: without an open port it cannot start.
        const bool open = program_.MSComm().PortOpen();
        // A closed port stops any scan timer; Start and Stop are both enabled or both disabled,
        // following the port.
        if (!open) Timer1.set_Enabled(false);
        models_.buttons[kStart].set_enabled(open);
        models_.buttons[kStop].set_enabled(open);
    });
    trap([&] { Init_ListView(); });
    trap([&] { Read_ComPort_Control(); });
}

void FM_SerialSetting::Form_Unload() {
    // A scan ends with the window as "Stop" ends it: the line goes back to
    // its rate and to the polling. Everything runs on one thread, so this is
    // always between two ticks: no request is cut in half.
    if (Timer1.Enabled()) end_scan(program_);
    // The timer goes off even when no scan was running. Port_Items is released before
    // Port_Service, the service it came from.
    Timer1.set_Enabled(false);
    Port_Items.reset();
    Port_Service.reset();
}

}  // namespace corvane
