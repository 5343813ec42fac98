#pragma once
// VirtualTime: runs the async scheduler on an injected real-time clock.
//
// Step(seconds) advances the clock in frames of `frame` seconds, each with
// Time::BeginFrame and Scheduler::Tick, so Delay and time-outs come due
// exactly as they would in the game, without waiting.

#include "engine/core/Async.h"
#include "engine/core/Time.h"

namespace game::test {

class VirtualTime {
public:
    VirtualTime() {
        engine::Scheduler::Clear();
        engine::Time::SetRealClock([this] { return now_; });
        engine::Time::Reset();
    }
    ~VirtualTime() {
        engine::Scheduler::Clear();
        engine::Time::SetRealClock(nullptr);
        engine::Time::Reset();
    }
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    double Now() const { return now_; }
    // One frame of dt seconds.
    void Frame(double dt = 0.1) {
        now_ += dt;
        engine::Time::BeginFrame(static_cast<float>(dt));
        engine::Scheduler::Tick();
    }
    // Frames until `seconds` more have passed (the last frame is shortened
    // to land on the mark).
    void Step(double seconds, double frame = 0.1) {
        double end = now_ + seconds;
        while (now_ + 1e-9 < end) Frame(std::min(frame, end - now_));
    }

private:
    double now_ = 1000.0;
};

}  // namespace game::test
