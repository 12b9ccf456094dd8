#pragma once

#include "link/shared_state.h"
#include "platform/comm_port.h"
#include "platform/dialogs.h"
#include "platform/wall_clock.h"
#include "platform/form_timer.h"
#include "platform/monotonic_clock.h"
#include "platform/program_folder.h"
#include "platform/screen_size.h"

#include <memory>
#include <string>

namespace corvane {

class FM_Brevid;
class FM_SerialSetting;
class FM_Parameter;
class FM_Start;
class FM_TableSetting;
class About;

// Everything that lives from program start to end: the shared variables, the
// program folder, the serial port control and the one instance of every form.
// A form or procedure that writes into another window, or drives another
// window's timer, reaches that window through here by its name.
class Program {
public:
    Program(ProgramFolder folder, std::unique_ptr<CommPort> port, TimerClock clock);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Module1 state;

    const ProgramFolder& folder() const { return folder_; }
    TimerClock clock() const { return clock_; }
    CommPort& MSComm() { return *port_; }

    Dialogs& dialogs() { return *dialogs_; }
    void set_dialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }
    const Screen& screen() const { return *screen_; }
    void set_screen(std::unique_ptr<Screen> screen) { screen_ = std::move(screen); }
    const WallClock& wall_clock() const { return *wall_clock_; }
    void set_wall_clock(std::unique_ptr<WallClock> clock) { wall_clock_ = std::move(clock); }
    const MonotonicClock& monotonic_clock() const { return *monotonic_clock_; }
    void set_monotonic_clock(std::unique_ptr<MonotonicClock> clock) { monotonic_clock_ = std::move(clock); }
    // The regional decimal separator numbers with decimals are shown with;
    // the system's at start.
    const std::string& decimal_separator() const { return decimal_separator_; }
    void set_decimal_separator(std::string separator) { decimal_separator_ = std::move(separator); }

    FM_Start& start() { return *start_; }
    FM_Brevid& brevid() { return *brevid_; }
    const FM_Brevid& brevid() const { return *brevid_; }
    FM_SerialSetting& serial_setting() { return *serial_setting_; }
    const FM_SerialSetting& serial_setting() const { return *serial_setting_; }
    FM_Parameter& parameter() { return *parameter_; }
    const FM_Parameter& parameter() const { return *parameter_; }
    FM_TableSetting& table_setting() { return *table_setting_; }
    const FM_TableSetting& table_setting() const { return *table_setting_; }
    About& about() { return *about_; }
    const About& about() const { return *about_; }

private:
    ProgramFolder folder_;
    TimerClock clock_;
    std::unique_ptr<CommPort> port_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<WallClock> wall_clock_;
    std::unique_ptr<MonotonicClock> monotonic_clock_;
    std::string decimal_separator_;
    std::unique_ptr<FM_Start> start_;
    std::unique_ptr<FM_Brevid> brevid_;
    std::unique_ptr<FM_SerialSetting> serial_setting_;
    std::unique_ptr<FM_Parameter> parameter_;
    std::unique_ptr<FM_TableSetting> table_setting_;
    std::unique_ptr<About> about_;
};

}  // namespace corvane
