#pragma once

#include "platform/monotonic_clock.h"

#include <chrono>

namespace corvane {

// A monotonic clock that moves only when the test moves it.
class ManualMonotonicClock : public MonotonicClock {
public:
    std::chrono::steady_clock::time_point now() const override { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }

private:
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

}  // namespace corvane
