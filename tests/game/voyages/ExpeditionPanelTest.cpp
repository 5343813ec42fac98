// The expedition panel: vehicle preselection, the rewards text, the sail
// button, and the running rows with their offers, in the game's interface.

#include <gtest/gtest.h>

#include "VoyageScene.h"
#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Data/ExpeditionRegion.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/VehicleInfo.h"
#include "UI/ExpeditionPanel.h"
#include "UI/ExpeditionRow.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::ExpeditionPanel;
using game::VehicleType;

// Drives the expedition panel inside a running test scene and compares its texts, buttons and rows
// with the voyages held by the expedition manager. PanelScene turns on the real interface before
// the scene is built, begins play, opens the expedition view and steps one frame before looking
// the panel up. Tests then select a region, which also preselects a vehicle, and may override that
// vehicle before sailing. The reward text is checked separately through a static method that needs
// just a region and a vehicle.
struct PanelScene {
    explicit PanelScene(test::VoyageOptions o = {}) : s((o.realUI = true, o)) {
        s.Begin();
        s.Hub().UI()->ShowExpeditions();
        s.Game().Step();
        panel = s.Game().Scene().FindObjectOfType<ExpeditionPanel>(true);
    }
    test::VoyageScene s;
    ExpeditionPanel* panel = nullptr;
};

// With the minimum set to the submarine, both it and the giant ship qualify, so the expected
// choice shows that the panel goes past the minimum to the stronger vessel.
TEST(ExpeditionPanelChoice, PrefersTheStrongestReadyVehicle) {
    test::VoyageOptions o;
    o.configure = [](game::GameConfig& c) { c.regions.back()->minVehicle = VehicleType::Submarine; };
    PanelScene p(o);
    ASSERT_NE(p.panel, nullptr);
    EXPECT_TRUE(p.panel->IsOpen());
    p.panel->SelectRegion(&p.s.Region());
    EXPECT_EQ(p.panel->Vehicle(), VehicleType::GiantShip);
}

// Just one dock stands and its sailboat is below the required submarine. The panel therefore falls
// back to the region's minimum vehicle, and the sail button carries the reason it cannot leave.
TEST(ExpeditionPanelChoice, WithNoReadyVehicleTakesTheMinimumAndShowsWhy) {
    test::VoyageOptions o;
    o.docks = {"harbor"};
    o.configure = [](game::GameConfig& c) { c.regions.back()->minVehicle = VehicleType::Submarine; };
    PanelScene p(o);
    ASSERT_NE(p.panel, nullptr);
    p.panel->SelectRegion(&p.s.Region());
    EXPECT_EQ(p.panel->Vehicle(), VehicleType::Submarine);
    ASSERT_NE(p.panel->sailText, nullptr);
    EXPECT_EQ(p.panel->sailText->Text(), "还没有深海潜艇（建造对应的码头/船坞）");
    // Vehicle buttons name missing docks.
    EXPECT_NE(p.panel->vehicleTexts[2]->Text().find("未建造"), std::string::npos);
}

TEST(ExpeditionPanelRewards, DurationRoundsHalfToEven) {
    struct Case {
        float seconds;
        const char* minutes;
    };
    PanelScene p;
    game::ExpeditionRegion r = p.s.Region();
    // 150 s is 2.5 minutes and rounds down to 2, while 210 s is 3.5 and rounds up to 4. The first
    // case rules out rounding half up, the second rules out truncation, and 180 s is an exact 3.
    for (Case c : {Case{150, "航程 2 分钟"}, Case{210, "航程 4 分钟"}, Case{180, "航程 3 分钟"}}) {
        r.durationSeconds = c.seconds;
        EXPECT_EQ(ExpeditionPanel::RewardsText(r, VehicleType::Sailboat).rfind(c.minutes, 0), 0u) << c.seconds;
    }
}

