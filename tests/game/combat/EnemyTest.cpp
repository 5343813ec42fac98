// Enemies: hit points, damage, the theft rule, the shark's and the pirate
// ship's lives, rewards, reuse from the pool and taps through the ray.

#include <gtest/gtest.h>

#include <cmath>

#include "CombatScene.h"
#include "Combat/CombatTemplates.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Combat/HealthBar.h"
#include "Combat/HitCollider.h"
#include "Combat/PirateShip.h"
#include "Combat/Projectile.h"
#include "Combat/Shark.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/SeaLinks.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace test {
namespace {

using game::ResourceType;

// Hit points are base times multiplier, rounded to a whole number with ties going to the even one,
// and at least 1. A multiplier that is zero, negative or not a number counts as 1, so broken level
// data leaves the base value.
TEST(EnemyHp, RoundsHalfToEvenAndNeverBelowOne) {
    struct Case {
        float base, mul, hp;
    };
    // The ties show the rounding: 3 × 1.5 = 4.5 gives 4, 3 × 2.5 = 7.5 gives 8 and 5 × 0.5 = 2.5
    // gives 2. With 3 × 0.1 = 0.3 the lower limit of 1 takes over.
    for (const Case c : {Case{3, 1.5f, 4}, Case{3, 0.1f, 1}, Case{3, 1, 3}, Case{3, 2.5f, 8}, Case{5, 0.5f, 2},
                         Case{3, 0, 3}, Case{3, NAN, 3}, Case{3, -2, 3}})
        EXPECT_FLOAT_EQ(game::Enemy::HpFor(c.base, c.mul), c.hp) << c.base << " × " << c.mul;
}

// Defence shrinks the share and the minimum by the same factor, 1 − defence. If the minimum were
// left alone, a well defended raft would still lose the full 2 units each time. A walled tile
// leaves a tenth even at defence 0.2, where an open one leaves 0.8.
TEST(EnemyTheft, DefenceAndWallsShrinkTheTheft) {
    struct Case {
        const char* name;
        ResourceType t;
        double defense;
        bool walled;
        double percent, min;
        bool wallText;
    };
    const double p = 0.025, m = 2;
    // The wall text goes with wood: defence 0.5 shows it for wood but not for food, and 0.2 shows
    // it only behind a wall. Defence is held between 0 and 1, so 3.0 stops the theft entirely and
    // −1.0 does not double it.
    for (const Case c : {Case{"none", ResourceType::Wood, 0, false, p, m, false},
                         Case{"half", ResourceType::Wood, 0.5, false, p * 0.5, m * 0.5, true},
                         Case{"walled_low", ResourceType::Wood, 0.2, true, p * 0.1, m * 0.1, true},
                         Case{"low_open", ResourceType::Wood, 0.2, false, p * 0.8, m * 0.8, false},
                         Case{"food_half", ResourceType::Food, 0.5, false, p * 0.5, m * 0.5, false},
                         Case{"over_one", ResourceType::Wood, 3.0, false, 0, 0, true},
                         Case{"negative", ResourceType::Wood, -1.0, false, p, m, false}}) {
        const game::Enemy::Theft th = game::Enemy::TheftAfterDefense(c.t, c.defense, c.walled, p, m);
        EXPECT_NEAR(th.percent, c.percent, 1e-12) << c.name;
        EXPECT_NEAR(th.min, c.min, 1e-12) << c.name;
        EXPECT_EQ(th.wallText, c.wallText) << c.name;
    }
}

// The loot is the larger of the share and the minimum, but no more than the bank holds. Of 1000
// wood 2.5% is 25; of 50 it is 1.25, so the minimum of 2 applies; with 1 held just that 1 goes,
// and an empty bank loses nothing.
TEST(EnemyTheft, StealsFromTheBankWithItsTexts) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    ASSERT_NE(shark, nullptr);
    // The amounts in the table hold only for a raft without defence.
    ASSERT_FLOAT_EQ(s.Raft()->Defense(), 0.0f);
    const glm::vec3 at(30, 0, 30);  // off the raft: never walled
    struct Case {
        double held, stolen;
    };
    for (const Case c : {Case{1000, 25}, Case{1, 1}, Case{0, 0}, Case{50, 2}}) {
        // A share of 1 takes everything, so the Add that follows leaves exactly the held amount of
        // this row.
        s.Hub().Bank().Steal(ResourceType::Wood, 1, 0);
        s.Hub().Bank().Add(ResourceType::Wood, c.held);
        // Drops the text of the row before, as the size check below counts the texts of one theft.
        s.ClearTexts();
        EXPECT_DOUBLE_EQ(shark->StealFromPlayer(ResourceType::Wood, 0.025, 2, at), c.stolen) << c.held;
        EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Wood), c.held - c.stolen);
        if (c.stolen > 0) {
            ASSERT_EQ(s.Texts().size(), 1u);
            EXPECT_EQ(s.Texts()[0].text, "-<sprite name=\"wood\">" + std::to_string(static_cast<int>(c.stolen)));
            EXPECT_NEAR(s.Texts()[0].at.y, at.y + 1.2f, 1e-5f);
        } else {
            EXPECT_TRUE(s.Texts().empty()) << "nothing shown when nothing was taken";
        }
        EXPECT_FALSE(s.HasText(game::Enemy::kWallBlocked));
    }
}

