#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The one rule by which every setting, port name, field and ID text becomes a
// number: blanks, tabs and line feeds are skipped anywhere; the number is the
// longest start that reads as one (sign, digits with one point, exponent E;
// or &H hex / &O octal); a comma ends it; no number at the start reads as 0.
double number_of_text(std::string_view text);

// The number of a text that the rule above reads whole: nullopt when no
// number starts it, or something follows its number ("", "abc", "12abc",
// "2o.5", "1,5", "00:00", "&H", "1E"). Blanks are skipped as the rule skips
// them. `separator`, the regional decimal separator numbers are shown with,
// stands for the full stop wherever it appears, so that a text shown as
// "25,5" under a comma separator reads 25.5.
std::optional<double> number_of_whole_text(std::string_view text, std::string_view separator = ".");

// Nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double round_half_even(double value);

// Rounded half to even into the destination; out of range raises overflow (6).
std::uint8_t to_byte(double value);
std::int16_t to_int16(double value);
std::int32_t to_int32(double value);

}  // namespace corvane
