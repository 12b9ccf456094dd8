#pragma once

namespace corvane {

// Does what a window manager does when the user clicks a window's close
// box: sends it the WM_DELETE_WINDOW message. `display` is ":n"; `window`
// the X window's id. False if the display could not be reached.
bool click_close_box(const char* display, unsigned long window);

}  // namespace corvane
