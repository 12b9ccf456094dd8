#pragma once

#include "console/fm_brevid.h"
#include "console/program.h"
#include "platform/record_file.h"
#include "settings/fm_serial_setting.h"
#include "support/fake_comm_port.h"
#include "support/scripted_serial_devices.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {

// The program started on a fake port with `record1` as its line settings,
// the main window polling, and the serial settings window opened; no
// serial device is present unless a test says so.
class SerialSettingTest : public testing::Test {
protected:
    void start(const RecordTexts& record1 = {"COM1", "19200", "2", "8", "None"}) {
        RecordFile(settings_path()).write(1, record1);
        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        form().set_port_devices(std::make_unique<ScriptedSerialDevices>());
        program->brevid().Show();
        form().Show();
        port->calls.clear();
    }

    std::filesystem::path settings_path() const { return temp.path() / "User Setting.ini"; }
    RecordTexts record1() const { return RecordFile(settings_path()).read(1, 5); }

    FM_SerialSetting& form() { return program->serial_setting(); }
    Module1& state() { return program->state; }
    FormTimer& timer_read() { return program->brevid().Timer_Read; }
    const std::string& panel2() { return program->brevid().StatusBar1.panel(2); }
    bool enabled(int button) { return form().Command1(button).enabled(); }
    void click(int button) { form().Command1_Click(button); }
    ListView& scan_list() { return form().ListView1(FM_SerialSetting::kScanList); }

    // A parameter write (`all`: the sending of a parameter file) has the line.
    void parameter_write_holds_the_line(bool all) {
        state().Write_All = all ? 1 : 0;
        timer_read().set_Enabled(false);
        program->brevid().Timer_Write.set_Enabled(true);
    }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    std::unique_ptr<Program> program;
};

}  // namespace corvane
