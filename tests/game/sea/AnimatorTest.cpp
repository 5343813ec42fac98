// CharacterAnimator: act mapping, clip fallbacks, loops and one-shots,
// and the procedural figures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Characters/CharacterAnimator.h"
#include "Characters/ClipPlayer.h"
#include "Characters/FigureBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using game::CharacterAnimator;
using game::ClipPlayer;
using Act = game::CharacterAnimator::Act;

namespace {

// Uses a bare scene without the game, so the animator and its clip player are all that moves. The
// clock and the random generator are global, which is why SetUp resets one and seeds the other
// before the scene exists.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Random::Seed(7);
        scene_ = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        // The scene is destroyed before the clock is reset, so no object of this test lives on
        // into the fresh clock.
        scene_.reset();
        engine::Time::Reset();
    }
    // A figure whose player has exactly these clips, each `length` long.
    CharacterAnimator* Figure(const std::vector<std::string>& clips, float length = 1, bool desync = false) {
        // Clips and `desync` are set inside the batch, so they are in place when it ends and the
        // animator has its start act playing.
        scene_->BeginBatch();
        engine::GameObject* go = scene_->CreateObject("Figure");
        // Points at the player of the latest figure. A second call to Figure in the same test
        // redirects it, and the earlier player can then no longer be reached through it.
        player_ = go->AddComponent<ClipPlayer>();
        for (const auto& c : clips) player_->AddClip(c, length);
        auto* a = go->AddComponent<CharacterAnimator>();
        a->desync = desync;
        scene_->EndBatch();
        return a;
    }
    void Step(float seconds) {
        const float dt = 1.0f / 100;
        // Runs in frames of 0.01 s. The small margin keeps the rounding error of the summed `t`
        // from adding a frame, so 0.02 s is exactly two ticks.
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            engine::Time::BeginFrame(dt);
            scene_->Tick();
        }
    }

    std::unique_ptr<engine::Scene> scene_;
    ClipPlayer* player_ = nullptr;
};

// A walking figure's set, without any of the swim clips. The fallback tests rely on what is absent
// as much as on what is present.
const std::vector<std::string> kPeople = {"Idle", "Walk", "Run", "Sword", "Jump_Idle", "Wave",
                                          "Punch", "HitReact", "Death", "Yes"};

TEST(CharacterAnimatorClips, EveryActMapsToItsClip) {
    // ClipFor is static and names the wanted clip without knowing what a figure has; finding a
    // substitute is left to Play. Several acts share a clip, as 3 and 4 do, and the numbers 16 and
    // -3 come out as Idle.
    const std::vector<std::pair<int32_t, const char*>> table = {
        {0, "Idle"},     {1, "Walk"},      {2, "Run"},   {3, "Sword"},     {4, "Sword"},     {5, "Jump_Idle"},
        {6, "Wave"},     {7, "Punch"},     {8, "Idle"},  {9, "Walk"},      {10, "HitReact"}, {11, "Death"},
        {12, "Yes"},     {13, "Swim"},     {14, "Swim_Bite"}, {15, "Swim_Fast"}, {16, "Idle"},  {-3, "Idle"},
    };
    for (const auto& [act, clip] : table) EXPECT_STREQ(CharacterAnimator::ClipFor(act), clip) << act;
}

TEST_F(AnimatorTest, PlayResolvesThroughTheFallbackChain) {
    CharacterAnimator* people = Figure(kPeople);
    people->Play(Act::Work);
    EXPECT_EQ(player_->Playing(), "Sword");
    people->Play(Act::Hold);
    EXPECT_EQ(player_->Playing(), "Idle");
    people->Play(static_cast<Act>(16));
    EXPECT_EQ(player_->Playing(), "Idle");

    // The figure has neither Walk nor Idle, so the chain has to reach Swim.
    CharacterAnimator* shark = Figure({"Swim"});
    shark->Play(Act::Walk);
    EXPECT_EQ(player_->Playing(), "Swim");

    CharacterAnimator* bare = Figure({"Dance"});
    bare->Play(Act::Run);
    // The act is recorded even though none of the clips in its chain exists, so Current tells what
    // was asked for and not what is visible.
    EXPECT_EQ(bare->Current(), static_cast<int32_t>(Act::Run));
    EXPECT_EQ(player_->Playing(), "");  // no clip was touched
}

