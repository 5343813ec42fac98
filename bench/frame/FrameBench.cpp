// brinevale_frame_bench: frames of the real game scene, off-screen GL.
//
// Builds the game's own GameScene (no save, fresh data folder) with a GL
// 3.3 context from SDL's offscreen driver and measures three states at
// 1280 x 720: the title screen; the raft just after the tutorial; the
// late-game city (four storeys, about 300 plates, 120 buildings, 40
// survivors, 60 salvage items, 3 enemies, a storm). Each state is measured
// at the preset the game picks on this machine at first launch and at HD.
//
// Per frame it times the game logic (input, scheduler, audio, UI input and
// the scene's tick), the GL submission (collecting and submitting the 3D
// scene, the UI's draw lists and the frame's end) and the whole frame as
// render + glFinish, the way the yardstick reports its own. The yardstick
// (a plain-drawn city of the same shape) runs in the same run, before,
// between and after the game's states, and every frame is printed as a
// ratio of the median of its runs.
// Last, the late-game save is written and read back, timed.
//
//   brinevale_frame_bench [--frames N] [--warmup N] [--yardstick PATH|none]
//                         [--width W] [--height H] [--only title|tutorial|late] [--preset picked|hd]
//                         [--shots DIR] [--logic-frames N]
//
// Prints a table and the budget checks; exit status 0 unless the game
// could not be brought up (1) or the command line is bad (2).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Buildings/Building.h"
#include "Build/BuildController.h"
#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/GraphicsOptions.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/ResearchManager.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Core/WeatherDirector.h"
#include "DevTools/AutoPlayer.h"
#include "DevTools/CityBuilder.h"
#include "Floating/FloatingSpawner.h"
#include "Raft/RaftGrid.h"
#include "Scene/GameScene.h"
#include "Story/StoryManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/Banner.h"
#include "UI/TitleScreen.h"
#include "UI/UIManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UISystem.h"

#ifndef BRINEVALE_SOURCE_DATA_DIR
#error "the frame benchmark needs BRINEVALE_SOURCE_DATA_DIR"
#endif
#ifndef BRINEVALE_YARDSTICK
#define BRINEVALE_YARDSTICK ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// CPU time of the whole process (every rasteriser thread), ms: the work a
// frame costs, much less moved by other programs than the wall clock.
double CpuMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// --- Statistics ----------------------------------------------------------------

struct Stat {
    double median = 0, p90 = 0;
    static Stat Of(std::vector<double> v) {
        Stat s;
        if (v.empty()) return s;
        std::sort(v.begin(), v.end());
        auto at = [&v](double q) {
            const double pos = q * static_cast<double>(v.size() - 1);
            const size_t lo = static_cast<size_t>(pos);
            const size_t hi = std::min(lo + 1, v.size() - 1);
            return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
        };
        s.median = at(0.5);
        s.p90 = at(0.9);
        return s;
    }
};

struct Row {
    std::string state, preset;
    Stat frame, logic, submit, total;
    double cpu = 0;  // process CPU ms per frame (mean)
    int64_t triangles = 0, shadowTriangles = 0;
    int drawCalls = 0, uiLists = 0, items = 0, culled = 0, patches = 0;
    float uiScreens = 0;  // overlay area blended, in window areas
};

// --- The yardstick ---------------------------------------------------------------

// Runs the yardstick once; the median of its render + glFinish, or nothing.
std::optional<double> RunYardstick(const std::string& path, int width, int height) {
    if (path.empty() || path == "none") return std::nullopt;
    const std::string cmd = "'" + path + "' --size " + std::to_string(width) + "x" + std::to_string(height) +
                            " --frames 40 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    // {"render_finish_ms":{"n":40,"median":108.4,...}: a flat scan is enough.
    const size_t at = out.find("\"render_finish_ms\"");
    if (at == std::string::npos) return std::nullopt;
    const size_t m = out.find("\"median\":", at);
    if (m == std::string::npos) return std::nullopt;
    return std::strtod(out.c_str() + m + 9, nullptr);
}

// --- The game ---------------------------------------------------------------------

class Bench {
public:
    Bench(int w, int h) : w_(w), h_(h) {}

