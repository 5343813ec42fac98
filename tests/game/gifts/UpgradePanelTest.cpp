// The upgrade panel: one row per definition in catalogue order, what a row
// shows at each level (values, price, pips, MAX), purchases and refusals,
// and the periodic refresh, run in the headless game with its real UI.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/UpgradeDefinition.h"
#include "GiftsGame.h"
#include "UI/HUD.h"
#include "UI/ResourceCounter.h"
#include "UI/UpgradePanel.h"
#include "UI/UpgradeRow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::UpgradePanel;
using game::UpgradeRow;
using game::UpgradeType;
using test::GiftsGame;

// Upgrade rows are checked against a small catalogue with known limits and values, built by this
// helper and put into the hub's configuration before play starts. A purchase goes from the row's
// button to the hub, which spends gold and raises the level; the row then rewrites its texts,
// price and pips within the same click. Changes made behind the panel's back, such as gold added
// to the bank or a level written into the save, appear only after the periodic refresh, so those
// tests run ten frames first. The last test uses the game's own catalogue instead.
std::shared_ptr<game::UpgradeDefinition> Def(UpgradeType t, int maxLevel, float baseValue, float perLevel) {
    auto d = std::make_shared<game::UpgradeDefinition>();
    d->type = t;
    d->displayName = "升级" + std::to_string(static_cast<int>(t));
    d->description = "说明";
    d->maxLevel = maxLevel;
    d->baseValue = baseValue;
    d->valuePerLevel = perLevel;
    return d;
}

// A small catalogue, deliberately out of enumeration order; every other
// value is the definition's default (base cost 20, × 1.7, "{0:0.#}").
test::HeadlessGame::Options SmallCatalogue() {
    test::HeadlessGame::Options o = test::UITestGame::MakeOptions();
    // Kept by value because the hook is replaced below; the copy runs first so that the UI game's
    // own set-up is not lost.
    auto base = o.afterBuild;
    o.afterBuild = [base](engine::Scene& s) {
        base(s);
        game::GameManager* hub = s.FindObjectOfType<game::GameManager>(true);
        // The limits are chosen for the tests: ReelSpeed tops out after two levels, and
        // ItemValue's twelve levels are more than a row has pips for.
        hub->config.upgrades = {Def(UpgradeType::HookCount, 4, 1, 1), Def(UpgradeType::HookRadius, 10, 1, 0.5f),
                                Def(UpgradeType::ItemValue, 12, 1, 0.1f), Def(UpgradeType::ReelSpeed, 2, 1, 0.25f)};
    };
    return o;
}

class UpgradePanelTest : public ::testing::Test {
protected:
    UpgradePanelTest() : g(SmallCatalogue()) {
        // 100 gold covers the first price of 20 and leaves 80, so the balance after a purchase is
        // easy to tell from a refusal.
        g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 100}), 0);
        panel = g.UI().upgradePanel;
        g.UI().ShowUpgradePanel();
        g.Step();
    }
    // The result is dereferenced unchecked, so ask only for types that are in the catalogue.
    UpgradeRow& Row(UpgradeType t) { return *panel->RowFor(static_cast<int>(t)); }
    // Searches everything recorded since the list was last cleared; clear g.sounds before the
    // action under test, or an earlier sound can satisfy the check.
    bool Has(const std::string& sound) {
        return std::find(g.sounds.begin(), g.sounds.end(), sound) != g.sounds.end();
    }
    float GoldRed() { return g.UI().Hud()->Counter(game::ResourceType::Gold)->RedTimer(); }

    GiftsGame g;
    UpgradePanel* panel = nullptr;
};

