/*
 * Lays out the main window and paints each slot tile's idle face. Form_Resize colours, moves and
 * scales the Pic_All container, and picks one font size from how tall the window stands on its
 * screen. It then moves each tile into a four-column grid, sets the font and repaints the tile.
 * paint_idle_face draws the face from the slot's state, and show_idle_face adds the name.
 */
#include "panel/tile_layout.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/tile_icons.h"
#include "platform/step_trap.h"

#include <string>

namespace corvane {

int tile_font_size(int screen_height, int inner_height) {
    // This guards the division below while the window is minimized.
    if (inner_height == 0) return 22;
    // The ratio is screen height over inner height in tenths: a screen of 11520 and an inner
    // height of 6000 give 19, so the font size is 16.
    const int ratio = screen_height * 10 / inner_height;
    if (ratio <= 11) return 22;
    if (ratio <= 20) return 16;
    if (ratio <= 30) return 10;
    return 8;
}

void paint_idle_face(TilePicture& tile, const Module1& state, int slot) {
    const auto k = static_cast<std::size_t>(slot);
    tile.Cls();
    // Six 10-wide columns span x 0 to 60, in two 20-high rows at y 10 and y 30.
    for (int j = 0; j < 6; ++j) {
        tile.PaintPicture(ImageList::RPV, 23, {10 * j, 10, 10, 20});
        tile.PaintPicture(ImageList::RPV, 23, {10 * j, 30, 10, 20});
    }
    paint_record_icon(tile, state.Record_On[k]);
    paint_brush_icon(tile, state.Slot_Brush_On[k]);
    const bool configured = state.Slot_ID[k] != 0;
    tile.PaintPicture(ImageList::Icons60, configured ? 7 : 6, {20, 0, 10, 10});
    tile.PaintPicture(ImageList::WkEr, configured ? 15 : 1, {40, 0, 20, 10});

    tile.PaintPicture(ImageList::Icons60, 8, {0, 50, 10, 10});
    tile.PaintPicture(ImageList::Icons60, 10, {10, 50, 10, 10});
    tile.PaintPicture(ImageList::WkEr, 1, {40, 50, 20, 10});
    tile.PaintPicture(ImageList::WkEr, 1, {0, 60, 60, 10});
}

void show_idle_face(TilePicture& tile, const Module1& state, int slot) {
    paint_idle_face(tile, state, slot);
    tile.Print(slot_entry(state.Slot_Name_Text, slot), 20, 50);
}

void FM_Brevid::Form_Resize(const WindowMetrics& metrics) {
    const Module1& state = program_.state;
    // Nothing in the layout is reported: a step that fails is skipped.
    const StepTrap skip([](const VbError&) {});

    // The steps in the loop below are not wrapped in skip, so a failure there goes to the caller.
    skip([&] { Pic_All.set_BackColor(BackColor()); });
    skip([&] {
        Pic_All.Move(0, 0, metrics.outer_width - kContainerRightMargin, metrics.outer_height - kContainerBottomMargin);
    });
    skip([&] { Pic_All.Scale(kContainerScale, kContainerScale); });
    // The size is set on each tile before show_idle_face, because Print takes the tile's current
    // font size.
    const int font_size = tile_font_size(metrics.screen_height, metrics.inner_height);

    for (int i = 0; i < kSlotCount; ++i) {
        TilePicture& tile = Pic_Control(i);
        // Slot 5 sits in column 1, row 1, with both edges at 1*225 + 2*20 = 265.
        tile.Move(tile_edge(i % 4), tile_edge(i / 4), kTileSize, kTileSize);
        tile.set_FontSize(font_size);
        show_idle_face(tile, state, i);
    }
}

}  // namespace corvane
