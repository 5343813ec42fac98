// The building base class: levels and their multipliers, upgrade prices
// and payment, staffing and efficiency, habitability and stats texts.
#include <cmath>
#include <optional>
#include <vector>

#include "RaftFixture.h"
#include "engine/core/Transform.h"

namespace {

using game::BuildingKind;
using game::Specialty;
using game::TechFeature;
using test::RaftFixture;

// A building whose upgrades also take steel plates (as the tower's do).
class PlatedBuilding : public game::Building {
public:
    // Both are static because the factory creates the component with no arguments, so a test can
    // only reach them through the class. They keep their values between tests, and plate must be
    // set before an upgrade asks for its items.
    static inline const game::ItemDefinition* plate = nullptr;
    static inline bool structural = true;
    // Two plates per upgrade at any level, which is why the paid case below expects plates − 2.
    std::vector<game::ItemAmount> UpgradeItems() const override { return {game::ItemAmount(plate, 2)}; }
    bool CanUpgradeStructurally() const override { return structural; }
};

// Opaque survivor handles: the roster's links are the only ones that look at them.
game::Survivor* FakeSurvivor(int i) {
    // Static storage gives each index from 0 to 3 its own lasting address. Nothing may read
    // through the pointer, since no Survivor lives there.
    static char slots[4];
    return reinterpret_cast<game::Survivor*>(&slots[i]);
}

class BuildingTest : public RaftFixture {
protected:
    // The base SetUp has to run first, as the tiles and definitions go into what it creates. The
    // 100 wood set here is the base of the hut prices expected below, such as 361 at level 2.
    void SetUp() override {
        RaftFixture::SetUp();
        Square(1);
        hut = Def("hut");
        hut->cost = {100, 0, 0, 0};
    }
    // Both flags stay false here; the animation test needs them true and calls the grid directly.
    game::Building* Place(game::BuildingDefinition* d, int level = 1, glm::ivec2 cell = {1, 0}) {
        return grid->PlaceBuilding(d, cell, level, false, false);
    }
    game::BuildingDefinition* hut = nullptr;
};

TEST_F(BuildingTest, LevelMultiplierIsSinglePrecision) {
    EXPECT_FLOAT_EQ(game::Building::LevelMulFor(1), 1.0f);
    // Compared exactly, not within a tolerance: the float sum is about 1.60000002, so 2.5 times it
    // is just over 4 and rounds up to 5, where a double 1.6 would give 4. The levels tested fit 1
    // + 0.6 × (level − 1).
    EXPECT_EQ(game::Building::LevelMulFor(2), 1.0f + 0.6f);
    EXPECT_GT(static_cast<double>(game::Building::LevelMulFor(2)), 1.6);  // slightly above
    EXPECT_FLOAT_EQ(game::Building::LevelMulFor(5), 3.4f);
    // An exact-looking 2.5 × 1.6 rounds up to 5.
    EXPECT_EQ(game::Cost(2.5, 0, 0, 0).Scaled(game::Building::LevelMulFor(2)).wood, 5.0);
    game::Building* b = Place(hut, 3);
    EXPECT_FLOAT_EQ(b->LevelMul(), game::Building::LevelMulFor(3));
    EXPECT_FLOAT_EQ(b->VisualScale(), 1.14f);
    EXPECT_NEAR(b->visual->LocalScale().x, 1.14f, 1e-6f);
}

TEST_F(BuildingTest, UpgradePriceStartsFromTheBaseCost) {
    game::Building* b = Place(hut, 2);
    EXPECT_EQ(b->UpgradeCost(), game::Cost(361, 0, 0, 0));  // ceil(100 × 1.9²)
    grid->PlaceBuilding(hut, {-1, 0}, 1, false, false);     // a second hut raises build, not upgrade prices
    EXPECT_EQ(b->UpgradeCost(), game::Cost(361, 0, 0, 0));
    // The definition is read at each call, so a change after placement counts. The multiplier is
    // raised to the current level: 100 × 2² = 400.
    hut->upgradeCostMul = 2.0f;
    EXPECT_EQ(b->UpgradeCost(), game::Cost(400, 0, 0, 0));
}

TEST_F(BuildingTest, HabitabilityGrowsEveryOtherLevel) {
    struct Case {
        int habitability, level, contribution;
    };
    // A positive value gains one for every two levels above the first: 3 at level 5 gives 3 + 2 =
    // 5. Zero and negative values stay as they are, so upgrading neither creates comfort nor
    // worsens a nuisance.
    const Case cases[] = {{3, 1, 3}, {3, 2, 3}, {3, 3, 4}, {3, 4, 4}, {3, 5, 5}, {-2, 1, -2}, {-2, 5, -2}, {0, 5, 0}};
    for (const Case& c : cases) {
        // Rebuilding from the save removes the previous case's hut along with the ground, so the
        // tiles must be laid again before the same cell can be used.
        grid->Build(save);
        Square(1);
        hut->habitability = c.habitability;
        game::Building* b = Place(hut, c.level);
        EXPECT_EQ(b->HabitabilityContribution(), c.contribution) << c.habitability << " @" << c.level;
    }
}

TEST_F(BuildingTest, StatsTexts) {
    hut->description = "一间小屋";
    hut->habitability = 3;
    game::Building* b = Place(hut, 4);
    EXPECT_EQ(b->StatsText(4), "一间小屋\n宜居度 +3");  // the definition's value at every level
    game::BuildingDefinition* tent = Def("tent", BuildingKind::Tent);
    tent->popBonus = 2;
    // The level passed in decides the bonus, not the building's own: this tent stands at level 1,
    // yet the text for level 3 shows 2 grown to 4.
    EXPECT_EQ(Place(tent, 1, {0, 1})->StatsText(3), "人口上限 +4");
    game::BuildingDefinition* fence = Def("fence", BuildingKind::Wall);
    fence->defense = 0.25f;
    fence->habitability = -1;
    EXPECT_EQ(Place(fence, 1, {0, -1})->StatsText(1), "放在木筏外圈可抵挡鲨鱼和海盗的掠夺（防御 25%）\n宜居度 -1");
}

TEST_F(BuildingTest, StaffingAndWorkerFactor) {
    std::optional<float> skill;
    bool working = false;
    auto& links = game::RaftLinks::I();
    // The hooks capture the locals by reference, so each case changes the answers without
    // installing them again. They ignore the survivor argument, which is only a fake handle.
    links.workerWorking = [&](const game::Survivor&) { return working; };
    links.workerEfficiency = [&](const game::Survivor&, Specialty) { return skill; };

    game::Building* free = Place(hut);
    EXPECT_TRUE(free->IsStaffed());
    EXPECT_FLOAT_EQ(free->WorkerFactor(), 1.0f);
    EXPECT_FALSE(free->NeedsWorker());

    game::BuildingDefinition* farm = Def("farm");
    farm->needsWorker = true;
    game::Building* b = Place(farm, 1, {-1, 0});
    struct Case {
        bool assigned, isWorking, automation;
        std::optional<float> skill;
        bool staffed;
        float factor;
    };
    // Automation gives a factor of 0.5 whenever nobody is at work, but counts as staffing only
    // while no worker is assigned. A worker on the job brings the recorded skill, or 1.0 if there
    // is none.
    const Case cases[] = {
        {false, false, false, std::nullopt, false, 0.0f},
        {false, false, true, std::nullopt, true, 0.5f},
        {true, false, true, std::nullopt, false, 0.5f},  // still walking to the job
        {true, false, false, std::nullopt, false, 0.0f},
        {true, true, false, 1.25f, true, 1.25f},
        {true, true, false, std::nullopt, true, 1.0f},  // no saved record
    };
    for (const Case& c : cases) {
        b->SetWorker(c.assigned ? FakeSurvivor(0) : nullptr);
        working = c.isWorking;
        skill = c.skill;
        techs.clear();
        if (c.automation) techs.insert(TechFeature::Automation);
        // The need for a worker follows the assignment alone: automation does not remove it, and
        // an assigned worker still on the way already ends it.
        EXPECT_EQ(b->NeedsWorker(), !c.assigned);
        EXPECT_EQ(b->IsStaffed(), c.staffed) << c.assigned << c.isWorking << c.automation;
        EXPECT_FLOAT_EQ(b->WorkerFactor(), c.factor) << c.assigned << c.isWorking << c.automation;
    }
}

TEST_F(BuildingTest, EfficiencyMultipliesHungerWorkerHabitabilityAndWind) {
    auto& links = game::RaftLinks::I();
    game::Building* b = Place(hut);
    EXPECT_FLOAT_EQ(b->Efficiency(), 1.0f);
    bool hungry = true;
    links.survivorsHungry = [&] { return hungry; };
    links.habitabilityFactor = [] { return 0.8f; };
    EXPECT_FLOAT_EQ(b->Efficiency(), 0.5f * 0.8f);  // buildings without workers go hungry too
    hungry = false;
    game::BuildingDefinition* turbine = Def("wind_turbine", BuildingKind::Support);
    turbine->auraStrength = 0.25f;
    Place(turbine, 1, {1, 1});
    // With hunger gone its 0.5 drops out, and the turbine's 0.25 acts as a factor of 1 + 0.25, so
    // the product is 0.8 × 1.25 = 1.0.
    EXPECT_FLOAT_EQ(b->Efficiency(), 0.8f * 1.25f);
    // A worker-needing building without a worker stands still.
    game::BuildingDefinition* farm = Def("farm");
    farm->needsWorker = true;
    // The worker factor is zero here, and as the factors are multiplied, no other bonus can lift
    // the result.
    EXPECT_FLOAT_EQ(Place(farm, 1, {-1, 0})->Efficiency(), 0.0f);
}

TEST_F(BuildingTest, UpgradePaysAndRises) {
    std::vector<game::AchStat> stats;
    game::RaftLinks::I().addStat = [&](game::AchStat s, double) { stats.push_back(s); };
    bank->Add(game::ResourceType::Wood, 500);
    game::Building* b = Place(hut, 2);
    ASSERT_TRUE(b->TryUpgrade());
    EXPECT_EQ(b->Level(), 3);
    EXPECT_DOUBLE_EQ(bank->Get(game::ResourceType::Wood), 500 - 361);
    // Comparing the whole list also proves that one upgrade reports exactly one stat.
    EXPECT_EQ(stats, std::vector<game::AchStat>{game::AchStat::UpgradesBought});
    // The next price uses the new level as exponent: 100 × 1.9³ is about 685.9, rounded up to 686.
    EXPECT_EQ(b->UpgradeCost().wood, std::ceil(100 * std::pow(static_cast<double>(1.9f), 3.0)));
}

TEST_F(BuildingTest, RefusedUpgradesLeaveItemsAndResourcesUntouched) {
    game::ItemDefinition* steel = Item("steel_plate");
    PlatedBuilding::plate = steel;
    PlatedBuilding::structural = true;
    // The registration must come before the tower is placed, because the factory picks the
    // component type at that moment. The cast below confirms it, since a plain building would not
    // ask for these plates.
    game::BuildingFactory::Register(BuildingKind::Tower, [](engine::GameObject& g) -> game::Building* {
        return g.AddComponent<PlatedBuilding>();
    });
    game::BuildingDefinition* tower = Def("tower", BuildingKind::Tower);
    tower->cost = {100, 0, 0, 0};
    tower->maxLevel = 3;
    game::Building* b = Place(tower, 1);
    ASSERT_NE(dynamic_cast<PlatedBuilding*>(b), nullptr);

    struct Case {
        double wood;
        int plates;
        bool structural;
        bool ok;
        const char* why;
    };
    // The three refusals come first, so they all meet the level 1 price of 100 × 1.9 = 190 wood
    // and two plates. Only the last case raises the level.
    const Case cases[] = {
        {100, 5, true, false, "resources short, items held: no item may go"},
        {500, 1, true, false, "items short, resources held"},
        {500, 5, false, false, "structure forbids it"},
        {500, 5, true, true, "everything paid"},
    };
    for (const Case& c : cases) {
        bank->Add(game::ResourceType::Wood, -bank->Get(game::ResourceType::Wood));
        bank->Add(game::ResourceType::Wood, c.wood);
        // Adding the difference, negative when too many are held, sets the count to exactly the
        // case's number.
        inventory->Add(steel, c.plates - inventory->Count(steel), false);
        PlatedBuilding::structural = c.structural;
        const int level = b->Level();
        EXPECT_EQ(b->TryUpgrade(), c.ok) << c.why;
        if (c.ok) {
            EXPECT_EQ(b->Level(), level + 1);
            EXPECT_DOUBLE_EQ(bank->Get(game::ResourceType::Wood), c.wood - 190);
            EXPECT_EQ(inventory->Count(steel), c.plates - 2);
        } else {
            EXPECT_EQ(b->Level(), level) << c.why;
            EXPECT_DOUBLE_EQ(bank->Get(game::ResourceType::Wood), c.wood) << c.why;
            EXPECT_EQ(inventory->Count(steel), c.plates) << c.why;
        }
    }
    // At the maximum level nothing is paid whatever is held.
    bank->Add(game::ResourceType::Wood, 1e6);
    inventory->Add(steel, 10, false);
    // The paid case left the tower at level 2, so this upgrade reaches the maximum of 3. The
    // amounts are read after it, so that its own price is not mistaken for a payment by the
    // refused call.
    ASSERT_TRUE(b->TryUpgrade());
    EXPECT_TRUE(b->IsMaxLevel());
    const double wood = bank->Get(game::ResourceType::Wood);
    const int plates = inventory->Count(steel);
    EXPECT_FALSE(b->TryUpgrade());
    EXPECT_DOUBLE_EQ(bank->Get(game::ResourceType::Wood), wood);
    EXPECT_EQ(inventory->Count(steel), plates);
}

TEST_F(BuildingTest, WithoutABankNothingIsPaidOrRaised) {
    // Only the link is cleared. An upgrade that finds no bank must refuse, not count as free.
    game::RaftLinks::I().bank = nullptr;
    game::Building* b = Place(hut);
    EXPECT_FALSE(b->TryUpgrade());
    EXPECT_EQ(b->Level(), 1);
}

TEST_F(BuildingTest, BuildAnimationGrowsToTheLevelScale) {
    game::Building* b = grid->PlaceBuilding(hut, {1, 0}, 2, true, true);
    EXPECT_NEAR(b->visual->LocalScale().y, 0.01f, 1e-6f);
    // Sixty steps make one second, by which time the growth must have ended at the level's scale.
    for (int i = 0; i < 60; ++i) game::Tween::AdvanceAll(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_NEAR(b->visual->LocalScale().y, b->VisualScale(), 1e-5f);
}

TEST_F(BuildingTest, WorkPointAndTopInRaftSpace) {
    // Moving the root separates the two spaces: cell (1, 0) lies at x = 2 on the raft, so the work
    // point keeps 2 while the top, a world position, gives 5 + 2 = 7.
    grid->Root()->SetLocalPosition({5, 0, 0});
    game::Building* b = Place(hut, 1, {1, 0});
    EXPECT_NEAR(glm::distance(b->WorkPointRaftLocal(), glm::vec3(2, 0, -0.9f)), 0.0f, 1e-5f);
    b->workPoint = nullptr;  // falls back to 0.7 m behind the building
    EXPECT_NEAR(glm::distance(b->WorkPointRaftLocal(), glm::vec3(2, 0, -0.7f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b->TopPosition(), glm::vec3(7, 2.2f, 0)), 0.0f, 1e-5f);
}

}  // namespace
