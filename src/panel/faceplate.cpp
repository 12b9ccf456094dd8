/*
 * Turns a PV poll reply into the pictures of one tile's faceplate, and counts unanswered polls.
 * faceplate_words takes four big-endian words from bytes 3 to 10. faceplate_paints turns them,
 * with the slot's decimal-point code, into picture placements in tile units. Draw_Pic_Control
 * chains both for Poll_Slot and paints its tile. The note functions keep a per-slot count of
 * unanswered polls that stops at kUnansweredPollsToIdle until an answered poll resets it.
 */
#include "panel/faceplate.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/tile_layout.h"
#include "platform/vb_error.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace corvane {
namespace {

constexpr int kBlankCell = 23;
constexpr int kMinusCell = 22;
constexpr int kPointOffset = 10;
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kBarWidthUnits = 60;
constexpr int kFullOutput = 1000;

// reply[high] is the high byte: bytes 0x01, 0x2C give 300.
std::uint16_t word_at(std::span<const std::uint8_t> reply, std::size_t high) {
    return static_cast<std::uint16_t>(reply[high] << 8 | reply[high + 1]);
}

// The x of the digit cell that shows the decimal point, or 0 for none.
int point_cell_x(std::int32_t dp_code) {
    switch (dp_code) {
    case 48: return 40;
    case 49: return 30;
    case 50: return 20;
    default: return 0;
    }
}

// A digit row: the sign cell, then ten-thousands to units. Leading zeros are
// blanked down to the point cell, or down to the units cell without a point.
void paint_row(std::vector<TilePaint>& paints, std::int16_t value, ImageList list, int y, std::int32_t dp_code) {
    // Widening to int before abs lets -32768 give 32768. Example: -1234 with dp_code 49 (point at
    // x 30) paints minus, blank, 1, 2 with point, 3, 4.
    const int magnitude = std::abs(static_cast<int>(value));
    // Ten-thousands first; a 0 digit is picture 10.
    std::array<int, 5> digits{magnitude / 10000, magnitude % 10000 / 1000, magnitude % 1000 / 100,
                              magnitude % 100 / 10, magnitude % 10};
    for (int& digit : digits)
        if (digit == 0) digit = 10;

    paints.push_back({list, value < 0 ? kMinusCell : kBlankCell, {0, y, kCellWidth, kCellHeight}});
    const int point_x = point_cell_x(dp_code);
    // Without a point the units cell (x 50) always shows. With one, zeros show from the point cell
    // on: 5 with dp_code 50 reads blank, 0., 0, 0, 5.
    const int last_blankable_x = point_x != 0 ? point_x - kCellWidth : 40;
    bool leading = true;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const int x = static_cast<int>(k + 1) * kCellWidth;
        // Once a nonzero digit is met, leading stays false, so inner zeros keep their picture.
        leading = leading && digits[k] == 10;
        int picture = digits[k];
        if (x == point_x) picture += kPointOffset;
        else if (leading && x <= last_blankable_x) picture = kBlankCell;
        paints.push_back({list, picture, {x, y, kCellWidth, kCellHeight}});
    }
}

int state_plate(std::uint16_t status) {
    const int error_code = status >> 12;
    const int run_mode = status >> 8 & 0xF;
    // Error code 1 to 6 in the top nibble gives plates 2 to 7. Without an error, run mode 0 to 6
    // in bits 8 to 11 gives plates 8 to 14, so status 0x0200 gives plate 10. Any other code gives
    // plate 1.
    if (error_code != 0) return error_code <= 6 ? error_code + 1 : 1;
    return run_mode <= 6 ? run_mode + 8 : 1;
}

}  // namespace

FaceplateWords faceplate_words(std::span<const std::uint8_t> reply) {
    // The last word read ends at byte 10, so 11 bytes are needed; the check throws before any
    // read.
    if (reply.size() < 11) throw subscript_error();
    return {static_cast<std::int16_t>(word_at(reply, 3)), static_cast<std::int16_t>(word_at(reply, 5)),
            word_at(reply, 7), word_at(reply, 9)};
}

std::vector<TilePaint> faceplate_paints(const FaceplateWords& words, std::int32_t dp_code) {
    const int capped_output = std::min<int>(words.output, kFullOutput);
    // Output 500 gives a bar 30 units wide; 1500 is capped to 60. Output below 17 rounds down to
    // 0, and then no fill is painted.
    const int bar_width = capped_output * kBarWidthUnits / kFullOutput;
    // Compared as a whole number: a code of 5 lights nothing although bit 0 is set.
    const int alarm_lamps = words.status & 0xF;

    std::vector<TilePaint> paints;
    // Two bar pieces, six cells per row, one plate and two lamps make 17.
    paints.reserve(17);
    paints.push_back({ImageList::Outl, 1, {0, 60, kBarWidthUnits, 10}});
    if (bar_width != 0) paints.push_back({ImageList::Outl, 2, {0, 60, bar_width, 10}});
    paint_row(paints, words.sv, ImageList::GPV, 30, dp_code);
    paint_row(paints, words.pv, ImageList::RPV, 10, dp_code);
    paints.push_back({ImageList::WkEr, state_plate(words.status), {40, 50, 20, 10}});
    // Lamp code 1 picks picture 9 here, 2 picks 11 for the right lamp, and 3 both. Any other code
    // keeps pictures 8 and 10.
    paints.push_back({ImageList::Icons60, alarm_lamps == 1 || alarm_lamps == 3 ? 9 : 8, {0, 50, 10, 10}});
    paints.push_back({ImageList::Icons60, alarm_lamps == 2 || alarm_lamps == 3 ? 11 : 10, {10, 50, 10, 10}});
    return paints;
}

void Draw_Pic_Control(Program& program) {
    const Module1& state = program.state;
    // A short reply throws here, before the tile is touched.
    const FaceplateWords words = faceplate_words(state.Rx_Data);
    const std::int32_t dp_code = slot_entry(state.Dp_Code, state.Poll_Slot);
    TilePicture& tile = program.brevid().Pic_Control(state.Poll_Slot);
    for (const TilePaint& paint : faceplate_paints(words, dp_code)) tile.PaintPicture(paint.list, paint.index, paint.rect);
}

void note_answered_poll(Program& program) {
    Module1& state = program.state;
    // A reply ends any run, so the next silence counts from zero again.
    slot_entry(state.polls_unanswered, state.Poll_Slot) = 0;
}

void note_unanswered_poll(Program& program) {
    Module1& state = program.state;
    auto& unanswered = slot_entry(state.polls_unanswered, state.Poll_Slot);
    // At the limit the count stays put, so the idle face is drawn once per run of silence and
    // later misses draw nothing.
    if (unanswered == kUnansweredPollsToIdle) return;
    // The pre-increment draws the idle face on the poll that reaches the limit, the third with the
    // current constant.
    if (++unanswered == kUnansweredPollsToIdle)
        show_idle_face(program.brevid().Pic_Control(state.Poll_Slot), state, state.Poll_Slot);
}

}  // namespace corvane
