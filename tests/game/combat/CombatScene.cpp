#include "CombatScene.h"

#include <gtest/gtest.h>

#include "Combat/CombatLinks.h"
#include "Combat/CombatTemplates.h"
#include "Combat/Enemy.h"
#include "Core/GameManager.h"
#include "Core/WeatherDirector.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Raft/RaftGrid.h"
#include "UI/UIPopup.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace test {

CombatScene::CombatScene() : CombatScene(Options{}) {}

CombatScene::CombatScene(Options o) {
    game::SeaLinks::Reset();
    game::CombatLinks::Reset();
    game::UIPopup::SetOpenCount(0);
    HeadlessGame::Options options;
    options.hubOnly = true;
    // The hook holds the list through its own shared pointer, not through this object, so
    // recording stays valid for as long as the hook exists.
    auto texts = texts_;
    options.afterBuild = [o, texts](engine::Scene& scene) {
        // Cleared again inside the hook, so that the recorder is installed on empty links whatever
        // the build has put there.
        game::CombatLinks::Reset();
        game::CombatLinks::I().floatText = [texts](const glm::vec3& at, const std::string& text, const glm::vec4&,
                                                   float) { texts->push_back({at, text}); };
        engine::GameObject* raftObj = scene.CreateObject("Raft");
        auto* raft = raftObj->AddComponent<game::RaftGrid>();
        raft->root = &scene.CreateObject("RaftRoot", &raftObj->transform())->transform();
        scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        scene.CreateObject("Relics")->AddComponent<StubRelics>();
        // Nothing is put on the water in advance, so a test starts with an empty sea.
        scene.CreateObject("Spawner")->AddComponent<game::FloatingSpawner>()->prewarmCount = 0;
        if (o.weather) scene.CreateObject("Weather")->AddComponent<game::WeatherDirector>();
        engine::GameObject* camObj = scene.CreateObject("Camera");
        camObj->SetTag("MainCamera");
        camObj->AddComponent<engine::Camera>();
        camObj->transform().SetPosition({0, 20, -10});
        camObj->transform().LookAt({0, 0, 8});
        auto* director = scene.CreateObject("EnemyDirector")->AddComponent<game::EnemyDirector>();
        director->container = &scene.CreateObject("Enemies")->transform();
        // The director gets pointers into the shared built-in templates and does not own them.
        const game::CombatTemplates& t = game::CombatTemplates::I();
        director->sharkTemplate = &t.shark;
        director->pirateTemplate = &t.pirateShip;
        director->harpoonTemplate = &t.harpoon;
        // Runs last, so a test's own hook finds all the objects above and can change them.
        if (o.afterBuild) o.afterBuild(scene);
    };
    game_ = std::make_unique<HeadlessGame>(options);
}

CombatScene::~CombatScene() {
    // The game goes first, while the links and tweens its objects may use during destruction still
    // exist; only then is the shared state cleared.
    game_.reset();
    game::Tween::KillAll();
    game::SeaLinks::Reset();
    game::CombatLinks::Reset();
    game::UIPopup::SetOpenCount(0);
}

void CombatScene::Begin(bool play, int step) {
    game_->Start();
    game_->Step();
    // Written after the first frame and before BeginGame, so that gameplay begins at the requested
    // tutorial step.
    Hub().Save().tutorialStep = step;
    if (play) Hub().BeginGame();
    if (Director()) Director()->LinkSea(game::SeaLinks::I());
}

game::RaftLevel& CombatScene::Level() {
    auto& levels = Hub().config.levels;
    EXPECT_FALSE(levels.empty());
    // Raft levels count from 1 and the list from 0: level 1 is levels[0]. The reference lets a
    // test change the configuration in place.
    return levels[static_cast<size_t>(Hub().RaftLevelIndex() - 1)];
}

// Each of these lookups searches the scene anew, so the result is null when no such object exists.
game::EnemyDirector* CombatScene::Director() { return game_->Scene().FindObjectOfType<game::EnemyDirector>(); }
game::RaftGrid* CombatScene::Raft() { return game_->Scene().FindObjectOfType<game::RaftGrid>(); }
RecordingUI* CombatScene::UI() { return game_->Scene().FindObjectOfType<RecordingUI>(); }
StubRelics* CombatScene::Relics() { return game_->Scene().FindObjectOfType<StubRelics>(); }

int CombatScene::Sharks() {
    int n = 0;
    // Whatever is active and not a pirate counts as a shark, so Sharks and Pirates together add up
    // to the active enemies.
    for (game::Enemy* e : Director()->Active()) n += e->IsPirate() ? 0 : 1;
    return n;
}

int CombatScene::Pirates() {
    int n = 0;
    for (game::Enemy* e : Director()->Active()) n += e->IsPirate() ? 1 : 0;
    return n;
}

bool CombatScene::HasText(const std::string& t) const {
    // Compares whole strings; a text that merely contains t does not count.
    for (const FloatRecord& r : *texts_)
        if (r.text == t) return true;
    return false;
}

}  // namespace test
