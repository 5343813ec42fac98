/*
 * Makes relic definitions and runs the headless game that the relic tests drive. The constructor
 * hands the game a callback that swaps the interface, quiets the spawner and edits the config, and
 * then writes a save if the test wants one. Begin has to follow, because it starts the game and
 * steps the first frame before anything else is asked of the scene. The accessors look their
 * objects up on each call, and the sea's links are global state that is reset at both ends of the
 * scene's life.
 */
#include "RelicTestScene.h"

#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/HookController.h"
#include "Relics/RelicManager.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace test {

// The id doubles as the display name, so a test has one string to give and compare.
std::shared_ptr<game::RelicDefinition> MakeRelic(const std::string& id, game::RelicQuality q,
                                                 std::vector<game::RelicEffect> effects, int maxLevel) {
    auto d = std::make_shared<game::RelicDefinition>();
    d->id = id;
    d->displayName = id;
    d->quality = q;
    d->effects = std::move(effects);
    d->maxLevel = maxLevel;
    return d;
}

RelicTestScene::RelicTestScene(RelicSceneOptions o) {
    game::SeaLinks::Reset();
    HeadlessGame::Options options;
    // Captured by value, so the catalogue and callbacks stay alive even if the build runs after
    // the constructor has returned.
    options.afterBuild = [o](engine::Scene& scene) {
        // The relic tests watch the UI calls through the recording stand-in,
        // so the real interface leaves the scene before anything sets up.
        if (auto* ui = scene.FindObjectOfType<game::UIManager>(true)) scene.Destroy(&ui->gameObject());
        scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        // The tutorial's own gate is for the tutorial's tests; here crates
        // come as for a player past it unless a test sets the slot itself.
        if (auto* relics = scene.FindObjectOfType<game::RelicManager>(true)) relics->tutorialDone = nullptr;
        // Only what a test spawns drifts on the sea.
        if (auto* spawner = scene.FindObjectOfType<game::FloatingSpawner>(true)) {
            spawner->prewarmCount = 0;
            spawner->SetPaused(true);
        }
        if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) {
            // Leaves the start of play to Begin, whose `play` flag decides it.
            hub->beginWithoutTitle = false;
            if (!o.relics.empty()) hub->config.relics = o.relics;
            // Set before `configure` runs, so a multiplier chosen by the test wins.
            if (!hub->config.levels.empty()) hub->config.levels[0].itemValueMul = 1.0f;
            if (o.configure) o.configure(hub->config);
        }
    };
    game_ = std::make_unique<HeadlessGame>(options);
    if (o.save) {
        game::SaveData s;
        // The save starts with one raft tile, which the test's callback may change or add to.
        s.tiles.push_back({0, 0});
        o.save(s);
        game_->WriteSaveFile(s, game_->WallClock() - 10);
    }
}

RelicTestScene::~RelicTestScene() {
    // The game goes first, so the reset also clears any link that its objects touch while they are
    // being destroyed.
    game_.reset();
    game::SeaLinks::Reset();
}

void RelicTestScene::Begin(bool play) {
    game_->Start();
    game_->Step();
    if (play) game_->Hub().BeginGame();
}

game::GameManager& RelicTestScene::Hub() { return game_->Hub(); }

game::RelicManager& RelicTestScene::Relics() {
    game::RelicManager* m = Hub().Relics();
    EXPECT_NE(m, nullptr) << "the scene has no relic manager";
    return *m;
}

RecordingUI* RelicTestScene::UI() { return game_->Scene().FindObjectOfType<RecordingUI>(); }
game::FloatingSpawner* RelicTestScene::Spawner() { return game_->Scene().FindObjectOfType<game::FloatingSpawner>(); }
game::HookController* RelicTestScene::Hooks() { return game_->Scene().FindObjectOfType<game::HookController>(); }

const game::RelicDefinition* RelicTestScene::Def(const std::string& id) {
    const game::RelicDefinition* d = Hub().Config().GetRelic(id);
    EXPECT_NE(d, nullptr) << "no relic " << id;
    return d;
}

// Levels are gained through the manager's own Grant, so bonuses follow: two grants of a relic with
// 0.25 luck per level give 0.5.
void RelicTestScene::Own(const std::string& id, int times) {
    const game::RelicDefinition* d = Def(id);
    for (int i = 0; i < times; ++i) Relics().Grant(d);
}

}  // namespace test
