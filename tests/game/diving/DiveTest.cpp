// The dive in the full game scene: its state machine and oxygen clock,
// refusals, collection and the summary, the save at the end and the gates
// the other systems read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Combat/EnemyDirector.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "DiveGame.h"
#include "Diving/DiveController.h"
#include "Diving/DiveZone.h"
#include "Diving/Diver.h"
#include "Diving/Jellyfish.h"
#include "Diving/Seabed.h"
#include "Diving/SeabedLoot.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "UI/UILinks.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

using State = game::DiveController::State;

// False covers two cases: the scene has no hero at all, or the hero is not active in the
// hierarchy. An EXPECT_FALSE on this alone cannot tell them apart.
bool HeroActive(DiveGame& g) {
    game::Hero* hero = g.Scene().FindObjectOfType<game::Hero>(true);
    return hero && hero->gameObject().ActiveInHierarchy();
}

// The checks build on one another in a single game, so their order matters. The full-tank checks
// must come right after StartDive, before a frame can use air, and the cooldown checks must come
// after the dive has ended.
TEST(Dive, FullDiveRunsThroughEveryStateAndSavesAtTheEnd) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    ASSERT_TRUE(d.Unlocked());
    EXPECT_EQ(d.state(), State::Surface);
    EXPECT_FALSE(d.DiverPosition().has_value()) << "no diver on the surface";

    d.StartDive();
    EXPECT_EQ(d.state(), State::Descending);
    EXPECT_FLOAT_EQ(d.Oxygen(), d.OxygenCapacity());
    EXPECT_FLOAT_EQ(d.MaxOxygen(), d.OxygenCapacity());
    EXPECT_GE(d.OxygenCapacity(), 25.0f);
    EXPECT_EQ(g.Hub().Save().dives, 1);
    EXPECT_FALSE(HeroActive(g)) << "the diver takes the hero's place";
    ASSERT_TRUE(d.DiverPosition().has_value());
    ASSERT_NE(d.Zone(), nullptr);
    EXPECT_TRUE(d.Zone()->Visible());
    // 11..15 ordinary pieces (level 2 offers scrap and clams) and 1..3 chests.
    EXPECT_GE(d.Remaining(), 12);
    // The bounds are the sums of the two ranges: 11 pieces plus 1 chest give 12, and 15 pieces
    // plus 3 chests give 18.
    EXPECT_LE(d.Remaining(), 18);
    for (const auto& w : d.Loot()) {
        game::SeabedLoot* piece = w.Get();
        ASSERT_NE(piece, nullptr);
        const glm::vec3 p = piece->transform().Position();
        // The floor is uneven, so the expected height is looked up at the piece's own x and z
        // instead of being a fixed number.
        EXPECT_NEAR(p.y, game::Seabed::Height(p.x, p.z), 1e-3f) << "loot lies on the floor";
        // Only the horizontal distance counts, since the vector is built from x and z. The extra
        // 0.01 beyond 24 absorbs rounding in the length.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 24.01f);
    }

    ASSERT_TRUE(g.DiveDown() || d.Diving());
    // This reading is taken after the descent, so that only the two stepped seconds lie between it
    // and the next one.
    const float before = d.Oxygen();
    g.StepSeconds(2.0f);
    EXPECT_NEAR(d.Oxygen(), before - 2.0f, 0.05f) << "the air clock runs on scaled time";

    // Out of air: the diver ascends and the dive finishes near the surface.
    g.StepSeconds(d.Oxygen() + 0.1f);
    EXPECT_EQ(d.state(), State::Ascending);
    g.StepUntilSurface();
    EXPECT_EQ(d.state(), State::Surface);
    // The comparison is exact because no frame runs between the end of the dive and this check. A
    // further step would already take time off the cooldown.
    EXPECT_FLOAT_EQ(d.Cooldown(), g.Hub().Config().diveCooldown);
    EXPECT_EQ(d.Remaining(), 0) << "the seabed is cleared";
    EXPECT_TRUE(HeroActive(g));
    EXPECT_FALSE(d.Zone()->Visible());
    EXPECT_FALSE(d.DiverPosition().has_value());
    // A dive that reported its end twice would leave the right state behind but fail on these two
    // counts.
    ASSERT_EQ(g.summaries.size(), 1u);
    EXPECT_EQ(g.finishedEvents, 1);
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->dives, 1) << "the end of a dive is a save point";

    // The tank refills only on the surface, over the cooldown.
    g.StepSeconds(10.0f);
    EXPECT_NEAR(d.Cooldown(), g.Hub().Config().diveCooldown - 10.0f, 0.05f);
    // The fraction is the part still to wait, not the part refilled. With a cooldown of 100 s it
    // would be 0.9 after ten seconds.
    EXPECT_NEAR(d.CooldownFraction(), d.Cooldown() / g.Hub().Config().diveCooldown, 1e-5f);
}

