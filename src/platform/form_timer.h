#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace corvane {

// How the forms' timers are driven: by the clock in the running program, by
// hand (tick()) in tests, so that an engine's every step can be checked.
enum class TimerClock { Manual, Real };

// A window timer: enabled flag, interval in ms and one tick handler.
// Enabling a running timer leaves it running; switching it off and on again,
// or changing the interval, makes the next tick one full interval later.
// An interval of 0 never ticks.
class FormTimer {
public:
    FormTimer(TimerClock clock, int interval_ms);
    ~FormTimer();
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void set_Enabled(bool enabled);
    int Interval() const { return interval_ms_; }
    void set_Interval(int interval_ms);

    // Switches the timer off and on again with its first tick `delay_ms`
    // from now, or one interval from now if that is later; the ticks after
    // it come one interval apart.
    void restart_after(int delay_ms);
    // How long after its last start or tick the next tick comes: the
    // interval, or the longer first delay of restart_after until that tick.
    int next_tick_ms() const { return next_tick_ms_; }

    void on_tick(std::function<void()> handler) { handler_ = std::move(handler); }
    // Runs the tick handler if the timer is enabled and not already inside
    // its handler; the clock calls this too.
    void tick();

private:
    void sync_clock();

    bool enabled_ = false;
    bool in_tick_ = false;
    int interval_ms_;
    int next_tick_ms_;
    std::function<void()> handler_;
    std::unique_ptr<QTimer> clock_;
};

}  // namespace corvane
