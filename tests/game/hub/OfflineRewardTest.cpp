// The offline reward: computed at start-up from the previous run's last
// save, offered when gameplay begins, paid once.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "Core/GameManager.h"
#include "HubTestScene.h"

namespace {

using test::HubSceneOptions;
using test::HubTestScene;

// Each test writes a save file stamped some time before the game's wall clock, starts the hub and
// reads the reward it worked out. The parameterised cases fix the arithmetic: rate × seconds away,
// capped, × efficiency, each part floored. The flow tests follow the pending reward from start-up
// through the offer at BeginGame to the claim. The pending amount is kept apart from a fresh
// computation, since a save in this run moves the stamp that the computation reads.
struct OfflineCase {
    const char* name;
    int64_t awaySeconds;      // wall clock now − lastSaveUnix
    game::Cost ratePerSecond;  // saved productionPerSec
    game::Cost expected;
};

std::ostream& operator<<(std::ostream& os, const OfflineCase& c) { return os << c.name; }

class HubOffline : public ::testing::TestWithParam<OfflineCase> {};

// offlineMaxSeconds 7200, offlineEfficiency 0.5.
TEST_P(HubOffline, RewardForTheTimeAway) {
    const OfflineCase& c = GetParam();
    HubTestScene g(HubSceneOptions{.configure = [](game::GameConfig& cfg) {
        // Set here rather than taken from the game's data, so the expected amounts below survive a
        // change of balance.
        cfg.offlineMaxSeconds = 7200;
        cfg.offlineEfficiency = 0.5f;
    }});
    game::SaveData saved;
    saved.productionPerSec = c.ratePerSecond;
    // A negative time away puts the stamp in the future, as after the clock was set back.
    g.WriteSaveFile(saved, g.WallClock() - c.awaySeconds);
    g.Step();
    EXPECT_EQ(g.Hub().PendingOffline(), c.expected);
    EXPECT_EQ(g.Hub().ComputeOffline(), c.expected) << "the same until this run saves";
}

// Pay starts at 60 seconds: 60 × 1.5 × 0.5 gives 45 scrap, while 59 seconds give nothing. Three
// hours are cut to 7200 seconds. Flooring is per part: 61 × 0.03 × 0.5 is 0.915 and pays 0, 61 ×
// 0.07 × 0.5 is 2.135 and pays 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, HubOffline,
    ::testing::Values(
        OfflineCase{"Away59s", 59, {2, 2, 2, 2}, {}},
        OfflineCase{"Away60s", 60, {2, 1.5, 0.1, 1}, {60, 45, 3, 30}},
        OfflineCase{"Away2h", 7200, {1, 0.25, 0.5, 0.01}, {3600, 900, 1800, 36}},
        OfflineCase{"Away3hPaysLike2h", 3 * 3600, {1, 0.25, 0.5, 0.01}, {3600, 900, 1800, 36}},
        OfflineCase{"NegativeFoodRatePaysNoFood", 3600, {1, 0, -3, 0}, {1800, 0, 0, 0}},
        OfflineCase{"ClockMovedBackwards", -5000, {1, 1, 1, 1}, {}},
        OfflineCase{"PartsAreFloored", 61, {0.03, 0.07, 0, 0}, {0, 2, 0, 0}}),
    [](const ::testing::TestParamInfo<OfflineCase>& p) { return std::string(p.param.name); });

TEST(HubOfflineFlow, NeverSavedPaysNothing) {
    HubTestScene g;
    g.Step();
    g.Hub().Save().productionPerSec = {5, 5, 5, 5};
    // A stamp of zero means never saved; taken as a time, it would count as a huge absence and pay
    // the full cap.
    g.Hub().Save().lastSaveUnix = 0;
    EXPECT_TRUE(g.Hub().ComputeOffline().IsZero());
}

TEST(HubOfflineFlow, OfferedWhenGameplayBeginsAndPaidOnce) {
    HubTestScene g;
    game::SaveData saved;
    saved.resources = {10, 0, 0, 0};
    saved.productionPerSec = {1, 0, 0, 0};
    g.WriteSaveFile(saved, g.WallClock() - 600);
    g.Step();
    game::GameManager& hub = g.Hub();
    const double reward = hub.PendingOffline().wood;
    ASSERT_GT(reward, 0);
    EXPECT_EQ(g.UI()->calls, std::vector<std::string>{"Title"}) << "not offered on the title";

    hub.BeginGame();
    ASSERT_EQ(g.UI()->calls, (std::vector<std::string>{"Title", "Offline"}));
    EXPECT_EQ(g.UI()->offlineReward, hub.PendingOffline());
    // Claims through the callback the interface was given, with a multiplier of 3 on top of the 10
    // wood already saved.
    g.UI()->offlineClaim(3);
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Wood), 10 + 3 * reward);
    // The callback can still be called after the claim, so the hub itself has to refuse the second
    // payment.
    g.UI()->offlineClaim(1);
    EXPECT_FALSE(hub.ClaimOffline(1)) << "paid at most once";
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Wood), 10 + 3 * reward);
}

TEST(HubOfflineFlow, BadMultipliersPayNothing) {
    HubTestScene g;
    game::SaveData saved;
    saved.productionPerSec = {1, 0, 0, 0};
    g.WriteSaveFile(saved, g.WallClock() - 600);
    g.Step();
    game::GameManager& hub = g.Hub();
    const double before = hub.Bank().Get(game::ResourceType::Wood);
    // NaN fails every ordered comparison and infinity passes a plain test for above zero, so each
    // needs its own case beside zero and the negative.
    for (float mul : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(hub.ClaimOffline(mul)) << mul;
    EXPECT_DOUBLE_EQ(hub.Bank().Get(game::ResourceType::Wood), before);
    EXPECT_TRUE(hub.ClaimOffline(1)) << "a refused claim does not use up the reward";
}

TEST(HubOfflineFlow, ComputedBeforeThisRunsFirstSave) {
    HubTestScene g;
    game::SaveData saved;
    saved.productionPerSec = {1, 0, 0, 0};
    g.WriteSaveFile(saved, g.WallClock() - 600);
    g.Step();
    g.Hub().BeginGame();
    g.Hub().SaveNow();  // stamps lastSaveUnix = now
    EXPECT_GT(g.Hub().PendingOffline().wood, 0) << "kept from start-up";
    // The new stamp equals the current time, so a fresh computation sees no time away, while the
    // pending reward is untouched.
    EXPECT_TRUE(g.Hub().ComputeOffline().IsZero());
}

}  // namespace
