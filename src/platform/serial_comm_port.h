#pragma once

#include "platform/comm_port.h"
#include "platform/line_settings.h"
#include "platform/program_folder.h"

#include <QSerialPort>
#include <QSocketNotifier>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// The serial port control on a Linux tty. COMn is the device that
// device_for_port() names. Input and Output never wait and need no running
// event loop: they read and write the descriptor directly, so a timer tick
// (or a test stepping by hand) sees every byte the moment the kernel has it.
// Nothing reads the port between two Inputs: received bytes wait in the
// driver, and Input keeps at most the newest kMostInput of them, so a line
// that floods the port cannot take the program's memory.
//
// A device that goes away while open (adapter pulled, pty closed) leaves the
// control open but broken: every Input and Output raises 8020 until the
// program closes the port and opens it again. The descriptor itself is let
// go as soon as the event loop sees the hang-up.
class SerialCommPort final : public CommPort {
public:
    // Well above the longest reply (223 bytes): a real line between two
    // ticks cannot come near it.
    static constexpr std::size_t kMostInput = 64 * 1024;

    explicit SerialCommPort(ProgramFolder folder);
    ~SerialCommPort() override;
    SerialCommPort(const SerialCommPort&) = delete;
    SerialCommPort& operator=(const SerialCommPort&) = delete;

    void set_CommPort(std::int16_t number) override;
    std::int16_t CommPort_number() const override { return number_; }
    void set_Settings(const std::string& settings) override;
    const std::string& Settings() const override { return settings_text_; }
    bool PortOpen() const override { return open_; }
    void set_PortOpen(bool open) override;
    std::vector<std::uint8_t> Input() override;
    void Output(std::span<const std::uint8_t> bytes) override;

private:
    void open_device();
    void watch_device();
    void apply_to_device(const LineSettings& settings);
    // Both return false when the device has gone away.
    bool read_pending(std::vector<std::uint8_t>& received);
    bool write_unsent();
    bool hung_up() const;
    void drop_lost_device();
    void check_for_hang_up();

    ProgramFolder folder_;
    std::int16_t number_ = 1;
    std::string settings_text_ = "9600,N,8,1";
    LineSettings settings_;
    QSerialPort port_;
    // Fires when the open tty hangs up, so that a lost device is let go
    // even while no engine reads the port.
    std::unique_ptr<QSocketNotifier> hang_up_watch_;
    bool open_ = false;
    bool device_lost_ = false;
    // What the driver had no room for yet; it goes out ahead of later bytes.
    std::vector<std::uint8_t> unsent_;
};

}  // namespace corvane
