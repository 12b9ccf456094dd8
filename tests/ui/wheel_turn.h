#pragma once

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace corvane {

// Notches of the mouse wheel (positive away from the user, negative towards)
// with the pointer resting on the middle of `under_pointer`, delivered as the
// window system delivers them: to the window, which finds the widget under
// the pointer and, on the way, gives the keyboard focus to a widget that
// takes it from the wheel. A wheel event sent straight to a widget skips
// that step.
inline void turn_wheel(QWidget& under_pointer, int notches) {
    QWidget& window = *under_pointer.window();
    const QPoint at = under_pointer.mapTo(&window, under_pointer.rect().center());
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(window.windowHandle(), &wheel);
}

}  // namespace corvane
