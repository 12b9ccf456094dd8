/*
 * Plays the start animation from the program folder when the form loads. The timer's single tick
 * (interval 6000) stops the animation, shows the main window and unloads this form.
 */
#include "console/fm_start.h"

#include "console/fm_brevid.h"
#include "console/program.h"

namespace corvane {

FM_Start::FM_Start(Program& program) : Timer1(program.clock(), 6000), program_(program) {
    Timer1.on_tick([this] { Timer1_Timer(); });
}

void FM_Start::Form_Load() {
    Timer1.set_Enabled(true);
    Gif1.set_file(program_.folder().file("Picture/StartGif.gif").string());
    Gif1.set_playing(true);
}

void FM_Start::Timer1_Timer() {
    // The timer is disabled first so that it cannot tick again while the main window's load runs
    // inside this event.
    Timer1.set_Enabled(false);
    Gif1.set_playing(false);
    program_.brevid().Show();
    Unload();
}

}  // namespace corvane
