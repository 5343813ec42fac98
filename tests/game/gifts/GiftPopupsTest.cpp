// The offline-earnings popup and the level-up gift: what they list, what
// each button pays (once), the toasts, the back key, and the gift of every
// raft level, run in the headless game with its real interface.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Data/ResourceInfo.h"
#include "GiftsGame.h"
#include "UI/LevelUpGiftPopup.h"
#include "UI/OfflinePopup.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::Cost;
using game::LevelUpGiftPopup;
using game::OfflinePopup;
using game::ResourceType;
using test::GiftsGame;

// --- Offline earnings -------------------------------------------------------------

TEST(OfflineRewardText, ListsPositivePartsInResourceOrder) {
    struct Case {
        const char* name;
        Cost reward;
        std::string text;
    };
    // A Cost lists wood, scrap, food and gold in that order. Large amounts are shortened, 1500 to
    // 1.5K and 2,500,000 to 2.5M, and every line ends in a line break, the last one too.
    const std::vector<Case> cases = {
        {"food and gold", {0, 0, 150, 75},
         "<sprite name=\"food\"> 食物 +150\n<sprite name=\"gold\"> 金币 +75\n"},
        {"all four, large", {1500, 2, 3, 2'500'000},
         "<sprite name=\"wood\"> 木材 +1.5K\n<sprite name=\"scrap\"> 废料 +2\n<sprite name=\"food\"> 食物 +3\n"
         "<sprite name=\"gold\"> 金币 +2.5M\n"},
        {"negative and zero parts are left out", {-5, 0, 0, 9}, "<sprite name=\"gold\"> 金币 +9\n"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfflinePopup::RewardText(c.reward), c.text);
    }
}

class OfflinePopupTest : public ::testing::Test {
protected:
    // Food and gold production, away for an hour.
    void Away(int64_t seconds = 3600) {
        // Only food and gold have a production rate, so wood and scrap must not appear in the
        // popup although the save holds 100 of each.
        g.BeginWith(GiftsGame::ReturningSave({100, 100, 100, 100}, {0, 0, 0.5, 0.25}), seconds);
        popup = g.UI().offlinePopup;
        ASSERT_NE(popup, nullptr);
    }
    GiftsGame g;
    OfflinePopup* popup = nullptr;
};

TEST_F(OfflinePopupTest, OpensWhenGameplayBeginsAndListsTheEarnings) {
    Away();
    // The hub's pending amount is the reference, so the test does not depend on how the earnings
    // are calculated.
    const Cost pending = g.Hub().PendingOffline();
    ASSERT_GT(pending.food, 0);
    ASSERT_GT(pending.gold, 0);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->Pending());
    EXPECT_EQ(popup->rewardText->Text(), OfflinePopup::RewardText(pending));
    EXPECT_EQ(popup->rewardText->Text().find("木材"), std::string::npos);
    EXPECT_LT(popup->rewardText->Text().find("食物"), popup->rewardText->Text().find("金币"));
}

TEST(OfflinePopupClaim, EachButtonPaysItsMultipleOnce) {
    struct Case {
        const char* name;
        bool triple;
        int mul;
        std::string toast;
    };
    for (const Case& c : {Case{"plain", false, 1, ""}, Case{"triple", true, 3, "离线收益 x3 已领取！"}}) {
        SCOPED_TRACE(c.name);
        GiftsGame game;
        game.BeginWith(GiftsGame::ReturningSave({100, 100, 100, 100}, {0, 0, 0.5, 0.25}), 3600);
        OfflinePopup* p = game.UI().offlinePopup;
        ASSERT_TRUE(p->IsOpen());
        // Read while the popup is open, before any press. No frame runs until the balances are
        // read again, so the difference is the claim alone and no production mixes in.
        const Cost before = game.Balances();
        const Cost pending = game.Hub().PendingOffline();
        // Cleared so that the chest sound found below comes from the claim.
        game.sounds.clear();
        if (c.triple) p->tripleButton->Click();
        else p->claimButton->Click();
        // A second press, of either button, during the close animation pays nothing.
        p->claimButton->Click();
        // Pressing the other button checks that both share one claim: after a plain claim the
        // triple one must not add its share, nor the other way round.
        p->tripleButton->Click();
        const Cost after = game.Balances();
        for (ResourceType t : game::ResourceInfo::All)
            EXPECT_DOUBLE_EQ(after[t] - before[t], pending[t] * c.mul) << game::ResourceInfo::Name(t);
        // Only the triple claim shows a toast; a plain one leaves the text empty.
        EXPECT_EQ(game.ToastText(), c.toast);
        // The popup counts as closed at once, while its object stays active until the closing
        // animation is over. That gap is why a second press is possible at all.
        EXPECT_FALSE(p->IsOpen());
        EXPECT_FALSE(p->Pending());
        EXPECT_NE(std::find(game.sounds.begin(), game.sounds.end(), "chestOpen"), game.sounds.end());
        game.StepSeconds(0.5f);
        EXPECT_FALSE(p->gameObject().ActiveSelf());
    }
}

