#pragma once

#include <filesystem>
#include <string_view>

namespace corvane {

// Whether `path` names an existing ordinary file, whatever its name: not a
// folder or device. A link counts by what it leads to. The path is taken by
// its bytes.
inline bool is_existing_file(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path{path}, ignored);
}

// The same, and not hidden (a name starting with a full stop), as the file
// tests of the open dialog expect.
inline bool is_ordinary_file(std::string_view path) {
    return is_existing_file(path) && !std::filesystem::path{path}.filename().string().starts_with('.');
}

}  // namespace corvane
