// The working buildings: producer amounts and rates by level, boost and
// worker; relic bonuses; the one-cycle-per-frame rule; converter inputs
// and shortages; the market's food for gold; research points.
#include <cmath>
#include <string>
#include <vector>

#include "Buildings/ConverterBuilding.h"
#include "Buildings/MarketBuilding.h"
#include "Buildings/ProducerBuilding.h"
#include "Buildings/ResearchBuilding.h"
#include "KindsFixture.h"

namespace {

using game::BuildingKind;
using game::ResourceType;
using test::KindsFixture;

// ceil(amount × the single-precision level multiplier × mul), as the game
// multiplies it out.
double Ceil(double amount, int level, double mul = 1.0) {
    // The multiplier is widened to double before the product, which keeps its single-precision
    // excess. 1.6f lies just above 1.6, so 10 at level 2 gives slightly more than 16 and rounds up
    // to 17.
    return std::ceil(amount * static_cast<double>(game::Building::LevelMulFor(level)) * mul);
}

class ProductionTest : public KindsFixture {
protected:
    // Runs one frame with the cycle just short of its end.
    void FinishCycle(game::ProducerBuilding* b) {
        // The gap of 0.0001 is smaller than one frame's progress: a 10 s cycle gains about 0.0017
        // per 60 Hz frame. One step therefore ends the cycle if the building can work at all.
        b->SetProgress(0.9999f);
        game->Step();
    }
};

// Each row is checked three ways: the amount the building states, the rate it reports, and what
// one finished cycle really adds to the bank. A formula changed in just one of these places shows
// up as a mismatch.
TEST_F(ProductionTest, ProducerAmountsAndRatesByLevelBoostAndWorker) {
    // The rows without a boost rely on a neutral multiplier at the start.
    ASSERT_FLOAT_EQ(Hub().ProductionMultiplier(), 1.0f);
    struct Case {
        double produceAmount;
        int level;
        bool boost;
        float worker;  // < 0: the building needs no worker
        double perCycle;
        const char* why;
    };
    // Boosted cases last: the boost cannot be taken back within a scene.
    const Case cases[] = {
        {3, 2, false, -1, 5, "ceil(3 × 1.6) = 5"},
        {2.5, 2, false, -1, 5, "the single-precision 1.6 lifts 2.5 × 1.6 just above 4"},
        {4, 1, false, -1, 4, "level 1 pays the definition's amount"},
        {4, 3, false, 1.25f, Ceil(4, 3), "a matching specialist speeds the cycle, not the amount"},
        {4, 5, false, 0.7f, Ceil(4, 5), "another specialty slows it"},
        {3, 2, true, -1, 10, "the boost doubles before rounding up: ceil(3 × 1.6 × 2)"},
        {2, 1, true, 1.0f, 4, "boosted level 1"},
    };
    int cell = 0;
    bool boosted = false;
    for (const Case& c : cases) {
        if (c.boost && !boosted) {
            // 600 seconds outlast the few frames this loop runs, so a single start covers the
            // remaining rows.
            Hub().StartBoost(600);
            boosted = true;
        }
        game::BuildingDefinition* d = Def("producer" + std::to_string(cell), BuildingKind::Producer);
        d->produces = ResourceType::Wood;
        d->produceAmount = c.produceAmount;
        d->cycleSeconds = 4;
        d->needsWorker = c.worker >= 0;
        // Rows fill the raft from its top left corner: cells 0 to 4 take y = 2 from x = -2 to 2,
        // and cell 5 wraps to (-2, 1). The 5 × 5 raft has room for 25 rows.
        auto* b = Place<game::ProducerBuilding>(d, {-2 + cell % 5, 2 - cell / 5}, c.level);
        ++cell;
        ASSERT_NE(b, nullptr) << c.why;
        if (c.worker >= 0) b->SetWorker(Worker(c.worker));
        EXPECT_DOUBLE_EQ(b->AmountPerCycle(c.level), c.perCycle) << c.why;

        // Starts as a different resource, so the Wood check below proves that the call wrote the
        // type.
        ResourceType type = ResourceType::Gold;
        double perSecond = 0;
        ASSERT_TRUE(b->TryGetRate(type, perSecond)) << c.why;
        EXPECT_EQ(type, ResourceType::Wood);
        const double efficiency = c.worker >= 0 ? c.worker : 1.0;
        // The worker changes the rate although the amount stays the same. At level 3, ceil(4 ×
        // 2.2) = 9 per 4 s cycle at efficiency 1.25 gives 2.8125 per second.
        EXPECT_NEAR(perSecond, c.perCycle / 4.0 * efficiency, 1e-6) << c.why;

        // The bank keeps the wood of earlier rows, so only the difference is compared.
        const double before = Bank().Get(ResourceType::Wood);
        FinishCycle(b);
        EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood) - before, c.perCycle) << c.why;
        // A building left standing would go on producing into the next row's measurement.
        grid->RemoveBuilding(b);
    }
}

