// Projectiles (arcs, targets that move or die, callbacks) and health bars.

#include <gtest/gtest.h>

#include <cmath>

#include "CombatScene.h"
#include "Combat/CombatTemplates.h"
#include "Combat/Enemy.h"
#include "Combat/EnemyDirector.h"
#include "Combat/HealthBar.h"
#include "Combat/Projectile.h"
#include "Combat/Shark.h"
#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace test {
namespace {

const engine::Template& Harpoon() { return game::CombatTemplates::I().harpoon; }

// Flight time is distance divided by 28, but at least 0.08 s, so that very short shots can still
// be seen. The path is raised by 4 × arc × t × (1 − t), which is zero at both ends and equals the
// arc halfway.
TEST(Projectile, FlightTimeHasAFloorAndTheArcPeaksMidway) {
    CombatScene s;
    s.Begin();
    bool called = false;
    glm::vec3 hit(0.0f);
    game::Projectile* p = game::Projectile::FireAt(&Harpoon(), {0, 0, 0}, {1.4f, 0, 0}, 0.0f,
                                                   [&](const glm::vec3& at) {
                                                       called = true;
                                                       hit = at;
                                                   });
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Duration(), 0.08f) << "not 1.4 / 28 = 0.05";
    // 28 / 28 = 1 s of flight, so the 25 steps of 0.02 s below stop it exactly at the middle. The
    // callback may be null.
    game::Projectile* q = game::Projectile::FireAt(&Harpoon(), {0, 0, 0}, {28, 0, 0}, 2.0f, nullptr);
    EXPECT_FLOAT_EQ(q->Duration(), 1.0f);
    s.Step(25, 0.02f);
    EXPECT_NEAR(q->transform().Position().x, 14.0f, 1e-3f);
    EXPECT_NEAR(q->transform().Position().y, 2.0f, 1e-3f) << "4 × arc × ½ × ½";
    EXPECT_TRUE(called) << "the short shot has landed";
    EXPECT_NEAR(hit.x, 1.4f, 1e-4f);
    s.Step(30, 0.02f);
    EXPECT_FALSE(q->InFlight());
    EXPECT_FALSE(q->gameObject().ActiveSelf()) << "back in the pool";
}

TEST(Projectile, FollowsAMovingTargetAndHitsIt) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    ASSERT_NE(shark, nullptr);
    const float hp = shark->Hp();
    game::Projectile* p = game::Projectile::Fire(&Harpoon(), {0, 1, 0}, shark, 1.0f, 0.6f);
    ASSERT_NE(p, nullptr);
    const glm::vec3 launchedAt = p->To();
    // The shark swims on; the shot's end follows its aim point.
    s.Step(3, 1.0f / 60.0f);
    EXPECT_NE(p->To(), launchedAt);
    // Exact equality is meant: within one step the shot takes its end from where the shark's aim
    // point is once the shark has moved.
    EXPECT_EQ(p->To(), shark->AimPoint());
    s.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(shark->Hp(), hp - 1.0f);
}

// A dead target lets go of its shot. The shot flies on to the last aim point, does no harm there
// and then goes back, so the body does not drag it along during the death roll.
TEST(Projectile, ShotAtADeadTargetLandsQuietlyWhereItLastAimed) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    game::Projectile* p = game::Projectile::Fire(&Harpoon(), {0, 1, 0}, shark, 1.0f, 0.5f);
    // Two steps let the shot follow the living shark first, so the stored aim is one it really
    // took over in flight.
    s.Step(2);
    const glm::vec3 lastAim = p->To();
    int kills = 0;
    game::GameEvents::EnemyKilled.Add([&](game::Enemy*) { ++kills; });
    shark->Damage(100.0f, glm::vec3(0));
    ASSERT_EQ(kills, 1);
    s.Step(2);
    EXPECT_EQ(p->To(), lastAim) << "no longer follows";
    s.StepSeconds(2.0f);
    EXPECT_FALSE(p->InFlight());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(p->Target(), nullptr);
}

// The pool hands out the same object again, so the pointer alone cannot tell the shot that its
// target is gone. The shot must lose its claim when the first life ends.
TEST(Projectile, ShotNeverStrikesTheNextLifeOfAPooledEnemy) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    // A slow shot from far away.
    game::Projectile* p = game::Projectile::Fire(&Harpoon(), shark->AimPoint() + glm::vec3(0, 0, 140), shark, 1.0f, 0.5f);
    // 140 / 28 = 5 s of flight. The death and release take 1.6 s of it and the 4 s after the new
    // spawn cover the rest, so the shot lands while the second life is swimming.
    ASSERT_GT(p->Duration(), 4.0f);
    shark->Damage(100.0f, glm::vec3(0));
    s.StepSeconds(1.6f);  // released
    game::Shark* again = s.Director()->SpawnShark();
    ASSERT_EQ(again, shark);
    const float hp = again->Hp();
    s.StepSeconds(4.0f);
    EXPECT_FALSE(p->InFlight());
    EXPECT_FLOAT_EQ(again->Hp(), hp);
}

