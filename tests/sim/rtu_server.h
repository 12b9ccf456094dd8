#pragma once

#include "bytes.h"
#include "unique_fd.h"

#include <modbus.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace corvane::sim {

// libmodbus's RTU server, run on a socket pair instead of a tty: we feed it
// what came off the line and take its replies back, so that one context can
// serve many bus IDs and a reply can be held back or damaged before it goes
// out. libmodbus reads requests and frames replies (CRC included); we only
// choose whom it speaks for.
class RtuServer {
public:
    // One piece of a burst from the line, cut where libmodbus stopped reading.
    struct Frame {
        Bytes bytes;                    // as they came off the line
        std::optional<Bytes> request;   // set when libmodbus accepted a request (CRC good)
    };

    RtuServer();

    // Splits a burst (bytes between two silences) into the requests it holds.
    // Bytes libmodbus cannot read as a request end the burst as one junk frame.
    std::vector<Frame> take_burst(std::span<const std::uint8_t> burst);

    // The reply libmodbus frames to `request` from `registers` (a write
    // changes them); empty for a broadcast.
    Bytes reply(const Bytes& request, modbus_mapping_t* registers);
    Bytes reply_exception(const Bytes& request, int code);

private:
    struct Free {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };
    int pending(int fd) const;
    Bytes take_output();

    std::unique_ptr<modbus_t, Free> context_;
    UniqueFd server_end_;  // libmodbus's socket
    UniqueFd line_end_;    // ours
};

}  // namespace corvane::sim