// Tests the rule on the surface, where Ascend does nothing, and from the bottom. Ascend during the
// descent is exercised by the busy-dive test below, which calls it straight after StartDive.
TEST(Dive, SurfaceButtonAscendsOnlyFromDescendingOrDiving) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    d.Ascend();
    EXPECT_EQ(d.state(), State::Surface);
    ASSERT_TRUE(g.DiveDown());
    d.Ascend();
    EXPECT_EQ(d.state(), State::Ascending);
    game::Diver* diver = d.GetDiver();
    ASSERT_NE(diver, nullptr);
    // Ascend itself moves the diver's target to y = 1, so this can be checked before any frame has
    // run.
    EXPECT_FLOAT_EQ(diver->Target().y, 1.0f);
    const float o = d.Oxygen();
    g.Step(10);
    EXPECT_FLOAT_EQ(d.Oxygen(), o) << "no air is used on the way up";
    g.StepUntilSurface();
    EXPECT_EQ(d.state(), State::Surface);
}

// One way for a dive to be refused: the raft level and the tank or shark that blocks it, with the
// exact text the player gets.
struct RefusalCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    int level;
    float cooldown;  // forced onto the tank (0: full)
    bool shark;
    const char* reason;
};

class DiveRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Checks both halves of a refusal: CanDive gives the reason, and StartDive, called all the same,
// leaves the state, the dive count and the hero as they were.
TEST_P(DiveRefusal, RefusesWithThePlayersReasonAndChangesNothing) {
    const RefusalCase c = GetParam();
    DiveGame g(c.level);
    game::DiveController& d = g.Dive();
    if (c.cooldown > 0) {
        // A finished dive leaves the full cooldown; step it down to the case.
        ASSERT_TRUE(g.DiveDown());
        d.Ascend();
        g.StepUntilSurface();
        // Each step is the time still to go, held between 0.0001 and 0.05 s. With 2.13 s left and
        // 2.1 wanted the step is 0.03. The lower bound keeps the loop moving when the gap is tiny,
        // and the loop ends at or just below the wanted value.
        while (d.Cooldown() > c.cooldown)
            g.Step(1, std::clamp(d.Cooldown() - c.cooldown, 1e-4f, 0.05f));
        ASSERT_NEAR(d.Cooldown(), c.cooldown, 1e-3f);
    }
    // The shark case has a full tank and an unlocked raft, so neither of those can be what refuses
    // the dive.
    if (c.shark) {
        ASSERT_NE(g.Hub().Enemies()->SpawnShark(), nullptr);
    }
    // Read after the set-up, because the cooldown cases have already made a dive of their own and
    // that one counts.
    const int dives = g.Hub().Save().dives;
    std::string reason;
    EXPECT_FALSE(d.CanDive(reason));
    EXPECT_EQ(reason, c.reason);
    d.StartDive();
    EXPECT_EQ(d.state(), State::Surface);
    EXPECT_EQ(g.Hub().Save().dives, dives);
    EXPECT_TRUE(HeroActive(g));
}

