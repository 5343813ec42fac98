// What is summed over the raft: paths, defence, auras, housing, the
// lighthouse bonus and production per second, plus the tile lists other
// systems draw from.
#include <vector>

#include "RaftFixture.h"

namespace {

using game::BuildingKind;
using game::TechFeature;
using test::RaftFixture;

// A producer that reports 2 × LevelMul wood per second (staffed or not;
// the grid decides whether it counts).
class WoodMaker : public game::Building {
public:
    bool TryGetRate(game::ResourceType& type, double& perSecond) const override {
        type = game::ResourceType::Wood;
        perSecond = 2.0 * LevelMul();
        return true;
    }
};

TEST_F(RaftFixture, PathsRunOverGroundTilesAroundTheWater) {
    // A U-shaped raft: the way from (0, 0) to (2, 0) goes round the gap at (1, 0).
    for (glm::ivec2 c : {glm::ivec2{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {5, 5}}) grid->AddTile(c, false, false);
    game::BuildingDefinition* hut = Def("hut");
    grid->PlaceBuilding(hut, {1, 1}, 1, false, false);  // workers walk past buildings
    const std::vector<glm::vec3> around = grid->FindPath({0, 0}, {2, 0});
    EXPECT_EQ(around, (std::vector<glm::vec3>{{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {4, 0, 0}}));
    EXPECT_EQ(grid->FindPath({0, 0}, {0, 1}), (std::vector<glm::vec3>{{0, 0, 2}}));  // adjacent
    EXPECT_TRUE(grid->FindPath({0, 0}, {0, 0}).empty());                            // to itself
    EXPECT_EQ(grid->FindPath({0, 0}, {5, 5}), (std::vector<glm::vec3>{{10, 0, 10}}));  // across water
    EXPECT_EQ(grid->FindPath({9, 9}, {2, 0}), (std::vector<glm::vec3>{{4, 0, 0}}));  // from the water
    EXPECT_TRUE(grid->FindPath({0, 0}, {1, 0}).empty());                            // to the water
    // Up before right: the first shortest way found in scan order wins.
    grid->AddTile({1, 0}, false, false);
    EXPECT_EQ(grid->FindPath({0, 0}, {1, 1}), (std::vector<glm::vec3>{{0, 0, 2}, {2, 0, 2}}));
}

TEST_F(RaftFixture, DefenseIsTheWalledShareOfTheOuterRing) {
    Square(1);  // 8 outer cells around the hero cell
    game::BuildingDefinition* fence = Def("fence", BuildingKind::Wall);
    EXPECT_FLOAT_EQ(grid->Defense(), 0.0f);
    fence->defense = 0.4f;
    grid->PlaceBuilding(fence, {1, 0}, 1, false, false);
    grid->PlaceBuilding(fence, {-1, 1}, 3, false, false);  // level does not matter
    EXPECT_NEAR(grid->Defense(), 0.1f, 1e-6f);
    EXPECT_TRUE(grid->IsWalled({1, 0}));
    EXPECT_FALSE(grid->IsWalled({0, 1}));
    EXPECT_FALSE(grid->IsWalled({7, 7}));
    techs.insert(TechFeature::SteelDefense);
    EXPECT_NEAR(grid->Defense(), 0.15f, 1e-6f);
    // Every outer cell walled: clamped to 0.85.
    fence->defense = 0.9f;
    for (glm::ivec2 c : {glm::ivec2{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}})
        grid->PlaceBuilding(fence, c, 1, false, false);
    EXPECT_FLOAT_EQ(grid->Defense(), 0.85f);
    techs.clear();
    fence->defense = 0.5f;
    EXPECT_FLOAT_EQ(grid->Defense(), 0.5f);
    // Walls on plates or inside the ring do not count; an empty raft has none.
    grid->Build(save);
    EXPECT_FLOAT_EQ(grid->Defense(), 0.0f);
}

TEST_F(RaftFixture, AurasHousingAndLighthouses) {
    Square(2);
    game::BuildingDefinition* kitchen = Def("kitchen", BuildingKind::Support);
    kitchen->auraStrength = 0.2f;
    kitchen->needsWorker = true;
    game::BuildingDefinition* turbine = Def("wind_turbine", BuildingKind::Support);
    turbine->auraStrength = 0.1f;
    turbine->auraRadius = 1;
    turbine->needsWorker = true;
    game::BuildingDefinition* tent = Def("tent", BuildingKind::Tent);
    tent->popBonus = 2;
    game::BuildingDefinition* light = Def("lighthouse", BuildingKind::Lighthouse);
    light->spawnBonus = 0.2f;

    grid->PlaceBuilding(kitchen, {1, 0}, 2, false, false);
    EXPECT_FLOAT_EQ(grid->AuraTotal("kitchen"), 0.0f);  // no worker, no automation
    techs.insert(TechFeature::Automation);
    EXPECT_FLOAT_EQ(grid->AuraTotal("kitchen"), 0.2f * game::Building::LevelMulFor(2));
    techs.clear();

    grid->PlaceBuilding(turbine, {-1, -1}, 1, false, false);  // unstaffed, still felt around it
    EXPECT_FLOAT_EQ(grid->AuraAt({0, 0}, "wind_turbine"), 0.1f);
    EXPECT_FLOAT_EQ(grid->AuraAt({-2, 0}, "wind_turbine"), 0.1f);  // the square's corner
    EXPECT_FLOAT_EQ(grid->AuraAt({1, 0}, "wind_turbine"), 0.0f);
    // AuraAt asks no staffing: the unstaffed kitchen (radius 2) reaches (0, 0).
    EXPECT_FLOAT_EQ(grid->AuraAt({0, 0}, "kitchen"), 0.2f * game::Building::LevelMulFor(2));

    grid->PlaceBuilding(tent, {0, 1}, 1, false, false);
    grid->PlaceBuilding(tent, {0, -1}, 3, false, false);
    EXPECT_EQ(grid->PopulationBonus(), 2 + 4);

    grid->PlaceBuilding(light, {2, 2}, 3, false, false);
    EXPECT_FLOAT_EQ(grid->SpawnBonus(), 0.2f * 2.0f);
}

TEST_F(RaftFixture, ProductionCountsStaffedBuildingsAndMarketFood) {
    game::BuildingFactory::Register(BuildingKind::Producer, [](engine::GameObject& g) -> game::Building* {
        return g.AddComponent<WoodMaker>();
    });
    Square(1);
    game::BuildingDefinition* mill = Def("mill");
    game::BuildingDefinition* crewed = Def("crewed");
    crewed->needsWorker = true;
    game::BuildingDefinition* market = Def("market", BuildingKind::Market);
    market->needsWorker = true;
    market->consumeFood = 3;
    market->cycleSeconds = 4;

    grid->PlaceBuilding(mill, {1, 0}, 1, false, false);
    grid->PlaceBuilding(mill, {-1, 0}, 2, false, false);
    grid->PlaceBuilding(crewed, {0, 1}, 1, false, false);
    grid->PlaceBuilding(market, {0, -1}, 2, false, false);
    game::Cost p = grid->ProductionPerSecond();
    EXPECT_NEAR(p.wood, 2.0 + 2.0 * game::Building::LevelMulFor(2), 1e-9);
    EXPECT_DOUBLE_EQ(p.food, 0.0);  // the unstaffed market neither earns nor eats
    techs.insert(TechFeature::Automation);
    p = grid->ProductionPerSecond();
    EXPECT_NEAR(p.wood, 4.0 + 2.0 * game::Building::LevelMulFor(2), 1e-9);
    EXPECT_NEAR(p.food, -3.0 * game::Building::LevelMulFor(2) / 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.scrap, 0.0);
}

TEST_F(RaftFixture, TileListsForOtherSystems) {
    EXPECT_EQ(grid->RandomTile(), nullptr);
    EXPECT_EQ(grid->NearestEdgeTile({0, 0, 0}), nullptr);
    EXPECT_TRUE(grid->FishingSpots().empty());
    EXPECT_TRUE(grid->EmptyBuildableTiles().empty());
    Square(1);
    game::BuildingDefinition* hut = Def("hut");
    game::BuildingDefinition* flats = Def("flats", BuildingKind::Tent);
    flats->heightLayers = 2;
    grid->PlaceBuilding(hut, {1, 0}, 1, false, false);
    grid->PlaceBuilding(flats, {1, 1}, 1, false, false);
    grid->AddFloor({1, 1}, 1, false, false);  // inside the flats
    grid->AddFloor({0, 0}, 1, false, false);
    // Outer ring without buildings: 8 − 2.
    EXPECT_EQ(grid->FishingSpots().size(), 6u);
    // Ground without buildings or the hero cell, then free uncovered plates.
    EXPECT_EQ(grid->EmptyBuildableTiles(0).size(), 6u);
    EXPECT_EQ(grid->EmptyBuildableTiles(1), (std::vector<game::RaftTile*>{grid->GetTile({0, 0}, 1)}));
    EXPECT_EQ(grid->EmptyBuildableTiles().size(), 7u);
    EXPECT_EQ(grid->NearestEdgeTile(grid->CoordToWorld({3, 0})), grid->GetTile({1, 0}));
    // Four edge tiles are 2 m from the centre; the first in map order wins.
    EXPECT_EQ(grid->NearestEdgeTile(grid->CoordToWorld({0, 0})), grid->GetTile({-1, 0}));
    for (int i = 0; i < 50; ++i) {
        game::RaftTile* t = grid->RandomTile();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Layer(), 0);
    }
}

}  // namespace
