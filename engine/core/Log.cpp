/*
 * Write is the one path for a logged line: it echoes to stderr when the echo settings allow, then
 * calls the registered sinks whatever those settings are. Sinks, the id counter and the echo
 * settings sit in one process-wide state. LogCapture is itself a sink, registered for as long as
 * it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    if (s.echo && level >= s.echoLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    LogLine line{level, text};
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    // A sink removed by an earlier one in this loop still gets the current line; one added here
    // starts with the next.
    for (auto& [id, sink] : sinks) sink(line);
}

// Ids only count up, so removing a stale id cannot drop a newer sink.
int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}

// The sink's lambda holds this, so it must be unregistered before lines_ goes.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
