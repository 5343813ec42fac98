// brinevale: the desktop player.
//
//   brinevale [--headless] [--frames N] [--data DIR] [--screenshot PATH]
//             [--demo-scene] [--width W] [--height H] [--fullscreen]
//             [--check-data] [--help]
//             [-autotest] [-quick] [-trailer] [-stills]
//             [-framedir DIR] [-shotdir DIR]
//
// The single-dash switches belong to the automation runner (AutoPlayer),
// which reads them from engine::CommandLine; here they are only checked.
//
// Options live in one table (kOptions) so new ones are a line each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Data/DataCheck.h"
#include "DemoScene.h"
#include "DevTools/AutoPlayer.h"
#include "Scene/GameScene.h"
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
    engine::SoundBank::I().LoadDefault();
    app.AddFrameHook([&scene] {
        engine::AudioSystem::Update(engine::Time::UnscaledDeltaTime());
        engine::UISystem::ProcessInput(scene);
    });
    app.AddOverlayHook([&scene](engine::IDraw2D& draw, int width, int height) {
        engine::UISystem::Render(scene, draw, width, height);
    });
    app.AddShutdownHook([] { engine::AudioSystem::Shutdown(); });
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

    if (opt.checkData) return game::DataCheck::Run(engine::Files::ContentDir());

    engine::Scene scene;
    engine::App app(scene);
    game::AutoPlayer::HostHooks().quit = [&app] { app.RequestQuit(); };
    game::AutoPlayer::HostHooks().runInBackground = [&app](bool on) { app.SetRunInBackground(on); };
    game::AutoPlayer::HostHooks().captureFrameRate = [&app](int fps) {
        app.SetFixedDeltaTime(fps > 0 ? 1.0f / static_cast<float>(fps) : 0.0f);
    };
    std::string error;
    if (!app.Init(opt.app, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (opt.demoScene) {
        scene.SetBuilder(DemoScene::Build);
        app.AddFrameHook(DemoScene::Tick);
    } else {
        AttachSystems(app, scene, opt.app.headless);
        game::GameScene::Install(scene);
    }
    scene.Load();
    app.Run();

    int rc = 0;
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
