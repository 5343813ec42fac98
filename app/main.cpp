// brinevale: the desktop player.
//
//   brinevale [--headless] [--frames N] [--data DIR] [--screenshot PATH]
//             [--demo-scene] [--width W] [--height H] [--fullscreen]
//             [--check-data] [--step-fps N] [--help]
//             [-autotest] [-quick] [-trailer] [-stills]
//             [-framedir DIR] [-shotdir DIR]
//
// The single-dash switches belong to the automation runner (AutoPlayer),
// which reads them from engine::CommandLine; here they are only checked.
//
// Options live in one table (kOptions) so new ones are a line each.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Audio/SoundLibrary.h"
#include "Data/DataCheck.h"
#include "DemoScene.h"
#include "DevTools/AutoPlayer.h"
#include "Platform/TapTapSettings.h"
#include "StartupReport.h"
#include "Scene/GameScene.h"
#include "Story/RaftFigures.h"
#include "Story/StoryLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UISystem.h"

namespace {

struct Options {
    engine::AppConfig app;
    std::string dataDir;
    std::string screenshot;
    bool demoScene = false;
    bool checkData = false;
    int stepFps = 0;  // > 0: fixed frame steps on a virtual clock
    bool help = false;
};

struct OptionSpec {
    const char* name;
    const char* value;  // placeholder shown in the usage, or nullptr for a flag
    const char* help;
    // Applies the option; false when the value is unusable.
    std::function<bool(Options&, const std::string&)> apply;
};

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A folder for the runner's output: not empty and not an existing file
// (missing folders are made by the runner). Used as a plain path.
bool UsableFolder(const std::string& v) {
    std::error_code ec;
    return !v.empty() && !(std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec));
}

bool RunnerSwitch(Options&, const std::string&) { return true; }

