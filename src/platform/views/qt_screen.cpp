#include "platform/views/qt_screen.h"

#include "platform/views/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvane {

ScreenSize QtScreen::size() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No screen attached: the size a window would be laid out for anyway.
    if (!screen) return {};
    const QRect geometry = screen->geometry();
    return {px_to_twips(geometry.width(), screen->logicalDotsPerInchX()),
            px_to_twips(geometry.height(), screen->logicalDotsPerInchY())};
}

}  // namespace corvane