// Unlike the level-up gift, which the back key closes and forfeits, this popup stays open until
// one of its buttons is pressed.
TEST_F(OfflinePopupTest, TheBackKeyDoesNotForfeitTheEarnings) {
    Away();
    g.UI().HandleBack();
    g.StepSeconds(0.3f);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->Pending());
}

TEST_F(OfflinePopupTest, NothingIsOfferedWithoutEarnings) {
    // 59 s away pays nothing, so no popup appears.
    Away(59);
    EXPECT_TRUE(g.Hub().PendingOffline().IsZero());
    EXPECT_FALSE(popup->IsOpen());
    // Nor does a zero (or negative) reward or a missing payer reach the popup.
    int calls = 0;
    // The counter shows that a payer is never called for a reward that was not offered.
    g.UI().ShowOffline(Cost{}, [&](float) { ++calls; });
    g.UI().ShowOffline(Cost{-3, 0, 0, 0}, [&](float) { ++calls; });
    // The reward is real but the payer is an empty function, so a claim would have nothing to
    // call.
    g.UI().ShowOffline(Cost{0, 0, 5, 0}, {});
    EXPECT_FALSE(popup->IsOpen());
    // A real reward through the UI hub hands the multiplier on as a float.
    std::vector<float> muls;
    g.UI().ShowOffline(Cost{0, 0, 5, 0}, [&](float m) { muls.push_back(m); });
    ASSERT_TRUE(popup->IsOpen());
    popup->tripleButton->Click();
    // One entry, so the payer ran once and got the multiplier itself; working out the amount is
    // left to it.
    EXPECT_EQ(muls, std::vector<float>{3.0f});
    EXPECT_EQ(calls, 0);
}

// --- Level-up gift ------------------------------------------------------------------

class LevelUpGiftTest : public ::testing::Test {
protected:
    LevelUpGiftTest() {
        // No stock and no time away, so no offline earnings are offered alongside the gift.
        g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
        popup = g.UI().levelUpGift;
    }
    GiftsGame g;
    LevelUpGiftPopup* popup = nullptr;
};

TEST_F(LevelUpGiftTest, TheGiftOfEveryLevelGrowsWithTheLevel) {
    ASSERT_NE(popup, nullptr);
    // The gift is scaled by this multiplier, so the plain figures below hold only while it is 1.
    ASSERT_DOUBLE_EQ(g.Hub().ItemValueMultiplier(), 1.0);
    const int levels = static_cast<int>(g.Hub().Config().levels.size());
    ASSERT_GE(levels, 5);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(level);
        popup->Show(level);
        // Level 1's pack times the level: level 5 gives 400, 200, 150 and 75. Show() is called
        // again while the popup is open and must replace the gift each time.
        EXPECT_EQ(popup->gift, (Cost{80.0 * level, 40.0 * level, 30.0 * level, 15.0 * level}));
        EXPECT_EQ(popup->titleText->Text(), "Lv." + std::to_string(level) + " 升级礼包");
        EXPECT_TRUE(popup->IsOpen());
    }
    // The loop ends on the last level, which need not be 5, so level 5 is shown again for its
    // text.
    popup->Show(5);
    EXPECT_EQ(popup->rewardText->Text(),
              "<sprite name=\"wood\">400   <sprite name=\"scrap\">200   <sprite name=\"food\">150   "
              "<sprite name=\"gold\">75   ");
}

