// Expedition voyages: refusals, departure, the wall-clock return (also
// across an app restart), seeded loot, relics and survivors, and the
// saves written at departure and return.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VoyageScene.h"
#include "Buildings/DockBuilding.h"
#include "Core/ExpeditionManager.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Data/ExpeditionRegion.h"
#include "Data/ItemDefinition.h"
#include "Data/VehicleInfo.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/UILinks.h"

namespace {

using game::VehicleType;
using test::VoyageOptions;
using test::VoyageScene;

// Runs voyages through the expedition manager in a test scene, from the request to sail to the
// granted rewards. TrySend records a voyage, marks its crew away and empties the dock; once the
// wall clock passes the end time, a check during a stepped frame resolves it, and the result is
// queued for display. Wall clock and frames move separately, so a timed test has to advance the
// clock first and then step frames for the return to happen. Reward tests skip that path and hand
// a built voyage straight to Resolve. The number of people away is the shared measure of crew
// leaving and returning.
int AwayCount(game::GameManager& hub) {
    int n = 0;
    for (const auto& p : hub.Save().people) n += p.away ? 1 : 0;
    return n;
}

// --- Refusals -------------------------------------------------------------

struct RefusalCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold just letters,
    // digits or underscores.
    const char* name;
    VoyageOptions options;
    VehicleType vehicle;
    std::string region;
    bool sendFirst;  // a first voyage occupies the vehicle
    // Compared as a whole string with what BlockReason returns, so a change to the wording or the
    // numbers in the game text has to be made here too.
    std::string reason;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithTheReasonAndChangesNothing) {
    const RefusalCase& c = GetParam();
    VoyageScene s(c.options);
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    const game::ExpeditionRegion& r = s.Region(c.region);
    if (c.sendFirst) {
        ASSERT_TRUE(m.TrySend(r, c.vehicle));
    }
    // Both baselines are taken after the optional first voyage. In the busy case one voyage is
    // already running, and the refused second one must leave that count at one.
    const size_t before = m.Running().size();
    const int away = AwayCount(s.Hub());

    // The reason is an optional, so the test stops here if it is empty instead of dereferencing it
    // below.
    ASSERT_TRUE(m.BlockReason(r, c.vehicle).has_value());
    EXPECT_EQ(*m.BlockReason(r, c.vehicle), c.reason);
    EXPECT_FALSE(m.TrySend(r, c.vehicle));
    EXPECT_EQ(m.Running().size(), before);
    EXPECT_EQ(AwayCount(s.Hub()), away);
}

VoyageOptions NoDocks() {
    VoyageOptions o;
    o.docks = {};
    return o;
}
VoyageOptions People(int n) {
    VoyageOptions o;
    o.people = n;
    return o;
}
VoyageOptions Level(int n) {
    VoyageOptions o;
    o.raftLevel = n;
    return o;
}

