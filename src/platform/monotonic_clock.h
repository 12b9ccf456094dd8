#pragma once

#include <chrono>

namespace corvane {

// The time that reply waits are measured in: it never jumps with the wall
// clock. Tests put a scripted one in its place.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
};

}  // namespace corvane
