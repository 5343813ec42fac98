// The figures: walking, dropping from and climbing to storeys, stopping,
// wandering, hiding with their storey, clip rates, the leap into the sea
// and the procedural motions of a figure without an animator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ColonyScene.h"
#include "Buildings/Building.h"
#include "Core/GameManager.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorFigures.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {

using game::Specialty;
using game::Survivor;
using test::ColonyOptions;
using test::ColonyScene;

// One person (id 1) on the default 3 × 3 raft, gameplay not begun (so the
// roster gives no jobs on its own); with `tiles`, the raft's ground cells.
ColonyOptions OnePerson(std::vector<glm::ivec2> tiles = {}) {
    // The lambda keeps its own copy of the cells, because it runs after this function and its
    // parameter are gone.
    ColonyOptions o;
    o.prepare = [tiles](game::SaveData& s) {
        s.people = {ColonyScene::Person(1, Specialty::Crafter, 1)};
        s.nextSurvivorId = 2;
        // An empty list leaves the cells already in the save alone; otherwise they are replaced,
        // not added to.
        if (tiles.empty()) return;
        s.tiles.clear();
        for (glm::ivec2 t : tiles) s.tiles.push_back({t.x, t.y});
    };
    return o;
}

// Sets the flag on the scene's own definition and returns that same object, so one call serves
// several Place calls in a test.
game::BuildingDefinition* Post(ColonyScene& g) {
    game::BuildingDefinition* d = g.Def("test_post");
    d->needsWorker = true;
    return d;
}

