#include "DevTools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "Ads/AdService.h"
#include "Ads/MockAdProvider.h"
#include "Build/BuildController.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Core/CameraController.h"
#include "Core/WeatherDirector.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Story/StoryManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/Banner.h"
#include "UI/HUD.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "UI/UIPopup.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace fs = std::filesystem;

AutoPlayer::Host& AutoPlayer::HostHooks() {
    static Host host;
    return host;
}

// --- Switches and files ------------------------------------------------------

void AutoPlayer::ParseSwitches(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasNext = i + 1 < args.size();
        if (a == "-autotest") {
            active = true;
        } else if (a == "-quick") {
            quick = true;
        } else if (a == "-trailer") {
            active = trailer = true;
        } else if (a == "-stills") {
            active = trailer = stills = true;
        } else if (a == "-framedir" && hasNext) {
            // The value is scanned like any other argument on the next turn.
            frameDir = UsableFolder(args[i + 1], "-framedir");
        } else if (a == "-shotdir" && hasNext) {
            shotDir = UsableFolder(args[i + 1], "-shotdir");
        }
    }
}

std::string AutoPlayer::UsableFolder(const std::string& value, const char* switchName) {
    // Used as a plain path, never handed to a shell.
    if (value.empty()) {
        engine::Log::Error(std::string("[AutoPlayer] ") + switchName + ": empty folder path ignored");
        return {};
    }
    std::error_code ec;
    if (fs::exists(value, ec) && !fs::is_directory(value, ec)) {
        engine::Log::Error(std::string("[AutoPlayer] ") + switchName + ": '" + value +
                           "' is not a folder; using the default folder");
        return {};
    }
    return value;
}

std::string AutoPlayer::SaveFileFor(bool trailerRun) {
    return trailerRun ? "trailer_save.json" : "autotest_save.json";
}

std::string AutoPlayer::ShotFileName(int index, const std::string& name) {
    return engine::Format("{0:00}_{1}.png", index, name);
}

std::string AutoPlayer::FrameFileName(int index) { return engine::Format("f_{0:00000}.jpg", index); }

int AutoPlayer::ClipFrames(double seconds) {
    // std::nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(seconds * Fps));
}

// --- Phases ------------------------------------------------------------------

void AutoPlayer::Awake() {
    ParseSwitches(engine::CommandLine::Args());
    if (!active) {
        SetEnabled(false);
        return;
    }
    if (HostHooks().runInBackground) HostHooks().runInBackground(true);
    SaveSystem::SetFileName(SaveFileFor(trailer));
    SaveSystem::Delete();

    if (shotDir.empty()) shotDir = engine::Files::Join(engine::Files::DataDir(), "autotest");
    std::string error;
    if (!engine::Files::CreateDirectories(shotDir, &error)) {
        engine::Log::Error("[AutoPlayer] cannot create " + shotDir + ": " + error);
        // The private data folder is always writable for the game.
        shotDir = engine::Files::Join(engine::Files::DataDir(), "autotest");
        engine::Files::CreateDirectories(shotDir);
    }
    engine::Log::Info("[AutoPlayer] screenshots -> " + shotDir);
}

void AutoPlayer::Start() {
    if (!active) return;
    if (trailer) RunTrailer();
    else Run();
}

void AutoPlayer::Quit() {
    if (HostHooks().quit) HostHooks().quit();
}

void AutoPlayer::SetCaptureRate(int fps) {
    if (HostHooks().captureFrameRate) HostHooks().captureFrameRate(fps);
}

// --- Capture -----------------------------------------------------------------

bool AutoPlayer::CaptureTo(const std::string& path, int superSize, bool jpeg) {
    engine::ImageRGBA img;
    std::string error;
    bool ok = false;
    if (capture) {
        ok = capture(img, superSize, &error);
    } else if (engine::RenderBackend* backend = engine::RenderBackend::Current()) {
        ok = backend->CaptureFrame(img, superSize, &error);
    } else {
        error = "no renderer";
    }
    if (ok) ok = jpeg ? img.WriteJpeg(path, 93, &error) : img.WritePng(path, &error);
    if (!ok) engine::Log::Error("[AutoPlayer] " + path + " not written: " + error);
    return ok;
}

