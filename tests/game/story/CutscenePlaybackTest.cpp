// Cutscene playback in virtual time: the camera path of each shot, typing
// and its blips, taps, the line's own time, skipping, fades between shots,
// the hidden-text mode and the game's return to normal at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Story/StoryScene.h"
#include "StoryGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "engine/core/Time.h"

namespace test {
namespace {

// Plays small hand-made chapters in a headless game and checks what the player would see, hear and
// have saved. The fixture boots and begins a game, and Play adds a chapter to the story library
// and starts it by id. The tests then step frames until a given shot is up and compare camera,
// text, fade or stage. Durations are measured by adding one kFrame for each step, so they hold
// only while a plain Step lasts a sixtieth of a second. Most chapters use empty or very short
// shots, so that a single rule decides the result.
constexpr float kFrame = 1.0f / 60.0f;
// Shots give their camera positions relative to the stage, so this offset is added before
// comparing with the camera's place in the world.
const glm::vec3 kRoot = game::StoryScene::kStagePosition;

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance between the
// points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The test framework builds a new fixture for each test, so the game and the callback count start
// afresh every time.
class CutscenePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        g.Boot();
        g.Begin();
        ASSERT_TRUE(g.Hub().Started());
    }
    // Plays a chapter of the given shots at once.
    void Play(std::vector<game::CutsceneShot> shots, const std::string& id = "test") {
        // Adds to the library without clearing it. Since chapters are started and marked as seen
        // by id, a test that plays two of them gives each its own id.
        g.Story().library.chapters.push_back(StoryGame::Chapter(id, 5, std::move(shots)));
        ASSERT_TRUE(g.Story().PlayById(id, [this] { ++doneCalls; }));
        ASSERT_TRUE(g.Story().Playing());
    }
    // Seconds the shot at `index` lasts (from its first frame to the next
    // shot's, or to the end of playback).
    float ShotSeconds(int index) {
        g.StepUntilShot(index);
        float t = 0;
        // A shot ends when the index moves on or, for the last shot, when playback stops, because
        // the index then stays where it was. The 60 s limit keeps a stuck shot from hanging the
        // test.
        while (g.Story().Playing() && g.Story().ShotIndex() == index && t < 60) {
            g.Step();
            t += kFrame;
        }
        return t;
    }
    // A very short silent shot. Placed first, it takes the opening fade-in, so the shot after it
    // is timed without those 0.6 s. Placed last, it makes the end of the shot under test visible
    // as a change of index.
    static game::CutsceneShot Filler() { return StoryGame::Shot("", "", 0.05f); }
    StoryGame g;
    // Counts the calls and does not just note one, so a callback that runs twice fails as surely
    // as one that never runs.
    int doneCalls = 0;
};

