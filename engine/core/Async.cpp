/*
 * Runs coroutines from the frame loop through one shared scheduler state. SuspendOn hooks a
 * waiting coroutine to the task it awaits; when that task succeeds, a wake is queued, and
 * DrainReady resumes the coroutine during Tick. Cancellation takes another path: it destroys a
 * suspended frame at once and spreads to its waiters through their callbacks. The scheduler holds
 * tasks weakly, so wakes and sweeps must check that the state and its frame still exist.
 */
#include "engine/core/Async.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Timer {
    TimeKind kind;
    double due;
    std::function<void()> fn;
};

// The serial names one particular wait. If the coroutine has since moved on to another wait, the
// numbers differ and DrainReady drops the wake.
struct Wake {
    std::weak_ptr<detail::TaskStateBase> state;
    uint64_t serial;
};

struct SchedulerState {
    std::vector<std::weak_ptr<detail::TaskStateBase>> frames;
    std::vector<Timer> timers;
    std::vector<std::function<void()>> nextTick;
    std::vector<Wake> ready;
    double unscaled = 0.0;
    double scaled = 0.0;
    bool ticking = false;
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

// Sums of float frame times drift; a due time this close counts as reached.
constexpr double kDueSlack = 1e-6;

double Now(TimeKind kind) {
    switch (kind) {
        case TimeKind::Real: return Time::RealtimeSinceStartup();
        case TimeKind::Unscaled: return S().unscaled;
        case TimeKind::Scaled: return S().scaled;
    }
    return 0.0;
}

void PostResume(std::weak_ptr<detail::TaskStateBase> state, uint64_t serial) {
    S().ready.push_back({std::move(state), serial});
}

// Destroys waiting frames that must not run again.
void SweepCancelled() {
    auto& frames = S().frames;
    std::vector<std::shared_ptr<detail::TaskStateBase>> doomed;
    // Collected first and cancelled afterwards, because Cancel runs callbacks that may start
    // coroutines and so grow frames during the loop. The strong references also keep the states
    // alive until all are handled.
    for (auto& w : frames)
        if (auto s = w.lock(); s && s->frame && s->suspended && s->ShouldCancel()) doomed.push_back(s);
    for (auto& s : doomed) s->Cancel();
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [](const std::weak_ptr<detail::TaskStateBase>& w) {
                                    auto s = w.lock();
                                    return !s || !s->frame;
                                }),
                 frames.end());
}

void RunDueTimers() {
    auto& timers = S().timers;
    std::vector<Timer> due;
    std::vector<Timer> keep;
    for (auto& t : timers) {
        // With a due time of 0.5, a clock that has drifted to 0.4999995 still fires the timer in
        // this tick rather than a frame late. Due timers run in the order they were added, not by
        // due time.
        if (Now(t.kind) + kDueSlack >= t.due) due.push_back(std::move(t));
        else keep.push_back(std::move(t));
    }
    // The kept list goes back before any callback runs, so a timer added by a callback lands in
    // the live list and waits for a later Tick, even with a delay of zero.
    timers.swap(keep);
    for (auto& t : due) t.fn();
}

void RunNextTick() {
    std::vector<std::function<void()>> fns;
    // Swapped out first, so a callback that calls NextTick again is queued for the following Tick
    // instead of looping here.
    fns.swap(S().nextTick);
    for (auto& fn : fns) fn();
}

void DrainReady() {
    auto& ready = S().ready;
    // Repeats until nothing is queued: a resumed coroutine may finish a task that another one
    // awaits, and that waiter then continues in the same tick.
    while (!ready.empty()) {
        std::vector<Wake> batch;
        batch.swap(ready);
        for (auto& w : batch) {
            auto s = w.state.lock();
            if (!s || !s->frame || !s->suspended || s->waitSerial != w.serial) continue;
            if (s->ShouldCancel()) {
                s->Cancel();
                continue;
            }
            // Cleared before resuming, so a Cancel made while the coroutine runs just records the
            // request and does not destroy the active frame.
            s->suspended = false;
            s->frame.resume();
        }
    }
}

}  // namespace

// ---- task state ----

