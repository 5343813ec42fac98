// The prologue branch of beginning a game: a new game watches the unseen
// prologue first and gameplay begins when it ends (a save point); a game
// past its first tutorial step, or one that has seen the prologue, begins
// at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryGame.h"

namespace test {
namespace {

// Options that leave the prologue unseen at start-up. The tests pair them with Begin(true),
// because Begin() on its own would mark the prologue as seen.
HeadlessGame::Options Watch() {
    HeadlessGame::Options o;
    o.watchPrologue = true;
    return o;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(StoryPrologue, BeginGamePlaysTheUnseenPrologueOnlyOnANewGame) {
    struct Case {
        const char* name;
        int tutorialStep;
        bool seen;
        bool prologue;
    };
    // Only the first case meets both conditions, tutorial step 0 and an unseen prologue. The other
    // two break one condition each, so either is shown to be enough to start play at once.
    for (const Case& c : {Case{"new game", 0, false, true}, Case{"tutorial under way", 2, false, false},
                          Case{"prologue seen", 0, true, false}}) {
        SCOPED_TRACE(c.name);
        StoryGame g(Watch());
        g.Boot();
        // Set between Boot and Begin: the save exists by then, and the choice between prologue and
        // play has not been made yet.
        g.Hub().Save().tutorialStep = c.tutorialStep;
        if (c.seen) g.Hub().Save().storySeen = {"prologue"};
        g.Begin(true);
        game::StoryManager& s = g.Story();
        EXPECT_EQ(s.Playing(), c.prologue);
        EXPECT_EQ(g.Hub().Started(), !c.prologue);
        EXPECT_FALSE(g.CamCtl().titleMode) << "the title view ends either way";
        if (!c.prologue) continue;
        EXPECT_EQ(s.PlayingId(), "prologue");
        // Right after the start the camera may not have been handed over yet, so a shot index of 0
        // or below is accepted as well.
        EXPECT_TRUE(g.CamCtl().InCutscene() || s.ShotIndex() <= 0);
        g.StepSeconds(3.0f);
        EXPECT_FALSE(g.Hub().Started()) << "gameplay waits for the prologue";
        // RunToEnd stops quietly at its time limit, so the assert that follows tells a finished
        // prologue from one that ran out of time.
        g.RunToEnd(200.0f);
        ASSERT_FALSE(s.Playing());
        EXPECT_TRUE(g.Hub().Started());
        EXPECT_FALSE(g.CamCtl().InCutscene());
        EXPECT_TRUE(Contains(g.Hub().Save().storySeen, "prologue"));
        // Read back from the file, since the save in memory would hold the prologue even if
        // nothing had been written.
        auto file = g.ReadSaveFile();
        ASSERT_TRUE(file.has_value()) << "the end of the prologue saves";
        EXPECT_TRUE(Contains(file->storySeen, "prologue"));
        EXPECT_FALSE(s.HasUnseenPrologue());
    }
}

TEST(StoryPrologue, WithoutAPrologueGameplayBeginsAtOnce) {
    StoryGame g(Watch());
    g.Boot();
    g.Story().library.chapters.clear();
    EXPECT_FALSE(g.Story().HasUnseenPrologue());
    int calls = 0;
    // With no prologue to show, the callback runs inside the call itself, with no frame stepped. A
    // caller that starts the game from it is never left waiting.
    g.Story().PlayPrologue([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    g.Begin(true);
    EXPECT_TRUE(g.Hub().Started());
    EXPECT_FALSE(g.Story().Playing());
}

TEST(StoryPrologue, SkippedPrologueStillCountsAsSeenAfterARestart) {
    StoryGame g(Watch());
    g.Boot();
    g.Begin(true);
    ASSERT_TRUE(g.Story().Playing());
    g.StepSeconds(1.0f);
    g.Story().Skip();
    g.RunToEnd();
    EXPECT_TRUE(g.Hub().Started());
    // The save in memory is replaced on reload, so the prologue can count as seen only if skipping
    // it was written to the file.
    g.Reload();
    g.Step();
    EXPECT_FALSE(g.Story().HasUnseenPrologue()) << "storySeen came back from the save";
}

}  // namespace
}  // namespace test
