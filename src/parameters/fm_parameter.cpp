#include "parameters/fm_parameter.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"

#include <string>
#include <vector>

namespace corvane {

FM_Parameter::FM_Parameter(Program& program)
    : program_(program),
      buttons_{CommandButton("Read All Parameters"), CommandButton("Open File"), CommandButton("Save File")} {
    for (const auto& entry : parameters()) {
        if (entry.is_list()) {
            lists_[entry.reg] = std::make_unique<DropDownList>(
                std::vector<std::string>(entry.list->items.begin(), entry.list->items.end()));
        } else {
            text_boxes_[entry.reg] = std::make_unique<TextBox>(std::string(entry.design_text));
        }
    }
    for (const auto& entry : monitor_entries())
        text_boxes_[entry.reg] = std::make_unique<TextBox>(std::string(entry.design_text));
}

TextBox& FM_Parameter::Text_Para(int reg) {
    const auto found = text_boxes_.find(reg);
    if (found == text_boxes_.end()) throw no_such_control(reg);
    return *found->second;
}

DropDownList& FM_Parameter::Combo_Para(int reg) {
    const auto found = lists_.find(reg);
    if (found == lists_.end()) throw no_such_control(reg);
    return *found->second;
}

std::string_view FM_Parameter::Label_Para(int reg) const {
    if (const auto* entry = find_parameter(reg)) return entry->caption;
    if (const auto* entry = find_monitor(reg)) return entry->caption;
    throw no_such_control(reg);
}

void FM_Parameter::show_read_text(int reg, std::string text) {
    TextBox& box = Text_Para(reg);
    if (!box.user_changed()) box.set_text(std::move(text));
}

void FM_Parameter::show_read_item(int reg, int index) {
    DropDownList& list = Combo_Para(reg);
    if (!list.user_changed()) list.set_ListIndex(index);
}

void FM_Parameter::forget_user_change(int reg) {
    if (const auto list = lists_.find(reg); list != lists_.end()) list->second->forget_user_change();
    if (const auto box = text_boxes_.find(reg); box != text_boxes_.end()) box->second->forget_user_change();
}

void FM_Parameter::forget_user_changes() {
    for (auto& [reg, list] : lists_) list->forget_user_change();
    for (auto& [reg, box] : text_boxes_) box->forget_user_change();
}

CommandButton& FM_Parameter::Command_None(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) throw no_such_control(index);
    return buttons_[static_cast<std::size_t>(index)];
}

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

void FM_Parameter::Form_Load() {
    const StepTrap trap([this](const VbError& error) {
        StatusBar1.set_panel(2, error_text("At FM_Parameter_Load", error));
    });
    // A fresh window: what an earlier opening showed is gone.
    show_design_values();
    set_Tab(kOpeningTab);
    for (auto& button : buttons_) button.set_enabled(true);

    trap([&] { set_Height(kNormalHeightTwips); });
    trap([&] { show_slot_in_panel1(); });
    trap([&] { read_all_parameters(); });
}

void FM_Parameter::Form_Unload() {
    auto& state = program_.state;
    // Nothing may go on addressing a window that is gone: a write or a
    // write-all ends here and the line goes back to polling; a parameter
    // read not sent yet is not sent (one already sent is answered into
    // nothing, see the read engine).
    stop_write_job(program_);
    if (state.Read_Mode == Mode_Ask_One || state.Read_Mode == Mode_Ask_All) state.Read_Mode = Mode_Poll;
    state.Sel_Slot = kNoSlot;
}

void FM_Parameter::open_for_slot(int slot) {
    auto& state = program_.state;
    if (!loaded()) {
        state.Sel_Slot = static_cast<std::int16_t>(slot);
        Show();
        return;
    }
    if (state.Sel_Slot != slot) {
        if (const auto refusal = line_refusal(program_, LineJob::ReadParameters)) {
            // A write in flight goes to the controller on view; it must
            // not end up at another one.
            tell(*refusal);
        } else {
            state.Sel_Slot = static_cast<std::int16_t>(slot);
            start_again();
        }
    }
    Show();
}

void FM_Parameter::start_again() {
    // The window always shows the controller it writes to: it starts again
    // as if opened for its slot as that slot is bound now.
    const StepTrap trap([this](const VbError& error) {
        StatusBar1.set_panel(2, error_text("At FM_Parameter_Load", error));
    });
    show_design_values();
    trap([&] { show_slot_in_panel1(); });
    trap([&] { read_all_parameters(); });
}

void FM_Parameter::show_design_values() {
    for (const auto& entry : parameters()) {
        if (entry.is_list()) Combo_Para(entry.reg).set_ListIndex(-1);
        else Text_Para(entry.reg).set_text(std::string(entry.design_text));
    }
    for (const auto& entry : monitor_entries()) Text_Para(entry.reg).set_text(std::string(entry.design_text));
    begin_own_job();
    StatusBar1.set_panel(1, "");
    StatusBar1.set_panel(2, "");
    ProgressBar1.set_Value(ProgressBar1.Min());
}

void FM_Parameter::show_slot_in_panel1() {
    const auto& state = program_.state;
    const int id = slot_entry(state.Slot_ID, state.Sel_Slot);
    StatusBar1.set_panel(1, "No." + std::to_string(state.Sel_Slot + 1) + " Slot ; ID = " + std::to_string(id));
}

bool FM_Parameter::read_all_parameters() {
    if (const auto refusal = line_refusal(program_, LineJob::ReadParameters)) {
        tell(*refusal);
        return false;
    }
    begin_own_job();
    // Off and on again: the block request goes out one full interval from
    // now, and a reply still pending is drained by it.
    program_.state.Read_Mode = Mode_Ask_All;
    take_line(program_, program_.brevid().Timer_Read);
    return true;
}

void FM_Parameter::tell(std::string text) { StatusBar1.set_standing(2, std::move(text)); }

void FM_Parameter::begin_own_job() { StatusBar1.drop_standing(2); }

}  // namespace corvane
