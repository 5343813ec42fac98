// The HUD: counters after bank changes, the level display, feature
// buttons, badges, the cutscene hiding and the text rules.
#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "UI/HUD.h"
#include "UI/ResourceCounter.h"
#include "UI/UIBar.h"
#include "UITestGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::HUD;
using game::ResourceType;

// Three levels at 0, 30 and 60 tiles.
test::HeadlessGame::Options ThreeLevels() {
    // Starts from the usual UI test options and adds to their hook instead of replacing it.
    test::HeadlessGame::Options o = test::UITestGame::MakeOptions();
    auto base = o.afterBuild;
    // The old hook is captured by value because this lambda runs after the function has returned.
    // It's called first, so the level changes below have the last word.
    o.afterBuild = [base](engine::Scene& s) {
        base(s);
        auto* hub = s.FindObjectOfType<game::GameManager>(true);
        hub->config.levels.resize(3);
        const char* names[] = {"漂流木筏", "小木筏", "海上村落"};
        for (int i = 0; i < 3; ++i) {
            hub->config.levels[i].name = names[i];
            // The save counts levels from 1 and this list from 0: raftLevel 2 is entry 1, which
            // starts at 30 tiles.
            hub->config.levels[i].tileThreshold = 30 * i;
        }
    };
    return o;
}

TEST(HUDCounters, CountersShowTheBankAfterChanges) {
    test::UITestGame g;
    g.Begin();
    HUD& hud = *g.UI().Hud();
    game::ResourceBank& bank = g.Hub().Bank();
    // Add takes a change, not a balance, so the starting gold is subtracted to land on exactly
    // 1500.
    bank.Add(ResourceType::Gold, 1500 - bank.Get(ResourceType::Gold));
    bank.Add(ResourceType::Wood, 12);
    // Two seconds let the shown numbers catch up with the bank.
    g.StepSeconds(2);
    EXPECT_EQ(hud.Counter(ResourceType::Gold)->valueText->Text(), "1.5K");
    // The starting wood isn't fixed here, so the expected text is built from the bank: rounded to
    // a whole number, then shortened.
    EXPECT_EQ(hud.Counter(ResourceType::Wood)->valueText->Text(),
              game::NumberFormat::Short(std::nearbyint(bank.Get(ResourceType::Wood))));
    for (ResourceType t : {ResourceType::Wood, ResourceType::Scrap, ResourceType::Food, ResourceType::Gold})
        EXPECT_EQ(hud.Counter(t)->type, t);
}

TEST(HUDLevel, BarMovesTowardsTheTileFractionAtOnePerSecond) {
    test::UITestGame g(ThreeLevels());
    g.Begin();
    HUD& hud = *g.UI().Hud();
    g.Raft().tileCount = 15;
    // At 1 per second the bar can cross its whole range in this time, so it has settled wherever
    // it began.
    g.StepSeconds(1);
    EXPECT_EQ(hud.levelNameText->Text(), "Lv.1 漂流木筏");
    EXPECT_EQ(hud.levelProgressText->Text(), "15/30 格 → 小木筏");
    EXPECT_NEAR(hud.levelBar->Value(), 0.5f, 1e-5f);

    // Level 2 at 45 tiles: half way to 60.
    g.Hub().Save().raftLevel = 2;
    // Progress counts from the level's own threshold: (45 - 30) / (60 - 30) = 0.5, not 45 / 60 =
    // 0.75.
    g.Raft().tileCount = 45;
    g.StepSeconds(1);
    EXPECT_NEAR(hud.FillShown(), 0.5f, 1e-5f);
    // A jump to 60 tiles moves the bar at 1 per second, not at once.
    g.Raft().tileCount = 60;
    g.StepSeconds(0.25f);
    // From 0.5, a quarter second adds 0.25. The wide tolerance allows for time passing in whole
    // frames.
    EXPECT_NEAR(hud.FillShown(), 0.75f, 0.02f);
    // Another half second would carry the bar to 1.25, so this also checks that it stops at 1. The
    // save still says level 2: reaching the threshold fills the bar without raising the level.
    g.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(hud.FillShown(), 1.0f);

    // The last level: full bar and the tile count.
    g.Hub().Save().raftLevel = 3;
    // No level follows, so there is no next threshold to divide by; the text drops the target and
    // the bar stays full.
    g.Raft().tileCount = 75;
    g.StepSeconds(1.1f);
    EXPECT_EQ(hud.levelNameText->Text(), "Lv.3 海上村落");
    EXPECT_EQ(hud.levelProgressText->Text(), "75 格 · 已达最高等级");
    EXPECT_FLOAT_EQ(hud.levelBar->Value(), 1.0f);
}

