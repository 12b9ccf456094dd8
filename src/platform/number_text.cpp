#include "platform/number_text.h"

#include "platform/vb_error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace corvane {
namespace {

std::string without_blanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    return kept;
}

double integer_in_base(std::string_view digits, int base) {
    double value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double number_of_text(std::string_view raw) {
    const std::string text = without_blanks(raw);
    if (text.size() >= 2 && text[0] == '&') {
        const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
        if (prefix == 'H') return integer_in_base(std::string_view(text).substr(2), 16);
        if (prefix == 'O') return integer_in_base(std::string_view(text).substr(2), 8);
        return 0;
    }

    // Find the longest start of the form [sign] digits [. digits] [E [sign] digits].
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
    const std::size_t unsigned_start = i;
    bool any_digit = false;
    while (i < text.size() && is_digit(text[i])) { ++i; any_digit = true; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) { ++i; any_digit = true; }
    }
    if (!any_digit) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponent_digits = j;
        while (j < text.size() && is_digit(text[j])) ++j;
        if (j > exponent_digits) end = j;
    }
    // from_chars ignores the process locale (which Qt sets from the
    // environment), so the full stop stays the decimal point everywhere.
    double magnitude = 0;
    const auto result = std::from_chars(text.data() + unsigned_start, text.data() + end, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinite (an overflow for any destination), too small as 0.
        const bool tiny = text.find("E-") < end || text.find("e-") < end;
        magnitude = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -magnitude : magnitude;
}

double round_half_even(double value) { return std::nearbyint(value); }

namespace {
template <class Int>
Int rounded_into(double value, double low, double high) {
    const double rounded = round_half_even(value);
    if (!(rounded >= low && rounded <= high)) throw overflow_error();
    return static_cast<Int>(rounded);
}
}  // namespace

std::uint8_t to_byte(double value) { return rounded_into<std::uint8_t>(value, 0, 255); }

std::int16_t to_int16(double value) { return rounded_into<std::int16_t>(value, -32768, 32767); }

std::int32_t to_int32(double value) {
    return rounded_into<std::int32_t>(value, -2147483648.0, 2147483647.0);
}

}  // namespace corvane
