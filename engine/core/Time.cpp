/*
 * Advances the frame clocks from the frame time handed to BeginFrame, and reads real and wall time
 * from an injected function when one is set, otherwise from the system.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
Time::WallClockFn g_wall;
Time::RealClockFn g_real;
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

double Time::RealtimeSinceStartup() {
    if (g_real) return g_real();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

int64_t Time::WallClock() {
    if (g_wall) return g_wall();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Time::BeginFrame(float unscaledSeconds) {
    float dt = std::max(0.0f, unscaledSeconds);
    unscaledDeltaTime_ = dt;
    // The cap comes before the scale: a 2 s stall at scale 0.5 with the default cap adds about
    // 0.167 s here, while the unscaled clock takes all 2 s.
    deltaTime_ = std::min(dt, maxDelta_) * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;
    ++frameCount_;
}

void Time::SetWallClock(WallClockFn fn) { g_wall = std::move(fn); }
void Time::SetRealClock(RealClockFn fn) { g_real = std::move(fn); }

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.0f;
    targetFrameRate_ = -1;
}

}  // namespace engine