    bool Init(std::string& why) {
        dataDir_ = (std::filesystem::temp_directory_path() / ("brinevale-frame-bench-" + std::to_string(::getpid()))).string();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        std::filesystem::create_directories(dataDir_, ec);
        engine::Files::SetDataDir(dataDir_);
        engine::Files::SetContentDir(BRINEVALE_SOURCE_DATA_DIR);
        engine::Random::Seed(20260101);
        gl_ = engine::OffscreenGL::Create(w_, h_, &why);
        if (!gl_) return false;
        backend_ = std::make_unique<engine::GLRenderBackend>();
        if (!backend_->Init(&why)) return false;
        backend_->SetOutputFramebuffer(0, w_, h_);  // the off-screen window is the frame's size, as a player's is
        engine::RenderBackend::SetCurrent(backend_.get());
        engine::AudioSystem::Init(true);
        engine::Input::SetScreenSize({static_cast<float>(w_), static_cast<float>(h_)});
        scene_ = std::make_unique<engine::Scene>();
        game::GameScene::Install(*scene_);
        scene_->Load();
        return game::GameManager::I() != nullptr || (why = "the scene has no game hub", false);
    }

    ~Bench() {
        if (scene_) scene_->Clear();
        scene_.reset();
        engine::Scheduler::Clear();
        engine::RenderBackend::SetCurrent(nullptr);
        backend_.reset();
        gl_.reset();
        engine::AudioSystem::Shutdown();
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }

    std::string Device() const { return backend_->DeviceName(); }
    engine::Scene& Scene() { return *scene_; }

    // One frame as the app runs it, without presenting; the three times.
    struct Times {
        double logic, submit, frame;
    };
    Times Frame(float dt = 1.0f / 60.0f) {
        const auto t0 = Clock::now();
        Logic(dt);
        const auto t1 = Clock::now();
        backend_->RenderScene(*scene_, w_, h_);
        engine::UISystem::Render(*scene_, *backend_, w_, h_);
        backend_->FinishFrame();
        const auto t2 = Clock::now();
        glFinish();
        const auto t3 = Clock::now();
        return {Ms(t0, t1), Ms(t1, t2), Ms(t1, t3)};
    }
    // Setting-up frames: the game's frame without drawing (cheap on a
    // software rasteriser), then one drawn frame so the renderer catches up.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Logic(1.0f / 60.0f);
    }
    void Logic(float dt) {
        engine::Input::SetScreenSize({static_cast<float>(w_), static_cast<float>(h_)});
        engine::Input::BeginFrame();
        engine::Time::BeginFrame(dt);
        engine::Scheduler::Tick();
        engine::AudioSystem::Update(dt);
        engine::UISystem::ProcessInput(*scene_);
        scene_->Tick();
    }

    Row Measure(const std::string& state, const std::string& preset, int warmup, int frames) {
        for (int i = 0; i < warmup; ++i) Frame();
        std::vector<double> f, l, s, t;
        Row r;
        r.state = state;
        r.preset = preset;
        const double cpu0 = CpuMs();
        for (int i = 0; i < frames; ++i) {
            const Times x = Frame();
            f.push_back(x.frame);
            l.push_back(x.logic);
            s.push_back(x.submit);
            t.push_back(x.logic + x.frame);
            const engine::FrameStats& st = backend_->Stats();
            r.triangles = std::max(r.triangles, st.triangles);
            r.shadowTriangles = std::max(r.shadowTriangles, st.shadowTriangles);
            r.drawCalls = std::max(r.drawCalls, st.drawCalls);
            r.uiLists = std::max(r.uiLists, st.drawCommands2D);
            r.uiScreens = std::max(r.uiScreens, st.overlayScreens2D);
            r.items = std::max(r.items, st.meshItems);
            r.culled = std::max(r.culled, st.culled);
            r.patches = std::max(r.patches, st.oceanPatches);
        }
        r.cpu = (CpuMs() - cpu0) / std::max(frames, 1);
        r.frame = Stat::Of(f);
        r.logic = Stat::Of(l);
        r.submit = Stat::Of(s);
        r.total = Stat::Of(t);
        return r;
    }

    // The last finished frame as a PNG (side-by-side comparisons).
    void Shot(const std::string& path) {
        engine::ImageRGBA img;
        std::string why;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!backend_->CaptureFrame(img, 1, &why) || !img.WritePng(path, &why))
            std::fprintf(stderr, "frame bench: %s not written: %s\n", path.c_str(), why.c_str());
    }

