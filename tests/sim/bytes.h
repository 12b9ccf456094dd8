#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::sim {

using Bytes = std::vector<std::uint8_t>;

// "0104100000" style: two upper-case hex digits a byte, no separators, so a
// frame is one word on a command reply line.
inline std::string hex_word(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// The Modbus CRC-16 (polynomial 0xA001 reflected, start 0xFFFF).
inline std::uint16_t modbus_crc(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

}  // namespace corvane::sim
