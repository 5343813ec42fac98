// The mode bar: its label per mode, the storey tabs (when they show, which
// are offered, their look), the tab and cancel actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/NumberFormat.h"
#include "SettingsTestGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace {

using game::BuildController;
using game::ModeBar;
using test::SettingsTestGame;

// Tells whether a button can be seen, counting hidden parents and treating a null button as
// hidden. The tests drive the build controller or the UI, step a frame where the bar has to catch
// up, and then compare its label, tabs and sprites with the state of the raft. Presses go the
// other way, from the bar's buttons back into build mode. Tab i stands for floor layer i, with the
// deck as 0, so the tab for layer 1 is labelled as the second storey.
bool Shown(const engine::Button* b) { return b && b->gameObject().ActiveInHierarchy(); }

SettingsTestGame::Setup MaxLayers(int n) {
    SettingsTestGame::Setup s;
    // n is captured by value because the function has returned by the time the game runs this.
    s.configure = [n](game::GameConfig& c) { c.maxLayers = n; };
    return s;
}

// A million of each resource keeps the price from being the reason that a build mode is refused.
void Rich(SettingsTestGame& g) { g.Hub().Bank().Add(game::Cost(1e6, 1e6, 1e6, 1e6)); }

TEST(ModeBarLabel, ExpandModeSaysWhatATapBuysAndAtWhatPrice) {
    SettingsTestGame g;
    Rich(g);
    g.Build().EnterExpand(0);
    g.Step();
    ModeBar& bar = g.Bar();
    EXPECT_TRUE(bar.Visible());
    EXPECT_TRUE(bar.gameObject().ActiveSelf());
    EXPECT_EQ(g.TextOf(bar.label), g.Build().ModeLabel() + "    每格 " + g.Build().ModeCostText());
    // Below the research level: no storey tabs.
    EXPECT_FALSE(bar.layerRow->ActiveSelf());

    // No Step follows, so the bar has to hide within the Exit call itself.
    g.Build().Exit(true);
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(bar.gameObject().ActiveSelf());
}

TEST(ModeBarLabel, PlaceModeNamesTheBuildingAndItsPrice) {
    SettingsTestGame g;
    Rich(g);
    const game::BuildingDefinition* def = nullptr;
    // Takes the first building that needs no higher level, technology or item and is neither
    // unique nor a tower. The configuration keeps ownership; def is a plain pointer into it.
    for (const auto& d : g.Hub().Config().buildings)
        if (d->unlockLevel <= 1 && !d->unique && !d->requiredTech && d->itemCost.empty() &&
            d->kind != game::BuildingKind::Tower) {
            def = d.get();
            break;
        }
    if (!def) GTEST_SKIP() << "no plain building at level 1";
    g.Build().EnterPlace(def);
    // EnterPlace can leave the controller in another mode when the raft has no room. The label
    // would then have nothing to do with def, so the test is skipped.
    if (g.Build().Current() != BuildController::Mode::Place) GTEST_SKIP() << "no place for " << def->id;
    g.Step();
    // The price comes from the raft's own BuildCost, so the expected text follows the
    // configuration. The bar and the static PlaceText must both produce it.
    const std::string want = std::string("选择空地放置【") + def->displayName + "】  " +
                             game::NumberFormat::CostText(g.Raft().BuildCost(def));
    EXPECT_EQ(g.TextOf(g.Bar().label), want);
    EXPECT_EQ(ModeBar::PlaceText(*def), want);
}

TEST(ModeBarLayers, AtTheResearchLevelTheDeckAndTheNextStoreyShow) {
    SettingsTestGame g;
    Rich(g);
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    // With only the deck built, layer 1 is the next storey: its tab is offered but marked as
    // locked, and layer 2 stays hidden.
    ASSERT_EQ(g.Raft().MaxFloorLayer(), 0);
    g.Build().EnterExpand(0);
    g.Step();
    ModeBar& bar = g.Bar();
    ASSERT_TRUE(bar.layerRow->ActiveSelf());
    EXPECT_TRUE(Shown(bar.layerButtons[0]));
    EXPECT_TRUE(Shown(bar.layerButtons[1]));
    EXPECT_FALSE(Shown(bar.layerButtons[2]));
    EXPECT_EQ(g.TextOf(bar.layerTexts[0]), "甲板");
    EXPECT_EQ(g.TextOf(bar.layerTexts[1]), "第 2 层 <size=70%>未解锁</size>");
    EXPECT_EQ(bar.layerImages[0]->GetSprite(), bar.tabOn);
    EXPECT_EQ(bar.layerImages[1]->GetSprite(), bar.tabOff);
    EXPECT_EQ(bar.layerImages[0]->Color(), glm::vec4(1.0f));
    // The locked tab is tinted grey, while the unlocked deck tab keeps plain white, which leaves
    // its sprite's colours unchanged.
    EXPECT_EQ(bar.layerImages[1]->Color(), glm::vec4(0.6f, 0.6f, 0.65f, 1));

    // Hiding the bar hides the row with it.
    g.Build().Exit(true);
    EXPECT_FALSE(bar.layerRow->ActiveSelf());
}

