#pragma once
// Task<T>: the coroutine type of the engine's main-thread async code.
//
//   engine::Task<bool> Title::WaitForInit() {
//       int first = co_await engine::WhenAny(waiter.Task(), engine::Delay(20));
//       co_return first == 0;
//   }
//
// A Task coroutine starts at once (it runs up to its first wait inside the
// call) and lives on by itself: dropping the returned Task does not stop it.
// Waits resume from Scheduler::Tick. Co_await works on Task only (Delay,
// NextFrame, WhenAny and WithTimeout return Tasks).
//
// Lifetime and cancellation. A coroutine is tied to every engine Object it
// is handed as a reference or pointer parameter, and to the object itself
// when it is a member function of a component or game object: once any of
// them is destroyed (or its destruction requested) the coroutine is never
// resumed again and its frame is destroyed at the next Tick, so nothing
// resumes into a freed object. A CancellationToken parameter ties it to that
// token the same way. Task::Cancel() stops it at once when it is waiting.
// Destroying a frame runs its locals' destructors; they must not touch the
// owner, which may already be gone.
// A task that is cancelled (or whose body threw; the exception is logged)
// finishes without a result; a coroutine awaiting it is cancelled in turn.
// An empty Task (default-constructed) reads as cancelled.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"

namespace engine {

template <class T = void>
class Task;
template <class T>
class CompletionSource;

namespace detail {

// Shared between a coroutine frame (or a CompletionSource) and its Tasks.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    virtual ~TaskStateBase() = default;

    bool Finished() const { return finished_; }
    bool Cancelled() const { return finished_ && cancelled_; }
    bool Succeeded() const { return finished_ && !cancelled_; }

    // fn(succeeded) runs once when the task finishes; at once when it has.
    void Then(std::function<void(bool)> fn);
    // Marks the task finished and runs the Then callbacks.
    void Finish(bool cancelled);
    // Stops the task: a waiting frame is destroyed now, a running one at
    // its next wait; a frameless task finishes cancelled.
    void Cancel();

    void BindOwner(const Object* owner);
    void BindToken(const CancellationToken& token);
    // An owner is gone, a token was cancelled, or Cancel() was called.
    bool ShouldCancel() const;

    // Frame bookkeeping, used by the promise, the awaiters and the scheduler.
    std::coroutine_handle<> frame;  // null without a frame or once it ended
    bool suspended = false;         // the frame waits (not on the call stack)
    bool cancelRequested = false;
    uint64_t waitSerial = 0;        // tells a stale wake-up from the current wait

private:
    bool finished_ = false;
    bool cancelled_ = false;
    std::vector<ObjectId> owners_;
    std::vector<CancellationToken> tokens_;
    std::vector<std::function<void(bool)>> then_;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> result;
};

template <>
class TaskState<void> : public TaskStateBase {};

// Scheduler entry points (Async.cpp).
void RegisterFrame(const std::shared_ptr<TaskStateBase>& state);
// Suspends the coroutine of `waiter` until `awaited` finishes.
void SuspendOn(TaskStateBase& waiter, const std::shared_ptr<TaskStateBase>& awaited);

// Ties a coroutine to the Objects and tokens among its parameters.
template <class X>
void BindArg(TaskStateBase& s, X& x) {
    using U = std::remove_cvref_t<X>;
    if constexpr (std::is_class_v<U> && std::is_base_of_v<Object, U>) {
        s.BindOwner(&x);
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_class_v<P> && std::is_base_of_v<Object, P>)
            if (x) s.BindOwner(x);
    } else if constexpr (std::is_same_v<U, CancellationToken>) {
        s.BindToken(x);
    }
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        std::shared_ptr<TaskStateBase> state = h.promise().base;
        bool failed = h.promise().failed;
        state->frame = nullptr;
        state->suspended = false;
        h.destroy();
        state->Finish(failed);
    }
    void await_resume() const noexcept {}
};

class PromiseBase {
public:
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    // Logs the exception; the task finishes cancelled.
    void unhandled_exception() noexcept;

    std::shared_ptr<TaskStateBase> base;
    bool failed = false;
};

template <class T>
class TaskPromiseStore : public PromiseBase {
public:
    template <class... A>
    explicit TaskPromiseStore(A&... args) : state(std::make_shared<TaskState<T>>()) {
        base = state;
        (BindArg(*state, args), ...);
    }
    Task<T> get_return_object();

    std::shared_ptr<TaskState<T>> state;
};

template <class T>
class TaskPromise : public TaskPromiseStore<T> {
public:
    using TaskPromiseStore<T>::TaskPromiseStore;
    template <class U>
    void return_value(U&& v) {
        this->state->result.emplace(std::forward<U>(v));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseStore<void> {
public:
    using TaskPromiseStore<void>::TaskPromiseStore;
    void return_void() const noexcept {}
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> awaited;

    bool await_ready() const noexcept { return awaited && awaited->Succeeded(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_assert(std::is_base_of_v<PromiseBase, P>, "engine::Task is awaited inside engine::Task coroutines");
        SuspendOn(*h.promise().base, awaited);
    }
    T await_resume() const {
        if constexpr (!std::is_void_v<T>) return awaited && awaited->result ? *awaited->result : T{};
    }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;

    // State.
    bool IsValid() const { return state_ != nullptr; }
    // Finished with a result.
    bool IsDone() const { return state_ && state_->Succeeded(); }
    // Cancelled, failed, or empty.
    bool IsCancelled() const { return !state_ || state_->Cancelled(); }
    // Done or cancelled.
    bool IsFinished() const { return !state_ || state_->Finished(); }
    // The result once done; T{} before.
    T Result() const
        requires(!std::is_void_v<T>)
    {
        return state_ && state_->result ? *state_->result : T{};
    }

    // Control.
    void Cancel() const {
        if (state_) state_->Cancel();
    }
    // Ties the task to an object's lifetime after it started (for lambdas
    // and free coroutines that capture it).
    void BindTo(const Object& owner) const {
        if (state_) state_->BindOwner(&owner);
    }
    // fn(done) runs once when the task finishes, at once if it has (an empty
    // task calls it with false). It runs inside whatever finished the task.
    void OnFinished(std::function<void(bool)> fn) const {
        if (state_) state_->Then(std::move(fn));
        else fn(false);
    }

    detail::TaskAwaiter<T> operator co_await() const { return {state_}; }

private:
    friend class detail::TaskPromiseStore<T>;
    friend class CompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseStore<T>::get_return_object() {
    state->frame = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    RegisterFrame(state);
    return Task<T>(state);
}

}  // namespace engine
