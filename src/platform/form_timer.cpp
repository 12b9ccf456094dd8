#include "platform/form_timer.h"

#include <QTimer>

namespace corvane {

FormTimer::FormTimer(TimerClock clock, int interval_ms) : interval_ms_(interval_ms) {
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
    sync_clock();
}

void FormTimer::set_Interval(int interval_ms) {
    interval_ms_ = interval_ms;
    if (clock_) {
        clock_->stop();
        sync_clock();
    }
}

void FormTimer::tick() {
    // A tick that opens a modal box runs the event loop inside itself; the
    // timer must not start another tick on top of the unfinished one.
    if (!enabled_ || interval_ms_ <= 0 || !handler_ || in_tick_) return;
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
