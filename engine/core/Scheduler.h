#pragma once
// Scheduler: the main-thread loop behind engine::Task coroutines.
//
// The app loop calls Tick() once per frame, after Time::BeginFrame and
// before Scene::Tick. A Tick, in order:
//   1. advances its unscaled and scaled clocks by this frame's
//      Time::UnscaledDeltaTime() and Time::DeltaTime();
//   2. destroys suspended coroutines whose owner object is gone, whose
//      CancellationToken was cancelled or that were cancelled while running;
//   3. runs the timers that came due (in the order they were set) and the
//      callbacks queued for this tick;
//   4. resumes every coroutine whose wait finished, including ones that
//      finish during this step (a chain of awaited tasks completes within
//      one Tick).
// Coroutines are only ever resumed from here (apart from their eager start),
// so completing a CompletionSource from game code never re-enters other
// coroutines on the spot. Main thread only.

#include <cstddef>
#include <functional>

namespace engine {

// The clock a wait is measured on.
enum class TimeKind {
    Real,      // Time::RealtimeSinceStartup() (injectable wall of real time)
    Unscaled,  // sum of unscaled frame times since the wait began
    Scaled,    // sum of scaled frame times (frozen while the time scale is 0)
};

class Scheduler {
public:
    // One frame of the async loop (see the header comment).
    static void Tick();
    // Destroys every suspended coroutine (their tasks read as cancelled) and
    // drops every timer and queued callback. Scene teardown, app exit, tests.
    static void Clear();

    // Calls fn once the clock of kind has moved on by seconds (at the first
    // Tick where it has; a due time within a microsecond counts as reached).
    static void After(double seconds, TimeKind kind, std::function<void()> fn);
    // Calls fn at the next Tick.
    static void NextTick(std::function<void()> fn);

    // Coroutine frames alive (started, not finished, not destroyed).
    static size_t LiveTaskCount();
    // Timers and queued callbacks not yet run.
    static size_t PendingCount();
};

}  // namespace engine
