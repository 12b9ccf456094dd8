#pragma once

#include "ui/private_x_server.h"

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <optional>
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

    // What an X tool (xdotool, xwininfo...) printed, run on this server;
    // nothing if it failed.
    std::optional<QByteArray> x_tool(const QString& tool, const QStringList& arguments) const;
    // The id of the mapped window titled exactly `title`, once there is one;
    // nothing if the program ends or `limit` passes first.
    std::optional<QString> wait_for_window(const char* title, std::chrono::milliseconds limit);
    // For a failure message: how the program ended, or that it still runs.
    std::string how_it_stands() const;
    // Where `window` is on the screen; without a window manager it has no frame.
    std::optional<QRect> place_of(const QString& window) const;

private:
    std::filesystem::path folder_;
    PrivateXServer x_server_;
    QProcess app_;
};

}  // namespace corvane
