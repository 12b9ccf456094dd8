#pragma once

#include "panel/tile_picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace corvane {

class Program;

// The first four words of a PV poll reply, as the faceplate takes them.
struct FaceplateWords {
    std::int16_t pv = 0;
    std::int16_t sv = 0;
    std::uint16_t output = 0;
    std::uint16_t status = 0;
};

// Bytes 3 to 10 of `reply`; a reply shorter than 11 bytes raises error 9.
FaceplateWords faceplate_words(std::span<const std::uint8_t> reply);

// The pictures of a whole faceplate in the order they are painted: output
// bar, SV row, PV row, state plate, lamps. `dp_code` 48, 49 or 50 places the
// decimal point; any other code shows none.
std::vector<TilePaint> faceplate_paints(const FaceplateWords& words, std::int32_t dp_code);

// Paints the faceplate of the reply in Rx_Data on the tile of Poll_Slot,
// over whatever the tile shows. A short reply fails before the first paint.
void Draw_Pic_Control(Program& program);

}  // namespace corvane
