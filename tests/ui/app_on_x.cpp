#include "ui/app_on_x.h"

#include <QProcessEnvironment>

namespace corvane {

namespace fs = std::filesystem;

AppOnX::AppOnX(const fs::path& folder) : folder_(folder), x_server_(folder / "xvfb.log") {
    // The program folder is the folder of the executable.
    fs::copy_file(CORVANE_APP_PATH, folder_ / "corvane");
    fs::permissions(folder_ / "corvane", fs::perms::owner_all);

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", x_server_.display());
    environment.remove("WAYLAND_DISPLAY");
    app_.setProcessEnvironment(environment);
    app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app_.setWorkingDirectory(QString::fromStdString(folder_.string()));
}

AppOnX::~AppOnX() {
    if (app_.state() != QProcess::NotRunning) {
        app_.kill();
        app_.waitForFinished(5000);
    }
}

bool AppOnX::start() {
    app_.start(QString::fromStdString((folder_ / "corvane").string()), {});
    return app_.waitForStarted(10000);
}

}  // namespace corvane
