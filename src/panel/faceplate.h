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

// Polls in a row without a reply to take after which a tile no longer shows
// its controller's last values: a frozen reading must not pass for a live one.
inline constexpr int kUnansweredPollsToIdle = 3;

// The poll of Poll_Slot brought a reply that was taken: its controller is live.
void note_answered_poll(Program& program);
// The poll of Poll_Slot brought no reply to take. The last poll of a run of
// kUnansweredPollsToIdle turns the tile to its idle face, which it keeps
// until the controller answers again; the others draw nothing.
void note_unanswered_poll(Program& program);

}  // namespace corvane
