// The enemy director: when enemies come, the music, target searches and
// the first-time announcements.

#include <gtest/gtest.h>

#include "CombatScene.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Combat/PirateShip.h"
#include "Combat/Shark.h"
#include "Core/GameManager.h"
#include "Core/WeatherDirector.h"
#include "Floating/SeaLinks.h"
#include "Raft/RaftGrid.h"
#include "UI/UIPopup.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

// One row of the gate table. play and step go to Begin, the four flags each stand for one thing
// that can hold the shark back, and expectShark is the outcome just after the first delay of 70 s.
// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores.
struct GateCase {
    const char* name;
    bool play;
    int step;
    bool dive, story, fishing, paused;
    bool expectShark;
};

class SpawnGate : public ::testing::TestWithParam<GateCase> {};

// Checks both sides of the 70 s delay: no row may have a shark after 69 s, and after 70.5 s just
// the rows with expectShark have one.
TEST_P(SpawnGate, FirstSharkOnlyWhenEverythingAllows) {
    const GateCase c = GetParam();
    CombatScene s;
    s.Begin(c.play, c.step);
    game::SeaLinks& sea = game::SeaLinks::I();
    // The three links capture c by reference and are asked while the scene steps. c is declared
    // before the scene, so it is destroyed after it.
    sea.diveActive = [&] { return c.dive; };
    sea.storyPlaying = [&] { return c.story; };
    sea.fishingBusy = [&] { return c.fishing; };
    s.Director()->SetPaused(c.paused);
    s.StepSeconds(69.0f, 0.1f);
    EXPECT_EQ(s.Sharks(), 0) << "never before the first delay";
    s.StepSeconds(1.5f, 0.1f);
    EXPECT_EQ(s.Sharks(), c.expectShark ? 1 : 0);
}