TEST_F(UpgradePanelTest, RowsFollowTheCatalogueOrderAndAreMadeOnce) {
    ASSERT_TRUE(panel->IsOpen());
    const std::vector<std::string> names = {"Row_HookCount", "Row_HookRadius", "Row_ItemValue", "Row_ReelSpeed"};
    ASSERT_EQ(panel->Rows().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(panel->Rows()[i]->gameObject().Name(), names[i]);
    // Opening a second time must reuse the rows; building them again would double the count to
    // eight.
    panel->Close();
    g.StepSeconds(0.3f);
    g.UI().ShowUpgradePanel();
    EXPECT_EQ(panel->Rows().size(), names.size());
}

TEST_F(UpgradePanelTest, ANewUpgradeShowsLevelZeroBothValuesAndTheBasePrice) {
    UpgradeRow& r = Row(UpgradeType::HookRadius);
    EXPECT_EQ(r.nameText->Text(), "升级0");
    EXPECT_EQ(r.levelText->Text(), "Lv.0");
    // The first value is the one at level 0, 1, and the second adds one step of 0.5. The format
    // drops a zero decimal, hence 1 and not 1.0.
    EXPECT_EQ(r.descText->Text(), "说明\n<size=90%>当前 1 → <color=#3fae2a>1.5</color></size>");
    EXPECT_EQ(r.costText->Text(), "<sprite name=\"gold\">20");
    EXPECT_TRUE(r.buyButton->Interactable());
    EXPECT_TRUE(r.Affordable());
    EXPECT_EQ(r.buyImage->Color(), r.affordableColor);
}

TEST_F(UpgradePanelTest, APurchaseRaisesTheLevelAndThePrice) {
    UpgradeRow& r = Row(UpgradeType::HookRadius);
    g.sounds.clear();
    r.buyButton->Click();
    EXPECT_EQ(g.Hub().UpgradeLevel(UpgradeType::HookRadius), 1);
    EXPECT_DOUBLE_EQ(g.Balance(game::ResourceType::Gold), 80);
    EXPECT_TRUE(Has("upgrade"));
    EXPECT_FALSE(Has("error"));
    // The texts are read with no frame in between, so the click must refresh the row without
    // waiting for the periodic update.
    EXPECT_EQ(r.levelText->Text(), "Lv.1");
    // The next price: ⌈20 × 1.7f⌉ = 35, the single-precision 1.7f lying just
    // above 1.7 (exact decimal arithmetic would give 34).
    EXPECT_DOUBLE_EQ(r.Def()->CostAt(1), 35);
    EXPECT_EQ(r.costText->Text(), "<sprite name=\"gold\">35");
    EXPECT_EQ(r.descText->Text(), "说明\n<size=90%>当前 1.5 → <color=#3fae2a>2</color></size>");
    EXPECT_EQ(r.pips[0]->Color(), UpgradeRow::kPipOn);
    EXPECT_EQ(r.pips[1]->Color(), UpgradeRow::kPipOff);
    // The row and its icon punch.
    g.Step(3);
    // Three frames in, the punch is still under way, so the scale must differ from its rest value;
    // half a second later it must be back at exactly 1, or repeated purchases would leave the row
    // misshapen.
    EXPECT_NE(r.transform().LocalScale().x, 1.0f);
    EXPECT_NE(r.icon->transform().LocalScale().x, 1.0f);
    g.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(r.transform().LocalScale().x, 1.0f);
}

TEST_F(UpgradePanelTest, ShortGoldIsRefusedAndFlashesTheGoldCounter) {
    g.Hub().Bank().Add(game::ResourceType::Gold, -90);  // 10 gold left, 20 needed
    UpgradeRow& r = Row(UpgradeType::HookRadius);
    // Ten frames let the periodic refresh notice the gold taken directly from the bank.
    g.Step(10);
    EXPECT_FALSE(r.Affordable());
    EXPECT_EQ(r.buyImage->Color(), r.unaffordableColor);
    // The button stays clickable when gold is short; otherwise the click could not reach the
    // refusal that plays the error sound and flashes the counter.
    EXPECT_TRUE(r.buyButton->Interactable());
    g.sounds.clear();
    r.buyButton->Click();
    EXPECT_EQ(g.Hub().UpgradeLevel(UpgradeType::HookRadius), 0);
    EXPECT_DOUBLE_EQ(g.Balance(game::ResourceType::Gold), 10);
    EXPECT_TRUE(Has("error"));
    EXPECT_FALSE(Has("upgrade"));
    // Read straight after the click, before a frame can run the timer down from its full value.
    EXPECT_FLOAT_EQ(GoldRed(), game::ResourceCounter::kDenyRed);
    EXPECT_EQ(g.ToastText(), "");
}

TEST_F(UpgradePanelTest, TheTopLevelReadsMaxAndCannotBeBought) {
    // Level 2 is ReelSpeed's top, set directly so that no gold is spent on the way.
    g.Hub().Save().SetUpgradeLevel(static_cast<int>(UpgradeType::ReelSpeed), 2);
    g.Step(10);
    UpgradeRow& r = Row(UpgradeType::ReelSpeed);
    EXPECT_EQ(r.levelText->Text(), "MAX");
    EXPECT_EQ(r.costText->Text(), "已满级");
    // 1 + 2 × 0.25 gives 1.5, and with no next level the arrow and second value are left out.
    EXPECT_EQ(r.descText->Text(), "说明\n<size=90%>当前 1.5</size>");
    EXPECT_FALSE(r.buyButton->Interactable());
    EXPECT_FALSE(r.Affordable());
    // Even when asked directly, nothing is spent and the gold counter is left alone.
    g.sounds.clear();
    r.Buy();
    EXPECT_EQ(g.Hub().UpgradeLevel(UpgradeType::ReelSpeed), 2);
    EXPECT_DOUBLE_EQ(g.Balance(game::ResourceType::Gold), 100);
    EXPECT_TRUE(Has("error"));
    // A refusal at the top level is not about money, so unlike short gold it must not redden the
    // counter.
    EXPECT_FLOAT_EQ(GoldRed(), 0.0f);
}

TEST_F(UpgradePanelTest, PipsShowOnlyWhenThereIsOnePerLevel) {
    struct Case {
        UpgradeType type;
        int shown;
    };
    // Three of four levels give both lit and unlit pips for the colour check at the end.
    g.Hub().Save().SetUpgradeLevel(static_cast<int>(UpgradeType::HookCount), 3);
    g.Step(10);
    for (const Case& c : {Case{UpgradeType::HookCount, 4}, Case{UpgradeType::HookRadius, 10},
                          Case{UpgradeType::ItemValue, 0}, Case{UpgradeType::ReelSpeed, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UpgradeRow& r = Row(c.type);
        ASSERT_EQ(r.pips.size(), static_cast<size_t>(UpgradeRow::kDefaultPips));
        int shown = 0;
        // Each row holds the same number of pip images whatever its top level; unused ones are
        // inactive, so the active ones are counted. With twelve levels there are too few pips, and
        // none is shown.
        for (engine::Image* pip : r.pips) shown += pip->gameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
    }
    UpgradeRow& hooks = Row(UpgradeType::HookCount);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hooks.pips[i]->Color(), i < 3 ? UpgradeRow::kPipOn : UpgradeRow::kPipOff) << i;
}

TEST_F(UpgradePanelTest, RowsFollowTheGoldWithinTenFrames) {
    g.Hub().Bank().Add(game::ResourceType::Gold, -100);
    g.Step(10);
    UpgradeRow& r = Row(UpgradeType::HookRadius);
    // Confirms that the row really turned unaffordable at 0 gold; otherwise the final check could
    // pass on the state it had at the start. 25 gold then covers the price of 20.
    ASSERT_FALSE(r.Affordable());
    g.Hub().Bank().Add(game::ResourceType::Gold, 25);
    g.Step(10);
    EXPECT_TRUE(r.Affordable());
}

TEST(UpgradePanelCatalogue, TheHudButtonOpensTheGamesSevenUpgrades) {
    GiftsGame g;
    g.BeginWith(GiftsGame::ReturningSave({0, 0, 0, 0}), 0);
    g.UI().Hud()->upgradeButton->Click();
    g.Step();
    UpgradePanel* panel = g.UI().upgradePanel;
    ASSERT_TRUE(panel->IsOpen());
    // The first check ties the rows to the configuration, the next fixes the number itself, so
    // adding an upgrade to the game means changing this test.
    ASSERT_EQ(panel->Rows().size(), g.Hub().Config().upgrades.size());
    EXPECT_EQ(panel->Rows().size(), 7u);
    for (size_t i = 0; i < panel->Rows().size(); ++i)
        EXPECT_EQ(panel->Rows()[i]->Def(), g.Hub().Config().upgrades[i].get());
    EXPECT_EQ(panel->Rows()[2]->gameObject().Name(), "Row_HookCount");
    // Hook count: max level 4, so four pips.
    int shown = 0;
    for (engine::Image* pip : panel->Rows()[2]->pips) shown += pip->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 4);
    // The back action must close the panel just as its own button would, with no frame needed.
    g.UI().HandleBack();
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
