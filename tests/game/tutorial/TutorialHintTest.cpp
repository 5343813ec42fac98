// The hint queue after the tutorial: order, waiting for the tutorial and
// for fishing, the level-up hints and the hints relic crates post.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Data/GameConfig.h"
#include "Relics/RelicManager.h"
#include "TutorialTestGame.h"
#include "UI/HUD.h"
#include "engine/core/Log.h"

namespace {

using game::TutorialController;
using test::TutorialTestGame;

// A hint that is followed once its flag is set.
void Post(TutorialTestGame& g, const std::string& text, const bool& followed) {
    // Both target arguments are empty, so these hints show text only. The test keeps a reference
    // to the caller's flag, which must therefore outlive the hint.
    g.Tutorial().ShowHint(text, {}, {}, [&followed] { return followed; });
}

TEST(TutorialHints, ShowOneAtATimeInTheOrderPosted) {
    TutorialTestGame g;
    g.Begin(6);
    bool a = false, b = false, c = false;
    Post(g, "A", a);
    Post(g, "B", b);
    Post(g, "C", c);
    g.Step();
    ASSERT_NE(g.Tutorial().CurrentHint(), nullptr);
    EXPECT_EQ(g.View()->Text(), "A");
    EXPECT_TRUE(g.ViewShown());
    // The hint on screen has left the queue: three were posted, A is current, and B and C remain.
    EXPECT_EQ(g.Tutorial().Hints().size(), 2u);

    // Following a later hint first changes nothing on screen.
    c = true;
    g.Step(3);
    EXPECT_EQ(g.View()->Text(), "A");

    a = true;
    // Two frames leave room for A to be finished and for B to be taken up.
    g.Step(2);
    EXPECT_EQ(g.View()->Text(), "B");
    b = true;
    g.Step(2);
    // C was followed already: it is taken and dropped, and the view goes.
    g.Step(2);
    EXPECT_EQ(g.Tutorial().CurrentHint(), nullptr);
    EXPECT_TRUE(g.Tutorial().Hints().empty());
    EXPECT_FALSE(g.ViewShown());
}

TEST(TutorialHints, HintsPostedDuringTheTutorialWaitForItsEnd) {
    TutorialTestGame g;
    g.Begin(5);
    bool followed = false;
    Post(g, "later", followed);
    g.Step(5);
    // The waiting hint is not taken from the queue at all, so the text of the running step stays
    // in place.
    EXPECT_EQ(g.Tutorial().CurrentHint(), nullptr);
    EXPECT_EQ(g.View()->Text(), TutorialController::kSawmill);

    // Entering the last step directly ends the tutorial without playing step 5 through.
    g.Tutorial().Enter(TutorialController::StepDone);
    g.Step();
    EXPECT_EQ(g.View()->Text(), "later");
    EXPECT_TRUE(g.ViewShown());
}

TEST(TutorialHints, HintPostedWhileFishingWaitsAndTheViewReturnsAfter) {
    TutorialTestGame g;
    g.Begin(6);
    bool fishing = true;
    game::UILinks::I().fishingActive = [&fishing] { return fishing; };
    bool followed = false;
    Post(g, "fish later", followed);
    g.Step(5);
    // A hint posted during fishing stays in the queue. One already shown, as further down, is only
    // hidden and returns without being posted again.
    EXPECT_EQ(g.Tutorial().CurrentHint(), nullptr);
    EXPECT_FALSE(g.ViewShown());

    fishing = false;
    g.Step();
    EXPECT_EQ(g.View()->Text(), "fish later");
    EXPECT_TRUE(g.ViewShown());

    // Fishing again hides the shown hint; it comes back afterwards.
    fishing = true;
    g.Step();
    EXPECT_FALSE(g.ViewShown());
    fishing = false;
    g.Step();
    EXPECT_TRUE(g.ViewShown());
}

TEST(TutorialHints, ResearchLevelQueuesFishingThenResearch) {
    TutorialTestGame g;
    g.Begin(6);
    const game::GameConfig& c = g.Hub().Config();
    // If two unlocks shared a level, that level would queue more than the two hints counted below,
    // so the test first makes sure the config keeps them apart.
    ASSERT_NE(c.researchUnlockLevel, c.colonyUnlockLevel);
    ASSERT_NE(c.researchUnlockLevel, c.expeditionUnlockLevel);
    g.Tutorial().OnLevelUpHints(c.researchUnlockLevel);
    ASSERT_EQ(g.Tutorial().Hints().size(), 2u);
    g.Step();
    EXPECT_EQ(g.View()->Text(), TutorialController::kFishingHint);

    // A single catch in the save is enough to complete the fishing hint, and the research hint
    // then takes its place.
    g.Hub().Save().fishCaught = 1;
    g.Step(2);
    EXPECT_EQ(g.View()->Text(), TutorialController::kResearchHint);
    // Writing a project name into the save completes the last hint, and with the queue empty the
    // view goes away.
    g.Hub().Save().researching = "any";
    g.Step(2);
    EXPECT_FALSE(g.ViewShown());
}

TEST(TutorialHints, EachUnlockLevelQueuesItsOwnHints) {
    TutorialTestGame g;
    g.Begin(6);
    const game::GameConfig& c = g.Hub().Config();
    struct Case {
        int level;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {c.colonyUnlockLevel, {TutorialController::kColonyHint}},
        {c.researchUnlockLevel, {TutorialController::kFishingHint, TutorialController::kResearchHint}},
        {c.expeditionUnlockLevel, {TutorialController::kExpeditionHint}},
        {1, {}},
    };
    // One game serves all the cases and no frame is stepped, so the queue keeps growing. The cases
    // start at sizes 0, 1, 3 and 4, which is why each compares from its own before index. Level 1
    // must add nothing.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        TutorialController& t = g.Tutorial();
        const size_t before = t.Hints().size();
        t.OnLevelUpHints(k.level);
        // This has to stop the test on a mismatch, because the loop below indexes the queue by the
        // expected count.
        ASSERT_EQ(t.Hints().size(), before + k.texts.size());
        for (size_t i = 0; i < k.texts.size(); ++i) EXPECT_EQ(t.Hints()[before + i].text, k.texts[i]);
    }
}