// Each case breaks one requirement and leaves the others met, so the reason does not depend on the
// order of the checks. For example, two people are too few for the submarine's crew of three, and
// raft level 2 is below the 6 that coral_isles asks for.
INSTANTIATE_TEST_SUITE_P(
    Voyages, RefusalTest,
    ::testing::Values(
        RefusalCase{"NoDock", NoDocks(), VehicleType::Sailboat, VoyageScene::kRegion, false,
                    "还没有远航帆船（建造对应的码头/船坞）"},
        RefusalCase{"Busy", {}, VehicleType::Sailboat, VoyageScene::kRegion, true, "船只正在远航"},
        RefusalCase{"NoCrew", People(2), VehicleType::Submarine, VoyageScene::kRegion, false,
                    "需要 3 名船员（木筏上幸存者不足）"},
        RefusalCase{"RaftLevel", Level(2), VehicleType::Sailboat, "coral_isles", false, "需要木筏 Lv.6"},
        RefusalCase{"WeakVehicle",
                    [] {
                        VoyageOptions o;
                        // The last region in the configuration is the one kRegion names, so this
                        // change reaches the region the case sails to.
                        o.configure = [](game::GameConfig& c) {
                            c.regions.back()->minVehicle = VehicleType::Submarine;
                        };
                        return o;
                    }(),
                    VehicleType::Sailboat, VoyageScene::kRegion, false, "需要深海潜艇或更好的船"},
        RefusalCase{"Tech",
                    [] {
                        VoyageOptions o;
                        o.configure = [](game::GameConfig& c) {
                            c.regions.back()->requiredFeature = game::TechFeature::RescueOps;
                        };
                        return o;
                    }(),
                    VehicleType::Sailboat, VoyageScene::kRegion, false, "需要相关科技"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// At level 5 the standing harbor is enough to unlock expeditions, and the same level without docks
// stays locked, so the dock alone makes the difference between the last two blocks.
TEST(ExpeditionUnlock, LevelOrHarbor) {
    {
        VoyageScene s(Level(6));
        s.Begin();
        EXPECT_TRUE(s.Exp().Unlocked());
    }
    {
        VoyageScene s(Level(5));  // the harbor stands
        s.Begin();
        EXPECT_TRUE(s.Exp().Unlocked());
    }
    {
        VoyageOptions o = Level(5);
        o.docks = {};
        VoyageScene s(o);
        s.Begin();
        EXPECT_FALSE(s.Exp().Unlocked());
        // The interface asks through this link instead of the manager, and both must give the same
        // answer.
        EXPECT_FALSE(game::UILinks::Ask(game::UILinks::I().expeditionsUnlocked));
    }
}

// --- Departure -------------------------------------------------------------

struct DurationCase {
    VehicleType vehicle;
    // Expected whole seconds between the stored start and end. The sailboat takes the full 180,
    // and the faster vessels cut it to 156 and 128.
    int64_t seconds;
    int crew;
};

class DepartureTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DepartureTest, StoresTheVoyageSendsTheCrewAndSaves) {
    const DurationCase& c = GetParam();
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    // Read before sending; the test clock moves just when it is advanced, so the stored start must
    // match exactly.
    const int64_t now = s.Game().WallClock();
    ASSERT_TRUE(m.TrySend(s.Region(), c.vehicle));

    ASSERT_EQ(m.Running().size(), 1u);
    // A reference into the manager's list, valid as long as no voyage is added or removed.
    const game::ExpeditionSave& e = m.Running()[0];
    EXPECT_EQ(e.regionId, VoyageScene::kRegion);
    EXPECT_EQ(e.vehicle, c.vehicle);
    EXPECT_EQ(e.startUnix, now);
    EXPECT_EQ(e.endUnix, now + c.seconds);
    EXPECT_EQ(static_cast<int>(e.crew.size()), c.crew);
    EXPECT_GE(e.seed, 1);
    EXPECT_FALSE(e.doubled);
    EXPECT_EQ(AwayCount(s.Hub()), c.crew);
    EXPECT_TRUE(m.VehicleBusy(c.vehicle));
    EXPECT_FALSE(m.VehicleReady(c.vehicle));
    // The vessel counts as at sea as soon as TrySend returns, before a frame has moved it.
    EXPECT_TRUE(s.Dock(c.vehicle)->AtSea());
    EXPECT_TRUE(game::BuildingInfoLinks::VehicleBusy(*s.Dock(c.vehicle)));

    const auto toasts = s.Toasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), game::VehicleInfo::Name(c.vehicle) + "起航，前往「测试海域」！");

    // The file already holds the voyage.
    auto file = s.Game().ReadSaveFile();
    // No frame has been stepped and no save requested since TrySend, so the voyage can be in the
    // file just because the departure wrote it. Seed and crew must match because the return after
    // a restart relies on them.
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->expeditions.size(), 1u);
    EXPECT_EQ(file->expeditions[0].seed, e.seed);
    EXPECT_EQ(file->expeditions[0].crew, e.crew);
}

INSTANTIATE_TEST_SUITE_P(Voyages, DepartureTest,
                         ::testing::Values(DurationCase{VehicleType::Sailboat, 180, 2},
                                           DurationCase{VehicleType::Submarine, 156, 3},
                                           DurationCase{VehicleType::GiantShip, 128, 6}));

TEST(ExpeditionDeparture, DifferentVehiclesSailTogether) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    EXPECT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    EXPECT_TRUE(m.TrySend(s.Region(), VehicleType::Submarine));
    EXPECT_EQ(m.Running().size(), 2u);
    // Two for the sailboat plus three for the submarine.
    EXPECT_EQ(AwayCount(s.Hub()), 5);
    // No one sails twice.
    std::vector<int> all = m.Running()[0].crew;
    all.insert(all.end(), m.Running()[1].crew.begin(), m.Running()[1].crew.end());
    std::sort(all.begin(), all.end());
    // After sorting, a person assigned to both crews would appear as two equal neighbours.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// --- Timing ----------------------------------------------------------------

