// The free supply button: its waiting and showing phases, when the timer
// is frozen, and the grant (once per showing).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Core/ResourceBank.h"
#include "SettingsTestGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

using game::FreeSupplyButton;
using test::SettingsTestGame;

// Runs the supply button's timer in quarter-second steps and watches it pass from waiting to
// showing and back. Time checks stop a little before and a little after each change, because a
// step can overshoot the exact moment. The conditions that freeze the timer are replaced through
// the shared UILinks hooks, and the grant is checked against bank balances read before the press.
constexpr float kDt = 0.25f;

// The game with the tutorial done (the timer's first condition).
struct SupplyGame : SettingsTestGame {
    // The base constructor has finished by now, so this hook replaces whatever was set there.
    SupplyGame() { game::UILinks::I().tutorialDone = [] { return true; }; }
    FreeSupplyButton& F() { return Supply(); }
    bool BodyShown() { return F().body->gameObject().ActiveSelf(); }
    void Play(float seconds) { StepSeconds(seconds, kDt); }
};

TEST(FreeSupplyTimer, FirstAfterTwoMinutesThenFortySecondsEveryTwoAndAHalf) {
    SupplyGame g;
    FreeSupplyButton& f = g.F();
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(g.BodyShown());
    g.Play(119);
    EXPECT_FALSE(f.Visible());
    g.sounds.clear();
    g.Play(1.5f);
    ASSERT_TRUE(f.Visible());
    EXPECT_TRUE(g.BodyShown());
    EXPECT_EQ(g.SoundRoles(), std::vector<std::string>{"coin"});
    // About 120.5 s have passed, so 39.5 s of the showing remain and the text reads 40. Ten
    // seconds later 29.5 s read as 30.
    EXPECT_EQ(g.TextOf(f.timerText), "40秒");
    g.Play(10);
    EXPECT_EQ(g.TextOf(f.timerText), "30秒");
    // The body bobs within 8 units of its place.
    EXPECT_LE(std::abs(f.body->AnchoredPosition().y), 8.0f);
    // 0.5 + 10 + 29 = 39.5 s into the showing, just short of its end. The next 1.5 s carry it to
    // 41.
    g.Play(29);
    EXPECT_TRUE(f.Visible());
    g.Play(1.5f);
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(g.BodyShown());
    // The new wait is already about 1 s old, so this reaches 149 of 150 s and the following 2.5 s
    // cross the limit.
    g.Play(148);
    EXPECT_FALSE(f.Visible());
    g.Play(2.5f);
    EXPECT_TRUE(f.Visible());
}

TEST(FreeSupplyTimer, FrozenBeforeTheTutorialEndsDuringDivesAndCutscenes) {
    SupplyGame g;
    FreeSupplyButton& f = g.F();
    bool tutorial = false, dive = false, story = false;
    game::UILinks& l = game::UILinks::I();
    // The hooks capture the locals by reference, so the loop below changes the game's conditions
    // just by assigning to them.
    l.tutorialDone = [&tutorial] { return tutorial; };
    l.diveActive = [&dive] { return dive; };
    l.storyPlaying = [&story] { return story; };
    struct Case {
        bool tutorial, dive, story, runs;
    };
    for (Case c : std::vector<Case>{{false, false, false, false},
                                    {true, true, false, false},
                                    {true, false, true, false},
                                    {true, false, false, true}}) {
        SCOPED_TRACE(std::to_string(c.tutorial) + std::to_string(c.dive) + std::to_string(c.story));
        tutorial = c.tutorial, dive = c.dive, story = c.story;
        const float before = f.Timer();
        g.Play(5);
        if (c.runs) {
            // The tolerance of 0.3 leaves room for one step of 0.25 s. A frozen timer must match
            // exactly.
            EXPECT_NEAR(f.Timer(), before - 5, 0.3f);
        } else {
            EXPECT_FLOAT_EQ(f.Timer(), before);
        }
    }
}

TEST(FreeSupplyTimer, RunsOnScaledTime) {
    SupplyGame g;
    FreeSupplyButton& f = g.F();
    const float before = f.Timer();
    // The time scale is static, so it is put back to 1 once the 10 s have been played. At half
    // speed they take 5 s off the timer.
    engine::Time::SetTimeScale(0.5f);
    g.Play(10);
    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(f.Timer(), before - 5, 0.3f);
}

TEST(FreeSupplyGrant, PaysThePackHidesAndStartsTheLongWaitOnce) {
    SupplyGame g;
    FreeSupplyButton& f = g.F();
    f.ForceShow();
    g.Step();
    ASSERT_TRUE(f.Visible());
    // The pack and the balances are read before the press, so the later sums do not depend on what
    // the grant changes.
    const game::Cost pack = g.Hub().SupplyPack(game::Cost(300, 150, 100, 30));
    const double wood = g.Hub().Bank().Get(game::ResourceType::Wood);
    const double gold = g.Hub().Bank().Get(game::ResourceType::Gold);
    // The press goes through the reward offer (granted at once: no ads).
    g.Press(f.body->gameObject().GetComponentInChildren<engine::Button>());
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(g.BodyShown());
    EXPECT_FLOAT_EQ(f.Timer(), f.interval);
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Wood), wood + pack.wood);
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), gold + pack.gold);

    // A second reward for the same showing pays nothing.
    f.Grant();
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Wood), wood + pack.wood);
    EXPECT_FLOAT_EQ(f.Timer(), f.interval);
    EXPECT_TRUE(g.SawToast(FreeSupplyButton::kGranted));

    // ForceShow on a shown button changes nothing.
    f.ForceShow();
    // Playing 10 s moves the countdown away from its starting value. If ForceShow restarted it, t
    // would no longer match.
    g.Play(10);
    const float t = f.Timer();
    f.ForceShow();
    EXPECT_FLOAT_EQ(f.Timer(), t);
}

}  // namespace
