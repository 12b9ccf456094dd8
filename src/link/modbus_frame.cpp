/*
 * Builds and checks Modbus frames. A request is eight bytes: the ID, the function, the address and
 * the operand (each high byte first), then a CRC-16 with its low byte first. A reply is first
 * checked for a whole CRC, then against the request's ID, function and length. The CRC uses a
 * 256-entry table, so each byte costs one lookup instead of eight shifts.
 */
#include "link/modbus_frame.h"

#include "platform/vb_error.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// The eight shifts of the CRC rule for every value of the low byte, worked
// out at compile time: every poll checks a 65-byte reply.
constexpr std::array<std::uint16_t, 256> kCrcSteps = [] {
    std::array<std::uint16_t, 256> steps{};
    for (unsigned low = 0; low < steps.size(); ++low) {
        // Each entry is the result of eight shift-and-xor steps on a value that holds only that
        // low byte.
        auto crc = static_cast<std::uint16_t>(low);
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = crc & 1;
            crc >>= 1;
            if (carry) crc ^= 0xA001;
        }
        steps[low] = crc;
    }
    return steps;
}();

}  // namespace

std::uint16_t crc16_modbus(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    // The low byte xored with the input byte picks the entry, while the high byte shifts down into
    // the low. Empty input returns the start value 0xFFFF.
    for (std::uint8_t byte : bytes) crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcSteps[(crc ^ byte) & 0xFF]);
    return crc;
}

namespace {

std::uint8_t as_byte(std::int32_t value) {
    // A value outside 0..255 raises the overflow error instead of wrapping.
    if (value < 0 || value > 255) throw overflow_error();
    return static_cast<std::uint8_t>(value);
}

// Address 4097 gives 4097/256 = 16 and 4097%256 = 1, so the bytes are 0x10 0x01. Address -1 gives
// 0 and -1, which overflows; operand 65536 gives 256, which overflows.
RequestFrame request(std::uint8_t id, std::uint8_t function, std::int32_t address, std::int32_t operand) {
    // Whole-part division and remainder keep their sign, so a negative operand
    // yields a negative byte and overflows, as does anything above 65535.
    RequestFrame frame{id,
                       function,
                       as_byte(address / 256),
                       as_byte(address % 256),
                       as_byte(operand / 256),
                       as_byte(operand % 256),
                       0,
                       0};
    // The CRC covers only the first six bytes; the two zero placeholders are left out.
    const std::uint16_t crc = crc16_modbus(std::span(frame).first(6));
    // The low byte of the CRC goes first on the wire.
    frame[6] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[7] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

}  // namespace

RequestFrame read_request(std::uint8_t id, std::int32_t address, std::int32_t count) {
    // Register 4095 is read with function 3 and register 4096 with function 4.
    return request(id, address < kFirstInputRegister ? 3 : 4, address, count);
}

RequestFrame write_request(std::uint8_t id, std::int32_t address, std::int32_t value) {
    return request(id, 6, address, value);
}

ReplyOutcome judge_reply(std::span<const std::uint8_t> reply) {
    // One byte is NoReply. Exactly two bytes 0xFF 0xFF count as Good, since the CRC of nothing is
    // 0xFFFF.
    if (reply.size() < 2) return ReplyOutcome::NoReply;
    const std::uint16_t crc = crc16_modbus(reply.first(reply.size() - 2));
    const bool matches = reply[reply.size() - 2] == (crc & 0xFF) && reply[reply.size() - 1] == (crc >> 8);
    return matches ? ReplyOutcome::Good : ReplyOutcome::CrcError;
}

ReplyVerdict judge_answer(const RequestFrame& request, std::span<const std::uint8_t> reply) {
    switch (judge_reply(reply)) {
    case ReplyOutcome::NoReply: return {Answer::NoReply};
    case ReplyOutcome::CrcError: return {Answer::CrcError};
    case ReplyOutcome::Good: break;
    }
    constexpr std::uint8_t kExceptionBit = 0x80;
    const std::uint8_t function = request[1];
    // The size check comes before reply[0] is read, so a two-byte Good reply is Stray here.
    if (reply.size() < 3 || reply[0] != request[0]) return {Answer::Stray};
    // For a function-3 request the exception function is 0x83. It must be exactly five bytes: ID,
    // function, code and the two CRC bytes.
    if (reply[1] == (function | kExceptionBit)) {
        if (reply.size() != 5) return {Answer::Stray};
        return {Answer::Exception, reply[2]};
    }
    if (reply[1] != function) return {Answer::Stray};
    if (function == 3 || function == 4) {
        // For a read of 2 registers, the byte count must be 4 and the reply 9 bytes long: ID,
        // function, count, four data bytes and the CRC.
        const std::size_t count = request[4] * 256u + request[5];
        const bool whole = reply[2] == 2 * count && reply.size() == 5 + 2 * count;
        return {whole ? Answer::Taken : Answer::Stray};
    }
    // A write is taken only if all eight request bytes, CRC included, come back unchanged; a reply
    // of another length never compares equal.
    const bool echo = std::equal(request.begin(), request.end(), reply.begin(), reply.end());
    return {echo ? Answer::Taken : Answer::Stray};
}

}  // namespace corvane
