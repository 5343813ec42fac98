// The cheat keys: live only in a development build and only once play has
// begun; F1 resources, F6 free ground tiles, F7 the tutorial skip, several
// keys in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "DevTools/DebugCheats.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "engine/core/Input.h"
#include "engine/ui/TextLabel.h"

namespace {

using engine::Key;

// Checks the cheat keys from key press to visible effect. StartGame writes a save with a known
// tutorial step and raft and then starts a game from it, Press feeds keys to the engine's input
// and steps the frames, and the tests read the bank, raft, save and toast. The development-build
// setting is static and outlives a game, so StartGame sets it each time and TearDown clears it.
class DebugCheatsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The game goes first, so it never steps under the restored setting; an empty override
        // hands the decision back to the build flag.
        game_.reset();
        game::DebugCheats::SetDevBuildOverride(std::nullopt);
    }

    // A game in play (or still on the title screen when `play` is false),
    // with the tutorial at `tutorialStep`.
    // The raft is a square of (2 half + 1)² ground tiles around the centre.
    void StartGame(bool dev, bool play, int tutorialStep = 6, int half = 1) {
        game::DebugCheats::SetDevBuildOverride(dev);
        test::HeadlessGame::Options o;
        o.beginWithoutTitle = play;
        game_ = std::make_unique<test::HeadlessGame>(o);
        game::SaveData s;
        s.tutorialStep = tutorialStep;
        // half 1 gives nine tiles from (-1, -1) to (1, 1); half 0 gives only the centre tile.
        for (int x = -half; x <= half; ++x)
            for (int y = -half; y <= half; ++y) s.tiles.push_back({x, y});
        // Must be on disk before Start, which is when the hub loads it.
        game_->WriteSaveFile(s, game_->WallClock());
        game_->Start();
        game_->Step(3);
        ASSERT_EQ(game_->Hub().Started(), play);
    }

    void Press(std::vector<Key> keys) {
        // All keys go down before the single step, so they arrive in the same frame.
        for (Key k : keys) engine::Input::FeedKey(k, true);
        game_->Step();
        for (Key k : keys) engine::Input::FeedKey(k, false);
        // A frame with the keys up, so a later press counts as a new one.
        game_->Step();
    }

    game::GameManager& Hub() { return game_->Hub(); }
    // Text of the toast on screen. An empty string stands for no toast, and also for a missing UI,
    // toast or label.
    std::string ToastText() {
        game::Toast* t = Hub().UI() ? Hub().UI()->toast : nullptr;
        return t && t->Showing() && t->label ? t->label->Text() : std::string();
    }

    std::unique_ptr<test::HeadlessGame> game_;
};

TEST_F(DebugCheatsTest, TheBuildFlagDecidesByDefault) {
#ifdef BRINEVALE_DEV_BUILD
    EXPECT_TRUE(game::DebugCheats::CompiledAsDevBuild());
#else
    EXPECT_FALSE(game::DebugCheats::CompiledAsDevBuild());
#endif
    // No override is set here, so the answer has to come from the build flag.
    EXPECT_EQ(game::DebugCheats::DevBuild(), game::DebugCheats::CompiledAsDevBuild());
}

TEST_F(DebugCheatsTest, NoKeyActsInAReleaseBuildOrBeforePlay) {
    struct Case {
        bool dev, play;
    };
    // Each case breaks just one condition: the first is in play but not a development build, the
    // second is a development build still on the title screen. Tutorial step 2 leaves F7 something
    // to change if it did act.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.dev ? "before play" : "release build");
        StartGame(c.dev, c.play, 2);
        double wood = Hub().Bank().Get(game::ResourceType::Wood);
        int tiles = Hub().Raft()->DeckCount();
        Press({Key::F1, Key::F6, Key::F7});
        EXPECT_EQ(Hub().Bank().Get(game::ResourceType::Wood), wood);
        EXPECT_EQ(Hub().Raft()->DeckCount(), tiles);
        EXPECT_EQ(Hub().Save().tutorialStep, 2);
        // StartGame builds the new game before its assignment would drop the old one, so without
        // this two games would exist at once.
        game_.reset();
    }
}

