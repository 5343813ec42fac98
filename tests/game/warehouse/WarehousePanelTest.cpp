// The warehouse in the running game: tabs and grid, selection across
// inventory changes, consumables, treasure sale and bait.
#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "Data/BaitDefinition.h"
#include "Survivors/SurvivorManager.h"
#include "WarehouseGame.h"
#include "engine/core/Time.h"

namespace {

using game::WarehousePanel;

// Runs the warehouse panel inside a started game and checks its grid, selection and action buttons
// on the Materials, Items and Bait tabs. Each test writes a save, opens a tab and acts through the
// buttons or the inventory, then reads the cells, the detail area and the toast. The panel redraws
// itself after a change while open, and a closed one keeps its last drawing until it is opened
// again. Sounds are cleared on opening, and a toast still on show must pass before the next one is
// read.
TEST(WarehouseTabs, EmptyMaterialsShowTheHintAndTheSummary) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items.clear();
    save.tech = 1234;
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Materials);
    WarehousePanel& p = g.Panel();
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.FilledCount(), 0);
    EXPECT_TRUE(p.emptyText->gameObject().ActiveInHierarchy());
    EXPECT_EQ(p.emptyText->Text(), WarehousePanel::kEmptyMaterials);
    EXPECT_FALSE(p.detail->ActiveInHierarchy());
    EXPECT_EQ(p.Current(), nullptr);
    // The total comes from the config, so the expected text follows the rod data. The one rod
    // owned comes with a new game's save. Tech 1234 is shortened to 1.23K.
    const size_t rods = g.Hub().Config().rods.size();
    EXPECT_EQ(p.resourcesText->Text(),
              "<sprite name=\"tech\">1.23K    渔获 0 条    鱼竿 1/" + std::to_string(rods));
}

TEST(WarehouseTabs, EmptyTextsPerTab) {
    struct Case {
        int tab;
        const char* text;
    } cases[] = {{WarehousePanel::Items, WarehousePanel::kEmpty},
                 {WarehousePanel::Bait, WarehousePanel::kEmpty},
                 {WarehousePanel::Fish, WarehousePanel::kEmptyFish}};
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items.clear();
    save.fish.clear();
    g.BeginWith(save);
    // One game serves the three tabs: opening the panel while it is already open just moves it to
    // the next tab.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        g.OpenOn(c.tab);
        EXPECT_EQ(g.Panel().FilledCount(), 0);
        EXPECT_EQ(g.Panel().emptyText->Text(), c.text);
        EXPECT_TRUE(g.Panel().emptyText->gameObject().ActiveInHierarchy());
    }
}

TEST(WarehouseTabs, ItemsListConsumablesBeforeTreasuresBestFirst) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    // The saved order is mixed on purpose, so the expected order can come only from the panel's
    // sorting. steel_plate is a material: it must be missing here and appear later on the
    // Materials tab.
    save.items = {{"pearl", 2}, {"energy_can", 3}, {"sunken_crown", 1}, {"flare", 1}, {"hourglass", 12000},
                  {"steel_plate", 5}};
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Items);
    auto name = [&](const char* id) { return g.Item(id)->displayName; };
    EXPECT_EQ(g.CellNames(), (std::vector<std::string>{name("flare"), name("hourglass"), name("energy_can"),
                                                       name("sunken_crown"), name("pearl")}));
    EXPECT_EQ(g.CellCount(1), "12K");
    // The first cell is selected and shown; no click sound for it.
    ASSERT_NE(g.Panel().Current(), nullptr);
    EXPECT_EQ(g.Panel().Current(), g.Panel().Cells()[0]);
    EXPECT_TRUE(g.Panel().detail->ActiveInHierarchy());
    EXPECT_FALSE(g.Heard("click"));
    // The tab is remembered across openings and by the hub.
    g.Panel().Close();
    g.StepSeconds(0.4f);
    // With no tab given, the panel returns to the one shown last. Tapping a tab button must update
    // the hub's remembered tab as well, or the next opening would go to the wrong one.
    g.UI().ShowWarehouse();
    g.StepSeconds(0.4f);
    EXPECT_EQ(g.Panel().CurrentTab(), WarehousePanel::Items);
    g.Panel().tabButtons[WarehousePanel::Materials]->Click();
    EXPECT_EQ(g.UI().WarehouseTab(), WarehousePanel::Materials);
    EXPECT_EQ(g.CellNames(), std::vector<std::string>{name("steel_plate")});
    // Surplus cells are hidden, not destroyed.
    EXPECT_GE(g.Panel().Cells().size(), 5u);
    EXPECT_FALSE(g.Panel().Cells()[1]->gameObject().ActiveSelf());
}

