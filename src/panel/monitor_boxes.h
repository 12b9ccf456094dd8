#pragma once

#include "platform/controls/text_box.h"

#include <map>
#include <memory>

namespace corvane {

// The main window's hidden copy of the monitor boxes: one text box per shown
// monitor register, the same boxes the parameter window shows (its
// catalogue's monitor entries). The decoding of each poll writes them and
// the record line is made of their texts. No widget shows them.
class MonitorBoxes {
public:
    MonitorBoxes();

    // The box of `reg`; a register without a box raises error 9.
    TextBox& Text_Para(int reg);

private:
    std::map<int, std::unique_ptr<TextBox>> boxes_;
};

}  // namespace corvane
