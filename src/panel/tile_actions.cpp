#include "panel/tile_actions.h"

#include "link/fm_brevid.h"
#include "link/program.h"
#include "panel/tile_icons.h"
#include "platform/vb_error.h"

namespace corvane {

void FM_Brevid::Pic_Control_MouseDown(int index, int button, int /*shift*/, float x, float y) {
    auto& state = program_.state;
    if (index < 0 || index >= kSlotCount) throw subscript_error();
    const auto k = static_cast<std::size_t>(index);
    if (state.Slot_ID[k] == 0) return;
    if (button != kLeftButton) return;
    if (y >= 10) return;

    if (x < 10) {
        state.Record_On[k] = !state.Record_On[k];
        paint_record_icon(Pic_Control(index), state.Record_On[k]);
    } else if (x < 20) {
        state.Slot_Brush_On[k] = !state.Slot_Brush_On[k];
        paint_brush_icon(Pic_Control(index), state.Slot_Brush_On[k]);
    } else if (x >= 40 && x < 60) {
        // The "Menu" button opens the parameter window for this slot; that
        // window has no view yet, so the button does nothing for now.
    }
}

void FM_Brevid::Pic_Control_MouseMove(int /*index*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

void FM_Brevid::show_record_icon(int slot) {
    if (slot < 0 || slot >= kSlotCount) throw subscript_error();
    paint_record_icon(Pic_Control(slot), program_.state.Record_On[static_cast<std::size_t>(slot)]);
}

void FM_Brevid::Start_Read_All(int index) {
    if (index != 0) return;
    program_.state.Read_Mode = Mode_Ask_All;
    Timer_Read.set_Enabled(true);
}

}  // namespace corvane