private:
    int w_, h_;
    std::string dataDir_;
    std::unique_ptr<engine::OffscreenGL> gl_;
    std::unique_ptr<engine::GLRenderBackend> backend_;
    std::unique_ptr<engine::Scene> scene_;
};

game::GameManager& Hub() { return *game::GameManager::I(); }


// --- The states ----------------------------------------------------------------------

size_t SalvageCount() {
    std::vector<game::FloatingItem*> items;
    if (Hub().Spawner()) Hub().Spawner()->ItemsInRadius(glm::vec3(0.0f), 1e6f, items);
    return items.size();
}

// Cutscenes the growth triggered (raft levels start story chapters),
// skipped to their end.
void SkipStories(Bench& b) {
    for (int i = 0; i < 3000 && Hub().Story() && Hub().Story()->Playing(); ++i) {
        Hub().Story()->Skip();
        b.Step(1);
    }
}

// From the title into play, the prologue skipped, the tutorial done.
void EnterPlayAfterTutorial(Bench& b) {
    if (auto* title = b.Scene().FindObjectOfType<game::TitleScreen>()) title->Begin();
    else Hub().BeginGame();
    b.Step(30);
    SkipStories(b);
    if (Hub().Tutorial()) Hub().Tutorial()->SkipForTest();
    b.Step(120);
}

// The late-game city, built through the game's own operations (build mode,
// research grants, rescues, the spawner and the enemy director).
void GrowLateGame(Bench& b) {
    game::GameManager& hub = Hub();
    auto* ap = b.Scene().FindObjectOfType<game::AutoPlayer>(true);
    if (!ap || !hub.Raft() || !hub.Build()) {
        engine::Log::Error("[FrameBench] no automation runner, raft or build mode: the late-game state is not built");
        return;
    }
    // The tours' city builder: every tech, ground tiles to the last raft
    // level, the trailer's city, then plates on storeys 1..3 up to about
    // 300 in all and buildings of every kind up to 120.
    game::CityBuilder city(hub);
    city.GrantAllTechs();
    city.GrantMaterials(5000);
    city.GrowToMax();
    SkipStories(b);
    city.BuildCity();
    game::RaftGrid& raft = *hub.Raft();
    for (int layer = 1; layer <= 3; ++layer) {
        city.AddPlates(layer, std::max(0, (300 - raft.TileCount()) / (4 - layer)));
        b.Step(2);
    }
    city.FillBuildings(120);
    city.ExitBuild();
    b.Step(10);

    // Survivors first. A player this far along has answered the level-up
    // gifts and popups the growth queued and seen its banners (they arrive
    // one after another): the late-game frame is the city under the HUD,
    // not a dialog or an announcement over it. Salvage, enemies and the
    // storm come after them, so they are all there when the frames are
    // measured.
    city.Rescue(40, ap->HandPosition());
    SkipStories(b);
    ap->Clean();
    b.Step(180);
    SkipStories(b);
    // Popups answered and banners played out, a second at a time.
    auto settle = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            const game::Banner* banner = hub.UI() ? hub.UI()->banner : nullptr;
            const bool busy = (hub.UI() && hub.UI()->IsModalOpen()) || (banner && (banner->Showing() || banner->Waiting() > 0));
            if (!busy && i > 3) break;
            ap->Clean();
            b.Step(60);
            SkipStories(b);
        }
    };
    settle(60);
    if (hub.Weather()) hub.Weather()->StartStorm();
    b.Step(180);
    SkipStories(b);
    ap->Clean();
    // The storm's own announcement too: what is measured is the storm at
    // full strength (about 30 of its 35 seconds), not its opening banner,
    // which otherwise came and went inside the measured frames and made
    // runs disagree. The storm outlasts this by far. The enemies come
    // last, so the raft's guns have not sunk them yet.
    settle(12);
    ap->SpawnFlotsam(std::max(0, 60 - static_cast<int>(SalvageCount())), 6);
    if (hub.Enemies()) {
        hub.Enemies()->SpawnPirate();
        hub.Enemies()->SpawnShark();
        hub.Enemies()->SpawnShark();
        // The pirate's warning plays out too; sharks the harpoons took
        // meanwhile are replaced.
        settle(8);
        for (size_t i = hub.Enemies()->Active().size(); i < 3; ++i) hub.Enemies()->SpawnShark();
    }
    b.Step(30);
    if (hub.Weather() && !hub.Weather()->Stormy())
        engine::Log::Error("[FrameBench] the storm ended before the frames were measured");
    std::fprintf(stderr, "  raft level %d, tower %d, max floor %d\n", hub.RaftLevelIndex(), raft.TowerHeight(), raft.MaxFloorLayer());
}