namespace detail {

// Runs fn immediately when the task has already finished, otherwise once from Finish. The argument
// is true unless the task was cancelled.
void TaskStateBase::Then(std::function<void(bool)> fn) {
    if (finished_) {
        fn(!cancelled_);
        return;
    }
    then_.push_back(std::move(fn));
}

void TaskStateBase::Finish(bool cancelled) {
    if (finished_) return;
    // A callback may drop the last outside reference to this state.
    auto self = shared_from_this();
    finished_ = true;
    cancelled_ = cancelled;
    std::vector<std::function<void(bool)>> fns;
    // Detached before the calls; finished_ is already set, so a callback that calls Then again
    // runs directly and does not touch the list being walked.
    fns.swap(then_);
    for (auto& fn : fns) fn(!cancelled);
}

void TaskStateBase::Cancel() {
    if (finished_) return;
    auto self = shared_from_this();
    cancelRequested = true;
    if (frame) {
        // A running frame cannot be destroyed under its own feet; the
        // scheduler takes it at its next wait.
        if (!suspended) return;
        std::coroutine_handle<> h = frame;
        // The handle is cleared before destroy, since destructors of the coroutine's locals may
        // re-enter this state and must find no frame to destroy twice.
        frame = nullptr;
        suspended = false;
        h.destroy();
    }
    Finish(true);
}

void TaskStateBase::BindOwner(const Object* owner) {
    if (owner) owners_.push_back(owner->Id());
}

void TaskStateBase::BindToken(const CancellationToken& token) { tokens_.push_back(token); }

bool TaskStateBase::ShouldCancel() const {
    if (cancelRequested) return true;
    for (const auto& t : tokens_)
        if (t.IsCancellationRequested()) return true;
    // Owners are kept as ids and resolved anew on each check, so an object that has gone away
    // counts as a reason to cancel and no stale pointer is followed.
    for (ObjectId id : owners_) {
        Object* o = Object::Resolve(id);
        if (!o || o->IsDestroyRequested()) return true;
    }
    return false;
}

void PromiseBase::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Async task failed: ") + e.what());
    } catch (...) {
        Log::Error("Async task failed with an unknown exception");
    }
    failed = true;
}

void RegisterFrame(const std::shared_ptr<TaskStateBase>& state) { S().frames.push_back(state); }

void SuspendOn(TaskStateBase& waiter, const std::shared_ptr<TaskStateBase>& awaited) {
    // A new number for each wait makes wakes left from earlier ones stale: one queued with serial
    // 3 is ignored once the coroutine waits with serial 4.
    uint64_t serial = ++waiter.waitSerial;
    std::weak_ptr<TaskStateBase> self = waiter.shared_from_this();
    if (!awaited || awaited->Finished()) {
        // Awaiting a cancelled (or empty) task: this coroutine stops too.
        waiter.cancelRequested = true;
        waiter.suspended = true;
        return;
    }
    // Success goes through the ready queue, so the waiter resumes from DrainReady and not deep
    // inside the finishing task's call stack. Cancellation is passed on directly.
    awaited->Then([self, serial](bool succeeded) {
        auto s = self.lock();
        if (!s || !s->frame || !s->suspended || s->waitSerial != serial) return;
        if (succeeded) PostResume(self, serial);
        else s->Cancel();
    });
    // Last, so nothing above can see the frame as destroyable too early.
    waiter.suspended = true;
}

}  // namespace detail

// ---- scheduler ----

void Scheduler::Tick() {
    SchedulerState& s = S();
    if (s.ticking) return;  // a coroutine calling Tick must not recurse
    s.ticking = true;
    s.unscaled += Time::UnscaledDeltaTime();
    s.scaled += Time::DeltaTime();
    // The clocks must advance before timers are compared with them, and the sweep comes before
    // anything can resume. Draining last lets waits completed by this tick's timers and callbacks
    // continue in the same frame.
    SweepCancelled();
    RunDueTimers();
    RunNextTick();
    DrainReady();
    s.ticking = false;
}

void Scheduler::Clear() {
    SchedulerState& s = S();
    std::vector<std::shared_ptr<detail::TaskStateBase>> live;
    // Strong references keep the states valid while cancelling one task releases others.
    for (auto& w : s.frames)
        if (auto st = w.lock(); st && st->frame) live.push_back(st);
    s.frames.clear();
    s.timers.clear();
    s.nextTick.clear();
    s.ready.clear();
    for (auto& st : live) st->Cancel();
    // Cancelling may have queued follow-ups; none of them may run later.
    s.timers.clear();
    s.nextTick.clear();
    s.ready.clear();
    // A frame still running (Clear called from inside it) stops at its next wait.
    for (auto& st : live)
        if (st->frame) s.frames.push_back(st);
}

void Scheduler::After(double seconds, TimeKind kind, std::function<void()> fn) {
    // The unscaled and scaled clocks move only in Tick, so timers added between two ticks count
    // from the same moment; real time is read at the call.
    S().timers.push_back({kind, Now(kind) + seconds, std::move(fn)});
}

void Scheduler::NextTick(std::function<void()> fn) { S().nextTick.push_back(std::move(fn)); }

size_t Scheduler::LiveTaskCount() {
    size_t n = 0;
    for (auto& w : S().frames)
        if (auto s = w.lock(); s && s->frame) ++n;
    return n;
}

size_t Scheduler::PendingCount() { return S().timers.size() + S().nextTick.size(); }

// ---- waits ----

Task<> Delay(double seconds, TimeKind kind) {
    CompletionSource<> done;
    // Written as a negation so that NaN also finishes at once.
    if (!(seconds > 0)) done.SetResult();
    else Scheduler::After(seconds, kind, [done]() mutable { done.TrySetResult(); });
    return done.Task();
}

Task<> NextFrame() {
    CompletionSource<> done;
    Scheduler::NextTick([done]() mutable { done.TrySetResult(); });
    return done.Task();
}

}  // namespace engine
