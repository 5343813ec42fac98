/*
 * Saves text files on a worker thread, keeping the newest text per path. Write stores the text in
 * a pending map and wakes the worker, which takes entries out one at a time and writes them with
 * the mutex released. Failed texts are set aside until Finish waits for the queue to empty and
 * retries them on the calling thread.
 */
#include "engine/core/BackgroundWriter.h"

#include "engine/core/Files.h"

namespace engine {

namespace {

bool DefaultWrite(const std::string& path, const std::string& text, std::string* error) {
    return Files::WriteAtomic(path, text, error);
}

}  // namespace

BackgroundWriter& BackgroundWriter::I() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::~BackgroundWriter() {
    // Finish must come before stop_, so queued texts and retries are dealt with while the worker
    // still runs.
    Finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::SetWriteFunction(WriteFn fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    write_ = fn;
}

void BackgroundWriter::Write(const std::string& path, std::string text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failed_.erase(path);  // the newer text supersedes a failed one
        // Three writes to one path before the worker gets to it cost a single file write, holding
        // the third text.
        pending_[path] = std::move(text);
        // The thread starts with the first Write; doing it under the lock keeps two callers from
        // starting two.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

// Enter with the lock held; it is released during the file write and held again on return.
void BackgroundWriter::WriteOne(std::unique_lock<std::mutex>& lock, const std::string& path, std::string text) {
    // Raised before unlocking, since the path has already left pending_ and Finish would otherwise
    // see an idle writer mid-write.
    ++inFlight_;
    WriteFn fn = write_ ? write_ : DefaultWrite;
    lock.unlock();
    std::string error;
    const bool ok = fn(path, text, &error);
    lock.lock();
    --inFlight_;
    ++written_;
    if (!ok) {
        failures_.push_back({path, error});
        // Kept for Finish's retry unless a newer text came meanwhile.
        if (!pending_.count(path)) failed_[path] = {std::move(text), error};
    }
    idle_.notify_all();
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stop_ and nothing left
        auto it = pending_.begin();
        std::string path = it->first;
        std::string text = std::move(it->second);
        pending_.erase(it);
        WriteOne(lock, path, std::move(text));
    }
}

bool BackgroundWriter::Finish(std::string* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && inFlight_ == 0; });
    // One more try for each failed file, here and now.
    std::map<std::string, Failed> retry;
    retry.swap(failed_);
    for (auto& [path, f] : retry) {
        // A newer text is queued for this path, so retrying the old one could overwrite it.
        if (pending_.count(path)) continue;
        WriteOne(lock, path, std::move(f.text));
    }
    idle_.wait(lock, [this] { return pending_.empty() && inFlight_ == 0; });
    if (failed_.empty()) return true;
    // Reports one error even if several files failed: that of the first path in map order.
    if (error) *error = failed_.begin()->second.error;
    return false;
}

// Hands over the failures gathered since the last call and empties the list. A file whose retry
// succeeded is still listed, and one whose retry failed appears twice.
std::vector<BackgroundWriter::Failure> BackgroundWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Failure> out;
    out.swap(failures_);
    return out;
}

bool BackgroundWriter::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_.empty() || inFlight_ > 0;
}

int BackgroundWriter::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

}  // namespace engine
