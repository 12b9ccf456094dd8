/*
 * Tests the start-up splash window. The fixture builds a Program on a scratch folder, then a
 * SplashView on its start form and a MainWindowView on its main form, so both views exist before
 * any Show. Tests copy or write an animation file into the folder's Picture directory, show the
 * start form, and check the splash's size, flags and pixels. They then tick the start form's
 * Timer1 by hand, which hides the splash and brings up the main window.
 */
#include "console/fm_brevid.h"
#include "console/fm_start.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "console/views/splash_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QImage>
#include <QMovie>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace corvane {
namespace {

// The animation the build puts beside the executable.
const std::filesystem::path kBuiltAnimation =
    std::filesystem::path(CORVANE_APP_PATH).parent_path() / "Picture" / "StartGif.gif";

// Compares every pixel with the top-left one. An image with no pixels counts as one colour.
bool is_one_colour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// A program on a scratch folder with both start-up windows on screen-to-be.
class SplashViewTest : public testing::Test {
protected:
    // Members are built in declaration order: the folder, then the program, then the two views.
    // Both views take their forms from the program.
    SplashViewTest()
        : program_(folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual),
          splash_(program_.start()),
          main_window_(program_.brevid()) {}

    // Puts `bytes` where the splash looks for its animation.
    void put_animation(const QByteArray& bytes) {
        // The scratch folder may not have a Picture directory yet.
        std::filesystem::create_directories(animation_path().parent_path());
        QFile file(QString::fromStdString(animation_path().string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write would leave a cut-off file and skew the test, so the written count must
        // match the bytes.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    std::filesystem::path animation_path() const { return folder_.path() / "Picture" / "StartGif.gif"; }

    TempProgramFolder folder_;
    Program program_;
    SplashView splash_;
    MainWindowView main_window_;
};

TEST_F(SplashViewTest, IsABorderlessBoxOfTheFormsClientSize) {
    program_.start().Show();

    EXPECT_TRUE(splash_.isVisible());
    EXPECT_TRUE(splash_.isWindow());
    // 4845 x 4005 twips at the offscreen screen's 96 dpi.
    EXPECT_EQ(splash_.size(), QSize(323, 267));
    const Qt::WindowFlags flags = splash_.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // None of the title-bar parts may be asked for.
    for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        // The failing hint is printed in hex.
        EXPECT_FALSE(flags & hint) << "hint " << std::hex << hint;
    }
}

TEST_F(SplashViewTest, PlaysTheAnimationUntilTheTimerHandsOverToTheMainWindow) {
    ASSERT_TRUE(std::filesystem::exists(kBuiltAnimation)) << kBuiltAnimation;
    QFile built(QString::fromStdString(kBuiltAnimation.string()));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    // The splash reads its animation from the program folder, so the built file is copied there.
    put_animation(built.readAll());

    program_.start().Show();

    ASSERT_NE(splash_.movie(), nullptr);
    EXPECT_EQ(splash_.movie()->state(), QMovie::Running);
    // A frame is on screen: the box is not one flat colour.
    EXPECT_FALSE(is_one_colour(splash_.grab().toImage()));
    EXPECT_FALSE(main_window_.isVisible());

    // One tick of the start timer hands over to the main window.
    program_.start().Timer1.tick();

    EXPECT_FALSE(splash_.isVisible());
    // The splash gives up its movie once it is hidden.
    EXPECT_EQ(splash_.movie(), nullptr);
    EXPECT_TRUE(main_window_.isVisible());
}

// Whatever is wrong with the animation file, the box stays empty and the
// start goes on to the main window.
TEST_F(SplashViewTest, AnAnimationThatDoesNotLoadLeavesTheBoxEmpty) {
    struct Case {
        const char* name;
        bool present;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"not a picture", true, QByteArray("This is no GIF at all.\n")},
        {"header only", true, QByteArray("GIF89a\x43\x01\x0b\x01", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there only returns false, so every case starts from no file.
        std::filesystem::remove(animation_path());
        if (c.present) put_animation(c.bytes);
        // Unloading the main form and hiding its view lets each case see the main window come back
        // after the tick.
        program_.brevid().Unload();
        main_window_.hide();

        program_.start().Show();

        EXPECT_TRUE(splash_.isVisible());
        EXPECT_EQ(splash_.size(), QSize(323, 267));
        // A single colour means no frame was drawn: the box is empty.
        EXPECT_TRUE(is_one_colour(splash_.grab().toImage()));

        program_.start().Timer1.tick();

        EXPECT_FALSE(splash_.isVisible());
        EXPECT_TRUE(main_window_.isVisible());
    }
}

}  // namespace
}  // namespace corvane
