#include "settings/fm_serial_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"

namespace corvane {
namespace {

std::vector<std::string> port_items() {
    std::vector<std::string> items;
    for (int n = 1; n <= 32; ++n) items.push_back("COM" + std::to_string(n));
    items.push_back("CLOSE");
    return items;
}

}  // namespace

FM_SerialSetting::FM_SerialSetting(Program& program)
    : Timer1(program.clock(), 25),
      program_(program),
      port_(port_items(), "Combo_Set"),
      baud_({"2400", "4800", "9600", "19200", "38400", "57600"}, "Combo_Set"),
      stop_({"1", "2"}, "Combo_Set"),
      data_({"7", "8"}, "Combo_Set"),
      party_({"Even", "Mark", "None", "Odd", "Space"}, "Combo_Set"),
      buttons_{CommandButton("Search", true), CommandButton("Close", false), CommandButton("Cancel", false),
               CommandButton("Start", true), CommandButton("Stop", false)} {}

CommandButton& FM_SerialSetting::Command1(int index) {
    ensure_loaded();
    if (index < 0 || index >= static_cast<int>(buttons_.size())) throw subscript_error();
    return buttons_[static_cast<std::size_t>(index)];
}

ComboBox& FM_SerialSetting::Combo_Control_Port() { ensure_loaded(); return port_; }
ComboBox& FM_SerialSetting::Combo_Control_Baud() { ensure_loaded(); return baud_; }
ComboBox& FM_SerialSetting::Combo_Control_Stop() { ensure_loaded(); return stop_; }
ComboBox& FM_SerialSetting::Combo_Control_Data() { ensure_loaded(); return data_; }
ComboBox& FM_SerialSetting::Combo_Control_Party() { ensure_loaded(); return party_; }

void FM_SerialSetting::Form_Load() {
    auto& comm = program_.state.Comm_Set;
    const StepTrap trap([this](const VbError& error) {
        program_.brevid().StatusBar1.set_panel(2, error_text("At FM_SerialSetting_Load", error));
    });

    trap([&] { load_settings_record(program_.folder(), 1, program_.state); });
    port_.set_text(comm.Port);
    baud_.set_text(comm.Baud);
    stop_.set_text(comm.Stop);
    data_.set_text(comm.Data);
    party_.set_text(comm.Party);
    Old_Port = comm.Port;
    Old_Baud = comm.Baud;
    Old_Stop = comm.Stop;
    Old_Data = comm.Data;
    Old_Party = comm.Party;
    trap([&] {
        // The Auto Scan needs the line: without an open port it cannot start.
        const bool open = program_.MSComm().PortOpen();
        if (!open) Timer1.set_Enabled(false);
        buttons_[3].set_enabled(open);
        buttons_[4].set_enabled(open);
    });
    // The scan list and the port list join this load with the window itself.
}

}  // namespace corvane
