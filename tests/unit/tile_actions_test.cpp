/*
 * Tests mouse handling on the panel's tiles. A left press on a configured tile's record or brush
 * icon flips that slot's switch and repaints only that icon. Any other spot, another button or an
 * empty slot does nothing, and mouse moves are ignored. Start_Read_All is checked for which index
 * starts a read of all parameters.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/tile_actions.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"
#include "support/tile_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane {
namespace {

// The fixture gives slot 4 ID 12, so it counts as configured; slot 11 keeps ID 0.
constexpr int kConfigured = 4;
constexpr int kEmpty = 11;

class TileActions : public testing::Test {
protected:
    TileActions() {
        program.state.Slot_ID[kConfigured] = 12;
        // Lays the tiles out once so presses land on placed tiles.
        brevid().Form_Resize({8400, 7300, 6900, 11520});
    }

    FM_Brevid& brevid() { return program.brevid(); }
    Module1& state() { return program.state; }

    TempProgramFolder temp;
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
};

TEST_F(TileActions, OnlyALeftPressOnAConfiguredTilesSwitchesToggles) {
    struct Case {
        const char* what;
        int slot;
        int button;
        int shift;
        float x;
        float y;
        bool record;
        bool brush;
    };
    // The record icon spans x and y from 0 up to but not including 10; the brush icon spans x 10
    // to 20 on the same row. A value of 10 on either axis already misses the record icon, and 20
    // misses the brush. The button must be exactly the left bit, so left plus right counts as
    // neither.
    const Case cases[] = {
        {"record icon", kConfigured, kLeftButton, 0, 5, 5, true, false},
        {"record icon corner", kConfigured, kLeftButton, 0, 0, 0, true, false},
        {"record icon far edge", kConfigured, kLeftButton, 0, 9.99f, 9.99f, true, false},
        {"shift is not looked at", kConfigured, kLeftButton, kShiftMask | kCtrlMask, 5, 5, true, false},
        {"brush icon", kConfigured, kLeftButton, 0, 10, 0, false, true},
        {"brush icon far edge", kConfigured, kLeftButton, 0, 19.99f, 9.5f, false, true},
        {"configured icon", kConfigured, kLeftButton, 0, 20, 5, false, false},
        {"gap", kConfigured, kLeftButton, 0, 39.99f, 5, false, false},
        {"right of the tile", kConfigured, kLeftButton, 0, 60, 5, false, false},
        {"digits below the record icon", kConfigured, kLeftButton, 0, 5, 10, false, false},
        {"output bar", kConfigured, kLeftButton, 0, 5, 65, false, false},
        {"right button", kConfigured, kRightButton, 0, 5, 5, false, false},
        {"middle button", kConfigured, kMiddleButton, 0, 15, 5, false, false},
        {"two buttons", kConfigured, kLeftButton | kRightButton, 0, 5, 5, false, false},
        {"empty slot record icon", kEmpty, kLeftButton, 0, 5, 5, false, false},
        {"empty slot brush icon", kEmpty, kLeftButton, 0, 15, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches are reset for each case so every press starts from off.
        state().Record_On.fill(false);
        state().Slot_Brush_On.fill(false);
        const int other = c.slot == kConfigured ? kEmpty : kConfigured;
        TileRecorder tile(brevid().Pic_Control(c.slot));
        TileRecorder other_tile(brevid().Pic_Control(other));

        brevid().Pic_Control_MouseDown(c.slot, c.button, c.shift, c.x, c.y);

        const auto k = static_cast<std::size_t>(c.slot);
        EXPECT_EQ(state().Record_On[k], c.record);
        EXPECT_EQ(state().Slot_Brush_On[k], c.brush);
        std::vector<TilePaint> expected;
        // Turning a switch on paints Icons60 image 3 for record or 5 for brush over that icon's 10
        // by 10 square.
        if (c.record) expected.push_back({ImageList::Icons60, 3, {0, 0, 10, 10}});
        if (c.brush) expected.push_back({ImageList::Icons60, 5, {10, 0, 10, 10}});
        EXPECT_EQ(tile.take(), std::vector<TileOp>(expected.begin(), expected.end()));
        // A press never repaints or toggles the other tile and never changes the selected slot.
        EXPECT_TRUE(other_tile.take().empty());
        EXPECT_EQ(state().Record_On[static_cast<std::size_t>(other)], false);
        EXPECT_EQ(state().Sel_Slot, 0);
    }
}

TEST_F(TileActions, EachPressTogglesAndTheIconFollows) {
    TileRecorder tile(brevid().Pic_Control(kConfigured));
    const auto k = static_cast<std::size_t>(kConfigured);
    struct Press {
        float x;
        bool record;
        bool brush;
        TilePaint icon;
    };
    // Presses alternate between the record icon at x 2 and the brush icon at x 12, and each
    // toggles only its own switch. Turning a switch off paints image 2 for record or 4 for brush.
    const Press presses[] = {
        {2, true, false, {ImageList::Icons60, 3, {0, 0, 10, 10}}},
        {12, true, true, {ImageList::Icons60, 5, {10, 0, 10, 10}}},
        {2, false, true, {ImageList::Icons60, 2, {0, 0, 10, 10}}},
        {12, false, false, {ImageList::Icons60, 4, {10, 0, 10, 10}}},
    };
    for (const Press& press : presses) {
        brevid().Pic_Control_MouseDown(kConfigured, kLeftButton, 0, press.x, 3);
        EXPECT_EQ(state().Record_On[k], press.record);
        EXPECT_EQ(state().Slot_Brush_On[k], press.brush);
        EXPECT_EQ(tile.take_paints(), std::vector<TilePaint>{press.icon});
    }
    // Moving the mouse does nothing at all.
    brevid().Pic_Control_MouseMove(kConfigured, kLeftButton, 0, 2, 3);
    EXPECT_TRUE(tile.take().empty());
}

TEST_F(TileActions, RecordIconShowsTheSwitchOnRequest) {
    for (bool on : {true, false}) {
        // show_record_icon paints image 3 or 2 from Record_On, even for an empty slot.
        state().Record_On[kEmpty] = on;
        TileRecorder tile(brevid().Pic_Control(kEmpty));
        brevid().show_record_icon(kEmpty);
        EXPECT_EQ(tile.take_paints(), (std::vector<TilePaint>{{ImageList::Icons60, on ? 3 : 2, {0, 0, 10, 10}}}));
    }
}

TEST_F(TileActions, StartReadAllAsksForAllParametersOnlyForIndexZero) {
    state().Read_Mode = Mode_Poll;
    // Any index other than 0 leaves Read_Mode and Timer_Read untouched.
    brevid().Start_Read_All(1);
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_FALSE(brevid().Timer_Read.Enabled());

    brevid().Start_Read_All(0);
    EXPECT_EQ(state().Read_Mode, Mode_Ask_All);
    EXPECT_TRUE(brevid().Timer_Read.Enabled());
}

}  // namespace
}  // namespace corvane
