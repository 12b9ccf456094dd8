// The real program, on an X server of its own and polling three simulated
// controllers: what reaches the screen in a tile's PV row are the digit
// pictures of that controller's value. The program runs in a process of its
// own, so the screen is grabbed from outside, with the X tools.

#include "console/fm_brevid.h"
#include "panel/views/picture_lists.h"
#include "panel/views/tile_painting.h"
#include "support/settings_file_setup.h"
#include "support/simulated_line.h"
#include "ui/picture_match.h"
#include "ui/app_on_x.h"
#include "ui/window_layouts.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kCellCount = 6;
using PvCells = std::array<int, kCellCount>;  // pictures of RPV, sign cell first
using CellRects = std::array<QRect, kCellCount>;

// One controller and the tile it is bound to. The decimal-point code comes
// from the settings file; the value from the controller's PV register.
struct TileCase {
    int slot;
    int id;
    std::int16_t pv;
    const char* dp_code;
    PvCells cells;
};

// A blank cell is 23, a minus 22, a 0 digit 10 and a digit with its decimal
// point 10 more. The three cases put the point on each of its cells, blank
// leading zeros down to the point, and keep a zero inside the number.
const TileCase kTiles[] = {
    {0, 1, 1234, "48", {23, 23, 1, 2, 13, 4}},     // 123.4
    {2, 2, -5, "49", {22, 23, 23, 20, 10, 5}},     // -0.05
    {15, 3, 30517, "50", {23, 3, 20, 5, 1, 7}},    // 30.517
};

void write_settings(const ProgramFolder& folder) {
    Module1 settings;
    for (const TileCase& tile : kTiles) {
        settings.Slot_ID_Text[static_cast<std::size_t>(tile.slot)] = std::to_string(tile.id);
        settings.Dp_Code_Text[static_cast<std::size_t>(tile.slot)] = tile.dp_code;
    }
    write_settings_file(folder, settings);
}

