/*
 * Checks how Draw_Pic_Control turns a PV poll reply into the pictures of the polled slot's tile:
 * two six-cell number rows, the output bar, the state plate and two lamps. The Faceplate fixture
 * lays out the main window, gives slot 5 the reply's ID 7 and makes it the polled slot. draw()
 * stores a dp code and a reply in the program state, calls Draw_Pic_Control and returns what a
 * TileRecorder saw painted. The tests compare those paints with tables and check their fixed order
 * and rectangles. They also check that nothing outside slot 5 or in the top row and name strip is
 * touched, which paints count as changing, and that the tile's list of operations stays short over
 * many polls.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/faceplate.h"
#include "panel/tile_layout.h"
#include "platform/vb_error.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"
#include "support/tile_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvane {
namespace {

constexpr int kSlot = 5;

// The four words of a reply, in the order pv_reply writes them after the three header bytes.
struct Words {
    std::uint16_t pv = 0;
    std::uint16_t sv = 0;
    std::uint16_t output = 0;
    std::uint16_t status = 0;
};

// A PV poll reply of `length` bytes: ID, function, count, then the words.
std::vector<std::uint8_t> pv_reply(const Words& words, std::size_t length = 65) {
    // ID 7 matches the Slot_ID the fixture gives slot 5. 60 is the byte count, so the default
    // length of 65 leaves two bytes after the counted ones.
    std::vector<std::uint8_t> reply{7, 0x04, 60};
    for (std::uint16_t word : {words.pv, words.sv, words.output, words.status}) {
        // Each word goes high byte first: pv at bytes 3 and 4, sv at 5 and 6, output at 7 and 8,
        // status at 9 and 10.
        reply.push_back(static_cast<std::uint8_t>(word >> 8));
        reply.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    // Pads with zeros, or cuts the reply short when length is under 11; a length of 10 drops the
    // low byte of status.
    reply.resize(length, 0);
    return reply;
}

// The main window's tiles after a layout, with slot 5 polled.
class Faceplate : public testing::Test {
protected:
    Faceplate() {
        // Slot 5 takes the reply's ID 7 and is the slot Draw_Pic_Control is told was polled.
        program.state.Slot_ID[kSlot] = 7;
        program.state.Poll_Slot = kSlot;
        // Lays out the window so each tile has its idle face before any test draws.
        brevid().Form_Resize({8400, 7300, 6900, 11520});
    }

    FM_Brevid& brevid() { return program.brevid(); }
    TilePicture& tile() { return brevid().Pic_Control(kSlot); }

    // The pictures Draw_Pic_Control paints for `words` with code `dp_code`.
    std::vector<TilePaint> draw(const Words& words, std::int32_t dp_code = 47) {
        // Only this slot's code is set; PaintsOnlyThePolledSlotsTileWithItsCode fills the others
        // to show they are not read.
        program.state.Dp_Code[kSlot] = dp_code;
        program.state.Rx_Data = pv_reply(words);
        // The recorder is made after the state is set and lives only for this call, so it returns
        // the paints of this one draw.
        TileRecorder recorder(tile());
        Draw_Pic_Control(program);
        return recorder.take_paints();
    }

    // Declared before program, so the folder exists when program is built from it; members are
    // initialized in declaration order.
    TempProgramFolder temp;
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
};

using Cells = std::array<int, 6>;

// The six cells of the row at `y`, sign first; each must be where it belongs.
Cells row_at(const std::vector<TilePaint>& paints, ImageList list, int y) {
    Cells cells{};
    int found = 0;
    for (const TilePaint& paint : paints) {
        if (paint.list != list || paint.rect.y != y) continue;
        // Cells must come left to right, in paint order, at x 0, 10, ... 50, each 10 wide and 20
        // high.
        EXPECT_EQ(paint.rect, (TileRect{found * 10, y, 10, 20})) << "cell " << found;
        // The bound keeps a seventh match from writing past the array; the count check below
        // reports it instead.
        if (found < 6) cells[static_cast<std::size_t>(found)] = paint.index;
        ++found;
    }
    EXPECT_EQ(found, 6);
    return cells;
}

struct RowCase {
    // Read as signed 16 bits: 0xFFFB reads -5 and 0x8000 reads -32768.
    std::uint16_t word;
    // Codes 48, 49 and 50 put one, two or three digits after the point: 10005 with 48 reads
    // 1000.5, and 0x7FFF with 50 reads 32.767.
    std::int32_t dp_code;
    Cells cells;  // pictures from x 0 to 50
    const char* reads;
};

// Leading zeros stay blank only up to the digit before the point, so 5 with 50 reads 0.005 and
// keeps that zero. A minus, when there is one, takes the first cell.
const RowCase kRowCases[] = {
    {1234, 49, {23, 23, 1, 12, 3, 4}, "12.34"},
    {1234, 47, {23, 23, 1, 2, 3, 4}, "1234"},
    {0, 47, {23, 23, 23, 23, 23, 10}, "0"},
    {0, 48, {23, 23, 23, 23, 20, 10}, "0.0"},
    {5, 50, {23, 23, 20, 10, 10, 5}, "0.005"},
    {0xFFFB, 48, {22, 23, 23, 23, 20, 5}, "-0.5"},
    {12345, 50, {23, 1, 12, 3, 4, 5}, "12.345"},
    {10005, 48, {23, 1, 10, 10, 20, 5}, "1000.5"},
    {0x8000, 47, {22, 3, 2, 7, 6, 8}, "-32768"},
    {0xFFFF, 49, {22, 23, 23, 20, 10, 1}, "-0.01"},
    {0x7FFF, 50, {23, 3, 12, 7, 6, 7}, "32.767"},
    {100, 47, {23, 23, 23, 1, 10, 10}, "100: zeros after a digit show"},
    {5, 49, {23, 23, 23, 20, 10, 5}, "0.05"},
    // Codes other than 48 to 50 show no point, like 47.
    {1234, 0, {23, 23, 1, 2, 3, 4}, "1234"},
    {1234, 46, {23, 23, 1, 2, 3, 4}, "1234"},
    {1234, 51, {23, 23, 1, 2, 3, 4}, "1234"},
    {0, 51, {23, 23, 23, 23, 23, 10}, "0"},
    {0xFFFB, -1, {22, 23, 23, 23, 23, 5}, "-5"},
};

TEST_F(Faceplate, BothRowsFollowTheRowRule) {
    for (const RowCase& c : kRowCases) {
        // All rows run in one test, so each row's word, code and reading are attached to any
        // failure.
        SCOPED_TRACE(testing::Message() << c.word << " code " << c.dp_code << " reads " << c.reads);
        // PV and SV are drawn by the same rule, red and green.
        const auto paints = draw({.pv = c.word, .sv = c.word}, c.dp_code);
        // PV is drawn at y 10 and SV at y 30, so row_at tells the two rows apart by y alone.
        EXPECT_EQ(row_at(paints, ImageList::RPV, 10), c.cells);
        EXPECT_EQ(row_at(paints, ImageList::GPV, 30), c.cells);
    }
}

TEST_F(Faceplate, PaintsEveryElementInItsFixedOrder) {
    // Output 500 gives a red bar 30 wide, and status 0x0203 picks a plate and lights both lamps.
    const auto paints = draw({.pv = 1234, .sv = 0xFFFB, .output = 500, .status = 0x0203}, 49);
    // The order is the grey bar, the red bar, the SV row, the PV row, the plate, then the two
    // lamps.
    const std::vector<TilePaint> expected{
        {ImageList::Outl, 1, {0, 60, 60, 10}},
        {ImageList::Outl, 2, {0, 60, 30, 10}},
        {ImageList::GPV, 22, {0, 30, 10, 20}},
        {ImageList::GPV, 23, {10, 30, 10, 20}},
        {ImageList::GPV, 23, {20, 30, 10, 20}},
        {ImageList::GPV, 20, {30, 30, 10, 20}},
        {ImageList::GPV, 10, {40, 30, 10, 20}},
        {ImageList::GPV, 5, {50, 30, 10, 20}},
        {ImageList::RPV, 23, {0, 10, 10, 20}},
        {ImageList::RPV, 23, {10, 10, 10, 20}},
        {ImageList::RPV, 1, {20, 10, 10, 20}},
        {ImageList::RPV, 12, {30, 10, 10, 20}},
        {ImageList::RPV, 3, {40, 10, 10, 20}},
        {ImageList::RPV, 4, {50, 10, 10, 20}},
        {ImageList::WkEr, 10, {40, 50, 20, 10}},
        {ImageList::Icons60, 9, {0, 50, 10, 10}},
        {ImageList::Icons60, 11, {10, 50, 10, 10}},
    };
    EXPECT_EQ(paints, expected);

    // Without a red bar the same order has 16 paints; the same words again
    // paint the same pictures again.
    auto without_bar = expected;
    // Output 16 is the largest that gives no red bar, so only the second paint goes.
    without_bar.erase(without_bar.begin() + 1);
    EXPECT_EQ(draw({.pv = 1234, .sv = 0xFFFB, .output = 16, .status = 0x0203}, 49), without_bar);
    // Drawing the same reply twice gives the same paints, so what is painted does not depend on
    // the poll before.
    EXPECT_EQ(draw({.pv = 1234, .sv = 0xFFFB, .output = 16, .status = 0x0203}, 49), without_bar);
}

TEST_F(Faceplate, OutputBarIsTheCappedOutputInSixtieths) {
    struct Case {
        std::uint16_t output;
        int bar_width;  // 0: no red bar
    };
    // The width is output times 60 over 1000, rounded down and at most 60. 17 gives 1020/1000 = 1,
    // 999 gives 59, and 1000 and above give 60. 0x8000 and 0xFFFF also give 60, so output is not
    // read as negative.
    const Case cases[] = {{0, 0}, {16, 0}, {17, 1}, {500, 30}, {999, 59}, {1000, 60}, {1001, 60}, {0x7FFF, 60},
                          {0x8000, 60}, {0xFFFF, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const auto paints = draw({.output = c.output});
        ASSERT_GE(paints.size(), 2u);
        EXPECT_EQ(paints[0], (TilePaint{ImageList::Outl, 1, {0, 60, 60, 10}}));
        if (c.bar_width == 0) {
            // Without the bar there are 16 paints, and the second is no longer on the Outl list.
            EXPECT_EQ(paints.size(), 16u);
            EXPECT_NE(paints[1].list, ImageList::Outl);
        } else {
            EXPECT_EQ(paints.size(), 17u);
            EXPECT_EQ(paints[1], (TilePaint{ImageList::Outl, 2, {0, 60, c.bar_width, 10}}));
        }
    }
}

TEST_F(Faceplate, StateWordPicksThePlateAndTheLamps) {
    struct Case {
        std::uint16_t status;
        int plate;
        int a1;
        int a2;
    };
    // In these rows the high byte picks the plate. A high nibble of 1 to 6 decides, so 0x11 and
    // 0x10 share a plate. A zero high nibble lets a low one of 0 to 6 decide. 0x07, 0x0F, 0x70 and
    // 0x81 all give the same plate. In the low byte, only 1, 2 and 3 light lamps.
    const Case cases[] = {
        {0x0000, 8, 8, 10},   {0x0100, 9, 8, 10},  {0x0600, 14, 8, 10}, {0x0700, 1, 8, 10},
        {0x0F00, 1, 8, 10},   {0x1000, 2, 8, 10},  {0x6000, 7, 8, 10},  {0x7000, 1, 8, 10},
        {0x1100, 2, 8, 10},   // the error plate hides the run mode
        {0x0001, 8, 9, 10},   {0x0002, 8, 8, 11},  {0x0003, 8, 9, 11},
        {0x0005, 8, 8, 10},   // a whole number, not bits: 5 lights nothing
        {0x000F, 8, 8, 10},   {0x00F1, 8, 9, 10},  // bits 4 to 7 are not looked at
        {0x8103, 1, 9, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.status);
        const auto paints = draw({.status = c.status});
        // With output 0 there is no red bar, so the plate and the lamps are the last three of 16
        // paints.
        ASSERT_EQ(paints.size(), 16u);
        EXPECT_EQ(paints[13], (TilePaint{ImageList::WkEr, c.plate, {40, 50, 20, 10}}));
        EXPECT_EQ(paints[14], (TilePaint{ImageList::Icons60, c.a1, {0, 50, 10, 10}}));
        EXPECT_EQ(paints[15], (TilePaint{ImageList::Icons60, c.a2, {10, 50, 10, 10}}));
    }
}

TEST_F(Faceplate, ReplyMustReachByteTen) {
    struct Case {
        std::size_t length;
        bool drawn;
    };
    // 5 bytes is an exception reply with its CRC.
    const Case cases[] = {{0, false}, {5, false}, {10, false}, {11, true}, {65, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        program.state.Rx_Data = pv_reply({.pv = 1234, .output = 1000, .status = 0x0003}, c.length);
        // Taken before the draw, so a failed call can be shown to leave the tile's operations as
        // they were.
        const std::vector<TileOp> before = tile().ops();
        TileRecorder recorder(tile());
        if (c.drawn) {
            Draw_Pic_Control(program);
            const auto paints = recorder.take_paints();
            // Output 1000 gives a full red bar, so there are 17 paints, and index 13 is the last
            // PV cell.
            ASSERT_EQ(paints.size(), 17u);
            EXPECT_EQ(paints[13], (TilePaint{ImageList::RPV, 4, {50, 10, 10, 20}}));
        } else {
            try {
                Draw_Pic_Control(program);
                ADD_FAILURE() << "no error";
            } catch (const VbError& error) {
                // A short reply raises the subscript error before anything is painted.
                EXPECT_EQ(error.number(), err::SubscriptOutOfRange);
            }
            EXPECT_TRUE(recorder.take().empty());
            EXPECT_EQ(tile().ops(), before);
        }
    }
}

TEST_F(Faceplate, PaintsOnlyThePolledSlotsTileWithItsCode) {
    // Every slot gets code 50, and draw then sets 49 for slot 5 only, so a reading of 12.34 shows
    // the polled slot's code was used.
    program.state.Dp_Code.fill(50);
    std::vector<std::vector<TileOp>> before;
    for (int k = 0; k < kSlotCount; ++k) before.push_back(brevid().Pic_Control(k).ops());

    const auto paints = draw({.pv = 1234}, 49);

    EXPECT_EQ(row_at(paints, ImageList::RPV, 10), (Cells{23, 23, 1, 12, 3, 4}));
    for (int k = 0; k < kSlotCount; ++k) {
        if (k == kSlot) continue;
        EXPECT_EQ(brevid().Pic_Control(k).ops(), before[static_cast<std::size_t>(k)]) << k;
    }
}

TEST_F(Faceplate, NeverTouchesTheTopRowNorTheNameStrip) {
    // Extreme words with a full bar, then all zeros, so both the fullest and the emptiest faces
    // are checked.
    for (const Words& words : {Words{0x8000, 0x7FFF, 0xFFFF, 0xFFFF}, Words{}}) {
        for (const TilePaint& paint : draw(words, 48)) {
            EXPECT_GE(paint.rect.y, 10);
            // The name strip spans x 20 to 40 and y 50 to 60; a paint is in it when the two
            // rectangles overlap.
            const bool in_name_strip = paint.rect.y < 60 && paint.rect.y + paint.rect.height > 50 &&
                                       paint.rect.x < 40 && paint.rect.x + paint.rect.width > 20;
            EXPECT_FALSE(in_name_strip) << testing::PrintToString(paint);
        }
    }
}

// A poll paints all its pictures again; the tile tells its views which of
// them change what it shows, so that only those are drawn on the screen.
TEST_F(Faceplate, OnlyPicturesThatChangeTheTileAreMarkedAsChanging) {
    const TilePaint grey_bar{ImageList::Outl, 1, {0, 60, 60, 10}};
    auto red_bar = [](int width) { return TilePaint{ImageList::Outl, 2, {0, 60, width, 10}}; };
    struct Step {
        const char* what;
        Words words;
        std::vector<TilePaint> changing;
    };
    // Status 0x0101 lights the first lamp; hand_mode's 0x0300 changes the plate and darkens that
    // lamp.
    const Words reading{.pv = 1234, .sv = 500, .output = 500, .status = 0x0101};
    Words next_pv = reading;
    next_pv.pv = 1235;
    Words no_output = next_pv;
    no_output.output = 0;
    Words hand_mode = no_output;
    hand_mode.status = 0x0300;
    const Step steps[] = {
        // The grey bar covers the red one, so the pair is drawn again.
        {"the same reading again", reading, {grey_bar, red_bar(30)}},
        {"PV up by one", next_pv, {grey_bar, red_bar(30), {ImageList::RPV, 5, {50, 10, 10, 20}}}},
        {"the output drops to nothing", no_output, {grey_bar}},
        {"still nothing", no_output, {}},
        {"another run mode, the lamp goes dark", hand_mode,
         {{ImageList::WkEr, 11, {40, 50, 20, 10}}, {ImageList::Icons60, 8, {0, 50, 10, 10}}}},
    };
    // This recorder outlives each draw and gathers what every poll marked as changing.
    TileRecorder recorder(tile());
    draw(reading);
    // The first poll covers the idle face, so all 17 of its paints change.
    EXPECT_EQ(recorder.take_changing_paints().size(), 17u) << "everything changes on the idle face";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Output 500 keeps the bar, giving 17 paints; the steps with output 0 paint 16.
        EXPECT_EQ(draw(step.words).size(), step.words.output > 16 ? 17u : 16u) << "every picture is still painted";
        EXPECT_EQ(recorder.take_changing_paints(), step.changing);
    }
}

TEST_F(Faceplate, ThousandsOfPollsKeepTheTilesPictureShort) {
    const std::size_t idle_length = tile().ops().size();
    // poll % 1100 runs output through no bar, partial bars and a full bar, and the codes cycle
    // through 48 to 50.
    for (int poll = 0; poll < 3000; ++poll)
        draw({.pv = static_cast<std::uint16_t>(poll * 7), .output = static_cast<std::uint16_t>(poll % 1100),
              .status = static_cast<std::uint16_t>(poll)},
             48 + poll % 3);
    // The idle face's own pictures are covered one for one; at most the red bar comes on top.
    EXPECT_LE(tile().ops().size(), idle_length + 1);

    // What is left draws the last face: the name, then the last poll's pictures in order.
    const auto last = draw({.pv = 1, .output = 999, .status = 0x0203}, 48);
    const auto& ops = tile().ops();
    ASSERT_GE(ops.size(), last.size());
    // The last poll's paints must be the last operations, in the order draw returned them.
    const std::vector<TileOp> tail(ops.end() - static_cast<std::ptrdiff_t>(last.size()), ops.end());
    for (std::size_t i = 0; i < last.size(); ++i) EXPECT_EQ(std::get<TilePaint>(tail[i]), last[i]) << i;
    // The list still opens with the tile's clear, and the name is its only text.
    EXPECT_TRUE(std::holds_alternative<TileClear>(ops.front()));
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const TileOp& op) { return std::holds_alternative<TileText>(op); }), 1);
}

}  // namespace
}  // namespace corvane
