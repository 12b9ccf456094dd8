/*
 * Builds a throwaway program in a temporary folder, with a fake port and a manual timer clock, and
 * reads where its views place things. The requested size is never applied. Each function compares
 * it with the size the window comes up at and returns nothing on a mismatch. Each call builds and
 * tears down its own program, so calls do not affect each other.
 */
#include "ui/window_layouts.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "panel/views/pic_all_view.h"
#include "parameters/views/parameter_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace corvane {

std::optional<std::vector<QRect>> tiles_in_main_window(QSize size) {
    TempProgramFolder folder;
    Program program(folder.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
    MainWindowView window(program.brevid());
    // Without a window manager the program's window has no frame either.
    window.setWindowFlag(Qt::FramelessWindowHint);
    program.brevid().Show();
    QApplication::processEvents();
    // A window that starts at another size here lays out at another dpi.
    if (window.size() != size || window.frameGeometry().size() != size) return std::nullopt;
    std::vector<QRect> tiles;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QWidget& tile = window.pic_all().tile(slot);
        // Tiles are children of Pic_All, so their origin is mapped into window coordinates.
        tiles.emplace_back(tile.mapTo(&window, QPoint(0, 0)), tile.size());
    }
    window.close();
    return tiles;
}

std::optional<QRect> parameter_window_button(QSize size, int index) {
    TempProgramFolder folder;
    Program program(folder.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
    // The view is built but not shown, and only its initial size is compared.
    const ParameterView window(program.parameter());
    if (window.size() != size) return std::nullopt;
    const auto* button = window.findChild<const QPushButton*>(QStringLiteral("Command_None(%1)").arg(index));
    // The index matched no "Command_None(n)" button.
    if (!button) return std::nullopt;
    return button->geometry();
}

}  // namespace corvane
