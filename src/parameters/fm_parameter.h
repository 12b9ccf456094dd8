#pragma once

#include "platform/controls/command_button.h"
#include "platform/controls/drop_down_list.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/status_bar.h"
#include "platform/controls/text_box.h"
#include "platform/form.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

class Program;

// The parameter window of the selected slot: the 109 parameter fields on six
// tabs and a left column, the monitor boxes of the last tab, three buttons,
// a progress bar and a status bar. What sits where comes from the catalogue
// (parameters/catalogue.h).
//
// The controls are models the engines write into whether or not the window
// is open; touching them does not load the window (a load would start a
// parameter read for a slot nobody selected). Every opening starts from the
// design texts.
class FM_Parameter : public Form {
    Q_OBJECT
public:
    explicit FM_Parameter(Program& program);

    static constexpr const char* kCaption = "Parameter";
    // Design client area, twips.
    static constexpr int kClientWidthTwips = 9675;
    static constexpr int kClientHeightTwips = 5715;
    // Outer heights, title bar included: normal, and during a write-all,
    // when the progress bar shows.
    static constexpr int kNormalHeightTwips = 5655;
    static constexpr int kWriteAllHeightTwips = 6180;
    // The key code of Enter, the only key that writes a field.
    static constexpr int kEnterKey = 13;

    StatusBar StatusBar1{2};
    ProgressBar ProgressBar1{0, 108};

    // The text box of register `reg`: a text-box parameter (0..108) or a
    // monitor box (4096..4125 without 4100, 4102, 4104). Any other index
    // raises 340, as an array element without a control does.
    TextBox& Text_Para(int reg);
    // The drop-down list of list parameter `reg`; any other index raises 340.
    DropDownList& Combo_Para(int reg);
    // The label caption of register `reg` (parameter or monitor box); any
    // other index raises 340.
    std::string_view Label_Para(int reg) const;
    // 0 "Read All Parameters", 1 "Open File", 2 "Save File"; others raise 340.
    CommandButton& Command_None(int index);

    // A value read from the controller for the field of register `reg`
    // (a text, or a list position). What the user types is theirs: a field
    // the user has changed and not sent keeps it, every other one shows the
    // read. Registers without a field of that kind raise 340.
    void show_read_text(int reg, std::string text);
    void show_read_item(int reg, int index);

    // Outer height in twips (kNormalHeightTwips or kWriteAllHeightTwips).
    int Height() const { return height_; }
    void set_Height(int twips);
    // The tab on view, 0..5.
    int Tab() const { return tab_; }
    void set_Tab(int tab);

    // The tile's "Menu" area: shows the window modeless for slot `slot`
    // (0..15). A window already open for another slot is turned to this one
    // (panel 1 and every field start again and all parameters are read),
    // unless a write holds the line: then it stays on its slot and panel 2
    // says why.
    void open_for_slot(int slot);
    // The open window's slot was bound to another controller: the window
    // starts again for it (panel 1, every field, all parameters read).
    void start_again();

    // Events of the window.
    // 0 reads all parameters, 1 opens a parameter file and sends it,
    // 2 saves the fields to a parameter file; other indexes do nothing.
    void Command_None_Click(int index);
    // Key codes as the platform numbers them: Enter (13) writes the field of
    // register `index`; other keys do nothing. `shift` is not looked at.
    void Text_Para_KeyDown(int index, int key_code, int shift);
    void Combo_Para_KeyDown(int index, int key_code, int shift);

signals:
    void height_changed();
    void tab_changed();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void show_design_values();
    void show_slot_in_panel1();
    // False when the line is not free for it (panel 2 says why).
    bool read_all_parameters();
    void open_parameter_file();
    void save_parameter_file();
    void write_field(int index);
    // The user's change in the field of `reg` counts as sent: its read-back shows the controller's value.
    void forget_user_change(int reg);
    void forget_user_changes();
    // What the window answers its user (a refusal, a save): it stands first
    // in panel 2 until the window's next job of its own starts, and the
    // texts of a job still running follow it.
    void tell(std::string text);
    // A job the user started in this window: what was told before has had
    // its say.
    void begin_own_job();

    Program& program_;
    std::map<int, std::unique_ptr<TextBox>> text_boxes_;
    std::map<int, std::unique_ptr<DropDownList>> lists_;
    std::array<CommandButton, 3> buttons_;
    int height_ = kNormalHeightTwips;
    int tab_ = 2;
};

}  // namespace corvane