// Both 2.1 and 3.0 s must read as 3, so the seconds are rounded up. The 3.0 case needs a cooldown
// that is not above 3, as a hair more would show 4.
INSTANTIATE_TEST_SUITE_P(
    Dive, DiveRefusal,
    ::testing::Values(RefusalCase{"locked", 1, 0, false, "木筏达到 Lv.2 后解锁潜水"},
                      RefusalCase{"refilling_2_1", 2, 2.1f, false, "氧气瓶充气中…还需 3 秒"},
                      RefusalCase{"refilling_3", 2, 3.0f, false, "氧气瓶充气中…还需 3 秒"},
                      RefusalCase{"shark_full_tank", 2, 0, true, "附近有敌人，先击退它们再下潜！"}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// The same string goes through two refusals and then a success, so the last check shows that
// CanDive empties an old reason instead of leaving it behind.
TEST(Dive, BusyDiveRefusesASecondStartAndRefillClearsTheCooldown) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    d.StartDive();
    std::string reason;
    EXPECT_FALSE(d.CanDive(reason));
    EXPECT_EQ(reason, "正在潜水");
    d.Ascend();
    g.StepUntilSurface();
    EXPECT_FALSE(d.CanDive(reason));
    d.RefillNow();
    EXPECT_TRUE(d.CanDive(reason));
    EXPECT_TRUE(reason.empty());
}

// The override has to reach StartDive as well as Unlocked, so the test goes on to begin a dive
// with the level 1 raft.
TEST(Dive, ForceUnlockedForTestUnlocksALowRaft) {
    DiveGame g(1);
    game::DiveController& d = g.Dive();
    EXPECT_FALSE(d.Unlocked());
    d.ForceUnlockedForTest();
    EXPECT_TRUE(d.Unlocked());
    d.StartDive();
    EXPECT_TRUE(d.Active());
}

// The test never leaves build mode itself. StartDive has to do that, so that the two modes are not
// active together.
TEST(Dive, StartingFromBuildModeLeavesBuildModeFirst) {
    DiveGame g;
    game::BuildController* build = g.Hub().Build();
    ASSERT_NE(build, nullptr);
    build->EnterExpand();
    ASSERT_TRUE(build->Active());
    g.Dive().StartDive();
    EXPECT_FALSE(build->Active());
    EXPECT_TRUE(g.Dive().Active());
}

// The interface, the sea and building each have a dive gate of their own. The test drives one dive
// and checks that all three change together, and that the links' start and refill calls reach the
// controller.
TEST(Dive, GatesOtherSystemsReadFollowTheDive) {
    DiveGame g;
    const game::UILinks& ui = game::UILinks::I();
    const game::SeaLinks& sea = game::SeaLinks::I();
    const game::BuildLinks& build = game::BuildLinks::I();
    ASSERT_TRUE(ui.diveActive && sea.diveActive && build.diveActive);
    EXPECT_TRUE(game::UILinks::Ask(ui.diveUnlocked));
    // Joined with ||, the check fails if even one gate is open. The && further down fails if even
    // one is closed.
    EXPECT_FALSE(ui.diveActive() || sea.diveActive() || build.DiveActive());
    ASSERT_TRUE(ui.startDive);
    ui.startDive();
    EXPECT_TRUE(ui.diveActive() && sea.diveActive() && build.DiveActive());
    g.Dive().Ascend();
    g.StepUntilSurface();
    EXPECT_FALSE(ui.diveActive() || sea.diveActive() || build.DiveActive());
    // StepUntilSurface stops close to the end of the dive, so nearly the whole cooldown is still
    // left.
    EXPECT_GT(ui.diveCooldownFraction(), 0.9f);
    EXPECT_NEAR(ui.diveCooldownSeconds(), g.Dive().Cooldown(), 1e-5f);
    ui.refillDive();
    EXPECT_FLOAT_EQ(g.Dive().Cooldown(), 0.0f);
}

// An open count of 1 stands for a popup on screen. The count is static and not tied to this game,
// so it has to go back to 0, both for the second half of the test and for whatever runs
// afterwards.
TEST(Dive, ModalUIFreezesTheAirClock) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    ASSERT_TRUE(g.DiveDown());
    const float o = d.Oxygen();
    game::UIPopup::SetOpenCount(1);
    g.StepSeconds(3.0f);
    game::UIPopup::SetOpenCount(0);
    EXPECT_FLOAT_EQ(d.Oxygen(), o);
    g.StepSeconds(1.0f);
    // One second with the popup closed must cost at least 0.9 s of air, which shows that the clock
    // starts again by itself.
    EXPECT_LT(d.Oxygen(), o - 0.9f);
}