// Follows one shark from its first wound to its death. Its hit points are 3 × 2 = 6, so a hit of
// 1.5 leaves 4.5 and the bar stands at 4.5 / 6 = 0.75.
TEST(EnemyDamage, FlashesPunchesAndFillsTheBar) {
    CombatScene s;
    s.Begin();
    // Set before the spawn, so that the shark gets its hit points from the raised multiplier.
    s.Level().enemyHpMul = 2.0f;
    game::Shark* shark = s.Director()->SpawnShark();
    ASSERT_NE(shark, nullptr);
    EXPECT_FLOAT_EQ(shark->MaxHp(), 6.0f);
    ASSERT_NE(shark->healthBar, nullptr);
    EXPECT_FLOAT_EQ(shark->healthBar->Alpha(), 0.0f) << "hidden at full health";
    s.ClearTexts();
    shark->Damage(1.5f, shark->transform().Position());
    EXPECT_FLOAT_EQ(shark->Hp(), 4.5f);
    EXPECT_FLOAT_EQ(shark->FlashValue(), 1.0f);
    // The renderer shows the flash at 0.85 of its value, so even a full flash does not reach 1 on
    // screen.
    EXPECT_FLOAT_EQ(shark->flashRenderers.front()->Flash(), 0.85f);
    EXPECT_TRUE(s.HasText("2")) << "the number is rounded up";
    EXPECT_FLOAT_EQ(shark->healthBar->FillValue(), 0.75f);
    EXPECT_FLOAT_EQ(shark->healthBar->Alpha(), 1.0f);
    // Six frames are 0.1 s: the flash has begun to fade, and 0.3 s later it is gone.
    s.Step(6, 1.0f / 60.0f);
    EXPECT_LT(shark->FlashValue(), 1.0f);
    s.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(shark->FlashValue(), 0.0f);

    // Broken damage changes nothing; negative damage does not heal.
    shark->Damage(NAN, glm::vec3(0));
    shark->Damage(INFINITY, glm::vec3(0));
    shark->Damage(-5.0f, glm::vec3(0));
    EXPECT_FLOAT_EQ(shark->Hp(), 4.5f);
    EXPECT_TRUE(shark->Alive());

    int killed = 0;
    // Counts deaths of this shark. The count must stay at 1 after the second blow below, or a kill
    // would be paid twice.
    game::GameEvents::EnemyKilled.Add([&](game::Enemy* e) { killed += e == shark ? 1 : 0; });
    shark->Damage(10.0f, glm::vec3(0));
    EXPECT_FALSE(shark->Alive());
    // The collider and the bar go off inside the Damage call itself, while the body stays in the
    // scene to play its death.
    EXPECT_FALSE(shark->hitCollider->Enabled());
    EXPECT_FLOAT_EQ(shark->healthBar->Alpha(), 0.0f);
    shark->Damage(10.0f, glm::vec3(0));
    EXPECT_EQ(killed, 1) << "damage to a dead enemy is ignored";
    EXPECT_EQ(shark->State(), game::Shark::S::Dying);
}

