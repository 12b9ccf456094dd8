#pragma once

#include "platform/controls/text_box.h"
#include "platform/form.h"

#include <optional>
#include <string>

namespace corvane {

class Program;

// The About box: the version line and where to find help, under the logo.
// It stays above other windows, takes a quarter of the screen each way and
// stands in its middle; inside, everything is placed in a 100 by 100 scale
// of the client area.
class About : public Form {
    Q_OBJECT
public:
    explicit About(Program& program);

    static constexpr const char* kCaption = "About";
    static constexpr int kFontPoints = 9;
    static constexpr int kScaleWidth = 100;
    static constexpr int kScaleHeight = 100;
    static constexpr int kLineCount = 11;

    // A rectangle in the client area's 100 by 100 scale.
    struct ScaleBox {
        int left, top, width, height;
        bool operator==(const ScaleBox&) const = default;
    };

    // The eleven lines of Text1.
    static const char* const kLines[kLineCount];

    bool topmost() const { return topmost_; }
    // Outer place and size, border and caption included, in twips.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where the logo is painted; none while the window is cleared.
    const std::optional<ScaleBox>& logo() const { return logo_; }

    // Locked: its text can be selected and scrolled, not edited.
    TextBox Text1;
    const ScaleBox& Text1_box() const { return text1_box_; }

signals:
    // Place, size, topmost, the logo or Text1's box changed.
    void changed();

protected:
    void Form_Load() override;

private:
    Program& program_;
    bool topmost_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::optional<ScaleBox> logo_;
    ScaleBox text1_box_{0, 0, 0, 0};
};

}  // namespace corvane
