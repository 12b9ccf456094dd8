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

// The one acceptance rule of every reader: fewer than two bytes is no reply;
// otherwise the last two bytes must be the CRC of all before them, low byte
// first. Nothing else (ID, function, length) is looked at.
ReplyOutcome judge_reply(std::span<const std::uint8_t> reply);

}  // namespace corvane
