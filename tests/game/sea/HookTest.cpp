// The hook controller with pointer input through its gates, the hook's
// flight, landing, reel and haul, and the hero's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SeaTestScene.h"
#include "Core/GameManager.h"
#include "Data/UpgradeDefinition.h"
#include "Floating/FloatingItem.h"
#include "Floating/FloatingSpawner.h"
#include "Floating/Loot.h"
#include "Floating/SeaLinks.h"
#include "Player/Hero.h"
#include "Player/Hook.h"
#include "Player/HookController.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using game::Hook;
using game::HookController;
using game::SeaLinks;

namespace {

// Counts every hook that is not idle, whether it is flying, reeling or in any other state between
// leaving and coming home.
int HooksOut(HookController* hc) {
    int n = 0;
    for (Hook* h : hc->hooks)
        if (!h->IsIdle()) ++n;
    return n;
}

class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = std::make_unique<test::SeaTestScene>();
        scene_->Begin();
        // Pausing the spawner keeps stray salvage from drifting into a hook and changing its catch
        // or its reel speed.
        scene_->Spawner()->SetPaused(true);
        // Stands in for the raft with a circle of radius 3 around the origin, widened by the
        // margin. Deck and water points can then be chosen by distance alone.
        SeaLinks::I().isOnRaft = [](const glm::vec3& p, float margin) {
            return std::sqrt(p.x * p.x + p.z * p.z) < 3.0f + margin;
        };
        // About 10.2 units from the origin: well off the raft circle and within the range of 19.
        water_ = {2, 0, 10};
    }
    void TearDown() override {
        // Input is global, so a press that a test leaves held would otherwise carry over into the
        // next one.
        engine::Input::Reset();
    }
    // Writes the level straight into the save, with no purchase involved. For HookCount, level 3
    // means four hooks.
    void SetUpgrade(game::UpgradeType t, int level) { scene_->Hub().Save().SetUpgradeLevel(static_cast<int>(t), level); }
    HookController* Hooks() { return scene_->Hooks(); }
    // Steps until every hook is home (at most `seconds`).
    void WaitForHooks(float seconds = 10) {
        // Running out of time is not reported as a failure, so callers must check for themselves
        // that the hook is idle.
        for (float t = 0; t < seconds && HooksOut(Hooks()) > 0; t += 1.0f / 60) scene_->Game().Step();
    }

    std::unique_ptr<test::SeaTestScene> scene_;
    glm::vec3 water_;
};

TEST_F(HookTest, ATapOnWaterThrowsTheFirstIdleHookThere) {
    scene_->Press(scene_->ScreenOf(water_));
    Hook* first = Hooks()->hooks[0];
    EXPECT_EQ(first->Current(), Hook::State::Flying);
    EXPECT_NEAR(first->Target().x, water_.x, 0.05f);
    EXPECT_NEAR(first->Target().z, water_.z, 0.05f);
    EXPECT_EQ(first->Target().y, 0);
    EXPECT_EQ(HooksOut(Hooks()), 1);
    // Yaw is measured from +z towards +x, hence x as the first argument. For a target at (2, 10)
    // that is about 11.3 degrees.
    EXPECT_NEAR(scene_->Hero()->TargetYaw(), std::atan2(2.0f, 10.0f) * engine::kRad2Deg, 0.5f);
    scene_->Release();
}

