// The warehouse's fishing tabs: rods (equip, gold and free upgrades, the
// level cap), fish sale and the codex; plus the name tables.
#include <gtest/gtest.h>

#include "Ads/AdButton.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "Data/FishDefinition.h"
#include "Data/RodDefinition.h"
#include "WarehouseGame.h"

namespace {

using game::WarehousePanel;

// Checks the rod and fish-time name tables, the upgrade price, and how the Rods, Fish and Codex
// tabs behave. A typical panel test builds a save, passes it to BeginWith, opens a tab and taps
// real buttons, then compares the texts on the panel with the hub's save, bank or inventory. The
// save must be complete before BeginWith, because the game starts from the file written there.
// Where a payment is checked, gold is noted before the tap and the result is compared as a
// difference.
TEST(WarehouseNames, Tables) {
    EXPECT_EQ(WarehousePanel::RodQualityName(0), "普通");
    EXPECT_EQ(WarehousePanel::RodQualityName(1), "精良");
    EXPECT_EQ(WarehousePanel::RodQualityName(2), "史诗");
    // A high index still gets an answer: 7 gives 传说, not an empty text.
    EXPECT_EQ(WarehousePanel::RodQualityName(7), "传说");
    EXPECT_EQ(WarehousePanel::RodTypeName(0), "竹制手竿");
    EXPECT_EQ(WarehousePanel::RodTypeName(3), "夜光竿");
    EXPECT_EQ(WarehousePanel::RodTypeName(4), "幸运金竿");
    // The flags are bits: 1 清晨, 2 白天, 4 黄昏, 8 夜晚. The names are joined in that order with slashes,
    // so 1 | 4 | 8 = 13 gives 清晨/黄昏/夜晚. With all four bits set, 15 shortens to 全天, and 0 gives an
    // empty text.
    struct Case {
        int flags;
        const char* text;
    } times[] = {{15, "全天"}, {4 | 8, "黄昏/夜晚"}, {1 | 2, "清晨/白天"}, {8, "夜晚"}, {0, ""}, {1 | 4 | 8, "清晨/黄昏/夜晚"}};
    for (const Case& c : times) EXPECT_EQ(WarehousePanel::TimeName(c.flags), c.text) << c.flags;
}

TEST(WarehouseRods, UpgradeCostGrowsByOnePointEightPerLevel) {
    game::RodDefinition rod;
    rod.upgradeBaseCost = 100;
    // Level 1 pays the plain base cost. Then 100 × 1.8 = 180 and 100 × 1.8² = 324, while 100 ×
    // 1.8³ = 583.2 is charged as 584, so the price is rounded up to whole gold.
    const double expected[] = {100, 180, 324, 584};
    for (int level = 1; level <= 4; ++level) {
        game::RodSave rs{"r", level};
        EXPECT_DOUBLE_EQ(WarehousePanel::RodUpgradeCost(rod, rs), expected[level - 1]) << level;
    }
}

class WarehouseRodsTest : public ::testing::Test {
protected:
    // Starts the game with two rods: the first at the given level and equipped, the second at
    // level 1. The tackle flag adds the research that lifts the level cap. OpenOn clears the
    // recorded sounds, so a later Heard reports what the test's own taps caused.
    void Begin(int level, bool tackle) {
        game::SaveData save = test::WarehouseGame::ReturningSave();
        const auto& rods = game::GameConfig::Load().rods;
        save.rods = {{rods[0]->id, level}, {rods[1]->id, 1}};
        // This is an index into save.rods, not a rod id, so it depends on the order of the list
        // above.
        save.equippedRod = 0;
        if (tackle) save.techs.push_back("tackle_upgrade");
        g.BeginWith(save);
        g.OpenOn(WarehousePanel::Rods);
    }
    test::WarehouseGame g;
};

TEST_F(WarehouseRodsTest, TheCellsShowLevelsAndTheEquippedRod) {
    Begin(3, false);
    ASSERT_EQ(g.Panel().FilledCount(), 2);
    EXPECT_EQ(g.CellCount(0), "Lv.3");
    EXPECT_EQ(g.CellCount(1), "Lv.1");
    EXPECT_TRUE(g.Panel().Cells()[0]->equipped->ActiveSelf());
    EXPECT_FALSE(g.Panel().Cells()[1]->equipped->ActiveSelf());
    // The equipped rod says so and cannot be equipped again.
    EXPECT_EQ(g.TextA(), "使用中");
    EXPECT_FALSE(g.Panel().actionA->Interactable());
    // Without the tackle research the cap is 5, so the detail reads level 3 of 5.
    EXPECT_NE(g.Info().find("Lv.3/5"), std::string::npos) << g.Info();
}

TEST_F(WarehouseRodsTest, EquippingAnotherRodMovesTheMark) {
    Begin(1, false);
    // The tap only selects the second rod. The first stays equipped until action A is tapped,
    // which is why the button offers 装备 here.
    g.Panel().Cells()[1]->button->Click();
    EXPECT_EQ(g.TextA(), "装备");
    EXPECT_TRUE(g.Panel().actionA->Interactable());
    g.TapA();
    EXPECT_EQ(g.Hub().Save().equippedRod, 1);
    EXPECT_TRUE(g.Panel().Cells()[1]->equipped->ActiveSelf());
    EXPECT_FALSE(g.Panel().Cells()[0]->equipped->ActiveSelf());
    // The selection stays on the same rod record.
    EXPECT_EQ(g.Panel().Current(), g.Panel().Cells()[1]);
    EXPECT_EQ(g.TextA(), "使用中");
}

TEST_F(WarehouseRodsTest, GoldUpgradeRaisesTheLevelAndRedrawsThePrice) {
    Begin(2, false);
    const game::RodDefinition& rod = *g.Hub().Config().rods[0];
    // A copy of the saved rod's id and level, so the expected price comes from the same function
    // as the label. It does not follow the save: the level is raised by hand further down, before
    // the new price is compared.
    game::RodSave rs{rod.id, 2};
    const double cost = WarehousePanel::RodUpgradeCost(rod, rs);
    EXPECT_EQ(g.TextB(), "升级 <sprite name=\"gold\">" + game::NumberFormat::Short(cost));
    EXPECT_TRUE(g.Shown(g.Panel().actionB));
    EXPECT_TRUE(g.Panel().adAction->gameObject().ActiveInHierarchy());
    const double gold = g.Gold();
    g.TapB();
    EXPECT_EQ(g.Hub().Save().rods[0].level, 3);
    // The charge is the level 2 price shown before the tap, not the level 3 price that the label
    // changes to afterwards.
    EXPECT_DOUBLE_EQ(g.Gold(), gold - cost);
    EXPECT_TRUE(g.Heard("upgrade"));
    rs.level = 3;
    EXPECT_EQ(g.TextB(), "升级 <sprite name=\"gold\">" + game::NumberFormat::Short(WarehousePanel::RodUpgradeCost(rod, rs)));
    EXPECT_EQ(g.CellCount(0), "Lv.3");
}

TEST_F(WarehouseRodsTest, UpgradeWithoutGoldKeepsTheLevel) {
    Begin(2, false);
    // Adding the negative of the whole balance leaves zero gold. The panel is already open, so
    // this also shows that the tap itself checks the balance, with a toast and an error sound as
    // the answer.
    g.Hub().Bank().Add(game::ResourceType::Gold, -g.Gold());
    g.TapB();
    EXPECT_EQ(g.Hub().Save().rods[0].level, 2);
    EXPECT_EQ(g.ToastText(), "金币不足");
    EXPECT_TRUE(g.Heard("error"));
}

TEST_F(WarehouseRodsTest, FreeUpgradeOfferPaysOneLevel) {
    // Level 4 is one below the cap of 5, so a single free level is enough to reach it and make
    // both offers disappear.
    Begin(4, false);
    g.Panel().adAction->Click();
    // The level is read after half a second of game time, which leaves room for the offer to pay
    // out later than the click.
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.Hub().Save().rods[0].level, 5);
    // At the cap neither the upgrade nor the offer shows.
    EXPECT_FALSE(g.Shown(g.Panel().actionB));
    EXPECT_FALSE(g.Panel().adAction->gameObject().ActiveInHierarchy());
}

