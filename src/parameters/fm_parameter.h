#pragma once

#include "platform/controls/status_bar.h"
#include "platform/controls/text_box.h"
#include "platform/form.h"

#include <map>
#include <memory>

namespace corvane {

class Program;

// The parameter window of the selected slot. So far its model holds what the
// read engine and the monitor decoding write into: the status bar and the
// boxes by register number; the tabs, fields and files come with the window.
class FM_Parameter : public Form {
    Q_OBJECT
public:
    explicit FM_Parameter(Program& program);

    StatusBar StatusBar1{2};

    // The box of register `reg` (parameters 0..108, monitor 4096..4125).
    TextBox& Text_Para(int reg);
    // List position shown by the drop-down of register `reg`; -1 = none chosen.
    int Combo_Para_ListIndex(int reg) const;
    void set_Combo_Para_ListIndex(int reg, int position);

private:
    Program& program_;
    std::map<int, std::unique_ptr<TextBox>> text_boxes_;
    std::map<int, int> list_positions_;
};

}  // namespace corvane