const OptionSpec kOptions[] = {
    {"--headless", nullptr, "run without a window, GL or sound device (null renderer)",
     [](Options& o, const std::string&) { return o.app.headless = true; }},
    {"--frames", "N", "quit cleanly after N frames",
     [](Options& o, const std::string& v) { return ParseInt(v, 1, 100000000, o.app.maxFrames); }},
    {"--data", "DIR", "read content from DIR instead of the installed data/",
     [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
    {"--screenshot", "PATH", "with --frames: write the last rendered frame as PNG before quitting",
     [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
    {"--demo-scene", nullptr, "show the renderer's demo scene instead of the game",
     [](Options& o, const std::string&) { return o.demoScene = true; }},
    {"--width", "W", "window width in pixels", [](Options& o, const std::string& v) { return ParseInt(v, 64, 16384, o.app.width); }},
    {"--height", "H", "window height in pixels", [](Options& o, const std::string& v) { return ParseInt(v, 64, 16384, o.app.height); }},
    {"--fullscreen", nullptr, "start in full screen", [](Options& o, const std::string&) { return o.app.fullscreen = true; }},
    {"--check-data", nullptr, "load every content file, list each problem and exit non-zero if there is one",
     [](Options& o, const std::string&) { return o.checkData = true; }},
    {"--step-fps", "N", "every frame advances game and real time by exactly 1/N s (repeatable tours)",
     [](Options& o, const std::string& v) { return ParseInt(v, 1, 1000, o.stepFps); }},
    {"--help", nullptr, "print this usage and exit", [](Options& o, const std::string&) { return o.help = true; }},
    {"-autotest", nullptr, "play the screenshot tour on a save of its own, then quit", RunnerSwitch},
    {"-quick", nullptr, "with -autotest: the tour's short path", RunnerSwitch},
    {"-trailer", nullptr, "record the trailer frames on a save of its own, then quit", RunnerSwitch},
    {"-stills", nullptr, "like -trailer, one still per clip instead of frames", RunnerSwitch},
    {"-framedir", "DIR", "folder of trailer frames and stills (must not be a file)",
     [](Options&, const std::string& v) { return UsableFolder(v); }},
    {"-shotdir", "DIR", "folder of the tour's screenshots (must not be a file)",
     [](Options&, const std::string& v) { return UsableFolder(v); }},
};

// Audio and the UI join the frame through the app's hooks, so the platform
// layer never depends on them.
void AttachSystems(engine::App& app, engine::Scene& scene, bool headless) {
    engine::AudioSystem::Init(headless);
    // Sounds are made after the first frame (and kept in the data folder
    // for the next start); those heard first are made first.
    engine::SoundBank::I().LoadInBackground(
        engine::Files::ContentPath("sounds.json"),
        {engine::Files::DataPath("sounds.cache"), game::SoundLibrary::FirstHeard(), game::SoundLibrary::HeardSoon()});
    app.AddFrameHook([&scene] {
        engine::AudioSystem::Update(engine::Time::UnscaledDeltaTime());
        engine::UISystem::ProcessInput(scene);
    });
    app.AddOverlayHook([&scene](engine::IDraw2D& draw, int width, int height) {
        engine::UISystem::Render(scene, draw, width, height);
    });
    // The sound worker ends before the process's statics go (it reads some).
    app.AddShutdownHook([] {
        engine::SoundBank::I().StopBackground();
        engine::AudioSystem::Shutdown();
    });
}

// Checks of the content files the game layer reads itself, for --check-data.
std::vector<game::DataCheck::FileCheck> GameFileChecks() {
    return {
        [](const std::string& dir, std::vector<std::string>& p) { game::StoryLibrary::Load(dir, &p); },
        [](const std::string& dir, std::vector<std::string>& p) { game::RaftFigures::Load(dir, &p); },
        [](const std::string& dir, std::vector<std::string>& p) {
            const std::string rel = std::string(game::TapTapSettings::ResourcePath) + ".json";
            const std::string path = engine::Files::Join(dir, rel);
            if (!engine::Files::Exists(path)) return;
            std::string text, error;
            game::TapTapSettings settings;
            if (!engine::Files::ReadAll(path, text, &error) || !game::TapTapSettings::Parse(text, settings, &error))
                p.push_back(rel + ": " + error);
        },
    };
}

// The usage text: on stdout when asked for, on stderr after a mistake.
void Usage(const char* argv0, std::FILE* out = stderr) {
    std::fprintf(out, "usage: %s [options]\n", argv0);
    for (const auto& o : kOptions) {
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::fprintf(out, "  %-20s %s\n", left.c_str(), o.help);
    }
}

// 0 on success; 2 (after the usage text) on a bad command line.
int Parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const OptionSpec* spec = nullptr;
        for (const auto& o : kOptions)
            if (arg == o.name) spec = &o;
        if (!spec) {
            std::fprintf(stderr, "%s: unknown option '%s'\n", argv[0], arg.c_str());
            Usage(argv[0]);
            return 2;
        }
        std::string value;
        if (spec->value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value (%s)\n", argv[0], spec->name, spec->value);
                Usage(argv[0]);
                return 2;
            }
            value = argv[++i];
        }
        if (!spec->apply(out, value)) {
            std::fprintf(stderr, "%s: bad value '%s' for %s\n", argv[0], value.c_str(), spec->name);
            Usage(argv[0]);
            return 2;
        }
    }
    if (!out.screenshot.empty() && out.app.maxFrames <= 0) {
        std::fprintf(stderr, "%s: --screenshot needs --frames N\n", argv[0]);
        Usage(argv[0]);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    StartupReport::Mark("main");
    // Big blocks (sound render buffers, meshes, images) are mapped on their
    // own and go back to the system when freed. Left to itself the
    // allocator raises this threshold after the first big free and then
    // keeps later big buffers in its heap, resident after they are gone.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Options opt;
    if (int rc = Parse(argc, argv, opt)) return rc;
    if (opt.help) {
        Usage(argv[0], stdout);
        return 0;
    }
    engine::CommandLine::Set(argc, argv);

    engine::Files::SetContentDir(opt.dataDir.empty() ? std::string(BRINEVALE_SOURCE_DATA_DIR) : opt.dataDir);
    if (!opt.dataDir.empty() && !engine::Files::Exists(opt.dataDir)) {
        std::fprintf(stderr, "%s: data folder '%s' does not exist\n", argv[0], opt.dataDir.c_str());
        return 2;
    }

    if (opt.checkData) return game::DataCheck::Run(engine::Files::ContentDir(), GameFileChecks());
    // Content that cannot be played (a start square of millions of tiles,
    // no raft levels, ...) would hang or break the game: refuse it with the
    // lines --check-data prints.
    if (!opt.demoScene) {
        const std::vector<std::string> blocking = game::DataCheck::BlockingProblems(engine::Files::ContentDir());
        if (!blocking.empty()) {
            for (const std::string& p : blocking) std::fprintf(stderr, "%s\n", p.c_str());
            std::fprintf(stderr, "%s: the content in '%s' cannot be played; not starting (see --check-data)\n",
                         argv[0], engine::Files::ContentDir().c_str());
            return 1;
        }
    }

    engine::Scene scene;
    engine::App app(scene);
    // Fixed steps: the real-time clock is virtual too and moves on by one
    // step a frame, so timed waits take the same frames however fast the
    // machine draws them.
    const float step = opt.stepFps > 0 ? 1.0f / static_cast<float>(opt.stepFps) : 0.0f;
    static double virtualClock = 0.0;
    if (step > 0.0f) {
        opt.app.fixedDeltaTime = step;
        engine::Time::SetRealClock([] { return virtualClock; });
        app.AddFrameHook([] { virtualClock += engine::Time::UnscaledDeltaTime(); });
    }
    game::AutoPlayer::HostHooks().quit = [&app] { app.RequestQuit(); };
    game::AutoPlayer::HostHooks().runInBackground = [&app](bool on) { app.SetRunInBackground(on); };
    // With fixed steps nobody watches the window: only captured frames are drawn.
    if (step > 0.0f) game::AutoPlayer::HostHooks().drawFrames = [&app](bool on) { app.SetDrawFrames(on); };
    game::AutoPlayer::HostHooks().captureFrameRate = [&app, step](int fps) {
        app.SetFixedDeltaTime(fps > 0 ? 1.0f / static_cast<float>(fps) : step);
    };
    if (opt.demoScene) {
        scene.SetBuilder(DemoScene::Build);
        app.AddFrameHook(DemoScene::Tick);
    } else {
        AttachSystems(app, scene, opt.app.headless);
        StartupReport::Mark("sound");
        StartupReport::Attach(app, scene);
        game::GameScene::Install(scene);
    }
    // The scene is built on a helper thread while the window opens: most
    // of that wait is the GL driver's libraries loading, and building the
    // scene needs neither the window nor the renderer. The objects wake
    // once the renderer is there (the graphics options read the device).
    std::string error;
    scene.BeginLoad();
    bool up = app.OpenWindow(opt.app, &error);
    scene.WaitForBuild();
    StartupReport::Mark("window");
    if (up) up = app.StartRenderer(&error);
    if (!up) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    StartupReport::Mark("renderer");
    scene.FinishLoad();
    StartupReport::Mark("scene");
    app.Run();

    // A tour or trailer stage that missed its goal makes the run fail.
    int rc = game::AutoPlayer::ExitStatus();
    if (!opt.screenshot.empty()) {
        engine::ImageRGBA shot;
        if (!app.Renderer().CaptureFrame(shot, 1, &error) || !shot.WritePng(opt.screenshot, &error)) {
            std::fprintf(stderr, "%s: screenshot not written: %s\n", argv[0], error.c_str());
            rc = 1;
        } else {
            engine::Log::Info("screenshot written to " + opt.screenshot);
        }
    }
    app.Shutdown();
    return rc;
}
