/*
 * Turns pty traffic into Modbus replies for a set of simulated controllers. Bytes read from the
 * line gather into one burst until the line has been quiet for kQuietGap; on_time then has the
 * RtuServer cut the burst into frames, logs them, and answers each accepted request in the fault
 * mode chosen for it. Replies are sent at once or wait in late_replies_ until a later on_time
 * finds them due, which is why the main loop asks burst_deadline and next_late_reply when to wake.
 */
#include "simulator.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace corvane::sim {

namespace {

// Longer than any pause inside one write on a pty, short enough not to slow
// a poll cycle down.
constexpr auto kQuietGap = std::chrono::milliseconds(3);

}  // namespace

Simulator::Simulator(const std::vector<int>& ids, FaultMode mode) : registers_(ids), common_mode_(mode) {}

void Simulator::read_line(Clock::time_point now) {
    std::array<std::uint8_t, 512> chunk{};
    // Drains the master until read returns 0 or fails (e.g. nothing left on the non-blocking
    // master), so one poll wakeup takes every pending byte under one timestamp.
    for (;;) {
        const ssize_t count = ::read(line_.master(), chunk.data(), chunk.size());
        if (count > 0) {
            on_line_bytes(std::span(chunk).first(static_cast<std::size_t>(count)), now);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        return;
    }
}

void Simulator::on_line_bytes(std::span<const std::uint8_t> bytes, Clock::time_point now) {
    // Only the first chunk sets the burst's start, which the time log gives every request found in
    // it; later chunks only push the quiet-gap deadline forward.
    if (burst_.empty()) burst_start_ = now;
    burst_.insert(burst_.end(), bytes.begin(), bytes.end());
    last_byte_ = now;
}

std::optional<Clock::time_point> Simulator::burst_deadline() const {
    if (burst_.empty()) return std::nullopt;
    return last_byte_ + kQuietGap;
}

std::optional<Clock::time_point> Simulator::next_late_reply() const {
    if (late_replies_.empty()) return std::nullopt;
    return late_replies_.begin()->first;
}

void Simulator::on_time(Clock::time_point now) {
    if (!burst_.empty() && now >= last_byte_ + kQuietGap) {
        // burst_ is emptied before its frames are answered, so bytes arriving later begin a new
        // burst.
        const Bytes burst = std::exchange(burst_, {});
        for (const auto& frame : server_.take_burst(burst)) {
            request_log_.push_back(frame.bytes);
            if (!frame.request) continue;
            if (time_log_) time_log_->note(burst_start_, frame.request->front());
            answer(*frame.request, now);
        }
    }
    // The multimap is ordered by due time, so checking its front suffices; all replies due by now
    // go out in this call.
    while (!late_replies_.empty() && late_replies_.begin()->first <= now) {
        send(late_replies_.begin()->second);
        late_replies_.erase(late_replies_.begin());
    }
}

const FaultMode& Simulator::mode_of(int id) const {
    const auto own = own_modes_.find(id);
    return own == own_modes_.end() ? common_mode_ : own->second;
}

const FaultMode& Simulator::mode_of_request(const Bytes& request) const {
    // E.g. 01 06 00 35 looks up {1, 6, 53}, then {1, 53}, then ID 1's own mode or the common one.
    if (request.size() >= 4) {
        const auto for_request = request_modes_.find({request[0], request[1], request[2] << 8 | request[3]});
        if (for_request != request_modes_.end()) return for_request->second;
        const auto for_register = register_modes_.find({request[0], request[2] << 8 | request[3]});
        if (for_register != register_modes_.end()) return for_register->second;
    }
    return mode_of(request.front());
}

void Simulator::answer(const Bytes& request, Clock::time_point now) {
    const int id = request.front();
    // Each served controller that is not silent or refusing and hears the current speed applies
    // the broadcast to its registers; the framed reply is dropped.
    if (id == MODBUS_BROADCAST_ADDRESS) {
        // Everyone listening acts on a broadcast; nobody answers it.
        for (const int served : registers_.ids()) {
            const FaultKind kind = mode_of(served).kind;
            if (kind != FaultKind::Silent && kind != FaultKind::Exception && hears(served)) {
                server_.reply(request, registers_.find(served));
                follow_baud_write(served, request);
            }
        }
        return;
    }
    modbus_mapping_t* registers = registers_.find(id);
    if (!registers) return;  // another controller's request on a shared line
    // At another speed the request is noise to the controller.
    if (!hears(id)) return;
    const FaultMode& mode = mode_of_request(request);
    if (mode.kind == FaultKind::Silent) return;
    const Bytes reply = mode.kind == FaultKind::Exception ? server_.reply_exception(request, exception_code(mode))
                                                          : server_.reply(request, registers);
    // Disturbed before being queued, so a late reply waits in its final form.
    const Bytes wire = disturb_reply(reply, mode, random_);
    if (mode.kind == FaultKind::Late)
        late_replies_.emplace(now + reply_delay(mode), wire);
    else
        send(wire);
    // Called after the hears check and the reply, so the new speed only governs later requests; a
    // refused write leaves the speed as it was.
    if (mode.kind != FaultKind::Exception) follow_baud_write(id, request);
}

bool Simulator::hears(int id) const {
    const auto own = own_speeds_.find(id);
    const unsigned speed = own == own_speeds_.end() ? common_speed_ : own->second;
    return speed == 0 || speed == line_.line_speed();
}

void Simulator::follow_baud_write(int id, const Bytes& request) {
    // Function 6 to register 53 with a code of the BAUD list (61..64).
    constexpr int kBaudRegister = 53;
    constexpr unsigned kRates[] = {2400, 4800, 9600, 19200};
    // E.g. value 63 picks kRates[2], 9600 baud; values outside 61..64 change nothing.
    if (request.size() < 6 || request[1] != 6 || (request[2] << 8 | request[3]) != kBaudRegister) return;
    const int code = request[4] << 8 | request[5];
    if (code >= 61 && code <= 64) own_speeds_[id] = kRates[code - 61];
}

void Simulator::send(const Bytes& bytes) {
    if (!line_.present() || bytes.empty()) return;
    // The master is non-blocking: when nobody has read the console's end for
    // a long time the pty is full and the reply is lost, as on a dead line.
    const ssize_t written = ::write(line_.master(), bytes.data(), bytes.size());
    // A short write is only reported; the rest of the reply is dropped.
    if (written != static_cast<ssize_t>(bytes.size()))
        std::fprintf(stderr, "corvane_sim: reply of %zu bytes not sent whole\n", bytes.size());
}

}  // namespace corvane::sim