// Steps until `done` or the time runs out; true when done.
template <class F>
bool StepUntil(CombatScene& s, float seconds, F done, float dt = 1.0f / 30.0f) {
    // The condition is checked before each step, so one that already holds costs no game time. The
    // last step may be the one that fulfils it, hence the check after the loop.
    for (float t = 0; t < seconds; t += dt) {
        if (done()) return true;
        s.Step(1, dt);
    }
    return done();
}

// Takes the shark through Approach, Circle and Attack to its first two bites. The time limits are
// upper bounds for each stage, not expected durations.
TEST(SharkLife, CirclesThenBitesAnEdgeTileStealingWoodAndFood) {
    CombatScene s;
    s.Begin();
    // Brings the bank to exactly 1000 wood and 500 food whatever the game starts with, because the
    // amounts stolen below depend on what is held.
    s.Hub().Bank().Add(ResourceType::Wood, 1000 - s.Hub().Bank().Get(ResourceType::Wood));
    s.Hub().Bank().Add(ResourceType::Food, 500 - s.Hub().Bank().Get(ResourceType::Food));
    game::Shark* shark = s.Director()->SpawnShark();
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->State(), game::Shark::S::Approach);
    ASSERT_TRUE(StepUntil(s, 20, [&] { return shark->State() == game::Shark::S::Circle; }));
    const glm::vec3 p = shark->transform().Position() - s.Raft()->RootPosition();
    // The shark need not be exactly on the ring when it changes to circling, so 0.7 of play is
    // allowed.
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), shark->RingRadius(), 0.7f);
    ASSERT_TRUE(StepUntil(s, 8, [&] { return shark->State() == game::Shark::S::Attack; }));
    game::RaftTile* tile = shark->TargetTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(s.Raft()->IsEdge(tile->Coord()));
    s.ClearTexts();
    // Stops at the first step that finds wood missing, so one bite has been taken and no more.
    // That makes the exact amounts below valid, and it is why the bite timer still stands within
    // 0.05 s of its full interval: one step is about 0.033 s.
    ASSERT_TRUE(StepUntil(s, 15, [&] { return s.Hub().Bank().Get(ResourceType::Wood) < 1000; }));
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Wood), 1000 - 25);
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Food), 500 - 10);
    EXPECT_TRUE(s.HasText("-<sprite name=\"wood\">25"));
    EXPECT_TRUE(s.HasText("-<sprite name=\"food\">10"));
    EXPECT_NEAR(shark->BiteTimer(), shark->biteInterval, 0.05f);
    // The next bite one interval later.
    s.StepSeconds(shark->biteInterval + 0.1f, 1.0f / 30.0f);
    EXPECT_LT(s.Hub().Bank().Get(ResourceType::Wood), 975);
}

// The shark holds on to a tile that may disappear under it. It must then go back to Circle with 3
// s to wait and pick a new tile, rather than go on biting one that no longer exists.
TEST(SharkLife, ReturnsToCirclingWhenItsTileVanishes) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    ASSERT_TRUE(StepUntil(s, 40, [&] { return shark->State() == game::Shark::S::Attack; }));
    // A rebuilt raft discards every tile the shark knew.
    s.Raft()->Build(s.Hub().Save());
    s.Step();
    s.Step();
    EXPECT_EQ(shark->State(), game::Shark::S::Circle);
    EXPECT_NEAR(shark->CircleTime(), 3.0f, 0.1f);
    ASSERT_TRUE(StepUntil(s, 3.5f, [&] { return shark->State() == game::Shark::S::Attack; }));
    EXPECT_NE(shark->TargetTile(), nullptr);
}

