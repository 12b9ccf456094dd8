#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// The texts the register display procedures show, as pure functions of the
// register value. `separator` is the regional decimal separator.

// A word read as signed: above 32767 it stands for word - 65536.
std::int16_t signed_word(std::uint16_t word);

// `value` / 10^decimals with at least one digit before the separator and
// exactly `decimals` after it ("#0.0", "#0.00", "#0.000"); no separator for 0 decimals.
std::string fixed_point_text(std::int64_t value, int decimals, std::string_view separator);

std::string whole_text(std::int32_t value);
std::string tenth_text(std::int16_t word, std::string_view separator);
// Decimal-point codes 48, 49 and 50 give one, two and three decimals; any
// other code the whole number.
std::string dp_value_text(std::int16_t word, int dp_code, std::string_view separator);
// Tenths of a second, the last digit dropped, as minutes ":" seconds. The
// time range ends at 2147483647 tenths; beyond it raises overflow (6).
std::string long_time_text(std::uint32_t tenths);
// Seconds as minutes ":" seconds.
std::string min_sec_text(std::uint16_t seconds);
std::string hex_word_text(std::uint8_t high, std::uint8_t low);
std::string hex_long_text(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0);
// The ten digits of a serial number grouped as YY/MM/DD NNNN.
std::string serial_number_text(std::uint32_t serial);

// The drop-down position of an enumeration code: code - min inside min..max,
// else the first item.
int list_position(std::uint16_t code, std::int16_t max, std::int16_t min);

// Trims blanks at both ends and pads a single hexadecimal digit to two.
void Hex_Fill_Zero(std::string& S);

}  // namespace corvane