engine::Task<> AutoPlayer::Wait(double seconds) { co_await engine::Delay(seconds, engine::TimeKind::Real); }

engine::Task<> AutoPlayer::GWait(double seconds) { co_await engine::Delay(seconds, engine::TimeKind::Scaled); }

engine::Task<> AutoPlayer::Shot(std::string name) {
    // The frame being built now is read back once it has been rendered.
    co_await engine::NextFrame();
    shotIndex += 1;
    std::string path = engine::Files::Join(shotDir, ShotFileName(shotIndex, name));
    if (CaptureTo(path, 1, false)) engine::Log::Info("[AutoPlayer] shot " + path);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

void AutoPlayer::PrepareFrameFolder() {
    if (frameDir.empty()) frameDir = engine::Files::Join(shotDir, "frames");
    std::string error;
    if (!engine::Files::CreateDirectories(frameDir, &error))
        engine::Log::Error("[AutoPlayer] cannot create " + frameDir + ": " + error);
    // Old frames only: stills and screenshots stay.
    std::error_code ec;
    for (fs::directory_iterator it(frameDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && p.extension() == ".jpg") fs::remove(p, ec);
    }
    Recorder();
}

void AutoPlayer::WriteFrame() {
    if (!recording) return;
    CaptureTo(engine::Files::Join(frameDir, FrameFileName(frameIndex)), 1, true);
    // Counted even when the write failed, so a clip still ends on time.
    frameIndex += 1;
}

engine::Task<> AutoPlayer::Recorder() {
    for (;;) {
        co_await engine::NextFrame();
        WriteFrame();
    }
}

engine::Task<> AutoPlayer::Rec(std::string name, double seconds) {
    if (stills) {
        co_await Still(name, seconds);
        co_return;
    }
    int start = frameIndex;
    int target = start + ClipFrames(seconds);
    SetCaptureRate(Fps);
    recording = true;
    while (frameIndex < target) co_await engine::NextFrame();
    recording = false;
    SetCaptureRate(0);
    engine::Log::Info(engine::Format("[Trailer] {0}: frames {1}-{2}", name, start, frameIndex - 1));
}

engine::Task<> AutoPlayer::Still(std::string name, double seconds) {
    co_await GWait(0.55 * seconds);
    engine::CanvasGroup* fade = nullptr;
    if (HUD* hud = scene().FindObjectOfType<HUD>()) fade = hud->group;
    float alpha = fade ? fade->Alpha() : 1.0f;
    if (fade) fade->SetAlpha(0);
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : scene().FindObjectsOfType<engine::Canvas>()) {
        bool nested = false;
        for (engine::Transform* p = c->transform().Parent(); p && !nested; p = p->Parent())
            nested = p->gameObject().GetComponent<engine::Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    for (engine::Canvas* c : roots) c->SetEnabled(false);
    co_await engine::NextFrame();
    CaptureTo(engine::Files::Join(frameDir, "still_" + name + ".png"), 2, false);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    for (engine::Canvas* c : roots) c->SetEnabled(true);
    if (fade) fade->SetAlpha(alpha);
    engine::Log::Info("[Trailer] still " + name);
    co_await GWait(0.45 * seconds);
}

// --- Pressing and clearing ---------------------------------------------------

void AutoPlayer::Press(const engine::Component* component) {
    if (!component) return;
    if (auto* button = component->gameObject().GetComponent<engine::Button>()) button->OnClick().Invoke();
}

engine::Transform* AutoPlayer::FindDeep(engine::Transform* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->gameObject().Name() == name) return node;
    for (engine::Transform* child : node->Children())
        if (engine::Transform* hit = FindDeep(child, name)) return hit;
    return nullptr;
}

void AutoPlayer::CloseAll() {
    for (UIPopup* p : scene().FindObjectsOfType<UIPopup>())
        if (p->IsOpen()) p->Close();
}

