#include "platform/number_text.h"

#include "platform/vb_error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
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

// The text with every `separator` in it made a full stop.
std::string with_full_stop(std::string_view text, std::string_view separator) {
    if (separator.empty() || separator == ".") return std::string(text);
    std::string made;
    made.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at).starts_with(separator)) {
            made += '.';
            at += separator.size();
        } else {
            made += text[at++];
        }
    }
    return made;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest start of a blank-free text that reads as a number: its value
// and where it ends; `found` is false when no number starts the text.
struct NumberStart {
    double value = 0;
    std::size_t end = 0;
    bool found = false;
};

NumberStart integer_start_in_base(std::string_view text, int base) {
    NumberStart start{0, 2, false};
    for (const char c : text.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        if (digit >= base) break;
        start.value = start.value * base + digit;
        ++start.end;
        start.found = true;
    }
    return start;
}

NumberStart number_start(std::string_view text) {
    if (text.size() >= 2 && text[0] == '&') {
        const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
        if (prefix == 'H') return integer_start_in_base(text, 16);
        if (prefix == 'O') return integer_start_in_base(text, 8);
        return {};
    }

    // [sign] digits [. digits] [E [sign] digits], with a digit before or after the point.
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
    if (!any_digit) return {};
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
        const std::string_view number = text.substr(0, end);
        const bool tiny = number.find("E-") != std::string_view::npos || number.find("e-") != std::string_view::npos;
        magnitude = tiny ? 0.0 : HUGE_VAL;
    }
    return {negative ? -magnitude : magnitude, end, true};
}

}  // namespace

double number_of_text(std::string_view raw) { return number_start(without_blanks(raw)).value; }

std::optional<double> number_of_whole_text(std::string_view raw, std::string_view separator) {
    const std::string text = without_blanks(with_full_stop(raw, separator));
    const NumberStart start = number_start(text);
    if (!start.found || start.end != text.size()) return std::nullopt;
    return start.value;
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
