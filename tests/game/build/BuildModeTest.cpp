// Build mode: buying tiles and plates, placing buildings, their prices and
// refusals, level-ups, the markers and the input that drives them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildTestScene.h"
#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Data/BuildingDefinition.h"
#include "Player/HookController.h"
#include "Raft/GhostTile.h"
#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace {

using game::BuildController;
using game::Cost;
using Mode = game::BuildController::Mode;
using test::BuildTestScene;

// Checks what build mode charges, refuses, shows and closes. Most tests set the bank and the held
// items, enter expand or place mode and call Execute on a cell; the input tests near the end reach
// the same purchases through taps, touches and keys. Results are read from the bank, the save, the
// raft, the game events and the scene's records of toasts, sounds, punches and mode bar calls.
// Those records also pick up what happens during setup, so tests that compare them exactly clear
// them just before the act.
constexpr const char* kWoodShort = "木材不足！";
constexpr const char* kPlateMissing = "缺少钢板！可在加工建筑生产或远航获得";

// An unknown id is reported by name, yet null is still returned: ASSERT cannot be used in a
// function that returns a value.
const game::BuildingDefinition* Def(BuildTestScene& g, const std::string& id) {
    const game::BuildingDefinition* d = g.Hub().Config().GetBuilding(id);
    EXPECT_NE(d, nullptr) << id;
    return d;
}

// --- Purchases: prices and refusals ---------------------------------------------

struct PurchaseCase {
    // Becomes part of the generated test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Opens the mode (and prepares the raft) once the bank is set.
    std::function<void(BuildTestScene&)> open;
    // Cells count from the middle of the raft, whose start is the 3 × 3 block from -1 to 1 on both
    // axes. The hero's cell is {0, 0}.
    glm::ivec2 cell;
    int layer;
    // The numbers stand for wood, scrap, food and gold, in that order, as in every Cost here.
    Cost bank;
    int plates;  // steel plates held
    bool bought;
    // Left at zero, like platesSpent, for a refused purchase. The test then demands an untouched
    // bank.
    Cost spent;
    int platesSpent;
    const char* toast;  // "" for none
    // The complete list in order, so an extra sound fails the case as well.
    std::vector<std::string> sounds;
};

// An upper storey opens only when the raft allows it, so that is prepared first. The setting used
// here opens storey 1 but not storey 2.
void Expand(BuildTestScene& g, int layer) {
    if (layer > 0) g.AllowStoreys({1, 0}, 3);
    g.Build().EnterExpand(layer);
    // A fatal failure leaves only this helper, and the calling test goes on.
    ASSERT_EQ(g.Build().Current(), Mode::Expand);
}

void Place(BuildTestScene& g, const char* id) {
    g.Build().EnterPlace(Def(g, id));
    ASSERT_EQ(g.Build().Current(), Mode::Place);
}

class PurchaseTest : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(PurchaseTest, PaysExactlyThePriceOrNothing) {
    const PurchaseCase& c = GetParam();
    BuildTestScene g;
    g.SetBank(c.bank);
    g.SetItem("steel_plate", c.plates);
    c.open(g);
    // Opening the mode and preparing the raft may leave records of their own; from here on only
    // the purchase counts.
    g.ClearRecords();
    // Both counts are read after open, since a row may lay a plate there itself.
    const int bought = g.Hub().Save().boughtTiles;
    const int tiles = g.Raft().TileCount();

    EXPECT_EQ(g.Build().Execute(c.cell, c.layer), c.bought);