TEST(SharkLife, KillPaysTheScaledRewardAndReleasesAfterItsRoll) {
    CombatScene s;
    s.Begin();
    s.Level().itemValueMul = 2.0f;
    s.Relics()->bonus[game::RelicStat::EnemyReward] = 0.25f;
    // The multiplier is 2 although the relic bonus is set as well. The bonus is therefore not part
    // of this figure and must be added where the kill reward is worked out.
    ASSERT_DOUBLE_EQ(s.Hub().ItemValueMultiplier(), 2.0);
    game::Shark* shark = s.Director()->SpawnShark();
    // The balances are read just before the kill, so the differences below contain nothing but the
    // reward.
    const double food = s.Hub().Bank().Get(ResourceType::Food);
    const double gold = s.Hub().Bank().Get(ResourceType::Gold);
    const int kills = s.Hub().Save().sharksKilled;
    shark->Damage(100.0f, glm::vec3(0));
    // No step lies between the blow and these checks: the reward and the kill count are settled
    // inside Damage and do not wait for the death roll.
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Food) - food, 25.0);
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Gold) - gold, 15.0);
    EXPECT_EQ(s.Hub().Save().sharksKilled, kills + 1);
    EXPECT_EQ(s.Sharks(), 1) << "dead enemies stay listed until released";
    // The roll ends between 1.3 s and 1.6 s after death. Then the shark leaves the director's list
    // and its object goes back to the pool as the one free copy.
    s.StepSeconds(1.3f);
    EXPECT_EQ(s.Sharks(), 1);
    s.StepSeconds(0.3f);
    EXPECT_EQ(s.Sharks(), 0);
    EXPECT_EQ(game::PrefabPool::FreeCount(game::CombatTemplates::I().shark), 1u);
}

// A pooled shark is the same object with its old state, so the spawn has to undo all that dying
// changed: hit points, collider, bar, flash and the turned visual.
TEST(SharkLife, PooledSharkIsFullyResetOnReuse) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    shark->Damage(100.0f, glm::vec3(0));
    s.StepSeconds(0.8f);
    // Makes sure the roll has really turned the visual; without that the identity check after
    // reuse would prove nothing.
    ASSERT_NE(shark->visual->LocalRotation(), glm::quat(1, 0, 0, 0)) << "mid-roll";
    s.StepSeconds(1.0f);
    // The life number tells two uses of one object apart, since the pointer stays the same. It
    // must grow by one at each reuse.
    const uint32_t life = shark->Life();
    game::Shark* again = s.Director()->SpawnShark();
    ASSERT_EQ(again, shark) << "the pool gives the same object back";
    EXPECT_EQ(again->Life(), life + 1);
    EXPECT_TRUE(again->Alive());
    EXPECT_FLOAT_EQ(again->Hp(), again->MaxHp());
    EXPECT_EQ(again->State(), game::Shark::S::Approach);
    EXPECT_TRUE(again->hitCollider->Enabled());
    EXPECT_FLOAT_EQ(again->healthBar->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(again->healthBar->FillValue(), 1.0f);
    EXPECT_EQ(again->visual->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again->visual->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(again->visual->LocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(again->FlashValue(), 0.0f);
    EXPECT_EQ(s.Sharks(), 1);
    // The old death tween is gone: the reused shark is not released.
    s.StepSeconds(2.0f);
    EXPECT_EQ(s.Sharks(), 1);
}

TEST(PirateLife, SailsToItsStandOffFiresAndSinksLeavingAChest) {
    CombatScene s;
    s.Begin();
    s.Hub().Bank().Add(ResourceType::Wood, 1000 - s.Hub().Bank().Get(ResourceType::Wood));
    game::PirateShip* ship = s.Director()->SpawnPirate();
    ASSERT_NE(ship, nullptr);
    const glm::vec3 root = s.Raft()->RootPosition();
    // The ship does not come alongside: its waiting place lies standOff outside the edge of the
    // raft, measured flat from the root.
    EXPECT_NEAR(glm::length(glm::vec2(ship->StandPos().x - root.x, ship->StandPos().z - root.z)),
                s.Raft()->Radius() + ship->standOff, 1e-3f);
    ASSERT_TRUE(StepUntil(s, 20, [&] { return ship->State() == game::PirateShip::S::Siege; }));
    // Cannonballs land on the raft and steal wood.
    ASSERT_TRUE(StepUntil(s, 10, [&] { return s.Hub().Bank().Get(ResourceType::Wood) < 1000; }));
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Wood), 1000 - 30);

    const double gold = s.Hub().Bank().Get(ResourceType::Gold);
    const int kills = s.Hub().Save().piratesKilled;
    // Counted before the kill, because earlier events such as the ship's arrival may have shown
    // toasts too.
    const size_t toasts = s.UI()->toasts.size();
    ship->Damage(100.0f, ship->transform().Position());
    EXPECT_EQ(ship->State(), game::PirateShip::S::Sinking);
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Gold) - gold, std::ceil(30.0 * s.Hub().ItemValueMultiplier()));
    EXPECT_EQ(s.Hub().Save().piratesKilled, kills + 1);
    ASSERT_EQ(s.UI()->toasts.size(), toasts + 1);
    EXPECT_EQ(s.UI()->toasts.back().message, game::PirateShip::kSunkToast);
    bool chest = false;
    // The chest is looked for by its id among all floating items in the scene. Def is checked
    // first, because it may be null.
    for (game::FloatingItem* item : s.Game().Scene().FindObjectsOfType<game::FloatingItem>())
        chest = chest || (item->Def() && item->Def()->id == "pirate_chest");
    EXPECT_TRUE(chest);
    // A sinking ship no longer counts as a pirate here, yet it stays listed until it is released
    // about 3 s after its death, as the two checks below show.
    EXPECT_FALSE(s.Director()->AnyPirate());
    s.StepSeconds(2.9f);
    EXPECT_EQ(s.Pirates(), 1);
    s.StepSeconds(0.2f);
    EXPECT_EQ(s.Pirates(), 0);
}