// --- Presets ---------------------------------------------------------------------------

struct PresetChoice {
    std::string name;
    game::GraphicsOptions::Preset preset;
};

void Apply(game::GraphicsOptions::Preset p) {
    game::GraphicsOptions::ApplyPreset(p);
    game::GraphicsOptions::ApplyQuality();
}

// --- Output ------------------------------------------------------------------------------

void PrintRows(const std::vector<Row>& rows, double yard) {
    std::printf("\n%-10s %-10s | %-13s %6s | %-13s | %-13s | %-13s | %7s | %8s %7s %6s %5s %5s\n", "state", "preset", "frame ms",
                "x yard", "logic ms", "submit ms", "logic+frame", "cpu ms", "tris", "shadow", "draws", "ui", "ui");
    std::printf("%-10s %-10s | %-13s %6s | %-13s | %-13s | %-13s | %7s | %8s %7s %6s %5s %5s\n", "", "", "med / p90", "", "med / p90",
                "med / p90", "med / p90", "all thr", "", "tris", "3D", "draws", "scrns");
    std::printf("%s\n", std::string(150, '-').c_str());
    for (const Row& r : rows) {
        char ratio[16] = "-";
        if (yard > 0) std::snprintf(ratio, sizeof ratio, "%.2f", r.frame.median / yard);
        std::printf("%-10s %-10s | %6.1f %6.1f %6s | %6.2f %6.2f | %6.1f %6.1f | %6.1f %6.1f | %7.1f | %8lld %7lld %6d %5d %5.2f\n",
                    r.state.c_str(), r.preset.c_str(), r.frame.median, r.frame.p90, ratio, r.logic.median, r.logic.p90,
                    r.submit.median, r.submit.p90, r.total.median, r.total.p90, r.cpu, static_cast<long long>(r.triangles),
                    static_cast<long long>(r.shadowTriangles), r.drawCalls, r.uiLists, r.uiScreens);
    }
}

const char* Verdict(bool ok) { return ok ? "ok  " : "OVER"; }

}  // namespace

