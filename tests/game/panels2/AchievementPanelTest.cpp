// The achievement panel in the headless game with its real UI: the order of
// the list by state, tabs and their red counts, what a row shows, single,
// doubled and all-at-once claims, and rebuilds while open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/AchCategoryInfo.h"
#include "Data/AchievementDef.h"
#include "PanelsGame.h"
#include "UI/AchievementPanel.h"
#include "UI/AchievementRow.h"
#include "UI/UIBar.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::AchCategory;
using game::AchievementDef;
using game::AchievementPanel;
using game::AchievementRow;
using game::AchStat;
using test::PanelsGame;

AchievementDef Ach(const std::string& id, AchCategory c, AchStat stat, double target, double gold, int tier = 0) {
    AchievementDef a;
    a.id = id;
    a.name = "成就" + id;
    a.description = "说明" + id;
    a.category = c;
    a.stat = stat;
    a.target = target;
    a.tier = tier;
    a.reward.resources.gold = gold;
    return a;
}

// Salvage (tab 2): three claimable (s_claim1, s_claim2, s_claim3, spread over
// the catalogue), two in progress (s_low at 0.3 before s_high at 0.9 in the
// catalogue) and one claimed. Build (tab 3): two claimable, with 1500 and
// 1499 gold. Growth (tab 1): one in progress at 999.7 of 1000.
// Statistics: wood 3 … scrap 999.7; the rest are reached by their saved state.
void Catalogue(game::GameConfig& c) {
    c.achievements.list = {
        Ach("s_claim1", AchCategory::Salvage, AchStat::WoodCollected, 1, 10),
        Ach("s_low", AchCategory::Salvage, AchStat::WoodCollected, 10, 10),
        Ach("s_done", AchCategory::Salvage, AchStat::WoodCollected, 1, 10),
        Ach("s_claim2", AchCategory::Salvage, AchStat::WoodCollected, 2, 10),
        Ach("s_high", AchCategory::Salvage, AchStat::FoodCollected, 10, 10),
        Ach("b_big", AchCategory::Build, AchStat::WoodCollected, 1, 1500, 2),
        Ach("b_small", AchCategory::Build, AchStat::WoodCollected, 1, 1499, 1),
        Ach("g_near", AchCategory::Growth, AchStat::ScrapCollected, 1000, 10, 3),
        Ach("s_claim3", AchCategory::Salvage, AchStat::WoodCollected, 3, 10),
    };
}

game::SaveData Save() {
    game::SaveData s = PanelsGame::ReturningSave();
    s.achStats.assign(game::kAchStatCount, 0);
    s.achStats[static_cast<size_t>(AchStat::WoodCollected)] = 3;
    s.achStats[static_cast<size_t>(AchStat::FoodCollected)] = 9;
    s.achStats[static_cast<size_t>(AchStat::ScrapCollected)] = 999.7;
    s.achDone = {"s_claim1", "s_done", "s_claim2", "b_big", "b_small", "s_claim3"};
    s.achClaimed = {"s_done"};
    return s;
}

class AchievementPanelTest : public ::testing::Test {
protected:
    AchievementPanelTest() : g(Catalogue) {}
    void SetUp() override {
        g.BeginWith(Save());
        panel = g.UI().achievementPanel;
        ASSERT_NE(panel, nullptr);
    }
    game::AchievementManager& M() { return *g.Hub().Achievements(); }
    const AchievementDef* Def(const std::string& id) {
        for (const AchievementDef& a : M().All())
            if (a.id == id) return &a;
        return nullptr;
    }
    std::vector<std::string> ShownIds() {
        std::vector<std::string> ids;
        for (AchievementRow* r : panel->ShownRows()) ids.push_back(r->Def() ? r->Def()->id : "?");
        return ids;
    }
    AchievementRow* RowOf(const std::string& id) {
        for (AchievementRow* r : panel->ShownRows())
            if (r->Def() && r->Def()->id == id) return r;
        return nullptr;
    }
    void Open(int tab) {
        g.UI().ShowAchievements();
        panel->ChooseTab(tab);
        g.Step();
    }

    PanelsGame g;
    AchievementPanel* panel = nullptr;
};

