#pragma once

#include "bytes.h"
#include "fault_mode.h"
#include "pty_line.h"
#include "register_maps.h"
#include "request_time_log.h"
#include "rtu_server.h"
#include "simulator_clock.h"

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace corvane::sim {

// Controllers sharing one RS-485 line, the line being a pty. The main loop
// hands it what arrives and when the line has gone quiet; it answers the
// requests for its IDs in each one's fault mode.
class Simulator {
public:
    Simulator(const std::vector<int>& ids, FaultMode mode);

    const PtyLine& line() const { return line_; }
    bool running() const { return running_; }

    // From now on, notes when each request came (see request_time_log.h).
    void log_request_times(const std::string& path) { time_log_.emplace(path); }

    // Bytes read from the line since the last quiet spell.
    void on_line_bytes(std::span<const std::uint8_t> bytes, Clock::time_point now);
    // Reads everything the master has for us.
    void read_line(Clock::time_point now);
    // When the current burst counts as finished (a silence of a few
    // character times on a real line); nullopt without a burst.
    std::optional<Clock::time_point> burst_deadline() const;
    std::optional<Clock::time_point> next_late_reply() const;
    // Answers a finished burst and sends late replies that are due.
    void on_time(Clock::time_point now);

    // One line of the control protocol (see simulator_commands.cpp);
    // returns the answer line.
    std::string command(std::string_view line);

private:
    void answer(const Bytes& request, Clock::time_point now);
    void send(const Bytes& bytes);
    const FaultMode& mode_of(int id) const;
    // The mode `request` is answered in: that of its function and first
    // register at its ID, else that of its first register there, else its ID's.
    const FaultMode& mode_of_request(const Bytes& request) const;
    // Whether `id` understands what the line carries at the console's speed now.
    bool hears(int id) const;
    // A controller whose BAUD parameter is written listens at the new rate
    // once it has answered.
    void follow_baud_write(int id, const Bytes& request);

    PtyLine line_;
    RtuServer server_;
    RegisterMaps registers_;
    FaultMode common_mode_;
    std::map<int, FaultMode> own_modes_;
    // By ID and the first register a request names.
    std::map<std::pair<int, int>, FaultMode> register_modes_;
    // By ID, function and first register: before register_modes_.
    std::map<std::tuple<int, int, int>, FaultMode> request_modes_;
    // The speed the controllers listen at, in baud; 0: whatever the console sets.
    unsigned common_speed_ = 0;
    std::map<int, unsigned> own_speeds_;
    std::mt19937 random_{20240611};
    Bytes burst_;
    // A request came when the first byte of its burst did.
    Clock::time_point burst_start_{};
    Clock::time_point last_byte_{};
    std::multimap<Clock::time_point, Bytes> late_replies_;
    std::vector<Bytes> request_log_;
    bool running_ = true;
    std::optional<RequestTimeLog> time_log_;
};

}  // namespace corvane::sim
