// The view tools: when the cluster shows, the camera mode switch, the
// storey list and what choosing a storey does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestGame.h"
#include "UI/SettingsIcons.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

namespace {

using game::CameraController;
using game::ViewTools;
using test::SettingsTestGame;

// Drives the view tools of a running headless game and checks what they do to the camera, the
// raft's view layer and build mode. Each test starts its own game, changes what the tools depend
// on, such as the raft level, a tower or the fishing and diving hooks, and mostly steps a frame
// before looking at the cluster. Button presses take effect within the press, so labels, sprites
// and sounds are read straight after it, while toasts are waited for.
bool Shown(const engine::Button* b) { return b && b->gameObject().ActiveSelf(); }

TEST(ViewToolsVisibility, ShowsOnlyWithStoreysInReachAndNeverWhileFishingOrDiving) {
    SettingsTestGame g;
    ViewTools& v = g.Tools();
    ASSERT_NE(v.root, nullptr);
    // A new raft: below the research level and no tower.
    ASSERT_LT(g.Hub().RaftLevelIndex(), g.Hub().Config().researchUnlockLevel);
    g.Step();
    EXPECT_FALSE(ViewTools::Unlocked());
    EXPECT_FALSE(v.root->ActiveSelf());

    // Set exactly to the research level, which checks the boundary itself: reaching the level is
    // enough, it need not be passed.
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    g.Step();
    EXPECT_TRUE(v.root->ActiveSelf());

    bool fishing = true, diving = false;
    // The hooks hold the two flags by reference, so flipping a flag changes the answer the tools
    // get on the next step without installing the hook again.
    game::UILinks::I().fishingActive = [&fishing] { return fishing; };
    game::UILinks::I().diveActive = [&diving] { return diving; };
    g.Step();
    EXPECT_FALSE(v.root->ActiveSelf());
    fishing = false;
    diving = true;
    g.Step();
    EXPECT_FALSE(v.root->ActiveSelf());
    diving = false;
    g.Step();
    EXPECT_TRUE(v.root->ActiveSelf());
}

TEST(ViewToolsVisibility, ATowerUnlocksThemBelowTheResearchLevel) {
    SettingsTestGame g;
    // Grants all research and stands a three-storey tower. The level check after it rules out the
    // raft level as the reason the tools appear.
    ASSERT_TRUE(g.AllowStoreys(3));
    ASSERT_LT(g.Hub().RaftLevelIndex(), g.Hub().Config().researchUnlockLevel);
    g.Step();
    EXPECT_TRUE(g.Tools().root->ActiveSelf());
}

TEST(ViewToolsMode, TheModeButtonFlipsTheCameraWithAToast) {
    SettingsTestGame g;
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    g.Step();
    ViewTools& v = g.Tools();
    ASSERT_EQ(g.Cam().Mode(), CameraController::ViewMode::Pan);
    EXPECT_EQ(g.TextOf(v.modeLabel), ViewTools::kPan);
    EXPECT_EQ(v.modeIcon->GetSprite(), engine::Sprites::Get(game::SettingsIcons::kPan));

    // Drops the sounds of the start-up, so the exact comparison below proves that one press asks
    // for one click and nothing else.
    g.sounds.clear();
    g.Press(v.modeButton);
    EXPECT_EQ(g.Cam().Mode(), CameraController::ViewMode::Orbit);
    EXPECT_EQ(g.TextOf(v.modeLabel), ViewTools::kOrbit);
    EXPECT_EQ(v.modeIcon->GetSprite(), engine::Sprites::Get(game::SettingsIcons::kOrbit));
    ASSERT_EQ(g.SoundRoles(), std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 0.7f);
    EXPECT_TRUE(g.SawToast(ViewTools::kOrbitToast));

    g.Press(v.modeButton);
    EXPECT_EQ(g.Cam().Mode(), CameraController::ViewMode::Pan);
    EXPECT_EQ(g.TextOf(v.modeLabel), ViewTools::kPan);
    EXPECT_TRUE(g.SawToast(ViewTools::kPanToast));
}

TEST(ViewToolsLayers, TheListOffersTheDeckAndEveryStoreyInReach) {
    SettingsTestGame g;
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    g.Step();
    ViewTools& v = g.Tools();
    // Guards the indexing of the first three options: 0 is the whole raft, 1 the deck and 2 the
    // storey above it.
    ASSERT_GE(v.options.size(), 3u);
    EXPECT_FALSE(v.ListOpen());
    g.Press(v.layerButton);
    EXPECT_TRUE(v.ListOpen());
    // Only the deck: "all" and the deck.
    EXPECT_TRUE(Shown(v.options[0]));
    EXPECT_TRUE(Shown(v.options[1]));
    EXPECT_FALSE(Shown(v.options[2]));
    // The dot marks the option in force. No storey has been chosen yet, so it stands before the
    // first one.
    EXPECT_EQ(g.TextOf(v.optionLabels[0]), "● 全部");
    EXPECT_EQ(g.TextOf(v.optionLabels[1]), ViewTools::kOptionDeck);
    EXPECT_EQ(g.TextOf(v.layerLabel), ViewTools::kAllLayers);

    // The first storey above the deck once it may be built.
    ASSERT_TRUE(g.AllowStoreys(3));
    // Layers count from 0 at the deck while labels count from 1, so layer 1 is the option that
    // reads "2层".
    ASSERT_EQ(g.Raft().MaxFloorLayer(), 1);
    // The tower went up without a frame being stepped, so the open list is refreshed by hand.
    v.Refresh();
    EXPECT_TRUE(Shown(v.options[2]));
    EXPECT_FALSE(Shown(v.options[3]));
    EXPECT_EQ(g.TextOf(v.optionLabels[2]), "2层");
    g.Press(v.layerButton);
    EXPECT_FALSE(v.ListOpen());
}

TEST(ViewToolsLayers, ChoosingAStoreySetsTheViewAndLeavesBuildMode) {
    SettingsTestGame g;
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    g.Step();
    ViewTools& v = g.Tools();
    g.Hub().Bank().Add(game::Cost(1000, 1000, 1000, 1000));
    g.Build().EnterExpand(0);
    // Without this check the later one, that build mode has ended, could pass although it had
    // never begun.
    ASSERT_TRUE(g.Build().Active());
    g.Press(v.layerButton);
    // Cleared after the list is opened, so that the first sound recorded belongs to the choice and
    // not to the opening press.
    g.sounds.clear();
    g.Press(v.options[1]);
    // Option 1 gives layer 0, which the button shows as storey 1: the label is the layer plus one.
    EXPECT_EQ(g.Raft().ViewLayer(), 0);
    EXPECT_FALSE(g.Build().Active());
    EXPECT_FALSE(g.Bar().Visible());
    EXPECT_FALSE(v.ListOpen());
    EXPECT_EQ(g.TextOf(v.layerLabel), "第 1 层 ▼");
    EXPECT_EQ(g.TextOf(v.optionLabels[1]), std::string("● ") + ViewTools::kOptionDeck);
    EXPECT_EQ(g.TextOf(v.optionLabels[0]), ViewTools::kOptionAll);
    EXPECT_EQ(g.SoundRoles().front(), "click");

    g.Press(v.layerButton);
    g.Press(v.options[0]);
    // Layer -1 means that no single storey is picked out and the whole raft shows.
    EXPECT_EQ(g.Raft().ViewLayer(), -1);
    EXPECT_EQ(g.TextOf(v.layerLabel), ViewTools::kAllLayers);
}

}  // namespace
