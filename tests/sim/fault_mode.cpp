/*
 * Turns a fault named in words into a FaultMode and applies it to replies. parse_fault_mode reads
 * a kind name and an optional number. reply_delay and exception_code give Late's wait and
 * Exception's code. disturb_reply rewrites a well-formed reply for the kinds that alter bytes. For
 * each kind that reads the number, 0 stands for its default.
 */
#include "fault_mode.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace corvane::sim {

namespace {

constexpr int kDefaultDelayMs = 300;
constexpr int kIllegalDataAddress = 2;

// Names must match exactly and in lower case; any other word gives no kind, and parsing fails.
std::optional<FaultKind> kind_named(std::string_view name) {
    if (name == "normal") return FaultKind::Normal;
    if (name == "silent") return FaultKind::Silent;
    if (name == "late") return FaultKind::Late;
    if (name == "partial") return FaultKind::Partial;
    if (name == "badcrc") return FaultKind::BadCrc;
    if (name == "exception") return FaultKind::Exception;
    if (name == "garbage") return FaultKind::Garbage;
    if (name == "otherid") return FaultKind::OtherId;
    if (name == "wrongecho") return FaultKind::WrongEcho;
    return std::nullopt;
}

// A frame changed on purpose stays a whole frame: its CRC follows the change.
Bytes with_crc_made_again(Bytes frame) {
    if (frame.size() < 2) return frame;
    // The CRC covers every byte but the last two and is stored low byte first, so the low byte
    // goes second to last.
    const std::uint16_t crc = modbus_crc(std::span(frame).first(frame.size() - 2));
    frame[frame.size() - 2] = static_cast<std::uint8_t>(crc & 0xFF);
    frame.back() = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

}  // namespace

std::optional<FaultMode> parse_fault_mode(std::string_view words) {
    std::istringstream in{std::string(words)};
    std::string name;
    std::string number;
    std::string extra;
    in >> name >> number >> extra;
    const auto kind = kind_named(name);
    if (!kind || !extra.empty()) return std::nullopt;
    FaultMode mode{*kind, 0};
    if (!number.empty()) {
        // The number must fill its whole word and be non-negative: "late 5x" and "late -1" fail,
        // while a missing number keeps argument 0, the default.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), mode.argument);
        if (error != std::errc{} || end != number.data() + number.size() || mode.argument < 0) return std::nullopt;
    }
    return mode;
}

std::chrono::milliseconds reply_delay(const FaultMode& mode) {
    if (mode.kind != FaultKind::Late) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(mode.argument > 0 ? mode.argument : kDefaultDelayMs);
}

int exception_code(const FaultMode& mode) { return mode.argument > 0 ? mode.argument : kIllegalDataAddress; }

Bytes disturb_reply(const Bytes& reply, const FaultMode& mode, std::mt19937& random) {
    switch (mode.kind) {
    case FaultKind::Partial: {
        // Without a number half is kept, so a 65-byte reply becomes 32 bytes; a number larger than
        // the reply keeps all of it.
        const std::size_t keep = mode.argument > 0 ? static_cast<std::size_t>(mode.argument) : reply.size() / 2;
        return Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(std::min(keep, reply.size())));
    }
    case FaultKind::BadCrc: {
        Bytes bad = reply;
        if (!bad.empty()) bad.back() ^= 0xFF;
        return bad;
    }
    case FaultKind::Garbage: {
        Bytes junk(reply.size());
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& value : junk) value = static_cast<std::uint8_t>(byte(random));
        // Junk that happens to carry a valid CRC would be a frame after all.
        if (junk.size() >= 3) {
            const std::uint16_t crc = modbus_crc(std::span(junk).first(junk.size() - 2));
            // Flipping the last byte is enough to break a CRC that matched by chance; replies
            // shorter than three bytes skip this check.
            if (junk[junk.size() - 2] == (crc & 0xFF) && junk.back() == (crc >> 8)) junk.back() ^= 0xFF;
        }
        return junk;
    }
    case FaultKind::OtherId: {
        if (reply.empty()) return reply;
        Bytes other = reply;
        // The cast wraps, so a reply from ID 255 with no number would name ID 0.
        other.front() = static_cast<std::uint8_t>(mode.argument > 0 ? mode.argument : reply.front() + 1);
        return with_crc_made_again(std::move(other));
    }
    case FaultKind::WrongEcho: {
        constexpr std::uint8_t kWriteSingle = 6;
        // Only an 8-byte write-single echo is changed; byte 5 is the low byte of the value, and ++
        // wraps 0xFF to 0x00 without carrying into byte 4.
        if (reply.size() != 8 || reply[1] != kWriteSingle) return reply;
        Bytes echo = reply;
        ++echo[5];
        return with_crc_made_again(std::move(echo));
    }
    default:
        return reply;
    }
}

}  // namespace corvane::sim