    const Cost left = g.Hub().Bank().ToCost();
    // All four resources are compared, so a charge taken from the wrong one shows up too.
    EXPECT_EQ(left, Cost(c.bank.wood - c.spent.wood, c.bank.scrap - c.spent.scrap, c.bank.food - c.spent.food,
                         c.bank.gold - c.spent.gold));
    EXPECT_EQ(g.ItemCount("steel_plate"), c.plates - c.platesSpent);
    // An empty text stands for an empty list, not for a list with one empty toast.
    EXPECT_EQ(g.Toasts(), c.toast[0] ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
    EXPECT_EQ(g.SoundRoles(), c.sounds);
    // Counts are compared for refusals only. On success they depend on the kind: a tile or plate
    // raises boughtTiles, a building adds no tile.
    if (!c.bought) {
        EXPECT_EQ(g.Hub().Save().boughtTiles, bought);
        EXPECT_EQ(g.Raft().TileCount(), tiles);
    }
}

// The short rows sit one below the price: 11 wood for a tile of 12, 19 for a plate of 20, 14 for a
// planter of 15, and one steel plate where two are needed. Cells that cannot take the purchase at
// all are refused without toast or sound; only a price that is not met gets an answer.
const PurchaseCase kPurchases[] = {
    {"TileOnFrontier", [](BuildTestScene& g) { Expand(g, 0); }, {2, 0}, 0, {100, 0, 0, 0}, 0, true, {12, 0, 0, 0}, 0,
     "", {"expand"}},
    {"TileOnExistingTile", [](BuildTestScene& g) { Expand(g, 0); }, {1, 0}, 0, {100, 0, 0, 0}, 0, false, {}, 0, "", {}},
    {"TileAwayFromRaft", [](BuildTestScene& g) { Expand(g, 0); }, {5, 5}, 0, {100, 0, 0, 0}, 0, false, {}, 0, "", {}},
    {"TileWoodShort", [](BuildTestScene& g) { Expand(g, 0); }, {2, 0}, 0, {11, 0, 0, 0}, 0, false, {}, 0, kWoodShort,
     {"error"}},
    {"PlateBought", [](BuildTestScene& g) { Expand(g, 1); }, {0, 0}, 1, {100, 0, 0, 0}, 2, true, {20, 0, 0, 0}, 2, "",
     {"build"}},
    {"PlateWithoutSteel", [](BuildTestScene& g) { Expand(g, 1); }, {0, 0}, 1, {100, 0, 0, 0}, 1, false, {}, 0,
     kPlateMissing, {"error"}},
    {"PlateWoodShortSteelHeld", [](BuildTestScene& g) { Expand(g, 1); }, {0, 0}, 1, {19, 0, 0, 0}, 2, false, {}, 0,
     kWoodShort, {"error"}},
    {"PlateWithoutSupport", [](BuildTestScene& g) { Expand(g, 1); }, {5, 5}, 1, {100, 0, 0, 0}, 2, false, {}, 0, "",
     {}},
    {"PlateOnExistingPlate",
     [](BuildTestScene& g) {
         // Here the plate goes down while the mode is already open, so the purchase meets a cell
         // that was free when expanding began.
         Expand(g, 1);
         ASSERT_NE(g.Raft().AddFloor({0, 0}, 1, false, true), nullptr);
     },
     {0, 0}, 1, {100, 0, 0, 0}, 2, false, {}, 0, "", {}},
    {"PlateAboveTheHighestStorey", [](BuildTestScene& g) { Expand(g, 1); }, {0, 0}, 2, {100, 0, 0, 0}, 3, false, {}, 0,
     "", {}},
    {"BuildingPlaced", [](BuildTestScene& g) { Place(g, "planter"); }, {1, 1}, 0, {100, 0, 0, 0}, 0, true,
     {15, 0, 0, 0}, 0, "", {"build"}},
    {"BuildingOnHeroCell", [](BuildTestScene& g) { Place(g, "planter"); }, {0, 0}, 0, {100, 0, 0, 0}, 0, false, {}, 0,
     "", {}},
    {"BuildingOnTakenTile",
     [](BuildTestScene& g) {
         // Here the order is the other way round: the sawmill stands before the mode opens.
         ASSERT_NE(g.Raft().PlaceBuilding(Def(g, "sawmill"), {1, 1}, 1, false, true, 0), nullptr);
         Place(g, "planter");
     },
     {1, 1}, 0, {100, 0, 0, 0}, 0, false, {}, 0, "", {}},
    {"BuildingOffTheRaft", [](BuildTestScene& g) { Place(g, "planter"); }, {4, 4}, 0, {100, 0, 0, 0}, 0, false, {}, 0,
     "", {}},
    {"BuildingItemMissingResourcesHeld", [](BuildTestScene& g) { Place(g, "steel_wall"); }, {1, 1}, 0, {0, 100, 0, 0},
     0, false, {}, 0, kPlateMissing, {"error"}},
    {"BuildingWithItems", [](BuildTestScene& g) { Place(g, "steel_wall"); }, {1, 1}, 0, {0, 100, 0, 0}, 1, true,
     {0, 40, 0, 0}, 1, "", {"wallBuild"}},
    {"BuildingWoodShort", [](BuildTestScene& g) { Place(g, "planter"); }, {1, 1}, 0, {14, 0, 0, 0}, 0, false, {}, 0,
     kWoodShort, {"error"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest, ::testing::ValuesIn(kPurchases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BuildMode, RefusalsPunchTheShortCounterAndMissingItemsDoNot) {
    BuildTestScene g;
    g.SetBank({0, 0, 0, 0});
    g.Build().EnterExpand(0);
    g.ClearRecords();
    g.Build().Execute({2, 0}, 0);
    EXPECT_EQ(g.punches, std::vector<game::ResourceType>{game::ResourceType::Wood});

    // 100 scrap covers the wall's 40, so only the steel plate is missing. It is an item and not a
    // bank resource, so there is no counter to punch.
    g.SetBank({0, 100, 0, 0});
    g.SetItem("steel_plate", 0);
    g.Build().EnterPlace(Def(g, "steel_wall"));
    g.ClearRecords();
    g.Build().Execute({1, 1}, 0);
    EXPECT_TRUE(g.punches.empty());
}

TEST(BuildMode, BoughtTilesDriveTileAndPlatePricesAlike) {
    BuildTestScene g;
    g.AllowStoreys({1, 0}, 3);
    g.SetBank({1000, 0, 0, 0});
    g.SetItem("steel_plate", 10);
    BuildController& b = g.Build();
    // With none, one and two tiles bought, the price before growth runs 12, 16, 20. The growth of
    // 1.03 per bought tile comes on top and the result is rounded up, so the third costs 20 ×
    // 1.0609 = 21.2, that is 22.
    EXPECT_EQ(b.NextTileCost(), Cost(12, 0, 0, 0));
    EXPECT_EQ(b.FloorCost(1), Cost(20, 0, 0, 0));  // ceil(12 × 1.6)

    b.EnterExpand(1);
    ASSERT_TRUE(b.Execute({0, 0}, 1));
    EXPECT_EQ(g.Hub().Save().boughtTiles, 1);
    // A plate raises the next tile exactly as a tile does: ceil(16 × 1.03).
    EXPECT_EQ(b.NextTileCost(), Cost(17, 0, 0, 0));

    b.EnterExpand(0);
    // The difference of two bank readings is the price really charged, which must match the 17
    // quoted above.
    const double before = g.Hub().Bank().Get(game::ResourceType::Wood);
    ASSERT_TRUE(b.Execute({2, 0}, 0));
    EXPECT_EQ(before - g.Hub().Bank().Get(game::ResourceType::Wood), 17);
    // The plate and the tile share one counter, so it now stands at two.
    EXPECT_EQ(g.Hub().Save().boughtTiles, 2);
    // ceil(20 × 1.03²) = 22, and the plate ceil(22 × 1.6) = 36.
    EXPECT_EQ(b.FloorCost(1), Cost(36, 0, 0, 0));
}

// One quoted floor price: the wood and the number of steel plates expected on a storey when the
// first tile costs tileBase.
struct FloorPriceCase {
    double tileBase;
    // Counted from 0 for the ground, so 1 is the first storey made of plates. Texts shown to the
    // player number it one higher.
    int layer;
    double wood;
    int plates;
};

class FloorPriceTest : public ::testing::TestWithParam<FloorPriceCase> {};

// Nothing has been bought in this scene, so the growth per bought tile plays no part and only the
// storey changes the price.
TEST_P(FloorPriceTest, TilePriceScaledByStoreyPlusSteelPlates) {
    const FloorPriceCase c = GetParam();
    test::BuildSceneOptions o;
    o.configure = [c](game::GameConfig& cfg) { cfg.tileBaseCost = c.tileBase; };
    BuildTestScene g(o);
    EXPECT_EQ(g.Build().FloorCost(c.layer).wood, c.wood);
    const std::vector<game::ItemAmount> items = g.Build().FloorItems(c.layer);
    // Fatal on failure, since the first entry is read next.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].item, g.Hub().Config().GetAnyItem("steel_plate"));
    EXPECT_EQ(items[0].amount, c.plates);
}

// The storey factor is 1, 1.25 and 1.5 on top of the 1.6, so storey 3 costs 12 × 1.6 × 1.5 = 28.8,
// rounded up to 29. Steel plates are the storey plus one. The row with 15 makes sure that a
// product a hair above 24 is not rounded up to 25.
INSTANTIATE_TEST_SUITE_P(Storeys, FloorPriceTest,
                         ::testing::Values(FloorPriceCase{12, 1, 20, 2},   // 19.2 up
                                           FloorPriceCase{12, 2, 24, 3},   // × 1.25 × 1.6 = × 2
                                           FloorPriceCase{12, 3, 29, 4},   // 28.8 up
                                           FloorPriceCase{15, 1, 24, 2},   // 15 × 1.6 is 24, not 25
                                           FloorPriceCase{10, 2, 20, 3}));

TEST(BuildMode, FloorItemsAreEmptyWithoutSteelPlates) {
    test::BuildSceneOptions o;
    o.configure = [](game::GameConfig& cfg) {
        // Takes the item out of the configuration, so the lookup finds none. The list must then be
        // empty and not hold an entry without an item.
        std::erase_if(cfg.items, [](const auto& i) { return i->id == "steel_plate"; });
    };
    BuildTestScene g(o);
    EXPECT_TRUE(g.Build().FloorItems(1).empty());
}

TEST(BuildMode, BuildCostGrowsWithEveryBuildingOfTheKind) {
    test::BuildSceneOptions o;
    o.configure = [](game::GameConfig& cfg) {
        // Sets the growth itself, so the expected prices do not hang on the planter's configured
        // value.
        for (auto& d : cfg.buildings)
            if (d->id == "planter") d->costGrowth = 1.25f;
    };
    BuildTestScene g(o);
    g.SetBank({1000, 0, 0, 0});
    // 15 × 1.25 = 18.75 becomes 19, and 15 × 1.5625 = 23.4375 becomes 24.
    const double prices[] = {15, 19, 24};  // 15 × 1.25^n, rounded up
    const glm::ivec2 cells[] = {{1, 1}, {-1, 1}, {1, -1}};
    for (int i = 0; i < 3; ++i) {
        // Placing a planter closes the mode, so it is entered again for each one.
        g.Build().EnterPlace(Def(g, "planter"));
        const double before = g.Hub().Bank().Get(game::ResourceType::Wood);
        ASSERT_TRUE(g.Build().Execute(cells[i], 0));
        EXPECT_EQ(before - g.Hub().Bank().Get(game::ResourceType::Wood), prices[i]) << i;
    }
}

TEST(BuildMode, RaftLevelsUpWhenTheThresholdTileIsBought) {
    BuildTestScene g;
    g.SetBank({10000, 0, 0, 0});
    ASSERT_EQ(g.Raft().TileCount(), 9);
    const int threshold = g.Hub().Config().levels[1].tileThreshold;
    ASSERT_EQ(threshold, 13);
    int levelEvents = 0;
    game::GameEvents::LevelUp.Add([&](int) { ++levelEvents; });
    g.Build().EnterExpand(0);
    // Four cells take the raft from 9 tiles to the threshold of 13. After the third it has 12 and
    // is still at level 1. Each cell touches the starting block, so their order does not matter.
    const glm::ivec2 cells[] = {{2, 0}, {2, 1}, {2, -1}, {-2, 0}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(g.Build().Execute(cells[i], 0)) << i;
        EXPECT_EQ(g.Hub().Save().raftLevel, i < 3 ? 1 : 2) << "after tile " << i + 1;
    }
    EXPECT_EQ(levelEvents, 1);
    // Expand mode stays open after the level-up, markers rebuilt.
    EXPECT_EQ(g.Build().Current(), Mode::Expand);
    // This cell borders only on the bought {2, 0}, so a marker there proves that the set was laid
    // out again after the purchases.
    EXPECT_TRUE(g.Build().HasGhost({3, 0}, 0));
}

TEST(BuildMode, ExpandStaysOpenWithFreshMarkersAndEvents) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    int tileEvents = 0;
    game::GameEvents::TileAdded.Add([&] { ++tileEvents; });
    BuildController& b = g.Build();
    // -1 names no storey and leaves the choice to the controller, which takes the ground here.
    b.EnterExpand(-1);
    EXPECT_EQ(b.ExpandLayer(), 0);
    // Three cells on each of the four sides. The corners touch the raft only diagonally and get no
    // marker.
    EXPECT_EQ(b.Ghosts().size(), 12u);  // the ring around the 3 × 3 start
    EXPECT_TRUE(b.HasGhost({2, 0}, 0));
    g.ClearRecords();
    // Without a storey argument, Execute takes the storey from the marker on that cell.
    ASSERT_TRUE(b.Execute({2, 0}));
    EXPECT_EQ(b.Current(), Mode::Expand);
    EXPECT_FALSE(b.HasGhost({2, 0}, 0));
    EXPECT_TRUE(b.HasGhost({3, 0}, 0));
    EXPECT_EQ(tileEvents, 1);
    EXPECT_EQ(g.modeBarShown, 1);
    ASSERT_EQ(g.floats.size(), 1u);
    EXPECT_EQ(g.floats[0].text, "扩建！");
    EXPECT_TRUE(g.Raft().HasTile({2, 0}));
}

TEST(BuildMode, PlacedBuildingRaisesItsEventAndClosesTheMode) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    const game::BuildingDefinition* placed = nullptr;
    game::GameEvents::BuildingPlaced.Add([&](const game::BuildingDefinition* d) { placed = d; });
    g.Build().EnterPlace(Def(g, "planter"));
    EXPECT_EQ(g.modeBarShown, 1);
    // Every free ground tile but the hero's, raised above the deck.
    EXPECT_EQ(g.Build().Ghosts().size(), 8u);
    EXPECT_FALSE(g.Build().HasGhost({0, 0}, 0));
    ASSERT_TRUE(g.Build().Execute({1, 1}));
    EXPECT_EQ(placed, Def(g, "planter"));
    // A planter closes the mode once it stands, unlike the walls in the next test.
    EXPECT_EQ(g.Build().Current(), Mode::None);
    EXPECT_EQ(g.modeBarHidden, 1);
    EXPECT_NE(g.Raft().BuildingAt({1, 1}, 0), nullptr);
}

TEST(BuildMode, WallPlacingStaysOpenWhileTheNextWallIsAffordable) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    g.Build().EnterPlace(Def(g, "fence"));
    ASSERT_TRUE(g.Build().Execute({1, 1}));
    // The bank still covers another fence, so the mode stays open and only the used cell loses its
    // marker.
    EXPECT_EQ(g.Build().Current(), Mode::Place);
    EXPECT_FALSE(g.Build().HasGhost({1, 1}, 0));
    EXPECT_TRUE(g.Build().HasGhost({-1, 1}, 0));

    g.SetBank({15, 0, 0, 0});  // this wall (15), not the next (19)
    ASSERT_TRUE(g.Build().Execute({-1, 1}));
    EXPECT_EQ(g.Build().Current(), Mode::None);
}

TEST(BuildMode, UniqueBuildingAlreadyStandingIsRefused) {
    BuildTestScene g;
    g.SetBank({1000, 1000, 1000, 1000});
    const game::BuildingDefinition* clinic = Def(g, "clinic");
    // The test makes sense only for a building that may stand once, so a change in the
    // configuration stops it here.
    ASSERT_TRUE(clinic->unique);
    // Put straight on the raft, past price and build mode, so that the refusal below can come only
    // from entering place mode.
    ASSERT_NE(g.Raft().PlaceBuilding(clinic, {1, 1}, 1, false, true, 0), nullptr);
    g.Build().EnterPlace(clinic);
    EXPECT_EQ(g.Build().Current(), Mode::None);
    EXPECT_EQ(g.Toasts(), std::vector<std::string>{"「" + clinic->displayName + "」只能建造一座"});
    EXPECT_EQ(g.SoundRoles(), std::vector<std::string>{"error"});
}

TEST(BuildMode, NoFreePlaceClosesWithItsReason) {
    BuildTestScene g;
    g.SetBank({1000, 0, 0, 0});
    // These are all the tiles around the hero. The hero's own is empty but takes no building, so
    // no place is left.
    for (const glm::ivec2 c : {glm::ivec2{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}})
        ASSERT_NE(g.Raft().PlaceBuilding(Def(g, "sawmill"), c, 1, false, true, 0), nullptr);
    g.Build().EnterPlace(Def(g, "planter"));
    EXPECT_EQ(g.Build().Current(), Mode::None);
    EXPECT_EQ(g.Toasts(), std::vector<std::string>{BuildController::kRaftFull});
    EXPECT_EQ(g.SoundRoles(), std::vector<std::string>{"error"});
    // A mode that finds no place closes by itself and still has to hide the bar.
    EXPECT_EQ(g.modeBarHidden, 1);
}

TEST(BuildMode, ViewedStoreyThatCannotGrowFallsBackToTheGround) {
    BuildTestScene g;
    g.AllowStoreys({1, 0}, 3);  // storey 1 may grow, storey 2 needs a taller tower
    g.Raft().SetViewLayer(2);
    g.ClearRecords();
    // With no storey named, the viewed one is only a wish: if it cannot grow, the ground is used
    // without a toast.
    g.Build().EnterExpand(-1);
    EXPECT_EQ(g.Build().Current(), Mode::Expand);
    EXPECT_EQ(g.Build().ExpandLayer(), 0);
    EXPECT_TRUE(g.Toasts().empty());

    g.Build().Exit(true);
    g.ClearRecords();
    // Named outright, the same storey is refused with its reason, and there is no falling back to
    // the ground.
    g.Build().EnterExpand(2);
    EXPECT_EQ(g.Build().Current(), Mode::None);
    // Storey 2 counts from 0, so the player reads it as the third.
    EXPECT_EQ(g.Toasts(), std::vector<std::string>{"无法搭建第 3 层：中心塔楼需要达到 4 层高"});
    EXPECT_EQ(g.SoundRoles(), std::vector<std::string>{"error"});
}

TEST(BuildMode, ExpandingAnotherStoreyShowsAllStoreys) {
    BuildTestScene g;
    g.AllowStoreys({1, 0}, 3);
    g.Raft().SetViewLayer(2);
    std::vector<int> views;
    game::GameEvents::LayerViewChanged.Add([&](int l) { views.push_back(l); });
    g.Build().EnterExpand(1);
    EXPECT_EQ(g.Build().ExpandLayer(), 1);
    // -1 shows all storeys together. A view left on storey 2 would not include the one being
    // expanded.
    EXPECT_EQ(g.Raft().ViewLayer(), -1);
    EXPECT_EQ(views, std::vector<int>{-1});
    EXPECT_FALSE(g.Build().Ghosts().empty());
}

TEST(BuildMode, DivingOrFishingKeepsExpandClosed) {
    BuildTestScene g;
    // Build mode asks through this shared hook whether a dive is on, so the test needs no diver,
    // only the answer.
    game::BuildLinks::I().diveActive = [] { return true; };
    g.Build().EnterExpand(0);
    EXPECT_FALSE(g.Build().Active());
}

TEST(BuildMode, AutomationFormTakesTheStoreyOfTheMarker) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    g.AllowStoreys({1, 0}, 3);
    ASSERT_NE(g.Raft().AddFloor({0, 0}, 1, false, true), nullptr);
    // Entered after the plate is laid, so the plate gets a marker too.
    g.Build().EnterPlace(Def(g, "planter"));
    // The hero's ground cell takes no building; the plate above it does.
    EXPECT_FALSE(g.Build().HasGhost({0, 0}, 0));
    ASSERT_TRUE(g.Build().HasGhost({0, 0}, 1));
    // No storey has a marker on this cell, so nothing is bought and the mode stays open for the
    // next call.
    EXPECT_FALSE(g.Build().Execute({7, 7}));
    ASSERT_TRUE(g.Build().Execute({0, 0}));
    EXPECT_NE(g.Raft().BuildingAt({0, 0}, 1), nullptr);
    EXPECT_FALSE(g.Build().Execute({0, 0}));  // mode closed
}