TEST(HUDRules, HabitabilityLabelsFoodRatesHooksAndBadgeCounts) {
    struct Habit {
        int h;
        const char* label;
    };
    // The values sit on both sides of each limit: 90, 60 and 35 each belong to the better label,
    // and one less falls to the next.
    for (Habit c : {Habit{100, "安居"}, Habit{90, "安居"}, Habit{89, "舒适"}, Habit{60, "舒适"}, Habit{59, "一般"},
                    Habit{35, "一般"}, Habit{34, "糟糕"}, Habit{0, "糟糕"}})
        EXPECT_STREQ(HUD::HabitLabel(c.h), c.label) << c.h;

    // Zero takes a plus sign, like a gain.
    EXPECT_EQ(HUD::FoodRateText(0), "+0/分");
    EXPECT_EQ(HUD::FoodRateText(12), "+12/分");
    EXPECT_EQ(HUD::FoodRateText(-3), "-3/分");
    EXPECT_EQ(HUD::FoodRateText(1500), "+1.5K/分");

    struct Hooks {
        float value;
        const char* text;
    };
    // A value of 1 shows nothing. Halves round to the even number, so 1.5 and 2.5 both give x2
    // while 3.5 gives x4.
    for (Hooks c : {Hooks{1, ""}, Hooks{1.5f, "<sprite name=\"hook\">x2"}, Hooks{2.5f, "<sprite name=\"hook\">x2"},
                    Hooks{3.5f, "<sprite name=\"hook\">x4"}, Hooks{3, "<sprite name=\"hook\">x3"}})
        EXPECT_EQ(HUD::HookText(c.value), c.text) << c.value;

    EXPECT_EQ(HUD::BadgeCount(1), "1");
    EXPECT_EQ(HUD::BadgeCount(99), "99");
    EXPECT_EQ(HUD::BadgeCount(100), "99+");
    EXPECT_EQ(HUD::BadgeCount(120), "99+");
}

TEST(HUDFeatures, ButtonsAppearTheFrameTheirFeatureUnlocks) {
    test::UITestGame g;
    g.Begin();
    HUD& hud = *g.UI().Hud();
    // A reference to the shared links, so a callback set later in the test reaches the HUD on its
    // next frame.
    game::UILinks& l = game::UILinks::I();
    g.Step();
    // With no callbacks set, these features count as locked.
    for (engine::Button* b : {hud.diveButton, hud.fishingButton, hud.shopButton, hud.survivorsButton, hud.researchButton,
                              hud.expeditionButton, hud.supplyButton})
        EXPECT_FALSE(b->gameObject().ActiveSelf()) << b->gameObject().Name();
    for (engine::Button* b : {hud.expandButton, hud.buildButton, hud.upgradeButton, hud.settingsButton})
        EXPECT_TRUE(b->gameObject().ActiveSelf()) << b->gameObject().Name();

    l.diveUnlocked = [] { return true; };
    l.diveCooldownFraction = [] { return 0.4f; };
    // Seconds round up, so 12.2 reads as 13 and the label doesn't reach zero early.
    l.diveCooldownSeconds = [] { return 12.2f; };
    l.fishingUnlocked = [] { return true; };
    l.colonyUnlocked = [] { return true; };
    l.habitability = [] { return 90; };
    l.habitabilityFactor = [] { return 1.2f; };
    l.foodPerMinute = [] { return 6.0f; };
    l.expeditionsUnlocked = [] { return true; };
    l.expeditionNextReturn = [] { return 125.0; };
    g.Raft().production.food = 0.1;  // 6 per minute: net exactly 0
    g.Step();
    EXPECT_TRUE(hud.diveButton->gameObject().ActiveSelf());
    EXPECT_EQ(hud.diveLabel->Text(), "13秒");
    EXPECT_TRUE(hud.diveAdBadge->ActiveSelf());
    EXPECT_FLOAT_EQ(hud.diveCooldown->FillAmount(), 0.4f);
    EXPECT_TRUE(hud.fishingButton->gameObject().ActiveSelf());
    EXPECT_TRUE(hud.shopButton->gameObject().ActiveSelf());
    EXPECT_TRUE(hud.survivorsButton->gameObject().ActiveSelf());
    EXPECT_EQ(hud.habitText->Text(), "宜居度 90  <size=75%>安居 ×1.20</size>");
    EXPECT_EQ(hud.habitText->Color(), glm::vec4(0.6f, 1, 0.55f, 1));
    EXPECT_EQ(hud.foodRateText->Text(), "+0/分");
    // A net of exactly zero gets the same green as a good habitability, not a warning colour.
    EXPECT_EQ(hud.foodRateText->Color(), glm::vec4(0.6f, 1, 0.55f, 1));
    // 125 seconds is 2 minutes and 5 seconds, with the seconds padded to two digits.
    EXPECT_EQ(hud.expeditionBadgeText->Text(), "2:05");

    // The seconds callback still answers 12.2, so this shows that the fraction alone decides
    // whether the button is cooling down.
    l.diveCooldownFraction = [] { return 0.0f; };
    l.expeditionNextReturn = [] { return 0.0; };
    g.Step();
    EXPECT_EQ(hud.diveLabel->Text(), "潜水");
    EXPECT_FALSE(hud.diveAdBadge->ActiveSelf());
    EXPECT_EQ(hud.expeditionBadgeText->Text(), "归航");
}

