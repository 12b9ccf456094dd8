#pragma once

#include "platform/form_timer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace corvane {

// Sets `timer`'s interval, the reply wait, by the exact baud text: "2400",
// "4800", "9600" and "19200" take their own waits; any other text (case and
// blanks count) leaves the interval as it is.
inline void set_reply_wait(FormTimer& timer, const std::string& baud, int at2400, int at4800, int at9600,
                           int at19200) {
    if (baud == "2400") timer.set_Interval(at2400);
    else if (baud == "4800") timer.set_Interval(at4800);
    else if (baud == "9600") timer.set_Interval(at9600);
    else if (baud == "19200") timer.set_Interval(at19200);
}

// The reply wait a request gets from the engine that sends it: a write or a
// poll, a one-register read (a read-back or a scan probe) or a block read,
// each by the exact baud text. A baud text without waits of its own gets
// the longest, 2400's: the line may be that slow.
inline int line_wait_ms(std::span<const std::uint8_t> request, const std::string& baud) {
    using Waits = std::array<int, 4>;  // at 2400, 4800, 9600, 19200
    constexpr Waits kWriteOrPoll{800, 400, 200, 100};
    constexpr Waits kOneRegister{400, 200, 100, 50};
    constexpr Waits kBlock{3200, 1600, 800, 400};
    constexpr int kLongestPoll = 30;

    Waits waits = kWriteOrPoll;
    if (request.size() >= 6 && (request[1] == 3 || request[1] == 4)) {
        const int count = request[4] * 256 + request[5];
        if (count <= 1) waits = kOneRegister;
        else if (count > kLongestPoll) waits = kBlock;
    }
    if (baud == "4800") return waits[1];
    if (baud == "9600") return waits[2];
    if (baud == "19200") return waits[3];
    return waits[0];
}

}  // namespace corvane