TEST_F(HookTest, EveryGateBlocksThePress) {
    struct Gate {
        const char* name;
        std::function<void()> set;
    };
    const std::vector<Gate> gates = {
        {"modal popup", [] { SeaLinks::I().modalOpen = [] { return true; }; }},
        {"build mode", [] { SeaLinks::I().buildModeActive = [] { return true; }; }},
        // The press lands in the frame that will be stepped next.
        {"frame that left build mode",
         [] { SeaLinks::I().buildExitFrame = [] { return engine::Time::FrameCount(); }; }},
        {"diving", [] { SeaLinks::I().diveActive = [] { return true; }; }},
        {"fishing", [] { SeaLinks::I().fishingBusy = [] { return true; }; }},
        {"story", [] { SeaLinks::I().storyPlaying = [] { return true; }; }},
        {"two touches",
         [] {
             const glm::vec2 pts[2] = {{100, 100}, {300, 300}};
             engine::Input::FeedTouches(2, pts);
         }},
    };
    for (const auto& g : gates) {
        g.set();
        scene_->Press(scene_->ScreenOf(water_));
        EXPECT_EQ(HooksOut(Hooks()), 0) << g.name;
        EXPECT_TRUE(Hooks()->PressBlocked()) << g.name;
        // The hold of 0.8 s is far past the repeat delay of 0.3 s, so it shows that a blocked
        // press does not turn into a throw later.
        scene_->Hold(0.8f, scene_->ScreenOf(water_));
        EXPECT_EQ(HooksOut(Hooks()), 0) << g.name << " (held)";
        scene_->Release();
        // The reset opens the gate for the next case but also drops the fixture's raft circle,
        // which has to be put back below.
        SeaLinks::Reset();
        // Touches belong to the input and not to the links, so they need clearing separately.
        engine::Input::FeedTouches(0, nullptr);
        SeaLinks::I().isOnRaft = [](const glm::vec3& p, float m) { return std::sqrt(p.x * p.x + p.z * p.z) < 3 + m; };
    }
    // With the gates open again the same press throws.
    scene_->Press(scene_->ScreenOf(water_));
    EXPECT_EQ(HooksOut(Hooks()), 1);
}

TEST_F(HookTest, NothingHappensBeforeGameplayBegins) {
    test::SeaTestScene idle;
    // The scene is built and stepped but play is not begun, so a press that would otherwise throw
    // must do nothing.
    idle.Begin(false);
    idle.Press(idle.ScreenOf(water_));
    EXPECT_EQ(HooksOut(idle.Hooks()), 0);
}

TEST_F(HookTest, APressOverTheUIIsIgnoredWhileHeld) {
    SeaLinks::I().pointerOverUI = [] { return true; };
    scene_->Press(scene_->ScreenOf(water_));
    // The pointer is clear of the UI from here on, yet the hold still throws nothing: the choice
    // is made at the press and lasts until release.
    SeaLinks::I().pointerOverUI = nullptr;
    scene_->Hold(1.0f, scene_->ScreenOf(water_));
    EXPECT_EQ(HooksOut(Hooks()), 0);
}

TEST_F(HookTest, HoldingOverWaterRepeatsAfterTheDelayWhileHooksAreIdle) {
    SetUpgrade(game::UpgradeType::HookCount, 3);  // four hooks
    ASSERT_EQ(Hooks()->HookCount(), 4);
    // A point 18 units out is within range and far enough that no hook is home again before the
    // hold ends, so the count only grows.
    const glm::vec2 far = scene_->ScreenOf({0, 0, 18});
    scene_->Press(far);
    EXPECT_EQ(HooksOut(Hooks()), 1);
    // The hold times add up: at 0.27 s the delay of 0.3 s has not passed, at 0.32 s the second
    // hook is out, at 0.40 s nothing new, at 0.46 s the third and at 0.58 s the fourth. After the
    // first delay the interval is 0.12 s.
    scene_->Hold(0.27f, far);
    EXPECT_EQ(HooksOut(Hooks()), 1);
    scene_->Hold(0.05f, far);  // past 0.3 s
    EXPECT_EQ(HooksOut(Hooks()), 2);
    scene_->Hold(0.08f, far);
    EXPECT_EQ(HooksOut(Hooks()), 2);
    scene_->Hold(0.06f, far);  // 0.12 s after the last
    EXPECT_EQ(HooksOut(Hooks()), 3);
    scene_->Hold(0.12f, far);
    EXPECT_EQ(HooksOut(Hooks()), 4);
    scene_->Release();
}

TEST_F(HookTest, HoldingOverTheDeckNeverThrows) {
    SetUpgrade(game::UpgradeType::HookCount, 3);
    // About 1.1 units from the origin, inside the raft circle of 3. Three extra hooks are ready,
    // so a lack of hooks cannot be the reason that none flies.
    const glm::vec2 deck = scene_->ScreenOf({0.5f, 0, 1});
    scene_->Press(deck);
    scene_->Hold(1.0f, deck);
    EXPECT_EQ(HooksOut(Hooks()), 0);
    scene_->Release();
}

