// The real program on an X server of its own, driven from the keyboard as a
// user without a mouse would: its menus open each window, and "Exit" or the
// close box end it with what the user set written to the settings file.

#include "console/fm_brevid.h"
#include "link/settings_file.h"
#include "platform/record_file.h"
#include "settings/about.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"
#include "support/simulated_line.h"
#include "ui/app_on_x.h"
#include "ui/x_close_box.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Menu paths from the keyboard: Alt takes the menu bar, the arrows walk it
// (disabled entries are passed over), Return picks.
const QStringList kCommunication{"alt", "Right", "Down", "Return"};
const QStringList kPanel{"alt", "Right", "Down", "Down", "Return"};
const QStringList kAbout{"alt", "Right", "Right", "Down", "Down", "Return"};
const QStringList kExit{"alt", "Down", "Return"};

class AppMenusTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, x11-utils)";

        on_x_ = std::make_unique<AppOnX>(root_);
        ASSERT_FALSE(on_x_->display().isEmpty()) << on_x_->failure();
        ASSERT_TRUE(on_x_->start()) << app().errorString().toStdString();

        // The splash runs six seconds before the main window comes.
        const auto window = wait_for_window(FM_Brevid::kCaption, 30s);
        ASSERT_TRUE(window) << "no main window came up: " << on_x_->how_it_stands();
        main_window_ = *window;
        // The start has written the settings file; blank the decimal-point
        // codes, which only the main window's close writes back.
        RecordFile(settings_path(line_.folder())).write(7, {});
    }

    QProcess& app() { return on_x_->process(); }

    std::optional<QByteArray> x_tool(const QString& tool, const QStringList& arguments) {
        return on_x_->x_tool(tool, arguments);
    }
    std::optional<QString> wait_for_window(const char* title, std::chrono::milliseconds limit = 10s) {
        return on_x_->wait_for_window(title, limit);
    }

    bool window_gone(const char* title) {
        const QString pattern = "^" + QRegularExpression::escape(QString::fromUtf8(title)) + "$";
        const auto found = x_tool("xdotool", {"search", "--onlyvisible", "--name", pattern});
        return !found || found->trimmed().isEmpty();
    }

    // Keys into `window`, which gets the keyboard first.
    void press(const QString& window, const QStringList& keys) {
        ASSERT_TRUE(x_tool("xdotool", {"windowfocus", "--sync", window})) << "cannot focus window " << window.toStdString();
        ASSERT_TRUE(x_tool("xdotool", QStringList{"key", "--delay", "60"} + keys));
    }

    void type(const QString& window, const QString& text) {
        press(window, {"ctrl+a"});
        ASSERT_TRUE(x_tool("xdotool", {"type", "--delay", "60", text}));
    }

    void close_box(const QString& window) {
        ASSERT_TRUE(click_close_box(on_x_->display().toLocal8Bit().constData(), window.toULong()));
    }

    bool ends_cleanly() {
        if (!app().waitForFinished(10000)) return false;
        return app().exitStatus() == QProcess::NormalExit && app().exitCode() == 0;
    }

    RecordTexts stored(int record) { return RecordFile(settings_path(line_.folder())).read(record, 16); }

    SimulatedLine line_;
    const fs::path root_ = line_.program_folder().path();
    std::unique_ptr<AppOnX> on_x_;
    QString main_window_;
};

TEST_F(AppMenusTest, TheMenusOpenEachWindowAndExitEndsTheProgramKeepingWhatWasSet) {
    press(main_window_, kCommunication);
    EXPECT_TRUE(wait_for_window(FM_SerialSetting::kCaption)) << "no Serial Setting window";

    press(main_window_, kPanel);
    const auto panel_settings = wait_for_window(FM_TableSetting::kCaption);
    ASSERT_TRUE(panel_settings) << "no Panel Settings window";
    // The keyboard starts in Meter 1's ID.
    type(*panel_settings, "001");

    press(main_window_, kAbout);
    const auto about = wait_for_window(About::kCaption);
    ASSERT_TRUE(about) << "no About window";
    // A quarter of the 1024 x 768 screen, in its middle.
    const auto place = on_x_->place_of(*about);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->x(), 384);
    EXPECT_EQ(place->y(), 288);
    EXPECT_EQ(place->width(), 256);
    EXPECT_EQ(place->height(), 192);

    // Exit while Panel Settings is still open: its close runs first and saves.
    press(main_window_, kExit);
    ASSERT_TRUE(ends_cleanly()) << "the program did not end, or not cleanly";
    EXPECT_EQ(stored(2)[0], "001");
    EXPECT_EQ(stored(7), RecordTexts(16, "48"));
}

TEST_F(AppMenusTest, TheCloseBoxClosesAWindowOrEndsTheProgram) {
    press(main_window_, kPanel);
    const auto panel_settings = wait_for_window(FM_TableSetting::kCaption);
    ASSERT_TRUE(panel_settings) << "no Panel Settings window";
    press(*panel_settings, {"Tab"});  // from Meter 1's ID to its name
    type(*panel_settings, "Oven");

    close_box(*panel_settings);
    const auto deadline = Clock::now() + 10s;
    while (!window_gone(FM_TableSetting::kCaption) && Clock::now() < deadline) app().waitForFinished(100);
    EXPECT_TRUE(window_gone(FM_TableSetting::kCaption));
    EXPECT_EQ(app().state(), QProcess::Running);
    EXPECT_EQ(stored(3)[0], "Oven");

    close_box(main_window_);
    ASSERT_TRUE(ends_cleanly()) << "the program did not end, or not cleanly";
    EXPECT_EQ(stored(7), RecordTexts(16, "48"));
}

}  // namespace
}  // namespace corvane
