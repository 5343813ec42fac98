// The expedition result popup: its texts for the kinds of result, and a
// real return shown in the game's interface one result at a time.

#include <gtest/gtest.h>

#include "VoyageScene.h"
#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ExpeditionRegion.h"
#include "Data/ItemDefinition.h"
#include "Data/QualityInfo.h"
#include "Data/RelicDefinition.h"
#include "Data/SpecialtyInfo.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/UIManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::ExpeditionResultPopup;
using Result = game::ExpeditionManager::Result;

// Result holds raw pointers to the region, the item and the relic, so the locals they point at
// have to outlive the Compose call. Each optional part is filled here, so the four texts show
// their order and separators when nothing is missing.
TEST(ExpeditionResultTexts, FullResult) {
    game::ExpeditionRegion region;
    region.displayName = "珊瑚群岛";
    game::ItemDefinition pearl;
    pearl.displayName = "珍珠";
    pearl.quality = game::ItemQuality::Rare;
    game::RelicDefinition relic;
    relic.displayName = "古老罗盘";
    Result r;
    r.region = &region;
    r.vehicle = game::VehicleType::Submarine;
    r.resources[game::ResourceType::Wood] = 260;
    r.items.emplace_back(&pearl, 3);
    r.relic = &relic;
    r.log = "海面很平静。";
    r.doubled = true;
    game::SurvivorSave p;
    p.name = "阿海";
    p.rank = 2;
    p.specialty = game::Specialty::Fisher;
    r.rescued.push_back(p);

    const auto t = ExpeditionResultPopup::Compose(r);
    EXPECT_EQ(t.title, "深海潜艇从「珊瑚群岛」归来！");
    EXPECT_EQ(t.log, "<i>航海日志：海面很平静。</i>");
    // The resource, quality, star and specialty texts come from the same helpers the game has, so
    // this pins the layout and not their formatting. Each item ends in three spaces, even the last
    // one, so trimming the line would break the match.
    EXPECT_EQ(t.loot, game::NumberFormat::CostText(r.resources) + "\n" +
                          game::QualityInfo::Rich(game::ItemQuality::Rare, "珍珠") + " ×3   " +
                          "\n宝物：<color=#FFD54A>古老罗盘</color>" + "\n<color=#FFD54A>（战利品已翻倍）</color>");
    EXPECT_EQ(t.people, "救回 1 名幸存者：\n阿海 " + game::SpecialtyInfo::Stars(2) + " " +
                            game::SpecialtyInfo::Name(game::Specialty::Fisher) + "   ");
}

// With nothing set there is no region to name, so the title falls back to a plain one. Log and
// loot stay empty, but people still gets a sentence, as finding nobody is also news.
TEST(ExpeditionResultTexts, EmptyResultOfARemovedRegion) {
    const auto t = ExpeditionResultPopup::Compose(Result{});
    EXPECT_EQ(t.title, "远航归来");
    EXPECT_EQ(t.log, "");
    EXPECT_EQ(t.loot, "");
    EXPECT_EQ(t.people, "这次没有找到幸存者（或木筏人口已满）");
}

TEST(ExpeditionResultPopupScene, ReturnsShowOneAfterTheOther) {
    test::VoyageOptions o;
    o.realUI = true;
    test::VoyageScene s(o);
    s.Begin();
    game::ExpeditionManager& m = s.Exp();
    // Two different vehicles are sent so that both voyages can be under way at once. The counts
    // below need both, hence ASSERT.
    ASSERT_TRUE(m.TrySend(s.Region(), game::VehicleType::Sailboat));
    ASSERT_TRUE(m.TrySend(s.Region(), game::VehicleType::Submarine));
    s.Game().StepSeconds(3);  // the sail toasts fade
    // This moves only the wall clock, far past the region's 180 s. The frames stepped afterwards
    // let the game settle both voyages and open the popup.
    s.Game().AdvanceWallClock(1000);
    s.Game().StepSeconds(1.2f);

    auto* popup = s.Game().Scene().FindObjectOfType<ExpeditionResultPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    ASSERT_NE(popup->titleText, nullptr);
    // Only the region name is checked, so it does not matter which of the two boats is shown
    // first.
    EXPECT_NE(popup->titleText->Text().find("测试海域"), std::string::npos);
    // The second result waits while the first is open.
    EXPECT_EQ(m.PendingResults().size(), 1u);
    // Time alone must not move the queue on: of two results one is on show and one is pending
    // until the button is clicked.
    s.Game().StepSeconds(1);
    EXPECT_EQ(m.PendingResults().size(), 1u);

    ASSERT_NE(popup->okButton, nullptr);
    popup->okButton->Click();
    // Half a second covers closing and reopening. The pending count falls from 1 to 0 while the
    // popup is open again, now for the second result.
    s.Game().StepSeconds(0.5f);
    EXPECT_TRUE(m.PendingResults().empty());
    EXPECT_TRUE(popup->IsOpen());
}

}  // namespace