TEST(LevelUpGiftPricing, TheGiftFollowsTheItemValueMultiplierRoundedUp) {
    // Item value 2.5 at raft level 2: level 1's pack of 80, 40, 30, 15
    // becomes 200, 100, 75 and 37.5 → 38.
    test::HeadlessGame::Options o = test::UITestGame::MakeOptions();
    // Keeps the options' own hook, which the new one replaces and calls first. It is captured by
    // value because o.afterBuild is overwritten on the next line.
    auto base = o.afterBuild;
    o.afterBuild = [base](engine::Scene& s) {
        base(s);
        // The list starts at level 1, so index 1 is raft level 2.
        s.FindObjectOfType<game::GameManager>(true)->config.levels.at(1).itemValueMul = 2.5f;
    };
    GiftsGame g(o);
    g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
    // The multiplier comes from the raft's level and the pack's size from the level passed to
    // Show(). Using 2 for one and 1 for the other tells them apart.
    g.Hub().Save().raftLevel = 2;
    LevelUpGiftPopup* popup = g.UI().levelUpGift;
    popup->Show(1);
    EXPECT_EQ(popup->gift, (Cost{200, 100, 75, 38}));
    // Parts of zero are left out here as well.
    EXPECT_EQ(LevelUpGiftPopup::RewardText({0, 0, 7, 0}), "<sprite name=\"food\">7   ");
}

TEST(LevelUpGiftClaim, EachButtonPaysTheGiftOnce) {
    struct Case {
        const char* name;
        bool triple;
        Cost paid;
        std::string toast;
    };
    // Both cases use level 5's pack; the triple one pays 3 * 400 = 1200 wood, and so on.
    for (const Case& c : {Case{"plain", false, {400, 200, 150, 75}, ""},
                          Case{"triple", true, {1200, 600, 450, 225}, "升级礼包 x3！"}}) {
        SCOPED_TRACE(c.name);
        GiftsGame game;
        game.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
        LevelUpGiftPopup* p = game.UI().levelUpGift;
        p->Show(5);
        game.Step();
        const Cost before = game.Balances();
        if (c.triple) p->tripleButton->Click();
        else p->claimButton->Click();
        // Both buttons again after the claim: neither may pay a second time.
        p->claimButton->Click();
        p->tripleButton->Click();
        EXPECT_EQ(game.Balances(), before + c.paid);
        EXPECT_EQ(game.ToastText(), c.toast);
        EXPECT_FALSE(p->IsOpen());
    }
}

TEST_F(LevelUpGiftTest, ClosingWithoutAClaimForfeitsTheGift) {
    popup->Show(3);
    g.Step();
    const Cost before = g.Balances();
    g.UI().HandleBack();
    EXPECT_FALSE(popup->IsOpen());
    // Called directly, past the buttons: once the popup is closed, Claim() itself must refuse,
    // whatever the multiplier.
    popup->Claim(1);
    popup->Claim(3);
    // Leaves time for a late payment to show up before the balances are compared.
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.Balances(), before);
}

TEST_F(LevelUpGiftTest, ANewGiftReplacesAnOpenOne) {
    popup->Show(2);
    popup->Show(4);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->titleText->Text(), "Lv.4 升级礼包");
    const Cost before = g.Balances();
    popup->claimButton->Click();
    // Level 4's pack only, 4 * 80 = 320 wood and so on. The replaced level 2 gift is neither paid
    // nor added.
    EXPECT_EQ(g.Balances(), before + Cost(320, 160, 120, 60));
}

TEST_F(LevelUpGiftTest, TheHubShowsTheGiftAfterTheDelayUnlessACutscenePlays) {
    g.UI().ShowLevelUpGift(2);
    // Still closed at 3.0 s and open by 3.4 s, so the delay ends between the two. Changing it
    // means changing these steps and those of the cutscene part.
    g.StepSeconds(3.0f);
    EXPECT_FALSE(popup->IsOpen());
    g.StepSeconds(0.4f);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->titleText->Text(), "Lv.2 升级礼包");
    popup->Close();
    g.StepSeconds(0.5f);

    bool cutscene = false;
    // Reads the local by reference, so the test can start and stop the cutscene in the middle of
    // the wait.
    game::UILinks::I().storyPlaying = [&] { return cutscene; };
    g.UI().ShowLevelUpGift(3);
    g.StepSeconds(1.0f);
    // The cutscene runs from 1 s to 4 s after the request and so covers the moment the delay ends.
    cutscene = true;
    g.StepSeconds(3.0f);
    cutscene = false;
    // A second after the cutscene the popup is still closed: the gift is dropped, not put off
    // until the cutscene is over.
    g.StepSeconds(1.0f);
    EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
