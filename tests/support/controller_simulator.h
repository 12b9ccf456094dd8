#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace corvane {

// A running corvane_sim: Modbus RTU controllers for `ids` on one pty line,
// answering in `mode`. Its registers (see tests/sim/register_maps.h):
//   input registers 0x1000..0x101D = id * 100 + (address - 0x1000)
//   holding registers 0..108        = id * 256 + address
// They answer at any line speed unless set_speed says otherwise.
// Modes (tests/sim/fault_mode.h): "normal", "silent", "late MS",
// "partial N", "badcrc", "exception CODE", "garbage", "otherid ID",
// "wrongecho" (numbers optional).
// Every call that talks to the simulator waits for its answer, at most a
// few seconds, and throws std::runtime_error if none comes.
class ControllerSimulator {
public:
    explicit ControllerSimulator(std::vector<int> ids = {1}, const std::string& mode = "normal");
    ~ControllerSimulator();
    ControllerSimulator(const ControllerSimulator&) = delete;
    ControllerSimulator& operator=(const ControllerSimulator&) = delete;

    // The pty end the console opens.
    const std::filesystem::path& device() const { return device_; }

    // Every ID answers in `mode` from now on.
    void set_mode(const std::string& mode);
    // Only `id` does (a later set_mode(mode) resets all IDs).
    void set_mode(int id, const std::string& mode);
    // Only the requests to `id` that start at register `address` do (a
    // write of it, a read from it); set_mode(mode) resets this too.
    void set_register_mode(int id, int address, const std::string& mode);
    // Only the requests of `function` to `id` that start at `address` do
    // (3: a read of it, 6: a write of it), before a register's mode.
    void set_request_mode(int id, int function, int address, const std::string& mode);
    // The controllers listen only at `baud` on the line (0: at any speed);
    // a request at another speed goes unanswered. A controller whose BAUD
    // parameter (register 53) is written listens at the new rate afterwards.
    void set_speed(unsigned baud);
    void set_speed(int id, unsigned baud);
    void set_input_register(int id, int address, std::uint16_t value);
    void set_holding_register(int id, int address, std::uint16_t value);
    std::uint16_t holding_register(int id, int address);

    // Everything received, in order, cut into frames as libmodbus read
    // them; bytes it could not read as a request form one frame each burst.
    std::vector<std::vector<std::uint8_t>> requests();
    void clear_requests();
    // Polls until at least `count` frames have come (and been answered).
    std::vector<std::vector<std::uint8_t>> wait_for_requests(std::size_t count,
                                         std::chrono::milliseconds limit = std::chrono::seconds(5));

    // The format the console has set on its end: "19200,N,8,2 raw".
    std::string line_settings();

    // Closes the controllers' end of the pty for good: the console's end
    // hangs up, as when a USB adapter is pulled, and the device is gone. Its
    // name is given to no other pty while this object lives, so a console
    // that tries the port again never reaches a line of another test.
    void go_away();

    // One raw command line; returns what followed "ok". Throws on "error".
    std::string command(const std::string& line);

private:
    std::string read_answer(std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int channel_ = -1;  // the simulator's stdin and stdout
    std::string unread_;
    std::filesystem::path device_;
};

}  // namespace corvane
