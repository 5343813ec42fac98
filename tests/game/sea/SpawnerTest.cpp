// Salvage spawner and drifting items: the draw, the first fill, the timed
// spawns, the sweep, the deck push, the queries and pool reuse.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SeaTestScene.h"
#include "Core/GameManager.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using game::FloatingItem;
using game::FloatingItemDefinition;
using game::FloatingSpawner;
using game::SeaLinks;

namespace {

// The four flags go by position: survivor, rare, relic, underwater. Fields not passed, such as the
// id, keep their defaults.
FloatingItemDefinition MakeDef(float weight, int minLevel, bool survivor, bool rare, bool relic, bool underwater) {
    FloatingItemDefinition d;
    d.weight = weight;
    d.minLevel = minLevel;
    d.isSurvivor = survivor;
    d.isRare = rare;
    d.isRelic = relic;
    d.underwater = underwater;
    return d;
}

// One row of the table: the definition, the conditions of the draw and the weight that must come
// out. The name is printed when the row fails.
struct WeightCase {
    const char* name;
    FloatingItemDefinition def;
    int level;
    float storm, lighthouse;
    bool allowSurvivor, wantSurvivors;
    float expected;
};

TEST(SpawnerWeight, FollowsTheFirstRuleThatApplies) {
    // arrival is a static shared by every spawner, and here it halves survivor weights: 1.6 * 3 *
    // 0.5 = 2.4 with room aboard, 0.35 * 3 * 0.5 = 0.525 when full. Rare items multiply by storm
    // and lighthouse instead, 2 * 2.5 * 1.2 = 6, while a common item keeps its 10 in the same
    // storm.
    FloatingSpawner::arrival = 0.5f;
    const std::vector<WeightCase> cases = {
        {"below min level", MakeDef(10, 3, false, false, false, false), 2, 1, 1, true, true, 0},
        {"at min level", MakeDef(10, 3, false, false, false, false), 3, 2.5f, 1.2f, true, true, 10},
        {"zero weight", MakeDef(0, 1, false, true, false, false), 5, 2.5f, 1, true, true, 0},
        {"negative weight", MakeDef(-4, 1, false, false, false, false), 5, 1, 1, true, true, 0},
        {"underwater", MakeDef(10, 1, false, false, false, true), 5, 1, 1, true, true, 0},
        {"relic", MakeDef(10, 1, false, false, true, false), 5, 1, 1, true, true, 0},
        {"rare in storm with lighthouses", MakeDef(2, 1, false, true, false, false), 5, 2.5f, 1.2f, true, true, 6},
        {"rare in calm", MakeDef(2, 1, false, true, false, false), 5, 1, 1, false, false, 2},
        {"survivor with room", MakeDef(3, 1, true, false, false, false), 1, 2.5f, 1, true, true, 1.6f * 3 * 0.5f},
        {"survivor raft full", MakeDef(3, 1, true, false, false, false), 1, 1, 1, true, false, 0.35f * 3 * 0.5f},
        {"survivor not allowed", MakeDef(3, 1, true, false, false, false), 1, 1, 1, false, true, 0},
        {"rare survivor ignores storm", MakeDef(3, 1, true, true, false, false), 1, 2.5f, 2, true, true, 1.6f * 3 * 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FloatingSpawner::Weight(c.def, c.level, c.storm, c.lighthouse, c.allowSurvivor, c.wantSurvivors),
                        c.expected)
            << c.name;
    // Put back to 1, or later tests in this process would draw survivors at half weight. The
    // EXPECT checks above don't return early, so this line is reached even when a row fails.
    FloatingSpawner::arrival = 1;
}

TEST(SpawnerWeight, WalkSkipsZeroWeightsEvenForADrawOfZero) {
    struct Case {
        std::vector<float> weights;
        float r;
        int expected;
    };
    const std::vector<Case> cases = {
        {{0, 5, 0, 3}, 0.0f, 1},   // the zero-weight first entry never wins
        {{0, 5, 0, 3}, 5.0f, 1},   // r reaches exactly 0 on the 5
        {{0, 5, 0, 3}, 5.5f, 3},   // the zero between is passed over
        {{0, 5, 0, 3}, 8.0f, 3},
        {{0, 5, 0, 3}, 8.5f, -1},  // past the sum: no pick
        {{0, 0, 0}, 0.0f, -1},     // every weight 0: no pick (the caller takes the first entry)
        {{}, 0.0f, -1},
    };
    // The walk takes each positive weight off r and picks the entry where r gets to 0 or below.
    // For 5.5 over {0, 5, 0, 3}, the 5 leaves 0.5, the zero is skipped and the 3 brings it to
    // -2.5, so index 3 wins. For 8.5 there is still 0.5 left at the end, hence -1.
    for (const auto& c : cases) EXPECT_EQ(FloatingSpawner::WalkWeights(c.weights, c.r), c.expected) << "r = " << c.r;
}

TEST(SpawnerPick, EveryWeightZeroPicksTheFirstEntry) {
    test::SeaOptions o;
    o.configure = [](game::GameConfig& c) {
        // Changes the catalogue while the scene is being built, so the spawner never sees the
        // original weights.
        for (auto& d : c.floatingItems) d->weight = 0;
    };
    test::SeaTestScene s(o);
    s.Begin();
    // With a sum of 0 the walk finds nothing, and Pick must fall back to the first entry rather
    // than return null.
    EXPECT_EQ(s.Spawner()->Pick(true), s.Hub().Config().floatingItems.front().get());
}

TEST(SpawnerPick, DrawsOnlyWhatTheLevelAndFlagsAllow) {
    test::SeaTestScene s;
    s.Begin();
    // The draw is random, so one pass proves little; 400 draws give a forbidden entry many chances
    // to show up.
    for (int i = 0; i < 400; ++i) {
        const FloatingItemDefinition* d = s.Spawner()->Pick(false);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->isSurvivor) << d->id;
        EXPECT_FALSE(d->isRelic) << d->id;
        EXPECT_FALSE(d->underwater) << d->id;
        EXPECT_GT(d->weight, 0) << d->id;
        EXPECT_LE(d->minLevel, s.Hub().RaftLevelIndex()) << d->id;
    }
}

TEST(SpawnerPrewarm, WaitsForTheFirstTileAndLeavesCastawaysOut) {
    test::SeaOptions o;
    o.tiles = 0;
    o.prewarmCount = 120;
    test::SeaTestScene s(o);
    // Gameplay stays off, so whatever appears comes from the first fill and not from the timer.
    s.Begin(false);
    s.Game().Step(3);
    EXPECT_FALSE(s.Spawner()->Prewarmed());
    EXPECT_TRUE(s.Spawner()->Items().empty());

    // The tile count is the only thing that changes, and a single frame must then be enough for
    // the whole fill.
    s.Raft()->tileCount = 1;
    s.Game().Step();
    EXPECT_TRUE(s.Spawner()->Prewarmed());
    EXPECT_EQ(s.Spawner()->Items().size(), 120u);  // no deck to drop attempts on
    for (const auto& w : s.Spawner()->Items()) EXPECT_FALSE(w->Def()->isSurvivor);
    // Before gameplay nothing more comes.
    s.Game().StepSeconds(5);
    EXPECT_EQ(s.Spawner()->Items().size(), 120u);
}

TEST(SpawnerPrewarm, DropsAttemptsThatLandOnTheDeck) {
    test::SeaOptions o;
    o.prewarmCount = 50;
    test::SeaTestScene s(o);
    // Installed after the constructor, which empties the links, and before Begin, whose first
    // frame does the fill. Answering true for every point rejects all 50 attempts.
    SeaLinks::I().isOnRaft = [](const glm::vec3&, float margin) {
        EXPECT_FLOAT_EQ(margin, 1.5f);
        return true;
    };
    s.Begin(false);
    // The fill counts as done though nothing was placed: a rejected attempt is dropped, not
    // retried on a later frame.
    EXPECT_TRUE(s.Spawner()->Prewarmed());
    EXPECT_TRUE(s.Spawner()->Items().empty());
}

TEST(SpawnerTimed, SpawnsOnTheIntervalAndNeverBurstsWhenRoomIsMade) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->maxItems = 5;
    const float interval = sp->SpawnInterval();
    ASSERT_GT(interval, 0.05f);
    // Stopping half an interval after the second tick leaves slack for frame rounding, so the
    // count is 2 and not a borderline 2 or 3.
    s.Game().StepSeconds(interval * 2.5f);
    EXPECT_EQ(sp->Items().size(), 2u);
    // About ten ticks fall in this stretch: three take the count from 2 to the limit of 5 and the
    // rest find it full.
    s.Game().StepSeconds(interval * 10);  // full after three more; the other ticks are used up
    ASSERT_EQ(sp->Items().size(), 5u);