// Height is left out so that the tests can tell sideways movement from climbing and dropping.
float Horizontal(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The figure starts two cells away from a post on storey 1. Its path must lead along the ground to
// the spot below the work point and rise only there.
TEST(SurvivorFigure, WalksUnderAStoreyJobAndThenClimbsUp) {
    ColonyScene g(OnePerson());
    g.Begin(false);
    g.Grid().AddFloor({1, 0}, 1, false, true);
    game::Building* b = g.Place(Post(g), {1, 0}, 1, 1);
    ASSERT_NE(b, nullptr);
    Survivor* f = g.Roster().Find(1);
    f->PlaceAt({-1, 0});
    f->AssignJob(b);
    EXPECT_EQ(b->Worker(), f);
    EXPECT_EQ(f->Coord(), glm::ivec2(1, 0));  // set at once
    const glm::vec3 work = b->WorkPointRaftLocal();
    // Guards the test itself: with a work point near the ground, the climbing check below would
    // pass without proving anything.
    ASSERT_GT(work.y, 2.0f);
    EXPECT_EQ(f->Path().back(), work);
    bool climbedEarly = false;
    // The cap of 600 steps ends the loop for a figure that never arrives; the Working check below
    // then fails instead of the test hanging.
    for (int i = 0; i < 600 && f->State() == Survivor::S::Walking; ++i) {
        g.Step();
        const glm::vec3 p = f->transform().LocalPosition();
        // Being off the ground while still more than 0.02 away from the work point sideways counts
        // as climbing early. The small margins absorb float error and the last step of the
        // approach.
        if (p.y > 0.01f && Horizontal(p, work) > 0.02f) climbedEarly = true;
    }
    EXPECT_FALSE(climbedEarly);
    EXPECT_EQ(f->State(), Survivor::S::Working);
    EXPECT_TRUE(f->IsWorking());
    EXPECT_NEAR(f->transform().LocalPosition().y, work.y, 1e-4f);
    EXPECT_EQ(f->Layer(), 1);
}

// The reverse of the climb: the figure has to come down on the spot and may move sideways only
// once it is within 0.05 of the ground.
TEST(SurvivorFigure, DropsStraightDownFromAStoreyBeforeWalking) {
    ColonyScene g(OnePerson());
    g.Begin(false);
    g.Grid().AddFloor({1, 0}, 1, false, true);
    Survivor* f = g.Roster().Find(1);
    f->PlaceAt({1, 0});
    // Deliberately off the cell's centre at (2, 0): snapping to the centre before the drop would
    // shift the figure by about 0.22 sideways, far over the 1e-5 allowed in the loop.
    const glm::vec3 top(2.2f, g.Grid().LayerHeight(), 0.1f);
    // Set after PlaceAt, so that this height and offset are the ones the walk starts from. Layer
    // is expected to be 1 straight away, with no step in between.
    f->transform().SetLocalPosition(top);
    EXPECT_EQ(f->Layer(), 1);
    f->WalkTo({-1, 0}, {-2, 0, 0});
    bool movedWhileHigh = false;
    for (int i = 0; i < 600 && f->State() == Survivor::S::Walking; ++i) {
        g.Step();
        const glm::vec3 p = f->transform().LocalPosition();
        if (p.y > 0.05f && Horizontal(p, top) > 1e-5f) movedWhileHigh = true;
    }
    EXPECT_FALSE(movedWhileHigh);
    EXPECT_EQ(f->State(), Survivor::S::Idle);
    EXPECT_LT(Horizontal(f->transform().LocalPosition(), {-2, 0, 0}), 1e-4f);
    EXPECT_NEAR(f->transform().LocalPosition().y, 0.0f, 1e-5f);
}

// Visibility and movement are checked separately: the figure must cover ground while its storey is
// hidden, and show again once the view layer is set back to -1.
TEST(SurvivorFigure, AHiddenStoreyHidesTheFigureButItKeepsWalking) {
    ColonyScene g(OnePerson());
    g.Begin(false);
    g.Grid().AddFloor({1, 0}, 1, false, true);
    g.Grid().AddFloor({1, 1}, 1, false, true);
    Survivor* f = g.Roster().Find(1);
    f->PlaceAt({1, 0});
    f->transform().SetLocalPosition({2, g.Grid().LayerHeight(), 0});
    g.Grid().SetViewLayer(0);
    // Shown is read only after a step, here and after the view is set back, so that the figure has
    // had a frame to take up the new view layer.
    g.Step();
    EXPECT_FALSE(f->Shown());
    // A walk along the storey (the final point is up there too).
    f->WalkTo({1, 1}, {2, g.Grid().LayerHeight(), 2});
    const glm::vec3 before = f->transform().LocalPosition();
    g.Step(10);
    EXPECT_GT(Horizontal(f->transform().LocalPosition(), before), 0.1f);
    EXPECT_FALSE(f->Shown());
    g.Grid().SetViewLayer(-1);
    g.Step();
    EXPECT_TRUE(f->Shown());
}

// Covers both sides of ClearJob: what happens to the figure in mid-walk, and what happens to the
// building it was assigned to.
TEST(SurvivorFigure, ClearingAJobStopsTheFigureWhereItStands) {
    ColonyScene g(OnePerson());
    g.Begin(false);
    game::BuildingDefinition* post = Post(g);
    game::Building* b = g.Place(post, {1, 1});
    Survivor* f = g.Roster().Find(1);
    f->PlaceAt({-1, -1});
    f->AssignJob(b);
    g.Step(10);
    // The figure must still be on its way here; had it arrived, the checks after ClearJob would
    // say nothing about breaking off a walk.
    ASSERT_EQ(f->State(), Survivor::S::Walking);
    f->ClearJob();
    EXPECT_EQ(f->State(), Survivor::S::Idle);
    EXPECT_FLOAT_EQ(f->IdleTimer(), 0.5f);
    EXPECT_EQ(b->Worker(), nullptr);
    const glm::vec3 stop = f->transform().LocalPosition();
    g.Step();
    // Exact equality is intended: one more step must not carry the figure any further along the
    // abandoned path.
    EXPECT_EQ(f->transform().LocalPosition(), stop);

    // The building's worker is cleared only while it still names the figure.
    game::Building* other = g.Place(post, {-1, 1});
    f->AssignJob(other);
    // A second figure made straight from the first template, without the roster, serves only as
    // another worker to compare against.
    Survivor* stranger = g.Scene().Instantiate(*game::SurvivorFigures::All()[0])->GetComponent<Survivor>();
    // The building now names the stranger while f still holds the job. ClearJob on f must not
    // throw out the new worker.
    other->SetWorker(stranger);
    f->ClearJob();
    EXPECT_EQ(other->Worker(), stranger);
}

TEST(SurvivorFigure, WandersOnlyToFreeCells) {
    struct Case {
        const char* what;
        std::vector<glm::ivec2> tiles;
        bool build;  // a building on (1, 0)
        bool wanders;
    };
    // With at most two cells, (1, 0) is the one place a wander could lead to, so each row decides
    // the outcome by whether that cell exists and is free.
    const std::vector<Case> cases = {
        {"only the hero cell", {{0, 0}}, false, false},
        {"the other cell is built", {{0, 0}, {1, 0}}, true, false},
        {"a free cell", {{0, 0}, {1, 0}}, false, true},
    };
    for (const Case& c : cases) {
        ColonyScene g(OnePerson(c.tiles));
        g.Begin(false);
        if (c.build) g.Place(g.Def("test_crate"), {1, 0});
        Survivor* f = g.Roster().Find(1);
        bool walked = false;
        // Up to 1200 steps of 1/30 s, or 40 simulated seconds. The rows that expect no wandering
        // run the full time; the other stops at the first walk.
        for (int i = 0; i < 60 * 20 && !walked; ++i) {
            g.Step(1, 1.0f / 30.0f);
            walked = f->State() == Survivor::S::Walking;
        }
        EXPECT_EQ(walked, c.wanders) << c.what;
        if (walked) {
            // Coord already names the destination when the walk starts, so it can be checked
            // without waiting for the arrival.
            EXPECT_EQ(f->Coord(), glm::ivec2(1, 0)) << c.what;
        }
    }
}

TEST(SurvivorFigure, WalkSpeedPicksTheClipAndItsRate) {
    struct Case {
        float speed;
        game::CharacterAnimator::Act act;
        float rate;
    };
    // While walking, the rate is the speed divided by 1.9: 2.4 gives about 1.263 and 2.6 gives
    // 1.3684211. At 3.0 the run clip takes over with a rate of 0.75, not the 1.58 that the walk
    // divisor would give, so the switch lies between 2.6 and 3.0.
    for (const Case& c : std::vector<Case>{{2.4f, game::CharacterAnimator::Act::Walk, 2.4f / 1.9f},
                                           {2.6f, game::CharacterAnimator::Act::Walk, 1.3684211f},
                                           {3.0f, game::CharacterAnimator::Act::Run, 0.75f}}) {
        ColonyScene g(OnePerson());
        g.Begin(false);
        Survivor* f = g.Roster().Find(1);
        ASSERT_NE(f->anim, nullptr);
        f->walkSpeed = c.speed;
        f->PlaceAt({-1, -1});
        // A walk across the raft from corner to corner, long enough for the figure to be still
        // walking when the clip is read after one step.
        f->WalkTo({1, 1}, {2, 0, 2});
        g.Step();
        EXPECT_EQ(f->LastAct(), static_cast<int32_t>(c.act)) << c.speed;
        EXPECT_NEAR(f->LastRate(), c.rate, 1e-5f) << c.speed;
        EXPECT_EQ(f->anim->Current(), static_cast<int32_t>(c.act)) << c.speed;
    }
}

TEST(SurvivorFigure, LeavingJumpsOutwardsAndThenTheFigureIsGone) {
    struct Case {
        glm::vec3 from;
        glm::vec3 direction;
    };
    // The expected direction is the starting point's own direction from the raft's centre, at
    // length one: (-1, 0, 1) becomes (-0.707, 0, 0.707). At the centre itself there is no such
    // direction, and -z is expected.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {0, 0, -1}}, {{2, 0, 0}, {1, 0, 0}}, {{-1, 0, 1}, {-0.70710678f, 0, 0.70710678f}}}) {
        ColonyScene g(OnePerson());
        g.Begin(false);
        Survivor* f = g.Roster().Find(1);
        f->transform().SetLocalPosition(c.from);
        // The figure destroys itself at the end of the leap, so the raw pointer f must not be used
        // after the last step; the weak handle can still be asked.
        engine::Weak<Survivor> alive(f);
        f->Leave();
        // Leaving shares the Arriving state; there is no separate one to test for.
        EXPECT_EQ(f->State(), Survivor::S::Arriving);
        g.StepSeconds(1.1f);  // halfway, past the hop
        const glm::vec3 moved = f->transform().LocalPosition() - c.from;
        // The height of the leap is dropped before normalizing, so that only the heading is
        // compared.
        const glm::vec3 flat = glm::normalize(glm::vec3(moved.x, 0, moved.z));
        EXPECT_NEAR(flat.x, c.direction.x, 1e-3f);
        EXPECT_NEAR(flat.z, c.direction.z, 1e-3f);
        EXPECT_FLOAT_EQ(f->transform().LocalScale().x, 1.0f);
        g.StepSeconds(0.8f);  // k ≈ 0.86: shrinking
        EXPECT_LT(f->transform().LocalScale().x, 0.7f);
        // The three waits add up to 2.4 s. As 1.9 s corresponds to k ≈ 0.86, the leap lasts about
        // 2.2 s and is over by now.
        g.StepSeconds(0.5f);
        EXPECT_EQ(alive.Get(), nullptr);
    }
}