TEST_F(WarehouseRodsTest, TheTackleResearchRaisesTheCap) {
    struct Case {
        bool tackle;
        const char* info;
        bool upgrade;
    } cases[] = {{false, "Lv.5/5", false}, {true, "Lv.5/8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // The research must be in the save at the start, so each case runs its own game instead of
        // the fixture's.
        test::WarehouseGame fresh;
        game::SaveData save = test::WarehouseGame::ReturningSave();
        save.rods = {{game::GameConfig::Load().rods[0]->id, 5}};
        if (c.tackle) save.techs.push_back("tackle_upgrade");
        fresh.BeginWith(save);
        fresh.OpenOn(WarehousePanel::Rods);
        EXPECT_NE(fresh.Info().find(c.info), std::string::npos) << fresh.Info();
        EXPECT_EQ(fresh.Shown(fresh.Panel().actionB), c.upgrade);
        EXPECT_EQ(fresh.Panel().adAction->gameObject().ActiveInHierarchy(), c.upgrade);
    }
}

TEST_F(WarehouseRodsTest, TheDetailScalesHandlingByLevel) {
    Begin(3, false);
    // Goes through the hub's writable config, not Config(), to put known handling values into the
    // live rod definition.
    game::RodDefinition& rod = *g.Hub().config.rods[0];
    rod.biteWait = 0.05f;
    rod.hookWindow = 1.0f;
    // The detail was drawn before the values changed, so the tab is set again to redraw it. At
    // level 3 a hook window of 1.0 s reads 1.20 s. The bite speed is not the plain inverse of the
    // wait, since 1 / 0.05 would be 20 and ×10.00 is shown.
    g.Panel().SetTab(WarehousePanel::Rods);
    EXPECT_NE(g.Desc().find("咬钩速度 ×10.00"), std::string::npos) << g.Desc();
    EXPECT_NE(g.Desc().find("提竿窗口 1.20秒"), std::string::npos) << g.Desc();
}

TEST(WarehouseFish, SellingAllTakesTheLightestFirstAndPaysOnce) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.fish.clear();
    g.BeginWith(save);
    const game::FishDefinition* tuna = g.Hub().Config().GetFish("tuna");
    const game::FishDefinition* sardine = g.Hub().Config().GetFish("sardine");
    ASSERT_TRUE(tuna && sardine);
    // The lightest fish is added in the middle, so selling simply the first or the last one held
    // would be caught.
    for (float w : {2.0f, 1.1f, 3.5f}) g.Inv().AddFish(tuna, w);
    g.Inv().AddFish(sardine, 0.5f);
    g.OpenOn(WarehousePanel::Fish);
    // Better species first.
    EXPECT_EQ(g.CellNames(), (std::vector<std::string>{tuna->displayName, sardine->displayName}));
    EXPECT_EQ(g.CellCount(0), "3");
    EXPECT_EQ(g.TextA(), "卖 1 条");
    EXPECT_EQ(g.TextB(), "全部卖出 ×3");
    const float bonus = WarehousePanel::PriceBonus();
    double expected = 0;
    // The sum covers all three tuna. It is compared after both sales, one fish and then two, so a
    // fish paid twice or not at all would show.
    for (float w : {2.0f, 1.1f, 3.5f}) expected += game::Inventory::FishPrice(tuna, w, bonus);
    const double gold = g.Gold();
    game::AchievementManager* ach = g.Hub().Achievements();
    const double soldBefore = ach ? ach->Value(game::AchStat::FishSold) : 0;
    // One first: the lightest goes.
    g.TapA();
    ASSERT_EQ(g.Inv().FishCount("tuna"), 2);
    // Exact float comparison works here because the weight is stored as given, with no arithmetic
    // on it.
    for (const game::FishSave& f : g.Inv().Fish()) EXPECT_NE(f.weight, 1.1f);
    EXPECT_EQ(g.TextB(), "全部卖出 ×2");
    g.StepSeconds(3.0f);  // let the first toast go
    g.TapB();
    EXPECT_EQ(g.Inv().FishCount("tuna"), 0);
    EXPECT_DOUBLE_EQ(g.Gold(), gold + expected);
    // The toast reports the second sale alone: the 2.0 and 3.5 kg fish, since the 1.1 kg one went
    // earlier.
    EXPECT_EQ(g.ToastText(), "老莫收下了 2 条" + tuna->displayName + "，付了 <sprite name=\"gold\">" +
                                 game::NumberFormat::Short(game::Inventory::FishPrice(tuna, 2.0f, bonus) +
                                                           game::Inventory::FishPrice(tuna, 3.5f, bonus)));
    if (ach) {
        // The statistic counts fish, not sales: 1 + 2 = 3 over two taps.
        EXPECT_DOUBLE_EQ(ach->Value(game::AchStat::FishSold) - soldBefore, 3);
    }
    // The sardine is now first and selected.
    EXPECT_EQ(g.CellNames(), std::vector<std::string>{sardine->displayName});
}