    // Index 0 is used twice on purpose. Despawn takes the item off the list at once, so the second
    // call reaches a different item and 5 becomes 3.
    sp->Items()[0]->Despawn();
    sp->Items()[0]->Despawn();
    ASSERT_EQ(sp->Items().size(), 3u);
    // Two places are free but only one may fill. If the ticks missed while full had been saved up,
    // the count would jump straight back to 5.
    s.Game().StepSeconds(interval);  // exactly one tick falls in any interval-long stretch
    EXPECT_EQ(sp->Items().size(), 4u);
}

TEST(SpawnerTimed, ABrokenIntervalSpawnsNothingAndDoesNotHang) {
    // A timer that pays off elapsed time by subtracting the interval would never finish with 0 or
    // a negative one, and NaN fails every ordered comparison, so a plain "less than or equal to 0"
    // test would let it through.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        test::SeaOptions o;
        o.configure = [bad](game::GameConfig& c) {
            for (auto& l : c.levels) l.spawnInterval = bad;
        };
        test::SeaTestScene s(o);
        s.Begin();
        s.Game().StepSeconds(2);
        EXPECT_TRUE(s.Spawner()->Items().empty()) << bad;
    }
}

TEST(SpawnerSweep, RemovesWhatDriftedPastButNeverAHookedItem) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    // With no drift the items stay where they are put, so half a unit is enough to tell the two
    // sides of a limit apart.
    sp->driftSpeed = {0, 0};
    const float sd = sp->SpawnDistance();
    const glm::vec3 dir = sp->Dir(), perp = sp->Perp();
    const FloatingItemDefinition* plank = s.Def("plank");
    // Each pair straddles a limit measured from the spawn distance: 11.5 and 12.5 downstream, 31.5
    // and 32.5 to the side. The side limit is much wider, so the two directions need separate
    // checks.
    FloatingItem* downstreamIn = sp->Spawn(plank, dir * (sd + 11.5f));
    FloatingItem* downstreamOut = sp->Spawn(plank, dir * (sd + 12.5f));
    FloatingItem* sideIn = sp->Spawn(plank, perp * (sd + 31.5f));
    FloatingItem* sideOut = sp->Spawn(plank, perp * (sd + 32.5f));
    FloatingItem* hooked = sp->Spawn(plank, dir * (sd + 20));
    engine::GameObject* holder = s.Game().Scene().CreateObject("Holder");
    holder->transform().SetPosition(dir * (sd + 20));
    // The holder stands 20 past the spawn distance, well beyond the downstream limit, so only
    // being hooked keeps this item listed.
    hooked->AttachTo(&holder->transform(), glm::vec3(0.0f));

    s.Game().Step();
    // Compares pointers with the live list, since an item that was swept is still an object that
    // can be read.
    auto listed = [&](FloatingItem* it) {
        for (const auto& w : sp->Items())
            if (w.Get() == it) return true;
        return false;
    };
    EXPECT_TRUE(listed(downstreamIn));
    EXPECT_FALSE(listed(downstreamOut));
    EXPECT_TRUE(listed(sideIn));
    EXPECT_FALSE(listed(sideOut));
    EXPECT_TRUE(listed(hooked));
    EXPECT_EQ(downstreamOut->Current(), FloatingItem::State::Gone);
}