TEST_F(CutscenePlayback, CameraEasesAlongEachShotsPath) {
    game::CutsceneShot a = StoryGame::Shot("", "", 2.0f);
    game::CutsceneShot b = StoryGame::Shot("", "", 2.0f);
    // A start and a field of view unlike those of the first shot make the cut between them
    // measurable.
    b.camFrom = {-6, 3, 0};
    b.fov = 50;
    Play({a, b});
    g.Step();
    ASSERT_EQ(g.Story().ShotIndex(), 0);
    ASSERT_TRUE(g.CamCtl().InCutscene());
    ExpectNear(g.CamTransform().Position(), kRoot + a.camFrom, 1e-3f, "the first pose waits behind the fade-in");
    EXPECT_FLOAT_EQ(g.CamCtl().Cam()->fieldOfView, 35.0f);
    // Past the 0.6 s fade the line timer runs: halfway the smoothstep is ½.
    g.StepSeconds(0.6f + 1.0f);
    // The camera is at its fastest halfway along the path, so a frame or two of difference in
    // timing moves it noticeably; hence the wide tolerance.
    ExpectNear(g.CamTransform().Position(), kRoot + glm::mix(a.camFrom, a.camTo, 0.5f), 0.15f, "halfway");
    // Brings the line timer to about 2.1 s on a 2 s path. The shot is still up then, so this
    // checks that the camera stops at the end point and does not run past it.
    g.StepSeconds(1.1f);
    ExpectNear(g.CamTransform().Position(), kRoot + a.camTo, 1e-3f, "held at the end of the path");
    // The camera looks at root + lookTo.
    const glm::vec3 fwd = g.CamTransform().Rotation() * glm::vec3(0, 0, 1);
    // Both points are relative to the stage, so its position cancels out and the direction needs
    // no offset.
    const glm::vec3 want = glm::normalize(a.lookTo - a.camTo);
    ExpectNear(fwd, want, 1e-3f, "looking at the stage");
    g.StepUntilShot(1);
    ExpectNear(g.CamTransform().Position(), kRoot + b.camFrom, 0.05f, "the next shot cuts to its own start");
    EXPECT_FLOAT_EQ(g.CamCtl().Cam()->fieldOfView, 50.0f);
    g.RunToEnd();
    EXPECT_FALSE(g.CamCtl().InCutscene());
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(CutscenePlayback, ShotLengthFollowsTheLineAndTheTaps) {
    struct Case {
        const char* name;
        int characters;
        int taps;  // taps one second into the shot, half a second apart
        float expect;
        float tol;
    };
    // Untapped, a shot lasts for the longer of its duration plus 1.2 s and the typing time at 28
    // characters a second. Three characters type in about 0.1 s, so 2 + 1.2 = 3.2 s decides; 140
    // characters need 140 / 28 = 5 s, which is longer. A tap that reveals the line removes the
    // typing time and leaves 3.2 s.
    const Case cases[] = {
        {"short line, no tap: duration + 1.2 s", 3, 0, 3.2f, 0.05f},
        {"long line, no tap: ends when typing ends", 140, 0, 5.0f, 0.05f},
        {"one tap reveals the line but does not end the shot", 140, 1, 3.2f, 0.05f},
        {"a second tap ends the shot", 140, 2, 1.5f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own game, so taps and seen chapters of one case cannot affect the
        // next.
        StoryGame h;
        h.Boot();
        h.Begin();
        h.Story().library.chapters = {StoryGame::Chapter(
            "t", 5, {Filler(), StoryGame::Shot(std::string(c.characters, 'a'), "", 2.0f), Filler()})};
        ASSERT_TRUE(h.Story().PlayById("t", {}));
        h.StepUntilShot(1);
        // Starts at one frame and not at zero, to count the step in which the shot came up.
        float t = kFrame;
        int taps = 0;
        // Watches the index alone, which works because a filler follows: after a last shot the
        // index would not change and the loop would run to its 20 s limit.
        while (h.Story().ShotIndex() == 1 && t < 20) {
            // Tap number n, counted from 0, is due at 1 + 0.5n seconds, so the first comes at 1 s
            // and the second at 1.5 s.
            if (taps < c.taps && t >= 1.0f + 0.5f * taps) {
                h.Story().DebugAdvance();
                ++taps;
            }
            h.Step();
            t += kFrame;
        }
        EXPECT_NEAR(t, c.expect, c.tol);
    }
}

TEST_F(CutscenePlayback, TypingRevealsTwentyEightCharactersASecondWithABlipEveryThird) {
    // The 1 s duration plus the 1.2 s hold keeps the shot up for 2.2 s, just long enough to look
    // at the finished line after 2 s.
    Play({Filler(), StoryGame::Shot(std::string(56, 'x'), "", 1.0f), Filler()});
    g.StepUntilShot(1);
    g.sounds.clear();
    // One frame less than a second, since the step that reached the shot has already typed for a
    // frame.
    g.StepSeconds(1.0f - kFrame);
    engine::TextLabel* line = g.View().Current();
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->VisibleCharacters(), 28, 1);
    EXPECT_FALSE(g.View().continueMark->ActiveSelf());
    g.StepSeconds(1.0f);
    EXPECT_EQ(line->VisibleCharacters(), 56) << "whole after 2 s";
    EXPECT_EQ(g.SoundCount("typeBlip"), 18) << "the 3rd, 6th … 54th character";
    EXPECT_TRUE(g.View().continueMark->ActiveSelf());
}

TEST_F(CutscenePlayback, SpaceKeyAndScreenTapsAdvanceButTheSkipButtonSkips) {
    // A hundred characters take over 3.5 s to type, so a full line right after the tap can only
    // come from the tap. The fourth shot is there to show that skipping does not pass through the
    // remaining shots.
    Play({Filler(), StoryGame::Shot(std::string(100, 'y')), StoryGame::Shot("z"), StoryGame::Shot("w")});
    g.StepUntilShot(1);
    g.Tap();
    EXPECT_EQ(g.View().Current()->VisibleCharacters(), 100) << "a tap reveals the line";
    engine::Input::FeedKey(engine::Key::Space, true);
    g.Step();
    // The key is released after one frame so that it stands for a single press.
    engine::Input::FeedKey(engine::Key::Space, false);
    g.Step(2);
    EXPECT_EQ(g.Story().ShotIndex(), 2) << "Space ends the revealed line's shot";

    // Press the skip button where it is on screen.
    engine::UISystem::UpdateLayout(g.Scene());
    auto* skipRect = g.View().skipButton->gameObject().GetComponent<engine::RectTransform>();
    const engine::UIRect r = skipRect->ScreenRect();
    const glm::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    ASSERT_TRUE(g.View().IsOverSkip(at));
    // Goes through real pointer input and not the button's click, so it also checks that a press
    // over the button is taken as a skip and not as a tap that advances the line.
    engine::Input::FeedPointer(at);
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    g.Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
    g.Step();
    float t = 0;
    while (g.Story().Playing() && t < 5) {
        g.Step();
        t += kFrame;
    }
    EXPECT_FALSE(g.Story().Playing());
    // The closing fades take 0.4 + 0.5 = 0.9 s, which leaves 0.2 s of slack. Playing on through
    // the last two shots would take longer.
    EXPECT_LT(t, 1.1f) << "straight to the closing fades";
    EXPECT_EQ(g.Story().ShotIndex(), 2) << "skipped in shot 3, never reached shot 4";
}

TEST_F(CutscenePlayback, TheSkipButtonStaysOnTopAndTappableWhileTheScreenIsBlack) {
    // The second shot follows a fade-out, so it plays behind the black screen.
    game::CutsceneShot first = StoryGame::Shot("", "", 0.05f);
    first.fadeOut = true;
    // The third shot is there to be missed: if the tap did nothing, playback would go on to it and
    // the index would end at 2.
    Play({first, StoryGame::Shot("behind the black", "", 4.0f), StoryGame::Shot("never")});
    g.StepUntilShot(1);
    g.StepSeconds(0.3f);
    ASSERT_EQ(g.Story().ShotIndex(), 1);
    // Makes sure the tap below really falls on a black screen; otherwise the test would prove no
    // more than the ordinary skip does.
    ASSERT_GT(g.View().FadeAlpha(), 0.99f) << "the screen is black";
    // Drawn after the fade, so the black never hides it.
    engine::Transform& root = g.View().transform();
    EXPECT_EQ(root.Child(root.ChildCount() - 1), &g.View().skipButton->transform());

    engine::UISystem::UpdateLayout(g.Scene());
    const engine::UIRect r = g.View().skipButton->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Input::FeedPointer({r.x + r.width / 2, r.y + r.height / 2});
    engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
    g.Step();
    engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
    g.Step();
    g.RunToEnd(3.0f);
    EXPECT_FALSE(g.Story().Playing());
    EXPECT_EQ(g.Story().ShotIndex(), 1) << "the tap on the black screen skipped";
}

TEST_F(CutscenePlayback, SkipInTheSecondOfFiveShotsStillCountsAsSeenAndSaves) {
    std::vector<game::CutsceneShot> shots(5, StoryGame::Shot("line", "", 3.0f));
    Play(shots, "five");
    g.StepUntilShot(1);
    g.StepSeconds(0.5f);
    ASSERT_FALSE(g.SaveFileExists() && game::StoryManager::Seen("five"));
    g.Story().Skip();
    // Lets the skip take effect before the clock starts, so that the loop measures the fades
    // alone.
    g.Step();
    // The final 0.4 s fade to black, then the 0.5 s fade back.
    float t = 0;
    while (g.Story().Playing() && t < 5) {
        g.Step();
        t += kFrame;
    }
    EXPECT_NEAR(t, 0.4f + 0.5f, 0.1f);
    EXPECT_EQ(g.Story().ShotIndex(), 1);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(game::StoryManager::Seen("five"));
    // The seen flag in memory does not show that anything was written, so the save file itself is
    // read back and searched for the id.
    auto file = g.ReadSaveFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(std::find(file->storySeen.begin(), file->storySeen.end(), "five"), file->storySeen.end());
}

TEST_F(CutscenePlayback, ACutsceneWithoutShotsGoesToBlackAndBackAndCountsAsSeen) {
    Play({}, "empty");
    float t = 0;
    float darkest = 0;
    while (g.Story().Playing() && t < 5) {
        g.Step();
        t += kFrame;
        // The fade is clear again by the end of playback, so the darkest value has to be gathered
        // while the frames run.
        darkest = std::max(darkest, g.View().FadeAlpha());
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    EXPECT_NEAR(t, 0.01f + 0.4f + 0.5f, 0.1f);
    // The index starts at -1 and only a shot moves it, so with no shots it stays there.
    EXPECT_EQ(g.Story().ShotIndex(), -1);
    EXPECT_TRUE(game::StoryManager::Seen("empty"));
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(CutscenePlayback, AShotAfterAFadeOutPlaysBehindBlackUnlessItFadesIn) {
    game::CutsceneShot out = StoryGame::Shot("", "", 0.5f);
    out.fadeOut = true;
    // Has no fade-in of its own, so it inherits the black left by the shot before it. The third
    // shot differs in asking for one.
    game::CutsceneShot behind = StoryGame::Shot("", "", 1.0f);
    behind.fadeOut = true;
    game::CutsceneShot in = StoryGame::Shot("", "", 1.0f);
    in.fadeIn = true;
    Play({out, behind, in});
    g.StepUntilShot(1);
    g.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(g.View().FadeAlpha(), 1.0f) << "shot 2 plays behind the black screen";
    EXPECT_TRUE(g.View().fade->RaycastTarget());
    g.StepUntilShot(2);
    // Slightly longer than the 0.6 s fade-in, so the screen must be fully clear and must let taps
    // through again.
    g.StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(g.View().FadeAlpha(), 0.0f) << "shot 3 fades in";
    EXPECT_FALSE(g.View().fade->RaycastTarget());
}

TEST_F(CutscenePlayback, HiddenTextKeepsEveryLineHiddenWithTheSameTiming) {
    // Builds the same shots for both runs, so the hidden text is the only difference between the
    // two lengths. One line has a speaker and the other none, which covers both the dialogue box
    // and the narration.
    auto chapter = [] {
        return std::vector<game::CutsceneShot>{Filler(), StoryGame::Shot("有人吗？", "afan", 1.0f),
                                               StoryGame::Shot("海风呼啸。", "", 1.0f)};
    };
    Play(chapter(), "shown");
    const float shownLen = ShotSeconds(1);
    g.RunToEnd();

    // Set between the two runs, so the first one gives the normal length to compare with.
    game::CutsceneView::HideText = true;
    Play(chapter(), "hidden");
    g.Step(2);
    EXPECT_FALSE(g.View().skipButton->gameObject().ActiveSelf());
    g.StepUntilShot(1);
    g.Step();
    EXPECT_FALSE(g.View().dialogue->ActiveSelf());
    EXPECT_FALSE(g.View().narration->gameObject().ActiveSelf());
    const float hiddenLen = ShotSeconds(1);
    // One frame of the hidden shot was stepped before its measurement began, so its length comes
    // out a frame short. A tolerance of one and a half frames takes that in but would show a
    // second lost frame.
    EXPECT_NEAR(hiddenLen, shownLen, 1.5f * kFrame);
    g.Step();
    EXPECT_FALSE(g.View().narration->gameObject().ActiveSelf()) << "narration stays hidden too";
    g.RunToEnd();
}

TEST_F(CutscenePlayback, SpeakersShowInTheDialogueBoxAndUnknownOnesAsNarration) {
    Play({Filler(), StoryGame::Shot("你好", "afan"), StoryGame::Shot("……", "ghost")});
    g.StepUntilShot(1);
    g.Step();
    game::CutsceneView& v = g.View();
    EXPECT_TRUE(v.dialogue->ActiveSelf());
    EXPECT_FALSE(v.narration->gameObject().ActiveSelf());
    EXPECT_EQ(v.nameText->Text(), "阿帆");
    // The expected colour is read from the library, so changing the speaker's colour there does
    // not break the test.
    const game::Speaker* afan = g.Story().Library().GetSpeaker("afan");
    ASSERT_NE(afan, nullptr);
    EXPECT_EQ(v.nameText->Color(), afan->nameColor);
    EXPECT_EQ(v.portraitFrame->Color(), afan->nameColor);
    // No portrait is authored, so the box shows the painted one of the cast.
    EXPECT_TRUE(v.portrait->Enabled());
    ASSERT_NE(v.portrait->GetSprite(), nullptr);
    EXPECT_EQ(v.portrait->GetSprite()->name, "portrait/afan");
    EXPECT_EQ(v.portraitInitial->Text(), "") << "no letter over a portrait";
    // Current gives the label that carries the line, here the one in the dialogue box; for the
    // unknown speaker below it is the narration.
    EXPECT_EQ(v.Current(), v.lineText);
    g.StepUntilShot(2);
    g.Step();
    EXPECT_FALSE(v.dialogue->ActiveSelf());
    EXPECT_TRUE(v.narration->gameObject().ActiveSelf());
    EXPECT_EQ(v.Current(), v.narration);
    EXPECT_EQ(v.narration->Text(), "……");
}

TEST_F(CutscenePlayback, MoodStageAndOceanFollowTheShotAndComeBackAfterwards) {
    game::CutsceneShot night = StoryGame::Shot("", "", 1.0f);
    night.mood = game::CutsceneMood::Night;
    night.stage = "pirate_ship";
    game::CutsceneShot nowhere = StoryGame::Shot("", "", 1.0f);
    nowhere.stage = "no_such_set";
    Play({night, nowhere});
    g.Step();
    EXPECT_EQ(g.Story().Mood(), game::CutsceneMood::Night);
    // The waves are centred on the stage during playback and go back to the origin at the end, as
    // checked below.
    EXPECT_EQ(game::OceanWaves::Center(), kRoot);
    game::CutsceneStage& stage = g.Stage();
    EXPECT_TRUE(stage.gameObject().ActiveSelf());
    // Counts the visible sets as well as checking their names, so the loop cannot pass with
    // nothing shown.
    int shown = 0;
    for (size_t i = 0; i < stage.transform().ChildCount(); ++i) {
        engine::GameObject& c = stage.transform().Child(i)->gameObject();
        if (c.ActiveSelf()) {
            ++shown;
            EXPECT_EQ(c.Name(), "pirate_ship");
        }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(g.UI().IsModalOpen());
    g.StepUntilShot(1);
    // The second shot sets no mood and gets day, so the night of the first shot does not carry
    // over.
    EXPECT_EQ(g.Story().Mood(), game::CutsceneMood::Day);
    for (size_t i = 0; i < stage.transform().ChildCount(); ++i)
        EXPECT_FALSE(stage.transform().Child(i)->gameObject().ActiveSelf()) << "an unknown stage shows no set";
    g.RunToEnd();
    EXPECT_EQ(g.Story().Mood(), game::CutsceneMood::Day);
    EXPECT_EQ(game::OceanWaves::Center(), glm::vec3(0.0f));
    EXPECT_FALSE(stage.gameObject().ActiveSelf());
    EXPECT_FALSE(g.View().gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(g.View().FadeAlpha(), 0.0f);
    EXPECT_FALSE(g.View().fade->RaycastTarget()) << "the clear fade no longer blocks input";
    EXPECT_FALSE(g.UI().IsModalOpen());
    EXPECT_EQ(g.Story().ShotIndex(), 1) << "left at the last shot";
}

// A set piece is built when a shot first asks for it, once: the start of
// the game builds none, and a name no set has is asked for only once.
TEST_F(CutscenePlayback, SetPiecesAreBuiltTheFirstTimeAShotShowsThem) {
    game::CutsceneStage& stage = g.Stage();
    // Adds one for each child of the stage with that name, so a set built twice gives 2 and not
    // merely true.
    auto built = [&stage](const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < stage.transform().ChildCount(); ++i) n += stage.transform().Child(i)->gameObject().Name() == name;
        return n;
    };
    EXPECT_EQ(stage.transform().ChildCount(), 0u) << "no set is built before a cutscene plays";
    int asked = 0;
    // The builder is copied before it is replaced. The wrapper calls this copy, so the sets are
    // still built while the requests are counted; calling the stage's own member would make it
    // call itself.
    auto build = stage.buildSet;
    ASSERT_TRUE(build);
    stage.buildSet = [&asked, build](engine::Scene& scene, engine::GameObject& root, const std::string& set) {
        ++asked;
        return build(scene, root, set);
    };
    auto shot = [](const char* set) {
        game::CutsceneShot s = StoryGame::Shot("", "", 0.3f);
        s.stage = set;
        return s;
    };
    // Two names come up twice, so asking on every shot would give 5 requests and not 3. Repeating
    // the unknown name shows that a failed request is remembered too.
    Play({shot("pirate_ship"), shot("no_such_set"), shot("raft_small"), shot("no_such_set"), shot("pirate_ship")});
    g.Step();
    EXPECT_EQ(built("pirate_ship"), 1);
    EXPECT_EQ(built("raft_small"), 0) << "a later shot's set waits for its shot";
    EXPECT_NE(stage.transform().FindDeep("Speaker_iron_beard"), nullptr) << "the piece is built whole";
    g.RunToEnd();
    EXPECT_EQ(built("pirate_ship"), 1) << "shown again, not built again";
    EXPECT_EQ(built("raft_small"), 1);
    // The unknown name adds no child, so the two real sets are all the stage holds.
    EXPECT_EQ(stage.transform().ChildCount(), 2u);
    EXPECT_EQ(asked, 3) << "pirate_ship, no_such_set and raft_small, once each";
}

TEST_F(CutscenePlayback, CutsceneTimingIgnoresTheTimeScale) {
    // With the scale at 0, scaled time stands still. A cutscene that ran on it would never leave
    // its shot, and the measurement would stop at the 60 s limit.
    engine::Time::SetTimeScale(0.0f);
    Play({Filler(), StoryGame::Shot("abc", "", 1.0f), Filler()});
    const float len = ShotSeconds(1);
    // The scale is global, so it is put back as soon as the measurement is done, before the check.
    engine::Time::SetTimeScale(1.0f);
    // The 1 s duration plus the 1.2 s hold, the same length as at normal speed.
    EXPECT_NEAR(len, 2.2f, 0.05f);
}

}  // namespace
}  // namespace test
