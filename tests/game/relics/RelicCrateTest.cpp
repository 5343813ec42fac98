// Relic crates (their glow, spawning and announcement, the crate timer)
// and the two other timed effects: the gold trickle and the automatic hook.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RelicTestScene.h"
#include "Core/GameManager.h"
#include "Data/RelicInfo.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "Relics/RelicCrate.h"
#include "Relics/RelicManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderGlobals.h"

using game::RelicCrate;
using game::RelicManager;
using game::RelicQuality;
using game::RelicStat;
using test::MakeRelic;

namespace {

constexpr float kEps = 1e-5f;

// The spawner's list holds handles whose item may be gone, so each one is resolved and checked,
// along with its definition, before the id is compared.
int CratesAtSea(game::FloatingSpawner* s) {
    int n = 0;
    for (const auto& w : s->Items())
        if (game::FloatingItem* it = w.Get(); it && it->Def() && it->Def()->id == "relic_crate") ++n;
    return n;
}

// Empty slots in the hook list are skipped. A thrown hook is no longer idle, so the tests detect a
// throw by a drop in this count.
int IdleHooks(game::HookController* h) {
    int n = 0;
    for (game::Hook* hook : h->hooks) n += hook && hook->IsIdle();
    return n;
}

// A scene whose catalogue holds one relic with a single effect.
test::RelicSceneOptions WithEffect(RelicStat stat, float perLevel) {
    // The relic "plain" has no effects, so any bonus in these tests comes from "effect" and equals
    // perLevel times the level owned.
    test::RelicSceneOptions o;
    o.relics = {MakeRelic("effect", RelicQuality::Blue, {{stat, perLevel}}), MakeRelic("plain", RelicQuality::Purple)};
    return o;
}

}  // namespace

