/*
 * Tests how the main window lays out its container and sixteen tiles on a resize and what each
 * tile shows afterward. The container is the outer size less fixed margins, scaled to 1000 by 1000
 * units. Tiles sit in a fixed grid of those units. Each tile's idle face follows its slot's
 * switches and ID, and its text size steps with the window's share of the screen height.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/faceplate.h"
#include "panel/tile_layout.h"
#include "support/fake_comm_port.h"
#include "support/idle_face.h"
#include "support/temp_program_folder.h"
#include "support/tile_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

// A window on a 768-pixel screen: outer 8400 x 7300, inner 6900 twips high.
constexpr WindowMetrics kWindow{8400, 7300, 6900, 11520};

class TileLayout : public testing::Test {
protected:
    FM_Brevid& brevid() { return program.brevid(); }
    Module1& state() { return program.state; }

    TempProgramFolder temp;
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
};

TEST_F(TileLayout, ContainerFillsTheWindowLessItsMarginsInAThousandUnits) {
    brevid().Form_Resize(kWindow);

    const ContainerPicture& pic_all = brevid().Pic_All;
    EXPECT_EQ(pic_all.BackColor(), DrawColour::button_face());
    // 8300 by 6200 is the outer 8400 by 7300 less 100 in width and 1100 in height.
    EXPECT_EQ((std::vector<int>{pic_all.Left(), pic_all.Top(), pic_all.Width(), pic_all.Height()}),
              (std::vector<int>{0, 0, 8300, 6200}));
    EXPECT_EQ(pic_all.ScaleWidth(), 1000);
    EXPECT_EQ(pic_all.ScaleHeight(), 1000);
}

TEST_F(TileLayout, TooSmallAWindowKeepsTheContainerButLaysOutTheTiles) {
    struct Case {
        WindowMetrics metrics;
        bool container_moves;
        int width;
        int height;
    };
    // The container resizes only when the outer width is at least 100 and the outer height at
    // least 1100. At those limits it becomes 0 by 0, and just above them 1 by 1; below them it
    // keeps its previous 8300 by 6200.
    const Case cases[] = {
        {{99, 7300, 6900, 11520}, false, 0, 0},
        {{8400, 1099, 700, 11520}, false, 0, 0},
        {{0, 0, 0, 11520}, false, 0, 0},  // minimized
        {{100, 1100, 700, 11520}, true, 0, 0},
        {{101, 1101, 700, 11520}, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metrics.outer_width << " x " << c.metrics.outer_height);
        brevid().Form_Resize(kWindow);
        TileRecorder recorder(brevid().Pic_Control(15));

        brevid().Form_Resize(c.metrics);

        const ContainerPicture& pic_all = brevid().Pic_All;
        EXPECT_EQ(pic_all.Width(), c.container_moves ? c.width : 8300);
        EXPECT_EQ(pic_all.Height(), c.container_moves ? c.height : 6200);
        EXPECT_EQ(pic_all.ScaleWidth(), 1000);
        // Tile 15 is still repainted with 22 operations and keeps its place even when the
        // container does not move.
        EXPECT_EQ(recorder.take().size(), 22u);
        EXPECT_EQ(brevid().Pic_Control(15).Left(), 755);
    }
}

TEST_F(TileLayout, SixteenTilesInAFourByFourGrid) {
    brevid().Form_Resize(kWindow);
    // Grid edges step by 245 units, 225 for a tile and 20 for the gap, so 755 plus 225 leaves a
    // 20-unit margin before 1000.
    const int edges[] = {20, 265, 510, 755};
    for (int i = 0; i < kSlotCount; ++i) {
        SCOPED_TRACE(i);
        const TilePicture& tile = brevid().Pic_Control(i);
        EXPECT_EQ(tile.Left(), edges[i % 4]);
        EXPECT_EQ(tile.Top(), edges[i / 4]);
        EXPECT_EQ(tile.Width(), 225);
        EXPECT_EQ(tile.Height(), 225);
    }
}

TEST_F(TileLayout, EveryTileShowsItsIdleFaceFromTheSwitches) {
    state().Slot_Name_Text.fill("---");
    state().Slot_ID[0] = 1;
    state().Slot_ID[6] = 247;
    state().Slot_Name_Text[6] = "Oven \xE7\x88\x90";  // bytes go to the tile as they are
    state().Record_On[6] = true;
    state().Slot_Brush_On[6] = true;
    state().Record_On[9] = true;  // empty slots still show their switches
    state().Slot_Brush_On[10] = true;

    std::vector<std::unique_ptr<TileRecorder>> recorders;
    for (int i = 0; i < kSlotCount; ++i) recorders.push_back(std::make_unique<TileRecorder>(brevid().Pic_Control(i)));
    brevid().Form_Resize(kWindow);

    struct Case {
        int slot;
        std::vector<TileOp> face;
    };
    const Case cases[] = {
        {0, idle_face(2, 4, 7, 15, "---", 16)},
        {6, idle_face(3, 5, 7, 15, "Oven \xE7\x88\x90", 16)},
        {9, idle_face(3, 4, 6, 1, "---", 16)},
        {10, idle_face(2, 5, 6, 1, "---", 16)},
        {15, idle_face(2, 4, 6, 1, "---", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(recorders[static_cast<std::size_t>(c.slot)]->take(), c.face);
        // The paints recorded during the resize match the operations the tile keeps.
        EXPECT_EQ(brevid().Pic_Control(c.slot).ops(), c.face);
    }
}

TEST_F(TileLayout, FontSizeStepsWithTheWindowsShareOfTheScreen) {
    struct Case {
        int screen_height;
        int inner_height;
        double size;
    };
    // The ratio is ten times the screen height over the inner height, whole part only. Below 12 it
    // gives 22 pt, 12 to 20 gives 16, 21 to 30 gives 10 and above 30 gives 8. An inner height of 0
    // has no ratio and gives 22.
    const Case cases[] = {
        {11520, 11520, 22},  // ratio 10
        {11999, 10000, 22},  // 11
        {12000, 10000, 16},  // 12
        {20999, 10000, 16},  // 20
        {21000, 10000, 10},  // 21
        {30999, 10000, 10},  // 30
        {31000, 10000, 8},   // 31
        {11520, 100, 8},
        {11520, 0, 22},  // minimized: no ratio
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen_height << " / " << c.inner_height);
        EXPECT_EQ(tile_font_size(c.screen_height, c.inner_height), c.size);
        brevid().Form_Resize({8400, 7300, c.inner_height, c.screen_height});
        for (int i : {0, 15}) {
            // The text operation is the last one each tile draws.
            const auto& text = std::get<TileText>(brevid().Pic_Control(i).ops().back());
            EXPECT_EQ(text.size_pt, c.size);
        }
    }
}

TEST_F(TileLayout, AResizeWipesTheReadingsAndKeepsTheSwitches) {
    state().Slot_ID[3] = 9;
    state().Poll_Slot = 3;
    brevid().Form_Resize(kWindow);
    state().Record_On[3] = true;
    // A received reply for slot 3, drawn onto its tile before the resize.
    state().Rx_Data = {9, 4, 60, 0x04, 0xD2, 0x00, 0x10, 0x03, 0xE8, 0x02, 0x03};
    Draw_Pic_Control(program);

    brevid().Form_Resize({9000, 8000, 7600, 11520});

    // The resize replaces the drawn reading with the idle face: recording still on, the slot
    // configured, and an empty name because the fixture set none.
    EXPECT_EQ(brevid().Pic_Control(3).ops(), idle_face(3, 4, 7, 15, "", 16));
}

}  // namespace
}  // namespace corvane