// A sting costs 4 s but leaves at least 0.5 s: from 4.2 the result is 0.5 and not 0.2, and a
// further sting at 0.5 changes nothing. The dive goes on in both cases.
TEST(Dive, StingTakesFourSecondsButNeverEmptiesTheTank) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    ASSERT_TRUE(g.DiveDown());
    const float o = d.Oxygen();
    d.Sting({0, -20, 0});
    EXPECT_NEAR(d.Oxygen(), o - 4, 1e-4f);
    // Down to 4.2 s of air, then a sting leaves 0.5 s.
    while (d.Oxygen() > 4.2f + 1e-3f) g.Step(1, std::min(1.0f / 60.0f, d.Oxygen() - 4.2f));
    // The loop above cuts its last step to the air left over 4.2, so the tank stops at that level.
    // The tolerance is a little more than one frame of 1/60 s.
    ASSERT_NEAR(d.Oxygen(), 4.2f, 0.02f);
    d.Sting({0, -20, 0});
    EXPECT_FLOAT_EQ(d.Oxygen(), 0.5f);
    d.Sting({0, -20, 0});
    EXPECT_FLOAT_EQ(d.Oxygen(), 0.5f);
    EXPECT_EQ(d.state(), State::Diving);
}

TEST(Dive, TapsBeyondThirtyUnitsSteerToTheDiscEdge) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    ASSERT_TRUE(g.DiveDown());
    d.SteerTo({80, -10, 60});  // 100 units out along (0.8, 0.6)
    // The target keeps the tap's direction but is pulled in to 30 units: 0.8 × 30 = 24 and 0.6 ×
    // 30 = 18.
    const glm::vec3 t = d.GetDiver()->Target();
    EXPECT_NEAR(t.x, 24.0f, 1e-3f);
    EXPECT_NEAR(t.z, 18.0f, 1e-3f);
    // The tapped height of -10 is not used. The target's y is the floor's height at the pulled-in
    // spot plus swimHeight.
    EXPECT_NEAR(t.y, game::Seabed::Height(24, 18) + d.swimHeight, 1e-3f);
    // This point is only 5 units out, so its x and z are kept as they are.
    d.SteerTo({3, -10, -4});
    EXPECT_NEAR(d.GetDiver()->Target().x, 3.0f, 1e-4f);
    EXPECT_NEAR(d.GetDiver()->Target().z, -4.0f, 1e-4f);
}

TEST(Dive, SwimmingToLootCollectsItAndTheSummaryCountsAllIncome) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    ASSERT_TRUE(g.DiveDown());
    const int pieces = d.Remaining();
    // The three resources are summed because it is not known beforehand which of them a piece will
    // pay. Wood stays out, so the changes made to it below do not disturb the sum.
    const double scrapBefore = g.Hub().Bank().Get(game::ResourceType::Scrap) +
                               g.Hub().Bank().Get(game::ResourceType::Food) +
                               g.Hub().Bank().Get(game::ResourceType::Gold);
    // Production income during the dive counts; a loss does not.
    g.Hub().Bank().Add(game::ResourceType::Wood, 7);
    g.Hub().Bank().Add(game::ResourceType::Wood, -3);
    int collected = 0;
    for (int attempt = 0; attempt < 3 && d.Oxygen() > 3; ++attempt) {
        std::optional<glm::vec3> target = d.NearestLoot();
        ASSERT_TRUE(target.has_value());
        d.DebugSwimTo(*target);
        // Gives each swim at most 8 s of frames, and stops early when a piece is collected or the
        // dive leaves the Diving state.
        for (int i = 0; i < 60 * 8 && d.Collected() == collected && d.Diving(); ++i) g.Step();
        g.StepSeconds(0.5f);  // the piece's flight to the diver
        // The count is read from the controller instead of adding one per attempt, since a swim
        // may pick up more than one piece or none.
        if (d.Collected() > collected) collected = d.Collected();
    }
    ASSERT_GT(collected, 0);
    EXPECT_LE(d.Remaining(), pieces - collected);
    const double after = g.Hub().Bank().Get(game::ResourceType::Scrap) +
                         g.Hub().Bank().Get(game::ResourceType::Food) +
                         g.Hub().Bank().Get(game::ResourceType::Gold);
    EXPECT_GT(after, scrapBefore) << "seabed loot pays into the bank";
    d.Ascend();
    g.StepUntilSurface();
    ASSERT_EQ(g.summaries.size(), 1u);
    const DiveGame::Summary& s = g.summaries[0];
    EXPECT_EQ(s.items, collected);
    // Adding 7 and taking 3 must count as 7, not 4. The check is a lower bound, which leaves room
    // for other wood coming in during the dive.
    EXPECT_GE(s.gained.wood, 7.0) << "production income is counted, losses ignored";
    EXPECT_NEAR(s.gained.scrap + s.gained.food + s.gained.gold, after - scrapBefore, 1e-6);
    // After the dive the bank's changes no longer count.
    g.Hub().Bank().Add(game::ResourceType::Wood, 50);
    EXPECT_DOUBLE_EQ(d.Gained().wood, s.gained.wood);
}