// Where the main window is on the screen while it is mapped. Without a
// window manager there is no frame: the window's own rectangle is all.
std::optional<QRect> main_window_on_screen(const QString& display) {
    const auto info = output_of("xwininfo", {"-display", display, "-name", QString::fromUtf8(FM_Brevid::kCaption)});
    if (!info) return std::nullopt;
    const QString text = QString::fromLocal8Bit(*info);
    if (!text.contains(QRegularExpression(R"(Map State:\s*IsViewable)"))) return std::nullopt;
    auto field = [&](const char* name) -> std::optional<int> {
        const auto match = QRegularExpression(QString(R"(%1:\s*(-?\d+))").arg(name)).match(text);
        if (!match.hasMatch()) return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto width = field("Width");
    const auto height = field("Height");
    if (!x || !y || !width || !height) return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

QImage grab_screen(const QString& display) {
    const auto png = output_of("import", {"-display", display, "-window", "root", "png:-"});
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

// The PV cells of each case's tile inside a main window of `size`, laid out
// by the program's own views on this process's offscreen screen; none when
// that layout is not the program's.
std::vector<CellRects> pv_cells_in_window(QSize size) {
    std::vector<CellRects> cells;
    const auto tiles = tiles_in_main_window(size);
    if (!tiles) return cells;
    for (const TileCase& tile : kTiles) {
        const QRect& place = (*tiles)[static_cast<std::size_t>(tile.slot)];
        CellRects& rects = cells.emplace_back();
        for (int j = 0; j < kCellCount; ++j) {
            const QRect cell = tile_rect_px({10 * j, 10, 10, 20}, place.size());
            rects[static_cast<std::size_t>(j)] = cell.translated(place.topLeft());
        }
    }
    return cells;
}

int nearest_picture(const QImage& shown, PictureList list) {
    int nearest = 0;
    double best = 256;
    for (int index = 1; index <= picture_count(list); ++index) {
        const double difference = mean_difference(shown, stretched(list, index, shown.size()));
        if (difference < best) {
            best = difference;
            nearest = index;
        }
    }
    return nearest;
}

// A copy of the built program in a folder of its own whose COM1 is the
// simulated line, run on a private X server.
class AppFaceplateTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xwininfo", "import"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (packages xvfb, x11-utils, imagemagick)";

        write_settings(line_.folder());
        for (const TileCase& tile : kTiles)
            line_.controllers().set_input_register(tile.id, 0x1000, static_cast<std::uint16_t>(tile.pv));
        on_x_ = std::make_unique<AppOnX>(root_);
        ASSERT_FALSE(on_x_->display().isEmpty()) << on_x_->failure();
    }

    QProcess& app() { return on_x_->process(); }

    bool tile_shows(const QImage& shot, const CellRects& rects, const PvCells& expected) const {
        for (int j = 0; j < kCellCount; ++j)
            if (!looks_like(shot.copy(rects[static_cast<std::size_t>(j)]), PictureList::RPV,
                            expected[static_cast<std::size_t>(j)]))
                return false;
        return true;
    }

    SimulatedLine line_{{1, 2, 3}};
    const fs::path root_ = line_.program_folder().path();
    std::unique_ptr<AppOnX> on_x_;
};

TEST_F(AppFaceplateTest, EachPolledTileShowsItsControllersPvOnTheScreen) {
    ASSERT_TRUE(on_x_->start()) << app().errorString().toStdString();
    const QString display = on_x_->display();

    // The splash runs six seconds, then the engine polls the three IDs in
    // turn; grab until every tile shows its value or time runs out.
    const auto deadline = Clock::now() + 30s;
    std::optional<QRect> window;
    std::vector<CellRects> cells;
    QImage shot;
    bool all_shown = false;
    while (!all_shown && app().state() == QProcess::Running && Clock::now() < deadline) {
        app().waitForFinished(200);
        const auto now_at = main_window_on_screen(display);
        if (!now_at) continue;
        if (!window || window->size() != now_at->size()) cells = pv_cells_in_window(now_at->size());
        window = now_at;
        if (cells.size() != std::size(kTiles)) continue;
        const QImage screen = grab_screen(display);
        if (screen.isNull() || !screen.rect().contains(*window)) continue;
        shot = screen.copy(*window);
        all_shown = true;
        for (std::size_t k = 0; k < cells.size(); ++k) all_shown = all_shown && tile_shows(shot, cells[k], kTiles[k].cells);
    }

    ASSERT_EQ(app().state(), QProcess::Running) << "the program ended, exit code " << app().exitCode();
    ASSERT_TRUE(window) << "no main window was mapped on " << display.toStdString();
    // The layout in this process is only the program's if both lay out at
    // the same logical dpi and without a frame.
    ASSERT_EQ(cells.size(), std::size(kTiles)) << "a frameless window here does not start at the program's size "
                                               << window->width() << "x" << window->height();
    ASSERT_FALSE(shot.isNull()) << "the screen could not be grabbed";
    if (const QByteArray keep = qgetenv("CORVANE_SHOT"); !keep.isEmpty()) shot.save(QString::fromLocal8Bit(keep));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "slot " << kTiles[k].slot << ", PV " << kTiles[k].pv);
        for (int j = 0; j < kCellCount; ++j) {
            const auto cell = static_cast<std::size_t>(j);
            const QImage shown = shot.copy(cells[k][cell]);
            EXPECT_TRUE(looks_like(shown, PictureList::RPV, kTiles[k].cells[cell]))
                << "cell " << j << " expected picture " << kTiles[k].cells[cell] << ", nearest is "
                << nearest_picture(shown, PictureList::RPV);
        }
    }

    ASSERT_EQ(::kill(static_cast<pid_t>(app().processId()), SIGTERM), 0);
    ASSERT_TRUE(app().waitForFinished(10000)) << "still running after SIGTERM";
    EXPECT_EQ(app().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app().exitCode(), 0);
}

}  // namespace
}  // namespace corvane
