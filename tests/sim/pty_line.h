#pragma once

#include "unique_fd.h"

#include <string>

namespace corvane::sim {

// The controllers' end of a pseudo-terminal pair; the console opens the
// other end (slave_path()) as its serial port.
class PtyLine {
public:
    // Throws std::system_error when the kernel gives no pty.
    PtyLine();

    const std::string& slave_path() const { return slave_path_; }
    // -1 once the line has gone away.
    int master() const { return master_.get(); }
    bool present() const { return static_cast<bool>(master_); }

    // Closes our end for good: the console's side hangs up, as when a USB
    // adapter is pulled, and the device's name is gone.
    void go_away();

    // The format the console has set on its end, "19200,N,8,2 raw".
    std::string line_report() const;
    // The speed the console has set on its end, in baud; 0 once gone.
    unsigned line_speed() const;

private:
    UniqueFd master_;
    // Held so that the master does not report a hang-up while the console
    // has its end closed; nothing reads from it. It outlives go_away(): the
    // kernel hands a pty's number to the next new pty as soon as nobody has
    // either end open, and a console that opens its vanished port again
    // would then find some other line under the old name.
    UniqueFd slave_keepalive_;
    std::string slave_path_;
};

}  // namespace corvane::sim
