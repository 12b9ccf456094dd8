#include "panel/monitor_boxes.h"

#include "parameters/catalogue.h"
#include "platform/vb_error.h"

namespace corvane {

MonitorBoxes::MonitorBoxes() {
    // The two A/D boxes start at 65536, a value no 16-bit reading can have.
    for (const MonitorEntry& entry : monitor_entries())
        boxes_[entry.reg] = std::make_unique<TextBox>(std::string(entry.design_text));
}

TextBox& MonitorBoxes::Text_Para(int reg) {
    const auto found = boxes_.find(reg);
    if (found == boxes_.end()) throw subscript_error();
    return *found->second;
}

}  // namespace corvane
