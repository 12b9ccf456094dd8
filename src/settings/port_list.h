#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The two cells of one row of the port list.
struct PortListRow {
    std::string name;    // "Name": the description before the port
    std::string number;  // "Number": the port, such as COM3
};

// How a device's display name becomes a row: the first "COM" in capitals
// splits it. "Name" is everything up to three characters before it (the
// blank and the opening parenthesis), "Number" the rest but its last
// character (the closing parenthesis). A name without "COM" gives no row; a
// "COM" at the first or second character gives an empty "Name".
std::optional<PortListRow> split_port_name(std::string_view name);

}  // namespace corvane
