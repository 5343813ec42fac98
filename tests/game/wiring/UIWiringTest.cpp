// The interface and the camera reach the managers: the build badge lights
// when a new kind of building is ready, gifts leave from the hero, fishing
// holds the achievement toasts, the reward service holds the scene's
// simulated ad, orbit circles the tower and the first-person fishing view
// turns the distance blur off. On the real game scene.
#include <gtest/gtest.h>

#include "Ads/AdService.h"
#include "Ads/MockAdProvider.h"
#include "Buildings/Building.h"
#include "Core/AchievementManager.h"
#include "Core/CameraController.h"
#include "Data/GameConfig.h"
#include "Fishing/FishingController.h"
#include "Raft/RaftGrid.h"
#include "UI/GiftPoint.h"
#include "WiredGame.h"
#include "engine/core/Time.h"
#include "engine/render/RenderQuality.h"

#include <glm/geometric.hpp>

namespace {

class UIWiring : public ::testing::Test {
protected:
    explicit UIWiring(int raftLevel = 1) : g(raftLevel) {}
    game::CameraController& Cam() { return *g.Scene().FindObjectOfType<game::CameraController>(true); }
    test::WiredGame g;
};

TEST_F(UIWiring, TheBuildBadgeLightsWhileANewKindOfBuildingIsAffordable) {
    engine::GameObject* badge = g.UI().Hud()->buildBadge;
    ASSERT_NE(badge, nullptr);
    g.Step(16);  // the badges refresh every 15th frame
    EXPECT_TRUE(badge->ActiveSelf()) << "a planter is affordable and none is on the raft";
    for (game::ResourceType t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                                 game::ResourceType::Gold})
        g.Hub().Bank().Add(t, -g.Hub().Bank().Get(t));
    g.Step(16);
    EXPECT_FALSE(badge->ActiveSelf()) << "nothing is affordable with an empty bank";
}

TEST_F(UIWiring, GiftsLeaveFromTheHero) {
    engine::GameObject* hero = g.Hub().Raft()->hero.Get();
    ASSERT_NE(hero, nullptr);
    const glm::vec3 at = g.Hub().Raft()->RootPosition() + glm::vec3(2.0f, 0.6f, 1.0f);
    hero->transform().SetPosition(at);
    EXPECT_LT(glm::length(game::GiftPoint::At() - (at + glm::vec3(0, game::GiftPoint::kRaise, 0))), 1e-4f);
}

TEST_F(UIWiring, TheRewardServiceHoldsTheScenesSimulatedAd) {
    auto* mock = g.Scene().FindObjectOfType<game::MockAdProvider>(true);
    ASSERT_NE(mock, nullptr);
    ASSERT_NE(game::AdService::I(), nullptr);
    EXPECT_EQ(game::AdService::I()->Provider(), mock);
    // The automation runner finishes an open ad as watched.
    bool watched = false;
    mock->ShowRewarded(game::AdPlacement::DiveDouble, [&watched](bool w) { watched = w; });
    g.Step();
    ASSERT_TRUE(mock->Active());
    mock->DebugComplete();
    g.Step();
    EXPECT_TRUE(watched);
    EXPECT_FALSE(mock->Active());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIWiring, TheFirstPersonViewTurnsTheDistanceBlurOff) {
    EXPECT_TRUE(engine::RenderQuality::I().depthOfField);
    Cam().SetFirstPersonPose({0, 2, 0}, glm::quat(1, 0, 0, 0), game::CameraController::kFishingFieldOfView);
    EXPECT_FALSE(engine::RenderQuality::I().depthOfField);
    Cam().ClearFirstPerson();
    EXPECT_TRUE(engine::RenderQuality::I().depthOfField);
}

// Fishing and the tower come with raft level 7.
class UIWiringLevel7 : public UIWiring {
protected:
    UIWiringLevel7() : UIWiring(7) {}
};

TEST_F(UIWiringLevel7, FishingHoldsTheAchievementToasts) {
    auto& achievements = *g.Scene().FindObjectOfType<game::AchievementManager>(true);
    auto& fishing = *g.Scene().FindObjectOfType<game::FishingController>(true);
    ASSERT_TRUE(fishing.Unlocked());
    EXPECT_FALSE(achievements.ToastsHeld());
    fishing.BeginChoosing();
    g.Step();
    ASSERT_TRUE(fishing.Active());
    EXPECT_TRUE(achievements.ToastsHeld());
    fishing.CancelChoosing();
    g.Step();
    EXPECT_FALSE(achievements.ToastsHeld());
}

TEST_F(UIWiringLevel7, OrbitCirclesTheTower) {
    const game::BuildingDefinition* def = g.Hub().Config().GetBuilding("tower");
    ASSERT_NE(def, nullptr);
    game::Building* tower = g.Hub().Raft()->PlaceBuilding(def, {1, 1}, 3, false, false);
    ASSERT_NE(tower, nullptr);
    Cam().Mode(game::CameraController::ViewMode::Orbit);
    g.Step(5);
    const glm::vec3 look = Cam().SmoothTarget();
    const glm::vec3 at = tower->transform().Position();
    EXPECT_NEAR(look.x, at.x, 0.01f);
    EXPECT_NEAR(look.z, at.z, 0.01f);
}

}  // namespace