TEST(RelicCrateLook, QualitySetsTintParticlesAndPillar) {
    test::RelicTestScene g;
    g.Begin();
    engine::Scene& scene = g.Game().Scene();
    // The crate is put together by hand with one renderer, one particle system and a pillar, so
    // each output of SetQuality can be read directly without a spawn.
    engine::GameObject* root = scene.CreateObject("Crate");
    auto* body = scene.CreateObject("Body", &root->transform())
                     ->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({1, 1, 1}), nullptr);
    auto* sparks = scene.CreateObject("Sparks", &root->transform())->AddComponent<engine::ParticleSystem>();
    engine::GameObject* pillar = scene.CreateObject("Pillar", &root->transform());
    auto* crate = root->AddComponent<RelicCrate>();
    crate->tintedRenderers.emplace_back(body);
    crate->tintedParticles.emplace_back(sparks);
    crate->pillar = pillar;
    // Two values that SetQuality has no business with. They are read again after the loop to show
    // that the tint is merged into the renderer's values and does not replace them.
    body->SetFloat(engine::Renderer::FlashId(), 0.3f);
    body->SetColor("_Custom", {1, 2, 3, 4});

    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        const auto quality = static_cast<RelicQuality>(q);
        crate->SetQuality(quality);
        EXPECT_EQ(crate->Quality(), quality);
        const glm::vec4 c = game::RelicInfo::QualityColor(quality);
        glm::vec4 tint;
        ASSERT_TRUE(body->GetValue(RelicCrate::TintId(), tint));
        EXPECT_NEAR(tint.r, c.r, kEps);
        EXPECT_NEAR(tint.g, c.g, kEps);
        EXPECT_NEAR(tint.b, c.b, kEps);
        // The tint takes its colour from the quality but its alpha from the rank: 0.55 for rank 0,
        // then 0.12 more per rank, up to 0.91 for rank 3.
        EXPECT_NEAR(tint.a, 0.55f + 0.12f * q, kEps);
        EXPECT_EQ(sparks->startColor, c);
        // The emission multiplier climbs 6, 11, 16, 21 over the four ranks.
        EXPECT_FLOAT_EQ(sparks->emissionRateMultiplier, 6.0f + 5.0f * q);
        const glm::vec3 s = pillar->transform().LocalScale();
        // Width and height grow at different rates: from rank 0 to 3 the pillar goes from 1 to
        // 1.45 across and from 0.8 to 1.55 in height.
        EXPECT_NEAR(s.x, 1 + 0.15f * q, kEps);
        EXPECT_NEAR(s.y, 0.8f + 0.25f * q, kEps);
        EXPECT_NEAR(s.z, 1 + 0.15f * q, kEps);
    }
    // The block's other values are kept.
    EXPECT_FLOAT_EQ(body->Flash(), 0.3f);
    glm::vec4 custom;
    ASSERT_TRUE(body->GetValue(engine::ShaderGlobals::PropertyToID("_Custom"), custom));
    EXPECT_EQ(custom, glm::vec4(1, 2, 3, 4));

    // The pillar turns 40° per second of scaled time about its up axis.
    pillar->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // At half speed, 2 s of stepping is 1 s of scaled time, so the expected turn is 40°. A pillar
    // driven by unscaled time would reach 80° and fail.
    engine::Time::SetTimeScale(0.5f);
    g.Game().StepSeconds(2.0f);
    // The time scale is static state shared with later tests, so it goes back to 1 as soon as the
    // steps are done.
    engine::Time::SetTimeScale(1.0f);
    // The turned forward vector gives the yaw as atan2(x, z). Its y must stay near 0, which rules
    // out a tilt about another axis.
    const glm::vec3 f = pillar->transform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, 40.0f, 0.5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST(RelicCrateSpawn, FirstCrateShowsTheIntroThenLaterOnesAToast) {
    test::RelicTestScene g;
    g.Begin();
    RelicManager& m = g.Relics();
    // Keeps both callbacks of a hint, so the test can call them before and after the crate leaves
    // the sea, as the hint display would.
    struct Hint {
        std::string text;
        std::function<bool(glm::vec3&)> target;
        std::function<bool()> done;
    };
    std::vector<Hint> hints;
    m.queueHint = [&](const std::string& text, std::function<bool(glm::vec3&)> target, std::function<bool()> done) {
        hints.push_back({text, std::move(target), std::move(done)});
    };

    game::FloatingItem* first = m.SpawnSurfaceCrate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Def()->id, "relic_crate");
    RelicCrate* crate = first->gameObject().GetComponent<RelicCrate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->tintedRenderers.empty());
    EXPECT_TRUE(crate->pillar);
    // This saved flag decides between the two announcements: the first crate sets it while showing
    // the banner and the hint, and later crates find it set and use a toast.
    EXPECT_TRUE(g.Hub().Save().relicIntroShown);
    ASSERT_EQ(g.UI()->banners.size(), 1u);
    EXPECT_EQ(g.UI()->banners[0].title, "神秘宝箱出现！");
    EXPECT_EQ(g.UI()->banners[0].subtitle,
              "发光的宝箱里藏着稀有宝物\n光柱颜色代表品质：<color=#40A8FF>蓝</color> < <color=#B860FF>紫</color> < "
              "<color=#FFC838>金</color> < <color=#FF4838>红</color>");
    EXPECT_EQ(g.UI()->banners[0].style, game::BannerStyle::LevelUp);
    EXPECT_TRUE(g.UI()->toasts.empty());

    // The hint points at the drifting crate until it leaves the sea.
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].text, "把发光的宝箱捞上来！");
    glm::vec3 at(0.0f);
    EXPECT_TRUE(hints[0].target(at));
    EXPECT_EQ(at, first->transform().Position());
    EXPECT_FALSE(hints[0].done());
    first->Despawn();
    EXPECT_FALSE(hints[0].target(at));
    EXPECT_TRUE(hints[0].done());

    game::FloatingItem* second = m.SpawnSurfaceCrate();
    ASSERT_NE(second, nullptr);
    // The expected text is built from the quality the crate actually carries, so the check holds
    // whichever one it was given.
    const RelicQuality q = second->gameObject().GetComponent<RelicCrate>()->Quality();
    ASSERT_EQ(g.UI()->toasts.size(), 1u);
    EXPECT_EQ(g.UI()->toasts[0].message, "<color=" + game::RelicInfo::QualityHex(q) + ">" +
                                             game::RelicInfo::QualityName(q) + "</color>宝箱漂过来了！快去捞！");
    EXPECT_FLOAT_EQ(g.UI()->toasts[0].duration, 2.5f);
    // Both counts are unchanged from the first crate: the second adds no banner and no hint.
    EXPECT_EQ(g.UI()->banners.size(), 1u);
    EXPECT_EQ(hints.size(), 1u);
}

