#pragma once
// CompletionSource<T>: a Task finished by hand, the bridge from callbacks
// (platform SDKs, UI buttons) into coroutines.
//
//   CompletionSource<bool> answer;
//   sdk.OnInit([answer](bool ok) mutable { answer.TrySetResult(ok); });
//   bool ok = co_await answer.Task();
//
// The first SetResult / TrySetResult / TrySetCanceled wins; later ones are
// ignored (TrySet... answer false). Coroutines awaiting the task resume at
// the next Scheduler::Tick. Copies share one task.

#include <memory>
#include <utility>

#include "engine/core/Task.h"

namespace engine {

template <class T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    engine::Task<T> Task() const { return engine::Task<T>(state_); }
    bool IsFinished() const { return state_->Finished(); }

    // Finishes the task with a value; ignored when already finished.
    void SetResult(T value) { TrySetResult(std::move(value)); }
    bool TrySetResult(T value) {
        if (state_->Finished()) return false;
        state_->result.emplace(std::move(value));
        state_->Finish(false);
        return true;
    }
    // Finishes the task without a result; its awaiters are cancelled.
    bool TrySetCanceled() {
        if (state_->Finished()) return false;
        state_->Finish(true);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class CompletionSource<void> {
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<void>>()) {}

    engine::Task<void> Task() const { return engine::Task<void>(state_); }
    bool IsFinished() const { return state_->Finished(); }

    void SetResult() { TrySetResult(); }
    bool TrySetResult() {
        if (state_->Finished()) return false;
        state_->Finish(false);
        return true;
    }
    bool TrySetCanceled() {
        if (state_->Finished()) return false;
        state_->Finish(true);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<void>> state_;
};

}  // namespace engine