TEST(ExpeditionPanelRewards, LootLinesBreakAfterEveryThirdItemAndSureDropsShowNoChance) {
    PanelScene p;
    game::ExpeditionRegion r = p.s.Region();
    r.resources = {};
    r.relicChance = 0;
    // The loot entries point into this array, so it has to outlive the RewardsText call.
    game::ItemDefinition items[7];
    r.loot.clear();
    for (int i = 0; i < 7; ++i) {
        items[i].displayName = "物" + std::to_string(i);
        // 0.995 counts as a sure drop and prints no percentage; 0.25 prints as 25%.
        r.loot.push_back({&items[i], 1, 1, i == 0 ? 0.995f : 0.25f});
    }
    const std::string t = ExpeditionPanel::RewardsText(r, VehicleType::Sailboat);
    const std::string q0 = game::QualityInfo::Rich(items[0].quality, "物0");
    EXPECT_NE(t.find(q0 + "  "), std::string::npos);  // no percentage
    EXPECT_NE(t.find("<size=80%>(25%)</size>"), std::string::npos);
    // Cutting at the first item keeps earlier lines out of the count. Seven items break after the
    // third and the sixth, which gives two newlines.
    const std::string lootPart = t.substr(t.find(q0));
    int breaks = 0;
    for (char ch : lootPart) breaks += ch == '\n';
    EXPECT_EQ(breaks, 2);
    EXPECT_NE(lootPart.find("(25%)</size>  \n"), std::string::npos);
}

TEST(ExpeditionPanelSail, SailButtonSendsAndRowsFollow) {
    PanelScene p;
    ASSERT_NE(p.panel, nullptr);
    p.panel->SelectRegion(&p.s.Region());
    p.panel->SelectVehicle(0);
    EXPECT_EQ(p.panel->sailText->Text(), "起航！（2 名船员）");
    p.panel->sailButton->Click();
    EXPECT_EQ(p.s.Exp().Running().size(), 1u);
    EXPECT_EQ(p.panel->sailText->Text(), "船只正在远航");
    ASSERT_EQ(p.panel->Rows().size(), 1u);
    game::ExpeditionRow* row = p.panel->Rows()[0];
    EXPECT_EQ(row->label->Text(), game::VehicleInfo::Name(VehicleType::Sailboat) + " → 测试海域   3:00");
    EXPECT_TRUE(row->returnAd->gameObject().ActiveSelf());
    EXPECT_TRUE(row->doubleAd->gameObject().ActiveSelf());
    EXPECT_FALSE(p.panel->noneText->gameObject().ActiveSelf());

    // Doubled and due: the gold marker, no offers.
    game::ExpeditionSave copy = p.s.Exp().Running()[0];
    // Double receives a copy, so it has to find the running voyage itself; the last check reads
    // the flag from the manager's list. No frame is stepped after the clock moves, so the due
    // voyage is still listed and Refresh is called by hand.
    p.s.Exp().Double(copy);
    p.s.Game().AdvanceWallClock(180);
    p.panel->Refresh();
    EXPECT_EQ(row->label->Text(), game::VehicleInfo::Name(VehicleType::Sailboat) +
                                      " → 测试海域   正在归航……  <color=#FFD54A>战利品×2</color>");
    EXPECT_FALSE(row->returnAd->gameObject().ActiveSelf());
    EXPECT_FALSE(row->doubleAd->gameObject().ActiveSelf());
    EXPECT_TRUE(p.s.Exp().Running()[0].doubled);
}

TEST(ExpeditionPanelSail, RefusalChangesNothing) {
    test::VoyageOptions o;
    // One person is fewer than the two crew the sailboat needs. Sail is called directly, so the
    // refusal does not depend on the button's state.
    o.people = 1;
    PanelScene p(o);
    p.panel->SelectRegion(&p.s.Region());
    p.panel->SelectVehicle(0);
    p.panel->Sail();
    EXPECT_TRUE(p.s.Exp().Running().empty());
    EXPECT_TRUE(p.panel->noneText->gameObject().ActiveSelf());
}

}  // namespace
