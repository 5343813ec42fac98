#pragma once
// Async: main-thread coroutines driven by the frame loop.
//
// The pieces (each in its own header, all included here):
//   Task<T>              the coroutine type (Task.h): eager, awaitable,
//                        IsDone()/Result(), Cancel(), tied to its owner
//   CompletionSource<T>  a task finished by hand (CompletionSource.h)
//   CancellationSource   a stop flag coroutines can take as a parameter
//   Scheduler            Tick() once per frame resumes due waits
// and the waits below, each returning a Task to co_await or to combine:
//
//   co_await Delay(0.5);                          // half a second of real time
//   co_await Delay(2, TimeKind::Scaled);          // two seconds of game time
//   co_await NextFrame();
//   int first = co_await WhenAny(answer.Task(), Delay(20));
//   bool inTime = co_await WithTimeout(answer.Task(), 20);
//
// Tests drive it in virtual time: Time::SetRealClock to a variable, then
// per frame advance it, Time::BeginFrame(dt) and Scheduler::Tick().

#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/CompletionSource.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace engine {

// Finishes once `seconds` of the chosen clock have passed (see TimeKind);
// at once for seconds <= 0 (or NaN).
Task<> Delay(double seconds, TimeKind kind = TimeKind::Real);
// Finishes at the next Scheduler::Tick.
Task<> NextFrame();

// Index (0 or 1) of the first of the two tasks to finish, done or
// cancelled; 0 when both already have.
template <class A, class B>
Task<int> WhenAny(const Task<A>& first, const Task<B>& second) {
    CompletionSource<int> any;
    first.OnFinished([any](bool) mutable { any.TrySetResult(0); });
    second.OnFinished([any](bool) mutable { any.TrySetResult(1); });
    return any.Task();
}

// True when the task finishes with a result before `seconds` of the chosen
// clock pass; false on time-out or when it is cancelled. The task itself
// goes on running after a time-out.
template <class A>
Task<bool> WithTimeout(const Task<A>& task, double seconds, TimeKind kind = TimeKind::Real) {
    CompletionSource<bool> inTime;
    task.OnFinished([inTime](bool done) mutable { inTime.TrySetResult(done); });
    if (!inTime.IsFinished()) {
        if (seconds > 0) Scheduler::After(seconds, kind, [inTime]() mutable { inTime.TrySetResult(false); });
        else inTime.TrySetResult(false);
    }
    return inTime.Task();
}

}  // namespace engine
