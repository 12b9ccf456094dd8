#pragma once

#include "painting.h"

namespace corvane::pictures {

// The program's icon, saved as app_icon_32.png, app_icon_64.png and
// app_icon_128.png: a dial with a needle over a red LED readout, in the
// colours of the splash.
PictureSet application_icons();

}  // namespace corvane::pictures
