#pragma once

#include "panel/tile_picture.h"

namespace corvane {

// The two switch icons of a tile's top row, grey when off.
inline void paint_record_icon(TilePicture& tile, bool on) {
    tile.PaintPicture(ImageList::Icons60, on ? 3 : 2, {0, 0, 10, 10});
}
inline void paint_brush_icon(TilePicture& tile, bool on) {
    tile.PaintPicture(ImageList::Icons60, on ? 5 : 4, {10, 0, 10, 10});
}

}  // namespace corvane
