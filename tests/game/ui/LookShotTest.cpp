// What the player sees on real game screens: every build card and the
// building info panel show their building's own picture (docs/build-panel.png),
// the trophy sits top right where the achievement toast points, and the storm
// vignette darkens the sea but not the HUD. Frames under SDL's offscreen GL
// driver; the picture tests are skipped without GL 3.3.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "SizedScreenGame.h"
#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "HeadlessGame.h"
#include "LookShot.h"
#include "UI/BuildCard.h"
#include "UI/BuildPanel.h"
#include "UI/HUD.h"
#include "UI/ExpeditionPanel.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/RelicPanel.h"
#include "UI/ResourceCounter.h"
#include "UI/ShopPanel.h"
#include "UI/WarehousePanel.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// The real game scene past the tutorial, at a raft level, on a screen.
class LookGame : public test::SizedScreenGame {
public:
    using SizedScreenGame::SizedScreenGame;
    void Begin(int raftLevel) { BeginPastTutorial(raftLevel, {99999, 9999, 999, 99999}); }
};

TEST(LookBuildPanel, EveryCardShowsItsBuildingsOwnPicture) {
    test::LookShot shot(1920, 1080);
    LookGame g({1920, 1080});
    g.Begin(12);
    g.UI().ShowBuildPanel();
    g.StepSeconds(0.6f);
    game::BuildPanel& panel = *g.UI().buildPanel;
    const engine::Sprite* generic = engine::Sprites::Get("building");
    std::set<const engine::Sprite*> seen;
    size_t cards = 0;
    for (int tab = 0; tab < 6; ++tab) {
        panel.SetTab(tab);
        g.Step();
        for (game::BuildCard* card : panel.Cards()) {
            if (!card->gameObject().ActiveSelf() || !card->Def()) continue;
            SCOPED_TRACE(card->Def()->id);
            ++cards;
            const engine::Sprite* s = card->icon->GetSprite();
            ASSERT_NE(s, nullptr);
            EXPECT_NE(s, generic);
            EXPECT_EQ(s->name, card->Def()->icon);
            seen.insert(s);
        }
        if (tab == 0 && shot.Ready()) shot.Take(g.Scene(), test::LookShot::Docs("build-panel.png"));
    }
    EXPECT_EQ(cards, g.Hub().Config().buildings.size());
    EXPECT_EQ(seen.size(), cards) << "two cards share a picture";
}

// The warehouse and the shop use their whole window: the grid on the left,
// the selected entry's detail card on the right.
TEST(LookPanels, TheWarehouseAndTheShopFillTheirWindows) {
    test::LookShot shot(1920, 1080);
    LookGame g({1920, 1080});
    g.Begin(6);
    game::UIManager& ui = g.UI();
    struct Case {
        const char* name;
        game::UIPopup* popup;
        engine::GameObject* detail;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"warehouse", ui.warehousePanel, ui.warehousePanel->detail, [&] { ui.ShowWarehouse(game::WarehousePanel::Rods); }},
        {"shop", ui.shopPanel, ui.shopPanel->detail->transform().Parent()->Find("DetailIdle") ? &ui.shopPanel->detail->transform().Parent()->Find("DetailIdle")->gameObject() : nullptr,
         [&] { ui.ShowShop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        g.StepSeconds(0.6f);
        engine::UISystem::UpdateLayout(g.Scene());
        if (shot.Ready()) shot.Keep(g.Scene(), c.name);
        ASSERT_NE(c.detail, nullptr);
        ASSERT_TRUE(c.detail->ActiveInHierarchy());
        engine::UIRect window = c.popup->window->ScreenRect();
        engine::UIRect card = c.detail->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(card.x, window.x + window.width * 0.4f);
        EXPECT_GT(card.XMax(), window.XMax() - window.width * 0.08f);
        EXPECT_GT(card.height, window.height * 0.6f);
        c.popup->Close();
        g.StepSeconds(0.4f);
    }
}

// A voyage's haul of common items (漂流瓶 in its near-white quality colour)
// reads on a dark tray, not white on the light window.
TEST(LookPanels, AVoyagesCommonLootReadsOnItsTray) {
    test::LookShot shot(1280, 720);
    if (!shot.Ready()) GTEST_SKIP() << "no GL 3.3 context: " << shot.Why();
    LookGame g({1280, 720});
    g.Begin(8);
    game::ExpeditionResultPopup* popup = g.Scene().FindObjectOfType<game::ExpeditionResultPopup>(true);
    ASSERT_NE(popup, nullptr);
    game::ExpeditionManager::Result r;
    r.resources = {120, 40, 0, 300};
    const game::ItemDefinition* bottle = g.Hub().Config().GetAnyItem("message_bottle");
    ASSERT_NE(bottle, nullptr);
    r.items.push_back({bottle, 3});
    popup->Show(r);
    g.StepSeconds(0.6f);
    engine::UISystem::UpdateLayout(g.Scene());
    engine::ImageRGBA frame = shot.Take(g.Scene());
    shot.Keep(g.Scene(), "voyage-loot");
    // Behind the loot line the window is dark, so the pale name contrasts.
    engine::UIRect loot = popup->lootText->Rect()->ScreenRect();
    uint8_t px[4];
    frame.Pixel(static_cast<int>(loot.x + 6), frame.height - 1 - static_cast<int>(loot.y + loot.height * 0.5f), px);
    EXPECT_LT(px[0] + px[1] + px[2], 3 * 90);
}

// Every region's pin, 亚特兰蒂斯遗迹 included, stays on the map with its
// name inside the pin.
TEST(LookPanels, MapPinsStayOnTheMap) {
    test::LookShot shot(1280, 720);
    LookGame g({1280, 720});
    g.Begin(12);
    game::UIManager& ui = g.UI();
    ui.ShowExpeditions();
    g.StepSeconds(0.6f);
    engine::UISystem::UpdateLayout(g.Scene());
    if (shot.Ready()) shot.Keep(g.Scene(), "expeditions");
    game::ExpeditionPanel& panel = *ui.expeditionPanel;
    engine::UIRect map = panel.map->ScreenRect();
    int pins = 0;
    for (size_t i = 0; i < panel.map->transform().ChildCount(); ++i) {
        engine::Transform* t = panel.map->transform().Child(i);
        if (t->gameObject().Name().rfind("Pin_", 0) != 0) continue;
        ++pins;
        SCOPED_TRACE(t->gameObject().Name());
        engine::UIRect r = t->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, map.x - 0.5f);
        EXPECT_LE(r.XMax(), map.XMax() + 0.5f);
        EXPECT_GE(r.y, map.y - 0.5f);
        EXPECT_LE(r.YMax(), map.YMax() + 0.5f);
        auto* label = t->Find("Label") ? t->Find("Label")->gameObject().GetComponent<engine::TextLabel>() : nullptr;
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->Fits(2.0f)) << label->Text();
    }
    EXPECT_EQ(pins, static_cast<int>(g.Hub().Config().regions.size()));
    // The region's loot line (漂流瓶 in its near-white colour) reads on a
    // dark tray.
    if (shot.Ready()) {
        engine::ImageRGBA frame = shot.Take(g.Scene());
        engine::UIRect rewards = panel.regionRewards->Rect()->ScreenRect();
        uint8_t px[4];
        frame.Pixel(static_cast<int>(rewards.XMax() - 10), frame.height - 1 - static_cast<int>(rewards.y + 10), px);
        EXPECT_LT(px[0] + px[1] + px[2], 3 * 90);
    }
    panel.Close();
    g.StepSeconds(0.4f);
    ui.ShowRelicPanel();
    g.StepSeconds(0.6f);
    if (shot.Ready()) shot.Keep(g.Scene(), "relics");
}

