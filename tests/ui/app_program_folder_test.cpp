// The program folder is where the executable is, whatever bytes its name
// holds: the real program, copied into a folder whose name is not UTF-8,
// reads and writes the settings file there.

#include "platform/record_file.h"
#include "support/temp_program_folder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uintmax_t kWholeSettingsFile = 7 * kRecordLength;

// Record files read and written with the standard library, which takes a
// path by its bytes, so the test does not lean on the program's own files.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RecordTexts record_1(const fs::path& path) {
    const auto bytes = file_bytes(path);
    return decode_record(std::span(bytes).first(std::min(bytes.size(), kRecordLength)), 5);
}

TEST(AppProgramFolder, AFolderWhoseNameIsNotUtf8HoldsTheSettingsTheProgramUses) {
    const TempProgramFolder temp;
    // "Corvène" in Latin-1: the 0xE8 byte starts no UTF-8 character here.
    const fs::path folder = temp.path() / "Corv\xE8ne";
    const fs::path elsewhere = temp.path() / "elsewhere";
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    fs::copy_file(CORVANE_APP_PATH, folder / "corvane");
    fs::permissions(folder / "corvane", fs::perms::owner_all);
    // The user's settings: the port stays closed, so no line is needed.
    const RecordTexts line_settings{"CLOSE", "9600", "1", "7", "Even"};
    const auto record = encode_record(line_settings);
    std::ofstream(folder / "User Setting.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    // Started through a link with a UTF-8 name, from another working folder.
    fs::create_symlink(folder / "corvane", temp.path() / "start-corvane");

    QProcess app;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.setWorkingDirectory(QString::fromStdString(elsewhere.string()));
    app.start(QString::fromStdString((temp.path() / "start-corvane").string()), {});
    ASSERT_TRUE(app.waitForStarted(5000)) << app.errorString().toStdString();

    // The splash runs six seconds; the main window's load then completes the
    // settings file with the defaults of what it lacks and writes it back.
    const fs::path settings = folder / "User Setting.ini";
    const fs::path stray = elsewhere / "User Setting.ini";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::error_code ignored;
    while (app.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline &&
           fs::file_size(settings, ignored) != kWholeSettingsFile && !fs::exists(stray))
        app.waitForFinished(50);

    EXPECT_EQ(app.state(), QProcess::Running) << "the program ended, exit code " << app.exitCode();
    EXPECT_FALSE(fs::exists(stray)) << "a settings file was made in the working folder";
    EXPECT_EQ(fs::file_size(settings, ignored), kWholeSettingsFile);
    EXPECT_EQ(record_1(settings), line_settings);

    if (app.state() == QProcess::Running) {
        ASSERT_EQ(::kill(static_cast<pid_t>(app.processId()), SIGTERM), 0);
        ASSERT_TRUE(app.waitForFinished(10000)) << "still running after SIGTERM";
        EXPECT_EQ(app.exitCode(), 0);
    }
}

}  // namespace
}  // namespace corvane