TEST(RelicCrateSpawn, MissingCrateDefinitionMeansNoCrate) {
    test::RelicTestScene g;
    g.Begin();
    g.Relics().relicCrateItemId = "no_such_item";
    EXPECT_EQ(g.Relics().SpawnSurfaceCrate(), nullptr);
    // A failed spawn must not use up the introduction, or the first real crate would arrive with
    // just a toast.
    EXPECT_FALSE(g.Hub().Save().relicIntroShown);
    EXPECT_TRUE(g.UI()->banners.empty());
}

TEST(RelicCrateTimer, FirstCrateComesAfter45EligibleSecondsThenEveryInterval) {
    test::RelicTestScene g;
    // With false the scene starts without entering gameplay. The 60 s that follow exceed the first
    // wait of 45 s, so a timer that ran too early would show.
    g.Begin(false);
    g.Game().StepSeconds(60);  // before gameplay nothing counts
    EXPECT_FLOAT_EQ(g.Relics().CrateTimer(), 45);
    g.Hub().BeginGame();
    // The two steps bracket the 45 s mark: nothing at 44.5 s, one crate by 45.5 s.
    g.Game().StepSeconds(44.5f);
    EXPECT_EQ(CratesAtSea(g.Spawner()), 0);
    g.Game().StepSeconds(1.0f);
    EXPECT_EQ(CratesAtSea(g.Spawner()), 1);
    const float next = g.Relics().CrateTimer();
    // After the spawn the timer holds the next interval, of which about half a second has already
    // run by now. The lower bound of 109 leaves room for that.
    EXPECT_GE(next, 109.0f);
    EXPECT_LE(next, 170.0f);
}

TEST(RelicCrateTimer, WaitsForTheTutorialAndPausesDuringDivesAndStories) {
    test::RelicTestScene g;
    g.Begin();
    RelicManager& m = g.Relics();
    // The links capture these flags by reference, so changing one between steps changes what the
    // manager sees on its next update.
    bool tutorialDone = false, diving = false, story = false;
    m.tutorialDone = [&] { return tutorialDone; };
    game::SeaLinks::I().diveActive = [&] { return diving; };
    game::SeaLinks::I().storyPlaying = [&] { return story; };
    g.Game().StepSeconds(10);
    EXPECT_FLOAT_EQ(m.CrateTimer(), 45);
    tutorialDone = true;
    g.Game().StepSeconds(10);
    // Ten eligible seconds are taken off the initial 45.
    EXPECT_NEAR(m.CrateTimer(), 35, 0.05f);
    diving = true;
    g.Game().StepSeconds(10);
    // The timer holds its 35 s during the dive, and in the story after it: a pause keeps the
    // progress made and neither restarts the wait nor lets it run on.
    EXPECT_NEAR(m.CrateTimer(), 35, 0.05f);
    diving = false;
    story = true;
    g.Game().StepSeconds(10);
    EXPECT_NEAR(m.CrateTimer(), 35, 0.05f);
}