// --- Markers --------------------------------------------------------------------------

TEST(BuildMode, MarkersComeFromThePoolAndFollowAffordability) {
    BuildTestScene g;
    // Markers are laid even with an empty bank; they only look unaffordable.
    g.SetBank({0, 0, 0, 0});
    BuildController& b = g.Build();
    b.EnterExpand(0);
    ASSERT_FALSE(b.Ghosts().empty());
    for (const auto& ghost : b.Ghosts()) {
        engine::GameObject* go = ghost.marker.Get();
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->GetComponent<game::GhostTile>()->Affordable());
    }
    g.SetBank({100, 0, 0, 0});
    // The markers take up the new bank within a frame, without the mode being entered again.
    g.Step();
    for (const auto& ghost : b.Ghosts()) EXPECT_TRUE(ghost.marker.Get()->GetComponent<game::GhostTile>()->Affordable());

    // Exit empties the controller's list, so the handles are copied first. They are weak: a
    // destroyed marker would read as null, while a pooled one is still there but inactive.
    std::vector<engine::Weak<engine::GameObject>> markers;
    for (const auto& ghost : b.Ghosts()) markers.push_back(ghost.marker);
    b.Exit(true);
    EXPECT_TRUE(b.Ghosts().empty());
    for (const auto& m : markers) {
        ASSERT_NE(m.Get(), nullptr);  // pooled, not destroyed
        EXPECT_FALSE(m.Get()->ActiveSelf());
    }
}

