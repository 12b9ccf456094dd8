#include "console/fm_brevid.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "panel/faceplate.h"
#include "panel/views/pic_all_view.h"
#include "panel/views/picture_lists.h"
#include "panel/views/tile_painting.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"
#include "ui/picture_match.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>

namespace corvane {
namespace {


class TileGridView : public testing::Test {
protected:
    static constexpr int kSlot = 6;

    // The window at a comfortable size, slot kSlot bound to a controller
    // (after the load, which binds the slots from the settings file).
    void show_window() {
        form().Show();
        program_.state.Slot_ID[kSlot] = 3;
        window().resize(900, 700);
        QApplication::processEvents();
    }

    FM_Brevid& form() { return program_.brevid(); }
    MainWindowView& window() { return window_; }
    TileView& tile(int index) { return window().pic_all().tile(index); }

    // What the screen shows of `rect` (tile units) on tile `index`.
    QImage grabbed_cell(int index, const TileRect& rect) {
        const QImage shot = window().grab().toImage();
        const QRect cell = tile_rect_px(rect, tile(index).size()).translated(tile(index).mapTo(&window(), QPoint(0, 0)));
        return shot.copy(cell);
    }
    bool shows(int index, const TileRect& rect, ImageList list, int picture_index) {
        return looks_like(grabbed_cell(index, rect), picture_list(list), picture_index);
    }

    void press(int index, Qt::MouseButton button, QPointF tile_units) {
        const QSizeF px = tile(index).size();
        const QPointF at(tile_units.x() * px.width() / 60, tile_units.y() * px.height() / 70);
        QMouseEvent event(QEvent::MouseButtonPress, at, tile(index).mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&tile(index), &event);
    }

    // A double-click as the mouse makes it: through the window, where the
    // platform tells the second press of a double-click apart.
    void double_click(int index, QPointF tile_units) {
        const QSizeF px = tile(index).size();
        const QPoint at(qRound(tile_units.x() * px.width() / 60), qRound(tile_units.y() * px.height() / 70));
        QTest::mouseDClick(window().windowHandle(), Qt::LeftButton, Qt::NoModifier, tile(index).mapTo(&window(), at));
        QApplication::processEvents();
    }