TEST(WarehouseItems, UsingTheLastEnergyCanRemovesItsCellAndHidesTheDetail) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items = {{"energy_can", 1}};
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Items);
    const int64_t boostBefore = g.Hub().Save().boostEndUnix;
    EXPECT_EQ(g.TextA(), "使用");
    g.TapA();
    EXPECT_EQ(g.Inv().Count("energy_can"), 0);
    // The three minutes, 180 seconds, are added to the current boost end or to now, whichever is
    // later. Running boosts are therefore extended, and an end time in the past does not eat into
    // the new one.
    EXPECT_GE(g.Hub().Save().boostEndUnix, std::max<int64_t>(boostBefore, g.WallClock()) + 180);
    EXPECT_EQ(g.ToastText(), "能量罐头：双倍产量 3 分钟！");
    EXPECT_TRUE(g.Heard("upgrade"));
    EXPECT_EQ(g.Panel().FilledCount(), 0);
    // Nothing is left to select, so the panel must drop its selection and not keep pointing at a
    // cell that no longer shows an item.
    EXPECT_EQ(g.Panel().Current(), nullptr);
    EXPECT_FALSE(g.Panel().detail->ActiveInHierarchy());
}

TEST(WarehouseItems, UsingOneOfSeveralKeepsTheSelectionWithFreshNumbers) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items = {{"energy_can", 3}};
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Items);
    g.TapA();
    ASSERT_NE(g.Panel().Current(), nullptr);
    EXPECT_EQ(g.CellCount(0), "2");
    // The detail text has to be rebuilt along with the cell, or it would still say three are held.
    EXPECT_NE(g.Info().find("拥有 2"), std::string::npos) << g.Info();
    EXPECT_TRUE(g.Heard("click"));  // reselection after the change
}

TEST(WarehouseItems, HourglassShortensResearchFirstThenTheFirstExpedition) {
    struct Case {
        bool research;
        int expeditions;
        const char* toast;
        bool used;
    } cases[] = {{true, 1, "研究时间缩短 15 分钟", true},
                 {false, 3, "远航时间缩短 15 分钟", true},
                 {false, 0, "现在没有进行中的研究或远航", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        test::WarehouseGame g;
        game::SaveData save = test::WarehouseGame::ReturningSave();
        save.items = {{"hourglass", 1}};
        // The ends lie 100000 seconds ahead, so neither the eight seconds of start-up nor the 900
        // second cut can finish anything and change the lists.
        const int64_t far = g.WallClock() + 100000;
        if (c.research) {
            save.researching = "metallurgy";
            save.researchEndUnix = far;
        }
        for (int i = 0; i < c.expeditions; ++i) {
            game::ExpeditionSave e;
            e.endUnix = far + i;
            save.expeditions.push_back(e);
        }
        g.BeginWith(save);
        // A full copy, taken after start-up. A reference would follow the live save and show no
        // difference after the tap.
        const game::SaveData before = g.Hub().Save();
        g.OpenOn(WarehousePanel::Items);
        g.TapA();
        const game::SaveData& after = g.Hub().Save();
        EXPECT_EQ(g.ToastText(), c.toast);
        EXPECT_EQ(g.Inv().Count("hourglass"), c.used ? 0 : 1);
        // 15 minutes are 900 seconds, taken from the end time itself.
        EXPECT_EQ(after.researchEndUnix, before.researchEndUnix - (c.research ? 900 : 0));
        ASSERT_EQ(after.expeditions.size(), before.expeditions.size());
        // With three expeditions and no research, the first end drops by 900 and the other two
        // stay as they were. With research running, none moves.
        for (size_t i = 0; i < after.expeditions.size(); ++i)
            EXPECT_EQ(after.expeditions[i].endUnix,
                      before.expeditions[i].endUnix - (!c.research && i == 0 ? 900 : 0));
    }
}

TEST(WarehouseItems, LuckyCharmExtendsFromTheLaterOfNowAndTheCurrentEnd) {
    struct Case {
        int64_t leftBefore;  // seconds of lucky time left (negative: ran out)
        int64_t leftAfter;
    } cases[] = {{100, 400}, {-50, 300}, {0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftBefore);
        test::WarehouseGame g;
        game::SaveData save = test::WarehouseGame::ReturningSave();
        save.items = {{"lucky_charm", 1}};
        g.BeginWith(save);
        const int64_t now = engine::Time::WallClock();
        // Set in the live save after start-up, since the seconds played by BeginWith would
        // otherwise use up part of the time left.
        g.Hub().Save().luckyEndUnix = now + c.leftBefore;
        g.OpenOn(WarehousePanel::Items);
        g.TapA();
        EXPECT_EQ(g.Hub().Save().luckyEndUnix - engine::Time::WallClock(), c.leftAfter);
        EXPECT_EQ(g.ToastText(), "幸运护符：5 分钟内更容易钓到稀有鱼");
        EXPECT_EQ(g.Inv().Count("lucky_charm"), 0);
    }
}

TEST(WarehouseItems, FlareRescuesARankTwoOrBetterUnlessTheRaftIsFull) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items = {{"flare", 2}};
    g.BeginWith(save);
    game::SurvivorManager* roster = g.Hub().Survivors();
    ASSERT_NE(roster, nullptr);
    g.OpenOn(WarehousePanel::Items);
    const int before = roster->Count();
    // The starting roster may already be full, in which case no rescue is possible and the test
    // goes straight to the refusal.
    if (before < roster->Capacity()) {
        g.TapA();
        ASSERT_EQ(roster->Count(), before + 1);
        // A rescued survivor is added at the end of the list, so back() is the new one.
        EXPECT_GE(roster->People().back().rank, 2);
        EXPECT_EQ(g.Inv().Count("flare"), 1);
        g.StepSeconds(4.0f);  // let the rescue toast go
    }
    // Full: the flare stays.
    while (roster->Count() < roster->Capacity()) {
        game::SurvivorSave s;
        // The count grows with each push, so the ids differ from one another. The loop ends
        // because the roster counts the same list in the save.
        s.id = 1000 + roster->Count();
        g.Hub().Save().people.push_back(s);
    }
    // One or two flares, depending on whether the rescue above took place.
    const int held = g.Inv().Count("flare");
    g.TapA();
    EXPECT_EQ(g.Inv().Count("flare"), held);
    EXPECT_EQ(g.ToastText(), "人口已满");
}