// Both calls must return early when there is no player: no act is recorded and no one-shot timer
// is started.
TEST_F(AnimatorTest, WithoutAPlayerNothingHappens) {
    scene_->BeginBatch();
    auto* a = scene_->CreateObject("Empty")->AddComponent<CharacterAnimator>();
    scene_->EndBatch();
    a->Play(Act::Walk);
    a->PlayOnce(Act::Cheer);
    EXPECT_EQ(a->Current(), CharacterAnimator::kNone);
    EXPECT_LE(a->OneShotLeft(), 0);
}

TEST_F(AnimatorTest, LoopsCrossFadeAndRepeatingAnActKeepsItsRate) {
    CharacterAnimator* a = Figure(kPeople);
    EXPECT_EQ(player_->Playing(), "Idle");  // the start act, at once
    EXPECT_FLOAT_EQ(player_->FadeDuration(), 0);
    a->Play(Act::Walk, false, 1);
    // The act is already playing, so the call is ignored along with its rate of 2, and Walk stays
    // at 1. Callers can therefore repeat Play each frame without restarting the clip.
    a->Play(Act::Walk, false, 2);
    EXPECT_FLOAT_EQ(player_->Find("Walk")->speed, 1);
    EXPECT_EQ(player_->Find("Walk")->wrap, ClipPlayer::Wrap::Loop);
    EXPECT_FLOAT_EQ(player_->FadeDuration(), CharacterAnimator::kLoopFade);
    // The `true` asks for an immediate switch, so the fade is 0 instead of kLoopFade.
    a->Play(Act::Run, true, 1.5f);
    EXPECT_FLOAT_EQ(player_->Find("Run")->speed, 1.5f);
    EXPECT_FLOAT_EQ(player_->FadeDuration(), 0);
}

TEST_F(AnimatorTest, AOneShotEndsAt92PercentAndReturns) {
    CharacterAnimator* a = Figure(kPeople, 1.0f);
    a->Play(Act::Walk, true);
    a->PlayOnce(Act::Cheer, 2);
    EXPECT_EQ(player_->Playing(), "Jump_Idle");
    // The clip holds its last pose instead of wrapping, so a late return cannot show its beginning
    // again.
    EXPECT_EQ(player_->Find("Jump_Idle")->wrap, ClipPlayer::Wrap::ClampForever);
    EXPECT_FLOAT_EQ(player_->FadeDuration(), CharacterAnimator::kOneShotFade);
    // A clip of 1 s at rate 2 lasts 0.5 s, and 92% of that is 0.46 s.
    EXPECT_NEAR(a->OneShotLeft(), 0.46f, 1e-5f);
    // Stops at 0.45 s, one frame short of the end. The next two frames reach 0.47 s and cross it.
    Step(0.45f);
    EXPECT_EQ(a->Current(), static_cast<int32_t>(Act::Cheer));
    Step(0.02f);
    EXPECT_EQ(a->Current(), static_cast<int32_t>(Act::Walk));  // back to what it was doing
    EXPECT_EQ(player_->Playing(), "Walk");
    EXPECT_FLOAT_EQ(player_->Find("Walk")->speed, 1);
}

TEST_F(AnimatorTest, PlayDuringAOneShotOnlyChangesTheReturnAct) {
    CharacterAnimator* a = Figure(kPeople, 1.0f);
    a->Play(Act::Run, false, 3);
    a->PlayOnce(Act::Throw, 2.2f, Act::Idle);
    // Only the pending return changes from Idle to Walk; the throw keeps its clip on screen.
    a->Play(Act::Walk, false, 2);
    EXPECT_EQ(player_->Playing(), "Sword");
    EXPECT_EQ(a->AfterOneShot(), static_cast<int32_t>(Act::Walk));
    // A second one-shot replaces the first and keeps its pending return.
    a->PlayOnce(Act::Nod);
    EXPECT_EQ(a->AfterOneShot(), static_cast<int32_t>(Act::Walk));
    // The nod needs 0.92 s at the default rate, so one second is enough to finish it and return.
    Step(1.0f);
    EXPECT_EQ(player_->Playing(), "Walk");
    EXPECT_FLOAT_EQ(player_->Find("Walk")->speed, 1);  // the return plays at rate 1
}

