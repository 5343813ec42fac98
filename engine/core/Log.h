#pragma once
// Log: info, warning and error lines (errors form the engine's error log).
//
// Lines go to stderr and to every registered sink. Tests use LogCapture to
// read what was logged.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Sinks receive every line; AddSink returns an id for RemoveSink.
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Stderr output on or off (tests silence it; sinks still see lines).
    static void SetEcho(bool on);
    // Lowest level echoed to stderr.
    static void SetEchoLevel(LogLevel level);
};

// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line of this level contains the text.
    bool Contains(LogLevel level, const std::string& text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
