#include "settings/about.h"

#include "console/program.h"
#include "platform/step_trap.h"

namespace corvane {

// Lines 4 to 11 stand where a maker's name, address, telephone, fax, web
// address and three e-mail addresses would; a line with nothing true to say
// stays empty, and line 9 keeps the seven-character label of its kind.
const char* const About::kLines[kLineCount] = {
    "Corvane Version 2.5 (2023/09/28)",
    "",
    "Technique support :",
    "Corvane, source version " CORVANE_SOURCE_VERSION,
    "",
    "",
    "",
    "Documentation: see README.md in the source folder",
    "Issues:see README.md",
    "",
    "",
};

About::About(Program& program) : program_(program) {}

void About::Form_Load() {
    // A step that fails is skipped without a word.
    const StepTrap skip([](const VbError&) {});

    topmost_ = true;
    skip([&] {
        const ScreenSize screen = program_.screen().size();
        width_ = screen.width_twips / 4;
        height_ = screen.height_twips / 4;
        left_ = 3 * screen.width_twips / 8;
        top_ = 3 * screen.height_twips / 8;
    });
    // Cleared, then the logo across the whole width and the top 30 %,
    // whatever its own proportions.
    logo_ = ScaleBox{0, 0, kScaleWidth, 30};
    text1_box_ = {5, 35, 90, 60};
    emit changed();

    std::string text = std::string(kLines[0]) + "\r\n";
    for (int line = 2; line < kLineCount; ++line) text += std::string("\r\n") + kLines[line];
    Text1.set_text(std::move(text));
}

}  // namespace corvane
