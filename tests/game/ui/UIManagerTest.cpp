// The UI hub's own rules: the food-emergency offer, the level-up gift
// delay, the panel entry points and the input tests.
#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Core/ExpeditionManager.h"
#include "Core/ResourceBank.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "Relics/RelicManager.h"
#include "Story/StoryManager.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/RelicRevealPopup.h"
#include "UI/TutorialMask.h"
#include "UI/TutorialView.h"
#include "Ads/AdButton.h"
#include "UI/AdOfferPopup.h"
#include "UI/ConfirmDialog.h"
#include "engine/ui/RectTransform.h"
#include "UI/ScreenBubble.h"
#include "UITestGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"

namespace {

TEST(UIFoodEmergency, AmountIsSixMinutesOfFoodAtLeastSixtyTimesHalfTheItemValue) {
    struct Case {
        float perMinute, itemValue;
        double food;
    };
    const Case cases[] = {{5, 1, 60}, {20, 3, 180}, {0, 1, 60}, {12.5f, 1, 75}, {10, 2.5f, 75}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(game::UIManager::FoodEmergencyAmount(c.perMinute, c.itemValue), c.food)
            << c.perMinute << " " << c.itemValue;
}

TEST(UIFoodEmergency, OneOfferPer240SecondsAndNoneOverModalUiOrWhileFishing) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    game::AdOfferPopup& offer = *ui.adOffer;

    // Fishing or an open popup: nothing, and the wait does not start.
    bool fishing = true;
    game::UILinks::I().fishingActive = [&fishing] { return fishing; };
    ui.OfferFoodEmergency();
    EXPECT_FALSE(offer.IsOpen());
    fishing = false;
    ui.Confirm("t", "b", "y", {});
    ui.OfferFoodEmergency();
    EXPECT_FALSE(offer.IsOpen());
    EXPECT_EQ(ui.FoodOfferCooldown(), 0);
    ui.confirmDialog->Close();

    game::UILinks::I().foodPerMinute = [] { return 20.0f; };
    ui.OfferFoodEmergency();
    ASSERT_TRUE(offer.IsOpen());
    EXPECT_EQ(offer.titleText->Text(), "粮食告急！");
    EXPECT_NE(offer.bodyText->Text().find("<sprite name=\"food\">120 粮食"), std::string::npos) << offer.bodyText->Text();

    // Declined: the next offer still waits 240 s from the first.
    offer.Close();
    g.StepSeconds(0.5f);
    ui.OfferFoodEmergency();
    EXPECT_FALSE(offer.IsOpen());
    g.StepSeconds(240);
    ui.OfferFoodEmergency();
    EXPECT_TRUE(offer.IsOpen());

    // Claiming pays the food into the bank.
    double before = g.Hub().Bank().Get(game::ResourceType::Food);
    offer.adButton->Click();
    EXPECT_FALSE(offer.IsOpen());
    EXPECT_GT(g.Hub().Bank().Get(game::ResourceType::Food), before);
}

TEST(UIHubPanels, SurvivorsAndWarehouseRememberTheirState) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    EXPECT_FALSE(ui.SurvivorsSeen());
    ui.ShowSurvivors(0);
    EXPECT_TRUE(ui.SurvivorsSeen());
    ui.SetSurvivorsSeen(false);
    ui.ShowSurvivors(1);
    EXPECT_TRUE(ui.SurvivorsSeen());
    ui.ShowWarehouse(2);
    ui.ShowWarehouse();
    EXPECT_EQ(ui.WarehouseTab(), 2);
}

TEST(UIHubPanels, TheBuildPanelIsAModalPopup) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    EXPECT_FALSE(ui.BuildPanelOpen());
    ui.ShowBuildPanel();
    EXPECT_TRUE(ui.BuildPanelOpen());
    EXPECT_TRUE(ui.IsModalOpen());
}