TEST(WarehouseItems, AnUnknownConsumableIsKept) {
    test::WarehouseGame g;
    g.BeginWith(test::WarehouseGame::ReturningSave());
    game::ItemDefinition odd;
    odd.id = "odd_thing";
    odd.category = game::ItemCategory::Consumable;
    // The item has the right category but an id with no effect. The false result tells the caller
    // that nothing was used up, and the item need not be in the inventory for this call.
    EXPECT_FALSE(g.Panel().UseConsumable(&odd));
    EXPECT_EQ(g.ToastText(), "这个物品现在无法使用");
    EXPECT_FALSE(g.Heard("upgrade"));
}

TEST(WarehouseItems, SellingATreasurePaysTheRoundedUpLevelPrice) {
    test::WarehouseGame g;
    g.BeginWith(test::WarehouseGame::ReturningSave());
    // 45 × 1.5 = 67.5 → 68.
    ASSERT_FALSE(g.Hub().config.levels.empty());
    // The raft level counts from 1 and the list from 0, hence the minus one.
    g.Hub().config.levels[g.Hub().RaftLevelIndex() - 1].itemValueMul = 1.5f;
    game::ItemDefinition* pearl = nullptr;
    // Item() gives a const definition, so the writable one is looked up in the config's own list.
    // Price and multiplier must both be set before the tab opens, because the button text is drawn
    // then.
    for (auto& it : g.Hub().config.items)
        if (it->id == "pearl") pearl = it.get();
    ASSERT_NE(pearl, nullptr);
    pearl->sellPrice = 45;
    g.Inv().Add(pearl, 2, true);
    g.OpenOn(WarehousePanel::Items);
    ASSERT_TRUE(g.Pick(pearl->displayName));
    EXPECT_EQ(g.TextA(), "出售 <sprite name=\"gold\">68");
    const double gold = g.Gold();
    g.TapA();
    // The payment is the rounded 68 from the button, not 67.5, and one of the two pearls is sold.
    EXPECT_DOUBLE_EQ(g.Gold(), gold + 68);
    EXPECT_EQ(g.Inv().Count(pearl), 1);
    EXPECT_TRUE(g.Heard("coin"));
}

TEST(WarehouseBait, EquipMarksTheCellAndTheButtonTogglesOff) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items = {{"bait_worm", 8}, {"bait_shrimp", 3}};
    save.equippedBait.clear();
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Bait);
    ASSERT_EQ(g.Panel().FilledCount(), 2);
    // The cast needs the exact pointer type stored in the cell and throws otherwise. Taking the
    // bait from the cell keeps the test free of assumptions about which of the two is listed
    // first.
    const auto* first = std::any_cast<const game::ItemDefinition*>(g.Panel().Cells()[0]->Payload());
    EXPECT_EQ(g.TextA(), "装备");
    EXPECT_NE(g.Desc().find("幸运 +"), std::string::npos);
    g.TapA();
    EXPECT_EQ(g.Inv().EquippedBait(), first);
    EXPECT_TRUE(g.Panel().Cells()[0]->equipped->ActiveSelf());
    EXPECT_FALSE(g.Panel().Cells()[1]->equipped->ActiveSelf());
    EXPECT_EQ(g.TextA(), "取下");
    // The same button now takes the bait off, so a second tap ends with nothing equipped.
    g.TapA();
    EXPECT_EQ(g.Inv().EquippedBait(), nullptr);
    EXPECT_EQ(g.TextA(), "装备");
}

TEST(WarehouseLifecycle, ClosedPanelIgnoresInventoryChanges) {
    test::WarehouseGame g;
    game::SaveData save = test::WarehouseGame::ReturningSave();
    save.items = {{"steel_plate", 1}};
    g.BeginWith(save);
    g.OpenOn(WarehousePanel::Materials);
    g.Panel().Close();
    g.StepSeconds(0.4f);
    // The new material is a second kind, so a redraw would show as two cells. The closed panel
    // keeps one until the next opening.
    g.Inv().Add(g.Item("coral_chunk"), 4, true);
    EXPECT_EQ(g.Panel().FilledCount(), 1);  // drawn at the last opening
    g.OpenOn(WarehousePanel::Materials);
    EXPECT_EQ(g.Panel().FilledCount(), 2);
}

}  // namespace