// The planter needs no worker and counts in full: ceil(2 × 1.6) = 4 food per 5 s, or 0.8 per
// second. The staffed mill gives 4 / 5 × 1.25 = 1 wood per second, and a counted idle mill would
// raise that figure.
TEST_F(ProductionTest, TheRaftSumsTheRatesOfStaffedBuildingsOnly) {
    game::BuildingDefinition* planter = Def("planter_t", BuildingKind::Producer);
    planter->produces = ResourceType::Food;
    planter->produceAmount = 2;
    planter->cycleSeconds = 5;
    game::BuildingDefinition* mill = Def("mill_t", BuildingKind::Producer);
    mill->produces = ResourceType::Wood;
    mill->produceAmount = 4;
    mill->cycleSeconds = 5;
    mill->needsWorker = true;
    Place(planter, {1, 0}, 2);
    game::Building* staffed = Place(mill, {1, 1});
    Place(mill, {1, -1});  // no worker, no automation: not counted
    staffed->SetWorker(Worker(1.25f));
    const game::Cost rate = grid->ProductionPerSecond();
    EXPECT_NEAR(rate.food, Ceil(2, 2) / 5.0, 1e-9);
    EXPECT_NEAR(rate.wood, 4 / 5.0 * 1.25, 1e-6);
}

TEST_F(ProductionTest, AnUnstaffedBuildingMakesNoProgressUntilAutomated) {
    game::BuildingDefinition* d = Def("mill_u", BuildingKind::Producer);
    d->produceAmount = 4;
    d->cycleSeconds = 4;
    d->needsWorker = true;
    auto* b = Place<game::ProducerBuilding>(d, {1, 0});
    b->SetProgress(0.2f);
    game->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(b->Progress(), 0.2f);
    // The link reads this set on each call, so the tech takes effect without rebuilding the scene.
    techs.insert(game::TechFeature::Automation);
    game->StepSeconds(1.0f);
    // Half speed: 1 s of a 4 s cycle at efficiency 0.5.
    EXPECT_NEAR(b->Progress(), 0.2f + 0.125f, 0.01f);
}

TEST_F(ProductionTest, RelicBonusesReachFoodTwiceAndGoldOnce) {
    relics->bonus[game::RelicStat::AllProduction] = 0.1f;
    relics->bonus[game::RelicStat::FoodProduction] = 0.2f;
    struct Case {
        BuildingKind kind;
        ResourceType produces;
        double expected;
    };
    // The expected factors are widened from float like the bonuses themselves. 0.1f lies just
    // above 0.1, so 10 × 1.1 passes 11 and rounds up to 12. Food adds both bonuses to 1, and 10 ×
    // 1.3 likewise passes 13 and becomes 14.
    const double all = 1.0 + static_cast<double>(0.1f);
    const double food = all + static_cast<double>(0.2f);
    const Case cases[] = {
        {BuildingKind::Producer, ResourceType::Food, std::ceil(10 * food)},
        {BuildingKind::Producer, ResourceType::Wood, std::ceil(10 * all)},
        {BuildingKind::Market, ResourceType::Gold, std::ceil(10 * all)},
    };
    int i = 0;
    for (const Case& c : cases) {
        game::BuildingDefinition* d = Def("relic" + std::to_string(i), c.kind);
        d->produces = c.produces;
        d->produceAmount = 10;
        // The cast to a producer also has to succeed for the market row, so a market must remain a
        // kind of producer.
        auto* b = Place<game::ProducerBuilding>(d, {1, -1 + i++});
        ASSERT_NE(b, nullptr);
        EXPECT_DOUBLE_EQ(b->AmountPerCycle(1), c.expected) << static_cast<int>(c.produces);
    }
}

TEST_F(ProductionTest, AFrameCompletesOneCycleAtMostAndCarriesTheRest) {
    game::BuildingDefinition* d = Def("fast", BuildingKind::Producer);
    d->produceAmount = 1;
    d->cycleSeconds = 0.01f;  // 1.67 cycles per 60 Hz frame
    auto* b = Place<game::ProducerBuilding>(d, {1, 0});
    b->SetProgress(0);
    // Three frames bring about five cycles of progress, of which three are paid out. The check
    // after it asks for at least one whole cycle still waiting. The definition leaves its product
    // at the default, which is wood.
    game->Step(3);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 3);
    EXPECT_GE(b->Progress(), 1.0f);  // the remainder carries over
}

