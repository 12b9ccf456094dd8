#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace corvane {

// The Modbus CRC-16, written apart from the program's own so that a test
// does not check the program against itself.
inline std::uint16_t rtu_crc(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// `frame` with its CRC appended, low byte first.
inline std::vector<std::uint8_t> with_rtu_crc(std::vector<std::uint8_t> frame) {
    const std::uint16_t crc = rtu_crc(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// A request with its CRC: function `function` to bus ID `id`, a register
// and a second word (a count or a value), high bytes first.
inline std::vector<std::uint8_t> rtu_request(std::uint8_t id, std::uint8_t function, int reg, int word) {
    return with_rtu_crc({id, function, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg & 0xFF),
                         static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)});
}

// True when the last two bytes are the CRC of the rest.
inline bool has_valid_rtu_crc(std::span<const std::uint8_t> frame) {
    if (frame.size() < 3) return false;
    return with_rtu_crc({frame.begin(), frame.end() - 2}) == std::vector<std::uint8_t>(frame.begin(), frame.end());
}

}  // namespace corvane