TEST(WarehouseFish, SellingMoreThanHeldSellsWhatThereIs) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.fish.clear();
    g.BeginWith(save);
    const game::FishDefinition* tuna = g.Hub().Config().GetFish("tuna");
    g.Inv().AddFish(tuna, 2.0f);
    // Calls the panel directly, as the buttons never offer more than is held. Asking for 5 with
    // one in stock sells that one, and the toast gives the number really sold.
    g.Panel().SellFish(tuna, 5);
    EXPECT_EQ(g.Inv().FishCount("tuna"), 0);
    EXPECT_NE(g.ToastText().find("老莫收下了 1 条"), std::string::npos) << g.ToastText();
    const double gold = g.Gold();
    g.Panel().SellFish(tuna, 5);  // none left: nothing paid, no toast change
    g.Panel().SellFish(tuna, 0);
    EXPECT_DOUBLE_EQ(g.Gold(), gold);
}

TEST(WarehouseCodex, CaughtAndUncaughtEntries) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.fish.clear();
    // A record holds the species, the number caught and the best weight. The total of 7 below is
    // kept apart from the 4 here, so the summary line must take it from fishCaught and not add up
    // the records.
    save.fishRecords = {{"herring", 4, 0.9f}};
    save.fishCaught = 7;
    g.BeginWith(save);
    const game::GameConfig& cfg = g.Hub().Config();
    g.OpenOn(WarehousePanel::Codex);
    ASSERT_EQ(g.Panel().FilledCount(), static_cast<int>(cfg.fish.size()));
    EXPECT_EQ(g.Panel().resourcesText->Text(),
              "图鉴收集 1/" + std::to_string(cfg.fish.size()) + "    累计钓到 7 条");
    for (int i = 0; i < g.Panel().FilledCount(); ++i) {
        // Codex cells follow the order of the config's fish list, so one index serves both.
        const game::FishDefinition& f = *cfg.fish[i];
        SCOPED_TRACE(f.id);
        game::ItemCell& c = *g.Panel().Cells()[i];
        const bool caught = f.id == "herring";
        EXPECT_EQ(c.nameText->Text(), caught ? f.displayName : std::string("？？？"));
        EXPECT_EQ(c.countText->Text(), caught ? "×4" : "");
        c.button->Click();
        EXPECT_FALSE(g.Shown(g.Panel().actionA));
        EXPECT_FALSE(g.Shown(g.Panel().actionB));
        if (caught) {
            EXPECT_EQ(g.Panel().detailName->Text(), f.displayName);
            EXPECT_NE(g.Desc().find("钓到 4 条    最重 0.90 kg"), std::string::npos) << g.Desc();
            EXPECT_NE(g.Info().find("黄昏/夜晚"), std::string::npos) << g.Info();
            // White leaves the icon in its own colours; an uncaught fish is tinted dark instead.
            EXPECT_EQ(g.Panel().detailIcon->Color(), glm::vec4(1));
        } else {
            EXPECT_EQ(g.Panel().detailName->Text(), "？？？");
            // An uncaught fish hides its name but still tells when it is active, as a hint for
            // catching it.
            EXPECT_EQ(g.Desc(), "尚未钓到。\n出没时间：" + WarehousePanel::TimeName(static_cast<int>(f.activeTime)));
            EXPECT_LT(g.Panel().detailIcon->Color().r, 0.5f);
        }
    }
}

}  // namespace
