#include "settings/fm_table_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/settings_file.h"
#include "link/slot_tables.h"
#include "panel/tile_layout.h"
#include "parameters/fm_parameter.h"
#include "platform/record_file.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"
#include "settings/slot_binding.h"

#include <cstdio>
#include <iostream>

namespace corvane {
namespace {

// "---", then "001" to "255".
std::vector<std::string> id_items() {
    std::vector<std::string> items{"---"};
    for (int id = 1; id <= 255; ++id) {
        char text[4];
        std::snprintf(text, sizeof text, "%03d", id);
        items.emplace_back(text);
    }
    return items;
}

template <class Array>
auto& control(Array& controls, int slot) {
    if (slot < 0 || slot >= kSlotCount) throw subscript_error();
    return controls[static_cast<std::size_t>(slot)];
}

}  // namespace

FM_TableSetting::FM_TableSetting(Program& program) : program_(program) {
    const auto items = id_items();
    for (auto& combo : ids_) {
        combo.set_items(items);
        combo.set_text("---");
    }
    for (auto& name : names_) name.set_text("---");
}

ComboBox& FM_TableSetting::Combo_ID(int slot) { ensure_loaded(); return control(ids_, slot); }
TextBox& FM_TableSetting::Text_Name(int slot) { ensure_loaded(); return control(names_, slot); }
const ComboBox& FM_TableSetting::Combo_ID(int slot) const { return control(ids_, slot); }
const TextBox& FM_TableSetting::Text_Name(int slot) const { return control(names_, slot); }
ComboBox& FM_TableSetting::id_model(int slot) { return control(ids_, slot); }

void FM_TableSetting::Form_Load() {
    const Module1& state = program_.state;
    const StepTrap trap([this](const VbError& error) {
        program_.brevid().StatusBar1.set_panel(2, error_text("At FM_TableSetting_Load", error));
    });
    // Texts go in as they are stored, whether or not they are one of the items.
    for (int k = 0; k < kSlotCount; ++k) trap([&] { control(ids_, k).set_text(slot_entry(state.Slot_ID_Text, k)); });
    for (int k = 0; k < kSlotCount; ++k) trap([&] { control(names_, k).set_text(slot_entry(state.Slot_Name_Text, k)); });
}

void FM_TableSetting::close_unattended() {
    unattended_ = true;
    Unload();
    unattended_ = false;
}

void FM_TableSetting::Form_Unload() {
    Module1& state = program_.state;
    Slot_Record typed_ids, typed_names;
    for (int k = 0; k < kSlotCount; ++k) {
        typed_ids[static_cast<std::size_t>(k)] = control(ids_, k).text();
        typed_names[static_cast<std::size_t>(k)] = control(names_, k).text();
    }
    std::vector<std::string> problems;
    keep_the_written_slot(typed_ids, problems);
    // Everything is decided before anything is stored, so the engine's next
    // tick sees all the old IDs or all the new ones and the file gets both
    // records or neither.
    SlotBinding binding = bind_slots(state, typed_ids, typed_names);
    const auto old_ids = state.Slot_ID;
    state.Slot_ID_Text = binding.id_texts;
    state.Slot_Name_Text = binding.name_texts;
    state.Slot_ID = binding.ids;
    // A controller newly bound has missed no poll yet.
    for (std::size_t k = 0; k < old_ids.size(); ++k)
        if (old_ids[k] != state.Slot_ID[k]) state.polls_unanswered[k] = 0;

    repaint_tiles();
    follow_in_parameter_window(old_ids);

    problems.insert(problems.end(), binding.refusals.begin(), binding.refusals.end());
    try {
        save_binding();
    } catch (const VbError& error) {
        problems.push_back("Not saved: " + error_text("At FM_TableSetting_Unload", error));
    }
    if (problems.empty()) return;
    if (unattended_) {
        // Nobody may be there to answer a box, and the program must end.
        for (const auto& line : problems) std::cerr << kCaption << " : " << line << '\n';
        return;
    }
    std::string prompt;
    for (const auto& line : problems) prompt += (prompt.empty() ? "" : "\n") + line;
    // The close is a user's event, not a timer tick: the box may wait for them.
    program_.dialogs().message_box({prompt, kCaption, MessageIcon::Exclamation, MessageButtons::Ok});
}

void FM_TableSetting::keep_the_written_slot(Slot_Record& typed_ids, std::vector<std::string>& problems) const {
    const Module1& state = program_.state;
    const auto holder = line_holder(program_);
    if (holder != LineJob::Write && holder != LineJob::WriteAll) return;
    // The parameter window shows the controller it writes to, and cannot
    // start again for another one while a write runs: that slot keeps its
    // controller. A text without a byte value is left to the binding's own check.
    const WriteJob& job = state.write_job;
    auto& typed = typed_ids[static_cast<std::size_t>(job.slot)];
    try {
        if (slot_id_of_text(typed) == job.id) return;
    } catch (const VbError&) {
        return;
    }
    problems.push_back(Frame1_caption(job.slot) + ": ID " + typed + " is not taken while parameters are written to ID " +
                       std::to_string(job.id));
    typed = state.Slot_ID_Text[static_cast<std::size_t>(job.slot)];
}

void FM_TableSetting::follow_in_parameter_window(const std::array<std::uint8_t, kSlotCount>& old_ids) {
    FM_Parameter& window = program_.parameter();
    const int slot = program_.state.Sel_Slot;
    if (!window.loaded() || slot < 0 || slot >= kSlotCount) return;
    const auto at = static_cast<std::size_t>(slot);
    if (old_ids[at] != program_.state.Slot_ID[at]) window.start_again();
}

void FM_TableSetting::repaint_tiles() {
    FM_Brevid& brevid = program_.brevid();
    // The main window closes this window before it goes itself; without it
    // there are no tiles to repaint, and touching one would load it again.
    if (!brevid.loaded()) return;
    for (int i = 0; i < kSlotCount; ++i) {
        // No font step: the name comes out at the size the last layout chose.
        show_idle_face(brevid.Pic_Control(i), program_.state, i);
    }
}

void FM_TableSetting::save_binding() {
    const Module1& state = program_.state;
    // Both records are checked before the first is written: a settings file
    // with new IDs and old names is never left behind.
    encode_record(RecordTexts(state.Slot_ID_Text.begin(), state.Slot_ID_Text.end()));
    encode_record(RecordTexts(state.Slot_Name_Text.begin(), state.Slot_Name_Text.end()));
    RecordFile file(settings_path(program_.folder()));
    write_settings_record(file, 2, state);
    write_settings_record(file, 3, state);
}

}  // namespace corvane
