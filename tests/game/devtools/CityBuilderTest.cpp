// The free raft builder on the real game scene: growing to a raft level,
// the trailer's city with upper storeys, and a late-game raft for the
// frame benchmark.
#include <gtest/gtest.h>

#include "Build/BuildController.h"
#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Data/GameConfig.h"
#include "DevTools/CityBuilder.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Log.h"

namespace {

// Runs game::CityBuilder against a full headless game that has already left the title screen. Each
// test makes its own builder on the hub, grows the raft first where it needs room, and then judges
// the result by the raft, the survivors and the log.
class CityBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::HeadlessGame::Options o;
        o.beginWithoutTitle = true;
        game_ = std::make_unique<test::HeadlessGame>(o);
        game_->Start();
        game_->Step(3);
        // A fatal check here keeps the test body from running on a game that has not begun.
        ASSERT_TRUE(game_->Hub().Started());
    }
    game::GameManager& Hub() { return game_->Hub(); }
    game::RaftGrid& Raft() { return *Hub().Raft(); }

    std::unique_ptr<test::HeadlessGame> game_;
};

TEST_F(CityBuilderTest, GrowsToALevelAndThenToTheLast) {
    game::CityBuilder city(Hub());
    int tiles = Raft().DeckCount();
    city.GrowTo(4);
    EXPECT_EQ(Hub().RaftLevelIndex(), 4);
    EXPECT_GT(Raft().DeckCount(), tiles);
    game_->Step();
    city.GrowToMax();
    // The last level's index equals the number of levels, not one less.
    EXPECT_EQ(Hub().RaftLevelIndex(), static_cast<int>(Hub().Config().levels.size()));
    EXPECT_FALSE(Hub().Build()->Active());
}

TEST_F(CityBuilderTest, BuildsTheCityWithTwoUpperStoreys) {
    engine::LogCapture log;
    game::CityBuilder city(Hub());
    city.GrowToMax();
    city.BuildCity();
    game_->Step();
    ASSERT_NE(Raft().Tower(), nullptr);
    EXPECT_EQ(Raft().TowerHeight(), 5);
    EXPECT_EQ(Raft().TilesOnFloor(1), game::CityBuilder::kCityPlates[0]);
    EXPECT_EQ(Raft().TilesOnFloor(2), game::CityBuilder::kCityPlates[1]);
    // Id and storey must match on the same building, so one of the right kind on another storey
    // does not count.
    for (const auto& spot : game::CityBuilder::CityBuildings()) {
        bool found = false;
        for (game::Building* b : Raft().Buildings())
            if (b->Def()->id == spot.id && b->Tile()->Layer() == spot.layer) found = true;
        EXPECT_TRUE(found) << spot.id << " on storey " << spot.layer;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no spot for"));
}

TEST_F(CityBuilderTest, BuildsALateGameRaft) {
    game::CityBuilder city(Hub());
    city.GrowToMax();
    city.BuildCity();
    // Asks for up to 100 plates per storey; the raft may take fewer, so the checks below are lower
    // bounds.
    for (int storey = 1; storey <= 3; ++storey) city.AddPlates(storey, 100);
    int plates = Raft().FloorCount();
    EXPECT_GT(Raft().TilesOnFloor(3), 0);
    EXPECT_GE(plates, 150);
    // The result is the total standing, including what BuildCity placed, not the number just
    // added.
    int standing = city.FillBuildings(120);
    EXPECT_EQ(standing, static_cast<int>(Raft().Buildings().size()));
    EXPECT_GE(standing, 100);
    // 40 is a request too; the returned number must agree with the survivor manager's own count.
    int rescued = city.Rescue(40, Raft().RootPosition());
    EXPECT_EQ(Hub().Survivors()->Count(), rescued);
    EXPECT_GT(rescued, 10);
    // Lets the crowded raft update for some frames, so trouble in running it would surface here.
    game_->Step(10);
}

TEST_F(CityBuilderTest, AnUnknownBuildingIsLoggedAndNothingIsPlaced) {
    engine::LogCapture log;
    game::CityBuilder city(Hub());
    size_t before = Raft().Buildings().size();
    EXPECT_EQ(city.Place("no_such_building", 0, true), nullptr);
    EXPECT_EQ(Raft().Buildings().size(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AutoPlayer] missing building no_such_building"));
}

}  // namespace
