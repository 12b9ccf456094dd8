#pragma once

#include "link/shared_state.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/text_box.h"
#include "platform/form.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

class Program;

// "Panel Settings": binds the sixteen slots to bus IDs and names. Nothing in
// it reacts to editing; its close stores what it shows, derives the bus IDs,
// repaints the tiles' idle faces and saves records 2 and 3.
class FM_TableSetting : public Form {
    Q_OBJECT
public:
    explicit FM_TableSetting(Program& program);

    static constexpr const char* kCaption = "Panel Settings";
    static constexpr int kClientWidthTwips = 11040;
    static constexpr int kClientHeightTwips = 4740;
    static constexpr int kFontPoints = 9;
    // Frame captions and labels.
    static constexpr int kCaptionRgb[3] = {33, 132, 169};

    // Frame1(k): slot k's frame, four across in the order of the tiles.
    struct Box {
        int left, top, width, height;
    };
    static constexpr int kFrameLefts[4] = {105, 2835, 5565, 8295};
    static constexpr int kFrameTops[4] = {105, 1260, 2415, 3570};
    static constexpr Box Frame1_box(int slot) {
        return {kFrameLefts[slot % 4], kFrameTops[slot / 4], 2640, 1065};
    }
    // Inside each frame.
    static constexpr Box kLabel1Box{105, 315, 855, 300};
    static constexpr Box kComboIdBox{1050, 315, 1485, 300};
    static constexpr Box kLabel2Box{105, 630, 855, 300};
    static constexpr Box kTextNameBox{1050, 630, 1485, 300};
    static std::string Frame1_caption(int slot) { return "Meter " + std::to_string(slot + 1); }
    static constexpr const char* kLabel1Caption = "ID";
    static constexpr const char* kLabel2Caption = "Describe";

    // Touching a control of the closed window loads it first; the const
    // forms only look and never load.
    ComboBox& Combo_ID(int slot);
    TextBox& Text_Name(int slot);
    const ComboBox& Combo_ID(int slot) const;
    const TextBox& Text_Name(int slot) const;
    // An ID combo's model, reached without loading the window: the view
    // binds to it when it is made, before anything loads the form.
    ComboBox& id_model(int slot);

    // The close at the program's end: what fits is kept and saved as at any
    // close, but a refusal goes to the standard error instead of a box, for
    // a shut-down waits for nobody.
    void close_unattended();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void keep_the_written_slot(Slot_Record& typed_ids, std::vector<std::string>& problems) const;
    void follow_in_parameter_window(const std::array<std::uint8_t, kSlotCount>& old_ids);
    void repaint_tiles();
    void save_binding();

    Program& program_;
    std::array<ComboBox, kSlotCount> ids_;
    std::array<TextBox, kSlotCount> names_;
    bool unattended_ = false;
};

}  // namespace corvane
