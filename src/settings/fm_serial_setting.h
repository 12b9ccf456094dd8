#pragma once

#include "platform/controls/combo_box.h"
#include "platform/controls/command_button.h"
#include "platform/form.h"
#include "platform/form_timer.h"

#include <array>
#include <string>

namespace corvane {

class Program;

// The serial settings window. So far its model holds the five settings
// combos with the copies that "Cancel" restores, the buttons and the scan
// timer; its load reads record 1 into the combos and sets the scan buttons
// by the port state.
class FM_SerialSetting : public Form {
    Q_OBJECT
public:
    explicit FM_SerialSetting(Program& program);

    static constexpr const char* kCaption = "Serial Setting";

    // Touching a combo loads the window first, as writing any control of an
    // unloaded window does.
    ComboBox& Combo_Control_Port();
    ComboBox& Combo_Control_Baud();
    ComboBox& Combo_Control_Stop();
    ComboBox& Combo_Control_Data();
    ComboBox& Combo_Control_Party();

    std::string Old_Port, Old_Baud, Old_Stop, Old_Data, Old_Party;

    // "Search", "Close", "Cancel", "Start", "Stop"; touching one loads the window.
    CommandButton& Command1(int index);
    // The Auto Scan's timer.
    FormTimer Timer1;

protected:
    void Form_Load() override;

private:
    Program& program_;
    ComboBox port_, baud_, stop_, data_, party_;
    std::array<CommandButton, 5> buttons_;
};

}  // namespace corvane