TEST_F(AnimatorTest, AThrowReturnsToIdleWhateverPlayedBefore) {
    CharacterAnimator* a = Figure(kPeople, 1.0f);
    a->Play(Act::Run, true);
    a->PlayOnce(Act::Throw, 2.2f, Act::Idle);
    // The throw ends after 0.92 / 2.2, about 0.42 s, and this step covers about 0.45 s. The Idle
    // passed to PlayOnce wins over the Run that was playing.
    Step(1.0f / 2.2f);
    EXPECT_EQ(a->Current(), static_cast<int32_t>(Act::Idle));
}

TEST_F(AnimatorTest, AClipSpeedOfZeroStillEnds) {
    CharacterAnimator* a = Figure(kPeople, 1.0f);
    a->speed = 0;
    a->PlayOnce(Act::Wave);
    // The speed is held at 0.01 or above, so the division is defined and the one-shot lasts 92 s
    // instead of forever.
    EXPECT_NEAR(a->OneShotLeft(), 1.0f / 0.01f * 0.92f, 1e-3f);
}

TEST_F(AnimatorTest, OneShotTimerStopsWhenTimeIsFrozen) {
    CharacterAnimator* a = Figure(kPeople, 1.0f);
    a->PlayOnce(Act::Hit);
    const float left = a->OneShotLeft();
    engine::Time::SetTimeScale(0);
    // The frames still tick, 200 of them, but the scaled time does not advance, so the timer must
    // not either.
    Step(2.0f);
    EXPECT_FLOAT_EQ(a->OneShotLeft(), left);
    engine::Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ReEnablingRestartsTheStartActAtOnceAtARandomPhase) {
    CharacterAnimator* a = Figure(kPeople, 2.0f, true);
    // Changed after the figure has started, so it shows only once the object is enabled again. Run
    // must not come back.
    a->startAct = Act::Walk;
    a->Play(Act::Run);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->Current(), static_cast<int32_t>(Act::Walk));
    EXPECT_EQ(player_->Playing(), "Walk");
    EXPECT_FLOAT_EQ(player_->FadeDuration(), 0);
    const float t = player_->Find("Walk")->time;
    EXPECT_GE(t, 0);
    // The clips here are 2 s long, so the phase has to fall between 0 and 2.
    EXPECT_LE(t, 2);
    EXPECT_GT(t, 0);  // with this seed the phase is not 0
}

TEST_F(AnimatorTest, ProceduralFiguresMoveTheirJoints) {
    // These figures turn joints instead of playing clips, so the test measures the arm's angle
    // against its rest pose.
    engine::GameObject* person = game::FigureBuilder::Person(*scene_, "P", nullptr);
    auto* a = person->GetComponent<CharacterAnimator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Hand(), nullptr);
    engine::Transform* arm = person->transform().FindDeep("ArmR");
    const glm::quat rest = arm->LocalRotation();
    a->PlayOnce(Act::Throw, 2.2f, Act::Idle);
    Step(0.08f);  // winding up
    EXPECT_GT(engine::Angle(arm->LocalRotation(), rest), 20);
    Step(1.0f);
    EXPECT_EQ(a->Current(), static_cast<int32_t>(Act::Idle));
    // The bound is 10 degrees and not 0, which leaves room for movement of the arm while idle.
    EXPECT_LT(engine::Angle(arm->LocalRotation(), rest), 10);

    engine::GameObject* shark = game::FigureBuilder::Shark(*scene_, "S", nullptr);
    auto* sa = shark->GetComponent<CharacterAnimator>();
    EXPECT_EQ(sa->Current(), static_cast<int32_t>(Act::Swim));
    engine::Transform* tail = shark->transform().FindDeep("Tail");
    const glm::quat before = tail->LocalRotation();
    Step(0.4f);
    EXPECT_GT(engine::Angle(tail->LocalRotation(), before), 5);
    sa->PlayOnce(Act::Bite, 1.4f);
    // No return act was passed, so the bite goes back to the act that was playing.
    EXPECT_EQ(sa->AfterOneShot(), static_cast<int32_t>(Act::Swim));
}

}  // namespace
