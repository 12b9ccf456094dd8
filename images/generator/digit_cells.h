#pragma once

#include "painting.h"

namespace corvane::pictures {

// The colour of a lit LED: the hot centre of a segment and its rim.
struct LedColour {
    QColor core;
    QColor rim;
};

// The 23 cells of a seven-segment readout in one LED colour, saved as
// <list>_01.png ..: digits 1-9 and 0, the same with the decimal point lit,
// a blank cell, a minus sign and the blank cell again.
PictureSet digit_cells(const std::string& list, const LedColour& led);

}  // namespace corvane::pictures
