#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace corvane {

// Every byte of the file at `path`, read with the standard library so that a
// test does not lean on the program's own file code; empty when there is
// no file to read.
inline std::string file_contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace corvane