TEST_F(HookTest, ATapBeyondRangeThrowsToTheRangeCircle) {
    const float range = Hooks()->MaxRange();
    EXPECT_FLOAT_EQ(range, 3 + 16);
    // The point is 100 units away and is pulled in to 19 along the same line, to about (11.4, 0,
    // 15.2). The ratio x / z stays at 0.75.
    ASSERT_TRUE(Hooks()->TryThrow({60, 0, 80}, false));
    const glm::vec3 t = Hooks()->hooks[0]->Target();
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.z * t.z), range, 1e-3f);
    EXPECT_NEAR(t.x / t.z, 60.0f / 80.0f, 1e-4f);
}

TEST_F(HookTest, WithNoHookIdleATapShowsTheRefusal) {
    ASSERT_TRUE(Hooks()->TryThrow(water_, true));
    ASSERT_FALSE(Hooks()->AnyHookIdle());
    scene_->Game().StepSeconds(0.5f);  // let the throw's own tweens settle
    scene_->Press(scene_->ScreenOf(water_));
    glm::vec3 base;
    // The refusal is a punch tween on the hero. The wait above matters because a tween left over
    // from the throw could pass for it.
    EXPECT_TRUE(game::Tween::PunchBaseOf(&scene_->Hero()->transform(), base));
    EXPECT_EQ(HooksOut(Hooks()), 1);
}

TEST_F(HookTest, DivingRefusesEveryThrow) {
    SeaLinks::I().diveActive = [] { return true; };
    // Calls TryThrow directly, so the dive check holds inside the throw as well as at the pointer
    // gate.
    EXPECT_FALSE(Hooks()->TryThrow(water_, true));
}

TEST_F(HookTest, HookCountRoundsHalfToEvenAndKeepsAtLeastOne) {
    // The config is handed out as const. The test edits the definition in place, and HookCount
    // must read the new value on its next call.
    auto* def = const_cast<game::UpgradeDefinition*>(scene_->Hub().Config().GetUpgrade(game::UpgradeType::HookCount));
    ASSERT_NE(def, nullptr);
    struct Case {
        float value;
        int expected;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The result is then kept
    // between 1 and 4: 0.2 would round to 0, and 9 is over the top.
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.2f, 1}, Case{9.0f, 4}}) {
        def->baseValue = c.value;
        def->valuePerLevel = 0;
        EXPECT_EQ(Hooks()->HookCount(), c.expected) << c.value;
    }
}

TEST_F(HookTest, WaterPointNeedsARayThatMeetsTheWater) {
    glm::vec3 p;
    EXPECT_TRUE(Hooks()->TryGetWaterPoint(scene_->ScreenOf(water_), p));
    EXPECT_NEAR(p.y, 0, 1e-4f);
    // A ray into the sky never meets the water.
    engine::Transform& cam = scene_->Cam()->transform();
    cam.LookAt(cam.Position() + glm::vec3(0, 1, 1));
    EXPECT_FALSE(Hooks()->TryGetWaterPoint({640, 719}, p));
    // On failure the output is set to zero, so the point from the earlier success does not linger
    // in `p`.
    EXPECT_EQ(p, glm::vec3(0.0f));
}

