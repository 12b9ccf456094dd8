// corvane_sim: Modbus RTU controllers on a pseudo-terminal, for line tests.
//
//   corvane_sim [--ids 1,5,12] [--mode "late 300"] [--log-times FILE]
//
// Prints the path of the pty end the console is to open as the first line
// on stdout, then serves the given bus IDs (default 1) in the given fault
// mode (default normal, see fault_mode.h) and takes commands on stdin (see
// simulator_commands.cpp). With --log-times it appends a line to FILE for
// every request it receives (see request_time_log.h). End of stdin ends the
// program, so a test that dies takes its simulator with it.
#include "simulator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

using corvane::sim::Clock;
using corvane::sim::FaultMode;
using corvane::sim::Simulator;

struct Options {
    std::vector<int> ids{1};
    FaultMode mode;
    std::string time_log;  // empty: none
};

std::optional<std::vector<int>> parse_ids(const std::string& text) {
    std::vector<int> ids;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            std::size_t used = 0;
            const int id = std::stoi(item, &used);
            if (used != item.size() || id < 1 || id > 247) return std::nullopt;
            ids.push_back(id);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (flag == "--ids") {
            const auto ids = parse_ids(value);
            if (!ids) return std::nullopt;
            options.ids = *ids;
        } else if (flag == "--mode") {
            const auto mode = corvane::sim::parse_fault_mode(value);
            if (!mode) return std::nullopt;
            options.mode = *mode;
        } else if (flag == "--log-times" && !value.empty()) {
            options.time_log = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int poll_timeout_ms(const Simulator& simulator, Clock::time_point now) {
    std::optional<Clock::time_point> wake = simulator.burst_deadline();
    if (const auto late = simulator.next_late_reply(); late && (!wake || *late < *wake)) wake = late;
    if (!wake) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
    return wait < 0 ? 0 : static_cast<int>(wait);
}

int serve(Simulator& simulator) {
    std::string commands;
    while (simulator.running()) {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {simulator.line().master(), POLLIN, 0}};
        const int count = simulator.line().present() ? 2 : 1;
        if (::poll(watched, count, poll_timeout_ms(simulator, Clock::now())) < 0 && errno != EINTR) return 1;
        const auto now = Clock::now();
        if (count == 2 && (watched[1].revents & POLLIN) != 0) simulator.read_line(now);
        simulator.on_time(now);

        if ((watched[0].revents & (POLLIN | POLLHUP)) != 0) {
            char chunk[512];
            const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (read <= 0) return 0;  // the test is gone
            commands.append(chunk, static_cast<std::size_t>(read));
            for (auto end = commands.find('\n'); end != std::string::npos; end = commands.find('\n')) {
                const std::string line = commands.substr(0, end);
                commands.erase(0, end + 1);
                say(simulator.command(line));
                if (!simulator.running()) break;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: corvane_sim [--ids 1,5,12] [--mode \"late 300\"] [--log-times FILE]\n");
        return 2;
    }
    try {
        Simulator simulator(options->ids, options->mode);
        if (!options->time_log.empty()) simulator.log_request_times(options->time_log);
        say(simulator.line().slave_path());
        return serve(simulator);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "corvane_sim: %s\n", error.what());
        return 1;
    }
}
