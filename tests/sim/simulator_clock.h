#pragma once

#include <chrono>

namespace corvane::sim {

// steady_clock is CLOCK_MONOTONIC on Linux, the clock of the request time log.
using Clock = std::chrono::steady_clock;

}  // namespace corvane::sim
