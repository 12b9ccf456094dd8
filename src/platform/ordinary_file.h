#pragma once

#include <filesystem>
#include <string_view>

namespace corvane {

// Whether `path` names an existing ordinary file: not a folder or device,
// and not hidden (a name starting with a full stop), as the file tests of
// the dialogs expect. A link counts by what it leads to.
inline bool is_ordinary_file(std::string_view path) {
    if (path.empty()) return false;
    const std::filesystem::path file{path};
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return false;
    return !file.filename().string().starts_with('.');
}

}  // namespace corvane
