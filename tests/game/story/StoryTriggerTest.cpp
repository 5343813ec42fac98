// Chapters made due by raft level-ups: which ones queue, and when a queued
// chapter plays (only while the game is quiet, one at a time).
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Core/GameEvents.h"
#include "StoryGame.h"

namespace test {
namespace {

using game::GameEvents;

// Builds the same container type as PendingIds(), so a whole queue can be compared, order
// included.
std::deque<std::string> Ids(std::initializer_list<const char*> ids) {
    std::deque<std::string> d;
    for (const char* i : ids) d.push_back(i);
    return d;
}

// Every test starts in a running game with a small library of its own. Level 3 has three chapters,
// one of them already seen, and "b2" sits between them so that library order and level order
// differ.
class StoryTrigger : public ::testing::Test {
protected:
    // The order matters: Boot creates the story manager, the library and the seen list are
    // replaced next, and only then does Begin look for an unseen prologue. If "pro" were not
    // marked by then, it would play and the game would not have started.
    void SetUp() override {
        g.Boot();
        game::StoryManager& s = g.Story();
        s.library.chapters = {
            StoryGame::Chapter("pro", 1, {StoryGame::Shot("p")}),
            StoryGame::Chapter("a3", 3, {StoryGame::Shot("a")}),
            StoryGame::Chapter("b2", 2, {StoryGame::Shot("b")}),
            StoryGame::Chapter("c3", 3, {StoryGame::Shot("c")}),
            StoryGame::Chapter("seen3", 3, {StoryGame::Shot("s")}),
        };
        g.Hub().Save().storySeen = {"seen3", "pro"};
        g.Begin(true);  // the prologue "pro" is seen: play begins at once
        ASSERT_TRUE(g.Hub().Started());
    }
    StoryGame g;
};

TEST_F(StoryTrigger, LevelUpQueuesTheUnseenChaptersOfThatLevel) {
    game::StoryManager& s = g.Story();
    // Without this the first queued chapter would start on a quiet frame and leave the queue
    // before it could be looked at.
    s.SetAutoPlay(false);
    GameEvents::RaiseLevelUp(1);
    EXPECT_TRUE(s.PendingIds().empty()) << "level 1 chapters only play as the prologue";
    GameEvents::RaiseLevelUp(3);
    EXPECT_EQ(s.PendingIds(), Ids({"a3", "c3"})) << "library order; the seen one is left out";
    GameEvents::RaiseLevelUp(3);
    EXPECT_EQ(s.PendingIds(), Ids({"a3", "c3"})) << "a level raised again queues nothing twice";
    // The queue keeps the order of the level-ups, and library order counts only within one level.
    // So "b2" goes last although it stands before "c3" in the library.
    GameEvents::RaiseLevelUp(2);
    EXPECT_EQ(s.PendingIds(), Ids({"a3", "c3", "b2"}));
    // With AutoPlay off they wait.
    g.StepSeconds(2.0f);
    EXPECT_FALSE(s.Playing());
    EXPECT_EQ(s.PendingIds().size(), 3u);
}

TEST_F(StoryTrigger, QueuedChaptersPlayOneAfterAnotherWhenNoPopupIsOpen) {
    game::StoryManager& s = g.Story();
    bool confirmed = false;
    // The callback only records whether the popup was answered. The test closes it directly
    // further down, and closing must not count as a confirmation.
    g.UI().Confirm("t", "b", "ok", [&] { confirmed = true; });
    g.Step();
    ASSERT_TRUE(g.UI().IsModalOpen());
    GameEvents::RaiseLevelUp(3);
    g.StepSeconds(1.0f);
    EXPECT_FALSE(s.Playing()) << "a modal popup holds the queue";
    EXPECT_EQ(s.PendingIds().size(), 2u);

    for (game::UIPopup* p : g.Scene().FindObjectsOfType<game::UIPopup>(true))
        if (p->IsOpen()) p->Close();
    ASSERT_EQ(game::UIPopup::OpenCount(), 0);
    // The start may take a few frames after the popup has gone, so up to a second is allowed.
    for (int i = 0; i < 60 && !s.Playing(); ++i) g.Step();
    ASSERT_TRUE(s.Playing());
    EXPECT_EQ(s.PlayingId(), "a3");
    EXPECT_TRUE(g.UI().IsModalOpen()) << "a cutscene is modal for the whole game";
    // Ends on the first frame where "a3" is no longer the playing chapter, or after 3600 frames.
    // As no frame is stepped before the next checks, "c3" must already be playing when "a3" gives
    // way.
    for (int i = 0; i < 60 * 60 && s.PlayingId() == "a3"; ++i) g.Step();
    EXPECT_TRUE(game::StoryManager::Seen("a3"));
    ASSERT_TRUE(s.Playing()) << "the next one follows as soon as the game is quiet again";
    EXPECT_EQ(s.PlayingId(), "c3");
    g.RunToEnd();
    EXPECT_TRUE(s.PendingIds().empty());
    EXPECT_FALSE(confirmed);
}

TEST_F(StoryTrigger, QueuedChapterWaitsForEnemiesAndDives) {
    game::StoryManager& s = g.Story();
    int enemies = 2;
    bool diving = true;
    // The hooks read the local variables by reference and are asked again while the chapter waits,
    // so changing a variable is enough to change what the story manager sees.
    s.enemyActive = [&] { return enemies > 0; };
    s.diveActive = [&] { return diving; };
    GameEvents::RaiseLevelUp(2);
    g.StepSeconds(1.0f);
    EXPECT_FALSE(s.Playing());
    // The dive ends first while one enemy stays, which shows that either condition alone holds the
    // chapter back. Once both are clear a single frame is enough to start it.
    diving = false;
    enemies = 1;
    g.StepSeconds(1.0f);
    EXPECT_FALSE(s.Playing()) << "one enemy is still about";
    enemies = 0;
    g.Step();
    EXPECT_TRUE(s.Playing());
    EXPECT_EQ(s.PlayingId(), "b2");
}

TEST_F(StoryTrigger, PlayWhileAnotherRunsCallsBackAtOnceAndQueuesNothing) {
    game::StoryManager& s = g.Story();
    ASSERT_TRUE(s.PlayById("a3", {}));
    ASSERT_TRUE(s.Playing());
    int calls = 0;
    // The result tells whether the id is known, not whether the chapter plays. The callback still
    // runs, so a caller waiting for the end can go on, but "c3" is neither shown nor marked as
    // seen.
    EXPECT_TRUE(s.PlayById("c3", [&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "completed at once";
    EXPECT_TRUE(s.PendingIds().empty());
    EXPECT_EQ(s.PlayingId(), "a3");
    EXPECT_FALSE(s.PlayById("nope", [&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "an unknown id calls nothing";
    g.RunToEnd();
    EXPECT_FALSE(game::StoryManager::Seen("c3"));
}

TEST_F(StoryTrigger, ChapterWithoutCutsceneCompletesAtOnce) {
    game::StoryManager& s = g.Story();
    // A chapter made without a cutscene has nothing to show, so Play reports its end before
    // returning.
    game::StoryChapter empty;
    empty.id = "blank";
    int calls = 0;
    s.Play(empty, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.Playing());
}

TEST_F(StoryTrigger, AChapterPlayedMeanwhileIsNotPlayedAgainFromTheQueue) {
    game::StoryManager& s = g.Story();
    // Holding the queue leaves "b2" pending while the same chapter is played by hand. With the
    // queue released again, three quiet frames must clear the entry without a second showing.
    s.SetAutoPlay(false);
    GameEvents::RaiseLevelUp(2);
    ASSERT_TRUE(s.PlayById("b2", {}));
    g.RunToEnd();
    s.SetAutoPlay(true);
    g.Step(3);
    EXPECT_FALSE(s.Playing());
    EXPECT_TRUE(s.PendingIds().empty());
}

}  // namespace
}  // namespace test
