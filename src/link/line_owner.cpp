#include "link/line_owner.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/reply_wait.h"
#include "parameters/fm_parameter.h"
#include "platform/form_timer.h"
#include "settings/fm_serial_setting.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace corvane {

std::optional<LineJob> line_holder(const Program& program) {
    const auto& brevid = program.brevid();
    if (brevid.Timer_Write.Enabled()) return program.state.Write_All == 0 ? LineJob::Write : LineJob::WriteAll;
    if (program.serial_setting().Timer1.Enabled()) return LineJob::Scan;
    return std::nullopt;
}

namespace {

// A single write is in progress from its Enter until its read-back has been
// taken: while it waits to go out, for its answer, and while its read-back
// is due or awaited. Only a running read engine ever takes a read-back; it
// drops one it cannot send (a lost port, a closed window) on its own.
bool single_write_in_progress(const Program& program) {
    const auto& brevid = program.brevid();
    const auto& state = program.state;
    if (brevid.Timer_Write.Enabled()) return state.Write_All == 0;
    return brevid.Timer_Read.Enabled() && (state.Read_Mode == Mode_Ask_One || state.Read_Mode == Mode_Wait_One);
}

// A download that did not land whole is over once its closing block read
// has said so: a write or another download before it would leave that unsaid.
bool download_report_due(const Program& program) {
    const auto& state = program.state;
    if (!program.brevid().Timer_Read.Enabled()) return false;
    return (state.Read_Mode == Mode_Ask_All && state.download_report) ||
           (state.Read_Mode == Mode_Wait_All && state.parameter_read.download_report);
}

// A parameter read that the read engine has yet to send or whose reply it
// awaits (a read-back, a block read) is the parameter window's until its
// reply is taken: a scan, or the port opened anew, would drop it and leave
// the window saying "Please Wait" for good.
bool parameter_read_in_progress(const Program& program) {
    if (!program.brevid().Timer_Read.Enabled()) return false;
    switch (program.state.Read_Mode) {
    case Mode_Ask_One:
    case Mode_Ask_All:
    case Mode_Wait_One:
    case Mode_Wait_All: return true;
    default: return false;
    }
}

}  // namespace

std::optional<std::string> line_refusal(const Program& program, LineJob job) {
    // Each Enter gets its own answer and read-back: a second one while the
    // first is on its way would leave one of the two unseen.
    if (job == LineJob::Write && single_write_in_progress(program))
        return "Line busy : " + std::string(program.parameter().Label_Para(program.state.write_job.index)) +
               " is still being written , nothing was written";
    if ((job == LineJob::Write || job == LineJob::WriteAll) && download_report_due(program))
        return std::string("Line busy : Open File is reading the parameters back , ") +
               (job == LineJob::Write ? "nothing was written" : "nothing was sent");
    if ((job == LineJob::Scan || job == LineJob::LineSettings) && parameter_read_in_progress(program))
        return "Line busy : the parameters are being read, please try again";
    const auto holder = line_holder(program);
    if (!holder) return std::nullopt;
    switch (*holder) {
    case LineJob::Write: return "Line busy : a parameter is being written, please try again";
    case LineJob::WriteAll: return "Line busy : the parameter file is being sent, please wait until it ends";
    case LineJob::Scan: return "Line busy : Auto Scan is running, stop it first";
    case LineJob::ReadParameters:
    case LineJob::LineSettings: break;
    }
    return std::nullopt;
}

void note_request_sent(Program& program, const RequestFrame& request) {
    program.state.line_quiet_at = program.monotonic_clock().now() +
                                  std::chrono::milliseconds(line_wait_ms(request, program.state.Comm_Set.Baud));
}

void take_line(Program& program, FormTimer& timer) {
    const auto quiet_in = std::chrono::ceil<std::chrono::milliseconds>(program.state.line_quiet_at -
                                                                       program.monotonic_clock().now());
    timer.restart_after(static_cast<int>(std::max<std::chrono::milliseconds::rep>(quiet_in.count(), 0)));
}

}  // namespace corvane
