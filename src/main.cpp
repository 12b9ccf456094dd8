#include "console/fm_brevid.h"
#include "console/fm_start.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "console/views/splash_view.h"
#include "panel/views/picture_lists.h"
#include "parameters/views/parameter_view.h"
#include "platform/views/qt_screen.h"
#include "settings/views/about_view.h"
#include "settings/views/table_setting_view.h"
#include "platform/views/qt_dialogs.h"
#include "platform/failed_write_signals.h"
#include "platform/serial_comm_port.h"
#include "platform/session_end_signals.h"
#include "settings/views/serial_setting_view.h"

#include <QApplication>

#include <csignal>
#include <memory>

int main(int argc, char* argv[]) {
    using namespace corvane;

    // Before anything writes: the toolkit writes files of its own too.
    ignore_failed_write_signals();
    QApplication app(argc, argv);
    // The program ends when the main window's form unloads, not when the
    // splash (the first window to close) goes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(application_icon());

    const ProgramFolder folder(executable_folder());
    Program program(folder, std::make_unique<SerialCommPort>(folder), TimerClock::Real);
    program.set_dialogs(std::make_unique<QtDialogs>());
    program.set_screen(std::make_unique<QtScreen>());

    SplashView splash(program.start());
    MainWindowView main_window(program.brevid());
    SerialSettingView serial_setting(program.serial_setting());
    ParameterView parameter_window(program.parameter());
    TableSettingView table_setting(program.table_setting());
    AboutView about(program.about());
    QObject::connect(&program.brevid(), &Form::unloaded, &app, &QCoreApplication::quit);

    // Logoff, Ctrl+C and the closing of the terminal that started the
    // program close the main window as its close box does, so its unload
    // keeps what it must. On the splash nothing is open yet to keep.
    const SessionEndSignals session_end({SIGTERM, SIGINT, SIGHUP}, [&] {
        if (program.brevid().visible()) main_window.close();
        else QCoreApplication::quit();
    });

    program.start().Show();
    return QApplication::exec();
}
