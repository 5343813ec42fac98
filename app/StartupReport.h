#pragma once
// StartupReport: tells the start-up benchmark when the title screen can
// first be pressed, and how much memory the game holds.
//
// Armed by the environment variable BRINEVALE_STARTUP_REPORT=SECONDS (unset:
// nothing happens). At the end of the first presented frame in which the
// title screen is shown and its start button is interactable it prints one
// line on stdout,
//   startup: title frame=N rss_kb=R peak_kb=P
// then lets the game run SECONDS more and until the sound bank has made
// every clip (at most kMaxWaitSeconds), prints
//   startup: done rss_kb=R peak_kb=P sounds_ms=S sounds_cached=C
// and quits. rss_kb and peak_kb are the resident set now and its peak so
// far; sounds_ms is how long the bank took to make its clips (0 when all
// came from the cache) and sounds_cached how many came from it.

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace StartupReport {

constexpr double kMaxWaitSeconds = 60.0;

// Adds the end-of-frame check when the variable is set.
void Attach(engine::App& app, engine::Scene& scene);

// Notes a step of start-up (cheap; kept only until the title line).
void Mark(const char* name);

}  // namespace StartupReport
