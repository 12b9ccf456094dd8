// The five buttons of the serial settings window. Whatever they do to the
// line asks line_owner first, so that the scan, a parameter write and the
// polling never have requests out at the same time.
#include "settings/fm_serial_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "settings/auto_scan.h"

namespace corvane {

void FM_SerialSetting::Command1_Click(int index) {
    // A refusal shown earlier is old news once the user acts again.
    models_.line_busy.set_text("");
    switch (index) {
    case kSearch: Read_ComPort_Control(); break;
    case kClose: close_clicked(); break;
    case kCancel:
        models_.buttons[kClose].set_enabled(false);
        models_.buttons[kCancel].set_enabled(false);
        Cancel_Setting();
        break;
    case kStart: start_scan(); break;
    case kStop: stop_scan(); break;
    default: break;
    }
}

// "Close" applies the settings; the window stays.
void FM_SerialSetting::close_clicked() {
    auto& state = program_.state;
    auto& timer_read = program_.brevid().Timer_Read;
    auto& main_bar = program_.brevid().StatusBar1;

    // The scan's requests and the polling that "Close" restarts must not mix
    // on the line: a running scan ends here, between two of its ticks.
    if (Timer1.Enabled()) end_scan(program_);
    // Opening the port anew under a parameter write would cut its reply off.
    if (const auto refusal = line_refusal(program_, LineJob::LineSettings)) {
        models_.line_busy.set_text(*refusal);
        return;
    }

    models_.buttons[kClose].set_enabled(false);
    models_.buttons[kCancel].set_enabled(false);
    Apply_Setting();
    if (program_.MSComm().PortOpen()) {
        models_.buttons[kStart].set_enabled(true);
        models_.buttons[kStop].set_enabled(true);
        state.Read_Mode = Mode_Poll;
        timer_read.set_Enabled(true);
        return;
    }
    models_.buttons[kStart].set_enabled(false);
    models_.buttons[kStop].set_enabled(false);
    if (state.Comm_Set.Port != "CLOSE") {
        main_bar.set_panel(2, "Serial port is not open !");
        state.Read_Mode = Mode_Poll;
        timer_read.set_Enabled(true);
    } else {
        main_bar.set_panel(2, "Serial port is close !");
        timer_read.set_Enabled(false);
    }
}

void FM_SerialSetting::start_scan() {
    if (!program_.MSComm().PortOpen()) return;
    auto& timer_read = program_.brevid().Timer_Read;
    if (Timer1.Enabled()) {
        halt_scan(program_, ScanEnd::NothingFound);
        take_line(program_, timer_read);
        return;
    }
    if (const auto refusal = line_refusal(program_, LineJob::Scan)) {
        models_.line_busy.set_text(*refusal);
        return;
    }
    timer_read.set_Enabled(false);
    Init_ListView();
    models_.buttons[kStart].set_enabled(false);
    models_.buttons[kStop].set_enabled(true);
    Scan_Step = 0;
    rate_before_scan = program_.state.Comm_Set.Baud;
    program_.state.Write_Request = true;
    Timer1.set_Interval(25);
    // The first probe must not go out while the last poll's reply may still
    // come: it would pass for the probe's answer.
    take_line(program_, Timer1);
}

// "Stop" also resumes the polling when no scan runs; under a parameter
// write it leaves that to the write engine, which hands the line back
// itself when it is done.
void FM_SerialSetting::stop_scan() {
    if (!program_.MSComm().PortOpen()) return;
    end_scan(program_);
}

}  // namespace corvane