TEST(ExpeditionTiming, RemainingAndProgressFollowTheWallClock) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    ASSERT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    // A copy is enough, since the remaining time and progress follow from the stored times and the
    // clock.
    const game::ExpeditionSave e = m.Running()[0];
    EXPECT_FLOAT_EQ(m.Remaining(e), 180.0f);
    EXPECT_FLOAT_EQ(m.Progress01(e), 0.0f);
    // 45 of 180 seconds leaves 135 and gives a progress of 0.25. The later jump goes far past the
    // end, where the values must stop at 0 and 1.
    s.Game().AdvanceWallClock(45);
    EXPECT_FLOAT_EQ(m.Remaining(e), 135.0f);
    EXPECT_FLOAT_EQ(m.Progress01(e), 0.25f);
    s.Game().AdvanceWallClock(1000);
    EXPECT_FLOAT_EQ(m.Remaining(e), 0.0f);
    EXPECT_FLOAT_EQ(m.Progress01(e), 1.0f);

    game::ExpeditionSave flat;
    // Start equals end, so dividing by the length would divide by zero; such a voyage has to count
    // as complete.
    flat.startUnix = flat.endUnix = s.Game().WallClock() - 1;
    EXPECT_FLOAT_EQ(m.Progress01(flat), 1.0f);
}

TEST(ExpeditionTiming, ReturnsWithinAboutASecondOfTheEnd) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    ASSERT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    // One second short of the end. The 1.5 seconds of frames contain at least one check, which
    // must leave the voyage running, and they do not move the wall clock.
    s.Game().AdvanceWallClock(179);
    s.Game().StepSeconds(1.5f);
    EXPECT_EQ(m.Running().size(), 1u);
    EXPECT_TRUE(s.shown.empty());
    s.Game().AdvanceWallClock(1);
    // Slightly more than the one-second check interval, so a check falls within it wherever the
    // timer stands.
    s.Game().StepSeconds(1.1f);
    EXPECT_TRUE(m.Running().empty());
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(AwayCount(s.Hub()), 0);
}

TEST(ExpeditionTiming, FinishNowReturnsOnTheNextFrame) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    ASSERT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    s.Game().StepSeconds(0.5f);  // the check timer is mid-second
    game::ExpeditionSave copy = m.Running()[0];
    // Without the timer reset the return would wait for the rest of the current second. Setting it
    // to zero makes the very next frame run the check.
    m.FinishNow(copy);
    EXPECT_EQ(m.CheckTimer(), 0.0f);
    s.Game().Step();
    EXPECT_TRUE(m.Running().empty());
    EXPECT_EQ(s.shown.size(), 1u);
}

TEST(ExpeditionTiming, ReturnsAfterARestartAndResolvesEveryDueVoyage) {
    // Carries the save file's content and the clock out of the first scene, which is destroyed at
    // the end of the block as if the app had closed.
    game::SaveData left;
    int64_t clock = 0;
    {
        VoyageScene s;
        s.Begin();
        ASSERT_TRUE(s.Exp().TrySend(s.Region(), VehicleType::Sailboat));
        ASSERT_TRUE(s.Exp().TrySend(s.Region(), VehicleType::GiantShip));
        auto file = s.Game().ReadSaveFile();
        ASSERT_TRUE(file.has_value());
        left = *file;
        clock = s.Game().WallClock();
    }
    // An hour later both voyages, of 180 and 128 seconds, are long over.
    VoyageScene s(VoyageOptions{}, left, clock + 3600);
    // Start loads the scene without beginning play, unlike Begin in the other tests, so the state
    // before play can be checked.
    s.Game().Start();
    s.Game().Step();
    // Before play begins the docks show their vessels away and nothing resolves.
    EXPECT_EQ(s.Exp().Running().size(), 2u);
    EXPECT_TRUE(s.Dock(VehicleType::Sailboat)->AtSea());
    EXPECT_TRUE(s.Dock(VehicleType::GiantShip)->AtSea());
    EXPECT_FALSE(s.Dock(VehicleType::Submarine)->AtSea());
    // Two from the sailboat and six from the giant ship, restored from the save.
    EXPECT_EQ(AwayCount(s.Hub()), 8);

    s.Hub().BeginGame();
    s.Game().Step();
    // One check resolves both due voyages, although their results are shown on separate frames.
    EXPECT_TRUE(s.Exp().Running().empty());
    EXPECT_EQ(s.Hub().Save().expeditionsDone, 2);
    // One result per frame.
    EXPECT_EQ(s.shown.size(), 1u);
    s.Game().Step();
    EXPECT_EQ(s.shown.size(), 2u);
    EXPECT_EQ(AwayCount(s.Hub()), 0);

    auto file = s.Game().ReadSaveFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->expeditions.empty());
    EXPECT_EQ(file->expeditionsDone, 2);
    // Both voyages went to the same region, which must be listed once.
    EXPECT_EQ(file->regionsVisited, std::vector<std::string>{VoyageScene::kRegion});
}

