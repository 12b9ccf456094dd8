#pragma once

#include <chrono>
#include <functional>

namespace corvane {

// Runs the Qt event loop (real timers tick) until `done` holds, checking it
// every millisecond; false if `limit` passes first.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace corvane