TEST_F(HookTest, AHaulIsReeledHomeAndEachItemPaysTheHaulBonus) {
    game::FloatingSpawner* sp = scene_->Spawner();
    sp->driftSpeed = {0, 0};
    const game::FloatingItemDefinition* plank = scene_->Def("plank");
    // The planks lie at 0, 0.2 and 0.4 units along x from the landing point, close enough for one
    // hook to take all three. With the drift at zero they are still there when it lands.
    for (int i = 0; i < 3; ++i) sp->Spawn(plank, water_ + glm::vec3(0.2f * i, 0, 0));
    int combo = 0;
    SeaLinks::I().showCombo = [&](int n, const glm::vec3&) { combo = n; };
    const double wood = scene_->Hub().Bank().Get(game::ResourceType::Wood);

    ASSERT_TRUE(Hooks()->TryThrow(water_, false));
    Hook* hook = Hooks()->hooks[0];
    // Bounded to 300 frames, so a hook that never lands fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 300 && hook->Current() == Hook::State::Flying; ++i) scene_->Game().Step();
    ASSERT_NE(hook->Current(), Hook::State::Flying);
    EXPECT_EQ(hook->CaughtCount(), 3u);
    EXPECT_EQ(combo, 3);
    // Hooked items stay in the spawner's list until they are paid out at home, which is why the
    // list is checked for emptiness only after the haul.
    for (const auto& w : sp->Items()) EXPECT_EQ(w->Current(), game::FloatingItem::State::Hooked);
    WaitForHooks();
    ASSERT_TRUE(hook->IsIdle());
    // Rounding happens per item and before the sum. With a level multiplier of 1, each plank pays
    // 3 * 1.2 = 3.6, rounded up to 4, so the haul gives 12 and not 11.
    const double each = game::Loot::RoundUp(3 * scene_->Hub().ItemValueMultiplier() * 1.2);
    EXPECT_EQ(scene_->Hub().Bank().Get(game::ResourceType::Wood) - wood, 3 * each);
    EXPECT_TRUE(sp->Items().empty());
    EXPECT_EQ(scene_->Hub().Save().itemsCaught, 3);
}

TEST_F(HookTest, AnEmptyHookComesBackFasterThanALoadedOne) {
    // Returns the number of frames spent reeling. The flight out is stepped separately and left
    // out, since only the way home depends on the load.
    auto roundTrip = [&](bool loaded) {
        if (loaded) {
            scene_->Spawner()->driftSpeed = {0, 0};
            scene_->Spawner()->Spawn(scene_->Def("plank"), {0, 0, 18});
        }
        EXPECT_TRUE(Hooks()->TryThrow({0, 0, 18}, false));
        Hook* hook = Hooks()->hooks[0];
        int frames = 0;
        while (hook->Current() != Hook::State::Reeling && frames < 600) {
            scene_->Game().Step();
            ++frames;
        }
        int reel = 0;
        while (!hook->IsIdle() && reel < 600) {
            scene_->Game().Step();
            ++reel;
        }
        return reel;
    };
    // The empty trip runs first and ends with the hook idle, so the loaded trip can use hooks[0]
    // again over the same distance.
    const int empty = roundTrip(false);
    const int loaded = roundTrip(true);
    EXPECT_NEAR(static_cast<float>(loaded) / empty, 1.6f, 0.15f);
}

TEST_F(HookTest, TheHeroTurnsTheShorterWayAtItsTurnSpeed) {
    game::Hero* hero = scene_->Hero();
    hero->FaceTowards(hero->transform().Position() + glm::vec3(-1, 0, -0.01f));  // about -180
    const float target = hero->TargetYaw();
    // Six frames at 720 degrees per second. The target is about 90.6 degrees away the shorter way,
    // so the hero is still turning and the speed can be read off.
    scene_->Game().Step(6);  // 0.1 s: 72 degrees
    const float yaw = hero->transform().LocalEulerAngles().y;
    EXPECT_NEAR(std::fabs(engine::DeltaAngle(0, yaw)), 72, 1.5f);
    scene_->Game().StepSeconds(0.5f);
    EXPECT_NEAR(engine::DeltaAngle(hero->transform().LocalEulerAngles().y, target), 0, 0.01f);
    // A point under 0.1 units away changes nothing.
    hero->FaceTowards(hero->transform().Position() + glm::vec3(0.05f, 0, 0.05f));
    EXPECT_FLOAT_EQ(hero->TargetYaw(), target);
}

TEST(HeroCodedThrow, SwingsBackThenForwardThenRests) {
    struct Case {
        float k, angle;
    };
    // The arm goes from 0 back to -150 at 0.35 of the throw, forward to 50 at 0.6 and to rest at
    // 1. The other cases are the midpoints, where the angle is halfway: -50 lies between -150 and
    // 50.
    for (const Case& c : {Case{0, 0}, Case{0.175f, -75}, Case{0.35f, -150}, Case{0.475f, -50}, Case{0.6f, 50},
                          Case{0.8f, 25}, Case{1, 0}})
        EXPECT_NEAR(game::Hero::ThrowArmAngle(c.k), c.angle, 1e-3f) << c.k;
}

}  // namespace