TEST(SpawnerPaused, NeitherSpawnsNorSweeps) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    // Far enough downstream to be swept on the next frame if the spawner were running.
    FloatingItem* far = sp->Spawn(s.Def("plank"), sp->Dir() * (sp->SpawnDistance() + 30));
    // Long enough for several timed spawns, so a list still holding one item shows that both jobs
    // stopped.
    s.Game().StepSeconds(sp->SpawnInterval() * 4);
    ASSERT_EQ(sp->Items().size(), 1u);
    EXPECT_EQ(sp->Items()[0].Get(), far);
    sp->SetPaused(false);
    s.Game().Step();
    EXPECT_EQ(far->Current(), FloatingItem::State::Gone);
}

TEST(FloatingItemDrift, IsPushedOffTheDeckFromTheCellCentre) {
    test::SeaTestScene s;
    s.Begin();
    // A round deck of radius 3 (3 * 3 = 9) whose only cell centre is the origin, so the direction
    // of the push is known in advance.
    SeaLinks::I().isOnRaft = [](const glm::vec3& p, float) { return p.x * p.x + p.z * p.z < 9; };
    SeaLinks::I().cellCentre = [](const glm::vec3&) { return glm::vec3(0.0f); };
    FloatingSpawner* sp = s.Spawner();
    // Stops spawning and sweeping only; the items still drift and are still pushed.
    sp->SetPaused(true);
    FloatingItem* off = sp->Spawn(s.Def("plank"), {1, 0, 0});
    FloatingItem* centre = sp->Spawn(s.Def("plank"), {0, 0, 0});
    const glm::vec3 offStart = off->transform().Position(), centreStart = centre->transform().Position();
    s.Game().Step();
    // Read after the step, so it is the length of the frame that moved the items.
    const float dt = engine::Time::DeltaTime();

    // Takes the drift out of the frame's movement, so what remains is the deck's push. Height is
    // cleared because only the push along the water is compared.
    auto pushOf = [dt](FloatingItem* it, const glm::vec3& start) {
        glm::vec3 moved = it->transform().Position() - start - it->Velocity() * dt;
        moved.y = 0;
        return moved;
    };
    // Outward from the centre, as seen from where the drift took it.
    glm::vec3 outward = offStart + off->Velocity() * dt;
    outward.y = 0;
    const glm::vec3 p1 = pushOf(off, offStart);
    // The push is 2.5 units per second, so one frame moves the item 2.5 * dt on top of its drift.
    EXPECT_NEAR(glm::distance(p1, glm::normalize(outward) * 2.5f * dt), 0, 1e-4f);
    // Over the centre: sideways to the drift.
    const glm::vec3 side = glm::normalize(glm::cross(centre->Velocity(), glm::vec3(0, 1, 0)));
    const glm::vec3 p2 = pushOf(centre, centreStart);
    // The part along the side must be the full push and the part left over must be nothing, which
    // together fix both direction and size.
    EXPECT_NEAR(glm::dot(p2, side), 2.5f * dt, 1e-4f);
    EXPECT_NEAR(glm::length(p2 - side * glm::dot(p2, side)), 0, 1e-4f);
    // The drift velocity itself never changes.
    EXPECT_GT(glm::length(off->Velocity()), 0.5f);
}

