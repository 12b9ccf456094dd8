/*
 * Starts the corvane_sim program with one end of a socket pair as its stdin and stdout, and talks
 * to it one text line at a time. The constructor reads the simulator's first line as the pty
 * device path. After that, each setter and query sends a single command line through command() and
 * waits for a single answer line. read_answer keeps any bytes received past a newline in unread_,
 * so every call, the constructor included, consumes exactly one answer in the order the commands
 * went out.
 */
#include "support/controller_simulator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvane {

namespace {

// Limits how long the constructor and each command() wait for their answer line.
constexpr auto kAnswerLimit = std::chrono::seconds(5);

// Comma-joins the bus IDs for the --ids flag: {1, 7, 12} gives "1,7,12", and an empty list gives
// "".
std::string joined(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Turns one hex word from the "requests" answer into bytes, two digits per byte: "0103" gives
// {0x01, 0x03}.
std::vector<std::uint8_t> frame_from_hex(const std::string& word) {
    if (word.size() % 2 != 0) throw std::runtime_error("corvane_sim sent odd hex: " + word);
    std::vector<std::uint8_t> frame;
    for (std::size_t i = 0; i < word.size(); i += 2)
        frame.push_back(static_cast<std::uint8_t>(std::stoi(word.substr(i, 2), nullptr, 16)));
    return frame;
}

}  // namespace

ControllerSimulator::ControllerSimulator(std::vector<int> ids, const std::string& mode) {
    // One socket serves as the simulator's stdin and stdout: unlike a pipe,
    // writing to it after the simulator died fails instead of raising SIGPIPE.
    std::array<int, 2> ends{};
    // SOCK_CLOEXEC keeps both original ends out of the child. The dup2 copies made below as stdin
    // and stdout do not carry the flag, so only those reach the simulator.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
        throw std::system_error(errno, std::generic_category(), "socketpair");
    // channel_ is the test's end, and ends[1] becomes the simulator's.
    channel_ = ends[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string program = CORVANE_SIM_PATH;
    std::string ids_flag = "--ids";
    std::string ids_text = joined(ids);
    std::string mode_flag = "--mode";
    std::string mode_text = mode;
    // posix_spawn takes char* arguments, and the local strings outlive the call. With ids {1, 7}
    // and mode "normal" the child sees: program --ids 1,7 --mode normal.
    char* argv[] = {program.data(), ids_flag.data(), ids_text.data(), mode_flag.data(), mode_text.data(), nullptr};
    // posix_spawn returns its error number instead of setting errno, which is why that number goes
    // into system_error.
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(channel_);
        throw std::system_error(spawned, std::generic_category(), "posix_spawn " + program);
    }
    // The first answer is the pty path. The destructor does not run for a constructor that throws,
    // so the child is killed and reaped here.
    try {
        device_ = read_answer(kAnswerLimit);
    } catch (...) {
        ::close(channel_);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw;
    }
}

// SIGKILL and then waitpid, so the child neither outlives the object nor stays a zombie.
ControllerSimulator::~ControllerSimulator() {
    ::close(channel_);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

// Returns the next line without its newline and leaves anything after it in unread_. With unread_
// = "ok\nok 5" it returns "ok" and keeps "ok 5". The deadline is fixed once, so each poll waits
// only the time that is left.
std::string ControllerSimulator::read_answer(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto end = unread_.find('\n'); end != std::string::npos) {
            std::string line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            return line;
        }
        // Rounding up keeps a remaining fraction of a millisecond from being read as zero, which
        // would end the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("corvane_sim did not answer in time");
        pollfd ready{channel_, POLLIN, 0};
        // A timeout or a failed poll goes around again, and the check above throws once the
        // deadline has passed.
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t count = ::recv(channel_, chunk, sizeof chunk, 0);
        // 0 means the simulator closed its end, and a negative count means recv failed.
        if (count <= 0) throw std::runtime_error("corvane_sim ended");
        unread_.append(chunk, static_cast<std::size_t>(count));
    }
}

// MSG_NOSIGNAL makes a send to an exited simulator fail instead of raising SIGPIPE. The answer
// "ok" gives "", "ok 42" gives "42", and any other answer throws with both the command and the
// answer.
std::string ControllerSimulator::command(const std::string& line) {
    const std::string text = line + "\n";
    if (::send(channel_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("corvane_sim is not listening");
    const std::string answer = read_answer(kAnswerLimit);
    if (answer == "ok") return {};
    if (answer.starts_with("ok ")) return answer.substr(3);
    throw std::runtime_error("corvane_sim refused '" + line + "': " + answer);
}

void ControllerSimulator::set_mode(const std::string& mode) { command("mode " + mode); }

void ControllerSimulator::set_speed(unsigned baud) { command("speed " + std::to_string(baud)); }

void ControllerSimulator::set_speed(int id, unsigned baud) {
    command("id-speed " + std::to_string(id) + " " + std::to_string(baud));
}

void ControllerSimulator::set_register_mode(int id, int address, const std::string& mode) {
    command("register-mode " + std::to_string(id) + " " + std::to_string(address) + " " + mode);
}

void ControllerSimulator::set_request_mode(int id, int function, int address, const std::string& mode) {
    command("request-mode " + std::to_string(id) + " " + std::to_string(function) + " " + std::to_string(address) +
            " " + mode);
}

void ControllerSimulator::set_mode(int id, const std::string& mode) {
    command("id-mode " + std::to_string(id) + " " + mode);
}

void ControllerSimulator::set_input_register(int id, int address, std::uint16_t value) {
    command("set-input " + std::to_string(id) + " " + std::to_string(address) + " " + std::to_string(value));
}

void ControllerSimulator::set_holding_register(int id, int address, std::uint16_t value) {
    command("set-holding " + std::to_string(id) + " " + std::to_string(address) + " " + std::to_string(value));
}

// The answer after "ok " is parsed as a decimal number and narrowed to 16 bits.
std::uint16_t ControllerSimulator::holding_register(int id, int address) {
    return static_cast<std::uint16_t>(
        std::stoi(command("get-holding " + std::to_string(id) + " " + std::to_string(address))));
}

// The answer holds one hex word per received frame, separated by spaces. A bare "ok" gives no
// frames.
std::vector<std::vector<std::uint8_t>> ControllerSimulator::requests() {
    std::istringstream words(command("requests"));
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::string word; words >> word;) frames.push_back(frame_from_hex(word));
    return frames;
}

void ControllerSimulator::clear_requests() { command("clear-requests"); }

// Each pass is a full "requests" round trip, one millisecond apart. It returns every frame
// received so far, which may be more than count, and a count of 0 returns on the first pass.
std::vector<std::vector<std::uint8_t>> ControllerSimulator::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto frames = requests();
        if (frames.size() >= count) return frames;
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("corvane_sim received " + std::to_string(frames.size()) + " of "
                                     + std::to_string(count) + " frames in time");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string ControllerSimulator::line_settings() { return command("line"); }

void ControllerSimulator::go_away() { command("vanish"); }

}  // namespace corvane