TEST_F(DebugCheatsTest, F1PaysEveryResourceScaledByItemValue) {
    StartGame(true, true);
    double amount = Hub().ItemValueMultiplier() * 500.0;
    std::vector<double> before;
    for (auto t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                   game::ResourceType::Gold})
        before.push_back(Hub().Bank().Get(t));
    // Fed by hand instead of through Press, which runs two frames; the exact comparison below
    // wants the balances after just one.
    engine::Input::FeedKey(Key::F1, true);
    game_->Step();
    engine::Input::FeedKey(Key::F1, false);
    int i = 0;
    // Must list the resources in the same order as the loop above, because i pairs each with its
    // earlier balance.
    for (auto t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                   game::ResourceType::Gold})
        EXPECT_DOUBLE_EQ(Hub().Bank().Get(t), before[i++] + amount);
    EXPECT_EQ(ToastText(), "作弊：资源 +" + game::NumberFormat::Short(amount));
}

TEST_F(DebugCheatsTest, F6AddsUpToEightFrontierTilesWithoutBuyingThem) {
    struct Case {
        int half;
        size_t added;  // a lone tile has only four neighbours
    };
    // The 3×3 raft has 12 free neighbouring cells, three on each side, so the limit of 8 applies;
    // the lone tile has 4 and gets them all.
    for (Case c : {Case{1, 8}, Case{0, 4}}) {
        SCOPED_TRACE(c.half);
        StartGame(true, true, 6, c.half);
        game::RaftGrid& raft = *Hub().Raft();
        // Taken before the key press, since new tiles change the frontier. The check below expects
        // the first entries of this list, in its order.
        std::vector<glm::ivec2> frontier = raft.Frontier();
        ASSERT_EQ(std::min<size_t>(frontier.size(), 8), c.added);
        int tiles = raft.DeckCount();
        int bought = Hub().Save().boughtTiles;
        double wood = Hub().Bank().Get(game::ResourceType::Wood);
        Press({Key::F6});
        EXPECT_EQ(raft.DeckCount(), tiles + static_cast<int>(c.added));
        for (size_t i = 0; i < c.added; ++i) EXPECT_TRUE(raft.HasTile(frontier[i], 0)) << i;
        EXPECT_EQ(Hub().Bank().Get(game::ResourceType::Wood), wood);
        // Saving first means that a purchase count refreshed at save time would show up in the
        // comparison.
        Hub().SaveNow();
        EXPECT_EQ(Hub().Save().boughtTiles, bought);
        game_.reset();
    }
}

TEST_F(DebugCheatsTest, F7SkipsAnUnfinishedTutorialForTheNextEntryOnly) {
    StartGame(true, true, 2);
    Press({Key::F7});
    EXPECT_EQ(Hub().Save().tutorialStep, 6);
    EXPECT_EQ(ToastText(), "已跳过教程（重新进入游戏后生效）");
    // An autosave must not bring the old step back.
    Hub().SaveNow();
    // Reads the file back, so the skip is proved on disk and not only in memory.
    auto saved = game_->ReadSaveFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->tutorialStep, 6);
}

TEST_F(DebugCheatsTest, F7AfterTheTutorialDoesNothing) {
    // Step 6 is the value F7 itself sets, so there is nothing left to skip and no toast may
    // appear.
    StartGame(true, true, 6);
    Press({Key::F7});
    EXPECT_EQ(Hub().Save().tutorialStep, 6);
    EXPECT_EQ(ToastText(), "");
}

TEST_F(DebugCheatsTest, KeysOfOneFrameAllAct) {
    StartGame(true, true, 2);
    double wood = Hub().Bank().Get(game::ResourceType::Wood);
    int tiles = Hub().Raft()->DeckCount();
    // Each key leaves its own trace: F1 in the wood, F6 in the deck count, F7 in the tutorial
    // step, so a key that was dropped can be told from the others.
    Press({Key::F1, Key::F6, Key::F7});
    EXPECT_GT(Hub().Bank().Get(game::ResourceType::Wood), wood);
    EXPECT_GT(Hub().Raft()->DeckCount(), tiles);
    EXPECT_EQ(Hub().Save().tutorialStep, 6);
}

}  // namespace
