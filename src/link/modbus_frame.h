#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvane {

using RequestFrame = std::array<std::uint8_t, 8>;

// CRC-16/MODBUS (reflected 0xA001, start 0xFFFF, no final xor).
std::uint16_t crc16_modbus(std::span<const std::uint8_t> bytes);

inline constexpr std::int32_t kFirstInputRegister = 4096;

// A read request: function 3 below register 4096, 4 from it. Every byte must
// fit 0..255, so a count outside 0..65535 or a negative register raises overflow.
RequestFrame read_request(std::uint8_t id, std::int32_t address, std::int32_t count);
// A single-register write, function 6; the same byte rule for the value.
RequestFrame write_request(std::uint8_t id, std::int32_t address, std::int32_t value);

enum class ReplyOutcome { NoReply, Good, CrcError };

// Whether a reply came through whole: fewer than two bytes is no reply;
// otherwise the last two bytes must be the CRC of all before them, low byte
// first. Nothing else (ID, function, length) is looked at: judge_answer,
// below, is what the readers take a reply by.
ReplyOutcome judge_reply(std::span<const std::uint8_t> reply);

// Whether a reply answers the request it came after. A good CRC alone says
// only that the bytes came through whole: a late reply from another
// controller, an exception or a reply of the wrong length has one too.
enum class Answer {
    NoReply,    // fewer than two bytes
    CrcError,   // the CRC does not match
    Taken,      // the answer asked for
    Exception,  // the controller refused the request (code in exception_code)
    Stray,      // a whole frame that does not answer this request
};
struct ReplyVerdict {
    Answer answer = Answer::NoReply;
    std::uint8_t exception_code = 0;
};

// The answer to a read of n registers is the request's ID and function, the
// byte count 2n and n words; the answer to a single write is the echo of the
// request; an exception is the ID, the function with its high bit set and a
// code, five bytes in all.
ReplyVerdict judge_answer(const RequestFrame& request, std::span<const std::uint8_t> reply);

}  // namespace corvane
