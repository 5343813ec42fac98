// The dive's interface: the dive HUD's texts and visibility, and the
// summary popup with its double offer, in the full game scene.

#include <gtest/gtest.h>

#include <string>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "DiveGame.h"
#include "Diving/DiveController.h"
#include "UI/DiveHud.h"
#include "UI/DiveSummary.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace test {
namespace {

// An amount of air in seconds and the exact text the HUD must show for it.
struct OxygenCase {
    float oxygen;
    const char* text;
};

TEST(DiveHud, OxygenSecondsRoundUp) {
    const OxygenCase cases[] = {{5.2f, "氧气 6 秒"}, {0.4f, "氧气 1 秒"}, {25.0f, "氧气 25 秒"}, {0.0f, "氧气 0 秒"}};
    for (const OxygenCase& c : cases) EXPECT_EQ(game::DiveHUD::OxygenText(c.oxygen), c.text) << c.oxygen;
    EXPECT_EQ(game::DiveHUD::LootText(3, 9), "已拾取 3    海底剩余 9");
}

// A resource with no gain gets no line, so the four amounts here give two lines, each ending in a
// line break. The chest part is likewise added only when there is a chest.
TEST(DiveSummary, TextsListGainsInResourceOrderAndTheChestCount) {
    EXPECT_EQ(game::DiveSummaryPopup::RewardText({}), "这次空手而归…");
    const std::string r = game::DiveSummaryPopup::RewardText({0, 12, 0, 30});
    EXPECT_EQ(r, "<sprite name=\"scrap\"> 废料 +12\n<sprite name=\"gold\"> 金币 +30\n");
    EXPECT_EQ(game::DiveSummaryPopup::StatsText(5, 0), "打捞宝物 5 件");
    EXPECT_EQ(game::DiveSummaryPopup::StatsText(5, 2), "打捞宝物 5 件    <color=#FFD54A>宝箱 2 个</color>");
}

TEST(DiveUi, HudFollowsTheDiveAndTheSummaryOpensAtTheEnd) {
    DiveGame g(2, true, false);
    game::UIManager* ui = g.Hub().UI();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->diveHud && ui->diveSummary);
    EXPECT_FALSE(ui->diveHud->gameObject().ActiveSelf());
    ASSERT_TRUE(g.DiveDown());
    g.StepSeconds(0.5f);
    EXPECT_TRUE(ui->diveHud->gameObject().ActiveInHierarchy());
    game::DiveController& d = g.Dive();
    // The expected text is built from the controller's current values, because the air left
    // depends on how long the way down took.
    EXPECT_EQ(ui->diveHud->oxygenText->Text(), game::DiveHUD::OxygenText(d.Oxygen()));
    EXPECT_EQ(ui->diveHud->lootText->Text(), game::DiveHUD::LootText(d.Collected(), d.Remaining()));

    // A dive that gains something offers to double it.
    g.Hub().Bank().Add(game::ResourceType::Wood, 10);
    ui->diveHud->surfaceButton->Click();
    EXPECT_EQ(d.state(), game::DiveController::State::Ascending);
    g.StepUntilSurface();
    g.StepSeconds(0.6f);
    EXPECT_FALSE(ui->diveHud->gameObject().ActiveSelf()) << "faded out and put away";
    game::DiveSummaryPopup& s = *ui->diveSummary;
    ASSERT_TRUE(s.IsOpen());
    // The text is searched and not compared as a whole, since the dive may have brought in other
    // things besides the 10 wood.
    EXPECT_NE(s.rewardText->Text().find("木材 +10"), std::string::npos);
    EXPECT_TRUE(s.doubleButton->gameObject().ActiveSelf());

    // The double offer pays the same gains once, then hides.
    const double wood = g.Hub().Bank().Get(game::ResourceType::Wood);
    s.GrantDouble();
    g.StepSeconds(1.0f);
    // The lower bound has a small allowance for rounding in the sum.
    EXPECT_GE(g.Hub().Bank().Get(game::ResourceType::Wood), wood + 10 - 1e-6);
    const double paid = g.Hub().Bank().Get(game::ResourceType::Wood);
    EXPECT_FALSE(s.doubleButton->gameObject().ActiveSelf());
    s.GrantDouble();
    g.StepSeconds(1.0f);
    // The comparison is exact, so it also relies on no other wood coming in during the second just
    // stepped.
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Wood), paid) << "paid only once";
    s.okButton->Click();
    g.StepSeconds(0.5f);
    EXPECT_FALSE(s.IsOpen());
}

// Calls Show directly with zero gains, so the popup's empty state is tested without depending on
// what a real dive happens to collect.
TEST(DiveUi, EmptyHandedDiveShowsNoDoubleOffer) {
    DiveGame g(2, true, false);
    game::DiveSummaryPopup& s = *g.Hub().UI()->diveSummary;
    s.Show({}, 0, 0);
    g.StepSeconds(0.5f);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.rewardText->Text(), "这次空手而归…");
    EXPECT_FALSE(s.doubleButton->gameObject().ActiveSelf());
    EXPECT_TRUE(s.LastGained().IsZero());
}

}  // namespace
}  // namespace test
