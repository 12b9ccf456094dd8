#pragma once

#include "platform/comm_port.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace corvane {

// The program's port, with the time each request is handed to it: what the
// console itself sends when, measured on real timers.
class TimedCommPort : public CommPort {
public:
    using Clock = std::chrono::steady_clock;
    struct Sent {
        Clock::time_point at;
        std::vector<std::uint8_t> frame;
    };

    explicit TimedCommPort(std::unique_ptr<CommPort> port) : port_(std::move(port)) {}

    void set_CommPort(std::int16_t number) override { port_->set_CommPort(number); }
    std::int16_t CommPort_number() const override { return port_->CommPort_number(); }
    void set_Settings(const std::string& settings) override { port_->set_Settings(settings); }
    const std::string& Settings() const override { return port_->Settings(); }
    bool PortOpen() const override { return port_->PortOpen(); }
    void set_PortOpen(bool open) override {
        // A USB adapter may take a while to open; the console must not count it as waiting.
        if (open) std::this_thread::sleep_for(open_delay);
        port_->set_PortOpen(open);
    }
    std::vector<std::uint8_t> Input() override { return port_->Input(); }
    void Output(std::span<const std::uint8_t> bytes) override {
        sent.push_back({Clock::now(), {bytes.begin(), bytes.end()}});
        port_->Output(bytes);
    }

    std::vector<Sent> sent;
    std::chrono::milliseconds open_delay{0};

private:
    std::unique_ptr<CommPort> port_;
};

}  // namespace corvane