// Before the colony unlocks, the food-rate chip is gone, not an empty pill.
TEST(LookHud, NoEmptyFoodRatePillBeforeTheColony) {
    LookGame g({1280, 720});
    g.Begin(1);
    g.StepSeconds(0.5f);
    game::HUD& hud = *g.UI().Hud();
    ASSERT_FALSE(game::UILinks::Ask(game::UILinks::I().colonyUnlocked));
    engine::GameObject& chip = hud.foodRateText->transform().Parent()->gameObject();
    EXPECT_FALSE(chip.ActiveSelf());
}

TEST(LookHud, TheTrophySitsTopRightWhereTheToastPoints) {
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(1024, 768)}) {
        LookGame g(size);
        g.Begin(4);
        engine::UISystem::UpdateLayout(g.Scene());
        game::HUD& hud = *g.UI().Hud();
        ASSERT_TRUE(hud.achievementButton->gameObject().ActiveInHierarchy());
        engine::UIRect r = hud.achievementButton->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(r.x, size.x * 0.75f);
        EXPECT_GT(r.y, size.y * 0.6f);
        EXPECT_NE(std::string(game::AchievementManager::kReachedToastClose).find("点击右上角奖杯领取奖励"), std::string::npos);
    }
}

TEST(LookHud, TheStormVignetteLeavesTheHudCornersAlone) {
    test::LookShot shot(1280, 720);
    if (!shot.Ready()) GTEST_SKIP() << "no GL 3.3 context: " << shot.Why();
    LookGame g({1280, 720});
    g.Begin(4);
    game::UIManager& ui = g.UI();
    // Drawn with the 3D frame, under the HUD: at full strength the settings
    // button in the top right corner reads as it does in calm weather,
    // while the sea at the edge darkens.
    engine::UIRect chip = ui.Hud()->settingsButton->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    auto probe = [&](const engine::ImageRGBA& f, int x, int y) {
        uint8_t px[4];
        f.Pixel(x, f.height - 1 - y, px);
        return px[0] + px[1] + px[2];
    };
    // The weather sets the strength every frame: set it after the frame.
    g.Step();
    ui.SetStormVignette(0);
    engine::ImageRGBA calm = shot.Take(g.Scene());
    ui.SetStormVignette(1);
    engine::ImageRGBA storm = shot.Take(g.Scene(), test::LookShot::Docs("storm-hud.png"));
    const int cx = static_cast<int>(chip.x + 10), cy = static_cast<int>(chip.y + chip.height * 0.5f);
    EXPECT_NEAR(probe(storm, cx, cy), probe(calm, cx, cy), 12);
    // The sea along the left edge, between the HUD's rows, darkens.
    auto edge = [&](const engine::ImageRGBA& f) {
        int sum = 0, n = 0;
        for (int y = 330; y < 400; y += 5)
            for (int x = 0; x < 12; x += 3) sum += probe(f, x, y), ++n;
        return sum / n;
    };
    EXPECT_LT(edge(storm), edge(calm) * 0.8f);
}

}  // namespace