TEST(ExpeditionTiming, ResultWaitsWhileTheGameIsBusy) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    bool fishing = true;
    // The link stands in for an open fishing game and reads the local flag by reference, so the
    // test can end the busy state later.
    game::UILinks::I().fishingActive = [&fishing] { return fishing; };
    ASSERT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    const double wood = s.Hub().Bank().Get(game::ResourceType::Wood);
    s.Game().AdvanceWallClock(200);
    s.Game().StepSeconds(2);
    EXPECT_TRUE(s.shown.empty());
    // Resolving and showing are separate steps: the voyage is finished and its wood is in the
    // bank, while the result waits in the queue. Closing the app at this point would cost the
    // player the message but not the goods.
    EXPECT_EQ(m.PendingResults().size(), 1u);
    EXPECT_GT(s.Hub().Bank().Get(game::ResourceType::Wood), wood);  // granted already
    fishing = false;
    s.Game().Step();
    EXPECT_EQ(s.shown.size(), 1u);
    EXPECT_TRUE(m.PendingResults().empty());
    // The link is shared beyond this test and refers to a local variable, so it must be cleared
    // before that variable goes out of scope.
    game::UILinks::I().fishingActive = nullptr;
}

// --- Rewards ----------------------------------------------------------------

// Resolves one saved voyage in a fresh scene and returns the result.
game::ExpeditionManager::Result ResolveIn(VoyageScene& s, const game::ExpeditionSave& e) {
    s.Begin();
    return s.Exp().Resolve(e);
}

game::ExpeditionSave Voyage(VehicleType v, int seed, bool doubled = false) {
    // Start, end and crew keep their defaults, because the tests pass this voyage straight to
    // Resolve and no clock is involved.
    game::ExpeditionSave e;
    e.regionId = VoyageScene::kRegion;
    e.vehicle = v;
    e.seed = seed;
    e.doubled = doubled;
    return e;
}

TEST(ExpeditionRewards, SameSeedSameOutcome) {
    for (int seed : {7, 12345, 2000000000}) {
        // Two separate scenes with equal starting state, since the first outcome changes the
        // inventory, the people and the relics.
        VoyageScene a, b;
        const auto ra = ResolveIn(a, Voyage(VehicleType::Sailboat, seed));
        const auto rb = ResolveIn(b, Voyage(VehicleType::Sailboat, seed));
        // Must hold before the loop, which indexes both lists with the same counter.
        ASSERT_EQ(ra.items.size(), rb.items.size()) << seed;
        for (size_t i = 0; i < ra.items.size(); ++i) {
            EXPECT_EQ(ra.items[i].item->id, rb.items[i].item->id);
            EXPECT_EQ(ra.items[i].amount, rb.items[i].amount);
        }
        EXPECT_EQ(ra.rescued.size(), rb.rescued.size());
        EXPECT_EQ(ra.relic != nullptr, rb.relic != nullptr);
        // Two empty optionals compare equal, so without this check a missing log on both sides
        // would pass.
        ASSERT_TRUE(ra.log.has_value());
        EXPECT_EQ(ra.log, rb.log);
    }
}

TEST(ExpeditionRewards, DoubledSubmarineScalesResourcesAndItems) {
    VoyageOptions o;
    o.configure = [](game::GameConfig& c) {
        auto& r = *c.regions.back();
        // Chance 1 and equal minimum and maximum leave the draw a single outcome, so the amounts
        // below test the scaling and not the seed. Survivors and relics are switched off for the
        // same reason.
        r.loot = {{c.GetAnyItem("coral_chunk"), 1, 1, 1.0f}, {c.GetAnyItem("pearl"), 5, 5, 1.0f}};
        r.survivors = {0, 0};
        r.relicChance = 0;
    };
    VoyageScene s(o);
    s.Begin();
    game::Inventory& inv = s.Hub().Inventory();
    const game::ItemDefinition* coral = s.Hub().Config().GetAnyItem("coral_chunk");
    const game::ItemDefinition* pearl = s.Hub().Config().GetAnyItem("pearl");
    const int coralBefore = inv.Count(coral);
    const double woodBefore = s.Hub().Bank().Get(game::ResourceType::Wood);

    const auto r = s.Exp().Resolve(Voyage(VehicleType::Submarine, 99, true));
    // 100 × 2.6 = 260, 15 × 2.6 = 39; items 1 × 2.6 → 3, 5 × 2.6 = 13.
    EXPECT_DOUBLE_EQ(r.resources[game::ResourceType::Wood], 260);
    EXPECT_DOUBLE_EQ(r.resources[game::ResourceType::Scrap], 39);
    EXPECT_DOUBLE_EQ(r.resources[game::ResourceType::Food], 0);
    // Measured as a difference so the starting stock does not matter, with a small tolerance for
    // floating-point addition.
    EXPECT_NEAR(s.Hub().Bank().Get(game::ResourceType::Wood) - woodBefore, 260, 1e-6);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].amount, 3);
    EXPECT_EQ(r.items[1].amount, 13);
    EXPECT_EQ(inv.Count(coral) - coralBefore, 3);
    EXPECT_EQ(inv.Count(pearl), 13);
    EXPECT_TRUE(r.doubled);
    EXPECT_TRUE(r.rescued.empty());
}

