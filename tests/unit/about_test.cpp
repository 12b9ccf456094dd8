/*
 * Unit tests for the About box. They cover its placement, which is worked out from the screen size
 * in twips each time it loads, and the fact that a second Show does not load it again. They also
 * check its logo and text boxes and the eleven lines of its text. lines_of splits that text at
 * CRLF pairs.
 */
#include "console/program.h"
#include "settings/about.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

// Splits only at "\r\n", so a lone '\n' stays inside a line, which the newline check below relies
// on. For example, "a\r\nb" gives {"a", "b"}, and a trailing CRLF gives an empty last line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    lines.push_back(text.substr(at));
    return lines;
}

class AboutBox : public testing::Test {
protected:
    About& about() { return program.about(); }

    TempProgramFolder temp;
    Program program{temp.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
};

TEST_F(AboutBox, TakesAQuarterOfTheScreenInItsMiddleAtEachLoad) {
    struct Case {
        ScreenSize screen;
        int width, height, left, top;
    };
    // The cases expect width and height of a quarter and left and top of three-eighths of the
    // screen, rounded down. For example, 20490 / 4 = 5122 and 20490 * 3 / 8 = 7683.75, which gives
    // 7683. An empty screen gives an empty box.
    const Case cases[] = {
        {{15360, 11520}, 3840, 2880, 5760, 4320},  // 1024 x 768 at 96 dpi
        {{20490, 11523}, 5122, 2880, 7683, 4321},  // remainders dropped
        {{0, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width_twips << " x " << c.screen.height_twips);
        // The screen is set before Show because the box is placed when it loads.
        program.set_screen(std::make_unique<FixedScreen>(c.screen));
        about().Show();
        EXPECT_EQ(about().Width(), c.width);
        EXPECT_EQ(about().Height(), c.height);
        EXPECT_EQ(about().Left(), c.left);
        EXPECT_EQ(about().Top(), c.top);
        EXPECT_TRUE(about().topmost());
        // Unloading makes the next Show load the box again and place it anew.
        about().Unload();
    }
}

TEST_F(AboutBox, ASecondShowBringsTheSameBoxForwardWithoutLoadingAgain) {
    about().Show();
    int shown = 0;
    // Connected after the first Show, so only the second Show is counted.
    QObject::connect(&about(), &Form::shown, [&] { ++shown; });
    // A screen that would give a different width if the box were placed again.
    program.set_screen(std::make_unique<FixedScreen>(ScreenSize{30000, 20000}));

    about().Show();

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(about().Width(), 3840);  // worked out once per load
}

TEST_F(AboutBox, LogoOverTheTopAndElevenLinesInTheLockedBox) {
    about().Show();

    EXPECT_EQ(about().logo(), (About::ScaleBox{0, 0, 100, 30}));
    EXPECT_EQ(about().Text1_box(), (About::ScaleBox{5, 35, 90, 60}));
    const auto lines = lines_of(about().Text1.text());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Corvane Version 2.5 (2023/09/28)");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Technique support :");
    for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The e-mail line's form: a seven-character label ending in a colon,
    // the address right after it.
    EXPECT_EQ(lines[8].substr(0, 7), "Issues:");
    // The address starts right after the colon, with no space.
    EXPECT_NE(lines[8][7], ' ');
}

}  // namespace
}  // namespace corvane