TEST(BuildMode, NearestGhostFindsTheClosestMarker) {
    BuildTestScene g;
    BuildController& b = g.Build();
    glm::vec3 world;
    // With no markers the call returns false and still writes the result, as the zero vector. The
    // variable is not initialised before.
    EXPECT_FALSE(b.NearestGhost({0, 0, 0}, world));
    EXPECT_EQ(world, glm::vec3(0.0f));
    b.EnterExpand(0);
    // {3, 0} has no marker itself. {2, 0} is one cell away, its neighbours along the edge are
    // farther.
    ASSERT_TRUE(b.NearestGhost(g.CellWorld({3, 0}, 0), world));
    EXPECT_EQ(g.Raft().WorldToCoord(world), glm::ivec2(2, 0));
}

TEST(BuildMode, ModeBarTexts) {
    BuildTestScene g;
    BuildController& b = g.Build();
    EXPECT_EQ(b.ModeLabel(), "");
    b.EnterExpand(0);
    EXPECT_EQ(b.ModeLabel(), "点击发光格子扩建木筏");
    EXPECT_EQ(b.ModeCostText(), "<sprite name=\"wood\">12");
    g.AllowStoreys({1, 0}, 3);
    // With no plates held, the steel part of the cost is shown in the warning colour.
    g.SetItem("steel_plate", 0);
    b.EnterExpand(1);
    EXPECT_EQ(b.ModeLabel(), "点击发光格子搭建第 2 层楼板");
    EXPECT_EQ(b.ModeCostText(), "<sprite name=\"wood\">20  <color=#FF6B5B>钢板×2</color>");
    g.SetBank({100, 0, 0, 0});
    b.EnterPlace(Def(g, "planter"));
    EXPECT_EQ(b.ModeLabel(), "选择位置建造「" + Def(g, "planter")->displayName + "」");
    // The mode bar shows a price only while expanding; in place mode the text stays empty.
    EXPECT_EQ(b.ModeCostText(), "");
}

