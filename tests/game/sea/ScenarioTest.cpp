// The road of one catch in the headless game: a tap on the water where a
// plank drifts, the hook brings it home, the bank holds its reward and the
// next autosave writes it to the save file.
#include <gtest/gtest.h>

#include <cmath>

#include "SeaTestScene.h"
#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Player/Hero.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "Player/SeaSetup.h"
#include "Floating/SeaLinks.h"
#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace {

TEST(SeaScenario, ATapOnDriftingSalvageEndsInTheBankAndTheSave) {
    test::SeaTestScene s;
    s.Begin();
    game::GameManager& hub = s.Hub();
    ASSERT_TRUE(hub.Started());

    game::FloatingItem* plank = s.Spawner()->Spawn(s.Def("plank"), {3, 0, 12});
    ASSERT_NE(plank, nullptr);
    s.Game().Step(30);  // it drifts a little
    ASSERT_TRUE(plank->IsAvailable());

    // Aim where the plank will be when the hook comes down.
    const glm::vec3 hand = s.Hero()->HandPosition();
    glm::vec3 aim = plank->transform().Position();
    for (int i = 0; i < 3; ++i) {
        const float d = std::hypot(aim.x - hand.x, aim.z - hand.z);
        aim = plank->transform().Position() + plank->Velocity() * (d / 30.0f + 0.18f);
    }
    const double wood = hub.Bank().Get(game::ResourceType::Wood);
    s.Press(s.ScreenOf({aim.x, 0, aim.z}));
    s.Release();
    ASSERT_FALSE(s.Hooks()->hooks[0]->IsIdle());

    const double reward = game::Loot::RoundUp(3 * hub.ItemValueMultiplier());
    for (int i = 0; i < 600 && hub.Bank().Get(game::ResourceType::Wood) < wood + reward; ++i) s.Game().Step();
    EXPECT_EQ(hub.Bank().Get(game::ResourceType::Wood), wood + reward);
    EXPECT_EQ(plank->Current(), game::FloatingItem::State::Gone);
    EXPECT_EQ(hub.Save().itemsCaught, 1);

    // The next autosave writes the new balance.
    s.Game().StepSeconds(hub.autosaveInterval + 0.5f);
    auto saved = s.Game().ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->resources.wood, hub.Bank().Get(game::ResourceType::Wood));
    EXPECT_EQ(saved->itemsCaught, 1);
}

}  // namespace

namespace {

// The same road in the game's own scene: its raft, sea, hero and hooks.
TEST(SeaScenario, TheGameSceneWithTheSeaInstalledPaysACatch) {
    game::SeaLinks::Reset();
    test::HeadlessGame::Options options;
    options.afterBuild = [](engine::Scene& scene) {
        if (auto* hub = scene.FindObjectOfType<game::GameManager>(true)) hub->beginWithoutTitle = false;
    };
    test::HeadlessGame g(options);
    // Past the tutorial: its forced steps mask every tap outside the one
    // control they point at.
    game::SaveData save;
    save.tutorialStep = 6;
    save.storySeen = {"prologue"};
    g.WriteSaveFile(save, g.WallClock() - 10);
    g.Start();
    g.Step();
    g.Hub().BeginGame();
    g.Step(30);  // the camera settles into play

    auto* spawner = g.Scene().FindObjectOfType<game::FloatingSpawner>();
    auto* hooks = g.Scene().FindObjectOfType<game::HookController>();
    auto* cam = engine::Camera::Main();
    ASSERT_TRUE(spawner && hooks && cam);
    ASSERT_TRUE(game::SeaLinks::I().isOnRaft);
    spawner->SetPaused(true);
    spawner->driftSpeed = {0, 0};
    // Somewhere in view, off the deck, within range.
    glm::vec3 at;
    ASSERT_TRUE(hooks->TryGetWaterPoint(engine::Input::ScreenSize() * glm::vec2(0.5f, 0.7f), at));
    ASSERT_FALSE(game::SeaLinks::I().isOnRaft(at, 0.5f));
    ASSERT_LT(glm::length(glm::vec2(at.x, at.z)), hooks->MaxRange());
    game::FloatingItem* plank = spawner->Spawn(g.Hub().Config().GetItem("plank"), at);
    ASSERT_NE(plank, nullptr);

    const double wood = g.Hub().Bank().Get(game::ResourceType::Wood);
    const glm::vec3 screen = cam->WorldToScreenPoint({at.x, 0, at.z});
    engine::Input::FeedPointer({screen.x, screen.y});
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    g.Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
    g.Step();
    const double reward = game::Loot::RoundUp(3 * g.Hub().ItemValueMultiplier());
    for (int i = 0; i < 600 && g.Hub().Bank().Get(game::ResourceType::Wood) < wood + reward; ++i) g.Step();
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Wood), wood + reward);

    g.StepSeconds(g.Hub().autosaveInterval + 0.5f);
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->resources.wood, g.Hub().Bank().Get(game::ResourceType::Wood));
    game::SeaLinks::Reset();
}

}  // namespace
