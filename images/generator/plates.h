#pragma once

#include "painting.h"

namespace corvane::pictures {

// The status plates of a tile, saved as wker_01.png ..: a blank white plate,
// the six error plates, the seven run-mode plates and the blue menu plate.
PictureSet status_plates();

}  // namespace corvane::pictures