TEST(TutorialHints, ColonyHintPointsAtTheSurvivorsButtonUntilSeen) {
    TutorialTestGame g;
    g.Begin(6);
    g.Tutorial().OnLevelUpHints(g.Hub().Config().colonyUnlockLevel);
    g.Step();
    const TutorialController::Hint* h = g.Tutorial().CurrentHint();
    ASSERT_NE(h, nullptr);
    // The target is a function that may be empty, so it is checked before it is called.
    ASSERT_TRUE(h->ui);
    EXPECT_EQ(h->ui(), g.UI().Hud()->SurvivorsButton());
    // Opening the survivors page completes the hint, even though the button itself is not tapped.
    g.UI().ShowSurvivors(50);
    g.Step(2);
    EXPECT_EQ(g.Tutorial().CurrentHint(), nullptr);
}

TEST(TutorialHints, WorldTargetIsPointedAtAndFallsBackToNone) {
    TutorialTestGame g;
    g.Begin(6);
    std::optional<glm::vec3> at = glm::vec3(0, 0, 6);
    bool followed = false;
    // The target function is asked again as frames pass, so a target that vanishes takes the hand
    // away although the hint has not been followed.
    g.Tutorial().ShowHint("look", [&at] { return at; }, {}, [&followed] { return followed; });
    g.Step();
    EXPECT_TRUE(g.View()->HandVisible());
    at.reset();
    g.Step();
    EXPECT_FALSE(g.View()->HandVisible());
}

TEST(TutorialHints, RelicCrateHintsAndGateGoThroughTheTutorial) {
    TutorialTestGame g;
    g.Begin(5);
    game::RelicManager* relics = g.Hub().Relics();
    ASSERT_NE(relics, nullptr);
    ASSERT_TRUE(relics->tutorialDone);
    // Both hooks are checked for being set before they are called, since calling an empty function
    // would throw.
    ASSERT_TRUE(relics->queueHint);
    EXPECT_FALSE(relics->tutorialDone());
    EXPECT_FALSE(game::UILinks::Ask(game::UILinks::I().tutorialDone));

    bool followed = false;
    // The crate reports its place through an out parameter and a bool, while a hint wants an
    // optional. The hook converts between them: true with (0, 0, 8) becomes an optional holding
    // that point.
    relics->queueHint("crate", [](glm::vec3& p) {
        p = {0, 0, 8};
        return true;
    }, [&followed] { return followed; });
    ASSERT_EQ(g.Tutorial().Hints().size(), 1u);
    ASSERT_TRUE(g.Tutorial().Hints()[0].world);
    EXPECT_EQ(g.Tutorial().Hints()[0].world(), std::optional<glm::vec3>(glm::vec3(0, 0, 8)));

    g.Tutorial().Enter(TutorialController::StepDone);
    // No frame is stepped after Enter, so the gate must read the tutorial's current step when
    // asked.
    EXPECT_TRUE(relics->tutorialDone());
    EXPECT_TRUE(game::UILinks::Ask(game::UILinks::I().tutorialDone));
}

TEST(TutorialHints, HintWithoutCompletionTestIsRefused) {
    TutorialTestGame g;
    g.Begin(6);
    // The capture has to exist before the call, or the warning would be missed.
    engine::LogCapture log;
    g.Tutorial().ShowHint("forever", {}, {}, {});
    // A hint that can never be completed would stay on screen and block every hint queued behind
    // it, so it is turned away on posting.
    EXPECT_TRUE(g.Tutorial().Hints().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "forever"));
}

}  // namespace
