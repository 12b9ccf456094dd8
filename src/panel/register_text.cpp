/*
 * Pure formatting of register values into the strings the display procedures show. signed_word
 * reads words as two's complement. fixed_point_text scales in integer arithmetic, so no rounding
 * can creep in. Times split into minutes and seconds with two-digit padding. Hex texts are built
 * with two digits per byte, and list_position maps an enumeration code to a drop-down index.
 */
#include "panel/register_text.h"

#include "platform/trim_blanks.h"
#include "platform/vb_error.h"

#include <limits>

namespace corvane {
namespace {

// `value` in decimal with at least `width` digits.
std::string padded(std::uint32_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    // Pads on the left only. A value longer than width keeps all its digits, so padded(123, 2) is
    // "123".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string hex_byte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Hex() gives no leading zero; the padding is Hex_Fill_Zero's job.
    std::string text;
    // A byte below 16 gets a single digit here: 0x0A gives "A", which Hex_Fill_Zero then turns
    // into "0A".
    if (byte >= 16) text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
    Hex_Fill_Zero(text);
    return text;
}

std::string minutes_seconds(std::uint32_t seconds_total) {
    // Minutes are not wrapped into hours: 3725 seconds give "62:05".
    return padded(seconds_total / 60, 2) + ":" + padded(seconds_total % 60, 2);
}

}  // namespace

std::int16_t signed_word(std::uint16_t word) {
    // 65535 gives -1 and 32768 gives -32768; values up to 32767 stay as they are.
    return static_cast<std::int16_t>(word > 32767 ? static_cast<std::int32_t>(word) - 65536 : word);
}

std::string fixed_point_text(std::int64_t value, int decimals, std::string_view separator) {
    // Integer arithmetic: the scaled value is exact, so no rounding can show.
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        text += separator;
        // The fraction is zero-padded to decimals digits: value 5 with 2 decimals gives "0.05"
        // with "." as the separator.
        text += padded(static_cast<std::uint32_t>(magnitude % scale), static_cast<std::size_t>(decimals));
    }
    return text;
}

std::string whole_text(std::int32_t value) { return std::to_string(value); }

std::string tenth_text(std::int16_t word, std::string_view separator) { return fixed_point_text(word, 1, separator); }

std::string dp_value_text(std::int16_t word, int dp_code, std::string_view separator) {
    switch (dp_code) {
    case 50: return fixed_point_text(word, 3, separator);
    case 49: return fixed_point_text(word, 2, separator);
    case 48: return fixed_point_text(word, 1, separator);
    // Any other code, 0 included, shows the plain integer.
    default: return whole_text(word);
    }
}

std::string long_time_text(std::uint32_t tenths) {
    // The check runs on the tenths, before the division.
    if (tenths > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) throw overflow_error();
    // Tenths are truncated, not rounded: 6009 tenths give 600 seconds, shown as "10:00".
    return minutes_seconds(tenths / 10);
}

std::string min_sec_text(std::uint16_t seconds) { return minutes_seconds(seconds); }

std::string hex_word_text(std::uint8_t high, std::uint8_t low) { return hex_byte(high) + hex_byte(low); }

std::string hex_long_text(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0) {
    return hex_byte(b3) + hex_byte(b2) + hex_byte(b1) + hex_byte(b0);
}

std::string serial_number_text(std::uint32_t serial) {
    // A 32-bit value has at most ten digits, so the padded string always holds exactly ten and
    // every substr finds its characters. For example, 12345 gives 00/00/01 2345.
    const std::string digits = padded(serial, 10);
    return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4, 2) + " " + digits.substr(6, 4);
}

int list_position(std::uint16_t code, std::int16_t max, std::int16_t min) {
    // With min 48 and max 50, code 49 gives 1. Code 51 gives 0, the same position as code 48.
    return (min <= code && code <= max) ? code - min : 0;
}

void Hex_Fill_Zero(std::string& S) {
    S = std::string(trim_blanks(S));
    // Only one digit from 0 to 9 or A to F is padded. Lowercase letters and empty strings stay as
    // trimmed.
    if (S.size() == 1 && ((S[0] >= '0' && S[0] <= '9') || (S[0] >= 'A' && S[0] <= 'F'))) S.insert(0, "0");
}

}  // namespace corvane
