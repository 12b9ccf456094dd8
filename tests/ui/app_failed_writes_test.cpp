// The real program, run as a user runs it, lives on where a write fails
// that would end a process by default: a write past the file-size limit
// (ulimit -f), whoever makes it, and a write into a pipe whose reader has
// gone.

#include "console/fm_brevid.h"
#include "panel/record_file_writer.h"
#include "panel/views/tile_painting.h"
#include "parameters/fm_parameter.h"
#include "platform/file_descriptor.h"
#include "platform/record_file.h"
#include "settings/fm_table_setting.h"
#include "support/file_contents.h"
#include "support/settings_file_setup.h"
#include "support/simulated_line.h"
#include "ui/app_on_x.h"
#include "ui/window_layouts.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSlot = 0;
constexpr int kBusId = 1;
// Far below the few hundred bytes of the file dialog's own settings file.
constexpr rlim_t kSmallFileSizeLimit = 64;
constexpr int kSaveFileButton = 2;
// In the tile's scale of 60 by 70.
constexpr TileRect kRecordIcon{0, 0, 10, 10};
constexpr TileRect kMenuButton{40, 0, 20, 10};

// A copy of the built program in a folder of its own whose COM1 is a
// simulated line with one controller, bound to Meter 1.
class AppFailedWrites : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, x11-utils)";
        Module1 settings;
        settings.Slot_ID_Text[kSlot] = std::to_string(kBusId);
        write_settings_file(line_.folder(), settings);
        on_x_ = std::make_unique<AppOnX>(root_);
        ASSERT_FALSE(on_x_->display().isEmpty()) << on_x_->failure();
        // The toolkit keeps its own settings (the file dialog's last folder)
        // here rather than in the home folder of whoever runs the test.
        auto environment = app().processEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((root_ / "config").string()));
        app().setProcessEnvironment(environment);
    }

    QProcess& app() { return on_x_->process(); }
    pid_t pid() { return static_cast<pid_t>(app().processId()); }

    // Started, with its main window up after the splash.
    void start() {
        ASSERT_TRUE(on_x_->start()) << app().errorString().toStdString();
        const auto window = on_x_->wait_for_window(FM_Brevid::kCaption, 30s);
        ASSERT_TRUE(window) << "no main window came up: " << on_x_->how_it_stands();
        main_window_ = *window;
    }

    void click(const QString& window, QPoint at) {
        const auto place = on_x_->place_of(window);
        ASSERT_TRUE(place) << "window " << window.toStdString() << " has no place";
        const QPoint on_screen = place->topLeft() + at;
        ASSERT_TRUE(on_x_->x_tool("xdotool", {"mousemove", "--sync", QString::number(on_screen.x()),
                                              QString::number(on_screen.y()), "click", "1"}));
    }

    void click_tile(const TileRect& area) {
        const auto place = on_x_->place_of(main_window_);
        ASSERT_TRUE(place);
        const auto tiles = tiles_in_main_window(place->size());
        ASSERT_TRUE(tiles) << "the main window here does not lay out at the program's size";
        const QRect& tile = (*tiles)[kSlot];
        click(main_window_, tile.topLeft() + tile_rect_px(area, tile.size()).center());
    }

    void press(const QString& window, const QStringList& keys) {
        ASSERT_TRUE(on_x_->x_tool("xdotool", {"windowfocus", "--sync", window}));
        ASSERT_TRUE(on_x_->x_tool("xdotool", QStringList{"key", "--delay", "60"} + keys));
    }

    bool window_gone(const char* title, std::chrono::milliseconds limit) {
        const QString pattern = "^" + QRegularExpression::escape(QString::fromUtf8(title)) + "$";
        const auto deadline = Clock::now() + limit;
        while (app().state() == QProcess::Running && Clock::now() < deadline) {
            const auto found = on_x_->x_tool("xdotool", {"search", "--onlyvisible", "--name", pattern});
            if (!found || found->trimmed().isEmpty()) return true;
            app().waitForFinished(100);
        }
        return false;
    }

    void assert_running() {
        ASSERT_EQ(app().state(), QProcess::Running)
            << "the program ended: " << (app().exitStatus() == QProcess::CrashExit ? "signal " : "exit status ")
            << app().exitCode();
    }

    // Still running, and the controller still asked: polling goes on.
    void expect_running_and_polling() {
        app().waitForFinished(500);
        ASSERT_NO_FATAL_FAILURE(assert_running());
        line_.controllers().clear_requests();
        EXPECT_NO_THROW(line_.controllers().wait_for_requests(3, 5s)) << "polling has stopped";
    }

    void expect_clean_end() {
        // A process id of 0 would signal this test's own process group.
        ASSERT_NO_FATAL_FAILURE(assert_running());
        ASSERT_EQ(::kill(pid(), SIGTERM), 0);
        ASSERT_TRUE(app().waitForFinished(10000)) << "still running after SIGTERM";
        EXPECT_EQ(app().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app().exitCode(), 0);
    }

    RecordTexts stored(int record) { return RecordFile(settings_path(line_.folder())).read(record, kSlotCount); }

    SimulatedLine line_{{kBusId}};
    const fs::path root_ = line_.program_folder().path();
    std::unique_ptr<AppOnX> on_x_;
    QString main_window_;
};

