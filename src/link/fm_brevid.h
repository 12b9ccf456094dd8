#pragma once

#include "panel/monitor_boxes.h"
#include "platform/controls/status_bar.h"
#include "platform/form.h"
#include "platform/form_timer.h"

namespace corvane {

class Program;

// The main window: the tile grid, the status bar and the two engine timers.
// Its load brings the shared state to life and opens the line; its unload
// closes the line and keeps the decimal-point codes.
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
    // The hidden copy of the monitor boxes (Text_Para 4096..4125).
    MonitorBoxes Monitor;

    void Timer_Read_Timer();
    // Repaints slot `slot`'s record icon from Record_On.
    void show_record_icon(int slot);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    Program& program_;
};

}  // namespace corvane
