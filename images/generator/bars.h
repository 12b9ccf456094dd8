#pragma once

#include "painting.h"

namespace corvane::pictures {

// The output bar of a tile, saved as outl_01.png (empty, light grey) and
// outl_02.png (filled, red).
PictureSet output_bars();

}  // namespace corvane::pictures
