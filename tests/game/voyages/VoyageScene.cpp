/*
 * Sets up a headless game for voyage tests and hands out its parts. Both constructors go through
 * Make, which installs a hook that alters the freshly built scene, and then write the save the
 * game will load. Nothing is played until Begin starts the game, so clock, configuration and save
 * must be settled before it. Results end up in the shown list or in the real popup, depending on
 * the options. The sea links are shared static state, so they are reset before each game is built
 * and after it is gone.
 */
#include "VoyageScene.h"

#include <gtest/gtest.h>

#include "Buildings/DockBuilding.h"
#include "Core/GameManager.h"
#include "Data/ExpeditionRegion.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace test {

namespace {

// Looks its loot up by item id, so the configuration must already hold its items. Each scene gets
// a new region, which a configure callback can change without affecting another scene.
std::shared_ptr<game::ExpeditionRegion> TestRegion(const game::GameConfig& c) {
    auto r = std::make_shared<game::ExpeditionRegion>();
    r->id = VoyageScene::kRegion;
    r->displayName = "测试海域";
    r->description = "只在测试里出现的一片平静海域。";
    r->mapPosition = {0.8f, 0.88f};
    r->requiredRaftLevel = 1;
    r->durationSeconds = 180;
    r->resources[game::ResourceType::Wood] = 100;
    r->resources[game::ResourceType::Scrap] = 15;
    r->loot.push_back({c.GetAnyItem("coral_chunk"), 2, 5, 0.9f});
    r->loot.push_back({c.GetAnyItem("pearl"), 1, 2, 0.6f});
    r->survivors = {1, 2};
    r->relicChance = 0.3f;
    r->logLines = {"甲", "乙", "丙"};
    return r;
}

game::SaveData StartSave(const VoyageOptions& o) {
    game::SaveData s;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) s.tiles.push_back({x, y});
    // Docks take these cells in the order of their ids, so the defaults put harbor at (1, 0),
    // sub_dock at (-1, 0) and ship_dock at (0, 1). A fourth id has no cell and is left out.
    const glm::ivec2 cells[] = {{1, 0}, {-1, 0}, {0, 1}};
    for (size_t i = 0; i < o.docks.size() && i < 3; ++i) {
        game::BuildingSave b;
        b.x = cells[i].x;
        b.y = cells[i].y;
        b.id = o.docks[i];
        s.buildings.push_back(b);
    }
    for (int i = 0; i < o.people; ++i) {
        game::SurvivorSave p;
        p.id = i + 1;
        p.name = "船员" + std::to_string(i + 1);
        s.people.push_back(p);
    }
    // Ids start at 1, so a crew of 8 uses 1 to 8 and the next survivor gets 9, which keeps rescued
    // people from sharing an id with the crew.
    s.nextSurvivorId = o.people + 1;
    s.survivors = o.people;
    s.raftLevel = o.raftLevel;
    s.tutorialStep = 6;
    // Runs last so that a test can override any value set above.
    if (o.save) o.save(s);
    return s;
}

}  // namespace

VoyageScene::VoyageScene(VoyageOptions o) {
    Make(o);
    // The save is stamped ten seconds before the current wall clock, so the game loads it as a
    // very recent run.
    game_->WriteSaveFile(StartSave(o), game_->WallClock() - 10);
}

VoyageScene::VoyageScene(VoyageOptions o, const game::SaveData& previous, int64_t wallClock) {
    Make(o);
    // The clock is set to an absolute time and the save keeps its own stamp, so the time away is
    // their difference: saved at 1000 and started at 1600 means 600 s.
    game_->SetWallClock(wallClock);
    game_->WriteSaveFile(previous, previous.lastSaveUnix);
}

void VoyageScene::Make(VoyageOptions o) {
    game::SeaLinks::Reset();
    HeadlessGame::Options options;
    // The options are captured by value so the hook does not depend on this call's parameter. It
    // also keeps this, because results are appended to the member list.
    options.afterBuild = [this, o](engine::Scene& scene) {
        if (!o.realUI) {
            if (auto* ui = scene.FindObjectOfType<game::UIManager>(true)) scene.Destroy(&ui->gameObject());
            scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        }
        if (auto* spawner = scene.FindObjectOfType<game::FloatingSpawner>(true)) {
            // No prewarmed objects and a paused spawner keep floating loot out of the voyage
            // tests.
            spawner->prewarmCount = 0;
            spawner->SetPaused(true);
        }
        if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) {
            // Gameplay then waits for Begin to call BeginGame, which is what makes Begin(false)
            // useful.
            hub->beginWithoutTitle = false;
            for (auto& level : hub->config.levels) level.itemValueMul = 1.0f;
            hub->config.basePopulation = 30;
            // Added before the configure callback, so that callback can find and change the test
            // region too.
            hub->config.regions.push_back(TestRegion(hub->config));
            if (o.configure) o.configure(hub->config);
        }
        auto* m = scene.FindObjectOfType<game::ExpeditionManager>(true);
        if (m && !o.realUI)
            m->showResult = [this](const game::ExpeditionManager::Result& r) { shown.push_back(r); };
    };
    game_ = std::make_unique<HeadlessGame>(options);
}

VoyageScene::~VoyageScene() {
    // The game goes first, so whatever its teardown does to the shared links is cleared as well.
    game_.reset();
    game::SeaLinks::Reset();
}

void VoyageScene::Begin(bool play) {
    game_->Start();
    game_->Step();
    if (play) {
        Hub().BeginGame();
        game_->Step();
    }
}

game::GameManager& VoyageScene::Hub() { return game_->Hub(); }

game::ExpeditionManager& VoyageScene::Exp() {
    game::ExpeditionManager* m = Hub().Expeditions();
    EXPECT_NE(m, nullptr) << "the scene has no expedition manager";
    return *m;
}

RecordingUI* VoyageScene::UI() { return game_->Scene().FindObjectOfType<RecordingUI>(); }

const game::ExpeditionRegion& VoyageScene::Region(const std::string& id) {
    const game::ExpeditionRegion* r = Hub().Config().GetRegion(id);
    EXPECT_NE(r, nullptr) << "no region " << id;
    // An unknown id fails the test but still yields a valid reference, to an empty region that
    // lives as long as the program.
    static const game::ExpeditionRegion none;
    return r ? *r : none;
}

game::DockBuilding* VoyageScene::Dock(game::VehicleType v) { return Exp().DockFor(v); }

std::vector<std::string> VoyageScene::Toasts() {
    std::vector<std::string> out;
    // With the real interface there is no recorder to read, and the list comes back empty.
    if (RecordingUI* ui = UI())
        for (const auto& t : ui->toasts) out.push_back(t.message);
    return out;
}

}  // namespace test
