// A wall clock moved back or forth under the real game scene: no timer runs
// longer than its whole length, and the offline reward is paid once.
#include <gtest/gtest.h>

#include <string>

#include "Core/ExpeditionManager.h"
#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "HeadlessGame.h"
#include "engine/core/Files.h"

namespace {

using test::HeadlessGame;

// Moves the wall clock under a headless game and compares the saved end times with the new time.
// Timers are stored as absolute Unix seconds, so without correction a clock set back would
// lengthen them by the size of the jump. The tests expect a jump during play to shift them along
// with the clock, and a save from the future to be cut to each timer's full length on load. The
// save stamp must not move back, because the offline reward is measured from it.
constexpr int64_t kNow = 1'800'000'000;
// 2,592,000 seconds, far longer than the timers set here, so one left uncorrected misses its limit
// by a wide margin.
constexpr int64_t kMonth = 30 * 24 * 3600;

HeadlessGame::Options At(int64_t unix) {
    HeadlessGame::Options o;
    o.wallClock = unix;
    return o;
}

TEST(HostileClock, SetBackDuringPlayEveryTimerKeepsWhatItHadLeft) {
    HeadlessGame g(At(kNow));
    g.Start();
    g.Step();
    game::GameManager& hub = g.Hub();
    hub.BeginGame();
    hub.StartBoost(300);
    // A reference to the live save, so the checks after the jump read what the game itself
    // changed.
    game::SaveData& s = hub.Save();
    s.luckyEndUnix = kNow + 180;
    s.researching = "metallurgy";
    s.researchEndUnix = kNow + 90;
    game::ExpeditionSave voyage;
    voyage.regionId = "nowhere";
    voyage.startUnix = kNow - 60;
    voyage.endUnix = kNow + 120;
    s.expeditions = {voyage};
    s.adCooldowns = {kNow + 600};
    // Gives the game a step with these timers at the old time, before the clock jumps.
    g.Step();
    g.AdvanceWallClock(-kMonth);
    g.Step();
    const int64_t now = g.WallClock();
    EXPECT_EQ(s.boostEndUnix - now, 300);
    EXPECT_LE(hub.BoostRemaining(), 300.0f);
    EXPECT_EQ(s.luckyEndUnix - now, 180);
    EXPECT_EQ(s.researchEndUnix - now, 90);
    ASSERT_EQ(s.expeditions.size(), 1u);
    EXPECT_EQ(s.expeditions[0].endUnix - now, 120);
    // Both ends of the voyage must move by the same amount: 60 seconds behind and 120 ahead make
    // 180 in total, before and after.
    EXPECT_EQ(s.expeditions[0].endUnix - s.expeditions[0].startUnix, 180);
    EXPECT_EQ(s.adCooldowns[0] - now, 600);
}

TEST(HostileClock, ASaveFromAClockThatRanAheadHoldsNoTimerPastItsLength) {
    game::SaveData s;
    s.tiles = {{0, 0}};
    s.boostEndUnix = kNow + kMonth + 300;
    s.luckyEndUnix = kNow + kMonth + 180;
    // The first cooldown lies a month too far ahead and must be cut; the second is plausible at
    // the new time and must stay.
    s.adCooldowns = {kNow + kMonth + 600, kNow + 60};
    s.researching = "metallurgy";
    s.researchEndUnix = kNow + kMonth + 90;
    game::ExpeditionSave voyage;
    voyage.regionId = "nowhere";
    voyage.startUnix = kNow + kMonth - 60;
    voyage.endUnix = kNow + kMonth + 120;
    s.expeditions = {voyage};
    HeadlessGame g(At(kNow));
    // Written before Start, with a stamp one month ahead of the clock the game will see.
    g.WriteSaveFile(s, kNow + kMonth);
    g.Start();
    g.Step();
    game::GameManager& hub = g.Hub();
    EXPECT_LE(hub.BoostRemaining(), static_cast<float>(game::GameManager::kMaxBoostSeconds));
    EXPECT_LE(hub.Save().luckyEndUnix - kNow, game::GameManager::kMaxLuckySeconds);
    ASSERT_EQ(hub.Save().adCooldowns.size(), 2u);
    EXPECT_LE(hub.Save().adCooldowns[0] - kNow, game::GameManager::kMaxAdCooldownSeconds);
    EXPECT_EQ(hub.Save().adCooldowns[1], kNow + 60) << "a cooldown within its length is left alone";
    ASSERT_NE(hub.Research(), nullptr);
    ASSERT_NE(hub.Research()->Current(), nullptr);
    EXPECT_LE(hub.Research()->Remaining(), hub.Research()->Current()->researchSeconds + 1.0f);
    ASSERT_NE(hub.Expeditions(), nullptr);
    ASSERT_EQ(hub.Save().expeditions.size(), 1u);
    EXPECT_LE(hub.Expeditions()->Remaining(hub.Save().expeditions[0]), 180.0f);
    EXPECT_EQ(hub.Save().expeditions[0].endUnix - hub.Save().expeditions[0].startUnix, 180);
    // Stacked boosts stop at the same length.
    for (int i = 0; i < 50; ++i) hub.StartBoost(300);
    // Fifty boosts of 300 seconds ask for 15,000 in all, so the limit has to apply to the sum and
    // not just to each call.
    EXPECT_LE(hub.BoostRemaining(), static_cast<float>(game::GameManager::kMaxBoostSeconds));
    // Close to the largest float and far outside the range of a 64-bit integer, so the limit must
    // be applied before the value is converted to whole seconds.
    hub.StartBoost(3.0e38f);
    EXPECT_LE(hub.BoostRemaining(), static_cast<float>(game::GameManager::kMaxBoostSeconds));
}

// One run of the game at `unix`: start, play a moment, quit. Returns the
// offline reward it offered.
game::Cost RunAt(HeadlessGame& g, int64_t unix) {
    g.SetWallClock(unix);
    g.Start();
    g.Step();
    // Read before BeginGame, while the reward is still pending.
    const game::Cost offered = g.Hub().PendingOffline();
    g.Hub().BeginGame();
    g.Step();
    g.Quit();
    return offered;
}

TEST(HostileClock, TogglingTheClockPaysTheOfflineRewardOnce) {
    game::SaveData s;
    s.tiles = {{0, 0}};
    s.productionPerSec = game::Cost(1, 0, 0, 0);
    int64_t stamp = 0;
    // Each run is a new process: a fresh scene over the file the last run left.
    std::string file;
    double paid = 0;
    auto runPaid = [&](int64_t unix) {
        double wood = 0;
        // The ASSERT macros return without a value, so they need a void function inside this one
        // that returns a double. The inner scope also destroys the game before the next run
        // starts.
        [&] {
            HeadlessGame g(At(unix));
            if (file.empty())
                g.WriteSaveFile(s, kNow);
            else
                ASSERT_TRUE(engine::Files::WriteAtomic(g.SavePath(), file));
            wood = RunAt(g, unix).wood;
            ASSERT_TRUE(engine::Files::ReadAll(g.SavePath(), file));
            auto saved = g.ReadSaveFile();
            ASSERT_TRUE(saved.has_value());
            stamp = saved->lastSaveUnix;
        }();
        return wood;
    };
    // Forward a month: the reward is paid (capped at the offline maximum).
    paid = runPaid(kNow + kMonth);
    EXPECT_GT(paid, 0);
    // Back, then forward again, three times: nothing more.
    for (int i = 0; i < 3; ++i) {
        // If this run lowered the stamp to kNow, the next one would count a whole month as time
        // away and pay again.
        EXPECT_EQ(runPaid(kNow), 0) << i;
        EXPECT_GE(stamp, kNow + kMonth) << "the stamp never moves back";
        EXPECT_EQ(runPaid(kNow + kMonth + 30), 0) << i;
    }
}

}  // namespace