TEST(HUDFeatures, DiveButtonRefillsDuringTheCooldownButNotDuringADive) {
    test::UITestGame g;
    g.Begin();
    HUD& hud = *g.UI().Hud();
    game::UILinks& l = game::UILinks::I();
    int refills = 0, dives = 0;
    bool diving = false;
    l.diveUnlocked = [] { return true; };
    l.diveCooldownFraction = [] { return 0.5f; };
    // Captured by reference, so the test can start a dive between two clicks.
    l.diveActive = [&diving] { return diving; };
    l.refillDive = [&refills] { ++refills; };
    l.startDive = [&dives] { ++dives; };
    g.Step();
    // During a cooldown one click does both: it refills the dive and then starts it.
    hud.diveButton->Click();
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(dives, 1);
    diving = true;
    // No frame runs between the change and this click, so the button must ask about the dive at
    // the moment it's pressed.
    hud.diveButton->Click();
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(dives, 2) << "the dive itself refuses with its own message";
}

TEST(HUDBadges, UpgradeBadgeShowsWhenGoldPaysTheNextLevel) {
    test::UITestGame g;
    g.Begin();
    HUD& hud = *g.UI().Hud();
    game::ResourceBank& bank = g.Hub().Bank();
    bank.Add(ResourceType::Gold, -bank.Get(ResourceType::Gold));
    // Several frames instead of one, so the test doesn't depend on the badge being refreshed in
    // the very next frame.
    g.Step(16);
    EXPECT_FALSE(hud.upgradeBadge->ActiveSelf());
    // Without an upgrade to pay for, gold could never bring up the badge.
    ASSERT_FALSE(g.Hub().Config().upgrades.empty());
    bank.Add(ResourceType::Gold, 1e9);
    g.Step(16);
    EXPECT_TRUE(hud.upgradeBadge->ActiveSelf());

    // Achievements: absent manager hides the button; counts read "99+".
    game::UILinks::I().achievementsClaimable = [] { return 120; };
    g.Step(16);
    EXPECT_TRUE(hud.achievementButton->gameObject().ActiveSelf());
    EXPECT_EQ(hud.achievementBadgeText->Text(), "99+");
    game::UILinks::I().achievementsClaimable = [] { return 0; };
    g.Step(16);
    EXPECT_FALSE(hud.achievementBadge->ActiveSelf());
}

TEST(HUDVisibility, CutscenesForceItTransparentAndItFadesBackAfterwards) {
    test::UITestGame g;
    g.Begin();
    HUD& hud = *g.UI().Hud();
    g.StepSeconds(0.5f);
    EXPECT_NEAR(hud.group->Alpha(), 1.0f, 1e-4f);
    bool playing = true;
    game::UILinks::I().storyPlaying = [&playing] { return playing; };
    g.StepSeconds(0.5f);
    // Exactly zero, without a tolerance, because a cutscene sets the value outright instead of
    // fading towards it.
    EXPECT_EQ(hud.group->Alpha(), 0.0f);
    EXPECT_FALSE(hud.group->BlocksRaycasts());
    EXPECT_FALSE(hud.group->Interactable());
    playing = false;
    g.Step();
    // Input comes back in the first frame after the cutscene, while the HUD is still mostly
    // transparent; only the look fades in.
    EXPECT_TRUE(hud.group->BlocksRaycasts());
    EXPECT_LT(hud.group->Alpha(), 0.5f);
    g.StepSeconds(0.45f);
    EXPECT_NEAR(hud.group->Alpha(), 1.0f, 1e-4f);

    // Fishing fades it out and takes its input; diving hides the level card
    // and dims the actions.
    g.UI().SetFishing(true);
    g.StepSeconds(0.35f);
    EXPECT_NEAR(hud.group->Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(hud.group->Interactable());
    g.UI().SetFishing(false);
    g.UI().SetDiving(true);
    g.StepSeconds(0.35f);
    // Diving leaves the HUD as a whole visible and fades only the group of action buttons inside
    // it.
    EXPECT_NEAR(hud.group->Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(hud.actionsGroup->Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(hud.levelPanel->ActiveSelf());
    g.UI().SetDiving(false);
    g.StepSeconds(0.35f);
    EXPECT_TRUE(hud.levelPanel->ActiveSelf());
    EXPECT_NEAR(hud.actionsGroup->Alpha(), 1.0f, 1e-4f);
}

TEST(HUDVisibility, TheTitleHidesTheHudUntilGameplayBegins) {
    test::UITestGame g;
    // Start rather than Begin, since the test needs the game to wait at the title.
    g.Start();
    g.Step();  // the hub asked for the title
    HUD& hud = *g.UI().Hud();
    g.StepSeconds(0.5f);
    EXPECT_NEAR(hud.group->Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(g.Hub().Started());
    // Starting play is what releases the HUD; the half second covers its fade in.
    g.Hub().BeginGame();
    g.StepSeconds(0.5f);
    EXPECT_NEAR(hud.group->Alpha(), 1.0f, 1e-4f);
}

}  // namespace