// The callback reports the landing, not a hit, so it has to come exactly once even where there is
// nothing to strike.
TEST(Projectile, CannonballCallsBackEvenOverOpenWater) {
    CombatScene s;
    s.Begin();
    int calls = 0;
    game::Projectile::FireAt(&game::CombatTemplates::I().cannonball, {0, 2, 40}, {0, 0.3f, 60}, 4.0f,
                             [&](const glm::vec3&) { ++calls; });
    s.StepSeconds(3.0f);
    EXPECT_EQ(calls, 1);
}

TEST(Projectile, NonAlignedShotWithoutSpinKeepsItsRotation) {
    CombatScene s;
    s.Begin();
    game::Projectile* p = game::Projectile::FireAt(&Harpoon(), {0, 0, 0}, {20, 0, 5}, 2.0f, nullptr);
    // Alignment and spin are changed after the launch and still count, because the flight reads
    // them as it goes. With both off, nothing may turn the shot.
    p->alignToVelocity = false;
    p->spin = glm::vec3(0.0f);
    const glm::quat r = engine::Euler(10, 20, 30);
    p->transform().SetRotation(r);
    s.Step(5);
    const glm::quat now = p->transform().Rotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared and not its sign.
    EXPECT_NEAR(std::abs(glm::dot(now, r)), 1.0f, 1e-5f);
    // Aligned shots point along their motion.
    game::Projectile* a = game::Projectile::FireAt(&Harpoon(), {0, 0, 0}, {0, 0, 20}, 0.0f, nullptr);
    s.Step(2);
    EXPECT_NEAR(a->transform().Forward().z, 1.0f, 1e-4f);
}

// A shot with a target and 2 points of damage is reused for one without a target. Anything left
// over would let a harmless shot wound the old target.
TEST(Projectile, ReusedShotStartsClean) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    game::Projectile* p = game::Projectile::Fire(&Harpoon(), {0, 1, 0}, shark, 2.0f, 0.5f);
    s.StepSeconds(2.0f);
    // The first shot must have landed, or the pool could not hand back the same object.
    ASSERT_FALSE(p->InFlight());
    game::Projectile* q = game::Projectile::FireAt(&Harpoon(), {5, 0, 0}, {6, 0, 0}, 0.0f, nullptr);
    ASSERT_EQ(q, p);
    EXPECT_FALSE(q->HasTarget());
    EXPECT_FLOAT_EQ(q->Damage(), 0.0f);
    EXPECT_FLOAT_EQ(q->Progress(), 0.0f);
    // No step has run yet, so the position and the progress come from the launch alone.
    EXPECT_EQ(q->transform().Position(), glm::vec3(5, 0, 0));
}

// The front shows the new value at once, while the lag stays behind at 1 and then eases down to
// 0.4, which leaves the size of the last hit visible. Being below full is what makes the bar
// appear.
TEST(HealthBar, FrontJumpsLagEasesAndVisibilityFollows) {
    CombatScene s;
    s.Begin();
    game::Shark* shark = s.Director()->SpawnShark();
    game::HealthBar* bar = shark->healthBar;
    ASSERT_NE(bar, nullptr);
    bar->ResetBar();
    EXPECT_FLOAT_EQ(bar->FillValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->LagValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->Alpha(), 0.0f);
    for (engine::Renderer* r : bar->group) EXPECT_FALSE(r->Visible());
    bar->Set(0.4f);
    EXPECT_FLOAT_EQ(bar->FillValue(), 0.4f);
    EXPECT_FLOAT_EQ(bar->LagValue(), 1.0f);
    for (engine::Renderer* r : bar->group) EXPECT_TRUE(r->Visible());
    // The fill is scaled sideways by value times width, so its scale equals the value itself only
    // when the width is 1.
    EXPECT_NEAR(bar->fill->LocalScale().x, 0.4f * bar->width, 1e-5f);
    s.Step(1, 0.1f);
    EXPECT_GT(bar->LagValue(), 0.4f);
    EXPECT_LT(bar->LagValue(), 1.0f);
    s.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(bar->LagValue(), 0.4f);
    struct Case {
        float in, out;
    };
    // Values outside 0 to 1 are clamped, and one that is not a number counts as an empty bar.
    for (const Case c : {Case{-1, 0}, Case{2, 1}, Case{NAN, 0}}) {
        bar->Set(c.in);
        EXPECT_FLOAT_EQ(bar->FillValue(), c.out);
    }
    bar->Hide();
    EXPECT_FLOAT_EQ(bar->Alpha(), 0.0f);
    // The bar faces the screen.
    s.Step();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // The bar copies the camera's rotation during a step, hence the step after hiding it. The sign
    // of the quaternion does not matter.
    EXPECT_NEAR(std::abs(glm::dot(bar->transform().Rotation(), cam->transform().Rotation())), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace test
