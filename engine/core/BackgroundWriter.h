#pragma once
// BackgroundWriter: whole-file writes (Files::WriteAtomic: temporary file,
// flushed, renamed, folder flushed) done on one thread of their own, so the
// frame that asks for a write does not wait for the disk.
//
//   Write(path, text)   hands the newest text of a file to the thread. A
//                       text still waiting for the same file is replaced,
//                       so a burst of saves writes the last state once and
//                       two writes of a file never run at the same time.
//   Finish()            blocks until every text handed over is on disk (or
//                       failed); returns false when one failed. The game
//                       calls it at quit, before reading a file back and
//                       before a file is deleted, so nothing written later
//                       than it was asked for can appear.
//   TakeFailures()      the writes that failed since the last call, for the
//                       caller to report on its own thread.
//
// A failed write keeps its text: the next Write of that file replaces it,
// and Finish tries it once more, so a full disk that clears loses nothing.
// Until then the old file stays whole (that is WriteAtomic's promise).
// The thread starts with the first Write; the destructor finishes what is
// left and ends it.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    // The app's writer.
    static BackgroundWriter& I();
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    struct Failure {
        std::string path;
        std::string error;
    };

    void Write(const std::string& path, std::string text);
    // Every handed-over text written (failed ones tried once more); false
    // when one still failed (*error: the first message).
    bool Finish(std::string* error = nullptr);
    std::vector<Failure> TakeFailures();
    // True while a text waits or is being written.
    bool Busy() const;
    // Writes done so far (tests: a burst of Writes may be written once).
    int Written() const;

    // The writing step; tests swap it to make writes fail or stall. Called
    // on the writer's thread (or in Finish's retry on the caller's).
    using WriteFn = bool (*)(const std::string& path, const std::string& text, std::string* error);
    void SetWriteFunction(WriteFn fn);

private:
    void Run();
    // Writes one text outside the lock; records the outcome.
    void WriteOne(std::unique_lock<std::mutex>& lock, const std::string& path, std::string text);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, std::string> pending_;  // newest text per file
    struct Failed {
        std::string text;
        std::string error;
    };
    std::map<std::string, Failed> failed_;        // kept for a retry
    std::vector<Failure> failures_;               // not yet taken
    int inFlight_ = 0;
    int written_ = 0;
    bool stop_ = false;
    WriteFn write_ = nullptr;
    std::thread thread_;
};

}  // namespace engine
