// The raft figures: the content file, when a figure is aboard and drawn,
// where it may walk, and when it talks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Core/SaveSystem.h"
#include "Raft/RaftGrid.h"
#include "Story/RaftFigures.h"
#include "Story/RaftNpc.h"
#include "StoryGame.h"
#include "UI/ScreenBubble.h"

namespace test {
namespace {

// Takes the default new game and swaps its raft for 49 ground tiles, x and y from -3 to 3 with the
// hero's cell (0, 0) in the middle. The advanced tutorial step and the seen prologue both make
// play start at once, so the figure tests can call Begin(true) without a cutscene getting in the
// way.
game::SaveData SevenBySeven(int level) {
    game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
    save.tiles.clear();
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) save.tiles.push_back({x, y});
    save.raftLevel = level;
    save.tutorialStep = 6;
    save.storySeen = {"prologue"};
    return save;
}

// Matches on the game object's name, "Npc_" plus the figure's id, and gives null when no figure
// has it, so callers assert on the result before using it.
game::RaftNpc* Npc(StoryGame& g, const std::string& id) {
    for (game::RaftNpc* n : g.Scene().FindObjectsOfType<game::RaftNpc>(true))
        if (n->gameObject().Name() == "Npc_" + id) return n;
    return nullptr;
}

TEST(RaftFigures, ShippedFiguresLoadAndBrokenEntriesAreReported) {
    std::vector<std::string> problems;
    auto figures = game::RaftFigures::Load(BRINEVALE_SOURCE_DATA_DIR, &problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
    ASSERT_GE(figures.size(), 3u);
    bool cat = false, shop = false;
    for (const auto& f : figures) {
        cat = cat || f.quadruped;
        shop = shop || f.shopkeeper;
        EXPECT_FALSE(f.lines.empty()) << f.id;
    }
    EXPECT_TRUE(cat);
    EXPECT_TRUE(shop);

    problems.clear();
    // The entry without an id is dropped, so three entries give two figures and figures[1] is "b".
    // The messages still count positions in the file, which is why the stray key of "b" is
    // reported under [2]. Inside "a" only the bad values are lost: the speed falls back to its
    // default and the 3 leaves the list of lines.
    figures = game::RaftFigures::Parse(
        R"([{"id": "a", "walkSpeed": -1, "lines": ["hi", 3]}, {"displayName": "nobody"}, {"id": "b", "hat": 1}])",
        problems);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_FLOAT_EQ(figures[0].walkSpeed, 1.6f) << "a bad speed keeps the default";
    EXPECT_EQ(figures[0].lines, std::vector<std::string>{"hi"});
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "figures.json: [0].walkSpeed: expected a number above 0");
    EXPECT_EQ(problems[1], "figures.json: [0].lines[1]: expected a string");
    EXPECT_EQ(problems[2], "figures.json: [1].id: missing; figure left out");
    EXPECT_EQ(problems[3], "figures.json: [2].hat: unknown key");
}

TEST(RaftNpc, HiddenAndStillBelowItsLevelThenAboardWhereItWasPlaced) {
    StoryGame g;
    // The save has to be on disk before Boot, which loads it. Changes made later go through
    // Hub().Save() instead.
    g.WriteSaveFile(SevenBySeven(2), g.WallClock() - 10);
    g.Boot();
    g.Begin(true);
    game::RaftNpc* cat = Npc(g, "tuanzi");
    ASSERT_NE(cat, nullptr);
    // The save is at raft level 2, so the hidden half of this test means something only while the
    // content file gives this figure a higher level.
    ASSERT_GT(cat->appearLevel, 2);
    g.StepSeconds(0.1f);
    EXPECT_FALSE(cat->Aboard());
    EXPECT_FALSE(cat->Shown());
    const glm::vec3 placed = cat->transform().LocalPosition();
    g.StepSeconds(8.0f);
    EXPECT_EQ(cat->transform().LocalPosition(), placed) << "still below its level";
    g.sounds.clear();
    cat->Say("喵～");
    EXPECT_EQ(cat->Bubble(), nullptr) << "a figure not aboard says nothing";
    EXPECT_EQ(g.SoundCount("meow"), 0);
    // The level is written straight into the save with no level-up event, so the figure must
    // notice it by itself within one frame. Just one frame is stepped because the position is
    // compared exactly below, before any walking.
    g.Hub().Save().raftLevel = cat->appearLevel;
    g.Step();
    EXPECT_TRUE(cat->Aboard());
    EXPECT_TRUE(cat->Shown());
    EXPECT_EQ(cat->transform().LocalPosition(), placed);

    // Storey 2 in view hides it, but it keeps walking.
    game::RaftGrid* raft = g.Scene().FindObjectOfType<game::RaftGrid>(true);
    ASSERT_NE(raft, nullptr);
    raft->SetViewLayer(2);
    g.Step();
    EXPECT_FALSE(cat->Shown());
    cat->Say("喵～");
    EXPECT_EQ(cat->Bubble(), nullptr) << "a hidden figure says nothing";
    EXPECT_EQ(g.SoundCount("meow"), 0);
    // The position is compared with the spot where the figure came aboard. Being out of view stops
    // drawing and speech but not movement, so it may reappear somewhere else.
    g.StepSeconds(10.0f);
    EXPECT_NE(cat->transform().LocalPosition(), placed) << "walked on while hidden";
    raft->SetViewLayer(-1);
    g.Step();
    EXPECT_TRUE(cat->Shown());
}

TEST(RaftNpc, PicksGroundCellsNearTheCentreButNeverTheHerosCell) {
    StoryGame g;
    g.WriteSaveFile(SevenBySeven(6), g.WallClock() - 10);
    g.Boot();
    game::RaftNpc* npc = Npc(g, "xiaoman");
    ASSERT_NE(npc, nullptr);
    // Spots are drawn at random, so many draws are checked against the limits. The fallback spot
    // is recognised by exact comparison and skipped, since it need not obey the cell rules.
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p = npc->PickSpot();
        if (p == game::RaftNpc::kFallbackSpot) continue;  // twelve misses in a row may happen
        // Cells are 2 units wide with their centres on even coordinates. For example x = 3.5 gives
        // 1.75, which rounds to cell 2 with its centre at 4.0, an offset of 0.5 and so within the
        // 0.6 allowed. The raft reaches cell 3, but picks must stay within 2 of the centre.
        const int cx = static_cast<int>(std::lround(p.x / 2.0f)), cz = static_cast<int>(std::lround(p.z / 2.0f));
        EXPECT_LE(std::abs(cx), 2);
        EXPECT_LE(std::abs(cz), 2);
        EXPECT_FALSE(cx == 0 && cz == 0) << "the hero's cell";
        EXPECT_LE(std::fabs(p.x - cx * 2.0f), 0.6f + 1e-4f);
        EXPECT_LE(std::fabs(p.z - cz * 2.0f), 0.6f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, game::RaftNpc::ModelLibraryDeck);
    }
}

