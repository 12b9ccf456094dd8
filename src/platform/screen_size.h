#pragma once

namespace corvane {

// The screen's size in twips, as a window's load reads it. Views install
// the real screen; until then (and in tests) a 1024 x 768 screen at 96 dpi.
struct ScreenSize {
    int width_twips = 15360;
    int height_twips = 11520;
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenSize size() const = 0;
};

class FixedScreen : public Screen {
public:
    explicit FixedScreen(ScreenSize size = {}) : size_(size) {}
    ScreenSize size() const override { return size_; }

private:
    ScreenSize size_;
};

}  // namespace corvane
