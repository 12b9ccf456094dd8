/*
 * Runs the main window's start and end. Load reads every settings record, runs Default_Setting,
 * writes every record back, resets the slot selection, fills the tables and opens the port, then
 * starts polling unless the port is set to CLOSE. Unload closes the other windows and the port,
 * then saves only record 7 with the decimal-point codes. Each step that can fail goes through a
 * StepTrap, whose handler writes a VbError into the status bar's second panel.
 */
#include "console/fm_brevid.h"

#include "console/program.h"
#include "console/secondary_windows.h"
#include "link/read_engine.h"
#include "link/serial_link.h"
#include "link/settings_file.h"
#include "link/write_engine.h"
#include "link/slot_tables.h"
#include "platform/record_file.h"
#include "platform/step_trap.h"

#include <optional>
#include <string>

namespace corvane {
namespace {

// A record access on a settings file that never opened.
VbError file_not_open() { return {52, "Bad file name or number"}; }

}  // namespace

FM_Brevid::FM_Brevid(Program& program)
    : Timer_Read(program.clock(), 100), Timer_Write(program.clock(), 100), program_(program) {
    Timer_Read.on_tick([this] { Timer_Read_Timer(); });
    Timer_Write.on_tick([this] { Timer_Write_Timer(); });
}

void FM_Brevid::Form_Load() {
    auto& state = program_.state;
    const StepTrap trap([this](const VbError& error) {
        StatusBar1.set_panel(2, error_text("At FM_Tarsel_Load", error));
    });

    std::optional<RecordFile> settings;
    trap([&] { settings.emplace(settings_path(program_.folder())); });
    for (int n = 1; n <= kSettingsRecordCount; ++n) {
        trap([&] {
            // When the file failed to open, each record step raises error 52 of its own.
            if (!settings) throw file_not_open();
            read_settings_record(*settings, n, state);
        });
    }
    trap([&] { Default_Setting(state); });
    // Written back even when nothing changed, so that the file is complete after every start.
    for (int n = 1; n <= kSettingsRecordCount; ++n) {
        trap([&] {
            if (!settings) throw file_not_open();
            write_settings_record(*settings, n, state);
        });
    }
    // The file object is dropped here, before the port is opened, and not at the end of the
    // function.
    settings.reset();

    state.Sel_Slot = kNoSlot;
    state.Poll_Slot = 0;
    trap([&] { Setting_To_Table(state); });
    trap([&] { Open_ComPort(program_); });

    if (program_.MSComm().PortOpen()) {
        StatusBar1.set_panel(2, "");
        state.Read_Mode = Mode_Poll;
        Timer_Read.set_Enabled(true);
    } else if (state.Comm_Set.Port == "CLOSE") {
        StatusBar1.set_panel(2, "Serial port is close !");
    } else {
        // Polling starts even though the port did not open; only the CLOSE setting leaves the read
        // timer off.
        StatusBar1.set_panel(2, "Serial port is not open !");
        state.Read_Mode = Mode_Poll;
        Timer_Read.set_Enabled(true);
    }
}

void FM_Brevid::Form_Unload() {
    auto& state = program_.state;
    auto& port = program_.MSComm();
    const StepTrap trap([this](const VbError& error) {
        StatusBar1.set_panel(2, error_text("At FM_Tarsel_Unload", error));
    });

    trap([&] { unload_secondary_windows(program_); });
    trap([&] {
        if (port.PortOpen()) port.set_PortOpen(false);
    });
    std::optional<RecordFile> settings;
    trap([&] { settings.emplace(settings_path(program_.folder())); });
    // Record 7 takes the codes as decimal text, refreshed here from Dp_Code.
    for (int k = 0; k < kSlotCount; ++k) state.Dp_Code_Text[k] = std::to_string(state.Dp_Code[k]);
    trap([&] {
        if (!settings) throw file_not_open();
        write_settings_record(*settings, 7, state);
    });
}

void FM_Brevid::Timer_Read_Timer() { run_read_tick(program_); }

void FM_Brevid::Timer_Write_Timer() { run_write_tick(program_); }

TilePicture& FM_Brevid::Pic_Control(int index) {
    if (index < 0 || index >= kSlotCount) throw no_such_control(index);
    return tiles_[static_cast<std::size_t>(index)];
}

}  // namespace corvane
