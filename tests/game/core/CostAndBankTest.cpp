// Costs, balances, affordability slack, the change event and thieves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Core/Cost.h"
#include "Core/ResourceBank.h"

namespace game {
namespace {

TEST(Cost, IndexerMapsOtherValuesToGold) {
    // The order of the parts is wood, scrap, food, gold.
    Cost c{1, 2, 3, 4};
    EXPECT_EQ(c[ResourceType::Wood], 1);
    EXPECT_EQ(c[ResourceType::Scrap], 2);
    EXPECT_EQ(c[ResourceType::Food], 3);
    EXPECT_EQ(c[ResourceType::Gold], 4);
    EXPECT_EQ(c[static_cast<ResourceType>(9)], 4);
    // Writing goes through the same mapping as reading: the indexer hands back a reference, and an
    // unknown type lands in gold.
    c[static_cast<ResourceType>(-1)] = 7;
    EXPECT_EQ(c.gold, 7);
}

TEST(Cost, ScaledRoundsEachPartUp) {
    struct Case {
        Cost in;
        double k;
        Cost out;
    };
    // 10 × 1.01 is 10.1 and becomes 11; 3 and 1 at half price become 2 and 1, from 1.5 and 0.5;
    // 2.2 doubled is 4.4 and becomes 5. Whole results and zeros stay as they are.
    const Case cases[] = {
        {{10, 0, 0, 0}, 1.01, {11, 0, 0, 0}},
        {{3, 1, 0, 0}, 0.5, {2, 1, 0, 0}},
        {{4, 4, 4, 4}, 1.0, {4, 4, 4, 4}},
        {{7, 0, 2.2, 0}, 2.0, {14, 0, 5, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.Scaled(c.k), c.out);
}

TEST(Cost, ArithmeticAndZero) {
    EXPECT_EQ(Cost(1, 2, 3, 4) + Cost(0.5, 0, 0, 1), Cost(1.5, 2, 3, 5));
    // Unlike Scaled, the plain operator does not round: half of 1 stays 0.5.
    EXPECT_EQ(Cost(1, 2, 3, 4) * 0.5, Cost(0.5, 1, 1.5, 2));
    EXPECT_TRUE(Cost().IsZero());
    // Negative parts leave nothing to pay, so they count as zero.
    EXPECT_TRUE(Cost(-1, -2, 0, 0).IsZero());
    EXPECT_FALSE(Cost(0, 0, 0, 0.1).IsZero());
}

struct Change {
    ResourceType t;
    double amount;
};

class BankTest : public ::testing::Test {
protected:
    void Listen(ResourceBank& bank) {
        // The handler keeps a pointer to the fixture. That holds because each bank is a local of
        // the test body and is gone before the fixture is.
        bank.Changed.Add([this](ResourceType t, double d) { changes.push_back({t, d}); });
    }
    std::vector<Change> changes;
};

TEST_F(BankTest, StartBalancesNeverNegativeOrNonFinite) {
    // Each part is judged by itself: the negative, the NaN and the infinite one become 0, and the
    // 3 is kept.
    ResourceBank bank(-5, std::numeric_limits<double>::quiet_NaN(), 3, std::numeric_limits<double>::infinity());
    EXPECT_EQ(bank.ToCost(), Cost(0, 0, 3, 0));
}

TEST_F(BankTest, WithdrawalStopsAtZeroAndReportsTheActualChange) {
    ResourceBank bank(3, 0, 0, 0);
    Listen(bank);
    // Only 3 are held, so the event carries -3, what really left the bank, and not the -5 asked
    // for.
    bank.Add(ResourceType::Wood, -5);
    EXPECT_EQ(bank.Get(ResourceType::Wood), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].t, ResourceType::Wood);
    EXPECT_EQ(changes[0].amount, -3);
    bank.Add(ResourceType::Wood, -1);  // from 0: still announced, with 0
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].amount, 0);
}

TEST_F(BankTest, ZeroAndNonFiniteAmountsAreIgnored) {
    ResourceBank bank(10, 10, 10, 10);
    Listen(bank);
    for (double bad : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        bank.Add(ResourceType::Gold, bad);
    }
    // The cost form follows the same rule: the infinite scrap part is dropped, and the zeros raise
    // no event.
    bank.Add(Cost(0, std::numeric_limits<double>::infinity(), 0, 0));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(bank.ToCost(), Cost(10, 10, 10, 10));
}

TEST_F(BankTest, AddCostWalksResourcesInOrderSkippingZeros) {
    ResourceBank bank;
    Listen(bank);
    // One event for each part that is not zero, in the fixed order. Scrap is 0 here, so food comes
    // right after wood.
    bank.Add(Cost(1, 0, 3, 4));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].t, ResourceType::Wood);
    EXPECT_EQ(changes[1].t, ResourceType::Food);
    EXPECT_EQ(changes[2].t, ResourceType::Gold);
}

