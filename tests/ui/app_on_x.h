#pragma once

#include "ui/private_x_server.h"

#include <QProcess>
#include <QString>

#include <filesystem>
#include <string>

namespace corvane {

// A copy of the built program in `folder`, which becomes its program folder,
// run with the xcb platform on an X server of its own. The program is killed
// (if it still runs) before its server ends.
class AppOnX {
public:
    explicit AppOnX(const std::filesystem::path& folder);
    ~AppOnX();
    AppOnX(const AppOnX&) = delete;
    AppOnX& operator=(const AppOnX&) = delete;

    // Empty when the X server did not come up; failure() then says why.
    const QString& display() const { return x_server_.display(); }
    std::string failure() { return x_server_.failure(); }

    // Starts the copy; false if it could not be started.
    bool start();
    QProcess& process() { return app_; }

private:
    std::filesystem::path folder_;
    PrivateXServer x_server_;
    QProcess app_;
};

}  // namespace corvane
