#pragma once

#include "platform/wall_clock.h"

#include <deque>

namespace corvane {

// Gives the scripted readings in order, then keeps giving the last one, and
// counts how often it was read.
class ScriptedWallClock : public WallClock {
public:
    explicit ScriptedWallClock(std::deque<QDateTime> readings) : readings_(std::move(readings)) {}

    QDateTime now() const override {
        ++reading_count;
        const QDateTime reading = readings_.front();
        if (readings_.size() > 1) readings_.pop_front();
        return reading;
    }

    mutable int reading_count = 0;

private:
    mutable std::deque<QDateTime> readings_;
};

}  // namespace corvane
