#pragma once

#include "platform/controls/combo_box.h"
#include "platform/form.h"

#include <string>

namespace corvane {

class Program;

// The serial settings window. So far its model holds the five settings combos
// and the copies that "Cancel" restores; its load reads record 1 into them.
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

protected:
    void Form_Load() override;

private:
    Program& program_;
    ComboBox port_, baud_, stop_, data_, party_;
};

}  // namespace corvane