void AutoPlayer::Clean() {
    CloseAll();
    for (Banner* b : scene().FindObjectsOfType<Banner>()) b->gameObject().SetActive(false);
    for (Toast* t : scene().FindObjectsOfType<Toast>()) t->gameObject().SetActive(false);
    if (GameManager* hub = GameManager::I(); hub && hub->Tutorial()) {
        if (TutorialView* v = hub->Tutorial()->view.Get()) v->Hide();
        if (TutorialMask* m = hub->Tutorial()->mask.Get()) m->Hide();
    }
}

// --- Free building and materials ---------------------------------------------

Building* AutoPlayer::Place(const std::string& id, int layer, bool nearCenter) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Raft() || !hub->Build()) return nullptr;
    RaftGrid& raft = *hub->Raft();
    const BuildingDefinition* def = hub->Config().GetBuilding(id);
    if (!def) {
        engine::Log::Error("[AutoPlayer] missing building " + id);
        return nullptr;
    }
    // Paid in advance, so the placement costs nothing.
    hub->Bank().Add(raft.BuildCost(def));
    for (const ItemAmount& a : def->itemCost)
        if (a.item) hub->Inventory().Add(a.item, a.amount, true);

    const RaftTile* best = nullptr;
    long bestScore = 0;
    for (RaftTile* t : layer == 0 ? raft.Tiles() : raft.FloorTiles()) {
        if (!t || t->Layer() != layer || !raft.CanPlaceBuilding(def, t->Coord(), layer)) continue;
        glm::ivec2 c = t->Coord();
        long d = static_cast<long>(c.x) * c.x + static_cast<long>(c.y) * c.y;
        long score = nearCenter ? d : -d;
        if (!best || score < bestScore) best = t, bestScore = score;
    }
    if (!best) {
        engine::Log::Warning("[AutoPlayer] no spot for " + id);
        return nullptr;
    }
    BuildController& build = *hub->Build();
    build.EnterPlace(def);
    build.Execute(best->Coord(), layer);
    build.Exit(true);
    return raft.BuildingAt(best->Coord(), layer);
}

void AutoPlayer::GrantMaterials(int n) {
    GameManager* hub = GameManager::I();
    if (!hub) return;
    for (const auto& item : hub->Config().items)
        if (item && item->category == ItemCategory::Material) hub->Inventory().Add(item.get(), n, true);
}

void AutoPlayer::SpawnFlotsam(int n, float dist) {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Spawner() || !hub->Raft()) return;
    for (int i = 0; i < n; ++i) {
        float angle = engine::Random::Range(0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
        float r = hub->Raft()->Radius() + dist + engine::Random::Range(-1.5f, 3.0f);
        hub->Spawner()->SpawnRandom(glm::vec3(r * std::cos(angle), 0.0f, r * std::sin(angle)), false);
    }
}

// --- Tour helpers ------------------------------------------------------------

glm::vec3 AutoPlayer::HandPosition() const {
    if (Hero* hero = scene().FindObjectOfType<Hero>()) return hero->HandPosition();
    GameManager* hub = GameManager::I();
    return hub && hub->Raft() ? hub->Raft()->RootPosition() : glm::vec3(0.0f);
}

engine::Task<> AutoPlayer::WatchStory(std::string prefix, double waitForStart) {
    auto story = [] {
        GameManager* hub = GameManager::I();
        return hub ? hub->Story() : nullptr;
    };
    auto playing = [&story] { return story() && story()->Playing(); };
    double until = engine::Time::RealtimeSinceStartup() + waitForStart;
    while (!playing() && engine::Time::RealtimeSinceStartup() < until) co_await engine::NextFrame();

    int n = 0;
    while (playing() && n < storyShotLimit) {
        co_await Wait(n == 0 ? 2.2 : 1.9);
        if (!playing()) break;
        n += 1;
        co_await Shot(engine::Format("{0}_{1:00}", prefix, n));
        if (story()) story()->DebugAdvance();
        co_await Wait(0.15);
        if (story()) story()->DebugAdvance();
    }
    while (playing()) {
        story()->DebugAdvance();
        co_await Wait(0.3);
    }
    co_await Wait(1.2);
    if (n == 0) co_return;
    GameManager* hub = GameManager::I();
    HUD* hud = hub && hub->UI() ? hub->UI()->Hud() : nullptr;
    engine::CanvasGroup* fade = hud ? hud->group : nullptr;
    float alpha = fade ? fade->Alpha() : 1.0f;
    bool rays = fade ? fade->BlocksRaycasts() : true;
    if (alpha < 0.95f || !rays)
        engine::Log::Error(engine::Format("[AutoPlayer] HUD hidden after cutscene '{0}' (alpha={1:0.00}, raycasts={2})",
                                          prefix, alpha, rays ? "True" : "False"));
    else
        engine::Log::Info("[AutoPlayer] HUD restored after '" + prefix + "'");
}

