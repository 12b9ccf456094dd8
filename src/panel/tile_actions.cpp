/*
 * Handles mouse presses on the main window's slot tiles, and starts a full read. A left press in a
 * tile's top row acts by x: under 10 flips the slot's recording switch, 10 to 20 flips its brush
 * switch, and 40 to 60 opens the parameter window for that slot. Each switch flip repaints its
 * icon from the new value.
 */
#include "panel/tile_actions.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/tile_icons.h"
#include "parameters/fm_parameter.h"
#include "platform/vb_error.h"

namespace corvane {

void FM_Brevid::Pic_Control_MouseDown(int index, int button, int /*shift*/, float x, float y) {
    auto& state = program_.state;
    // Slots whose bus ID is 0 ignore every press.
    if (slot_entry(state.Slot_ID, index) == 0) return;
    if (button != kLeftButton) return;
    if (y >= 10) return;

    if (x < 10) {
        bool& recording = slot_entry(state.Record_On, index);
        // Show_Pv_Record reads this flag at the next poll to decide whether to append a record
        // line.
        recording = !recording;
        paint_record_icon(Pic_Control(index), recording);
    } else if (x < 20) {
        bool& brush = slot_entry(state.Slot_Brush_On, index);
        brush = !brush;
        paint_brush_icon(Pic_Control(index), brush);
    } else if (x >= 40 && x < 60) {
        program_.parameter().open_for_slot(index);
    }
}

void FM_Brevid::Pic_Control_MouseMove(int /*index*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

void FM_Brevid::show_record_icon(int slot) {
    paint_record_icon(Pic_Control(slot), slot_entry(program_.state.Record_On, slot));
}

void FM_Brevid::Start_Read_All(int index) {
    // Only item 0 acts; any other index is ignored.
    if (index != 0) return;
    program_.state.Read_Mode = Mode_Ask_All;
    Timer_Read.set_Enabled(true);
}

}  // namespace corvane
