#pragma once
// CancellationSource / CancellationToken: a one-way "stop" flag that
// coroutines can be tied to.
//
// A coroutine returning engine::Task that takes a CancellationToken
// parameter is bound to it: once the source is cancelled the coroutine is
// never resumed again; its frame is destroyed at the next Scheduler::Tick.
// A default-constructed token is never cancelled.

#include <memory>

namespace engine {

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return flag_ && *flag_; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const bool> flag_;
};

// Owns the flag; copies share it.
class CancellationSource {
public:
    CancellationSource() : flag_(std::make_shared<bool>(false)) {}
    void Cancel() { *flag_ = true; }
    bool IsCancellationRequested() const { return *flag_; }
    CancellationToken Token() const { return CancellationToken(flag_); }

private:
    std::shared_ptr<bool> flag_;
};

}  // namespace engine
