#include "link/line_owner.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/reply_wait.h"
#include "platform/form_timer.h"
#include "settings/fm_serial_setting.h"

#include <algorithm>
#include <chrono>

namespace corvane {

std::optional<LineJob> line_holder(const Program& program) {
    const auto& brevid = program.brevid();
    if (brevid.Timer_Write.Enabled()) return program.state.Write_All == 0 ? LineJob::Write : LineJob::WriteAll;
    if (program.serial_setting().Timer1.Enabled()) return LineJob::Scan;
    return std::nullopt;
}

std::optional<std::string> line_refusal(const Program& program, LineJob job) {
    const auto holder = line_holder(program);
    if (!holder) return std::nullopt;
    switch (*holder) {
    case LineJob::Write:
        // A new single write replaces one that has not been answered yet, as
        // Enter always has; anything else waits for the answer.
        if (job == LineJob::Write) return std::nullopt;
        return "Line busy : a parameter is being written, please try again";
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
