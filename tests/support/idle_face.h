#pragma once

#include "panel/tile_picture.h"

#include <string>
#include <vector>

namespace corvane {

// The drawing of a tile's idle face, as the layout and Panel Settings' close
// leave it: the pictures of the record, brush and configured icons and of the
// "Menu" plate by their numbers, then the name in the given size.
inline std::vector<TileOp> idle_face(int record, int brush, int configured, int menu, const std::string& name,
                                     double font_size) {
    std::vector<TileOp> ops{TileClear{DrawColour::window_background()}};
    for (int j = 0; j < 6; ++j) {
        ops.push_back(TilePaint{ImageList::RPV, 23, {10 * j, 10, 10, 20}});
        ops.push_back(TilePaint{ImageList::RPV, 23, {10 * j, 30, 10, 20}});
    }
    ops.push_back(TilePaint{ImageList::Icons60, record, {0, 0, 10, 10}});
    ops.push_back(TilePaint{ImageList::Icons60, brush, {10, 0, 10, 10}});
    ops.push_back(TilePaint{ImageList::Icons60, configured, {20, 0, 10, 10}});
    ops.push_back(TilePaint{ImageList::WkEr, menu, {40, 0, 20, 10}});
    ops.push_back(TilePaint{ImageList::Icons60, 8, {0, 50, 10, 10}});
    ops.push_back(TilePaint{ImageList::Icons60, 10, {10, 50, 10, 10}});
    ops.push_back(TilePaint{ImageList::WkEr, 1, {40, 50, 20, 10}});
    ops.push_back(TilePaint{ImageList::WkEr, 1, {0, 60, 60, 10}});
    ops.push_back(TileText{name, 20, 50, "DotumChe", font_size, DrawColour::rgb(0, 128, 128)});
    return ops;
}

}  // namespace corvane
