#include "ui/private_x_server.h"

#include <QDir>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <chrono>
#include <sstream>

namespace corvane {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::optional<QByteArray> output_of(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess tool;
    if (!display.isEmpty()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
    }
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput();
}

PrivateXServer::PrivateXServer(const std::filesystem::path& log) : log_(log) {
    // Servers that start side by side are started one at a time, and one
    // that reported a display nobody can reach is started again: a test
    // must not fail on the server it runs on.
    QLockFile one_at_a_time(QDir::temp().filePath("corvane-test-xvfb-start.lock"));
    one_at_a_time.setStaleLockTime(0);
    one_at_a_time.lock();
    constexpr int kAttempts = 3;
    const bool can_check = !QStandardPaths::findExecutable("xdotool").isEmpty();
    for (int attempt = 0; attempt < kAttempts && display_.isEmpty(); ++attempt) {
        if (attempt > 0) stop();
        start();
        if (!display_.isEmpty() && can_check && !output_of("xdotool", {"getdisplaygeometry"}, display_))
            display_.clear();
    }
}

void PrivateXServer::start() {
    server_.setStandardErrorFile(QString::fromStdString(log_.string()), QIODevice::Append);
    // The server writes its display number to stdout once it takes
    // connections; the keymap compile before that is slow on a busy machine.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    const auto deadline = Clock::now() + 20s;
    QByteArray said;
    while (!said.contains('\n') && server_.state() == QProcess::Running && Clock::now() < deadline) {
        server_.waitForReadyRead(100);
        said += server_.readAllStandardOutput();
    }
    bool is_number = false;
    const int number = said.trimmed().toInt(&is_number);
    if (said.contains('\n') && is_number) display_ = QString(":%1").arg(number);
}

void PrivateXServer::stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

PrivateXServer::~PrivateXServer() { stop(); }

std::string PrivateXServer::failure() {
    std::ostringstream text;
    text << "Xvfb did not report a display (" << server_.errorString().toStdString() << ", running "
         << (server_.state() == QProcess::Running) << ")";
    if (const auto log = output_of("tail", {"-n", "20", QString::fromStdString(log_.string())}))
        text << "; its last messages:\n" << log->toStdString();
    return text.str();
}

}  // namespace corvane