engine::Task<> AutoPlayer::GrowToMax() {
    GameManager* hub = GameManager::I();
    if (!hub || !hub->Raft() || !hub->Build()) co_return;
    if (AdService* ads = AdService::I(); ads && ads->Showing()) {
        engine::Log::Warning("[AutoPlayer] an ad was left open; completing it");
        if (auto* mock = scene().FindObjectOfType<MockAdProvider>(true)) mock->DebugComplete();
        co_await Wait(0.8);
    }
    hub = GameManager::I();
    if (!hub || !hub->Raft() || !hub->Build()) co_return;
    engine::Log::Info(engine::Format("[AutoPlayer] grow from Lv.{0} ({1} tiles)", hub->RaftLevelIndex(),
                                     hub->Raft()->TileCount()));
    int tries = 0;
    const int levels = static_cast<int>(hub->Config().levels.size());
    while (hub->RaftLevelIndex() < levels && tries < 600) {
        ++tries;
        BuildController& build = *hub->Build();
        RaftGrid& raft = *hub->Raft();
        hub->Bank().Add(build.NextTileCost());
        std::vector<glm::ivec2> frontier = raft.Frontier();
        build.EnterExpand(-1);
        int before = raft.TileCount();
        if (!frontier.empty())
            build.Execute(frontier[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(frontier.size())))]);
        if (raft.TileCount() <= before && tries % 20 == 0)
            engine::Log::Warning(engine::Format("[AutoPlayer] expand stalled: mode={0} layer={1} tiles={2} cost={3}",
                                                static_cast<int>(build.Current()), build.ExpandLayer(),
                                                raft.TileCount(), NumberFormat::CostText(build.NextTileCost())));
        co_await engine::NextFrame();
        hub = GameManager::I();
        if (!hub || !hub->Raft() || !hub->Build()) co_return;
    }
    hub->Build()->Exit(true);
    engine::Log::Info(engine::Format("[AutoPlayer] grown to Lv.{0} ({1} tiles, guard {2})", hub->RaftLevelIndex(),
                                     hub->Raft()->TileCount(), tries));
}

// --- Runs --------------------------------------------------------------------

engine::Task<> AutoPlayer::Run() {
    co_await Wait(2.5);
    co_await Shot("title");
    GameManager* hub = GameManager::I();
    if (quick && hub && hub->HasSave()) {
        hub->Save().storySeen.push_back("prologue");
        storyShotLimit = 80;
    }
    if (TitleScreen* title = scene().FindObjectOfType<TitleScreen>()) title->Begin();
    else if (hub) hub->BeginGame();
    co_await Wait(1.5);
    hub = GameManager::I();
    if (quick && hub) {
        if (hub->Tutorial()) hub->Tutorial()->SkipForTest();
        hub->Bank().Add(ResourceType::Wood, 5000);
        hub->Bank().Add(ResourceType::Scrap, 3000);
        hub->Bank().Add(ResourceType::Food, 2000);
        hub->Bank().Add(ResourceType::Gold, 500);
        for (const char* id : {"tent", "tent", "planter", "sawmill", "fishing", "recycler"}) Place(id, 0, true);
        co_await GrowToMax();
        hub = GameManager::I();
        for (int i = 0; i < 6 && hub && hub->Survivors(); ++i) hub->Survivors()->TryRescue(HandPosition());
        for (const char* chapter : {"ch1", "ch2", "ch3", "ch4", "ch5", "ch6"}) co_await WatchStory(chapter, 8);
        engine::Log::Warning("[AutoPlayer] the expansion tour is not part of this build");
    } else if (!quick) {
        engine::Log::Warning("[AutoPlayer] the full tour is not part of this build; ending after the title");
    }
    engine::Log::Info("[AutoPlayer] finished OK");
    co_await Wait(0.5);
    Quit();
}

