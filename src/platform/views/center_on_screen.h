#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace corvane {

// Puts a top-level window in the middle of its screen, the way
// the forms start. Without a screen (none attached) it stays where it is.
inline void center_on_screen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

}  // namespace corvane
