/*
 * Collects named time marks and, once armed, steps through two waits from the end-of-frame hook:
 * first for a usable title screen, then for the hold time and the sound bank. It prints a line
 * after each and finally asks the app to quit. Marks are recorded even when it is not armed.
 */
#include "StartupReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "UI/TitleScreen.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"

namespace StartupReport {
namespace {

using Clock = std::chrono::steady_clock;

// VmRSS and VmHWM of /proc/self/status, in kB (0 when unknown).
void Memory(long& rss, long& peak) {
    rss = peak = 0;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 is a starts-with test; + 6 skips the label, and atol passes over
        // blanks and stops before "kB".
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    }
}

bool TitleInteractive(engine::Scene& scene) {
    auto* title = scene.FindObjectOfType<game::TitleScreen>();
    return title && title->Shown() && !title->Leaving() && title->startButton && title->startButton->IsInteractable();
}

struct Phase {
    const char* name;
    Clock::time_point at;
};

std::vector<Phase>& Phases() {
    // Built on first use. The list has no lock, so Mark must not run on two threads at once.
    static std::vector<Phase> phases;
    return phases;
}

std::string PhaseText() {
    std::string out;
    const std::vector<Phase>& phases = Phases();
    for (const Phase& p : phases) {
        double ms = std::chrono::duration<double, std::milli>(p.at - phases.front().at).count();
        // Whole milliseconds since the first mark, rounded by + 0.5: 12.6 becomes 13.
        out += (out.empty() ? "" : ",") + std::string(p.name) + ":" + std::to_string(int(ms + 0.5));
    }
    return out;
}

struct State {
    double hold = 0;
    bool seen = false;
    bool done = false;
    Clock::time_point seenAt;
};

}  // namespace

void Attach(engine::App& app, engine::Scene& scene) {
    const char* value = std::getenv("BRINEVALE_STARTUP_REPORT");
    if (!value || !*value) return;
    auto state = std::make_shared<State>();
    // Text that is no number counts as 0, and negatives are raised to 0.
    state->hold = std::max(0.0, std::atof(value));
    // The first frame's steps: the game's tick starts after the frame hooks,
    // the overlay hooks run after the scene is drawn.
    app.AddFrameHook([&app] {
        if (app.FramesRun() == 0) Mark("tick");
    });
    app.AddOverlayHook([&app](engine::IDraw2D&, int, int) {
        if (app.FramesRun() == 0) Mark("drawn");
    });
    app.AddEndOfFrameHook([&app, &scene, state] {
        // Frames may still run after RequestQuit; this keeps the last line from printing twice.
        if (state->done) return;
        long rss = 0, peak = 0;
        if (!state->seen) {
            if (!TitleInteractive(scene)) return;
            state->seen = true;
            state->seenAt = Clock::now();
            Memory(rss, peak);
            Mark("title");
            std::printf("startup: title frame=%d rss_kb=%ld peak_kb=%ld phases=%s\n", app.FramesRun() + 1, rss, peak,
                        PhaseText().c_str());
            std::fflush(stdout);
        }
        double waited = std::chrono::duration<double>(Clock::now() - state->seenAt).count();
        engine::SoundBank& bank = engine::SoundBank::I();
        // With a hold of 5 and sounds ready at 7 seconds it ends at 7; a hold of 90 is cut at 60.
        // Both count from the title, not from launch.
        if (waited < kMaxWaitSeconds && (waited < state->hold || bank.Loading())) return;
        state->done = true;
        Memory(rss, peak);
        std::printf("startup: done rss_kb=%ld peak_kb=%ld sounds_ms=%d sounds_cached=%d\n", rss, peak,
                    int(bank.LastLoadSeconds() * 1000), bank.FromCache());
        std::fflush(stdout);
        app.RequestQuit();
    });
}

// Stores the pointer, not a copy, so name must outlive the list, as string literals do.
void Mark(const char* name) { Phases().push_back({name, Clock::now()}); }

}  // namespace StartupReport
