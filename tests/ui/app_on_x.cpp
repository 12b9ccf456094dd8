/*
 * Runs a copy of the built program against a private X server and lets tests drive and inspect it
 * through X command-line tools. The constructor copies the executable and points the process
 * environment at the server's display; start() then launches that copy. x_tool runs a tool on the
 * same display, and wait_for_window and place_of parse its printed output. The destructor kills a
 * still-running program before any member, the server included, is destroyed.
 */
#include "ui/app_on_x.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace corvane {

namespace fs = std::filesystem;

AppOnX::AppOnX(const fs::path& folder) : folder_(folder), x_server_(folder / "xvfb.log") {
    // The program folder is the folder of the executable.
    fs::copy_file(CORVANE_APP_PATH, folder_ / "corvane");
    fs::permissions(folder_ / "corvane", fs::perms::owner_all);

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // If the server did not come up, this display is empty.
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

std::optional<QByteArray> AppOnX::x_tool(const QString& tool, const QStringList& arguments) const {
    return output_of(tool, arguments, display());
}

std::optional<QString> AppOnX::wait_for_window(const char* title, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Anchored and escaped, so the title must match whole and literally: "About" does not match
    // "About box".
    const QString pattern = "^" + QRegularExpression::escape(QString::fromUtf8(title)) + "$";
    while (app_.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
        if (const auto found = x_tool("xdotool", {"search", "--onlyvisible", "--name", pattern})) {
            // The search may print several ids, one per line; the first is taken.
            const QString id = QString::fromLatin1(*found).section('\n', 0, 0).trimmed();
            if (!id.isEmpty()) return id;
        }
        // Acts as a 100 ms pause that returns early if the program ends, which the loop condition
        // then sees.
        app_.waitForFinished(100);
    }
    return std::nullopt;
}

std::string AppOnX::how_it_stands() const {
    if (app_.state() != QProcess::NotRunning) return "the program still runs";
    if (app_.exitStatus() == QProcess::CrashExit) return "the program crashed (" + app_.errorString().toStdString() + ")";
    return "the program ended with status " + std::to_string(app_.exitCode());
}

std::optional<QRect> AppOnX::place_of(const QString& window) const {
    const auto info = x_tool("xwininfo", {"-id", window});
    if (!info) return std::nullopt;
    const QString text = QString::fromLocal8Bit(*info);
    auto field = [&](const char* name) {
        // A field the output lacks gives -1; "Width: 256" gives 256.
        const auto match = QRegularExpression(QString(R"(%1:\s*(-?\d+))").arg(name)).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

}  // namespace corvane
