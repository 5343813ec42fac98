// The supply panel: pack sizes under the item-value multiplier, what each
// offer pays, its cooldown, and the boost countdown on the wall clock, run
// in the headless game with its real interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "GiftsGame.h"
#include "UI/HUD.h"
#include "UI/SupplyPanel.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::Cost;
using game::SupplyPanel;
using test::GiftsGame;

// The supply panel's text and payments are driven through a real click path: a button is clicked,
// the hub pays into the bank, and the balances, labels, toast and sounds are read back. The first
// test calls the pure text function alone; the fixture's tests share a game whose item-value
// multipliers are fixed, so pack sizes are known numbers. Labels are refreshed periodically and
// need frames to catch up, whereas payments are checked right after the click. Cooldowns and the
// boost follow the wall clock, which the tests move by hand.
TEST(SupplyBoostText, CountsDownInMinutesAndSeconds) {
    struct Case {
        bool active;
        float remaining;
        std::string text;
    };
    for (const Case& c : {Case{false, 0, "所有建筑产量 x2，持续 5 分钟"}, Case{false, 120, "所有建筑产量 x2，持续 5 分钟"},
                          Case{true, 400, "生效中 6:40"}, Case{true, 59.5f, "生效中 0:59"},
                          Case{true, 3600, "生效中 60:00"}, Case{true, 1, "生效中 0:01"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SupplyPanel::BoostText(c.active, c.remaining), c.text);
    }
}

// Item value 1.5 at raft level 1 and 2.0 at level 2.
test::HeadlessGame::Options Multipliers() {
    test::HeadlessGame::Options o = test::UITestGame::MakeOptions();
    // The existing hook is copied out first, because the assignment below replaces it; calling the
    // copy keeps the UI game's own set-up.
    auto base = o.afterBuild;
    o.afterBuild = [base](engine::Scene& s) {
        base(s);
        game::GameManager* hub = s.FindObjectOfType<game::GameManager>(true);
        hub->config.levels.at(0).itemValueMul = 1.5f;
        hub->config.levels.at(1).itemValueMul = 2.0f;
    };
    return o;
}

class SupplyPanelTest : public ::testing::Test {
protected:
    SupplyPanelTest() : g(Multipliers()) {
        // With empty balances and no time away, later balance changes come from the packs alone
        // and no offline reward is due.
        g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
        panel = g.UI().supplyPanel;
        g.UI().ShowSupplyPanel();
        g.Step();
    }
    GiftsGame g;
    SupplyPanel* panel = nullptr;
};

// The gold pack shows the rounding: 45 at multiplier 1 becomes 67.5 at 1.5 and is paid as 68,
// while wood goes from 220 to 330 exactly.
TEST_F(SupplyPanelTest, PacksGrowWithTheItemValueMultiplier) {
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_NEAR(g.Hub().ItemValueMultiplier(), 1.5, 1e-9);
    EXPECT_EQ(SupplyPanel::Wood(), (Cost{330, 0, 90, 0}));
    EXPECT_EQ(SupplyPanel::Scrap(), (Cost{0, 180, 0, 0}));
    EXPECT_EQ(SupplyPanel::Gold(), (Cost{0, 0, 0, 68}));
    EXPECT_EQ(panel->woodText->Text(), "<sprite name=\"wood\">330  <sprite name=\"food\">90");
    EXPECT_EQ(panel->scrapText->Text(), "<sprite name=\"scrap\">180");
    EXPECT_EQ(panel->goldText->Text(), "<sprite name=\"gold\">68");
    EXPECT_EQ(panel->boostText->Text(), "所有建筑产量 x2，持续 5 分钟");
}

TEST_F(SupplyPanelTest, LabelsFollowTheMultiplierWithinFifteenFrames) {
    // Writing the level straight into the save skips the level-up flow, so only the panel's own
    // refresh can change the labels.
    g.Hub().Save().raftLevel = 2;
    g.Step(15);
    EXPECT_EQ(panel->woodText->Text(), "<sprite name=\"wood\">440  <sprite name=\"food\">120");
    EXPECT_EQ(panel->scrapText->Text(), "<sprite name=\"scrap\">240");
    EXPECT_EQ(panel->goldText->Text(), "<sprite name=\"gold\">90");
}

TEST_F(SupplyPanelTest, EachPackPaysOncePerCooldown) {
    struct Case {
        const char* name;
        game::AdButton* button;
        Cost paid;
    };
    const std::vector<Case> cases = {{"wood", panel->woodButton, {330, 0, 90, 0}},
                                     {"scrap", panel->scrapButton, {0, 180, 0, 0}},
                                     {"gold", panel->goldButton, {0, 0, 0, 68}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each pack, so that the earlier packs' pay does not count towards this one.
        const Cost before = g.Balances();
        c.button->Click();
        EXPECT_EQ(g.Balances(), before + c.paid);
        g.Step();
        EXPECT_GT(c.button->Remaining(), 0);
        EXPECT_FALSE(c.button->TargetButton()->Interactable());
        // A second click during the cooldown must leave the balance where the first one put it.
        c.button->Click();
        EXPECT_EQ(g.Balances(), before + c.paid);
    }
    // The cooldowns run on the wall clock, also while the app is closed.
    g.AdvanceWallClock(static_cast<int64_t>(SupplyPanel::kPackCooldown) + 1);
    g.Step();
    const Cost before = g.Balances();
    panel->goldButton->Click();
    EXPECT_EQ(g.Balances(), before + Cost(0, 0, 0, 68));
}

TEST_F(SupplyPanelTest, ThePackIsPricedWhenItIsPaid) {
    g.Hub().Save().raftLevel = 2;  // no frame: the label still shows the old size
    const Cost before = g.Balances();
    // The price is worked out at the click: 120 scrap × 2.0 pays 240, although the label was last
    // written for 180.
    panel->scrapButton->Click();
    EXPECT_EQ(g.Balances(), before + Cost(0, 240, 0, 0));
}

TEST_F(SupplyPanelTest, TheBoostExtendsARunningBoostOnTheWallClock) {
    g.Hub().Save().boostEndUnix = g.WallClock() + 100;
    g.Step(15);
    EXPECT_EQ(panel->boostText->Text(), "生效中 1:40");
    g.sounds.clear();
    panel->boostButton->Click();
    // The 300 seconds are added to the 100 still running, giving 400, which reads 6:40. No frame
    // passes before the label is read, so the click itself must rewrite it.
    EXPECT_FLOAT_EQ(g.Hub().BoostRemaining(), 400);
    EXPECT_EQ(panel->boostText->Text(), "生效中 6:40");
    EXPECT_EQ(g.ToastText(), "双倍产量已开启！持续 5 分钟");
    EXPECT_NE(std::find(g.sounds.begin(), g.sounds.end(), "upgrade"), g.sounds.end());

    g.AdvanceWallClock(61);
    g.Step(15);
    // 400 − 61 leaves 339 seconds, or 5:39; the next 339 land exactly on the end, where the boost
    // already counts as over.
    EXPECT_EQ(panel->boostText->Text(), "生效中 5:39");
    g.AdvanceWallClock(339);
    g.Step(15);
    EXPECT_FALSE(g.Hub().BoostActive());
    EXPECT_EQ(panel->boostText->Text(), "所有建筑产量 x2，持续 5 分钟");
}

TEST(SupplyPanelEntry, TheHudButtonOpensThePanel) {
    GiftsGame g;
    g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
    g.UI().Hud()->supplyButton->Click();
    g.Step();
    EXPECT_TRUE(g.UI().supplyPanel->IsOpen());
    g.UI().supplyPanel->closeButton->Click();
    // No frame is run after the click, so closing must take effect at once.
    EXPECT_FALSE(g.UI().supplyPanel->IsOpen());
}

}  // namespace