int main(int argc, char** argv) {
    int frames = 40, warmup = 15, width = 1280, height = 720;
    std::string yardstick = BRINEVALE_YARDSTICK;
    std::string only;  // one state to measure (title, tutorial, late); empty: all
    std::string presetOnly;  // picked or hd: only that preset; empty: both
    std::string shotDir;  // set: each state's last measured frame per preset as PNG there
    int logicFrames = 0;  // > 0: after building the late game, only this many undrawn frames (profiling)
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return out > 0;
        };
        bool ok = true;
        if (a == "--frames") ok = value(frames);
        else if (a == "--warmup") ok = value(warmup);
        else if (a == "--width") ok = value(width);
        else if (a == "--height") ok = value(height);
        else if (a == "--yardstick" && i + 1 < argc) yardstick = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--preset" && i + 1 < argc && (std::string(argv[i + 1]) == "picked" || std::string(argv[i + 1]) == "hd"))
            presetOnly = argv[++i];
        else if (a == "--logic-frames") ok = value(logicFrames);
        else if (a == "--shots" && i + 1 < argc) shotDir = argv[++i];
        else ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--warmup N] [--width W] [--height H] [--yardstick PATH|none] [--only title|tutorial|late] [--preset picked|hd] [--shots DIR] [--logic-frames N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<double> yards;
    if (auto y = RunYardstick(yardstick, width, height)) yards.push_back(*y);

    std::vector<Row> rows;
    std::string device, firstPreset;
    double saveWrite = 0, saveLoad = 0, saveSerialize = 0, saveFlush = 0;
    Stat logicAlone;
    size_t saveBytes = 0;
    std::string lateCounts;
    {
        Bench b(width, height);
        std::string why;
        if (!b.Init(why)) {
            std::fprintf(stderr, "frame bench: cannot start the game: %s\n", why.c_str());
            return 1;
        }
        device = b.Device();
        b.Step(2);  // the graphics options boot in the first frames
        const game::GraphicsOptions::Preset picked = game::GraphicsOptions::preset;
        firstPreset = game::GraphicsOptions::PresetName(static_cast<int>(picked));
        std::vector<PresetChoice> presets;
        if (presetOnly != "hd") presets.push_back({"picked", picked});
        if ((picked != game::GraphicsOptions::Preset::HD || presetOnly == "hd") && presetOnly != "picked")
            presets.push_back({"HD", game::GraphicsOptions::Preset::HD});
        auto measureAll = [&](const std::string& state) {
            if (!only.empty() && state.rfind(only, 0) != 0) return;
            for (const PresetChoice& p : presets) {
                Apply(p.preset);
                const std::string label =
                    p.name == "picked" ? game::GraphicsOptions::PresetName(static_cast<int>(p.preset)) + "*" : "高清";
                rows.push_back(b.Measure(state, label, warmup, frames));
                if (!shotDir.empty()) b.Shot(shotDir + "/" + (state == "late game" ? std::string("late") : state) + "-" +
                                             (p.name == "picked" ? "picked" : "hd") + ".png");
                std::fprintf(stderr, "  measured %s at %s\n", state.c_str(), p.name.c_str());
            }
            Apply(picked);
        };

        b.Step(150);  // the title settles (2.5 s)
        measureAll("title");
        EnterPlayAfterTutorial(b);
        measureAll("tutorial");
        // The reference again between the states: the machine's load drifts.
        if (auto y = RunYardstick(yardstick, width, height)) yards.push_back(*y);
        GrowLateGame(b);
        if (logicFrames > 0) {
            const auto t0 = Clock::now();
            b.Step(logicFrames);
            std::printf("%d undrawn late-game frames: %.3f ms each\n", logicFrames, Ms(t0, Clock::now()) / logicFrames);
            return 0;
        }
        {
            game::GameManager& hub = Hub();
            char buf[256];
            std::snprintf(buf, sizeof buf,
                          "late game: %d plates (%d ground), top storey %d, %zu buildings, %d survivors, %zu salvage, "
                          "%zu enemies, storm %s",
                          hub.Raft() ? hub.Raft()->TileCount() : 0, hub.Raft() ? hub.Raft()->DeckCount() : 0,
                          hub.Raft() ? hub.Raft()->HighestLayer() + 1 : 0, hub.Raft() ? hub.Raft()->Buildings().size() : 0,
                          hub.Survivors() ? hub.Survivors()->Count() : 0,
                          SalvageCount(),
                          hub.Enemies() ? hub.Enemies()->Active().size() : 0,
                          hub.Weather() && hub.Weather()->Stormy() ? "on" : "off");
            lateCounts = buf;
        }
        measureAll("late game");

        // The game logic alone: undrawn frames, so the rasteriser's threads
        // do not share the caches and cores with it.
        {
            std::vector<double> l;
            for (int i = 0; i < 300; ++i) {
                const auto t0 = Clock::now();
                b.Step(1);
                l.push_back(Ms(t0, Clock::now()));
            }
            logicAlone = Stat::Of(l);
        }

        // The late-game save: written as the hub's save point does (the live
        // state copied in and serialised on the main thread, the flushed
        // temporary file written by the save writer's thread), read back as
        // at start. The write is the main thread's part; the wait for the
        // writer is timed on its own (it depends on the disk and what else
        // uses it), as is the serialising.
        std::vector<double> wr, fl, rd, ser;
        for (int i = 0; i < 15; ++i) {
            auto t0 = Clock::now();
            Hub().SaveNow();
            auto t1 = Clock::now();
            if (!game::SaveSystem::FinishWrites()) std::fprintf(stderr, "frame bench: the late-game save failed\n");
            auto t2 = Clock::now();
            auto loaded = game::SaveSystem::Load();
            auto t3 = Clock::now();
            if (!loaded) std::fprintf(stderr, "frame bench: the late-game save did not read back\n");
            const std::string text = game::SaveSystem::Serialize(Hub().Save());
            auto t4 = Clock::now();
            wr.push_back(Ms(t0, t1));
            fl.push_back(Ms(t1, t2));
            rd.push_back(Ms(t2, t3));
            ser.push_back(Ms(t3, t4));
        }
        saveWrite = Stat::Of(wr).median;
        saveFlush = Stat::Of(fl).median;
        saveLoad = Stat::Of(rd).median;
        saveSerialize = Stat::Of(ser).median;
        std::error_code ec;
        saveBytes = static_cast<size_t>(std::filesystem::file_size(game::SaveSystem::FilePath(), ec));
    }
    if (auto y = RunYardstick(yardstick, width, height)) yards.push_back(*y);

    const double yard = yards.empty() ? 0.0 : Stat::Of(yards).median;
    std::printf("Brinevale frame benchmark, %dx%d, device: %s\n", width, height, device.c_str());
    std::printf("first-launch preset on this machine: %s (marked *)\n", firstPreset.c_str());
    if (yard > 0) {
        std::printf("yardstick (render + glFinish, median):");
        for (double y : yards) std::printf(" %.1f ms", y);
        std::printf(" -> %.1f ms\n", yard);
    } else {
        std::printf("yardstick: not run (%s)\n", yardstick.empty() ? "no path" : yardstick.c_str());
    }
    std::printf("%s\n", lateCounts.c_str());
    std::printf("frame = render + glFinish; logic = everything before rendering; submit = render calls until they return;\n"
                "cpu = CPU time of all threads per frame (the rasteriser's work, steadier than the wall clock on a busy machine)\n");
    PrintRows(rows, yard);
    std::printf("\nlate-game logic alone (300 undrawn frames): median %.2f ms, p90 %.2f ms\n", logicAlone.median, logicAlone.p90);
    std::printf("late-game save: %zu bytes, write %.2f ms on the main thread (of which serialising %.2f ms), "
                "then %.2f ms until the writer's thread had the flushed file in place; load %.2f ms (medians of 15)\n",
                saveBytes, saveWrite, saveSerialize, saveFlush, saveLoad);

    // Budgets.
    const Row* latePicked = nullptr;
    const Row* lateHD = nullptr;
    for (const Row& r : rows)
        if (r.state == "late game") (r.preset == "高清" ? lateHD : latePicked) = &r;
    if (!latePicked) latePicked = lateHD;  // the machine picks HD itself
    std::printf("\nbudgets (medians):\n");
    if (latePicked && yard > 0)
        std::printf("  %s late game, picked preset: %.2f x yardstick (<= 0.50), %.1f ms logic+frame (<= 16.7)\n",
                    Verdict(latePicked->frame.median <= 0.5 * yard && latePicked->total.median <= 16.7),
                    latePicked->frame.median / yard, latePicked->total.median);
    if (lateHD && yard > 0)
        std::printf("  %s late game, HD: %.2f x yardstick (<= 1.00)\n", Verdict(lateHD->frame.median <= yard),
                    lateHD->frame.median / yard);
    if (latePicked)
        std::printf("  %s late game logic: %.2f ms alone, %.2f ms inside drawn frames (<= 1.00)\n",
                    Verdict(logicAlone.median <= 1.0 && latePicked->logic.median <= 1.0), logicAlone.median,
                    latePicked->logic.median);
    std::printf("  %s late-game save write %.2f ms (<= 2.00), load %.2f ms (<= 5.00)\n",
                Verdict(saveWrite <= 2.0 && saveLoad <= 5.0), saveWrite, saveLoad);
    return 0;
}
