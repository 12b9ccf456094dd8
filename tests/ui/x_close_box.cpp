#include "ui/x_close_box.h"

// Xlib's macros (None, Bool, Status...) clash with Qt and GoogleTest: this
// file includes nothing else.
#include <X11/Xlib.h>

namespace corvane {

bool click_close_box(const char* display, unsigned long window) {
    Display* connection = XOpenDisplay(display);
    if (!connection) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
    XCloseDisplay(connection);
    return sent != 0;
}

}  // namespace corvane