// --- Input ------------------------------------------------------------------------------

TEST(BuildInput, MouseAndTouchTapsBuyAtTheMarker) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    g.Build().EnterExpand(0);
    g.Step();
    g.TapWorld(g.CellWorld({2, 0}, 0));
    EXPECT_TRUE(g.Raft().HasTile({2, 0}));
    g.Step();
    g.TouchWorld(g.CellWorld({-2, 0}, 0));
    EXPECT_TRUE(g.Raft().HasTile({-2, 0}));
    // A finger held down is one tap, not one per frame.
    g.Step();
    const glm::vec2 at = g.ScreenOf(g.CellWorld({0, 2}, 0));
    // Fed directly and left in place for three frames, as a resting finger would be. The empty
    // feed afterwards lifts it.
    engine::Input::FeedTouches(1, &at);
    g.Step(3);
    engine::Input::FeedTouches(0, nullptr);
    EXPECT_TRUE(g.Raft().HasTile({0, 2}));
    // Mouse tap, touch and held finger make one purchase each. They cost 12 + 17 + 22 = 51 of the
    // 100 wood, so it is not an empty bank that keeps the held finger from buying again.
    EXPECT_EQ(g.Hub().Save().boughtTiles, 3);
}

TEST(BuildInput, TapOverTheUIIsIgnored) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    g.Build().EnterExpand(0);
    g.Step();
    // The same tap buys a tile in the test before, so only this flag makes the difference.
    g.overUI = true;
    g.TapWorld(g.CellWorld({2, 0}, 0));
    EXPECT_FALSE(g.Raft().HasTile({2, 0}));
}

