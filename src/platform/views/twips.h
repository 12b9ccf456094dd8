#pragma once

#include <QSize>
#include <QWidget>

#include <cmath>

namespace corvane {

// Forms are laid out in twips, 1440 to the logical inch: at 96 dpi a pixel
// is 15 twips, and on a scaled screen the window grows with the text.
inline int twips_to_px(int twips, double logical_dpi) {
    return static_cast<int>(std::lround(twips * logical_dpi / 1440.0));
}

inline int px_to_twips(int px, double logical_dpi) {
    return logical_dpi > 0 ? static_cast<int>(std::lround(px * 1440.0 / logical_dpi)) : 0;
}

// A position in a picture's user scale (`scale` units across `pixels`) in pixels.
inline int user_units_to_px(int units, int scale, int pixels) {
    return scale == 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(units) * pixels / scale));
}

// A size in twips in the pixels of the screen `widget` is on.
inline QSize twips_to_px(const QWidget& widget, int width_twips, int height_twips) {
    return {twips_to_px(width_twips, widget.logicalDpiX()), twips_to_px(height_twips, widget.logicalDpiY())};
}

}  // namespace corvane
