#include "parameters/fm_parameter.h"

namespace corvane {

FM_Parameter::FM_Parameter(Program& program) : program_(program) {}

TextBox& FM_Parameter::Text_Para(int reg) {
    auto& box = text_boxes_[reg];
    if (!box) box = std::make_unique<TextBox>();
    return *box;
}

int FM_Parameter::Combo_Para_ListIndex(int reg) const {
    const auto found = list_positions_.find(reg);
    return found == list_positions_.end() ? -1 : found->second;
}

void FM_Parameter::set_Combo_Para_ListIndex(int reg, int position) { list_positions_[reg] = position; }

}  // namespace corvane