TEST_F(AchievementPanelTest, ListsClaimableThenInProgressByProgressThenClaimed) {
    Open(2);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"s_claim1", "s_claim2", "s_claim3", "s_high", "s_low", "s_done"}));
    // The all tab mixes categories under the same rule; surplus rows are hidden, not destroyed.
    panel->ChooseTab(0);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"s_claim1", "s_claim2", "b_big", "b_small", "s_claim3", "g_near",
                                                     "s_high", "s_low", "s_done"}));
    panel->ChooseTab(3);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"b_big", "b_small"}));
    EXPECT_EQ(panel->Rows().size(), 9u);
    int active = 0;
    for (AchievementRow* r : panel->Rows()) active += r->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 2);
    // Out-of-range tabs are ignored.
    panel->ChooseTab(9);
    panel->ChooseTab(-1);
    EXPECT_EQ(panel->Tab(), 3);
}

TEST_F(AchievementPanelTest, RowsShowTheirState) {
    Open(0);
    // In progress, just short of the target: the floored count and the floored percentage.
    AchievementRow* near = RowOf("g_near");
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->progressText->Text(), game::NumberFormat::Short(999) + " / " + game::NumberFormat::Short(1000));
    EXPECT_EQ(near->claimText->Text(), "99%");
    EXPECT_TRUE(near->claimButton->gameObject().ActiveSelf());
    EXPECT_FALSE(near->claimButton->Interactable());
    EXPECT_FALSE(near->ClaimLit());
    EXPECT_FALSE(near->doneMark->ActiveSelf());
    EXPECT_EQ(near->medalText->Text(), "钻石");
    EXPECT_EQ(near->medal->Color(), AchievementRow::DimMedal(game::AchCategoryInfo::MedalColor(3)));
    EXPECT_FLOAT_EQ(near->icon->Color().w, AchievementRow::kIconDimAlpha);
    EXPECT_EQ(near->background->Color(), AchievementRow::kProgressColor);
    EXPECT_NEAR(near->bar->Value(), 0.9997f, 1e-4f);

    // Claimable: lit claim button, full medal colour.
    AchievementRow* big = RowOf("b_big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->progressText->Text(), "已完成");
    EXPECT_EQ(big->claimText->Text(), "领取");
    EXPECT_TRUE(big->claimButton->Interactable());
    EXPECT_TRUE(big->ClaimLit());
    EXPECT_EQ(big->claimImage->Color(), big->btnOnColor);
    EXPECT_EQ(big->medal->Color(), game::AchCategoryInfo::MedalColor(2));
    EXPECT_EQ(big->background->Color(), AchievementRow::kClaimableColor);
    EXPECT_EQ(big->rewardText->Text(), "奖励  " + M().RewardText(Def("b_big"), 1));
    EXPECT_EQ(big->nameText->Text(), "成就b_big");

    // Claimed: no claim button, the done mark instead.
    AchievementRow* done = RowOf("s_done");
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->claimButton->gameObject().ActiveSelf());
    EXPECT_TRUE(done->doneMark->ActiveSelf());
    EXPECT_FALSE(done->doubleAd->gameObject().ActiveSelf());
    EXPECT_EQ(done->background->Color(), AchievementRow::kClaimedColor);
}

TEST_F(AchievementPanelTest, TheDoubleOfferStartsAt1500GoldAndPaysTwice) {
    Open(3);
    AchievementRow* big = RowOf("b_big");
    AchievementRow* small = RowOf("b_small");
    ASSERT_TRUE(big && small);
    EXPECT_TRUE(big->doubleAd->gameObject().ActiveSelf());
    EXPECT_EQ(big->doubleAd->ReadyText(), "双倍领取");
    EXPECT_FALSE(small->doubleAd->gameObject().ActiveSelf());

    const double before = g.Hub().Bank().Get(game::ResourceType::Gold);
    big->doubleAd->Click();
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Gold) - before, 3000);
    EXPECT_TRUE(M().IsClaimed(Def("b_big")));
    EXPECT_EQ(g.ToastText(), "获得  " + M().RewardText(Def("b_big"), 2));
    EXPECT_TRUE(g.Heard("coin"));
    // The claimed row went to the end and lost its offer.
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"b_small", "b_big"}));
    EXPECT_FALSE(RowOf("b_big")->doubleAd->gameObject().ActiveSelf());
}

