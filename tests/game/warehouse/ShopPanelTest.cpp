// The shop in the running game: rods for gold or fish, bait packs, the
// free pack and selling by quality.
#include <gtest/gtest.h>

#include "Ads/AdButton.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/BaitDefinition.h"
#include "Data/FishDefinition.h"
#include "Data/RodDefinition.h"
#include "UI/ShopPanel.h"
#include "WarehouseGame.h"
#include "engine/core/Format.h"

namespace {

using game::ShopPanel;

// Plays the shop through its own widgets in a running game. A test calls Begin, then OpenOn, then
// PickId, since the cells are searched as the open tab has filled them.
class ShopTest : public ::testing::Test {
protected:
    void Begin(double gold = 5000) {
        game::SaveData save = test::WarehouseGame::ReturningSave();
        // Fish, items and the bait slot are emptied so that counts start at zero and the first
        // bait bought meets a free slot. The rods of the save stay, which is why one is already
        // owned.
        save.fish.clear();
        save.items.clear();
        save.equippedBait.clear();
        save.resources.gold = gold;
        g.BeginWith(save);
    }
    ShopPanel& Shop() { return *g.UI().shopPanel; }
    void OpenOn(int tab) {
        Shop().OpenTab(tab);
        g.StepSeconds(0.4f);
        // Sounds of opening are dropped, so Heard answers only for what the test does next.
        g.sounds.clear();
    }
    bool PickId(const std::string& id) {
        for (int i = 0; i < Shop().FilledCount(); ++i) {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
            // match is exact: the payload must be stored as a const ItemDefinition pointer, not as
            // a pointer to a derived type.
            const auto* d = std::any_cast<const game::ItemDefinition*>(&Shop().Cells()[i]->Payload());
            if (d && (*d)->id == id) {
                Shop().Cells()[i]->button->Click();
                return true;
            }
        }
        return false;
    }
    // Returns the live definition from the configuration, so a test can rewrite a rod's price. An
    // unknown id throws, which ends the test at once.
    game::RodDefinition& Rod(const std::string& id) {
        for (auto& r : g.Hub().config.rods)
            if (r->id == id) return *r;
        throw std::runtime_error("no rod " + id);
    }
    const game::FishDefinition* FishOf(game::ItemQuality q) {
        for (auto& f : g.Hub().Config().fish)
            if (f->quality == q) return f.get();
        return nullptr;
    }
    std::string BuyText() { return Shop().buyText->Text(); }
    // Being affordable shows only in the colour. The button can still be clicked without enough
    // gold, so Interactable would not tell the two apart.
    bool BuyOn() { return Shop().buyImage->Color() == Shop().btnOn; }
    test::WarehouseGame g;
};

TEST_F(ShopTest, OpeningGreetsAndListsTheRods) {
    Begin();
    OpenOn(ShopPanel::Rods);
    const std::string greet = Shop().greetingText->Text();
    bool known = false;
    // Any of the greetings is accepted, so the test does not depend on which one is picked.
    for (const char* line : ShopPanel::Greetings) known |= greet == std::string("<b>老莫：</b>") + line;
    EXPECT_TRUE(known) << greet;
    ASSERT_EQ(Shop().FilledCount(), static_cast<int>(g.Hub().Config().rods.size()));
    EXPECT_EQ(Shop().Cells()[0]->countText->Text(), "已拥有");  // the starter rod
    EXPECT_EQ(Shop().Cells()[1]->countText->Text(), "");
    // No cell has been picked yet, so there are no details to show, and the bait offer stays
    // hidden on the rod tab.
    EXPECT_FALSE(Shop().detail->ActiveSelf());
    EXPECT_FALSE(Shop().baitAd->gameObject().ActiveSelf());
}

TEST_F(ShopTest, BuyingAGoldRodAndRefusals) {
    // 100 gold is below the rod's price. The exact price is added later, so a correct purchase
    // must leave 100 again.
    Begin(100);
    OpenOn(ShopPanel::Rods);
    game::RodDefinition& carbon = Rod("rod_carbon");
    ASSERT_TRUE(PickId(carbon.id));
    EXPECT_EQ(BuyText(), "购买 <sprite name=\"gold\">" + game::NumberFormat::Short(carbon.goldPrice));
    EXPECT_FALSE(BuyOn());
    // The click goes through although the button looks off, and is answered with a toast and an
    // error sound instead of a sale.
    Shop().buyButton->Click();
    EXPECT_FALSE(g.Inv().HasRod(carbon.id));
    EXPECT_EQ(g.ToastText(), "金币不足");
    EXPECT_TRUE(g.Heard("error"));
    g.Hub().Bank().Add(game::ResourceType::Gold, carbon.goldPrice);
    // The refusal toast has to be gone before the purchase, or ToastText could still report it.
    g.StepSeconds(0.5f);
    g.DrainToasts();
    Shop().Refresh();
    EXPECT_TRUE(BuyOn());
    Shop().buyButton->Click();
    EXPECT_TRUE(g.Inv().HasRod(carbon.id));
    EXPECT_DOUBLE_EQ(g.Gold(), 100);
    EXPECT_EQ(g.ToastText(), "得到了「" + carbon.displayName + "」！在仓库里装备它");
    EXPECT_NE(g.Inv().EquippedRodSave()->id, carbon.id);  // not equipped
    EXPECT_EQ(BuyText(), "已拥有");
    EXPECT_FALSE(Shop().buyButton->Interactable());
    // An owned rod: nothing happens at all.
    g.sounds.clear();
    const double gold = g.Gold();
    // Called directly because the button is no longer interactable, so this reaches the check
    // inside Buy itself.
    Shop().Buy();
    EXPECT_DOUBLE_EQ(g.Gold(), gold);
    EXPECT_TRUE(g.sounds.empty());
}

// When both parts of a price ask for the same quality, the counts add up: 3 + 2 = 5. Four fish
// would satisfy each part alone, yet must be refused; the fifth makes the trade possible and all
// five are taken.
TEST_F(ShopTest, TradeNeedsBothCountsWhenTheQualitiesMatch) {
    Begin();
    game::RodDefinition& rod = Rod("rod_deep");
    // The price is set here so that the sums do not depend on the authored values.
    rod.tradeQuality = game::ItemQuality::Epic;
    rod.tradeCount = 3;
    rod.tradeQuality2 = game::ItemQuality::Epic;
    rod.tradeCount2 = 2;
    const game::FishDefinition* epic = FishOf(game::ItemQuality::Epic);
    ASSERT_NE(epic, nullptr);
    for (int i = 0; i < 4; ++i) g.Inv().AddFish(epic, epic->minWeight);
    OpenOn(ShopPanel::Rods);
    ASSERT_TRUE(PickId(rod.id));
    EXPECT_FALSE(ShopPanel::TradeOk(rod));
    EXPECT_FALSE(BuyOn());
    EXPECT_NE(BuyText().find("鱼×3 + "), std::string::npos) << BuyText();
    Shop().buyButton->Click();
    EXPECT_EQ(g.ToastText(), ShopPanel::kNoFish);
    // A refused trade must not take part of the price.
    EXPECT_EQ(g.Inv().FishCountOfQuality(game::ItemQuality::Epic), 4);
    g.Inv().AddFish(epic, epic->minWeight);
    // The fish was added directly to the inventory, so the panel is told to look again before its
    // button is read.
    Shop().Refresh();
    EXPECT_TRUE(BuyOn());
    Shop().buyButton->Click();
    EXPECT_TRUE(g.Inv().HasRod(rod.id));
    EXPECT_EQ(g.Inv().FishCountOfQuality(game::ItemQuality::Epic), 0);
}

TEST_F(ShopTest, TheFirstBaitPackIsEquippedLaterOnesAreNot) {
    Begin();
    OpenOn(ShopPanel::Bait);
    EXPECT_TRUE(Shop().baitAd->gameObject().ActiveSelf());
    const auto& baits = g.Hub().Config().baits;
    ASSERT_GE(baits.size(), 2u);
    ASSERT_TRUE(PickId(baits[0]->id));
    EXPECT_EQ(BuyText(), engine::Format("买 {0} 个 <sprite name=\"gold\">{1}", baits[0]->packSize,
                                      game::NumberFormat::Short(baits[0]->goldPrice)));
    // Taken just before the click so the drop in gold can be compared with the price of exactly
    // one pack.
    const double gold = g.Gold();
    Shop().buyButton->Click();
    EXPECT_EQ(g.Inv().Count(baits[0].get()), baits[0]->packSize);
    EXPECT_EQ(g.Inv().EquippedBait(), baits[0].get());
    EXPECT_DOUBLE_EQ(g.Gold(), gold - baits[0]->goldPrice);
    // The cell shows the new count without a Refresh from the test, so buying has to update the
    // grid itself.
    EXPECT_EQ(Shop().Cells()[0]->countText->Text(), "×" + std::to_string(baits[0]->packSize));
    ASSERT_TRUE(PickId(baits[1]->id));
    Shop().buyButton->Click();
    // The second pack goes to the inventory only, because the slot already holds the first bait.
    EXPECT_EQ(g.Inv().EquippedBait(), baits[0].get());
    EXPECT_EQ(g.Inv().Count(baits[1].get()), baits[1]->packSize);
}

TEST_F(ShopTest, BaitWithoutGoldIsDenied) {
    Begin(0);
    OpenOn(ShopPanel::Bait);
    ASSERT_TRUE(PickId(g.Hub().Config().baits[0]->id));
    EXPECT_FALSE(BuyOn());
    // Kept clickable on purpose of the check below: the click is what brings up the toast telling
    // the player that gold is short.
    EXPECT_TRUE(Shop().buyButton->Interactable());
    Shop().buyButton->Click();
    EXPECT_EQ(g.ToastText(), "金币不足");
    EXPECT_EQ(g.Inv().Count(g.Hub().Config().baits[0].get()), 0);
}

// The bait is chosen from the front of the list, so with a short list the choice must stay inside
// it. Six rounds of five give 30, however they are split between the two, which is why only the
// sum is checked.
TEST_F(ShopTest, FreeBaitGivesFiveOfTheFirstFew) {
    Begin();
    // Only two baits configured: one of those two.
    g.Hub().config.baits.resize(2);
    OpenOn(ShopPanel::Bait);
    // Granting is called directly, so no ad has to be played.
    for (int round = 0; round < 6; ++round) Shop().GrantFreeBait();
    const auto& baits = g.Hub().Config().baits;
    EXPECT_EQ(g.Inv().Count(baits[0].get()) + g.Inv().Count(baits[1].get()), 30);
    EXPECT_TRUE(g.Heard("chestOpen"));
}

TEST_F(ShopTest, SellingAQualityPaysEachFishByItsWeight) {
    Begin();
    const game::FishDefinition* epic = FishOf(game::ItemQuality::Epic);
    const game::FishDefinition* common = FishOf(game::ItemQuality::Common);
    ASSERT_TRUE(epic && common);
    g.Inv().AddFish(epic, epic->minWeight);
    // The two epic fish have the lightest and the heaviest weight, so paying one price twice would
    // miss the expected sum wherever weight changes the price.
    g.Inv().AddFish(epic, epic->maxWeight);
    g.Inv().AddFish(common, common->minWeight);
    OpenOn(ShopPanel::Sell);
    EXPECT_TRUE(Shop().sellRoot->ActiveSelf());
    EXPECT_FALSE(Shop().gridRoot->ActiveSelf());
    // The quality's enum value is the index into the sell buttons and their labels.
    const int e = static_cast<int>(game::ItemQuality::Epic);
    EXPECT_TRUE(Shop().sellQuality[e]->Interactable());
    EXPECT_FALSE(Shop().sellQuality[static_cast<int>(game::ItemQuality::Legendary)]->Interactable());
    // Taken from the game rather than assumed, so a bonus in the loaded save does not upset the
    // sums.
    const float bonus = game::WarehousePanel::PriceBonus();
    const double epicSum = game::Inventory::FishPrice(epic, epic->minWeight, bonus) +
                           game::Inventory::FishPrice(epic, epic->maxWeight, bonus);
    // The label shows the count and the total for the whole quality, and that same total must
    // arrive as gold after the click.
    EXPECT_NE(Shop().sellQualityText[e]->Text().find("×2\n<size=80%>卖出 <sprite name=\"gold\">" +
                                                     game::NumberFormat::Short(epicSum)),
              std::string::npos)
        << Shop().sellQualityText[e]->Text();
    const double gold = g.Gold();
    Shop().sellQuality[e]->Click();
    EXPECT_DOUBLE_EQ(g.Gold(), gold + epicSum);
    EXPECT_EQ(g.Inv().FishCountOfQuality(game::ItemQuality::Epic), 0);
    // Only the chosen quality is sold; the common fish stays and makes up the whole remaining
    // value in the summary.
    EXPECT_EQ(g.Inv().FishCountOfQuality(game::ItemQuality::Common), 1);
    EXPECT_FALSE(Shop().sellQuality[e]->Interactable());
    const double commonPrice = game::Inventory::FishPrice(common, common->minWeight, bonus);
    // Only the first line is compared. Without a line break, find gives npos and substr returns
    // the whole text, so the check works either way.
    EXPECT_EQ(Shop().sellSummary->Text().substr(0, Shop().sellSummary->Text().find('\n')),
              "仓库里的渔获共值 <sprite name=\"gold\">" + game::NumberFormat::Short(commonPrice));
    EXPECT_NE(g.ToastText().find("卖出 2 条"), std::string::npos) << g.ToastText();
}

}  // namespace
