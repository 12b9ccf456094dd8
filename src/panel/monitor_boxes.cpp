#include "panel/monitor_boxes.h"

#include "platform/vb_error.h"

#include <algorithm>

namespace corvane {
namespace {

std::ptrdiff_t position_of(int reg) {
    const auto found = std::find(MonitorBoxes::kRegisters.begin(), MonitorBoxes::kRegisters.end(), reg);
    return found == MonitorBoxes::kRegisters.end() ? -1 : found - MonitorBoxes::kRegisters.begin();
}

}  // namespace

MonitorBoxes::MonitorBoxes() {
    for (std::size_t i = 0; i < kRegisters.size(); ++i) {
        // The two A/D boxes start at a value no 16-bit signed reading can have.
        const bool ad_box = kRegisters[i] >= 4124;
        boxes_[i] = std::make_unique<TextBox>(ad_box ? "65536" : "0");
    }
}

bool MonitorBoxes::has_box(int reg) { return position_of(reg) >= 0; }

TextBox& MonitorBoxes::Text_Para(int reg) {
    const auto at = position_of(reg);
    if (at < 0) throw subscript_error();
    return *boxes_[static_cast<std::size_t>(at)];
}

}  // namespace corvane
