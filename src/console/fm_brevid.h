#pragma once

#include "link/shared_state.h"
#include "panel/container_picture.h"
#include "panel/draw_colour.h"
#include "panel/monitor_boxes.h"
#include "panel/tile_layout.h"
#include "panel/tile_picture.h"
#include "platform/controls/common_dialog.h"
#include "platform/controls/status_bar.h"
#include "platform/form.h"
#include "platform/form_timer.h"

#include <array>

namespace corvane {

class Program;

// The main window: the tile grid, the status bar and the two engine timers.
// Its load brings the shared state to life and opens the line; its unload
// closes the other windows first (console/secondary_windows.h), then closes
// the line and keeps the decimal-point codes.
class FM_Brevid : public Form {
    Q_OBJECT
public:
    explicit FM_Brevid(Program& program);

    static constexpr const char* kCaption = "Corvane";
    // Client area in twips at design.
    static constexpr int kClientWidthTwips = 8205;
    static constexpr int kClientHeightTwips = 6570;

    StatusBar StatusBar1{2};
    FormTimer Timer_Read;
    FormTimer Timer_Write;
    // The open and save dialogs of the parameter window.
    CommonDialog CommonDialog1;
    // The hidden copy of the monitor boxes (Text_Para 4096..4125).
    MonitorBoxes Monitor;

    // The window sets no colour of its own.
    static constexpr DrawColour BackColor() { return DrawColour::button_face(); }

    // The container of the tiles, and the tile of slot `index` (0..15).
    ContainerPicture Pic_All;
    TilePicture& Pic_Control(int index);

    void Timer_Read_Timer();
    void Timer_Write_Timer();

    // The tile grid and every tile's idle face, laid out anew at each size
    // change (panel/tile_layout.cpp).
    void Form_Resize(const WindowMetrics& metrics);
    // The tiles' switches (panel/tile_actions.cpp): x and y in tile units,
    // button and shift as in panel/tile_actions.h.
    void Pic_Control_MouseDown(int index, int button, int shift, float x, float y);
    void Pic_Control_MouseMove(int index, int button, int shift, float x, float y);
    // Repaints slot `slot`'s record icon from Record_On.
    void show_record_icon(int slot);
    // Index 0 has the read engine's next tick ask for all parameters of Sel_Slot.
    void Start_Read_All(int index);

    // The menu bar (panel/menus.cpp); each handler gets the item's index.
    void File_Click(int index);
    void New_Click(int index);
    void Open_Click(int index);
    void Close_Click(int index);
    void SaveAs_Click(int index);
    void Option_Click(int index);
    void Help_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    Program& program_;
    std::array<TilePicture, kSlotCount> tiles_;
};

}  // namespace corvane