// Without muzzles Fire reports false and the ship still sails to its place and besieges the raft.
// The 10 s of waiting match the limit within which an armed ship must have hit in the test above.
TEST(PirateLife, ShipWithoutMuzzlesNeverFires) {
    CombatScene s;
    s.Begin();
    s.Hub().Bank().Add(ResourceType::Wood, 1000 - s.Hub().Bank().Get(ResourceType::Wood));
    game::PirateShip* ship = s.Director()->SpawnPirate();
    ship->muzzles.clear();
    EXPECT_FALSE(ship->Fire());
    ASSERT_TRUE(StepUntil(s, 20, [&] { return ship->State() == game::PirateShip::S::Siege; }));
    s.StepSeconds(10.0f, 1.0f / 30.0f);
    EXPECT_DOUBLE_EQ(s.Hub().Bank().Get(ResourceType::Wood), 1000);
}

TEST(EnemyTap, RayFindsTheEnemyAndTheHarpoonDamagesIt) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    shark->transform().SetPosition({0, 0, 12});
    const game::SeaLinks& sea = game::SeaLinks::I();
    // The links are looked at before they are called, since an unset one has nothing to run.
    ASSERT_TRUE(sea.enemyUnderRay && sea.launchHarpoon && sea.findEnemy);
    // Passes 0.3 and 0.5 beside the shark's centre, about 0.58 away in all, and still has to hit.
    // The next ray passes 4 away and must not.
    const engine::Ray down{{0.3f, 20, 12.5f}, {0, -1, 0}};
    EXPECT_EQ(sea.enemyUnderRay(down), shark);
    const engine::Ray miss{{4, 20, 12}, {0, -1, 0}};
    EXPECT_EQ(sea.enemyUnderRay(miss), nullptr);
    const engine::Ray away{{0, 20, 12}, {0, 1, 0}};
    EXPECT_EQ(sea.enemyUnderRay(away), nullptr) << "behind the origin";
    EXPECT_EQ(sea.findEnemy({1, 0, 12}, 2.5f, true), shark);

    const float hp = shark->Hp();
    sea.launchHarpoon(shark, {0, 1, 0}, 1.0f, 0.5f);
    // Long enough for the harpoon to arrive; its 1 point of damage is taken on landing, not at
    // launch.
    s.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(shark->Hp(), hp - 1.0f);
    shark->Damage(100.0f, glm::vec3(0));
    // The shark is still in the scene at this moment, but its collider went off with the deadly
    // blow.
    EXPECT_EQ(sea.enemyUnderRay(down), nullptr) << "a dying enemy takes no taps";
}

}  // namespace
}  // namespace test
