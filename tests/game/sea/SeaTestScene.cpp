/*
 * Builds a headless game around the hub with only the pieces sea tests need, then drives it frame
 * by frame. The constructor packs the options into a build callback, Begin starts the game, and
 * the finders and input helpers work on the running scene. SeaLinks is shared global state, so a
 * test that installs its own links does so after construction.
 */
#include "SeaTestScene.h"

#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/HookController.h"
#include "Player/PlayerRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace test {

SeaTestScene::SeaTestScene(SeaOptions o) {
    game::SeaLinks::Reset();
    HeadlessGame::Options options;
    options.hubOnly = true;
    // The options are captured by value, so the callback stays valid after the constructor's
    // argument is gone.
    options.afterBuild = [o](engine::Scene& scene) {
        auto* raft = scene.CreateObject("Raft")->AddComponent<FixedRaft>();
        raft->tileCount = o.tiles;
        raft->radius = o.raftRadius;
        scene.CreateObject("RecordingUI")->AddComponent<RecordingUI>();
        scene.CreateObject("Relics")->AddComponent<FakeRelics>();
        engine::GameObject* camObj = scene.CreateObject("Camera");
        camObj->SetTag("MainCamera");
        camObj->AddComponent<engine::Camera>();
        camObj->transform().SetPosition({0, 16, -12});
        camObj->transform().LookAt({0, 0, 10});
        auto* spawner = scene.CreateObject("Spawner")->AddComponent<game::FloatingSpawner>();
        // Set during the build, because the first fill can run as early as the frame Begin steps.
        spawner->prewarmCount = o.prewarmCount;
        game::PlayerRig::CreateHero(scene, nullptr, {0, 0.3f, 0});
        if (o.withHooks) game::PlayerRig::CreateHooks(scene, 4);
        if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) {
            // Leaves the start of gameplay to Begin, so Begin(false) can hold the game before it.
            hub->beginWithoutTitle = false;
            if (o.configure) o.configure(hub->config);
        }
        // Runs last, so a test can override anything set above.
        if (o.afterBuild) o.afterBuild(scene);
    };
    game_ = std::make_unique<HeadlessGame>(options);
}

SeaTestScene::~SeaTestScene() {
    // The game goes first, so its components are gone before the links are emptied for the next
    // test.
    game_.reset();
    game::SeaLinks::Reset();
}

void SeaTestScene::Begin(bool play) {
    game_->Start();
    game_->Step();
    if (play) game_->Hub().BeginGame();
}

FixedRaft* SeaTestScene::Raft() { return game_->Scene().FindObjectOfType<FixedRaft>(); }
RecordingUI* SeaTestScene::UI() { return game_->Scene().FindObjectOfType<RecordingUI>(); }
FakeRelics* SeaTestScene::Relics() { return game_->Scene().FindObjectOfType<FakeRelics>(); }
engine::Camera* SeaTestScene::Cam() { return game_->Scene().FindObjectOfType<engine::Camera>(); }
game::FloatingSpawner* SeaTestScene::Spawner() { return game_->Scene().FindObjectOfType<game::FloatingSpawner>(); }
game::HookController* SeaTestScene::Hooks() { return game_->Scene().FindObjectOfType<game::HookController>(); }
game::Hero* SeaTestScene::Hero() { return game_->Scene().FindObjectOfType<game::Hero>(); }

const game::FloatingItemDefinition* SeaTestScene::Def(const std::string& id) {
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void.
    const game::FloatingItemDefinition* d = Hub().Config().GetItem(id);
    EXPECT_NE(d, nullptr) << "no floating item " << id;
    return d;
}

glm::vec2 SeaTestScene::ScreenOf(const glm::vec3& world) {
    const glm::vec3 s = Cam()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void SeaTestScene::Press(const glm::vec2& screen) {
    engine::Input::FeedPointer(screen);
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    game_->Step();
}

// Moves only the pointer; the button keeps the state the last Press or Release gave it.
void SeaTestScene::Hold(float seconds, const glm::vec2& screen) {
    engine::Input::FeedPointer(screen);
    game_->StepSeconds(seconds);
}

void SeaTestScene::Release() {
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
    game_->Step();
}

}  // namespace test
