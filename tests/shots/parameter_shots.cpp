// Builds the parameter window on a fake port, fills every field and saves a
// picture of each tab, and one at the write-all height with the progress bar
// under way. Run under a real X server (scripts/screenshot-parameters) to see
// what a user sees; any platform will do to check that it runs.
// Usage: corvane_parameter_shots FOLDER

#include "console/program.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace corvane {
namespace {

// Every text box its design text, every list its widest item: the longest
// texts the window must show without clipping them.
void fill_fields(FM_Parameter& form) {
    for (const ParameterEntry& entry : parameters()) {
        if (!entry.is_list()) {
            form.Text_Para(entry.reg).set_text(std::string(entry.design_text));
            continue;
        }
        const auto& items = entry.list->items;
        const auto widest = std::max_element(items.begin(), items.end(),
                                             [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
        form.Combo_Para(entry.reg).set_ListIndex(static_cast<int>(widest - items.begin()));
    }
    for (const MonitorEntry& entry : monitor_entries()) form.Text_Para(entry.reg).set_text(std::string(entry.design_text));
}

void settle(const QWidget& window) {
    const QDeadlineTimer exposed(5000);
    while (!exposed.hasExpired() && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Time for a window manager to frame the window and for the window to
    // take its height again from that frame.
    const QDeadlineTimer framed(300);
    while (!framed.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget& window, const QDir& folder, const QString& name) {
    settle(window);
    // From the screen, so that a window manager's frame shows too; a platform
    // that cannot grab its screen gets the window's own picture.
    const QRect frame = window.frameGeometry();
    QPixmap shot = window.screen() ? window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                   : QPixmap();
    if (shot.isNull()) shot = window.grab();
    const QString path = folder.filePath(name);
    if (shot.save(path)) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    return false;
}

}  // namespace
}  // namespace corvane

int main(int argc, char* argv[]) {
    using namespace corvane;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }

    const TempProgramFolder program_folder;
    Program program(program_folder.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
    program.state.Sel_Slot = 2;
    program.state.Slot_ID[2] = 17;
    FM_Parameter& form = program.parameter();
    ParameterView view(form);

    form.Show();
    fill_fields(form);
    form.StatusBar1.set_panel(1, "No.3 Slot ; ID = 17");

    bool saved = true;
    for (int tab = 0; tab < kTabCount; ++tab) {
        form.set_Tab(tab);
        saved = save(view, folder, QStringLiteral("parameters-tab-%1.png").arg(tab)) && saved;
    }
    form.set_Tab(kOpeningTab);
    // A write-all as the form runs it: the window at its taller height, the
    // buttons disabled, the progress bar half way.
    form.set_Height(FM_Parameter::kWriteAllHeightTwips);
    for (int i = 0; i < 3; ++i) form.Command_None(i).set_enabled(false);
    form.ProgressBar1.set_Value(54);
    saved = save(view, folder, QStringLiteral("parameters-write-all.png")) && saved;
    return saved ? 0 : 1;
}
