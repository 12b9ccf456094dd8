#pragma once

#include "painting.h"

namespace corvane::pictures {

// The tile's icons, saved as icon60_01.png ..: blank; the recording switch,
// the brush and the palette, each off (grey) then on (coloured); the alarm
// lamps A1 and A2, each dark then lit.
PictureSet panel_icons();

}  // namespace corvane::pictures
