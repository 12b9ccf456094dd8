// The real program on an X server of its own, scanning a simulated line for
// its one controller: what reaches the screen in the Auto Scan's progress
// bar is the bar at the scan's step, all the way to the find.

#include "console/fm_brevid.h"
#include "console/program.h"
#include "settings/fm_serial_setting.h"
#include "settings/views/serial_setting_view.h"
#include "support/fake_comm_port.h"
#include "support/settings_file_setup.h"
#include "support/simulated_line.h"
#include "support/temp_program_folder.h"
#include "ui/app_on_x.h"
#include "ui/picture_match.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The controller answers as ID 7 at 9600 baud: the scan ends at its step
// 261 of 1019, a quarter of the way.
constexpr int kFoundAtStep = 261;
constexpr int kLastStep = 1019;

// The window's layout as the program's own view lays it out, on this
// process's offscreen screen, with pictures of its progress bar.
struct ScanFrameLayout {
    QSize window;
    QRect start_button;
    QRect bar;
    QImage bar_at(int value) {
        program->serial_setting().models().progress.set_range(0, kLastStep);
        program->serial_setting().models().progress.set_Value(value);
        QApplication::processEvents();
        return view->progress().grab().toImage();
    }

    TempProgramFolder folder;
    std::unique_ptr<Program> program;
    std::unique_ptr<SerialSettingView> view;
};

std::unique_ptr<ScanFrameLayout> lay_out_scan_frame() {
    auto layout = std::make_unique<ScanFrameLayout>();
    layout->program = std::make_unique<Program>(layout->folder.folder(), std::make_unique<FakeCommPort>(),
                                                TimerClock::Manual);
    layout->view = std::make_unique<SerialSettingView>(layout->program->serial_setting());
    layout->view->setWindowFlag(Qt::FramelessWindowHint);
    layout->program->serial_setting().Show();
    QApplication::processEvents();
    SerialSettingView& view = *layout->view;
    layout->window = view.size();
    QPushButton& start = view.button(FM_SerialSetting::kStart);
    layout->start_button = QRect(start.mapTo(&view, QPoint(0, 0)), start.size());
    layout->bar = QRect(view.progress().mapTo(&view, QPoint(0, 0)), view.progress().size());
    return layout;
}

// Columns of the bar's middle row that show the filled chunk: nearer the
// full bar's picture than the empty one's, where those two differ.
int filled_columns(const QImage& shown, const QImage& empty, const QImage& full) {
    auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    const int row = shown.height() / 2;
    int filled = 0;
    for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, row);
        const QRgb when_empty = empty.pixel(x, row);
        const QRgb when_full = full.pixel(x, row);
        if (distance(when_empty, when_full) > 30 && distance(pixel, when_full) < distance(pixel, when_empty)) ++filled;
    }
    return filled;
}

QImage grab_screen(const QString& display) {
    const auto png = output_of("import", {"-display", display, "-window", "root", "png:-"});
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

class AppScanProgressTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, x11-utils, imagemagick)";
        write_settings_file(line_.folder(), {});  // as a first start leaves it
        line_.controllers().set_speed(9600);
        on_x_ = std::make_unique<AppOnX>(root_);
        ASSERT_FALSE(on_x_->display().isEmpty()) << on_x_->failure();
    }

    QProcess& app() { return on_x_->process(); }

    SimulatedLine line_{{7}};
    const fs::path root_ = line_.program_folder().path();
    std::unique_ptr<AppOnX> on_x_;
};

TEST_F(AppScanProgressTest, TheBarShowsEachStepOfTheScanAndEndsFilledToTheFind) {
    ASSERT_TRUE(on_x_->start()) << app().errorString().toStdString();
    const auto main_window = on_x_->wait_for_window(FM_Brevid::kCaption, 30s);
    ASSERT_TRUE(main_window) << "no main window came up: " << on_x_->how_it_stands();
    // Setting > Communication, from the keyboard.
    ASSERT_TRUE(on_x_->x_tool("xdotool", {"windowfocus", "--sync", *main_window}));
    ASSERT_TRUE(on_x_->x_tool("xdotool", {"key", "--delay", "60", "alt", "Right", "Down", "Return"}));
    const auto window = on_x_->wait_for_window(FM_SerialSetting::kCaption, 10s);
    ASSERT_TRUE(window) << "no Serial Setting window";
    const auto place = on_x_->place_of(*window);
    ASSERT_TRUE(place);

    auto layout = lay_out_scan_frame();
    // The layout here is the program's only if both lay out at the same dpi.
    ASSERT_EQ(layout->window, place->size()) << "the window here is not the program's size";
    const QImage empty = layout->bar_at(0);
    const QImage full = layout->bar_at(kLastStep);
    const QImage at_find = layout->bar_at(kFoundAtStep);
    const int filled_at_find = filled_columns(at_find, empty, full);
    ASSERT_GT(filled_at_find, 10);
    const QRect bar = layout->bar.translated(place->topLeft());

    const QPoint start = place->topLeft() + layout->start_button.center();
    ASSERT_TRUE(on_x_->x_tool("xdotool", {"mousemove", "--sync", QString::number(start.x()), QString::number(start.y()),
                                   "click", "1"}));

    // About 14 s of probes; grab the bar until it shows the find.
    const auto deadline = Clock::now() + 60s;
    QImage shown;
    int fewest_filled_on_the_way = filled_at_find;
    int most_filled_on_the_way = 0;
    bool at_the_find = false;
    while (!at_the_find && app().state() == QProcess::Running && Clock::now() < deadline) {
        const QImage screen = grab_screen(on_x_->display());
        if (screen.isNull() || !screen.rect().contains(bar)) continue;
        shown = screen.copy(bar);
        at_the_find = mean_difference(shown, at_find) < 1;
        const int filled = filled_columns(shown, empty, full);
        if (!at_the_find && filled < filled_at_find) {
            fewest_filled_on_the_way = std::min(fewest_filled_on_the_way, filled);
            most_filled_on_the_way = std::max(most_filled_on_the_way, filled);
        }
        app().waitForFinished(150);
    }

    ASSERT_EQ(app().state(), QProcess::Running) << "the program ended, exit code " << app().exitCode();
    if (const QByteArray keep = qgetenv("CORVANE_SHOT"); !keep.isEmpty()) shown.save(QString::fromLocal8Bit(keep));
    EXPECT_TRUE(at_the_find) << "the bar shows " << filled_columns(shown, empty, full) << " filled columns, "
                             << filled_at_find << " at step " << kFoundAtStep;
    // On the way the bar grew from near empty.
    EXPECT_GT(most_filled_on_the_way, fewest_filled_on_the_way);
    EXPECT_GT(most_filled_on_the_way, 0);

    ASSERT_EQ(::kill(static_cast<pid_t>(app().processId()), SIGTERM), 0);
    ASSERT_TRUE(app().waitForFinished(10000)) << "still running after SIGTERM";
    EXPECT_EQ(app().exitCode(), 0);
}

}  // namespace
}  // namespace corvane
