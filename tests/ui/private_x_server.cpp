#include "ui/private_x_server.h"

#include <QDir>
#include <QLockFile>
#include <QProcessEnvironment>

#include <X11/Xlib.h>

#include <chrono>
#include <unistd.h>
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
    // Each server gets a display number of its own, reserved before it is
    // started. A server left to pick its own number takes over the socket of
    // a running one that has the same number, and the program of the test
    // whose server that was can no longer connect: tests run side by side.
    constexpr int kFirstDisplay = 100;
    constexpr int kDisplays = 800;
    constexpr int kStarts = 5;
    const int first = static_cast<int>(::getpid() % kDisplays);
    int starts = 0;
    for (int n = 0; n < kDisplays && starts < kStarts && display_.isEmpty(); ++n) {
        const int number = kFirstDisplay + (first + n) % kDisplays;
        auto reservation = std::make_unique<QLockFile>(
            QDir::temp().filePath(QString("corvane-test-display-%1.lock").arg(number)));
        // Held until this server goes; one left by a test that died is
        // taken over, its process being gone.
        reservation->setStaleLockTime(0);
        if (!reservation->tryLock(0)) continue;
        ++starts;
        if (start(number)) reservation_ = std::move(reservation);
        else stop();  // another X server has that display
    }
}

bool PrivateXServer::start(int number) {
    server_.setStandardErrorFile(QString::fromStdString(log_.string()), QIODevice::Append);
    // The server writes its display number to stdout once it takes
    // connections; the keymap compile before that is slow on a busy machine.
    // It must not reset when its last client goes (the check below is
    // one): a program that connects during a reset is turned away.
    server_.start("Xvfb", {QString(":%1").arg(number), "-displayfd", "1", "-screen", "0", "1024x768x24", "-dpi",
                           "96", "-nolisten", "tcp", "-noreset"});
    if (!server_.waitForStarted(10000)) return false;
    const auto deadline = Clock::now() + 20s;
    QByteArray said;
    while (!said.contains('\n') && server_.state() == QProcess::Running && Clock::now() < deadline) {
        server_.waitForReadyRead(100);
        said += server_.readAllStandardOutput();
    }
    bool is_number = false;
    if (!said.contains('\n') || said.trimmed().toInt(&is_number) != number || !is_number) return false;
    const QString display = QString(":%1").arg(number);
    if (!answers(display)) return false;
    display_ = display;
    return true;
}

bool PrivateXServer::answers(const QString& display) {
    // A program that cannot connect gives up at once and the test fails on
    // nothing of its own: the server counts as up once a client's round
    // trip has gone through.
    const QByteArray name = display.toLocal8Bit();
    const auto deadline = Clock::now() + 10s;
    while (server_.state() == QProcess::Running && Clock::now() < deadline) {
        if (Display* connection = XOpenDisplay(name.constData())) {
            XSync(connection, False);
            XCloseDisplay(connection);
            return true;
        }
        ++refused_connections_;
        server_.waitForFinished(20);
    }
    return false;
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
    text << "Xvfb did not report a display it answers on (" << server_.errorString().toStdString() << ", running "
         << (server_.state() == QProcess::Running) << ", " << refused_connections_ << " connections refused)";
    if (const auto log = output_of("tail", {"-n", "20", QString::fromStdString(log_.string())}))
        text << "; its last messages:\n" << log->toStdString();
    return text.str();
}

}  // namespace corvane