// The diver is put back on the jellyfish before each counted frame, so the number of stings
// depends on the sting interval alone and not on how the two move.
TEST(Dive, JellyfishStingsOnlyWhileDivingAndAtMostEveryTwoSeconds) {
    DiveGame g;
    game::DiveController& d = g.Dive();
    d.StartDive();
    ASSERT_EQ(d.state(), State::Descending);
    game::Jellyfish* jelly = g.Scene().FindObjectOfType<game::Jellyfish>(true);
    ASSERT_NE(jelly, nullptr);
    // Put the diver on the jellyfish while it still descends: no sting.
    auto park = [&] {
        game::Diver* diver = d.GetDiver();
        const glm::vec3 j = jelly->transform().Position();
        diver->transform().SetPosition(j);
        // The target is set to the same point, so that the diver does not swim off towards an
        // older one during the frame.
        diver->SetTarget(j);
    };
    const float full = d.Oxygen();
    park();
    g.Step();
    EXPECT_FLOAT_EQ(d.Oxygen(), full) << "no sting while descending";
    // Diving: the first sting comes at once, the next only after 2 s.
    g.Step(2);
    ASSERT_EQ(d.state(), State::Diving);
    float o = d.Oxygen();
    int stings = 0;
    // With the first sting at the start and the second 2 s later, a third would not be due before
    // 4 s, so exactly two fit in these 3 s.
    for (int i = 0; i < 60 * 3; ++i) {  // 3 s parked on the jellyfish
        park();
        g.Step();
        // A sting takes 4 s at once, while the air clock takes about 0.017 s per frame, so a drop
        // of more than 1 marks a sting.
        if (d.Oxygen() < o - 1) ++stings;
        o = d.Oxygen();
    }
    EXPECT_EQ(stings, 2) << "at most one sting every 2 s";
}

// The underwater set is made when the first dive shows it, and kept: the
// start of the game does not wait for its floor and creatures.
TEST(Dive, TheSetIsMadeByTheFirstDiveAndKeptForTheNext) {
    DiveGame g;
    game::DiveZone* zone = g.Scene().FindObjectOfType<game::DiveZone>(true);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->content, nullptr);
    engine::Transform& content = zone->content->transform();
    // Counts the direct children of the content that have exactly this name. Objects nested deeper
    // are not seen.
    auto count = [&content](const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < content.ChildCount(); ++i) n += content.Child(i)->gameObject().Name() == name;
        return n;
    };
    EXPECT_EQ(count("Seabed"), 0);
    EXPECT_EQ(g.Scene().FindObjectOfType<game::Jellyfish>(true), nullptr);
    EXPECT_EQ(zone->LootContainer(), content.Find("Loot")) << "loot has its parent from the start";

    ASSERT_TRUE(g.DiveDown());
    EXPECT_TRUE(zone->Visible());
    EXPECT_EQ(count("Seabed"), 1);
    EXPECT_EQ(count("Jellyfish"), 4);
    EXPECT_EQ(count("FishSchool"), 2);
    g.Dive().Ascend();
    g.StepUntilSurface();
    EXPECT_FALSE(zone->Visible());
    // Without the refill the first dive's cooldown would refuse the second one.
    g.Dive().RefillNow();
    ASSERT_TRUE(g.DiveDown());
    EXPECT_EQ(count("Seabed"), 1) << "the second dive reuses the set";
    EXPECT_EQ(count("Jellyfish"), 4);
}

// The two games differ only in raft level, 2 against 1, and each runs for a second. Only the one
// where diving is unlocked may mark the intro as shown in its save.
TEST(Dive, UnlockAnnouncementIsMadeOnceWhenUnlocked) {
    DiveGame g(2, false);
    g.StepSeconds(1.0f);
    EXPECT_TRUE(g.Hub().Save().diveIntroShown);
    DiveGame locked(1, false);
    locked.StepSeconds(1.0f);
    EXPECT_FALSE(locked.Hub().Save().diveIntroShown);
}

}  // namespace
}  // namespace test
