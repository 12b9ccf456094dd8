/*
 * Fills empty settings texts with defaults, then derives the numeric slot tables from the texts.
 * After defaulting, an unset ID text "---" gives ID 0 and an unset code text "48" gives code 48.
 */
#include "link/slot_tables.h"

#include "platform/number_text.h"
#include "platform/trim_blanks.h"
#include "platform/vb_error.h"

#include <optional>

namespace corvane {
namespace {

void default_if_empty(std::string& text, const char* value) {
    if (text.empty()) text = value;
}

void default_if_empty(Slot_Record& record, const char* value) {
    for (auto& text : record) default_if_empty(text, value);
}

}  // namespace

void Default_Setting(Module1& state) {
    default_if_empty(state.Comm_Set.Port, "COM1");
    default_if_empty(state.Comm_Set.Baud, "19200");
    default_if_empty(state.Comm_Set.Stop, "2");
    default_if_empty(state.Comm_Set.Data, "8");
    default_if_empty(state.Comm_Set.Party, "None");
    default_if_empty(state.Slot_ID_Text, "---");
    default_if_empty(state.Slot_Name_Text, "---");
    default_if_empty(state.Slot_Text4, "0");
    default_if_empty(state.Slot_Text5, "0");
    default_if_empty(state.Slot_Text6, "0");
    default_if_empty(state.Dp_Code_Text, "48");
}

std::uint8_t slot_id_of_text(std::string_view id_text) {
    // This check comes before parsing, so the "---" default never reaches number_of_text: " --- "
    // gives 0.
    if (trim_blanks(id_text) == "---") return 0;
    return to_byte(number_of_text(id_text));
}

void Setting_To_Table(Module1& state) {
    std::optional<VbError> first_error;
    auto keep_first = [&](const VbError& error) {
        if (!first_error) first_error = error;
    };

    for (int k = 0; k < kSlotCount; ++k) {
        try {
            state.Slot_ID[k] = slot_id_of_text(state.Slot_ID_Text[k]);
        } catch (const VbError& error) {
            // A failing slot gets ID 0, the no-controller value, and the loop goes on so one bad
            // text cannot leave the later slots unset.
            state.Slot_ID[k] = 0;
            keep_first(error);
        }
    }
    state.Slot_Brush_On.fill(false);
    state.Record_On.fill(false);
    for (int k = 0; k < kSlotCount; ++k) {
        try {
            state.Dp_Code[k] = to_int32(number_of_text(state.Dp_Code_Text[k]));
        } catch (const VbError& error) {
            state.Dp_Code[k] = 0;
            keep_first(error);
        }
    }
    // The decimal points were saved with the binding saved beside them.
    state.dp_code_read_from = state.Slot_ID;
    // The error is thrown only after both tables are filled and dp_code_read_from is copied, so
    // the caller's trap sees complete tables.
    if (first_error) throw *first_error;
}

std::string no_controller_text(int slot, std::string_view nothing_done) {
    // Slots are shown counting from 1: slot 0 with "nothing was read" gives "No.1 Slot has no
    // controller , nothing was read".
    return "No." + std::to_string(slot + 1) + " Slot has no controller , " + std::string(nothing_done);
}

}  // namespace corvane