TEST(BuildInput, EscapeLeavesAndTheClosingFrameBlocksTheHooks) {
    BuildTestScene g;
    g.Build().EnterExpand(0);
    g.Step();
    EXPECT_TRUE(g.Hooks().InputBlocked());  // build mode open
    g.PressKey(static_cast<int>(engine::Key::Escape));
    EXPECT_FALSE(g.Build().Active());
    // The frame of closing is remembered and compared with the current one. The hooks therefore
    // stay blocked for the rest of this frame, and the key or tap that closed the mode does
    // nothing else.
    EXPECT_EQ(g.Build().ExitFrame(), engine::Time::FrameCount());
    EXPECT_TRUE(g.Build().ClosedThisFrame());
    EXPECT_TRUE(g.Hooks().InputBlocked());
    EXPECT_EQ(g.modeBarHidden, 1);
    // One frame later the numbers differ and the hooks are free again.
    g.Step();
    EXPECT_FALSE(g.Build().ClosedThisFrame());
    EXPECT_FALSE(g.Hooks().InputBlocked());
}

TEST(BuildInput, RightButtonLeavesPlaceModeOnly) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    g.Build().EnterExpand(0);
    // While expanding, the right button is ignored; the same press further down closes place mode.
    g.PressRight();
    EXPECT_TRUE(g.Build().Active());
    g.Build().EnterPlace(Def(g, "planter"));
    g.PressRight();
    EXPECT_FALSE(g.Build().Active());
}

