#pragma once

#include <filesystem>
#include <string_view>

namespace corvane {

// The folder of the executable; every file the program reads or writes by
// name (settings, splash, record files, port links) lives below it.
class ProgramFolder {
public:
    explicit ProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // A path below the folder from a '/'-separated relative name.
    std::filesystem::path file(std::string_view relative) const { return root_ / std::filesystem::path(relative); }

private:
    std::filesystem::path root_;
};

// The folder of the running executable, by the bytes of its path, so that a
// folder whose name is not UTF-8 is found all the same.
std::filesystem::path executable_folder();

}  // namespace corvane
