#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

enum class StopBits { One, OneAndHalf, Two };

// The line format a settings text such as "19200,N,8,2" asks for.
struct LineSettings {
    std::int32_t baud = 9600;
    char parity = 'N';  // 'E', 'M', 'N', 'O' or 'S'
    int data_bits = 8;  // 4 to 8
    StopBits stop_bits = StopBits::One;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Reads "baud,parity,data bits,stop bits"; nullopt for a text that is not
// one. Whether a device can run the format is a separate question, settled
// when the settings reach it.
std::optional<LineSettings> parse_line_settings(std::string_view text);

}  // namespace corvane
