#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace corvane {

// Whole reads and writes at an offset, going on after an interruption.
// Both return 0 or the error number; `done` counts the bytes moved before it.

int write_all_at(int fd, std::string_view bytes, off_t at, std::size_t& done);

// Stops early only at the end of the file.
int read_at(int fd, char* into, std::size_t size, off_t at, std::size_t& done);

}  // namespace corvane
