// The sea reaches the interface and the weather: a haul of two shows the
// combo, rescues, a full raft and rare finds float their texts, a storm
// shortens the salvage interval, weighs rare finds more and the storm-loot
// relic pays more while it blows. On the real game scene; the haul through a real tap.
#include <gtest/gtest.h>

#include <string>

#include "Core/WeatherDirector.h"
#include "Data/FloatingItemDefinition.h"
#include "Data/GameConfig.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "WiredGame.h"
#include "engine/core/Format.h"

namespace {

class SeaWiring : public ::testing::Test {
protected:
    explicit SeaWiring(int raftLevel = 1) : g(raftLevel) {}
    game::FloatingSpawner& Spawner() { return *g.Scene().FindObjectOfType<game::FloatingSpawner>(true); }
    game::WeatherDirector& Weather() { return *g.Scene().FindObjectOfType<game::WeatherDirector>(true); }
    const game::FloatingItemDefinition* Item(const std::string& id) { return g.Hub().Config().GetItem(id); }
    // The water point under the open-water screen point.
    glm::vec3 WaterAt(glm::vec2 screen) {
        glm::vec3 at;
        EXPECT_TRUE(g.Hooks().TryGetWaterPoint(screen, at));
        return at;
    }
    test::WiredGame g;
};

TEST_F(SeaWiring, AHaulOfTwoShowsTheCombo) {
    Spawner().SetPaused(true);
    Spawner().driftSpeed = {0, 0};
    const glm::vec3 at = WaterAt(test::WiredGame::OpenWater());
    ASSERT_NE(Spawner().Spawn(Item("plank"), at), nullptr);
    ASSERT_NE(Spawner().Spawn(Item("plank"), at + glm::vec3(0.1f, 0, 0)), nullptr);
    g.Tap(test::WiredGame::OpenWater());
    const std::string combo = engine::Format(game::UIManager::kCombo, 2);
    bool shown = false;
    for (int i = 0; i < 240 && !shown; ++i) {
        g.Step();
        shown = g.Shows(combo);
    }
    EXPECT_TRUE(shown) << "no \"" << combo << "\" after a haul of two";
}

TEST_F(SeaWiring, GrantsFloatTheirTexts) {
    const glm::vec3 at(2, 0, 6);
    game::SurvivorManager& roster = *g.Scene().FindObjectOfType<game::SurvivorManager>(true);
    ASSERT_GT(roster.Capacity(), roster.Count()) << "the raft should have room for a castaway";
    game::Loot::Grant(Item("survivor"), at, 1.0);
    g.Step();
    EXPECT_TRUE(g.Shows(game::Loot::kRescued));

    const game::FloatingItemDefinition* rare = Item("rare_chest");
    ASSERT_NE(rare, nullptr);
    game::Loot::Grant(rare, at, 1.0);
    g.Step();
    EXPECT_TRUE(g.Shows(rare->displayName + "！"));

    // A full raft: the castaway leaves thanks instead.
    while (roster.Count() < roster.Capacity()) game::Loot::Grant(Item("survivor"), at, 1.0);
    game::Loot::Grant(Item("survivor"), at, 1.0);
    g.Step();
    EXPECT_TRUE(g.Shows(game::Loot::kRaftFull));
}

// Storms blow from raft level 7.
class StormWiring : public SeaWiring {
protected:
    StormWiring() : SeaWiring(7) {}
};

TEST_F(StormWiring, AStormShortensTheSalvageInterval) {
    const float calm = Spawner().SpawnInterval();
    Weather().StartStorm();
    g.StepSeconds(8);  // the storm's intensity builds up
    ASSERT_TRUE(Weather().Stormy());
    EXPECT_LT(Spawner().SpawnInterval(), calm * 0.8f);
}

TEST_F(StormWiring, AStormWeighsRareFindsMore) {
    auto rareShare = [this] {
        int rare = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i)
            if (const game::FloatingItemDefinition* d = Spawner().Pick(false); d && d->isRare) ++rare;
        return static_cast<double>(rare) / n;
    };
    const double calm = rareShare();
    ASSERT_GT(calm, 0.0) << "no rare finds at this level";
    Weather().StartStorm();
    g.Step();
    EXPECT_GT(rareShare(), calm * 1.8);
}

TEST_F(StormWiring, TheStormLootRelicPaysMoreInAStorm) {
    game::RelicManager& relics = *g.Scene().FindObjectOfType<game::RelicManager>(true);
    const game::RelicDefinition* compass = g.Hub().Config().GetRelic("relic_tide_compass");
    ASSERT_NE(compass, nullptr);
    relics.Grant(compass);
    const game::FloatingItemDefinition* scrap = Item("scrap_bits");
    auto haul = [&] {
        const double before = g.Hub().Bank().Get(game::ResourceType::Scrap);
        game::Loot::Grant(scrap, glm::vec3(2, 0, 6), 10.0);
        return g.Hub().Bank().Get(game::ResourceType::Scrap) - before;
    };
    const double calm = haul();
    Weather().StartStorm();
    g.Step();
    const double stormy = haul();
    EXPECT_GT(stormy, calm);
}

}  // namespace
