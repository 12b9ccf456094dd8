#pragma once

#include "platform/comm_port.h"
#include "platform/vb_error.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A scripted port for logic tests: it records what the link does to it and
// fails where a test tells it to.
class FakeCommPort : public CommPort {
public:
    void set_CommPort(std::int16_t number) override {
        calls.push_back("CommPort=" + std::to_string(number));
        if (open_) throw VbError(err::CommPortAlreadyOpen, "Port already open");
        if (number <= 0) throw VbError(err::CommInvalidPortNumber, "Invalid Port Number");
        number_ = number;
    }
    std::int16_t CommPort_number() const override { return number_; }
    void set_Settings(const std::string& settings) override {
        calls.push_back("Settings=" + settings);
        // Like the real port, a text without a parity letter is no settings text.
        if (refuse_settings || settings.find(",,") != std::string::npos)
            throw VbError(err::InvalidPropertyValue, "Invalid property value");
        settings_ = settings;
    }
    const std::string& Settings() const override { return settings_; }
    bool PortOpen() const override { return open_; }
    void set_PortOpen(bool open) override {
        calls.push_back(open ? "Open" : "Close");
        if (open && open_) throw VbError(err::CommPortAlreadyOpen, "Port already open");
        if (open && refuse_open) throw VbError(err::CommInvalidPortNumber, "Invalid Port Number");
        open_ = open;
    }
    std::vector<std::uint8_t> Input() override {
        if (input_error) {
            const VbError error = *input_error;
            input_error.reset();
            throw error;
        }
        if (!open_) throw VbError(err::CommNeedsOpenPort, "Operation valid only when the port is open");
        std::vector<std::uint8_t> bytes;
        bytes.swap(pending_input);
        return bytes;
    }
    void Output(std::span<const std::uint8_t> bytes) override {
        if (!open_) throw VbError(err::CommNeedsOpenPort, "Operation valid only when the port is open");
        sent.emplace_back(bytes.begin(), bytes.end());
    }

    // What the next Input returns.
    std::vector<std::uint8_t> pending_input;
    // Every frame given to Output, in order.
    std::vector<std::vector<std::uint8_t>> sent;
    // CommPort=, Settings=, Open and Close in the order they came.
    std::vector<std::string> calls;
    // Raised once, by the next Input.
    std::optional<VbError> input_error;
    bool refuse_settings = false;
    bool refuse_open = false;

private:
    std::int16_t number_ = 1;
    std::string settings_ = "9600,N,8,1";
    bool open_ = false;
};

}  // namespace corvane
