// The parameter window's buttons and its Enter key: what the user asks of
// the window, handed to the engines through the shared flags and timers.
#include "parameters/fm_parameter.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/slot_tables.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "parameters/parameter_file.h"
#include "parameters/value_encoding.h"
#include "platform/ordinary_file.h"
#include "platform/vb_error.h"

#include <optional>
#include <string>

namespace corvane {
namespace {

constexpr const char* kFileFilter = "(*.par)|*.par";

enum Button { kReadAll = 0, kOpenFile = 1, kSaveFile = 2 };

bool slot_has_controller(const Module1& state) {
    return state.Sel_Slot >= 0 && state.Sel_Slot < kSlotCount && slot_entry(state.Slot_ID, state.Sel_Slot) != 0;
}

// A scaled value goes out times the slot's decimal point, which must be
// that of the controller the slot is bound to now: after Panel Settings
// binds it to another, the old one's stays until a block read of the new
// one is taken.
std::optional<std::string> unknown_decimal_point(const Module1& state, const ParameterEntry& entry) {
    if (entry.block_display != DisplayKind::Scaled) return std::nullopt;
    const std::uint8_t id = slot_entry(state.Slot_ID, state.Sel_Slot);
    if (slot_entry(state.dp_code_read_from, state.Sel_Slot) == id) return std::nullopt;
    return "the decimal point of ID " + std::to_string(id) + " is not read yet , Read All Parameters first";
}

}  // namespace

void FM_Parameter::Command_None_Click(int index) {
    switch (index) {
    case kReadAll:
        // Pressed to see what the controller holds: the block read shows it
        // over every change not sent, except what the user types from now
        // until it comes in.
        if (read_all_parameters()) forget_user_changes();
        break;
    case kOpenFile: open_parameter_file(); break;
    case kSaveFile: save_parameter_file(); break;
    default: break;
    }
}

void FM_Parameter::open_parameter_file() {
    if (const auto refusal = line_refusal(program_, LineJob::WriteAll)) {
        tell(*refusal);
        return;
    }
    auto& state = program_.state;
    if (!slot_has_controller(state)) {
        tell(no_controller_text(state.Sel_Slot, "nothing was sent"));
        return;
    }
    auto& dialog = program_.brevid().CommonDialog1;
    try {
        dialog.CancelError = true;
        // A typed name of a file that does not exist brings the dialog back.
        do {
            dialog.DialogTitle = "Open";
            dialog.Filter = kFileFilter;
            dialog.ShowOpen(program_.dialogs());
            state.Para_Path = dialog.FileName;
        } while (!is_ordinary_file(state.Para_Path));
    } catch (const VbError&) {
        return;  // Cancel
    }
    // A file that is refused leaves the window as it was: fields showing a
    // file's texts would pass for what the controller holds, and the next
    // Enter would send one of them.
    const ShownFields before(*this);
    RegisterValues values;
    try {
        Load_ParaFile(program_);
        values = download_values(program_);
    } catch (const ParameterFileError& error) {
        before.restore(*this);
        tell(error.what());
        return;
    }

    begin_own_job();
    set_Height(kWriteAllHeightTwips);
    for (auto& button : buttons_) button.set_enabled(false);
    start_write_all(program_, state.Sel_Slot, values);
}

void FM_Parameter::save_parameter_file() {
    auto& state = program_.state;
    auto& dialog = program_.brevid().CommonDialog1;
    try {
        dialog.CancelError = true;
        dialog.DialogTitle = "Save As";
        dialog.Filter = kFileFilter;
        dialog.ShowSave(program_.dialogs());
        state.Para_Path = dialog.FileName;
    } catch (const VbError&) {
        return;  // Cancel
    }
    // A hidden file can hold settings as dear as any other: it is asked about too.
    if (is_existing_file(state.Para_Path)) {
        const auto answer = program_.dialogs().message_box({.prompt = state.Para_Path + " Exit ,Over Write ?",
                                                             .title = "Warning!",
                                                             .icon = MessageIcon::None,
                                                             .buttons = MessageButtons::YesNo});
        if (answer == MessageAnswer::No) return;
    }
    try {
        Save_ParaFile(program_);
        tell("Save File ok : " + state.Para_Path);
    } catch (const ParameterFileError& error) {
        tell(error.what());
    }
}

void FM_Parameter::Text_Para_KeyDown(int index, int key_code, int /*shift*/) {
    if (key_code == kEnterKey) write_field(index);
}

void FM_Parameter::Combo_Para_KeyDown(int index, int key_code, int /*shift*/) {
    if (key_code == kEnterKey) write_field(index);
}

// Everything is checked before anything is set: a refused Enter changes
// nothing shared and sends nothing, and the line stays with polling.
void FM_Parameter::write_field(int index) {
    if (const auto refusal = line_refusal(program_, LineJob::Write)) {
        tell(*refusal);
        return;
    }
    auto& state = program_.state;
    if (!slot_has_controller(state)) {
        tell(no_controller_text(state.Sel_Slot, "nothing was written"));
        return;
    }

    // A monitor box goes on with the value last encoded: the write engine
    // refuses its register.
    std::int32_t value = state.Para_Value;
    if (const ParameterEntry* entry = find_parameter(index)) {
        const std::string caption(entry->caption);
        if (const auto unknown = unknown_decimal_point(state, *entry)) {
            tell(caption + " : " + *unknown + " , nothing was written");
            return;
        }
        SendableValue sendable;
        try {
            // A single write scales by the slot's decimal point, whatever job ran before.
            sendable = sendable_value(program_, *entry, ValueUse::Enter);
        } catch (const VbError& error) {
            tell(error_text("At " + caption, error));
            return;
        }
        if (!sendable.value) {
            tell(caption + " : " + sendable.why_not + " , nothing was written");
            return;
        }
        value = *sendable.value;
    }
    // Sent: the read-back shows what the controller took.
    forget_user_change(index);
    begin_own_job();
    start_single_write(program_, state.Sel_Slot, index, value);
}

}  // namespace corvane
