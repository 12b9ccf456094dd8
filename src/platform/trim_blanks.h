#pragma once

#include <string_view>

namespace corvane {

// The text without the blanks at both ends (blanks only: tabs stay).
inline std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace corvane
