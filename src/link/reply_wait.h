#pragma once

#include "platform/form_timer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane {

// The reply waits of one kind of request, in ms, at the four baud rates.
struct ReplyWaits {
    int at2400, at4800, at9600, at19200;
};

// A poll or a parameter write; a one-register read (a read-back, a scan
// probe at the rate it probes); a block read of all parameters.
inline constexpr ReplyWaits kPollOrWriteWaits{800, 400, 200, 100};
inline constexpr ReplyWaits kOneRegisterWaits{400, 200, 100, 50};
inline constexpr ReplyWaits kBlockWaits{3200, 1600, 800, 400};

// The wait for the exact baud text: "2400", "4800", "9600" and "19200" have
// their own; any other text (case and blanks count) has none.
inline std::optional<int> wait_at(const std::string& baud, const ReplyWaits& waits) {
    if (baud == "2400") return waits.at2400;
    if (baud == "4800") return waits.at4800;
    if (baud == "9600") return waits.at9600;
    if (baud == "19200") return waits.at19200;
    return std::nullopt;
}

// Sets `timer`'s interval, the reply wait, by the exact baud text; a text
// without waits of its own leaves the interval as it is.
inline void set_reply_wait(FormTimer& timer, const std::string& baud, const ReplyWaits& waits) {
    if (const auto wait = wait_at(baud, waits)) timer.set_Interval(*wait);
}

// The reply wait a request gets from the engine that sends it, judged by
// the request itself. A baud text without waits of its own gets the
// longest, 2400's: the line may be that slow.
inline int line_wait_ms(std::span<const std::uint8_t> request, const std::string& baud) {
    constexpr int kLongestPoll = 30;
    ReplyWaits waits = kPollOrWriteWaits;
    if (request.size() >= 6 && (request[1] == 3 || request[1] == 4)) {
        const int count = request[4] * 256 + request[5];
        if (count <= 1) waits = kOneRegisterWaits;
        else if (count > kLongestPoll) waits = kBlockWaits;
    }
    return wait_at(baud, waits).value_or(waits.at2400);
}

}  // namespace corvane
