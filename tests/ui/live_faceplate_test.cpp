/*
 * Runs the whole program on a simulated serial line with three controllers and checks a grab of
 * the real main window. The settings file, written before the program starts, binds slots to bus
 * IDs. The test pumps events until slot 2's tile records the expected units digit, then grabs the
 * window and compares each cell with its picture list. An unbound slot must stay blank.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "panel/views/pic_all_view.h"
#include "panel/views/picture_lists.h"
#include "panel/views/tile_painting.h"
#include "platform/serial_comm_port.h"
#include "support/settings_file_setup.h"
#include "support/simulated_line.h"
#include "ui/picture_match.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane {
namespace {

constexpr int kPolledSlot = 2;  // bound to bus ID 2
constexpr int kEmptySlot = 1;

// Slots 0, 2 and 15 bound to IDs 1, 2 and 3, COM1 at the default line settings.
void write_settings(const ProgramFolder& folder) {
    // Only the listed slots get IDs; kEmptySlot, slot 1, gets none and so is never polled.
    Module1 settings;
    settings.Slot_ID_Text[0] = "001";
    settings.Slot_ID_Text[kPolledSlot] = "002";
    settings.Slot_ID_Text[15] = "003";
    settings.Slot_Name_Text[kPolledSlot] = "Oven 2";
    settings.Dp_Code_Text[kPolledSlot] = "49";
    write_settings_file(folder, settings);
}


// Reads the tile's recorded paint operations rather than its pixels; x 50 is column j = 5 of the
// loop below (10 * 5), the last of the six PV cells.
bool shows_units_digit(const TilePicture& tile, int picture) {
    for (const TileOp& op : tile.ops())
        if (const auto* paint = std::get_if<TilePaint>(&op))
            if (paint->list == ImageList::RPV && paint->rect == TileRect{50, 10, 10, 20} && paint->index == picture)
                return true;
    return false;
}

// The whole program on a simulated line, in this process so the window can
// be grabbed: the real port, the real timers, the real main window.
TEST(LiveFaceplate, APolledControllersValueShowsOnItsTile) {
    SimulatedLine line({1, 2, 3});
    write_settings(line.folder());
    line.controllers().set_input_register(2, 0x1000, 1234);
    // 0xFFFB read as a signed 16-bit value is -5, the SV the checks below expect to read -0.05.
    line.controllers().set_input_register(2, 0x1001, 0xFFFB);
    line.controllers().set_input_register(2, 0x1002, 1000);
    line.controllers().set_input_register(2, 0x1003, 0x0101);

    Program program(line.folder(), std::make_unique<SerialCommPort>(line.folder()), TimerClock::Real);
    MainWindowView window(program.brevid());
    program.brevid().Show();
    ASSERT_TRUE(window.isVisible());
    // Status panel 2 carries the reason when the port does not open.
    ASSERT_TRUE(program.MSComm().PortOpen()) << program.brevid().StatusBar1.panel(2);

    const TilePicture& tile = program.brevid().Pic_Control(kPolledSlot);
    QElapsedTimer waited;
    waited.start();
    while (!shows_units_digit(tile, 4) && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(shows_units_digit(tile, 4)) << program.brevid().StatusBar1.panel(2);
    QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    const TileView& view = window.pic_all().tile(kPolledSlot);
    auto shows = [&](const TileView& on, const TileRect& rect, PictureList list, int index) {
        // Tile units become pixels for the view's size, then shift by the view's place in the
        // window so the copy cuts the right cell from the shot.
        const QRect cell = tile_rect_px(rect, on.size()).translated(on.mapTo(&window, QPoint(0, 0)));
        return looks_like(shot.copy(cell), list, index);
    };

    // 1234 with two decimals reads 12.34; the SV -5 reads -0.05.
    const int pv_cells[] = {23, 23, 1, 12, 3, 4};
    const int sv_cells[] = {22, 23, 23, 20, 10, 5};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(shows(view, {10 * j, 10, 10, 20}, PictureList::RPV, pv_cells[j]));
        EXPECT_TRUE(shows(view, {10 * j, 30, 10, 20}, PictureList::GPV, sv_cells[j]));
    }
    EXPECT_TRUE(shows(view, {0, 60, 60, 10}, PictureList::Outl, 2));
    EXPECT_TRUE(shows(view, {40, 50, 20, 10}, PictureList::WkEr, 9));
    EXPECT_TRUE(shows(view, {0, 50, 10, 10}, PictureList::Icons60, 9));

    // A slot without a bus ID is never polled: its cells stay blank.
    const TileView& empty = window.pic_all().tile(kEmptySlot);
    EXPECT_TRUE(shows(empty, {50, 10, 10, 20}, PictureList::RPV, 23));
    EXPECT_TRUE(shows(empty, {40, 50, 20, 10}, PictureList::WkEr, 1));

    // Setting CORVANE_SHOT saves the grab under that path.
    if (const QByteArray keep = qgetenv("CORVANE_SHOT"); !keep.isEmpty()) shot.save(QString::fromLocal8Bit(keep));
    window.close();
}

}  // namespace
}  // namespace corvane
