#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace corvane {

// Where the program's own views put things in a window that has `size` on
// the program's screen, in that window's coordinates, as this process lays
// the window out. Nothing when this process does not lay it out at that
// size (another dpi, a frame): its places would not be the program's.

// The sixteen tiles of the main window, slot by slot.
std::optional<std::vector<QRect>> tiles_in_main_window(QSize size);

// The parameter window's button `index` (0 "Read All Parameters", 1 "Open
// File", 2 "Save File").
std::optional<QRect> parameter_window_button(QSize size, int index);

}  // namespace corvane
