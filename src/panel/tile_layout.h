#pragma once

namespace corvane {

struct Module1;
class TilePicture;

// The main window's sizes the layout works from, all in twips. The outer
// size includes border, caption and menu bar; the inner height is the client
// area below the menu bar, status bar included (0 while minimized).
struct WindowMetrics {
    int outer_width = 0;
    int outer_height = 0;
    int inner_height = 0;
    int screen_height = 0;
};

// Pic_All's margins inside the window's outer size.
inline constexpr int kContainerRightMargin = 100;
inline constexpr int kContainerBottomMargin = 1100;
inline constexpr int kContainerScale = 1000;
inline constexpr int kTileSize = 225;
inline constexpr int kTileGap = 20;

// The edge of the tile in column or row `n` (0 to 3), in Pic_All units.
inline constexpr int tile_edge(int n) { return n * kTileSize + (n + 1) * kTileGap; }

// The tile text's size in points: the taller the window is on its screen,
// the larger the text. A window without inner height gets the largest.
int tile_font_size(int screen_height, int inner_height);

// Slot `slot`'s idle face on its tile, all but the name: the tile cleared,
// blank digit cells, the top-row icons from the slot's switches and bus ID,
// dark lamps and blank plates. The layout and Panel Settings' close both
// paint it; each then prints the name its own way.
void paint_idle_face(TilePicture& tile, const Module1& state, int slot);

// The whole idle face with the slot's name, printed at the tile's font size.
void show_idle_face(TilePicture& tile, const Module1& state, int slot);

}  // namespace corvane
