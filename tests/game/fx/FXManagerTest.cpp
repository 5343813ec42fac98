/*
 * Checks FXManager's pooled effects and its time-scale effects by running a small scene frame by
 * frame. A spawn takes a copy of a template from PrefabPool, poses it under the manager and leaves
 * FXAutoRelease to count its lifetime down in scaled time, after which the copy goes back to the
 * pool. Hit stop and slow motion change the global time scale but are themselves measured in real
 * seconds. Time and the pool are shared across tests, so the fixture resets both before and after
 * each one. Expected results follow from the number of frames times their length.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FX/EffectTemplates.h"
#include "FX/FXAutoRelease.h"
#include "FX/FXManager.h"
#include "Util/PrefabPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace {

using game::FXAutoRelease;
using game::FXManager;

// A test effect: a root with the given lifetime, scale and rotation, and
// one particle system below it.
engine::Template::BuildFn EffectBuilder(const std::string& name, float lifetime, glm::vec3 scale,
                                        glm::quat rot) {
    // Captures by value, because the template keeps this function and runs it after
    // EffectBuilder's arguments are gone.
    return [=](engine::Scene& s) {
        engine::GameObject* root = s.CreateObject(name);
        root->transform().SetLocalScale(scale);
        root->transform().SetLocalRotation(rot);
        root->AddComponent<FXAutoRelease>()->lifetime = lifetime;
        engine::GameObject* child = s.CreateObject("Particles", &root->transform());
        auto* p = child->AddComponent<engine::ParticleSystem>();
        // Off, so that a system found playing after Spawn() was started by the spawn and not by
        // itself.
        p->playOnAwake = false;
        p->bursts.push_back({0.0f, 5});
        return root;
    };
}

engine::Template MakeEffect(const std::string& name, float lifetime, glm::vec3 scale = glm::vec3(1.0f),
                            glm::quat rot = glm::quat(1, 0, 0, 0)) {
    return engine::Template(name, EffectBuilder(name, lifetime, scale, rot));
}

// The scene owns the manager, so fx is valid only until the scene is cleared or the manager's
// object is destroyed. No effect templates are assigned here; a test makes its own or calls
// UseDefaultEffects().
class FXManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        game::PrefabPool::Clear();
        fx = scene.CreateObject("FX")->AddComponent<FXManager>();
    }
    void TearDown() override {
        // The scene goes first: destroying a manager in mid slow motion writes the time scale, and
        // the Time::Reset() at the end wipes whatever that left.
        scene.Clear();
        game::PrefabPool::Clear();
        engine::Time::Reset();
    }
    // dt is in real seconds and has to be set before the tick, in which the components read it.
    // The time scale applies on top: 0.1 s at scale 0.5 moves scaled time by 0.05 s.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        scene.Tick();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    engine::Scene scene;
    FXManager* fx = nullptr;
};

// --- Spawning -----------------------------------------------------------------------------

TEST_F(FXManagerTest, SpawnUsesTheTemplatePoseTimesTheScaleUnderTheManager) {
    const glm::quat tilt = engine::Euler(0, 45, 0);
    engine::Template t = MakeEffect("Half", 2.0f, glm::vec3(0.5f), tilt);
    engine::GameObject* go = fx->Spawn(&t, glm::vec3(1, 2, 3), 2.0f);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->transform().Parent(), &fx->transform());
    EXPECT_NEAR(glm::distance(go->transform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Angle(go->transform().Rotation(), tilt), 0.0f, 0.01f);
    // The template's 0.5 times the requested 2.0.
    EXPECT_NEAR(go->transform().LocalScale().x, 1.0f, 1e-6f);
    auto* ps = go->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying());

    // Back in the pool after its lifetime; the reused copy is scaled afresh.
    Frames(21, 0.1f);
    // 21 frames of 0.1 s make 2.1 s, just past the 2 s lifetime.
    EXPECT_FALSE(go->ActiveSelf());
    engine::GameObject* again = fx->Spawn(&t, glm::vec3(0), 1.0f);
    EXPECT_EQ(again, go);
    // 0.5 times 1.0, worked out from the template. Scaling the copy's own leftover 1.0 would give
    // 1.0 here.
    EXPECT_NEAR(again->transform().LocalScale().x, 0.5f, 1e-6f);
    auto* release = again->GetComponent<FXAutoRelease>();
    // The timer counts down, so a reused copy must start again at the full 2 s and not at what the
    // last use left.
    EXPECT_FLOAT_EQ(release->Timer(), 2.0f);
}

// A missing template is a normal case: the caller gets null and has to check for it. The ring and
// the relic bursts have none here because the fixture assigns none.
TEST_F(FXManagerTest, AbsentTemplatesSpawnNothing) {
    EXPECT_EQ(fx->Spawn(nullptr, glm::vec3(0)), nullptr);
    EXPECT_EQ(fx->SpawnRing(glm::vec3(0), 1.0f, glm::vec4(1)), nullptr);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(fx->SpawnRelicBurst(q, glm::vec3(0)), nullptr);
}

TEST_F(FXManagerTest, EffectsOutliveTheirLifetimeWhileTimeIsSlowed) {
    engine::Template t = MakeEffect("Splash", 2.0f);
    engine::GameObject* go = fx->Spawn(&t, glm::vec3(0));
    engine::Time::SetTimeScale(0.5f);
    Frames(39, 0.1f);  // 3.9 s real = 1.95 s scaled
    EXPECT_TRUE(go->ActiveSelf());
    // 41 frames in all: 4.1 s real, 2.05 s scaled, past the lifetime of 2 s.
    Frames(2, 0.1f);
    EXPECT_FALSE(go->ActiveSelf());
    // The pool counts free copies per template, so this is the one Splash copy.
    EXPECT_EQ(game::PrefabPool::FreeCount(t), 1u);

    // Frozen time keeps an effect alive indefinitely.
    go = fx->Spawn(&t, glm::vec3(0));
    engine::Time::SetTimeScale(0.0f);
    Frames(100, 0.1f);
    EXPECT_TRUE(go->ActiveSelf());
}

TEST_F(FXManagerTest, RelicBurstPicksItsQualityAndIgnoresOutOfRange) {
    // Owns the templates while the manager only holds raw pointers to them. With unique_ptr the
    // addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<engine::Template>> bursts;
    for (int q = 0; q < 4; ++q) {
        const std::string name = "Relic" + std::to_string(q);
        bursts.push_back(std::make_unique<engine::Template>(name, EffectBuilder(name, 2.0f, glm::vec3(1), glm::quat(1, 0, 0, 0))));
    }
    // The quality is the index into this list.
    fx->relicBursts = {bursts[0].get(), bursts[1].get(), bursts[2].get(), bursts[3].get()};
    for (int q = 0; q < 4; ++q) {
        engine::GameObject* go = fx->SpawnRelicBurst(q, glm::vec3(0));
        ASSERT_NE(go, nullptr) << q;
        EXPECT_EQ(go->Name(), "Relic" + std::to_string(q));
    }
    EXPECT_NE(fx->SpawnRelicBurst(game::RelicQuality::Red, glm::vec3(0)), nullptr);
    // Taken before the bad calls, to show that a rejected quality creates no object at all,
    // besides returning null.
    const size_t objects = scene.ObjectCount();
    for (int q : {4, 99, -1}) EXPECT_EQ(fx->SpawnRelicBurst(q, glm::vec3(0)), nullptr) << q;
    EXPECT_EQ(scene.ObjectCount(), objects);
    // The limit is the list's present length and not a fixed four: with entries 0 and 1 left, Gold
    // falls outside.
    fx->relicBursts.resize(2);
    EXPECT_EQ(fx->SpawnRelicBurst(game::RelicQuality::Gold, glm::vec3(0)), nullptr);
}

TEST_F(FXManagerTest, RingTakesItsRadiusAndColourAboveThePoint) {
    fx->UseDefaultEffects();
    const glm::vec4 teal(0.2f, 0.9f, 0.8f, 1.0f);
    engine::GameObject* go = fx->SpawnRing(glm::vec3(2, 0, 5), 1.5f, teal);
    ASSERT_NE(go, nullptr);
    // The point lies at y = 0, so the height is the lift alone.
    EXPECT_NEAR(go->transform().Position().y, FXManager::kRingLift, 1e-6f);
    auto* release = go->GetComponent<FXAutoRelease>();
    engine::ParticleSystem* ring = release->ringSystem.Get();
    ASSERT_NE(ring, nullptr);
    // Particle size is a diameter, so radius 1.5 gives 3.0. Minimum and maximum are equal, which
    // leaves no random spread in the ring's size.
    EXPECT_FLOAT_EQ(ring->startSizeMin, 3.0f);
    EXPECT_FLOAT_EQ(ring->startSizeMax, 3.0f);
    EXPECT_EQ(ring->startColor, teal);
    EXPECT_EQ(ring->startColor2, teal);
    EXPECT_TRUE(ring->IsPlaying());
    // Without a ring system SetRing does nothing.
    engine::Template plain = MakeEffect("Plain", 1.0f);
    // MakeEffect() never sets ringSystem. There is nothing to compare; the test passes if the call
    // returns.
    fx->Spawn(&plain, glm::vec3(0))->GetComponent<FXAutoRelease>()->SetRing(2.0f, teal);
}

// Every effect of the game emits something and goes back to the pool after
// its lifetime.
TEST_F(FXManagerTest, EveryDefaultEffectEmitsAndReturnsToThePool) {
    fx->UseDefaultEffects();
    struct Case {
        const char* name;
        const engine::Template* tmpl;
        float life;
    };
    using T = game::EffectTemplates;
    // Pairs each template with the lifetime constant it must carry. A new default effect needs a
    // row here to be covered.
    const std::vector<Case> cases = {
        {"splashSmall", fx->splashSmall, T::kSplashSmallLife}, {"splashBig", fx->splashBig, T::kSplashBigLife},
        {"collect", fx->collect, T::kCollectLife},             {"buildPuff", fx->buildPuff, T::kBuildPuffLife},
        {"confetti", fx->confetti, T::kConfettiLife},          {"explosion", fx->explosion, T::kExplosionLife},
        {"hit", fx->hit, T::kHitLife},                         {"coinBurst", fx->coinBurst, T::kCoinBurstLife},
        {"muzzle", fx->muzzle, T::kMuzzleLife},                {"wakeFoam", fx->wakeFoam, T::kWakeFoamLife},
        {"grabRing", fx->grabRing, T::kGrabRingLife},          {"relic0", fx->relicBursts[0], T::kRelicLife},
        {"relic1", fx->relicBursts[1], T::kRelicLife},         {"relic2", fx->relicBursts[2], T::kRelicLife},
        {"relic3", fx->relicBursts[3], T::kRelicLife},         {"bubbleBurst", fx->bubbleBurst, T::kBubbleBurstLife},
        {"zap", fx->zap, T::kZapLife},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.tmpl, nullptr);
        engine::GameObject* go = fx->Spawn(c.tmpl, glm::vec3(0, 0, 10), 1.0f);
        ASSERT_NE(go, nullptr);
        ASSERT_NE(go->GetComponent<FXAutoRelease>(), nullptr);
        EXPECT_FLOAT_EQ(go->GetComponent<FXAutoRelease>()->lifetime, c.life);
        // 0.15 s is enough for every effect to have emitted, and the particles are counted now,
        // before the effect ends.
        Frames(3, 0.05f);
        std::vector<engine::ParticleSystem*> systems;
        go->GetComponentsInChildren(systems, true);
        int particles = 0;
        // Summed over the whole effect, since a single system of it may be empty at this moment.
        for (auto* p : systems) particles += p->ParticleCount();
        EXPECT_GT(particles, 0);
        // These frames come on top of the three already run: a life of 1 s gets about 20 + 2 more,
        // some 1.25 s together. The two extra make up for the cast rounding down.
        Frames(static_cast<int>(c.life / 0.05f) + 2, 0.05f);
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_EQ(game::PrefabPool::FreeCount(*c.tmpl), 1u);
        // The next spawn reuses it.
        EXPECT_EQ(fx->Spawn(c.tmpl, glm::vec3(0)), go);
    }
}

// --- Time effects ----------------------------------------------------------------------------

TEST_F(FXManagerTest, HitStopNearlyFreezesForRealSecondsThenRestores) {
    // Measured in real time: 0.02 s is still inside the 0.035 s and 0.04 s is past it. In scaled
    // time the near-freeze would stretch its own end far out.
    fx->HitStop(0.035f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), FXManager::kHitStopScale);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), FXManager::kHitStopScale);
    fx->HitStop(1.0f);  // ignored: one runs
    Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(fx->HitStopRunning());
}

TEST_F(FXManagerTest, HitStopDuringSlowMotionIsIgnored) {
    // The 0.6 s are real seconds too: the scale still holds after 5 frames (0.5 s) and is back
    // after 7 (0.7 s). In scaled time 7 frames would be only 0.175 s.
    fx->SlowMotion(0.25f, 0.6f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    Frame(0.1f);
    fx->HitStop(0.035f);
    EXPECT_FALSE(fx->HitStopRunning());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    Frames(4, 0.1f);  // 0.5 s
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(fx->SlowMotionRunning());
}

TEST_F(FXManagerTest, SlowMotionDuringHitStopIsCutShortByItsEnd) {
    fx->HitStop(0.1f);
    fx->SlowMotion(0.25f, 0.6f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    // Ends the hit stop, which sets the scale to 1 even though slow motion had changed it since.
    // The slow motion's own timer runs on without effect on the scale.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(fx->SlowMotionRunning());
    fx->HitStop(0.1f);  // the slow motion still counts as running
    EXPECT_FALSE(fx->HitStopRunning());
    // Seven frames since the slow motion began, 0.7 s against its 0.6 s.
    Frames(6, 0.1f);
    EXPECT_FALSE(fx->SlowMotionRunning());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(FXManagerTest, NewSlowMotionReplacesTheOld) {
    fx->SlowMotion(0.25f, 0.6f);
    Frames(5, 0.1f);
    fx->SlowMotion(0.5f, 0.6f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    // 0.8 s after the first call but only 0.3 s into the second, so the replaced slow motion must
    // not restore the scale at its old end.
    Frames(3, 0.1f);  // past the first one's end
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    Frames(4, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(FXManagerTest, TimeScaleIsRestoredWhenTheManagerGoesAway) {
    fx->SlowMotion(0.25f, 5.0f);
    fx->gameObject().Destroy();
    // Far shorter than the 5 s asked for, so the restored scale comes from the manager's removal
    // and not from the timer running out.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// NaN fails every ordered comparison and an infinite duration never runs out, so either could
// leave the game's time scale stuck. Such calls must change neither the scale nor the running
// flags.
TEST_F(FXManagerTest, NonFiniteTimeEffectsAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fx->HitStop(nan);
    fx->SlowMotion(nan, 1.0f);
    fx->SlowMotion(0.5f, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(fx->HitStopRunning());
    EXPECT_FALSE(fx->SlowMotionRunning());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