// Each blocked row differs from the "open" row in exactly one field, so a failure points at the
// one condition that no longer holds the shark back. Keep this when adding a row.
INSTANTIATE_TEST_SUITE_P(Director, SpawnGate,
                         ::testing::Values(GateCase{"open", true, 5, false, false, false, false, true},
                                           GateCase{"later_step", true, 6, false, false, false, false, true},
                                           GateCase{"not_started", false, 5, false, false, false, false, false},
                                           GateCase{"tutorial_step4", true, 4, false, false, false, false, false},
                                           GateCase{"diving", true, 5, true, false, false, false, false},
                                           GateCase{"cutscene", true, 5, false, true, false, false, false},
                                           GateCase{"fishing", true, 5, false, false, true, false, false},
                                           GateCase{"paused", true, 5, false, false, false, true, false}),
                         [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// At tutorial step 4 the countdown is frozen, not merely hidden: 200 s pass and the full 70 s are
// still to run. Otherwise a shark would strike the moment the player reached step 5.
TEST(Director, TimersStandStillWhileBlockedAndResume) {
    CombatScene s;
    s.Begin(true, 4);
    s.StepSeconds(200.0f, 0.25f);
    EXPECT_EQ(s.Sharks(), 0);
    EXPECT_FLOAT_EQ(s.Director()->SharkTimer(), 70.0f);
    // From step 5 the first shark comes 70 s of play later.
    s.Hub().Save().tutorialStep = 5;
    // Leaves about half a second on the timer, which the next second then uses up.
    s.StepSeconds(69.5f, 0.25f);
    EXPECT_EQ(s.Sharks(), 0);
    s.StepSeconds(1.0f, 0.25f);
    EXPECT_EQ(s.Sharks(), 1);
    const glm::vec2 iv = s.Hub().LevelData().sharkInterval;
    // The timer was refilled from this interval when the shark came, and part of the last second
    // has run off since. The lower bound is therefore loosened by 1 s, while the upper one stays
    // as it is.
    EXPECT_GE(s.Director()->SharkTimer(), iv.x - 1.0f);
    EXPECT_LE(s.Director()->SharkTimer(), iv.y);
}

// A popup works differently from the gates above: the timer runs on and just the arrival waits.
// After 80 s it stands near 70 − 80 = −10, so the shark comes as soon as the count reaches 0.
TEST(Director, DueSharkWaitsForTheLastPopupToClose) {
    CombatScene s;
    s.Begin();
    game::UIPopup::SetOpenCount(2);
    s.StepSeconds(80.0f, 0.1f);
    EXPECT_EQ(s.Sharks(), 0);
    EXPECT_LT(s.Director()->SharkTimer(), -9.0f) << "the due timer keeps running below 0";
    // One of two popups closing must not let the shark in; the count matters, not the change.
    game::UIPopup::SetOpenCount(1);
    s.Step();
    EXPECT_EQ(s.Sharks(), 0);
    game::UIPopup::SetOpenCount(0);
    s.Step();
    EXPECT_EQ(s.Sharks(), 1) << "arrives in the first frame without a popup";
}

// The pirate timer starts at 60 s and moves only while the level has pirates: 30 s without them
// leave 60, 20 s with them leave 40, 20 s without them change nothing, and 40.5 s more bring the
// ship.
TEST(Director, PirateTimerRunsOnlyOnLevelsWithPirates) {
    CombatScene s;
    s.Begin();
    ASSERT_FALSE(s.Hub().LevelData().pirates);
    s.StepSeconds(30.0f, 0.1f);
    EXPECT_FLOAT_EQ(s.Director()->PirateTimer(), 60.0f);
    s.Level().pirates = true;
    s.StepSeconds(20.0f, 0.1f);
    EXPECT_NEAR(s.Director()->PirateTimer(), 40.0f, 0.2f);
    s.Level().pirates = false;
    s.StepSeconds(20.0f, 0.1f);
    EXPECT_NEAR(s.Director()->PirateTimer(), 40.0f, 0.2f) << "stopped where it stood";
    s.Level().pirates = true;
    s.StepSeconds(40.5f, 0.1f);
    EXPECT_EQ(s.Pirates(), 1);
}

// The ship spawned by hand is still afloat when the 60 s timer runs out. No second one comes, and
// the timer is refilled with 150 to 220 s instead of staying due, so the turn is skipped and not
// saved up.
TEST(Director, PirateTurnIsLostWhileAShipIsAfloat) {
    CombatScene s;
    s.Begin();
    s.Level().pirates = true;
    ASSERT_NE(s.Director()->SpawnPirate(), nullptr);
    s.StepSeconds(60.5f, 0.1f);
    EXPECT_EQ(s.Pirates(), 1) << "at most one ship";
    const float t = s.Director()->PirateTimer();
    EXPECT_GE(t, 150.0f - 1.0f);
    EXPECT_LE(t, 220.0f);
}

// The music choice is refreshed by a step, so each change of ship or storm is followed by one
// before BattleMusic is read.
TEST(Director, BattleMusicFollowsShipsAndStorms) {
    CombatScene::Options o;
    o.weather = true;
    CombatScene s(o);
    s.Begin();
    s.Level().storms = true;
    s.Step();
    EXPECT_FALSE(s.Director()->BattleMusic());
    game::PirateShip* ship = s.Director()->SpawnPirate();
    ASSERT_NE(ship, nullptr);
    s.Step();
    EXPECT_TRUE(s.Director()->BattleMusic());
    s.Hub().Weather()->StartStorm();
    ASSERT_TRUE(s.Hub().Weather()->Stormy());
    ship->Damage(100.0f, ship->transform().Position());
    s.Step();
    EXPECT_TRUE(s.Director()->BattleMusic()) << "the storm keeps the battle music";
    s.Hub().Weather()->EndStorm();
    s.Step();
    // The ship is still sinking here, two steps after its death, so this also shows that a dying
    // ship does not keep the battle music on.
    EXPECT_FALSE(s.Director()->BattleMusic());
}

// Distances are measured flat, in x and z, and a ship's hull takes 2.5 off its own. From the
// origin that gives 5 for far, 4 for near and 6 − 2.5 = 3.5 for the ship, which wins although its
// centre is the farthest. The last argument decides whether ships take part.
TEST(Director, FindTargetCountsTheHullAndNeedsAStrictlyCloserEnemy) {
    CombatScene s;
    s.Begin();
    game::EnemyDirector* d = s.Director();
    game::Shark* far = d->SpawnShark();
    game::Shark* near = d->SpawnShark();
    game::PirateShip* ship = d->SpawnPirate();
    ASSERT_TRUE(far && near && ship);
    // The scene is not stepped after this, so the enemies stay exactly where they are put.
    far->transform().SetPosition({5, -0.2f, 0});
    near->transform().SetPosition({0, 3.0f, 4});  // height does not count
    ship->transform().SetPosition({-6, 0, 0});
    const glm::vec3 o(0.0f);
    EXPECT_EQ(d->FindTarget(o, 10.0f, true), ship) << "6 − 2.5 = 3.5";
    EXPECT_EQ(d->FindTarget(o, 10.0f, false), near);
    EXPECT_EQ(d->FindTarget(o, 4.0f, false), nullptr) << "a range of exactly 4 finds nothing";
    EXPECT_EQ(d->FindTarget(o, 4.01f, false), near);
    near->Damage(100.0f, o);
    EXPECT_EQ(d->FindTarget(o, 10.0f, false), far) << "dead enemies are skipped";
    // Equal distances: the first in list order.
    far->transform().SetPosition({0, 0, -5});
    game::Shark* twin = d->SpawnShark();
    twin->transform().SetPosition({5, 0, 0});
    // Both sharks are 5 away. The later one would have to be strictly closer to replace the first,
    // so a tie does not make the choice jump.
    EXPECT_EQ(d->FindTarget(o, 10.0f, false), far);
}

TEST(Director, EnemiesComeFromTheFrontHalfAtTheEdge) {
    CombatScene s;
    s.Begin();
    const glm::vec3 root = s.Raft()->RootPosition();
    const float radius = s.Raft()->Radius();
    for (int i = 0; i < 50; ++i) {
        // Measured from the raft's root, so the check holds wherever the raft stands. Fifty draws
        // are made because the spot is random.
        const glm::vec3 p = s.Director()->RandomEdgeSpawn(20.0f) - root;
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), radius + 20.0f, 1e-3f);
        // The half circle in front of the raft is the one with positive z.
        EXPECT_GT(p.z, 0.0f);
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    }
}