TEST(RaftNpc, OnlyTheHerosTileLeavesTheFallbackSpot) {
    StoryGame g;
    game::SaveData save = SevenBySeven(6);
    // Neither tile can be picked: (0, 0) is the hero's cell and (3, 3) lies beyond the two-cell
    // limit. Every call therefore runs out of tries and must give the fallback.
    save.tiles = {{0, 0}, {3, 3}};
    g.WriteSaveFile(save, g.WallClock() - 10);
    g.Boot();
    game::RaftNpc* npc = Npc(g, "xiaoman");
    ASSERT_NE(npc, nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(npc->PickSpot(), game::RaftNpc::kFallbackSpot);
}

TEST(RaftNpc, SaysNothingOverAPopupAndACatMeows) {
    StoryGame g;
    g.WriteSaveFile(SevenBySeven(6), g.WallClock() - 10);
    g.Boot();
    g.Begin(true);
    game::RaftNpc* cat = Npc(g, "tuanzi");
    ASSERT_NE(cat, nullptr);
    g.UI().Confirm("t", "b", "ok", {});
    g.Step();
    g.sounds.clear();
    cat->Say("喵～");
    EXPECT_EQ(cat->Bubble(), nullptr) << "a modal popup silences it";
    EXPECT_EQ(g.SoundCount("meow"), 0);
    // The popup is closed directly, without answering it, and half a second passes before the cat
    // is asked to speak again.
    for (game::UIPopup* p : g.Scene().FindObjectsOfType<game::UIPopup>(true))
        if (p->IsOpen()) p->Close();
    g.StepSeconds(0.5f);
    cat->Say("喵～");
    EXPECT_EQ(g.SoundCount("meow"), 1);
    // The meow is expected with or without a bubble prefab. Only the bubble depends on the
    // interface having one.
    if (g.UI().bubblePrefab) {
        ASSERT_NE(cat->Bubble(), nullptr);
        EXPECT_TRUE(cat->Bubble()->gameObject().ActiveSelf());
    }
}

}  // namespace
}  // namespace test
