// The static event hub: raise order, arguments, reset between scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/GameEvents.h"
#include "Data/FishDefinition.h"
#include "Data/FloatingItemDefinition.h"

namespace game {
namespace {

class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvents::Reset(); }
    void TearDown() override { GameEvents::Reset(); }
};

TEST_F(GameEventsTest, RaisingWithoutListenersDoesNothing) {
    GameEvents::RaiseItemCaught(nullptr);
    GameEvents::RaiseTileAdded();
    GameEvents::RaiseBuildingPlaced(nullptr);
    GameEvents::RaiseSurvivorRescued();
    GameEvents::RaiseEnemyKilled(nullptr);
    GameEvents::RaiseLevelUp(3);
    GameEvents::RaiseUpgradeBought();
    GameEvents::RaiseRelicFound(nullptr);
    GameEvents::RaiseDiveFinished();
    GameEvents::RaiseTechChanged();
    GameEvents::RaiseSurvivorsChanged();
    GameEvents::RaiseFishCaught(nullptr, 1.5f);
    GameEvents::RaiseExpeditionReturned(nullptr);
    GameEvents::RaiseLayerViewChanged(2);
    SUCCEED();
}

TEST_F(GameEventsTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    std::vector<std::string> log;
    FloatingItemDefinition wood;
    wood.id = "driftwood";
    GameEvents::ItemCaught.Add([&](const FloatingItemDefinition* d) { log.push_back("a:" + d->id); });
    GameEvents::ItemCaught.Add([&](const FloatingItemDefinition* d) { log.push_back("b:" + d->id); });
    GameEvents::RaiseItemCaught(&wood);
    EXPECT_EQ(log, (std::vector<std::string>{"a:driftwood", "b:driftwood"}));

    FishDefinition cod;
    cod.id = "cod";
    float weight = 0;
    const FishDefinition* got = nullptr;
    GameEvents::FishCaught.Add([&](const FishDefinition* f, float w) {
        got = f;
        weight = w;
    });
    GameEvents::RaiseFishCaught(&cod, 2.25f);
    EXPECT_EQ(got, &cod);
    EXPECT_EQ(weight, 2.25f);

    int level = 0;
    GameEvents::LevelUp.Add([&](int l) { level = l; });
    GameEvents::RaiseLevelUp(4);
    EXPECT_EQ(level, 4);
}

TEST_F(GameEventsTest, SubscribingTwiceCallsTwice) {
    int calls = 0;
    auto fn = [&] { ++calls; };
    GameEvents::TileAdded.Add(fn);
    GameEvents::TileAdded.Add(fn);
    GameEvents::RaiseTileAdded();
    EXPECT_EQ(calls, 2);
}

TEST_F(GameEventsTest, ResetDropsEveryListenerOfThePreviousScene) {
    int calls = 0;
    GameEvents::TileAdded.Add([&] { ++calls; });
    GameEvents::LevelUp.Add([&](int) { ++calls; });
    GameEvents::TechChanged.Add([&] { ++calls; });
    GameEvents::LayerViewChanged.Add([&](int) { ++calls; });
    GameEvents::Reset();
    GameEvents::RaiseTileAdded();
    GameEvents::RaiseLevelUp(2);
    GameEvents::RaiseTechChanged();
    GameEvents::RaiseLayerViewChanged(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(GameEvents::TileAdded.Empty());
}

TEST_F(GameEventsTest, ListenersMayChangeTheListWhileARaiseRuns) {
    std::vector<int> order;
    int second = 0;
    GameEvents::SurvivorsChanged.Add([&] {
        order.push_back(1);
        GameEvents::SurvivorsChanged.Remove(second);                           // not called later this raise
        GameEvents::SurvivorsChanged.Add([&] { order.push_back(3); });  // first called next raise
    });
    second = GameEvents::SurvivorsChanged.Add([&] { order.push_back(2); });
    GameEvents::RaiseSurvivorsChanged();
    EXPECT_EQ(order, (std::vector<int>{1}));
    order.clear();
    GameEvents::RaiseSurvivorsChanged();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace game