TEST(SpawnerQueries, NearestNeedsStrictlyLessThanTheRange) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    FloatingItem* a = sp->Spawn(s.Def("plank"), {3, 0, 4});    // distance 5
    FloatingItem* b = sp->Spawn(s.Def("plank"), {-4, 0, 3});   // distance 5, listed later
    FloatingItem* c = sp->Spawn(s.Def("survivor"), {1, 0, 0});  // distance 1, a castaway
    // Measured in three dimensions, the first item would be sqrt(25 + 49), about 8.6, away and
    // outside every range below.
    const glm::vec3 o(0, 7, 0);  // height does not count

    // The flag set to true leaves castaways out, so the survivor at distance 1 is passed over, and
    // 5 is not less than 5. With the flag false the same survivor wins.
    EXPECT_EQ(sp->Nearest(o, 5.0f, true), nullptr);
    EXPECT_EQ(sp->Nearest(o, 5.01f, true), a);  // tie: the earlier listed item
    EXPECT_EQ(sp->Nearest(o, 5.01f, false), c);
    // The filter turns down the first of the two tied items, so the second one is returned.
    EXPECT_EQ(sp->Nearest(o, 5.01f, true, [&](const FloatingItem& it) { return &it != a; }), b);
    EXPECT_EQ(sp->Nearest(o, 0.0f, false), nullptr);
    c->AttachTo(&s.Hero()->transform(), glm::vec3(0.0f));  // hooked items are never offered
    EXPECT_EQ(sp->Nearest(o, 5.01f, false), a);
}

TEST(SpawnerQueries, ItemsInRadiusIncludesAnEdgeThatJustTouches) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    FloatingItem* touching = sp->Spawn(s.Def("plank"), {2, 0, 0});
    // Placed after spawning because the radius is read from the item itself. The centre lies one
    // radius beyond the query's 2 units, so the edge just reaches it; the next item stops 0.01
    // short.
    touching->transform().SetPosition({2 + touching->radius, 0, 0});
    FloatingItem* outside = sp->Spawn(s.Def("plank"), {0, 0, 0});
    outside->transform().SetPosition({0, 0, -(2 + outside->radius + 0.01f)});
    FloatingItem* inside = sp->Spawn(s.Def("coconut"), {0.5f, 0, 0.5f});

    std::vector<FloatingItem*> found = {outside};  // the caller's list is emptied first
    sp->ItemsInRadius({0, 3, 0}, 2.0f, found);
    // The order matters too: results follow the order of spawning, and the query's height of 3
    // plays no part.
    EXPECT_EQ(found, (std::vector<FloatingItem*>{touching, inside}));
}