TEST_F(ProductionTest, ABrokenCycleLengthNeverProducesNorReportsARate) {
    game::BuildingDefinition* d = Def("broken", BuildingKind::Producer);
    d->produceAmount = 5;
    d->cycleSeconds = 0;
    auto* b = Place<game::ProducerBuilding>(d, {1, 0});
    b->SetProgress(0.5f);
    game->Step(5);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 0);
    ResourceType type;
    // Starts at -1 so that the later 0 proves the output is written even when the call returns
    // false.
    double perSecond = -1;
    EXPECT_FALSE(b->TryGetRate(type, perSecond));
    EXPECT_DOUBLE_EQ(perSecond, 0);
    // Dividing by a zero cycle length would give infinity here and spoil the total for the whole
    // raft.
    EXPECT_TRUE(std::isfinite(grid->ProductionPerSecond().wood));
}

class ConverterTest : public ProductionTest {
protected:
    // The base set-up must run first, because Item and Def both write into the hub's
    // configuration.
    void SetUp() override {
        ProductionTest::SetUp();
        steel = Item("steel_plate");
        smelter = Def("smelter_t", BuildingKind::Converter);
        // Costs are listed with wood first and scrap second: 5 wood and 10 scrap at level 1.
        smelter->inputResources = {5, 10, 0, 0};
        smelter->outputItem = steel;
        smelter->cycleSeconds = 10;
        smelter->habitability = -2;
    }
    game::ItemDefinition* steel = nullptr;
    game::BuildingDefinition* smelter = nullptr;
};

TEST_F(ConverterTest, OutputCountByLevelRoundsHalfToEven) {
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0});
    ASSERT_NE(b, nullptr);
    // The counts fit half a piece more per level: 1, 1.5, 2, 2.5, 3. Half to even turns 1.5 into 2
    // and 2.5 into 2 as well, so level 4 gives no more than level 3.
    const int expected[] = {1, 2, 2, 2, 3};
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(b->OutputCount(level), expected[level - 1]) << level;
}

TEST_F(ConverterTest, ACycleTakesTheScaledInputsAndAddsTheOutput) {
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0}, 2);
    // The cost follows the building's own level, here 2: ceil(5 × 1.6f) = 9 wood and ceil(10 ×
    // 1.6f) = 17 scrap. Of the 30 banked, 21 and 13 remain.
    const game::Cost in = b->InputCost();
    EXPECT_DOUBLE_EQ(in.wood, Ceil(5, 2));
    EXPECT_DOUBLE_EQ(in.scrap, Ceil(10, 2));
    Bank().Add({30, 30, 0, 0});
    FinishCycle(b);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 30 - in.wood);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Scrap), 30 - in.scrap);
    EXPECT_EQ(Items().Count(steel), 2);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+" + steel->displayName + "×2"});
    ResourceType type;
    double perSecond = 0;
    // A converter reports no per-second rate, since its product is an item and not a resource.
    EXPECT_FALSE(b->TryGetRate(type, perSecond));
}

TEST_F(ConverterTest, AShortageKeepsItIdleAndWarnsAtOnceThenEverySixSeconds) {
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0});
    Bank().Add({5, 9, 0, 0});  // one scrap short
    b->SetProgress(0.5f);
    game->Step();
    EXPECT_TRUE(b->MissingInputs());
    EXPECT_EQ(Texts(), std::vector<std::string>{"原料不足"});
    // The first warning came with the first frame. After 5.5 s the interval is still running, and
    // the further 0.6 s brings the total to 6.1 s, past the second warning.
    game->StepSeconds(5.5f);
    EXPECT_EQ(floated.size(), 1u);
    game->StepSeconds(0.6f);
    EXPECT_EQ(floated.size(), 2u);
    EXPECT_FLOAT_EQ(b->Progress(), 0.5f);
    // The wood alone would have sufficed, but nothing is taken while another input is short.
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 5);
    EXPECT_EQ(Items().Count(steel), 0);
}

TEST_F(ConverterTest, MissingItemsTakeNoResourcesAndAFailedItemPaymentRefunds) {
    game::ItemDefinition* board = Item("circuit_board");
    smelter->inputItems = {game::ItemAmount(board, 1)};
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0});
    Bank().Add({50, 50, 0, 0});
    // The frame's own input check stops this cycle, so no payment is attempted. The direct Produce
    // call below goes past that check and tests the payment itself.
    FinishCycle(b);
    EXPECT_TRUE(b->MissingInputs());
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 50);
    // A cycle that ends without the items gives the resources back.
    b->Produce();
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 50);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Scrap), 50);
    EXPECT_EQ(Items().Count(steel), 0);
    // With the item on hand the cycle pays everything.
    Items().Add(board, 1, false);
    FinishCycle(b);
    EXPECT_FALSE(b->MissingInputs());
    EXPECT_EQ(Items().Count(board), 0);
    EXPECT_EQ(Items().Count(steel), 1);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 45);
}