TEST(RelicCrateTimer, LuckShortensTheInterval) {
    test::RelicTestScene g(WithEffect(RelicStat::RelicLuck, 0.5f));
    g.Begin();
    g.Own("effect", 2);  // luck 1: half the interval
    // Leaves the timer almost expired, so the next frames spawn the crate and draw a new interval
    // without a 45 s wait.
    g.Relics().SetCrateTimer(0.01f);
    g.Game().Step(2);
    EXPECT_EQ(CratesAtSea(g.Spawner()), 1);
    // Halving an interval of 110 to 170 s gives 55 to 85 s. The extra 0.1 s at the bottom covers a
    // frame counted after the timer was set again.
    EXPECT_GE(g.Relics().CrateTimer(), 54.9f);
    EXPECT_LE(g.Relics().CrateTimer(), 85.0f);
}

TEST(RelicCrateTimer, BrokenIntervalDoesNotSpawnEveryFrame) {
    test::RelicSceneOptions o;
    // A zero interval would set the timer back to 0 after each spawn. Half a second spans many
    // frames, so without a lower limit on the wait far more than one crate would appear.
    o.configure = [](game::GameConfig& c) { c.relicCrateInterval = {0, 0}; };
    test::RelicTestScene g(o);
    g.Begin();
    g.Relics().SetCrateTimer(0.01f);
    g.Game().StepSeconds(0.5f);
    EXPECT_EQ(CratesAtSea(g.Spawner()), 1);
}

TEST(RelicGoldTrickle, PaysAQuarterOfGoldPerMinuteEvery15Seconds) {
    EXPECT_EQ(RelicManager::TrickleGold(10, 1.0f), 3);  // ceil of 2.5
    EXPECT_EQ(RelicManager::TrickleGold(12, 1.0f), 3);
    // The product is rounded up, so a tiny float excess over 4 would turn into 5 if it were not
    // absorbed before the rounding.
    EXPECT_EQ(RelicManager::TrickleGold(10, 1.6f), 4);  // 4.0000001 in floats is still 4
    EXPECT_EQ(RelicManager::TrickleGold(0, 1.0f), 0);

    test::RelicTestScene g(WithEffect(RelicStat::GoldPerMinute, 10));
    g.Begin();
    struct Floated {
        game::ResourceType t;
        double amount;
        glm::vec3 at;
        float scale;
    };
    std::vector<Floated> floated;
    g.Relics().floatResource = [&](game::ResourceType t, double a, const glm::vec3& at, float s) {
        floated.push_back({t, a, at, s});
    };
    g.Game().StepSeconds(30);
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), 0);  // no bonus, no trickle
    // Without a bonus the timer stays at 0 and does not store up time, so the 30 s just passed
    // cannot cause a payment the moment the relic is owned.
    EXPECT_EQ(g.Relics().GoldTimer(), 0);

    g.Own("effect", 1);
    g.Game().StepSeconds(14.5f);
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), 0);
    g.Game().StepSeconds(1.0f);
    // One level gives 10 gold per minute; a quarter of that is 2.5, rounded up to 3. The steps
    // around it bracket the 15 s mark, at 14.5 s and 15.5 s.
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), 3);
    ASSERT_EQ(floated.size(), 1u);
    EXPECT_EQ(floated[0].t, game::ResourceType::Gold);
    EXPECT_EQ(floated[0].amount, 3);
    EXPECT_FLOAT_EQ(floated[0].scale, 0.8f);
    const glm::vec3 hero = g.Game().Scene().FindObjectOfType<game::Hero>()->transform().Position();
    // The hero rides the bobbing deck, so its height has moved a little since.
    EXPECT_NEAR(floated[0].at.x, hero.x, 0.05f);
    EXPECT_NEAR(floated[0].at.y, hero.y + 2.5f, 0.1f);
    EXPECT_NEAR(floated[0].at.z, hero.z, 0.05f);
    g.Game().StepSeconds(15.0f);
    EXPECT_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), 6);
}

