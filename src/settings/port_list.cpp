// The frame "Available ComPort": the serial ports present, from the
// platform's port query, and a click that takes a row's port into the
// port combo.
#include "settings/port_list.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "settings/fm_serial_setting.h"
#include "platform/step_trap.h"

namespace corvane {

std::optional<PortListRow> split_port_name(std::string_view name) {
    const std::size_t at = name.find("COM");
    if (at == std::string_view::npos) return std::nullopt;
    // 1-based: p is where "COM" starts, L the length.
    const std::size_t p = at + 1;
    const std::size_t length = name.size();
    PortListRow row;
    row.name = std::string(name.substr(0, p > 3 ? p - 3 : 0));
    row.number = std::string(name.substr(at, length - p));
    return row;
}

void FM_SerialSetting::Read_ComPort_Control() {
    const StepTrap trap([this](const VbError& error) {
        program_.brevid().StatusBar1.set_panel(2, error_text("At Read_ComPort_Control()", error));
    });
    ListView& list = models_.lists[kPortList];

    trap([&] { Port_Service = std::make_unique<PortQuery>(program_.folder(), *port_devices_); });
    trap([&] {
        Port_Items.reset();
        Port_Items = Port_Service->ExecQuery();
    });
    list.clear_columns();
    list.add_column("Name", 2500);
    list.add_column("Number", 1500);
    list.clear_rows();
    if (!Port_Items) return;

    int count = 0;
    for (const PortQueryItem& item : *Port_Items) {
        trap([&] {
            if (item.failure) throw *item.failure;
            if (item.path.empty()) return;
            const auto row = split_port_name(item.name);
            if (!row) return;
            ++count;
            list.add_row(count, row->name);
            list.set_cell(count, 1, row->number);
        });
    }
}

void FM_SerialSetting::ListView1_Click(int index) {
    if (index != kPortList) return;
    const ListView& list = models_.lists[kPortList];
    // A click on an empty list, or beside the rows, has no port to take.
    const int row = list.selected_row();
    if (row < 1 || row > list.row_count()) return;
    models_.port.set_text(list.cell(row, 1));
    Check_Setting();
}

}  // namespace corvane