TEST_F(AchievementPanelTest, TabsCountClaimableAndClaimAllClearsThem) {
    Open(0);
    const std::vector<std::string> before = {
        "全部<color=#FF4A3A> 5</color>", "成长", "打捞<color=#FF4A3A> 3</color>", "建造<color=#FF4A3A> 2</color>",
        "船员", "战斗", "探索", "钓鱼", "科研"};
    ASSERT_EQ(panel->tabTexts.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(panel->tabTexts[i]->Text(), before[i]) << i;
    EXPECT_EQ(panel->tabImages[0]->Color(), panel->tabOnColor);
    EXPECT_EQ(panel->tabImages[2]->Color(), panel->tabOffColor);
    EXPECT_EQ(panel->summaryText->Text(), "<sprite name=\"trophy\"> 已完成 6 / 9    <size=80%>可领取 5</size>");
    EXPECT_TRUE(panel->ClaimAllLit());
    EXPECT_EQ(panel->claimAllImage->Color(), panel->btnOnColor);

    const double gold = g.Hub().Bank().Get(game::ResourceType::Gold);
    panel->claimAllButton->Click();
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Gold) - gold, 10 + 10 + 1500 + 1499 + 10);
    EXPECT_EQ(g.ToastText(), "领取了 5 个成就的奖励！");
    EXPECT_TRUE(g.Heard("levelUp"));
    const std::vector<std::string> after = {"全部", "成长", "打捞", "建造", "船员", "战斗", "探索", "钓鱼", "科研"};
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(panel->tabTexts[i]->Text(), after[i]) << i;
    EXPECT_FALSE(panel->ClaimAllLit());
    EXPECT_EQ(panel->claimAllImage->Color(), panel->btnOffColor);
    EXPECT_EQ(panel->summaryText->Text(), "<sprite name=\"trophy\"> 已完成 6 / 9    <size=80%>可领取 0</size>");

    // Nothing left: only the error sound, no toast, nothing paid.
    g.sounds.clear();
    const double gold2 = g.Hub().Bank().Get(game::ResourceType::Gold);
    panel->ClaimAll();
    EXPECT_EQ(g.sounds, std::vector<std::string>{"error"});
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), gold2);
    // The claims were saved.
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->achClaimed.size(), 6u);
}

TEST_F(AchievementPanelTest, ClaimingFromARowReordersWithoutJumpingToTheTop) {
    Open(0);
    engine::ScrollRect* scroll = panel->scroll;
    ASSERT_NE(scroll, nullptr);
    scroll->SetToBottom();
    g.Step();
    ASSERT_LT(scroll->VerticalNormalizedPosition(), 0.01f);

    AchievementRow* first = RowOf("s_claim1");
    ASSERT_NE(first, nullptr);
    first->claimButton->Click();
    g.Step();
    EXPECT_TRUE(M().IsClaimed(Def("s_claim1")));
    const std::vector<std::string> ids = ShownIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), "s_claim2");
    // The claimed ones end the list, in catalogue order.
    EXPECT_EQ(ids[ids.size() - 2], "s_claim1");
    EXPECT_EQ(ids.back(), "s_done");
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.01f);
    EXPECT_EQ(g.ToastText(), "获得  " + M().RewardText(Def("s_claim1"), 1));

    // A disabled claim button (in progress) pays nothing: the manager refuses.
    const double gold = g.Hub().Bank().Get(game::ResourceType::Gold);
    panel->Claim(Def("g_near"), 1);
    panel->Claim(Def("s_claim1"), 1);  // already claimed
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Gold), gold);

    // A tab choice goes back to the top.
    panel->ChooseTab(2);
    g.Step();
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.99f);
}

TEST_F(AchievementPanelTest, TheTabSurvivesClosingAndOnlyTheOpenPanelListens) {
    Open(3);
    panel->Close();
    g.StepSeconds(0.5f);
    // Changes while closed are not drawn (and nothing breaks).
    ASSERT_TRUE(M().Claim(Def("b_small"), 1));
    EXPECT_EQ(RowOf("b_small")->claimText->Text(), "领取");
    g.UI().ShowAchievements();
    g.Step();
    EXPECT_EQ(panel->Tab(), 3);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"b_big", "b_small"}));
    EXPECT_FALSE(RowOf("b_small")->claimButton->gameObject().ActiveSelf());
    // Opening twice subscribes once: one claim rebuilds once, and still correctly.
    g.UI().ShowAchievements();
    ASSERT_TRUE(M().Claim(Def("b_big"), 1));
    EXPECT_TRUE(RowOf("b_big")->doneMark->ActiveSelf());
}

}  // namespace
