#include "parameters/fm_parameter.h"

#include "console/program.h"
#include "parameters/catalogue.h"

namespace corvane {

FM_Parameter::FM_Parameter(Program& program)
    : program_(program),
      buttons_{CommandButton("Read All Parameters"), CommandButton("Open File"), CommandButton("Save File")} {}

TextBox& FM_Parameter::Text_Para(int reg) {
    auto& box = text_boxes_[reg];
    if (!box) box = std::make_unique<TextBox>();
    return *box;
}

DropDownList& FM_Parameter::Combo_Para(int reg) {
    auto& list = lists_[reg];
    if (!list) {
        std::vector<std::string> items;
        if (const auto* entry = find_parameter(reg); entry && entry->list)
            items.assign(entry->list->items.begin(), entry->list->items.end());
        list = std::make_unique<DropDownList>(std::move(items));
    }
    return *list;
}

std::string_view FM_Parameter::Label_Para(int reg) const {
    if (const auto* entry = find_parameter(reg)) return entry->caption;
    if (const auto* entry = find_monitor(reg)) return entry->caption;
    return {};
}

CommandButton& FM_Parameter::Command_None(int index) { return buttons_.at(static_cast<std::size_t>(index)); }

void FM_Parameter::set_Height(int twips) {
    if (height_ == twips) return;
    height_ = twips;
    emit height_changed();
}

void FM_Parameter::set_Tab(int tab) {
    if (tab_ == tab) return;
    tab_ = tab;
    emit tab_changed();
}

void FM_Parameter::Command_None_Click(int) {}
void FM_Parameter::Text_Para_KeyDown(int, int, int) {}
void FM_Parameter::Combo_Para_KeyDown(int, int, int) {}
void FM_Parameter::Form_Load() {}
void FM_Parameter::Form_Unload() {}

}  // namespace corvane