TEST_F(BankTest, SlackLetsRoundingNoisePayWithoutGoingNegative) {
    // The balance is 0.0000005 short of the price, as sums of fractions can be.
    ResourceBank bank(9.9999995, 0, 0, 0);
    Cost price(10, 0, 0, 0);
    EXPECT_TRUE(bank.CanAfford(price));
    EXPECT_TRUE(bank.CanAfford(ResourceType::Wood, 10));
    EXPECT_TRUE(bank.TrySpend(price));
    // Clamped to 0 after paying, not left at -0.0000005.
    EXPECT_EQ(bank.Get(ResourceType::Wood), 0);
    // The slack is tiny: a gap of 0.0000005 passes above, while 0.00001 does not.
    EXPECT_FALSE(bank.CanAfford(ResourceType::Wood, 0.00001));
}

TEST_F(BankTest, RefusedSpendChangesNothing) {
    ResourceBank bank(100, 1, 0, 0);
    Listen(bank);
    // The wood would do but the scrap is short, and still no wood is taken: the whole price is
    // checked before anything is withdrawn.
    EXPECT_FALSE(bank.TrySpend(Cost(50, 2, 0, 0)));
    EXPECT_EQ(bank.ToCost(), Cost(100, 1, 0, 0));
    EXPECT_TRUE(changes.empty());
    // A price that is not a number can never be afforded, even though the other parts are zero.
    EXPECT_FALSE(bank.CanAfford(Cost(0, std::numeric_limits<double>::quiet_NaN(), 0, 0)));
}

TEST_F(BankTest, MissingNamesTheFirstShortResource) {
    // Wood and scrap are both short; the first in resource order is named, not the one with the
    // larger gap.
    EXPECT_EQ(ResourceBank(0, 0, 0, 0).Missing(Cost(5, 50, 0, 0)), ResourceType::Wood);
    EXPECT_EQ(ResourceBank(5, 0, 0, 0).Missing(Cost(5, 50, 0, 0)), ResourceType::Scrap);
    // Holding exactly the price leaves nothing missing.
    EXPECT_EQ(ResourceBank(5, 50, 0, 0).Missing(Cost(5, 50, 0, 0)), std::nullopt);
    EXPECT_EQ(ResourceBank(0, 0, 0, 1).Missing(Cost(0, 0, 0, 2)), ResourceType::Gold);
}

TEST_F(BankTest, StealTakesAPercentWithAFloorButNeverMoreThanHeld) {
    struct Case {
        double gold, percent, min, taken;
    };
    const Case cases[] = {
        {30, 0.1, 5, 5},    // 10% is 3, the minimum is 5
        {3, 0.1, 5, 3},     // never more than held
        {0, 0.1, 5, 0},     // nothing to take
        {200, 0.1, 5, 20},  // floor(200 × 0.1)
        {205, 0.1, 5, 20},  // floor(20.5)
    };
    for (const auto& c : cases) {
        // A new bank for each case, while the fixture's list is shared and has to be cleared by
        // hand.
        ResourceBank bank(0, 0, 0, c.gold);
        changes.clear();
        Listen(bank);
        EXPECT_EQ(bank.Steal(ResourceType::Gold, c.percent, c.min), c.taken) << c.gold;
        EXPECT_EQ(bank.Get(ResourceType::Gold), c.gold - c.taken);
        // A theft that takes nothing stays silent, unlike a withdrawal by Add from an empty
        // balance, which announces 0.
        if (c.taken == 0) {
            EXPECT_TRUE(changes.empty());
        } else {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].amount, -c.taken);
        }
    }
}

TEST_F(BankTest, UnsubscribedListenersHearNothing) {
    ResourceBank bank;
    int calls = 0;
    // Add returns the id that Remove needs. The second deposit comes after the removal, so only
    // one call is counted.
    int id = bank.Changed.Add([&](ResourceType, double) { ++calls; });
    bank.Add(ResourceType::Food, 1);
    bank.Changed.Remove(id);
    bank.Add(ResourceType::Food, 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace game