TEST(BuildInput, TapOnOpenWaterLeavesPlaceModeButNotExpandMode) {
    BuildTestScene g;
    g.SetBank({100, 0, 0, 0});
    // Far off the 3 × 3 raft, so no marker is near. The point is lowered by kPickLift from the
    // height that CellWorld gives.
    const glm::vec3 water = g.CellWorld({0, -5}, 0) - glm::vec3(0, BuildController::kPickLift, 0);

    g.Build().EnterExpand(0);
    g.Step();
    g.TapWorld(water);
    EXPECT_EQ(g.Build().Current(), Mode::Expand);

    g.Build().EnterPlace(Def(g, "planter"));
    g.Step();
    g.TapWorld(water);
    EXPECT_EQ(g.Build().Current(), Mode::None);
    // The tap that closed build mode throws no hook.
    EXPECT_TRUE(g.Build().ClosedThisFrame());
    EXPECT_TRUE(g.Hooks().InputBlocked());
}

TEST(BuildInput, TapOnWaterKeepsPlaceModeWhileAnUpperStoreyAloneIsShown) {
    BuildTestScene g;
    g.AllowStoreys({1, 0}, 3);
    ASSERT_NE(g.Raft().AddFloor({0, 0}, 1, false, true), nullptr);
    // Only storey 1 is shown from here on, which changes what a tap on the water means.
    g.Raft().SetViewLayer(1);
    g.SetBank({100, 0, 0, 0});
    g.Build().EnterPlace(Def(g, "planter"));
    ASSERT_EQ(g.Build().Current(), Mode::Place);
    EXPECT_TRUE(g.Build().HasGhost({0, 0}, 1));
    g.Step();
    // The same tap closes place mode in the test before. Here it must leave it open.
    g.TapWorld(g.CellWorld({0, -5}, 0) - glm::vec3(0, BuildController::kPickLift, 0));
    EXPECT_EQ(g.Build().Current(), Mode::Place);
    // The plate's marker is picked on its own storey.
    g.TapWorld(g.CellWorld({0, 0}, 1));
    EXPECT_NE(g.Raft().BuildingAt({0, 0}, 1), nullptr);
}

}  // namespace
