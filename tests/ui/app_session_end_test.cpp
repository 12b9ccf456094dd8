// The real program, started the way a user starts it, must keep what it
// keeps at its window's close when the session ends with a signal instead.

#include "support/simulated_line.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRecordBytes = 128;
constexpr int kRecordCount = 7;

// One settings record as it stands on disk: each text as a little-endian
// 16-bit length and its bytes, zeros after the last one.
QByteArray record(std::initializer_list<std::string> texts) {
    QByteArray bytes;
    for (const std::string& text : texts) {
        bytes.append(static_cast<char>(text.size() & 0xFF));
        bytes.append(static_cast<char>(text.size() >> 8));
        bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    }
    bytes.append(QByteArray(kRecordBytes - bytes.size(), '\0'));
    return bytes;
}

QByteArray slot_record(const std::string& text) {
    return record({text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text});
}

// The settings file a first start writes.
QByteArray default_settings() {
    return record({"COM1", "19200", "2", "8", "None"}) + slot_record("---") + slot_record("---") +
           slot_record("0") + slot_record("0") + slot_record("0") + slot_record("48");
}

// A copy of the built program in a folder of its own whose COM1 is a
// simulated line. A copy, not a link: the program folder is where the
// executable really is. No splash animation there: the start must not need it.
class AppSessionEndTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fs::copy_file(CORVANE_APP_PATH, root_ / "corvane");
        fs::permissions(root_ / "corvane", fs::perms::owner_all);

        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        app_.setProcessEnvironment(environment);
        app_.setProcessChannelMode(QProcess::ForwardedChannels);
        app_.setWorkingDirectory(QString::fromStdString(root_.string()));
    }

    void TearDown() override {
        if (app_.state() != QProcess::NotRunning) {
            app_.kill();
            app_.waitForFinished(5000);
        }
    }

    QString settings_path() const { return QString::fromStdString((root_ / "User Setting.ini").string()); }

    QByteArray settings() const {
        QFile file(settings_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Polls until `done` holds or the program ends or time runs out.
    bool wait_while_running(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (app_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline) return false;
            app_.waitForFinished(50);
        }
        return true;
    }

    SimulatedLine line_;
    const fs::path root_ = line_.program_folder().path();
    QProcess app_;
};

TEST_P(AppSessionEndTest, SignalClosesTheMainWindowAndItsUnloadWritesTheSettings) {
    const int signal_number = GetParam();
    app_.start(QString::fromStdString((root_ / "corvane").string()), {});
    ASSERT_TRUE(app_.waitForStarted(5000)) << app_.errorString().toStdString();

    // The splash runs six seconds; the main window's load then writes the file.
    const bool started = wait_while_running([&] { return settings() == default_settings(); }, 15s);
    ASSERT_TRUE(started) << "settings after start, as hex: " << settings().toHex(' ').toStdString()
                         << "\nprogram running: " << (app_.state() == QProcess::Running);

    {
        QFile file(settings_path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((kRecordCount - 1) * kRecordBytes));
        ASSERT_EQ(file.write(QByteArray(kRecordBytes, '\0')), kRecordBytes);
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(app_.processId()), signal_number), 0);

    ASSERT_TRUE(app_.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app_.exitCode(), 0);
    // The unload put the decimal-point codes back; nothing else changed.
    EXPECT_EQ(settings().toHex(' ').toStdString(), default_settings().toHex(' ').toStdString());
}

// SIGHUP: the terminal that started the program was closed.
INSTANTIATE_TEST_SUITE_P(SessionEnd, AppSessionEndTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return "SIG" + std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace corvane