// A figure without an animator: a root with Body, ArmL, ArmR and Head.
engine::GameObject* PlainFigure(engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("Plain");
    engine::GameObject* body = s.CreateObject("Body", &root->transform());
    body->transform().SetLocalPosition({0, 0.9f, 0});
    engine::GameObject* armL = s.CreateObject("ArmL", &body->transform());
    engine::GameObject* armR = s.CreateObject("ArmR", &body->transform());
    // A rest pose that is not the identity shows whether the motions turn the arm relative to its
    // rest or simply overwrite it.
    armR->transform().SetLocalRotation(engine::Euler(0, 0, 10));
    engine::GameObject* head = s.CreateObject("Head", &body->transform());
    auto* f = root->AddComponent<Survivor>();
    f->body = &body->transform();
    f->armL = &armL->transform();
    f->armR = &armR->transform();
    f->head = &head->transform();
    return root;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps
    // rounding from pushing acos out of its range. A half turn from the identity gives d = 0 and
    // so 180 degrees.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TEST(SurvivorFigure, WithoutAnAnimatorThePartsMove) {
    // Static, because the roster is given a pointer to the template, which therefore has to
    // outlive the scene.
    static const engine::Template plain("PlainSurvivor", PlainFigure);
    ColonyOptions o = OnePerson();
    o.configure = [](game::GameConfig& cfg) { cfg.basePopulation = 3; };
    ColonyScene g(o);
    g.Start();
    // The templates and the person are put in before the first step, after which the figure is
    // looked up, so that it is built from the plain template.
    g.Roster().figureTemplates = {&plain};
    g.Hub().Save().people = {ColonyScene::Person(1, Specialty::Crafter, 1)};
    g.Hub().Save().nextSurvivorId = 2;
    g.Step();
    Survivor* idle = g.Roster().Find(1);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->anim, nullptr);
    const glm::quat armRRest = engine::Euler(0, 0, 10);
    g.StepSeconds(0.5f);
    // Idle: the arms sway a few degrees about the rest pose.
    const float sway = AngleBetween(idle->armR->LocalRotation(), armRRest);
    // The lower bound proves that the arm moves at all; the upper one is a sway of 4 degrees plus
    // rounding.
    EXPECT_GT(sway, 0.1f);
    EXPECT_LE(sway, 4.01f);

    // The arrival flips the body once and ends in a cheer with raised arms.
    auto e = g.Roster().TryRescue({0, 0, 12}, {1});
    ASSERT_TRUE(e.has_value());
    Survivor* f = g.Roster().Find(e->id);
    g.StepSeconds(0.35f);
    // AngleBetween gives the shorter way round, so it peaks at 180 halfway through the flip and is
    // back at 0 after the full turn.
    EXPECT_GT(AngleBetween(f->body->LocalRotation(), glm::quat(1, 0, 0, 0)), 150.0f);
    EXPECT_GT(f->transform().LocalPosition().y, 1.5f);  // high on the arc
    g.StepSeconds(0.5f);
    EXPECT_EQ(f->State(), Survivor::S::Idle);
    EXPECT_LT(AngleBetween(f->body->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    // The state is Idle already while the arms are still up: the cheer plays on top of idling and
    // has faded a second later.
    EXPECT_GT(AngleBetween(f->armR->LocalRotation(), armRRest), 120.0f);  // arms up
    g.StepSeconds(1.0f);
    EXPECT_LT(AngleBetween(f->armR->LocalRotation(), armRRest), 4.01f);  // back to idle sway
}

}  // namespace
