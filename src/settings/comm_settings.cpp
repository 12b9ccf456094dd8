// The line settings of the serial settings window: the combos hold what is
// being edited, Comm_Set what is in force, the old copies what "Cancel"
// puts back.
#include "settings/fm_serial_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/serial_link.h"
#include "link/settings_file.h"
#include "platform/trim_blanks.h"
#include "platform/vb_error.h"
#include "settings/port_open_failure.h"

namespace corvane {
namespace {

void set_fields(Comm_Record& comm, const std::string& port, const std::string& baud, const std::string& stop,
                const std::string& data, const std::string& party) {
    comm.Port = port;
    comm.Baud = baud;
    comm.Stop = stop;
    comm.Data = data;
    comm.Party = party;
}

}  // namespace

void FM_SerialSetting::Apply_Setting() {
    auto& comm = program_.state.Comm_Set;
    auto& port = program_.MSComm();
    auto take_combos = [&] {
        set_fields(comm, models_.port.text(), models_.baud.text(), models_.stop.text(), models_.data.text(), models_.party.text());
    };
    auto keep_as_old = [&] {
        Old_Port = models_.port.text();
        Old_Baud = models_.baud.text();
        Old_Stop = models_.stop.text();
        Old_Data = models_.data.text();
        Old_Party = models_.party.text();
    };
    auto save = [&] { save_settings_record(program_.folder(), 1, program_.state); };
    // Nothing gets out of here: a failing step falls back to "CLOSE", saved,
    // and the apply goes on with its next step.
    auto fall_back = [&] {
        models_.port.set_text("CLOSE");
        take_combos();
        keep_as_old();
        try {
            save();
        } catch (const VbError&) {
            // The file keeps what it had; the status text below still tells
            // the user the port is not open.
        }
        program_.brevid().StatusBar1.set_panel(2, "Serial port is not open !");
    };
    auto step = [&](auto&& action) {
        try {
            action();
        } catch (const VbError&) {
            fall_back();
        }
    };

    take_combos();
    keep_as_old();
    if (comm.Port != "CLOSE") {
        // The fall-back sets the port to "CLOSE": name it while it is still known.
        const std::string port_name(trim_blanks(comm.Port));
        if (const auto refused = open_port_steps(port, comm, fall_back)) show_open_failure(port_name, *refused);
    } else {
        step([&] {
            if (port.PortOpen()) port.set_PortOpen(false);
        });
    }
    step(save);
}

void FM_SerialSetting::show_open_failure(std::string_view port, const VbError& refusal) {
    Label_Line_Busy().set_text(port_open_failure_text(port, refusal));
}

void FM_SerialSetting::Cancel_Setting() {
    set_fields(program_.state.Comm_Set, Old_Port, Old_Baud, Old_Stop, Old_Data, Old_Party);
    models_.port.set_text(Old_Port);
    models_.baud.set_text(Old_Baud);
    models_.stop.set_text(Old_Stop);
    models_.data.set_text(Old_Data);
    models_.party.set_text(Old_Party);
}

void FM_SerialSetting::follow_line_rate(const std::string& baud) {
    Combo_Control_Baud().set_text(baud);
    Old_Baud = baud;
}

void FM_SerialSetting::run_line_at(const std::string& baud) {
    auto& comm = program_.state.Comm_Set;
    if (models_.baud.text() == comm.Baud) models_.baud.set_text(baud);
    // "Cancel" keeps the rate the line runs at.
    Old_Baud = baud;
    comm.Baud = baud;
    // A port that does not open again falls back to "CLOSE" as at any opening.
    Open_ComPort(program_);
}

void FM_SerialSetting::follow_port_closed() {
    Combo_Control_Port().set_text("CLOSE");
    Old_Port = "CLOSE";
}

void FM_SerialSetting::Check_Setting() {
    const auto& comm = program_.state.Comm_Set;
    const bool same = models_.port.text() == comm.Port && models_.baud.text() == comm.Baud && models_.stop.text() == comm.Stop &&
                      models_.data.text() == comm.Data && models_.party.text() == comm.Party;
    models_.buttons[kClose].set_enabled(!same);
    models_.buttons[kCancel].set_enabled(!same);
}

// A pick refreshes that one field of what "Cancel" restores with the value
// in force now, which other parts may have changed since the load.
void FM_SerialSetting::Combo_Control_Port_Click() {
    Old_Port = program_.state.Comm_Set.Port;
    Check_Setting();
}

void FM_SerialSetting::Combo_Control_Baud_Click() {
    Old_Baud = program_.state.Comm_Set.Baud;
    Check_Setting();
}

void FM_SerialSetting::Combo_Control_Stop_Click() {
    Old_Stop = program_.state.Comm_Set.Stop;
    Check_Setting();
}

void FM_SerialSetting::Combo_Control_Data_Click() {
    Old_Data = program_.state.Comm_Set.Data;
    Check_Setting();
}

void FM_SerialSetting::Combo_Control_Party_Click() {
    Old_Party = program_.state.Comm_Set.Party;
    Check_Setting();
}

}  // namespace corvane
