#pragma once

#include <QLineEdit>
#include <QString>

namespace corvane {

// Puts a text the console set into `box`. Qt leaves the cursor behind the
// last character and scrolls to it, so a text wider than the box would show
// without its front and read as another number (77442:53 as 7442:53): the
// box shows it from its start. A box with the keyboard focus is the user's:
// its cursor stays at the end of the text, where typing goes on.
inline void show_console_text(QLineEdit& box, const QString& text) {
    box.setText(text);
    if (!box.hasFocus()) box.setCursorPosition(0);
}

}  // namespace corvane
