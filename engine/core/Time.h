#pragma once
// Time: the frame clocks, the time scale and the UTC wall clock.
//
// Game code reads time only through here, never from the system, so tests
// and the automation runner can step frames with chosen frame times and set
// the wall clock. The app loop calls BeginFrame once per frame with the real
// seconds that passed; tests call it with whatever they like.
//
//   DeltaTime()          scaled frame time (0 while the time scale is 0)
//   UnscaledDeltaTime()  frame time unaffected by the time scale
//   TimeSinceStart()     sum of scaled frame times
//   UnscaledTime()       sum of unscaled frame times
//   RealtimeSinceStartup() real seconds from the injectable monotonic clock
//   FrameCount()         frames begun so far
//   WallClock()          whole UTC Unix seconds (64-bit)

#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    // Frame clocks.
    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static double TimeSinceStart() { return time_; }
    static double UnscaledTime() { return unscaledTime_; }
    static double RealtimeSinceStartup();
    static int64_t FrameCount() { return frameCount_; }

    // Global time scale; 0 freezes scaled time.
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Frame-rate cap the app loop honours; <= 0 means uncapped.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Largest frame time fed to the scaled clock, so a stall (a breakpoint,
    // a dragged window) does not make the world jump.
    static float MaximumDeltaTime() { return maxDelta_; }
    static void SetMaximumDeltaTime(float s) { maxDelta_ = s; }

    // Wall clock in whole UTC Unix seconds.
    static int64_t WallClock();

    // Advances the clocks by one frame of unscaledSeconds real time.
    static void BeginFrame(float unscaledSeconds);

    // Injection points (tests, automation). Null restores the system clocks.
    using WallClockFn = std::function<int64_t()>;
    using RealClockFn = std::function<double()>;
    static void SetWallClock(WallClockFn fn);
    static void SetRealClock(RealClockFn fn);
    // Back to frame 0, time scale 1, default cap; keeps the injected clocks.
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline int64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline int targetFrameRate_ = -1;
    static inline float maxDelta_ = 0.3333333f;
};

}  // namespace engine