TEST(ModeBarLayers, TabsStopAtTheConfiguredNumberOfStoreys) {
    struct Case {
        int maxLayers;
        int towerHeight;
        std::vector<bool> shown;  // tabs 0..3
    };
    // In the first case the tower height would allow more, but three storeys are the limit. In the
    // second a limit of one leaves just the deck. In the third the setting permits four, yet the
    // lower tower height keeps the last tab hidden.
    for (const Case& c : std::vector<Case>{{3, 5, {true, true, true, false}},
                                           {1, 3, {true, false, false, false}},
                                           {4, 3, {true, true, true, false}}}) {
        SCOPED_TRACE("maxLayers " + std::to_string(c.maxLayers));
        SettingsTestGame g(MaxLayers(c.maxLayers));
        Rich(g);
        g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
        ASSERT_TRUE(g.AllowStoreys(c.towerHeight));
        g.Build().EnterExpand(0);
        g.Step();
        ModeBar& bar = g.Bar();
        // Stops the test before the loops index tabs 0 to 3 in a shorter list.
        ASSERT_GE(bar.layerButtons.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(bar.layerButtons[i]), c.shown[i]) << "tab " << i;
        const int a = g.Raft().MaxFloorLayer();
        for (int i = 1; i < 4; ++i)
            if (c.shown[i]) {
                EXPECT_EQ(g.TextOf(bar.layerTexts[i]), ModeBar::TabText(i, a)) << "tab " << i;
            }
    }
    // The second argument is the highest floor layer reached. A tab above it carries the locked
    // mark: layer 1 of 1 is plain, layer 2 of 1 is locked.
    EXPECT_EQ(ModeBar::TabText(0, 0), "甲板");
    EXPECT_EQ(ModeBar::TabText(1, 1), "第 2 层");
    EXPECT_EQ(ModeBar::TabText(2, 1), "第 3 层 <size=70%>未解锁</size>");
}

TEST(ModeBarLayers, ATabOpensItsStoreyAndTheCurrentTabDoesNothing) {
    SettingsTestGame g;
    Rich(g);
    g.Hub().Save().raftLevel = g.Hub().Config().researchUnlockLevel;
    ASSERT_TRUE(g.AllowStoreys(3));
    g.Build().EnterExpand(0);
    g.Step();
    ModeBar& bar = g.Bar();
    // Emptied so that a sound found after the press can only come from the press on the current
    // tab.
    g.sounds.clear();
    g.Press(bar.layerButtons[0]);
    EXPECT_TRUE(g.sounds.empty());
    EXPECT_EQ(g.Build().ExpandLayer(), 0);

    g.Press(bar.layerButtons[1]);
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds[0].role, "click");
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 0.7f);
    EXPECT_EQ(g.Build().Current(), BuildController::Mode::Expand);
    EXPECT_EQ(g.Build().ExpandLayer(), 1);
    // The controller changes layer during the press, and the tab sprites are compared after the
    // next frame.
    g.Step();
    EXPECT_EQ(bar.layerImages[1]->GetSprite(), bar.tabOn);
    EXPECT_EQ(bar.layerImages[0]->GetSprite(), bar.tabOff);
}

TEST(ModeBarCancel, CancelLeavesBuildMode) {
    SettingsTestGame g;
    Rich(g);
    g.Build().EnterExpand(0);
    g.Step();
    g.sounds.clear();
    g.Press(g.Bar().cancelButton);
    EXPECT_FALSE(g.Build().Active());
    EXPECT_FALSE(g.Bar().Visible());
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds[0].role, "close");
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 1.0f);
}

TEST(ModeBarCancel, CancelWhileChoosingASeatLeavesBuildModeAlone) {
    SettingsTestGame g;
    Rich(g);
    g.Build().EnterExpand(0);
    bool choosing = true;
    int cancelled = 0;
    // While this hook returns true, the bar shows the seat text in place of the build label, and
    // cancel goes to the hook below instead of ending build mode.
    g.Bar().fishingChoosing = [&choosing] { return choosing; };
    g.Bar().cancelFishingChoice = [&] {
        ++cancelled;
        // Ending the choice here lets the next frame bring back the expand label, since build mode
        // was never left.
        choosing = false;
    };
    g.Step();
    EXPECT_EQ(g.TextOf(g.Bar().label), ModeBar::kChoosingSeat);
    g.Press(g.Bar().cancelButton);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(g.Build().Active());
    g.Step();
    EXPECT_EQ(g.TextOf(g.Bar().label), g.Build().ModeLabel() + "    每格 " + g.Build().ModeCostText());
}

TEST(ModeBarShow, ShowingUnfoldsOnceAndRefreshesEveryTime) {
    SettingsTestGame g;
    ModeBar& bar = g.Bar();
    g.UI().ShowModeBar();
    EXPECT_TRUE(bar.Visible());
    // Unfolding starts from a height of zero, and 0.4 s are enough to reach full height.
    EXPECT_FLOAT_EQ(bar.panel->gameObject().transform().LocalScale().y, 0.0f);
    g.StepSeconds(0.4f);
    EXPECT_NEAR(bar.panel->gameObject().transform().LocalScale().y, 1.0f, 1e-4f);
    // A second Show on a shown bar does not fold it again.
    g.UI().ShowModeBar();
    // Read without a Step in between, so an unfolding that started again would show up as a height
    // of 0.
    EXPECT_NEAR(bar.panel->gameObject().transform().LocalScale().y, 1.0f, 1e-4f);
    g.UI().HideModeBar();
    EXPECT_FALSE(bar.Visible());
    // The seat chooser uses the same bar, so its switch must show and hide it without build mode.
    g.UI().ShowFishingChooser(true);
    EXPECT_TRUE(bar.Visible());
    g.UI().ShowFishingChooser(false);
    EXPECT_FALSE(bar.Visible());
}

}  // namespace