TEST(ExpeditionRewards, RollsUpToTheLargestIntStayInRange) {
    // An inclusive range ending at INT_MAX, scaled by 2.6: neither the draw
    // nor the scaled amount may overflow.
    VoyageOptions o;
    o.configure = [](game::GameConfig& c) {
        auto& r = *c.regions.back();
        // The range holds eight values. Computing the upper bound plus one as an int would already
        // overflow, and the smallest value times 2.6 is about 5.58 billion, so whichever value is
        // drawn must be capped at 2147483647.
        r.loot = {{c.GetAnyItem("pearl"), 2147483640, 2147483647, 1.0f}};
        r.survivors = {0, 0};
        r.relicChance = 0;
    };
    VoyageScene s(o);
    s.Begin();
    const auto r = s.Exp().Resolve(Voyage(VehicleType::Submarine, 99, true));
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].amount, 2147483647);
}

TEST(ExpeditionRewards, RelicAndSurvivorsAreGrantedAndListed) {
    VoyageOptions o;
    o.configure = [](game::GameConfig& c) {
        auto& r = *c.regions.back();
        // A certain relic and a fixed survivor count make the outcome independent of the seed.
        r.relicChance = 1.0f;
        r.survivors = {2, 2};
    };
    VoyageScene s(o);
    s.Begin();
    const int people = static_cast<int>(s.Hub().Save().people.size());
    int returned = 0;
    // The event outlives this test and the handler writes to a local counter, so it is removed
    // again below.
    const int sub = game::GameEvents::ExpeditionReturned.Add([&](const game::ExpeditionRegion*) { ++returned; });
    const auto r = s.Exp().Resolve(Voyage(VehicleType::GiantShip, 4242));
    // Two from the region and one more for the giant ship.
    ASSERT_EQ(r.rescued.size(), 3u);
    EXPECT_EQ(static_cast<int>(s.Hub().Save().people.size()), people + 3);
    // The rescued people must be registered with the survivor manager as well as listed in the
    // result.
    for (const auto& p : r.rescued) EXPECT_NE(s.Hub().Survivors()->Entry(p.id), nullptr);
    ASSERT_NE(r.relic, nullptr);
    EXPECT_GE(s.Hub().Relics()->Level(r.relic), 1);
    game::GameEvents::ExpeditionReturned.Remove(sub);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(s.Hub().Save().expeditionsDone, 1);
}

TEST(ExpeditionRewards, RemovedRegionReturnsTheCrewAndGrantsNothing) {
    VoyageScene s;
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    ASSERT_TRUE(m.TrySend(s.Region(), VehicleType::Sailboat));
    // The voyage left for a valid region, and its saved id is then changed to one the
    // configuration does not hold, as when a region is dropped between two sessions.
    s.Hub().Save().expeditions[0].regionId = "gone_sea";
    const double wood = s.Hub().Bank().Get(game::ResourceType::Wood);
    s.Game().AdvanceWallClock(500);
    s.Game().StepSeconds(1.2f);
    // A result still appears, with a null region, so code that displays results has to cope with
    // that. The voyage ends and the crew comes home, but it is not counted as done.
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.shown[0].region, nullptr);
    EXPECT_TRUE(s.shown[0].items.empty());
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(game::ResourceType::Wood), wood);
    EXPECT_EQ(s.Hub().Save().expeditionsDone, 0);
    EXPECT_EQ(AwayCount(s.Hub()), 0);
    EXPECT_TRUE(m.Running().empty());
}

}  // namespace