TEST_F(ConverterTest, WithoutAnOutputItemItNeverTakesItsInputs) {
    smelter->outputItem = nullptr;
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0});
    // Resources are plentiful, so the missing output is the only thing that can hold the converter
    // back, both in the frame and in the direct call.
    Bank().Add({50, 50, 0, 0});
    FinishCycle(b);
    b->Produce();
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Wood), 50);
    EXPECT_TRUE(floated.empty());
}

TEST_F(ConverterTest, OnAHiddenStoreyItProducesButShowsNoShortage) {
    // A building on layer 1 needs a floor there first. Viewing layer 0 then hides that storey.
    grid->AddFloor({1, 0}, 1, false, false);
    auto* b = Place<game::ConverterBuilding>(smelter, {1, 0}, 1, 1);
    ASSERT_NE(b, nullptr);
    grid->SetViewLayer(0);
    // Longer than the six-second interval, so both the immediate warning and its first repeat
    // would have been recorded.
    game->StepSeconds(7.0f);
    EXPECT_TRUE(b->MissingInputs());
    EXPECT_TRUE(floated.empty());
    Bank().Add({5, 10, 0, 0});
    FinishCycle(b);
    EXPECT_EQ(Items().Count(steel), 1);
}

TEST_F(ProductionTest, AMarketSellsFoodForGoldOnlyWhileFoodLasts) {
    game::BuildingDefinition* d = Def("market_t", BuildingKind::Market);
    d->produces = ResourceType::Gold;
    d->produceAmount = 6;
    d->consumeFood = 10;
    d->cycleSeconds = 8;
    auto* m = Place<game::MarketBuilding>(d, {1, 0}, 2);
    ASSERT_NE(m, nullptr);
    // Both amounts round up on their own: 17 food, because 10 × 1.6f passes 16, and 10 gold from
    // 9.6.
    const double food = Ceil(10, 2);
    const double gold = Ceil(6, 2);
    EXPECT_DOUBLE_EQ(m->FoodPerCycle(2), food);
    EXPECT_DOUBLE_EQ(m->AmountPerCycle(2), gold);

    m->SetProgress(0.5f);
    game->Step(10);
    EXPECT_FLOAT_EQ(m->Progress(), 0.5f);  // no food: idle
    // The 3 spare food show that exactly one cycle's worth was taken.
    Bank().Add(ResourceType::Food, food + 3);
    FinishCycle(m);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Food), 3);
    EXPECT_DOUBLE_EQ(Bank().Get(ResourceType::Gold), gold);

    // The raft counts the gold rate and takes the food use off.
    const game::Cost rate = grid->ProductionPerSecond();
    EXPECT_NEAR(rate.gold, gold / 8.0, 1e-9);
    // The raft subtracts the unrounded use: 10 × 1.6 / 8 = 2 food per second, where the rounded 17
    // would give 2.125. The rate also stands although the 3 food left cannot pay for another
    // cycle.
    EXPECT_NEAR(rate.food, -10 * static_cast<double>(game::Building::LevelMulFor(2)) / 8.0, 1e-9);
}

TEST_F(ProductionTest, ResearchPointsRoundToTenthsAndReachTheTree) {
    game::BuildingDefinition* d = Def("lab_t", BuildingKind::Research);
    d->techPerCycle = 1.25;
    d->cycleSeconds = 6;
    auto* lab = Place<game::ResearchBuilding>(d, {1, 0});
    ASSERT_NE(lab, nullptr);
    // The rounding works in tenths: 1.25 is 12.5 tenths, and the half goes to the even 12. At
    // level 2, 1.25 × 1.6 gives 2.0.
    EXPECT_DOUBLE_EQ(lab->TechPerCycle(1), 1.2);  // 1.25 half to even
    EXPECT_DOUBLE_EQ(lab->TechPerCycle(2), 2.0);
    Hub().StartBoost(600);
    EXPECT_DOUBLE_EQ(lab->TechPerCycle(1), 1.2);  // the boost does not reach research

    game::ResearchManager* research = Hub().Research();
    ASSERT_NE(research, nullptr);
    const double before = research->Points();
    // The boost is running by now, so this also shows that the points paid out stay at 1.2.
    FinishCycle(lab);
    EXPECT_NEAR(research->Points() - before, 1.2, 1e-9);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+<sprite name=\"tech\">1.2"});
    ResourceType type;
    double perSecond = 0;
    EXPECT_FALSE(lab->TryGetRate(type, perSecond));
}

}  // namespace
