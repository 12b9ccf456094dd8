#include "settings/fm_table_setting.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "panel/tile_layout.h"
#include "platform/record_file.h"
#include "platform/step_trap.h"
#include "platform/vb_error.h"
#include "settings/slot_binding.h"

#include <cstdio>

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

void FM_TableSetting::Form_Load() {
    const Module1& state = program_.state;
    const StepTrap trap([this](const VbError& error) {
        program_.brevid().StatusBar1.set_panel(2, error_text("At FM_TableSetting_Load", error));
    });
    // Texts go in as they are stored, whether or not they are one of the items.
    for (int k = 0; k < kSlotCount; ++k) trap([&] { control(ids_, k).set_text(slot_entry(state.Slot_ID_Text, k)); });
    for (int k = 0; k < kSlotCount; ++k) trap([&] { control(names_, k).set_text(slot_entry(state.Slot_Name_Text, k)); });
}

void FM_TableSetting::Form_Unload() {
    Module1& state = program_.state;
    Slot_Record typed_ids, typed_names;
    for (int k = 0; k < kSlotCount; ++k) {
        typed_ids[static_cast<std::size_t>(k)] = control(ids_, k).text();
        typed_names[static_cast<std::size_t>(k)] = control(names_, k).text();
    }
    // Everything is decided before anything is stored, so the engine's next
    // tick sees all the old IDs or all the new ones and the file gets both
    // records or neither.
    SlotBinding binding = bind_slots(state, typed_ids, typed_names);
    state.Slot_ID_Text = binding.id_texts;
    state.Slot_Name_Text = binding.name_texts;
    state.Slot_ID = binding.ids;

    repaint_tiles();

    std::vector<std::string> problems = std::move(binding.refusals);
    try {
        save_binding();
    } catch (const VbError& error) {
        problems.push_back("Not saved: " + error_text("At FM_TableSetting_Unload", error));
    }
    if (problems.empty()) return;
    std::string prompt;
    for (const auto& line : problems) prompt += (prompt.empty() ? "" : "\n") + line;
    // The close is a user's event, not a timer tick: the box may wait for them.
    program_.dialogs().message_box({prompt, kCaption, MessageIcon::Exclamation, MessageButtons::Ok});
}

void FM_TableSetting::repaint_tiles() {
    FM_Brevid& brevid = program_.brevid();
    // The main window closes this window before it goes itself; without it
    // there are no tiles to repaint, and touching one would load it again.
    if (!brevid.loaded()) return;
    for (int i = 0; i < kSlotCount; ++i) {
        TilePicture& tile = brevid.Pic_Control(i);
        paint_idle_face(tile, program_.state, i);
        // No font step: the name comes out at the size the last layout chose.
        tile.Print(program_.state.Slot_Name_Text[static_cast<std::size_t>(i)], 20, 50);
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