TEST(RelicAutoHook, IntervalIsNineMinusTheBonusButAtLeastOneAndAHalf) {
    struct Case {
        float a, interval;
    };
    // The pairs cover both sides of the limit: 7.5 lands exactly on 1.5, 8 would give 1 and 20
    // would give -11, and both of those are held at 1.5.
    for (const Case& c : std::vector<Case>{{0.5f, 8.5f}, {3, 6}, {7.5f, 1.5f}, {8, 1.5f}, {20, 1.5f}})
        EXPECT_FLOAT_EQ(RelicManager::AutoHookInterval(c.a), c.interval) << c.a;
}

TEST(RelicAutoHook, AMissedThrowRetriesAfterAFifthOfTheInterval) {
    test::RelicTestScene g(WithEffect(RelicStat::AutoHook, 3));  // interval 6 s
    g.Begin();
    g.Own("effect", 1);
    g.Game().StepSeconds(5.9f);
    EXPECT_NEAR(g.Relics().AutoHookTimer(), 5.9f, 0.05f);
    g.Game().StepSeconds(0.15f);  // nothing drifts in reach: a miss
    // The timer counts up to the interval. A miss at 6 s sets it back to 4.8, that is 6 less a
    // fifth of 6, and the short time since then falls within the tolerance.
    EXPECT_NEAR(g.Relics().AutoHookTimer(), 4.8f, 0.1f);
    g.Game().StepSeconds(1.0f);
    EXPECT_NEAR(g.Relics().AutoHookTimer(), 5.8f, 0.1f);
    g.Game().StepSeconds(0.3f);  // 1.2 s after the miss: the next try
    // The timer would stand near 6.15 by now. It has passed 6, missed again and dropped back to
    // 4.8, so it reads about 4.95.
    EXPECT_LT(g.Relics().AutoHookTimer(), 5.1f);
    // A try without a target leaves all hooks idle, so misses cost the player no hook.
    EXPECT_EQ(IdleHooks(g.Hooks()), static_cast<int>(g.Hooks()->hooks.size()));
}

TEST(RelicAutoHook, ThrowsAtTheNearestDriftingItemAndRestarts) {
    test::RelicTestScene g(WithEffect(RelicStat::AutoHook, 8));  // interval 1.5 s
    g.Begin();
    g.Own("effect", 1);
    const game::FloatingItemDefinition* plank = g.Hub().Config().GetItem("plank");
    ASSERT_NE(plank, nullptr);
    // Puts one item within reach, so this time the throw has a target.
    ASSERT_NE(g.Spawner()->Spawn(plank, {2, 0, 8}), nullptr);
    const int idle = IdleHooks(g.Hooks());
    g.Game().StepSeconds(1.4f);
    EXPECT_EQ(IdleHooks(g.Hooks()), idle);
    // A bonus of 8 gives the shortest interval, 1.5 s. The total goes from 1.4 s to 1.55 s, so the
    // throw falls inside this step.
    g.Game().StepSeconds(0.15f);
    EXPECT_EQ(IdleHooks(g.Hooks()), idle - 1);
    // A real throw restarts the timer from 0. After a miss it would stand near 1.2, four fifths of
    // the interval, so this bound tells the two apart.
    EXPECT_LT(g.Relics().AutoHookTimer(), 0.1f);
}

TEST(RelicAutoHook, NothingDuringADive) {
    test::RelicTestScene g(WithEffect(RelicStat::AutoHook, 8));
    g.Begin();
    g.Own("effect", 1);
    game::SeaLinks::I().diveActive = [] { return true; };
    g.Game().StepSeconds(3);
    // Three seconds is two full intervals, yet the timer reads exactly 0: time under water is not
    // saved up for a throw on surfacing.
    EXPECT_EQ(g.Relics().AutoHookTimer(), 0);
}
