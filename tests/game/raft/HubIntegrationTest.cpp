// The raft grid inside the real game scene: the hub rebuilds it from a new
// game's save on the first frame and writes it back at every save point.
#include <gtest/gtest.h>

#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

test::HeadlessGame::Options WithRaft() {
    test::HeadlessGame::Options o;
    o.afterBuild = [](engine::Scene& s) { s.CreateObject("Raft")->AddComponent<game::RaftGrid>(); };
    return o;
}

TEST(RaftInTheGame, HubBuildsAndSavesTheRaft) {
    game::RaftLinks::Reset();
    test::HeadlessGame g(WithRaft());
    g.Start();
    g.Step();
    auto* grid = g.Scene().FindObjectOfType<game::RaftGrid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(g.Hub().RaftLink(), grid);
    const game::SaveData& save = g.Hub().Save();
    EXPECT_EQ(grid->DeckCount(), static_cast<int>(save.tiles.size()));
    EXPECT_TRUE(grid->HasTile(game::RaftGrid::HeroCoord));
    EXPECT_FLOAT_EQ(grid->LayerHeight(), g.Hub().Config().layerHeight);
    EXPECT_EQ(grid->Skin(), g.Hub().LevelData().tileSkin);

    // A building and a new tile reach the save file at the next save point.
    const game::BuildingDefinition* tent = g.Hub().Config().GetBuilding("tent");
    ASSERT_NE(tent, nullptr);
    ASSERT_NE(grid->PlaceBuilding(tent, {1, 0}, 2, false, true), nullptr);
    grid->AddTile({0, 5}, true, true);
    g.Hub().BeginGame();
    g.Hub().BeginGameplay();
    g.Hub().SaveNow();
    auto file = g.ReadSaveFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->tiles.size(), save.tiles.size());
    EXPECT_EQ(file->tiles.back(), (game::GridCell{0, 5}));
    ASSERT_EQ(file->buildings.size(), 1u);
    EXPECT_EQ(file->buildings[0].id, "tent");
    EXPECT_EQ(file->buildings[0].level, 2);
}

TEST(RaftInTheGame, TheWorkerMarkerShowsOnceTheGameHasStarted) {
    game::RaftLinks::Reset();
    test::HeadlessGame g(WithRaft());
    g.Start();
    g.Step();
    auto* grid = g.Scene().FindObjectOfType<game::RaftGrid>();
    ASSERT_NE(grid, nullptr);
    game::Building* mill = grid->PlaceBuilding(g.Hub().Config().GetBuilding("sawmill"), {1, 0}, 1, false, true);
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(mill->needWorkerIcon, nullptr);
    g.Step();
    EXPECT_FALSE(mill->needWorkerIcon->ActiveSelf());  // title screen: not started yet
    g.Hub().BeginGame();
    g.Hub().BeginGameplay();
    g.Step();
    EXPECT_TRUE(mill->needWorkerIcon->ActiveSelf());
    // A real castaway takes the job: the roster asks its worker whether it
    // is at work, so a stand-in pointer will not do.
    ASSERT_NE(g.Hub().Survivors(), nullptr);
    ASSERT_TRUE(g.Hub().Survivors()->TryRescue(glm::vec3(0.0f)));
    auto* worker = g.Scene().FindObjectOfType<game::Survivor>();
    ASSERT_NE(worker, nullptr);
    mill->SetWorker(worker);
    g.Step();
    EXPECT_FALSE(mill->needWorkerIcon->ActiveSelf());
}

}  // namespace
