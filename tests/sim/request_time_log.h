#pragma once

#include "simulator_clock.h"

#include <cstdio>
#include <memory>
#include <string>

namespace corvane::sim {

// When each request came, for measuring the console's poll rate from the
// outside: one line per request, "<monotonic microseconds> <bus ID>", the
// clock being CLOCK_MONOTONIC so that a script can compare its own readings.
// Every line is flushed at once: the file is read while the simulator runs.
class RequestTimeLog {
public:
    // Appends to `path`; throws std::system_error when it cannot be opened.
    explicit RequestTimeLog(const std::string& path);

    void note(Clock::time_point arrival, int id);

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
};

}  // namespace corvane::sim
