#pragma once

#include "painting.h"

namespace corvane::pictures {

// The About box's pictures: its logo (about_logo.png, 214 x 53), stretched
// over the top of the box, and its window icon (about_icon.png, 137 x 140).
// Both carry the splash's dial and colours.
PictureSet about_pictures();

}  // namespace corvane::pictures
