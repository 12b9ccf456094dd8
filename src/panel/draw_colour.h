#pragma once

#include <cstdint>

namespace corvane {

// A colour as a form sets it: a fixed RGB value or one of the system
// colours, which only the view can resolve (they follow the desktop theme).
struct DrawColour {
    enum class System : std::uint8_t { None, WindowBackground, ButtonFace };

    System system = System::None;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr DrawColour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {System::None, r, g, b};
    }
    static constexpr DrawColour window_background() { return {System::WindowBackground, 0, 0, 0}; }
    static constexpr DrawColour button_face() { return {System::ButtonFace, 0, 0, 0}; }

    bool operator==(const DrawColour&) const = default;
};

}  // namespace corvane
