#include "platform/form_timer.h"

#include <QTimer>

#include <algorithm>

namespace corvane {

FormTimer::FormTimer(TimerClock clock, int interval_ms) : interval_ms_(interval_ms), next_tick_ms_(interval_ms) {
    if (clock == TimerClock::Real) {
        clock_ = std::make_unique<QTimer>();
        // Reply waits are as short as 50 ms: coarse timers would stretch them by 5%.
        clock_->setTimerType(Qt::PreciseTimer);
        QObject::connect(clock_.get(), &QTimer::timeout, [this] { tick(); });
    }
}

FormTimer::~FormTimer() = default;

void FormTimer::set_Enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    next_tick_ms_ = interval_ms_;
    sync_clock();
}

void FormTimer::set_Interval(int interval_ms) {
    interval_ms_ = interval_ms;
    next_tick_ms_ = interval_ms;
    if (clock_) {
        clock_->stop();
        sync_clock();
    }
}

void FormTimer::restart_after(int delay_ms) {
    set_Enabled(false);
    enabled_ = true;
    next_tick_ms_ = std::max(delay_ms, interval_ms_);
    if (clock_ && interval_ms_ > 0) clock_->start(next_tick_ms_);
}

void FormTimer::tick() {
    // A tick that opens a modal box runs the event loop inside itself; the
    // timer must not start another tick on top of the unfinished one.
    if (!enabled_ || interval_ms_ <= 0 || !handler_ || in_tick_) return;
    if (next_tick_ms_ != interval_ms_) {
        // The longer first delay is over: one interval from here on.
        next_tick_ms_ = interval_ms_;
        if (clock_) clock_->start(interval_ms_);
    }
    in_tick_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{in_tick_};
    handler_();
}

void FormTimer::sync_clock() {
    if (!clock_) return;
    if (enabled_ && interval_ms_ > 0) {
        if (!clock_->isActive()) clock_->start(interval_ms_);
    } else {
        clock_->stop();
    }
}

}  // namespace corvane
