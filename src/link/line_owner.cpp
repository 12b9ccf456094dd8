#include "link/line_owner.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "settings/fm_serial_setting.h"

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

}  // namespace corvane