    TempProgramFolder folder_;
    Program program_{folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
    MainWindowView window_{program_.brevid()};
};

TEST_F(TileGridView, SixteenTilesInAGridThatFollowsTheWindowsSize) {
    form().Show();
    ASSERT_TRUE(window().isVisible());

    for (const QSize size : {QSize(547, 438), QSize(900, 700), QSize(400, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window().resize(size);
        QApplication::processEvents();

        // Pic_All is the window's outer size less 100 x 1100 twips, 15 to the pixel.
        const QSize outer = window().frameGeometry().size();
        const QRect pic_all = window().pic_all().geometry();
        EXPECT_EQ(pic_all.topLeft(), QPoint(0, 0));
        EXPECT_NEAR(pic_all.width(), outer.width() - 100 / 15.0, 1);
        EXPECT_NEAR(pic_all.height(), outer.height() - 1100 / 15.0, 1);

        std::set<int> columns;
        std::set<int> rows;
        for (int i = 0; i < kSlotCount; ++i) {
            SCOPED_TRACE(i);
            const QRect placed = tile(i).geometry();
            EXPECT_TRUE(tile(i).isVisible());
            EXPECT_EQ(tile(i).parentWidget(), &window().pic_all());
            EXPECT_NEAR(placed.left(), pic_all.width() * (i % 4 * 245 + 20) / 1000.0, 1);
            EXPECT_NEAR(placed.top(), pic_all.height() * (i / 4 * 245 + 20) / 1000.0, 1);
            EXPECT_NEAR(placed.width(), pic_all.width() * 0.225, 1);
            EXPECT_NEAR(placed.height(), pic_all.height() * 0.225, 1);
            columns.insert(placed.left());
            rows.insert(placed.top());
        }
        EXPECT_EQ(columns.size(), 4u);
        EXPECT_EQ(rows.size(), 4u);
    }
}

TEST_F(TileGridView, FaceplateOnTheModelShowsOnTheScreen) {
    show_window();
    const TileRect units_cell{50, 10, 10, 20};
    const TileRect sv_sign{0, 30, 10, 20};
    const TileRect lamp_a1{0, 50, 10, 10};
    ASSERT_TRUE(shows(kSlot, units_cell, ImageList::RPV, 23));

    program_.state.Poll_Slot = kSlot;
    program_.state.Dp_Code[kSlot] = 47;
    // PV 1234, SV -5, output 500, alarm 1.
    program_.state.Rx_Data = {3, 4, 60, 0x04, 0xD2, 0xFF, 0xFB, 0x01, 0xF4, 0x00, 0x01};
    Draw_Pic_Control(program_);
    QApplication::processEvents();

    struct Cell {
        TileRect rect;
        ImageList list;
        int index;
    };
    const Cell cells[] = {
        {units_cell, ImageList::RPV, 4},
        {sv_sign, ImageList::GPV, 22},
        {lamp_a1, ImageList::Icons60, 9},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.index);
        EXPECT_TRUE(shows(kSlot, cell.rect, cell.list, cell.index));
    }
    // Another tile keeps its idle face.
    EXPECT_TRUE(shows(0, units_cell, ImageList::RPV, 23));

    // Drawn from the model's list alone, the tile looks the same as drawn step by step.
    ScaledPictures pictures;
    TileView fresh(form(), kSlot, pictures, nullptr);
    fresh.resize(tile(kSlot).size());
    EXPECT_EQ(fresh.picture_image(), tile(kSlot).picture_image());

    // A new size lays out the idle face again: the reading is gone.
    window().resize(700, 500);
    QApplication::processEvents();
    EXPECT_TRUE(shows(kSlot, units_cell, ImageList::RPV, 23));
}

// The tile repaints only what a poll changes. Whatever the readings do, the
// screen must show what drawing the model's whole picture anew shows.
TEST_F(TileGridView, ATileRepaintedPollByPollLooksAsIfDrawnWhole) {
    show_window();
    program_.state.Poll_Slot = kSlot;
    program_.state.Dp_Code[kSlot] = 48;
    struct Reading {
        std::uint16_t pv, sv, output, status;
    };
    const Reading readings[] = {
        {1234, 500, 1000, 0x0101}, {1234, 500, 1000, 0x0101}, {1235, 500, 400, 0x0101}, {0xFFFB, 500, 0, 0x0003},
        {0xFFFB, 500, 0, 0x0003},  {7, 32767, 999, 0x1100},   {7, 32767, 17, 0x0000},   {7, 32767, 16, 0x0000},
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(testing::Message() << r.pv << " " << r.sv << " " << r.output << " " << r.status);
        program_.state.Rx_Data = {3, 4, 60};
        for (const std::uint16_t word : {r.pv, r.sv, r.output, r.status}) {
            program_.state.Rx_Data.push_back(static_cast<std::uint8_t>(word >> 8));
            program_.state.Rx_Data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        }
        Draw_Pic_Control(program_);
        QApplication::processEvents();

        ScaledPictures pictures;
        TileView fresh(form(), kSlot, pictures, nullptr);
        fresh.resize(tile(kSlot).size());
        const QImage whole = fresh.picture_image();
        EXPECT_EQ(tile(kSlot).picture_image(), whole);
        // What the window system holds: the repainted rectangles on top of
        // what was there before.
        const QPoint at = tile(kSlot).mapTo(&window(), QPoint(0, 0));
        const QImage on_screen = window()
                                     .screen()
                                     ->grabWindow(window().winId(), at.x(), at.y(), whole.width(), whole.height())
                                     .toImage()
                                     .convertToFormat(whole.format());
        EXPECT_EQ(on_screen, whole);
    }
}

TEST_F(TileGridView, LeftPressOnTheRecordIconTogglesRecording) {
    show_window();
    const TileRect record_icon{0, 0, 10, 10};
    const auto k = static_cast<std::size_t>(kSlot);

    press(kSlot, Qt::RightButton, {5, 5});
    press(kSlot + 1, Qt::LeftButton, {5, 5});  // slot without a bus ID
    EXPECT_FALSE(program_.state.Record_On[k]);
    EXPECT_FALSE(program_.state.Record_On[k + 1]);

    press(kSlot, Qt::LeftButton, {5, 5});
    QApplication::processEvents();
    EXPECT_TRUE(program_.state.Record_On[k]);
    EXPECT_TRUE(shows(kSlot, record_icon, ImageList::Icons60, 3));

    press(kSlot, Qt::LeftButton, {9.5, 9.5});
    QApplication::processEvents();
    EXPECT_FALSE(program_.state.Record_On[k]);
    EXPECT_TRUE(shows(kSlot, record_icon, ImageList::Icons60, 2));

    // The brush icon beside it is a switch of its own.
    press(kSlot, Qt::LeftButton, {10.5, 5});
    EXPECT_TRUE(program_.state.Slot_Brush_On[k]);
    EXPECT_FALSE(program_.state.Record_On[k]);
}

// A double-click is one press more than a single click, not two: the switch
// ends switched, as after a single press.
TEST_F(TileGridView, DoubleClickOnASwitchTogglesItOnce) {
    show_window();
    const auto k = static_cast<std::size_t>(kSlot);
    struct Switch {
        const char* name;
        QPointF at;
        std::array<bool, kSlotCount>& on;
        TileRect icon;
        int on_picture;
    };
    const Switch switches[] = {
        {"record", {5, 5}, program_.state.Record_On, {0, 0, 10, 10}, 3},
        {"brush", {15, 5}, program_.state.Slot_Brush_On, {10, 0, 10, 10}, 5},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.on[k]);
        double_click(kSlot, s.at);
        EXPECT_TRUE(s.on[k]);
        EXPECT_TRUE(shows(kSlot, s.icon, ImageList::Icons60, s.on_picture));
    }
    // The brush's double-click left recording as it was.
    EXPECT_TRUE(program_.state.Record_On[k]);
}

}  // namespace
}  // namespace corvane
