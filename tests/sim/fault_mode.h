#pragma once

#include "bytes.h"

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace corvane::sim {

// How a controller answers, as named on the command line and in `mode`
// commands (the number is optional; its default is given):
//   normal            the reply as libmodbus frames it
//   silent            no reply at all
//   late MS           the reply MS milliseconds later (300)
//   partial N         only the first N bytes of the reply (half of it)
//   badcrc            the reply with its last CRC byte inverted
//   exception CODE    a Modbus exception reply (2, illegal data address);
//                     the request changes nothing
//   garbage           as many random bytes as the reply would have had
//   otherid ID        the reply as if from bus ID ID (the ID after the one
//                     asked), its CRC made again: a whole frame from the
//                     wrong controller
//   wrongecho         a write's echo naming another value (its low byte
//                     plus one), its CRC made again; the write itself is
//                     done; other replies go out as they are
enum class FaultKind { Normal, Silent, Late, Partial, BadCrc, Exception, Garbage, OtherId, WrongEcho };

struct FaultMode {
    FaultKind kind = FaultKind::Normal;
    int argument = 0;  // 0: the default above
};

std::optional<FaultMode> parse_fault_mode(std::string_view words);

std::chrono::milliseconds reply_delay(const FaultMode& mode);
int exception_code(const FaultMode& mode);

// What reaches the wire instead of `reply` (Normal, Late and Exception send
// it as it is; Silent never gets here).
Bytes disturb_reply(const Bytes& reply, const FaultMode& mode, std::mt19937& random);

}  // namespace corvane::sim
