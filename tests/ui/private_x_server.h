#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

// What a short-lived tool printed, or nothing if it failed or hung. With a
// display, the tool runs on that X server (DISPLAY set for it).
std::optional<QByteArray> output_of(const QString& program, const QStringList& arguments,
                                    const QString& display = {});

// An Xvfb for one test, on a display number reserved for it, ended when the
// object goes. Its messages (the keymap compiler's warnings among them) go to a
// file: nobody reads the pipe while the test runs, and a full pipe would
// stall the server.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::filesystem::path& log);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":n", or empty if the server did not come up.
    const QString& display() const { return display_; }

    std::string failure();

private:
    // Starts Xvfb on display `number`; false if it did not come up there.
    bool start(int number);
    // Whether a client gets through to `display`, within a few seconds.
    bool answers(const QString& display);
    void stop();

    std::filesystem::path log_;
    QProcess server_;
    QString display_;
    std::unique_ptr<QLockFile> reservation_;
    int refused_connections_ = 0;
};

}  // namespace corvane
