// Placement rules for buildings and floor plates, the storey limits, the
// frontier and the prices build mode reads.
#include <string>
#include <vector>

#include "RaftFixture.h"

namespace {

using game::BuildingKind;
using game::TechFeature;
using test::RaftFixture;

class PlacementTest : public RaftFixture {
protected:
    void SetUp() override {
        RaftFixture::SetUp();
        plain = Def("plain");
        ground = Def("ground");
        ground->groundOnly = true;
        edge = Def("edge");
        edge->edgeOnly = true;
        unique = Def("unique");
        unique->unique = true;
        tall = Def("tall", BuildingKind::Tent);
        tall->heightLayers = 2;
        tower = Def("tower", BuildingKind::Tower);
        tower->unique = true;
    }
    // A tower of the given height at (−2, −2); research of every storey.
    void TowerOf(int height) {
        techs = {TechFeature::Layer2, TechFeature::Layer3, TechFeature::Layer4};
        ASSERT_NE(grid->PlaceBuilding(tower, {-2, -2}, height, false, false), nullptr);
    }

    game::BuildingDefinition *plain, *ground, *edge, *unique, *tall, *tower;
};

TEST_F(PlacementTest, BuildingRulesInOrder) {
    Square(2);  // 5 × 5: the ring |x| = 2 or |y| = 2 is the edge
    grid->AddFloor({0, 0}, 1, false, false);
    grid->AddFloor({2, 0}, 1, false, false);
    grid->AddFloor({1, 1}, 1, false, false);
    grid->PlaceBuilding(plain, {-1, 0}, 1, false, false);
    grid->PlaceBuilding(unique, {0, -1}, 1, false, false);
    grid->PlaceBuilding(tall, {-1, -1}, 1, false, false);
    grid->AddFloor({-1, -1}, 1, false, false);  // inside the tall building

    struct Case {
        const game::BuildingDefinition* def;
        glm::ivec2 cell;
        int layer;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {plain, {1, 0}, 0, true, "free ground tile"},
        {plain, {5, 5}, 0, false, "no tile"},
        {plain, {-1, 0}, 0, false, "taken"},
        {plain, {0, 0}, 0, false, "hero cell"},
        {plain, {0, 0}, 1, true, "plate above the hero cell"},
        {plain, {-1, -1}, 1, false, "covered by the tall building below"},
        {plain, {3, 3}, 1, false, "no plate there"},
        {ground, {1, 0}, 0, true, "ground-only on the ground"},
        {ground, {0, 0}, 1, false, "ground-only on a plate"},
        {edge, {2, 0}, 0, true, "edge-only on the ring"},
        {edge, {1, 0}, 0, false, "edge-only inside"},
        {edge, {2, 0}, 1, false, "edge-only on a plate at the ring"},
        {unique, {1, -1}, 0, false, "unique already built"},
        {tall, {1, 1}, 0, false, "no headroom under a plate"},
        {tall, {-2, 1}, 0, true, "headroom free"},
        {tower, {1, 1}, 0, true, "a tower starts one storey tall"},
        {nullptr, {1, 0}, 0, false, "no definition"},
    };
    for (const Case& c : cases) EXPECT_EQ(grid->CanPlaceBuilding(c.def, c.cell, c.layer), c.ok) << c.why;
}

TEST_F(PlacementTest, PlaceBuildingRefusesWhatCannotHoldIt) {
    Square(1);
    EXPECT_EQ(grid->PlaceBuilding(plain, {0, 0}, 1, false, true), nullptr);  // hero cell
    EXPECT_EQ(grid->PlaceBuilding(plain, {4, 0}, 1, false, true), nullptr);  // water
    EXPECT_EQ(grid->PlaceBuilding(nullptr, {1, 0}, 1, false, true), nullptr);
    game::Building* b = grid->PlaceBuilding(plain, {1, 0}, 1, false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(grid->PlaceBuilding(plain, {1, 0}, 1, false, true), nullptr);  // taken
    EXPECT_EQ(grid->BuildingAt({1, 0}, 0), b);
    EXPECT_EQ(b->Tile(), grid->GetTile({1, 0}));
    EXPECT_EQ(&b->transform().Parent()->gameObject(), &grid->GetTile({1, 0})->gameObject());
    // The hero cell's upper storeys are free.
    grid->AddFloor({0, 0}, 1, false, false);
    EXPECT_NE(grid->PlaceBuilding(plain, {0, 0}, 1, false, true, 1), nullptr);
    EXPECT_EQ(grid->CountOf(plain), 2);
    EXPECT_TRUE(grid->HasBuilding("plain"));
    EXPECT_FALSE(grid->HasBuilding("tower"));
}

TEST_F(PlacementTest, MaxFloorLayerFromTowerHeightAndResearch) {
    struct Case {
        int height;  // 0: no tower
        std::vector<TechFeature> techs;
        int maxLayers;
        int want;
    };
    const Case cases[] = {
        {4, {TechFeature::Layer3}, 4, 2},  // each storey's condition stands alone
        {2, {TechFeature::Layer2, TechFeature::Layer3, TechFeature::Layer4}, 4, 0},
        {3, {TechFeature::Layer2}, 4, 1},
        {3, {TechFeature::Layer3}, 4, 0},
        {5, {TechFeature::Layer2, TechFeature::Layer3, TechFeature::Layer4}, 4, 3},
        {5, {TechFeature::Layer2, TechFeature::Layer3, TechFeature::Layer4}, 3, 2},  // capped
        {5, {TechFeature::Layer2}, 4, 1},
        {0, {TechFeature::Layer2, TechFeature::Layer3, TechFeature::Layer4}, 4, 0},
    };
    Square(2);
    for (const Case& c : cases) {
        grid->Build(save);
        Square(2);
        if (c.height > 0) grid->PlaceBuilding(tower, {-2, -2}, c.height, false, false);
        techs.clear();
        techs.insert(c.techs.begin(), c.techs.end());
        config.maxLayers = c.maxLayers;
        EXPECT_EQ(grid->TowerHeight(), c.height);
        EXPECT_EQ(grid->MaxFloorLayer(), c.want) << "height " << c.height << " maxLayers " << c.maxLayers;
    }
    // Without a research manager no storey opens.
    game::RaftLinks::I().hasTech = nullptr;
    EXPECT_EQ(grid->MaxFloorLayer(), 0);
}

TEST_F(PlacementTest, FloorRulesInOrder) {
    Square(2);
    TowerOf(5);
    grid->PlaceBuilding(tall, {2, 2}, 1, false, false);
    EXPECT_TRUE(grid->CanPlaceFloor({1, 1}, 1));   // the first plate of a storey needs no neighbour
    EXPECT_FALSE(grid->CanPlaceFloor({2, 2}, 1));  // inside the tall building
    EXPECT_FALSE(grid->CanPlaceFloor({1, 1}, 0));
    EXPECT_FALSE(grid->CanPlaceFloor({1, 1}, 4));  // above the storey limit
    EXPECT_FALSE(grid->CanPlaceFloor({6, 6}, 1));  // nothing to stand on
    grid->AddFloor({1, 1}, 1, false, false);
    EXPECT_FALSE(grid->CanPlaceFloor({1, 1}, 1));  // already there
    EXPECT_TRUE(grid->CanPlaceFloor({1, 0}, 1));   // touches (1, 1)
    EXPECT_FALSE(grid->CanPlaceFloor({0, 0}, 1));  // diagonal only
    EXPECT_FALSE(grid->CanPlaceFloor({-1, 1}, 1));
    // Storey 2 may rest straight on the ground where storey 1 is empty.
    EXPECT_TRUE(grid->CanPlaceFloor({-1, -1}, 2));
    EXPECT_EQ(grid->SupportLayer({-1, -1}, 2), 0);
    EXPECT_EQ(grid->SupportLayer({1, 1}, 2), 1);
    EXPECT_EQ(grid->SupportLayer({6, 6}, 2), -1);
    // A tall building on a plate covers the storey above it.
    grid->PlaceBuilding(tall, {1, 1}, 1, false, false, 1);
    EXPECT_TRUE(grid->CoveredFromBelow({1, 1}, 2));
    EXPECT_FALSE(grid->CoveredFromBelow({1, 1}, 3));
    EXPECT_FALSE(grid->CoveredFromBelow({2, 2}, 0));
    EXPECT_FALSE(grid->CanPlaceFloor({1, 1}, 2));
}

TEST_F(PlacementTest, TheTowerCountsItsLevelAsHeight) {
    Square(2);
    grid->AddFloor({1, 1}, 2, false, false);
    game::Building* t = grid->PlaceBuilding(tower, {1, 1}, 1, false, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(grid->Tower(), t);
    EXPECT_EQ(grid->TowerHeight(), 1);
    // The place above its top (storey Level) is free at level 1 but not at 2.
    EXPECT_TRUE(grid->CanGrow(t));
    grid->Build(save);
    Square(2);
    grid->AddFloor({1, 1}, 2, false, false);
    t = grid->PlaceBuilding(tower, {1, 1}, 2, false, false);
    EXPECT_FALSE(grid->CanGrow(t));
}

TEST_F(PlacementTest, FloorRequirementTexts) {
    Square(2);
    EXPECT_EQ(grid->FloorRequirementText(1).value_or(""), "需要研究「高层建筑」");
    EXPECT_EQ(grid->FloorRequirementText(2).value_or(""), "需要研究「立体结构」");
    EXPECT_EQ(grid->FloorRequirementText(3).value_or(""), "需要研究「天际塔楼」");
    TowerOf(2);
    EXPECT_EQ(grid->FloorRequirementText(1).value_or(""), "中心塔楼需要达到 3 层高");
    grid->Build(save);
    Square(2);
    TowerOf(3);
    EXPECT_FALSE(grid->FloorRequirementText(1).has_value());
    EXPECT_EQ(grid->FloorRequirementText(2).value_or(""), "中心塔楼需要达到 4 层高");
}

TEST_F(PlacementTest, FrontierScansUpRightDownLeftOnce) {
    grid->AddTile({0, 0}, false, false);
    const std::vector<glm::ivec2> one = grid->Frontier();
    EXPECT_EQ(one, (std::vector<glm::ivec2>{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}));
    grid->AddTile({1, 0}, false, false);
    const std::vector<glm::ivec2> two = grid->Frontier();
    EXPECT_EQ(two, (std::vector<glm::ivec2>{{0, 1}, {0, -1}, {-1, 0}, {1, 1}, {2, 0}, {1, -1}}));
    EXPECT_EQ(grid->FloorFrontier(0), two);
    EXPECT_TRUE(grid->FloorFrontier(1).empty());  // no storey is open
}

TEST_F(PlacementTest, FloorFrontierListsGroundThenPlateCells) {
    Square(1);
    grid->AddTile({-2, -2}, false, false);
    TowerOf(5);
    grid->AddFloor({1, 1}, 1, false, false);
    // Storey 1 already has a plate: only its neighbours qualify.
    EXPECT_EQ(grid->FloorFrontier(1), (std::vector<glm::ivec2>{{0, 1}, {1, 0}}));
    // Storey 2 is empty: every ground cell qualifies, in map order; the
    // plate's cell was already tested as a ground cell.
    const std::vector<glm::ivec2> f2 = grid->FloorFrontier(2);
    EXPECT_EQ(f2.size(), 10u);
    EXPECT_EQ(f2.front(), glm::ivec2(-1, -1));
    EXPECT_EQ(f2.back(), glm::ivec2(-2, -2));
}

TEST_F(PlacementTest, PricesGrowWithCountAndStorey) {
    Square(1);
    plain->cost = {100, 10, 0, 0};
    plain->costGrowth = 1.5f;
    EXPECT_EQ(grid->BuildCost(plain), game::Cost(100, 10, 0, 0));
    grid->PlaceBuilding(plain, {1, 0}, 1, false, false);
    EXPECT_EQ(grid->BuildCost(plain), game::Cost(150, 15, 0, 0));
    grid->PlaceBuilding(plain, {-1, 0}, 1, false, false);
    EXPECT_EQ(grid->BuildCost(plain), game::Cost(225, 23, 0, 0));  // 22.5 rounds up
    // Plates: the next tile × (1 + 0.25 (L − 1)) × floorCostMul, plus L + 1 steel plates.
    const game::Cost tile = grid->NextTileCost();
    EXPECT_EQ(tile, config.TileCost(0, 1));
    EXPECT_EQ(grid->FloorCost(1), tile.Scaled(1.6f));
    EXPECT_EQ(grid->FloorCost(3), tile.Scaled(1.5f * 1.6f));
    EXPECT_TRUE(grid->FloorItems(2).empty());  // no steel plate item defined
    game::ItemDefinition* steel = Item("steel_plate");
    ASSERT_EQ(grid->FloorItems(2).size(), 1u);
    EXPECT_EQ(grid->FloorItems(2)[0].item, steel);
    EXPECT_EQ(grid->FloorItems(2)[0].amount, 3);
}

}  // namespace
