#pragma once

#include "platform/controls/text_box.h"

#include <array>
#include <memory>

namespace corvane {

// The main window's hidden copy of the monitor boxes: one text box per shown
// monitor register (4096..4099, 4101, 4103, 4105..4125). The decoding of each
// poll writes them and the record line is made of their texts. No widget
// shows them.
class MonitorBoxes {
public:
    static constexpr std::array<int, 27> kRegisters{4096, 4097, 4098, 4099, 4101, 4103, 4105, 4106, 4107,
                                                    4108, 4109, 4110, 4111, 4112, 4113, 4114, 4115, 4116,
                                                    4117, 4118, 4119, 4120, 4121, 4122, 4123, 4124, 4125};

    MonitorBoxes();

    static bool has_box(int reg);
    // The box of `reg`; a register without a box raises error 9.
    TextBox& Text_Para(int reg);

private:
    std::array<std::unique_ptr<TextBox>, kRegisters.size()> boxes_;
};

}  // namespace corvane