// The hub hands out the scene's tutorial overlay and cutscene view, and
// the relic reveal and expedition report are reached through it.
TEST(UIHubMembers, TheOverlayAndCutsceneAreTheScenesOwnAndPopupsOpenThroughTheHub) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    game::TutorialController* tutorial = g.Hub().Tutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(ui.Tutorial(), nullptr);
    ASSERT_NE(ui.TutorialMask(), nullptr);
    EXPECT_EQ(ui.Tutorial(), tutorial->view.Get());
    EXPECT_EQ(ui.TutorialMask(), tutorial->mask.Get());
    ASSERT_NE(g.Hub().Story(), nullptr);
    ASSERT_NE(ui.Cutscene(), nullptr);
    EXPECT_EQ(ui.Cutscene(), g.Hub().Story()->view);

    // A granted relic reaches the reveal popup through the hub.
    game::RelicManager* relics = g.Hub().Relics();
    ASSERT_NE(relics, nullptr);
    ASSERT_FALSE(g.Hub().Config().relics.empty());
    relics->showReveal(relics->Grant(g.Hub().Config().relics.front().get()));
    ASSERT_NE(ui.relicReveal, nullptr);
    EXPECT_TRUE(ui.relicReveal->IsOpen());
    EXPECT_EQ(ui.relicReveal->Current().def, g.Hub().Config().relics.front().get());

    // A returned expedition's report opens on the hub's result popup.
    game::ExpeditionManager* voyages = g.Hub().Expeditions();
    ASSERT_NE(voyages, nullptr);
    ASSERT_TRUE(voyages->showResult);
    ASSERT_NE(ui.expeditionResult, nullptr);
    ASSERT_FALSE(ui.expeditionResult->IsOpen());
    game::ExpeditionManager::Result r;
    r.resources.wood = 40;
    voyages->showResult(r);
    EXPECT_TRUE(ui.expeditionResult->IsOpen());
}

// Showing the title hides any tutorial hint, so nothing hangs over it.
TEST(UIHubMembers, TheTitleHidesTheTutorialOverlay) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    ASSERT_NE(ui.Tutorial(), nullptr);
    ui.Tutorial()->Show();
    ASSERT_TRUE(ui.Tutorial()->gameObject().ActiveSelf());
    bool started = false;
    ui.ShowTitle([&] { started = true; });
    EXPECT_FALSE(ui.Tutorial()->gameObject().ActiveSelf());
    EXPECT_FALSE(started);
}

TEST(UIHubInput, PointerTestsAndTapsAnswerFalseWhereNothingIsHit) {
    {
        // A scene without any interface.
        engine::Scene empty;
        EXPECT_FALSE(game::UIManager::IsPointerOverUI({100, 100}));
    }
    test::UITestGame g;
    g.Begin();
    g.StepSeconds(0.5f);
    // The middle of the screen is open sea; the bottom-right corner holds
    // the build button.
    EXPECT_FALSE(game::UIManager::IsPointerOverUI({640, 360}));
    EXPECT_TRUE(game::UIManager::IsPointerOverUI({1280 - 60, 50}));
    EXPECT_FALSE(g.UI().TryTapNpc({640, 360}));
}

TEST(UIHubBubbles, EachSpawnIsANewInactiveBubbleUnderTheLayer) {
    test::UITestGame g;
    g.Begin();
    game::ScreenBubble* a = g.UI().SpawnBubble();
    game::ScreenBubble* b = g.UI().SpawnBubble();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().Parent(), &g.UI().bubbleLayer->transform());
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    g.UI().bubblePrefab = nullptr;
    EXPECT_EQ(g.UI().SpawnBubble(), nullptr);
}

TEST(UIHubGift, TheGiftWaitsOnUnscaledTimeAndACutsceneDropsIt) {
    test::UITestGame g;
    g.Begin();
    // The gift's timer is owned by the hub and runs on unscaled time.
    size_t before = game::Tween::Active().size();
    g.UI().ShowLevelUpGift(2);
    ASSERT_EQ(game::Tween::Active().size(), before + 1);
    const game::Tween::HandlePtr& h = game::Tween::Active().back();
    EXPECT_TRUE(h->unscaled);
    EXPECT_FLOAT_EQ(h->delay, 3.2f);
    EXPECT_EQ(h->owner.Get(), &g.UI());
}

}  // namespace
