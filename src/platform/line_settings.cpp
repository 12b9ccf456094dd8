/*
 * Parses a comma-separated line format text into LineSettings. split_fields cuts it into exactly
 * four fields, each field is checked by its own parser, and the result is built only if all four
 * succeed.
 */
#include "platform/line_settings.h"

#include <array>
#include <charconv>
#include <limits>

namespace corvane {

namespace {

constexpr std::size_t kFieldCount = 4;

// Splits at every comma; nullopt unless there are exactly four fields.
std::optional<std::array<std::string_view, kFieldCount>> split_fields(std::string_view text) {
    std::array<std::string_view, kFieldCount> fields;
    std::size_t count = 0;
    for (;;) {
        const auto comma = text.find(',');
        // A fifth field, as in "9600,N,8,1,X", fails here before it is stored.
        if (count == kFieldCount) return std::nullopt;
        fields[count++] = text.substr(0, comma);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Fewer fields fail here: "9600,N,8" ends with count 3, and an empty text yields one empty
    // field.
    if (count != kFieldCount) return std::nullopt;
    return fields;
}

std::optional<std::int32_t> parse_baud(std::string_view field) {
    // from_chars would accept neither a sign nor blanks anyway, but an empty
    // field or trailing junk must fail too.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    // A value such as "9999999999" fits the 64-bit read but is refused here; zero is refused too.
    if (value <= 0 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<char> parse_parity(std::string_view field) {
    if (field.size() != 1) return std::nullopt;
    char letter = field.front();
    // Lower case is folded, so "n" reads as 'N' and the stored letter is always upper case.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
    case 'E': case 'M': case 'N': case 'O': case 'S': return letter;
    default: return std::nullopt;
    }
}

std::optional<int> parse_data_bits(std::string_view field) {
    // One digit from 4 to 8 only, so "3" or "10" fails.
    if (field.size() != 1 || field.front() < '4' || field.front() > '8') return std::nullopt;
    return field.front() - '0';
}

std::optional<StopBits> parse_stop_bits(std::string_view field) {
    // Only these exact spellings pass; "1.0" or " 1" fails.
    if (field == "1") return StopBits::One;
    if (field == "1.5") return StopBits::OneAndHalf;
    if (field == "2") return StopBits::Two;
    return std::nullopt;
}

}  // namespace

std::optional<LineSettings> parse_line_settings(std::string_view text) {
    const auto fields = split_fields(text);
    if (!fields) return std::nullopt;
    const auto baud = parse_baud((*fields)[0]);
    const auto parity = parse_parity((*fields)[1]);
    const auto data_bits = parse_data_bits((*fields)[2]);
    const auto stop_bits = parse_stop_bits((*fields)[3]);
    // Every field is parsed before any is checked, and one bad field fails the whole text.
    if (!baud || !parity || !data_bits || !stop_bits) return std::nullopt;
    return LineSettings{*baud, *parity, *data_bits, *stop_bits};
}

}  // namespace corvane