// The file dialog writes the toolkit's settings file when it closes, Cancel
// included.
TEST_F(AppFailedWrites, TheSaveDialogCancelledUnderAFileSizeLimitLeavesTheConsoleRunning) {
    ASSERT_NO_FATAL_FAILURE(start());
    const rlimit small{kSmallFileSizeLimit, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(pid(), RLIMIT_FSIZE, &small, nullptr), 0) << "cannot limit the program's file size";

    ASSERT_NO_FATAL_FAILURE(click_tile(kMenuButton));
    const auto parameter_window = on_x_->wait_for_window(FM_Parameter::kCaption, 10s);
    ASSERT_TRUE(parameter_window) << "no parameter window";
    const auto place = on_x_->place_of(*parameter_window);
    ASSERT_TRUE(place);
    const auto save_file = parameter_window_button(place->size(), kSaveFileButton);
    ASSERT_TRUE(save_file) << "the parameter window here does not lay out at the program's size";
    ASSERT_NO_FATAL_FAILURE(click(*parameter_window, save_file->center()));
    const auto dialog = on_x_->wait_for_window("Save As", 10s);
    ASSERT_TRUE(dialog) << "no Save As dialog";
    ASSERT_NO_FATAL_FAILURE(press(*dialog, {"Escape"}));
    ASSERT_TRUE(window_gone("Save As", 10s)) << "the dialog did not close";

    ASSERT_NO_FATAL_FAILURE(expect_running_and_polling());
    expect_clean_end();
}

// Run as `corvane 2>&1 | tee log` whose tee has ended: a shut-down with an
// ID that Panel Settings cannot take writes the refusal to the standard
// error, and still saves what the main window keeps.
TEST_F(AppFailedWrites, AStandardErrorNobodyReadsAnyMoreLetsTheShutDownSaveTheSettings) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
    FileDescriptor read_end(pipe_ends[0]);
    FileDescriptor write_end(pipe_ends[1]);
    app().setChildProcessModifier([fd = write_end.get()] { ::dup2(fd, STDERR_FILENO); });
    ASSERT_NO_FATAL_FAILURE(start());
    write_end.close();

    ASSERT_NO_FATAL_FAILURE(press(main_window_, {"alt", "Right", "Down", "Down", "Return"}));  // Setting > Panel
    const auto panel_settings = on_x_->wait_for_window(FM_TableSetting::kCaption, 10s);
    ASSERT_TRUE(panel_settings) << "no Panel Settings window";
    // The keyboard starts in Meter 1's ID.
    ASSERT_NO_FATAL_FAILURE(press(*panel_settings, {"ctrl+a"}));
    ASSERT_TRUE(on_x_->x_tool("xdotool", {"type", "--delay", "60", "300"}));
    // Only the main window's close writes the decimal-point codes back.
    RecordFile(settings_path(line_.folder())).write(7, {});

    read_end.close();
    expect_clean_end();
    EXPECT_EQ(stored(2)[kSlot], std::to_string(kBusId)) << "the ID that cannot be taken is not";
    EXPECT_EQ(stored(7), RecordTexts(kSlotCount, "48"));
}

// A FIFO in place of the day's record file, read for a while by someone
// who then goes.
TEST_F(AppFailedWrites, ARecordFileThatIsAPipeWhoseReaderGoesLeavesTheConsoleRunning) {
    ASSERT_NO_FATAL_FAILURE(start());
    const fs::path record = root_ / record_file_name(QDate::currentDate(), kBusId);
    ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
    FileDescriptor reader(::open(record.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());

    ASSERT_NO_FATAL_FAILURE(click_tile(kRecordIcon));
    ASSERT_NO_FATAL_FAILURE(expect_running_and_polling());
    reader.close();
    ASSERT_NO_FATAL_FAILURE(expect_running_and_polling());

    // Once the pipe is gone, the next good poll records again.
    fs::remove(record);
    const auto deadline = Clock::now() + 5s;
    while (!fs::is_regular_file(record) && Clock::now() < deadline) app().waitForFinished(100);
    ASSERT_TRUE(fs::is_regular_file(record)) << "no record file after the pipe went";
    EXPECT_TRUE(file_contents(record).starts_with(std::string(kRecordHeader) + "\r\n"));
    expect_clean_end();
}

}  // namespace
}  // namespace corvane