TEST(SpawnerClearAll, DespawnsDriftingItemsOnly) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    // Keeps timed spawns and the sweep from changing the list, so the count below depends on
    // ClearAll alone.
    sp->SetPaused(true);
    sp->Spawn(s.Def("plank"), {5, 0, 5});
    sp->Spawn(s.Def("barrel"), {6, 0, 5});
    FloatingItem* hooked = sp->Spawn(s.Def("plank"), {7, 0, 5});
    hooked->AttachTo(&s.Hero()->transform(), glm::vec3(0.0f));
    sp->ClearAll();
    ASSERT_EQ(sp->Items().size(), 1u);
    EXPECT_EQ(sp->Items()[0].Get(), hooked);
}

TEST(FloatingItemPool, AReusedItemStartsClean) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    FloatingItem* first = sp->Spawn(s.Def("plank"), {5, 0, 5});
    s.Game().StepSeconds(1);
    // Together with the second of drifting, this leaves an age, a parent and a hooked state on the
    // item, all of which reuse has to wipe.
    first->AttachTo(&s.Hero()->transform(), {0, -1, 0});
    s.Game().Step(3);
    first->Despawn();
    EXPECT_TRUE(sp->Items().empty());
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    first->Despawn();  // twice is harmless

    FloatingItem* again = sp->Spawn(s.Def("plank"), {-5, 0, 5});
    // Fatal, because on a different instance the checks below would pass without proving that
    // anything was reset.
    ASSERT_EQ(again, first);  // the pool handed the same instance back
    EXPECT_EQ(again->Current(), FloatingItem::State::Drifting);
    EXPECT_EQ(again->transform().Parent(), sp->Container());
    EXPECT_FLOAT_EQ(again->Age(), 0);
    EXPECT_FLOAT_EQ(again->transform().Position().x, -5);
    EXPECT_EQ(again->visual->LocalScale(), glm::vec3(0.0f));  // scales in anew
    EXPECT_EQ(sp->Items().size(), 1u);
    // The scale must have reached full size by now, while the age is compared with 0.6 to leave
    // room for frame rounding.
    s.Game().StepSeconds(0.7f);
    EXPECT_NEAR(again->visual->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_GT(again->Age(), 0.6f);
}

TEST(FloatingItemPull, ArcsToTheTargetAndCallsDoneOnce) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    FloatingItem* it = sp->Spawn(s.Def("plank"), {4, 0, 0});
    engine::GameObject* net = s.Game().Scene().CreateObject("Net");
    net->transform().SetPosition({0, 1, 0});
    int done = 0;
    it->PullTo(&net->transform(), 0.9f, [&] { ++done; });
    // Halfway through the 0.9 seconds. A straight line from the water to a target at height 1
    // would be near 0.5 here, so a height above 1 can only come from the arc.
    s.Game().StepSeconds(0.45f);
    EXPECT_GT(it->transform().Position().y, 1.0f);  // raised in the middle of the arc
    // Brings the total to 0.95 seconds, just past the end of the pull.
    s.Game().StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(it->Current(), FloatingItem::State::Gone);
    // The item is already Gone, yet its position can still be read and stays where the pull ended.
    EXPECT_NEAR(glm::distance(it->transform().Position(), glm::vec3(0, 1, 0)), 0, 1e-3f);
    // More frames after the end catch a callback that would fire again.
    s.Game().Step(5);
    EXPECT_EQ(done, 1);
}

TEST(FloatingItemPull, ALostTargetEndsWhereThePullBegan) {
    test::SeaTestScene s;
    s.Begin();
    FloatingSpawner* sp = s.Spawner();
    sp->SetPaused(true);
    FloatingItem* it = sp->Spawn(s.Def("plank"), {4, 0, 0});
    s.Game().Step();
    // Taken after a frame of drifting, so it is where the pull really begins and not the point
    // given to Spawn.
    const glm::vec3 start = it->transform().Position();
    engine::GameObject* net = s.Game().Scene().CreateObject("Net");
    // The null callback also checks that a pull can end with nobody to tell.
    it->PullTo(&net->transform(), 0.5f, nullptr);
    // The target goes before the pull has run a single frame, so the item has to finish without it
    // and still reach Gone.
    net->Destroy();
    s.Game().StepSeconds(0.6f);
    EXPECT_EQ(it->Current(), FloatingItem::State::Gone);
    EXPECT_NEAR(glm::distance(it->transform().Position(), start), 0, 1e-3f);
}

}  // namespace