const std::vector<AutoPlayer::TrailerClip>& AutoPlayer::TrailerClips() {
    static const std::vector<TrailerClip> clips = {
        {"s1_flood", 3.6}, {"s2_hook", 3.6}, {"s3_build", 3.6}, {"s4_battle", 3.4}, {"s5_dive", 3.4},
        {"s6_fish", 3.6},  {"s7_city", 3.6}, {"s8_abyss", 2.8}, {"s9_title", 2.4},
    };
    return clips;
}

engine::Task<> AutoPlayer::StageWait(double seconds) {
    if (stagingWaitScale > 0.0) co_await Wait(seconds * stagingWaitScale);
    else co_await engine::NextFrame();
}

engine::Task<> AutoPlayer::RecClip(size_t index) {
    const TrailerClip& clip = TrailerClips()[index];
    co_await Rec(clip.name, clipSecondsOverride > 0.0 ? clipSecondsOverride : clip.seconds);
}

engine::Task<> AutoPlayer::WaitStoryEnd() {
    // Bounded, so a cutscene that never ends cannot hold the run forever.
    for (int i = 0; i < 1800; ++i) {
        GameManager* hub = GameManager::I();
        if (!hub || !hub->Story() || !hub->Story()->Playing()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Task<> AutoPlayer::BuildSequence() {
    // Four tiles next to the centre, then three buildings on free ground.
    for (int i = 0; i < 4; ++i) {
        GameManager* hub = GameManager::I();
        if (!hub || !hub->Raft() || !hub->Build()) co_return;
        std::vector<glm::ivec2> frontier = hub->Raft()->Frontier();
        std::sort(frontier.begin(), frontier.end(), [](const glm::ivec2& a, const glm::ivec2& b) {
            return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
        });
        if (!frontier.empty()) {
            int n = std::min(4, static_cast<int>(frontier.size()));
            hub->Bank().Add(hub->Build()->NextTileCost());
            hub->Build()->EnterExpand(-1);
            hub->Build()->Execute(frontier[static_cast<size_t>(engine::Random::Range(0, n))]);
        }
        co_await GWait(0.42);
    }
    if (GameManager* hub = GameManager::I(); hub && hub->Build()) hub->Build()->Exit(true);
    for (const char* id : {"planter", "sawmill", "tent"}) {
        co_await GWait(0.25);
        Place(id, 0, true);
        co_await GWait(0.35);
    }
}

engine::Task<> AutoPlayer::OrbitRoutine(double seconds) {
    double elapsed = 0.0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        float dt = engine::Time::DeltaTime();
        elapsed += dt;
        GameManager* hub = GameManager::I();
        if (hub && hub->Cam()) hub->Cam()->AddYaw(dt * 16.0f);
    }
}

engine::Task<> AutoPlayer::RunTrailer() {
    auto hub = [] { return GameManager::I(); };
    PrepareFrameFolder();
    if (hub() && hub()->Story()) hub()->Story()->SetAutoPlay(false);
    co_await StageWait(2.5);

    // 1: the prologue cutscene of the new save.
    if (TitleScreen* title = scene().FindObjectOfType<TitleScreen>()) title->Begin();
    else if (hub()) hub()->BeginGame();
    co_await StageWait(0.6);
    co_await RecClip(0);
    if (hub() && hub()->Story()) hub()->Story()->Skip();
    co_await WaitStoryEnd();
    co_await StageWait(1.0);

    // 2: flotsam around the raft (the hook thrower is not part of this build).
    if (hub() && hub()->Tutorial()) hub()->Tutorial()->SkipForTest();
    if (hub() && hub()->HasSave()) {
        SaveData& save = hub()->Save();
        save.SetUpgradeLevel(static_cast<int>(UpgradeType::HookCount), 4);
        save.SetUpgradeLevel(static_cast<int>(UpgradeType::ReelSpeed), 8);
        save.SetUpgradeLevel(static_cast<int>(UpgradeType::HookRadius), 6);
    }
    SpawnFlotsam(18, 5);
    co_await StageWait(2.5);
    Clean();
    co_await RecClip(1);
    co_await StageWait(1.5);

    // 3: tiles and buildings going up.
    if (GameManager* h = hub()) {
        h->Bank().Add(ResourceType::Wood, 3000);
        h->Bank().Add(ResourceType::Scrap, 1500);
        h->Bank().Add(ResourceType::Food, 600);
        h->Bank().Add(ResourceType::Gold, 400);
    }
    Clean();
    BuildSequence();
    co_await RecClip(2);
    co_await StageWait(1.5);

    // 4: defences and enemies (the harpoon attack routine is not part of
    // this build: the defences fight on their own).
    Clean();
    for (const char* id : {"harpoon", "cannon", "cannon", "lighthouse"}) Place(id, 0, false);
    if (hub() && hub()->Enemies()) {
        hub()->Enemies()->SpawnPirate();
        hub()->Enemies()->SpawnShark();
        hub()->Enemies()->SpawnShark();
    }
    co_await StageWait(4.5);
    Clean();
    co_await RecClip(3);
    // The battle ends before the dive: every enemy still alive goes down.
    if (hub() && hub()->Enemies()) {
        std::vector<Enemy*> enemies = hub()->Enemies()->Active();
        for (Enemy* e : enemies)
            if (e && e->Alive()) e->Damage(99999.0f, e->transform().Position());
    }
    co_await StageWait(2.5);

    // 5: the dive (no dive entry point here: recorded from the surface).
    Clean();
    const auto& diveActive = SeaLinks::I().diveActive;
    if (!diveActive || !diveActive()) engine::Log::Warning("[Trailer] dive did not start");
    co_await RecClip(4);

    // 6: fishing is not part of this build; a storm over the raft instead.
    CloseAll();
    if (hub() && hub()->Weather()) hub()->Weather()->StartStorm();
    co_await StageWait(3.0);
    Clean();
    co_await RecClip(5);
    co_await StageWait(1.5);

    // 7: the grown city from the orbit view, turning.
    co_await GrowToMax();
    for (int i = 0; i < 8 && hub() && hub()->Survivors(); ++i) hub()->Survivors()->TryRescue(HandPosition());
    CloseAll();
    if (hub() && hub()->Cam()) hub()->Cam()->SetMode(CameraController::ViewMode::Orbit);
    co_await StageWait(3.0);
    Clean();
    OrbitRoutine(clipSecondsOverride > 0.0 ? clipSecondsOverride : TrailerClips()[6].seconds);
    co_await RecClip(6);

    // 8: the abyss cutscene, advanced to its sixth shot (counted by
    // advances, since the shot on screen is not exposed), at most 30 s.
    if (hub() && hub()->Cam()) hub()->Cam()->SetMode(CameraController::ViewMode::Pan);
    Clean();
    if (hub() && hub()->Story()) hub()->Story()->PlayById("ch6_abyss", {});
    co_await StageWait(0.5);
    double limit = engine::Time::RealtimeSinceStartup() + 30.0;
    for (int advanced = 0; advanced < 5 && hub() && hub()->Story() && hub()->Story()->Playing() &&
                           engine::Time::RealtimeSinceStartup() < limit;
         ++advanced) {
        hub()->Story()->DebugAdvance();
        co_await StageWait(0.35);
    }
    co_await StageWait(0.9);
    co_await RecClip(7);
    if (hub() && hub()->Story()) hub()->Story()->Skip();
    co_await WaitStoryEnd();
    co_await StageWait(1.0);

    // 9: the title screen.
    Clean();
    if (hub() && hub()->UI()) hub()->UI()->ShowTitle({});
    if (hub() && hub()->Cam()) hub()->Cam()->SetTitleMode(true);
    co_await StageWait(1.8);
    co_await RecClip(8);

    engine::Log::Info(engine::Format("[Trailer] done: {0} frames -> {1}", frameIndex, frameDir));
    co_await StageWait(0.5);
    Quit();
}

}  // namespace game
