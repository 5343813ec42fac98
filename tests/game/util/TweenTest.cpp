/*
 * Checks the tween system from start to finish. Tween::Run and the helpers built around it
 * register a handle in a static list. A runner component in the scene then advances that list once
 * a frame, so a test starts tweens, calls Frame with a time step and reads the values left behind.
 * Handles can be killed directly or through their owner, and a tween whose owner dies is dropped
 * without its done callback. As the list is static, the fixture empties it and resets the clock
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Util/Tween.h"
#include "Util/TweenRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using game::Ease;
using game::Tween;
using game::TweenRunner;

// A stand-in for a UI canvas group.
class FakeGroup : public engine::Component {
public:
    // Tween::Fade accepts this class because it offers Alpha and SetAlpha. The public field lets
    // tests set the start value and read the result directly.
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    float alpha = 0.5f;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        DropAll();
    }
    void TearDown() override {
        DropAll();
        engine::Time::Reset();
    }
    // Killing only marks the tweens. The pass with zero time then drops them from the list, so no
    // callback with references to a finished test's locals is left.
    static void DropAll() {
        Tween::KillAll();
        Tween::AdvanceAll(0.0f, 0.0f);
    }
    // The clock has to move first, since the runner takes its time steps from it during the
    // scene's tick.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.Tick();
    }
    static bool IsActive(const Tween::HandlePtr& h) {
        for (const auto& a : Tween::Active())
            if (a == h) return true;
        return false;
    }
    engine::Transform& MakeObject(const std::string& name, glm::vec3 scale = glm::vec3(1.0f)) {
        engine::GameObject* go = scene.CreateObject(name);
        go->transform().SetLocalScale(scale);
        return go->transform();
    }
    static void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    engine::Scene scene;
};

// --- the runner ---

TEST_F(TweenTest, FirstTweenCreatesOnePersistentRunner) {
    // The runner does not exist until a tween needs it, and the second Run has to find the first
    // one's runner instead of making another.
    EXPECT_EQ(scene.FindObjectOfType<TweenRunner>(), nullptr);
    Tween::Run(1.0f, {});
    TweenRunner* runner = scene.FindObjectOfType<TweenRunner>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().Name(), "TweenRunner");
    EXPECT_EQ(runner->ExecutionOrder(), -50);
    EXPECT_EQ(TweenRunner::I(), runner);
    Tween::Run(1.0f, {});
    EXPECT_EQ(scene.FindObjectsOfType<TweenRunner>().size(), 1u);

    // A second runner added by hand removes itself.
    scene.CreateObject("Extra")->AddComponent<TweenRunner>();
    // The extra runner gets a frame to remove itself. The first one must stay the instance, as the
    // running tweens depend on it.
    Frame(0.1f);
    EXPECT_EQ(scene.FindObjectsOfType<TweenRunner>().size(), 1u);
    EXPECT_EQ(TweenRunner::I(), runner);
}

TEST_F(TweenTest, TweensKeepRunningAcrossAReload) {
    scene.SetBuilder([](engine::Scene& s) { s.CreateObject("Boat"); });
    scene.Load();
    engine::Transform& boat = scene.Find("Boat")->transform();

    int timerFired = 0, scaleDone = 0, scaleSteps = 0;
    // The timer has no owner while the second tween belongs to the boat. That difference alone
    // decides which of them lives through the reload.
    Tween::After(0.5f, [&] { ++timerFired; });
    Tween::Run(1.0f, [&](float) { ++scaleSteps; }, Ease::Linear, [&] { ++scaleDone; }, 0.0f, false,
               &boat.gameObject());
    TweenRunner* runner = TweenRunner::I();
    Frame(0.1f);
    EXPECT_EQ(scaleSteps, 1);

    scene.RequestReload();
    Frame(0.1f);  // the reload runs at the end of this frame
    ASSERT_NE(scene.Find("Boat"), nullptr);
    EXPECT_EQ(TweenRunner::I(), runner);  // kept across the reload
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    EXPECT_EQ(timerFired, 1);  // ownerless: runs to the end after the reload
    // One step came from the first frame and one from the frame that ended in the reload. The new
    // boat has the same name but is another object, so it does not inherit the tween.
    EXPECT_EQ(scaleSteps, 2);  // owner gone with the old scene: dropped silently
    EXPECT_EQ(scaleDone, 0);
    EXPECT_TRUE(Tween::Active().empty());
}

// Records, in its own Update, the value a tween has left in `value`.
class Reader : public engine::Component {
public:
    explicit Reader(int order) : order_(order) {}
    // Lower orders update earlier, so the order given here places the reader before or after the
    // runner at -50.
    int ExecutionOrder() const override { return order_; }
    void Update() override { seen = *value; }
    float* value = nullptr;
    float seen = -1.0f;

private:
    int order_;
};

TEST_F(TweenTest, RunnerStepsAfterTheHubAndBeforeGameComponents) {
    float value = 0.0f;
    Tween::Run(1.0f, [&](float v) { value = v; }, Ease::Linear);
    auto* hub = scene.CreateObject("Hub")->AddComponent<Reader>(-100);
    auto* game = scene.CreateObject("Game")->AddComponent<Reader>(0);
    // Update reads through this pointer without a null check, so it has to be set before the first
    // frame.
    hub->value = game->value = &value;
    Frame(0.25f);
    EXPECT_EQ(hub->seen, 0.0f);     // before this frame's step
    EXPECT_EQ(game->seen, 0.25f);   // after it
}

// --- timing ---

TEST_F(TweenTest, DelayDropsTheTimeLeftOver) {
    // Delay 1 with 0.3 s frames: 1 -> 0.7 -> 0.4 -> 0.1 -> -0.2, then advance.
    std::vector<float> values;
    auto h = Tween::Run(0.6f, [&](float v) { values.push_back(v); }, Ease::Linear, {}, 1.0f);
    // The fourth frame takes the delay to -0.2 but calls no step yet. The fifth advances by its
    // own 0.3 only. Had the spare 0.2 been carried over, the value would be 0.5 / 0.6 = 0.83.
    for (int i = 0; i < 4; ++i) Frame(0.3f);
    EXPECT_TRUE(values.empty());
    Frame(0.3f);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.5f, 1e-6f);  // 0.3 of 0.6, not 0.5 of it
    EXPECT_NEAR(h->elapsed, 0.3f, 1e-6f);
    Frame(0.3f);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_FALSE(IsActive(h));
}

TEST_F(TweenTest, CompletesOnTheFrameTheDurationIsReached) {
    std::vector<float> values;
    int done = 0;
    Tween::Run(1.0f, [&](float v) { values.push_back(v); }, Ease::OutQuad, [&] { ++done; });
    // Quarter seconds add up without rounding, so the fourth frame reaches exactly 1.0 and the end
    // falls on a known frame.
    for (int i = 0; i < 3; ++i) Frame(0.25f);
    EXPECT_EQ(done, 0);
    Frame(0.25f);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_NEAR(values[1], 0.75f, 1e-6f);  // OutQuad(0.5)
    Frame(0.25f);
    EXPECT_EQ(done, 1);
    // The step ran four times, the last with exactly 1, and the frame after the end adds neither a
    // value nor a second done.
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(TweenTest, TooShortDurationsEndOnTheFirstFrame) {
    // Zero, negative and NaN durations are all raised to 0.0001, which keeps the division by the
    // duration meaningful. Any ordinary frame is longer than that, so the first one finishes the
    // tween.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        std::vector<float> values;
        int done = 0;
        auto h = Tween::Run(duration, [&](float v) { values.push_back(v); }, Ease::OutBack, [&] { ++done; });
        EXPECT_EQ(h->duration, 0.0001f);
        EXPECT_TRUE(values.empty());  // the step is not called at start
        Frame(0.016f);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0], Tween::Evaluate(Ease::OutBack, 1.0f));
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, AfterCallsItsActionOnce) {
    int fired = 0;
    Tween::After(0.5f, [&] { ++fired; });
    Frame(0.25f);
    // Two frames use up the 0.5 s exactly, yet the action waits for the frame after. A delay that
    // runs out does not also fire on that same frame.
    Frame(0.25f);
    EXPECT_EQ(fired, 0);
    Frame(0.25f);
    EXPECT_EQ(fired, 1);
    Frame(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    float scaled = -1.0f, unscaled = -1.0f;
    Tween::Run(1.0f, [&](float v) { scaled = v; }, Ease::Linear);
    Tween::Run(1.0f, [&](float v) { unscaled = v; }, Ease::Linear, {}, 0.0f, true);
    engine::Time::SetTimeScale(0.05f);  // hit-stop
    Frame(0.2f);
    // 0.2 s at a time scale of 0.05 is 0.01 s for the scaled tween, while the unscaled one gets
    // the full 0.2 s.
    EXPECT_NEAR(scaled, 0.01f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-6f);
}

// --- stepping order ---

TEST_F(TweenTest, NewestStepsFirstAndNewcomersWaitForTheNextPass) {
    std::vector<std::string> log;
    bool spawned = false;
    Tween::Run(1.0f, [&](float) {
        log.push_back("a");
        if (!spawned) {
            spawned = true;
            Tween::Run(1.0f, [&](float) { log.push_back("d"); });
        }
    });
    Tween::Run(1.0f, [&](float) { log.push_back("b"); });
    Tween::Run(1.0f, [&](float) { log.push_back("c"); });
    Frame(0.1f);
    // The tween started inside a's step is added during the pass and must not run in it. In the
    // next pass it is the newest, so d comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    log.clear();
    Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_F(TweenTest, ATweenStartedInDoneWaitsForTheNextPass) {
    std::vector<std::string> log;
    Tween::Run(0.0f, {}, Ease::Linear, [&] {
        log.push_back("done");
        Tween::Run(1.0f, [&](float) { log.push_back("next"); });
    });
    Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"done", "next"}));
}

// --- kill ---

TEST_F(TweenTest, AKilledTweenNeverCallsDone) {
    int steps = 0, done = 0;
    auto h = Tween::Run(0.5f, [&](float) { ++steps; }, Ease::Linear, [&] { ++done; });
    Frame(0.1f);
    h->Kill();
    h->Kill();  // idempotent
    // Kill sets a flag and leaves the list alone, so it can be called from inside a pass. The
    // entry goes when the next pass reaches it.
    EXPECT_TRUE(IsActive(h));  // dropped on the next pass
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(IsActive(h));
}

TEST_F(TweenTest, KillingFromItsOwnFinalStepSkipsDone) {
    int done = 0;
    Tween::HandlePtr h;
    // The step captures h by reference and h is assigned only when Run returns. That works because
    // Run never calls the step itself.
    h = Tween::Run(0.1f, [&](float v) {
        if (v >= 1.0f) h->Kill();
    }, Ease::Linear, [&] { ++done; });
    Frame(0.2f);
    // The kill happens on the very step that reaches 1, so the flag has to be looked at again
    // between the last step and done.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(IsActive(h));
}

TEST_F(TweenTest, KillThroughAHandleKeptAfterTheEndIsHarmless) {
    int done = 0;
    auto h = Tween::Run(0.1f, {}, Ease::Linear, [&] { ++done; });
    Frame(0.2f);
    ASSERT_EQ(done, 1);
    h->Kill();
    Frame(0.2f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillOwnerKillsOnlyThatOwnersTweens) {
    engine::Transform& a = MakeObject("A");
    engine::Transform& b = MakeObject("B");
    int aDone = 0, bDone = 0;
    auto ha1 = Tween::Run(0.2f, {}, Ease::Linear, [&] { ++aDone; }, 0.0f, false, &a.gameObject());
    auto ha2 = Tween::Move(&a, {0, 0, 0}, {1, 0, 0}, 0.2f, Ease::Linear, [&] { ++aDone; });
    auto hb = Tween::Run(0.2f, {}, Ease::Linear, [&] { ++bDone; }, 0.0f, false, &b.gameObject());
    // The tweens were started with the game object or its transform, and the transform is passed
    // here. They all have to count as the same owner.
    Tween::KillOwner(&a);
    EXPECT_TRUE(ha1->killed);
    EXPECT_TRUE(ha2->killed);
    EXPECT_FALSE(hb->killed);
    Tween::KillOwner(nullptr);  // nothing
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, AnOwnersTweensAreFoundAfterOthersOfItsEnded) {
    // Owners' tweens are looked up by owner: one that ended must be
    // forgotten, and one started afterwards, or inside the pass that ended
    // the first, must still be found.
    engine::Transform& a = MakeObject("A");
    engine::Transform& b = MakeObject("B");
    int aDone = 0, bDone = 0;
    Tween::HandlePtr late, inPass;
    Tween::Run(0.1f, {}, Ease::Linear, [&] {
        ++aDone;
        // Started inside the done of the first tween, so the owner lookup changes while the pass
        // is busy dropping the entry that ended.
        inPass = Tween::Run(1.0f, {}, Ease::Linear, [&] { ++aDone; }, 0.0f, false, &a.gameObject());
    }, 0.0f, false, &a.gameObject());
    auto hb = Tween::Run(1.0f, {}, Ease::Linear, [&] { ++bDone; }, 0.0f, false, &b.gameObject());
    Frame(0.2f);
    ASSERT_EQ(aDone, 1);
    late = Tween::Run(1.0f, {}, Ease::Linear, [&] { ++aDone; }, 0.0f, false, &a.gameObject());
    Tween::KillOwner(&a);
    EXPECT_TRUE(late->killed);
    EXPECT_TRUE(inPass->killed);
    EXPECT_FALSE(hb->killed);
    for (int i = 0; i < 12; ++i) Frame(0.1f);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 1);
    // hb had 0.2 s before the twelve frames and completes its 1 s within them. The two killed
    // tweens leave the list without raising aDone.
    EXPECT_TRUE(Tween::Active().empty());
    // A scale that ended no longer keeps a punch off its object.
    auto scale = Tween::Scale(&a, glm::vec3(0.5f), glm::vec3(1.0f), 0.1f, Ease::Linear);
    Frame(0.2f);
    EXPECT_NE(Tween::Punch(&a), nullptr);
}

// --- scale, move ---

TEST_F(TweenTest, ScaleSnapsToFromAndOvershoots) {
    engine::Transform& t = MakeObject("Pop", glm::vec3(3.0f));
    int done = 0;
    auto h = Tween::Scale(&t, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, Ease::OutBack, [&] { ++done; });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->owner.Get(), &t.gameObject());
    // No frame has run: Scale itself replaces the old 3 with the start value, so the object never
    // shows one frame at its former size.
    ExpectVec(t.LocalScale(), glm::vec3(0.0f));
    Frame(0.25f);
    Frame(0.25f);
    ExpectVec(t.LocalScale(), glm::vec3(1.0876975f));  // OutBack(0.5), unclamped
    Frame(0.25f);
    Frame(0.25f);
    ExpectVec(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaleKillsEarlierTweensOnTheObject) {
    engine::Transform& t = MakeObject("Pop");
    int firstDone = 0;
    auto first = Tween::Scale(&t, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, Ease::Linear, [&] { ++firstDone; });
    Frame(0.1f);
    Tween::Scale(&t, glm::vec3(2.0f), glm::vec3(4.0f), 1.0f, Ease::Linear);
    EXPECT_TRUE(first->killed);
    Frame(0.5f / 2);
    // 0.25 s of 1 s in a linear tween: 2 + 0.25 * (4 - 2) = 2.5. A first tween still writing would
    // pull the scale toward its own range.
    ExpectVec(t.LocalScale(), glm::vec3(2.5f));
    EXPECT_EQ(firstDone, 0);
}

TEST_F(TweenTest, MoveSetsLocalOrWorldPosition) {
    engine::Transform& parent = MakeObject("Parent");
    parent.SetPosition({10, 0, 0});
    engine::Transform& local = MakeObject("Local");
    engine::Transform& world = MakeObject("World");
    local.SetParent(&parent, false);
    world.SetParent(&parent, false);
    Tween::Move(&local, {0, 0, 0}, {2, 0, 0}, 0.2f, Ease::Linear);
    // The closing false selects world space. The parent at x = 10 then makes no difference to the
    // result, while the local tween ends at 10 + 2 = 12 in the world.
    Tween::Move(&world, {0, 0, 0}, {2, 0, 0}, 0.2f, Ease::Linear, {}, false);
    Frame(0.1f);
    ExpectVec(local.LocalPosition(), {1, 0, 0});
    ExpectVec(world.Position(), {1, 0, 0});
    Frame(0.1f);
    ExpectVec(local.Position(), {12, 0, 0});
    ExpectVec(world.Position(), {2, 0, 0});
    EXPECT_EQ(Tween::Move(nullptr, {}, {}, 1.0f), nullptr);
    EXPECT_EQ(Tween::Scale(nullptr, {}, {}, 1.0f), nullptr);
}

// --- punch ---

TEST_F(TweenTest, PunchSwellsAndReturnsToItsBase) {
    engine::Transform& t = MakeObject("Tile");
    auto h = Tween::Punch(&t, 0.25f, 1.0f);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isPunch);
    glm::vec3 base;
    // While a punch runs, the scale it started from is stored and can be asked for. Once it ends
    // that entry is gone, which the last check relies on.
    ASSERT_TRUE(Tween::PunchBaseOf(&t, base));
    ExpectVec(base, glm::vec3(1.0f));
    Frame(0.25f);
    Frame(0.25f);
    // k = 0.5: p = 0.75 * sin(pi/2) * 0.25 = 0.1875; y swells at 0.6 of it.
    ExpectVec(t.LocalScale(), {1.1875f, 1.1125f, 1.1875f});
    Frame(0.25f);
    Frame(0.25f);
    ExpectVec(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Tween::PunchBaseOf(&t, base));
}

TEST_F(TweenTest, RepeatedPunchesNeverGrowTheObject) {
    engine::Transform& t = MakeObject("Tile", glm::vec3(2.0f));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Tween::Punch(&t), nullptr);
        // 0.1 s cuts into the punch before it has settled. Taking the swollen scale as the new
        // base would make the tile larger with each round, so the stored base of 2 has to be used
        // instead.
        Frame(0.1f);
    }
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    ExpectVec(t.LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, PunchLeavesARunningScaleAlone) {
    engine::Transform& t = MakeObject("Tile");
    auto scale = Tween::Scale(&t, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, Ease::Linear);
    Frame(0.5f / 2);
    glm::vec3 before = t.LocalScale();
    // A punch refuses to start while a scale tween drives the object, and it tells the caller so
    // with null. Otherwise both would write the same scale.
    EXPECT_EQ(Tween::Punch(&t), nullptr);
    EXPECT_FALSE(scale->killed);
    ExpectVec(t.LocalScale(), before);
    EXPECT_EQ(Tween::Punch(nullptr), nullptr);
}

TEST_F(TweenTest, KillOwnerRestoresAPunchButKillDoesNot) {
    engine::Transform& t = MakeObject("Tile", glm::vec3(2.0f));
    Tween::Punch(&t, 0.25f, 1.0f);
    Frame(0.25f);
    EXPECT_GT(t.LocalScale().x, 2.0f);
    // Killing by owner puts the base back within the call and forgets it, so the object is not
    // left swollen.
    Tween::KillOwner(&t);
    ExpectVec(t.LocalScale(), glm::vec3(2.0f));  // at once
    glm::vec3 base;
    EXPECT_FALSE(Tween::PunchBaseOf(&t, base));

    auto h = Tween::Punch(&t, 0.25f, 1.0f);
    Frame(0.25f);
    glm::vec3 mid = t.LocalScale();
    h->Kill();
    // Eight frames far outlast the punch, so the scale staying at mid shows that nothing restores
    // it later either.
    for (int i = 0; i < 8; ++i) Frame(0.25f);
    ExpectVec(t.LocalScale(), mid);  // no done, no restore
    // The stored base still rules: the next punch ends at 2, not at `mid`.
    ASSERT_TRUE(Tween::PunchBaseOf(&t, base));
    ExpectVec(base, glm::vec3(2.0f));
    Tween::Punch(&t, 0.25f, 0.5f);
    // Starting the new punch already resets the scale to the stored base, before any frame.
    ExpectVec(t.LocalScale(), glm::vec3(2.0f));
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    ExpectVec(t.LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, ScaleOnAPunchingObjectEndsThePunchThenSnaps) {
    engine::Transform& t = MakeObject("Tile", glm::vec3(2.0f));
    auto punch = Tween::Punch(&t, 0.25f, 1.0f);
    Frame(0.25f);
    // The punch is ended and its base forgotten before the start value is written. In the other
    // order, restoring the base of 2 would overwrite the 0.5.
    Tween::Scale(&t, glm::vec3(0.5f), glm::vec3(1.0f), 1.0f, Ease::Linear);
    EXPECT_TRUE(punch->killed);
    glm::vec3 base;
    EXPECT_FALSE(Tween::PunchBaseOf(&t, base));
    ExpectVec(t.LocalScale(), glm::vec3(0.5f));
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    ExpectVec(t.LocalScale(), glm::vec3(1.0f));
}

// --- fade, float, colour ---

TEST_F(TweenTest, FadeIsOwnedByItsGroupAndRunsUnscaled) {
    auto* g = scene.CreateObject("Panel")->AddComponent<FakeGroup>();
    g->alpha = 0.0f;
    int done = 0;
    auto h = Tween::Fade(g, 1.0f, 0.4f, [&] { ++done; });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->owner.Get(), g);
    EXPECT_TRUE(h->unscaled);
    EXPECT_EQ(h->ease, Ease::OutQuad);
    // With game time stopped, the fade still has to move, so panels can fade while the game is
    // paused.
    engine::Time::SetTimeScale(0.0f);
    Frame(0.2f);
    EXPECT_NEAR(g->alpha, 0.75f, 1e-6f);  // OutQuad(0.5)
    Frame(0.2f);
    EXPECT_EQ(g->alpha, 1.0f);
    EXPECT_EQ(done, 1);

    // Kill by owner stops it without done.
    h = Tween::Fade(g, 0.0f, 0.4f, [&] { ++done; });
    // The owner is the group component, not its game object, and the kill goes through that same
    // component.
    Tween::KillOwner(g);
    Frame(0.2f);
    EXPECT_EQ(g->alpha, 1.0f);
    EXPECT_EQ(done, 1);
    // The cast gives the null a type, so the overload taking a group can be chosen.
    EXPECT_EQ(Tween::Fade(static_cast<FakeGroup*>(nullptr), 1.0f, 0.1f), nullptr);
}

TEST_F(TweenTest, TwoFadesRunSideBySideAndTheOlderWins) {
    auto* g = scene.CreateObject("Panel")->AddComponent<FakeGroup>();
    g->alpha = 0.5f;
    auto out = Tween::Fade(g, 0.0f, 1.0f);
    auto in = Tween::Fade(g, 1.0f, 1.0f);
    Frame(0.5f / 2);
    EXPECT_FALSE(out->killed);
    EXPECT_FALSE(in->killed);
    // Passes run from the newest tween to the oldest. The newer fade raises the alpha first, then
    // the older one overwrites it with its own lower value.
    EXPECT_LT(g->alpha, 0.5f);  // the older fade stepped last
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_EQ(g->alpha, 0.0f);
}

TEST_F(TweenTest, FadeWithAccessorsNeedsALiveOwner) {
    float alpha = 1.0f;
    engine::GameObject* owner = scene.CreateObject("Owner");
    // This form fades anything that can be read and written through two functions. It has no group
    // to watch, so it insists on an owner and returns null without one.
    auto get = [&] { return alpha; };
    auto set = [&](float a) { alpha = a; };
    EXPECT_EQ(Tween::Fade(nullptr, get, set, 0.0f, 0.1f), nullptr);
    ASSERT_NE(Tween::Fade(owner, get, set, 0.0f, 0.2f), nullptr);
    Frame(0.1f);
    EXPECT_NEAR(alpha, 0.25f, 1e-6f);  // 1 - OutQuad(0.5)
}

TEST_F(TweenTest, FloatIsUnclampedColourIsClamped) {
    float f = 0.0f;
    glm::vec4 c(0.0f);
    Tween::Float(10.0f, 20.0f, 1.0f, [&](float v) { f = v; }, Ease::OutBack);
    Tween::Color({0, 0, 0, 0}, {1, 0.5f, 1, 1}, 1.0f, [&](const glm::vec4& v) { c = v; }, Ease::OutBack);
    Frame(0.25f);
    Frame(0.25f);
    // OutBack gives 1.0877 at half time, so the float passes its target: 10 + 10 * 1.0877 =
    // 20.877. The colour stops at its target instead.
    EXPECT_NEAR(f, 20.876975f, 1e-4f);
    EXPECT_EQ(c, glm::vec4(1, 0.5f, 1, 1));
}

// --- dead targets and failing callbacks ---

TEST_F(TweenTest, ATargetDestroyedMidRunDropsItsTweensSilently) {
    engine::Transform& t = MakeObject("Salvage");
    auto* g = t.gameObject().AddComponent<FakeGroup>();
    // The callbacks count into these locals, so a call after the target died would show as an
    // extra step or done.
    int steps = 0, done = 0;
    auto scale = Tween::Scale(&t, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, Ease::Linear, [&] { ++done; });
    auto fade = Tween::Fade(g, 0.0f, 1.0f, [&] { ++done; });
    auto custom = Tween::Run(1.0f, [&](float) { ++steps; }, Ease::Linear, [&] { ++done; }, 0.0f, false,
                             &t.gameObject());
    auto punchTarget = &MakeObject("Other");
    // The punch sits on a separate object because one with a running scale tween would refuse it.
    auto punch = Tween::Punch(punchTarget);
    Frame(0.1f);
    EXPECT_EQ(steps, 1);
    scene.Destroy(&t.gameObject());
    scene.Destroy(&punchTarget->gameObject());
    // 1.5 s is longer than the tweens would have lasted, so a done that was merely late would be
    // counted too.
    for (int i = 0; i < 15; ++i) Frame(0.1f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(Tween::Active().empty());
}

TEST_F(TweenTest, AnOwnerDestroyedByItsOwnFinalStepGetsNoDone) {
    engine::GameObject* go = scene.CreateObject("Flash");
    int done = 0;
    Tween::Run(0.1f, [&](float v) {
        // The owner goes away in the last step, so the test that it still lives has to be made
        // again after the step and before done.
        if (v >= 1.0f) go->Destroy();
    }, Ease::Linear, [&] { ++done; }, 0.0f, false, go);
    Frame(0.2f);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOnlyThatTweenDropped) {
    engine::Log::SetEcho(false);
    engine::LogCapture capture;
    int steps = 0, done = 0, otherSteps = 0;
    auto bad = Tween::Run(1.0f, [&](float) {
        ++steps;
        throw std::runtime_error("step exploded");
    }, Ease::Linear, [&] { ++done; });
    // Throws an int, not a std::exception, and from done instead of the step. Both kinds have to
    // be caught, or the exception would leave the scene's tick.
    auto badDone = Tween::Run(0.0f, {}, Ease::Linear, [] { throw 7; });
    auto good = Tween::Run(1.0f, [&](float) { ++otherSteps; }, Ease::Linear);
    Tween::Run(1.0f, [&](float) { ++otherSteps; }, Ease::Linear);  // newer: steps before the bad one
    Frame(0.1f);
    Frame(0.1f);
    engine::Log::SetEcho(true);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(done, 0);
    // Two healthy tweens over two frames make 4 steps. One of them sits on each side of the
    // failing pair in the list, so the pass must carry on after an exception.
    EXPECT_EQ(otherSteps, 4);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "step exploded"));
    // One error for the throwing step and one for the throwing done. The second frame adds none,
    // because the failing tweens were dropped in the first.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    EXPECT_FALSE(IsActive(bad));
    EXPECT_FALSE(IsActive(badDone));
    EXPECT_TRUE(IsActive(good));
}

}  // namespace