// Sharks and pirates follow different rules. The first shark gives a banner and a toast and the
// second gives neither, while each ship gives a banner and just the first has the special
// subtitle. Two sharks and two ships thus make 1 + 2 = 3 banners.
TEST(Director, FirstSharkAndPirateAreAnnouncedOnce) {
    CombatScene s;
    s.Begin();
    RecordingUI* ui = s.UI();
    game::EnemyDirector* d = s.Director();
    ASSERT_FALSE(s.Hub().Save().seenShark);
    d->SpawnShark();
    d->SpawnShark();
    // An assertion that stops the test, because the next checks index into the list.
    ASSERT_EQ(ui->banners.size(), 1u);
    EXPECT_EQ(ui->banners[0].title, game::EnemyDirector::kSharkTitle);
    EXPECT_EQ(ui->banners[0].subtitle, game::EnemyDirector::kSharkSubtitle);
    EXPECT_EQ(ui->banners[0].style, game::BannerStyle::Danger);
    ASSERT_EQ(ui->toasts.size(), 1u);
    EXPECT_EQ(ui->toasts[0].message, game::EnemyDirector::kSharkToast);
    EXPECT_FLOAT_EQ(ui->toasts[0].duration, 2.0f);
    EXPECT_TRUE(s.Hub().Save().seenShark);

    d->SpawnPirate();
    d->SpawnPirate();
    ASSERT_EQ(ui->banners.size(), 3u);
    EXPECT_EQ(ui->banners[1].subtitle, game::EnemyDirector::kPirateFirstSubtitle);
    EXPECT_EQ(ui->banners[2].subtitle, game::EnemyDirector::kPirateSubtitle);
    EXPECT_TRUE(s.Hub().Save().seenPirate);
}

}  // namespace
}  // namespace test
