// Reward offers: the service grants at once, the offer button's cooldown
// on the wall clock kept in the save, the mock provider, and the rewording
// of ad texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Ads/AdService.h"
#include "Ads/AdText.h"
#include "Ads/MockAdProvider.h"
#include "Ads/PlatformConfig.h"
#include "Core/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace game::test {
namespace {

// --- AdText ---------------------------------------------------------------

struct FixCase {
    // Becomes part of the generated test's name, so it must be unique in the list and use only
    // letters and digits.
    const char* name;
    std::string in;
    std::string out;
};

class AdTextTest : public ::testing::TestWithParam<FixCase> {};

TEST_P(AdTextTest, RulesApplyInOrder) { EXPECT_EQ(AdText::Fix(GetParam().in), GetParam().out); }

// Several rows depend on rule order. "看广告 x3" must match the longer phrase first; if the bare word
// were replaced earlier, the result would be "看免费 x3". The template with {0} also changes its verb
// to 领取, while the counted text with a real number keeps 已观看 and changes only the later word.
INSTANTIATE_TEST_SUITE_P(
    Rules, AdTextTest,
    ::testing::Values(FixCase{"WholeSupplyPhrase", "观看一段广告，即可免费领取补给", "免费领取补给"},
                      FixCase{"WatchOneAdPrefix", "看一段广告，双倍领取", "双倍领取"},
                      FixCase{"OrAdRecruit", "花费金币或者广告招募", "花费金币或者免费招募"},
                      FixCase{"AdRecruit", "广告招募幸存者", "免费招募幸存者"},
                      FixCase{"AchievementTemplate", "观看 {0} 次广告奖励", "领取 {0} 次免费奖励"},
                      FixCase{"CountedRewards", "已观看 5 次广告奖励", "已观看 5 次免费奖励"},
                      FixCase{"Connoisseur", "广告鉴赏家", "福利鉴赏家"},
                      FixCase{"WatchAd", "看广告 x3", "免费 x3"},
                      FixCase{"BareAd", "广告加速", "免费加速"},
                      FixCase{"EveryOccurrence", "广告，广告，看广告", "免费，免费，免费"},
                      FixCase{"RichTextKept", "<b>看广告</b>领取", "<b>免费</b>领取"},
                      FixCase{"NoAdWord", "免费领取 x2", "免费领取 x2"},
                      FixCase{"Empty", "", ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The bare word is contained in longer phrases, so it has to be tried last or those phrases would
// never match. Its replacement must not itself count as needing a fix, as the last check shows.
TEST(AdTextRulesTest, TableIsInItsFixedOrderWithTheBareWordLast) {
    const auto& rules = AdText::Rules();
    ASSERT_EQ(rules.size(), 9u);
    EXPECT_EQ(rules.front().first, "观看一段广告，即可免费领取补给");
    EXPECT_EQ(rules.back(), (AdText::Rule{"广告", "免费"}));
    EXPECT_FALSE(AdText::NeedsFix("免费"));
}

TEST(AdTextSceneTest, FixSceneRewritesEveryLabelInactiveOnesToo) {
    engine::Scene scene;
    engine::GameObject* canvas = engine::UIBuild::CreateCanvas(scene, "Canvas");
    engine::TextLabel* shown = engine::UIBuild::CreateLabel(*canvas, "Shown", "看广告领取", 30, {1, 1, 1, 1});
    engine::TextLabel* hidden = engine::UIBuild::CreateLabel(*canvas, "Hidden", "广告招募", 30, {1, 1, 1, 1});
    engine::TextLabel* plain = engine::UIBuild::CreateLabel(*canvas, "Plain", "开始游戏", 30, {1, 1, 1, 1});
    hidden->gameObject().SetActive(false);
    // The result counts the labels whose text changed: two of the three here, since the plain one
    // has nothing to replace.
    EXPECT_EQ(AdText::FixScene(scene), 2);
    EXPECT_EQ(shown->Text(), "免费领取");
    EXPECT_EQ(hidden->Text(), "免费招募");
    EXPECT_EQ(plain->Text(), "开始游戏");
    scene.Clear();
}

// An id needs the "adunit-" prefix and more than 10 characters. "adunit-1234" has 11 and passes,
// while "unit-12345678" has 13 but the wrong prefix.
TEST(PlatformConfigTest, RealAdUnitIds) {
    EXPECT_TRUE(PlatformConfig::IsReal("adunit-1234"));
    EXPECT_FALSE(PlatformConfig::IsReal("adunit-123"));  // 10 characters
    EXPECT_FALSE(PlatformConfig::IsReal("   "));
    EXPECT_FALSE(PlatformConfig::IsReal(""));
    EXPECT_FALSE(PlatformConfig::IsReal("unit-12345678"));
}

// --- Service and offer button ---------------------------------------------

class AdsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads the fixture's own variable, so a test moves real time by changing
        // `wall`. Clock, save and sound player are static hooks and are set before the service is
        // created.
        engine::Time::SetWallClock([this] { return wall; });
        engine::Time::Reset();
        AdService::UseSave(&save);
        AdButton::SetSoundPlayer([this](const std::string& clip, float, float) { sounds.push_back(clip); });
        canvas = engine::UIBuild::CreateCanvas(scene, "Canvas");
        engine::GameObject* svc = scene.CreateObject("AdService");
        service = svc->AddComponent<AdService>();
    }
    void TearDown() override {
        // The scene goes first, while the hooks its components may use are still in place. The
        // hooks are then cleared because they hold pointers into this fixture, which is destroyed
        // right after.
        scene.Clear();
        AdService::UseSave(nullptr);
        AdButton::SetSoundPlayer(nullptr);
        engine::Time::SetWallClock(nullptr);
        engine::Time::Reset();
    }
    // An offer button as a panel builds it: authored values set before set-up.
    AdButton* MakeOffer(AdPlacement p, float cooldown, const std::string& caption) {
        engine::Button* b = engine::UIBuild::CreateButton(*canvas, "Offer", caption, {0.2f, 0.6f, 0.3f, 1});
        // The batch holds back the component's set-up until EndBatch. The placement, cooldown and
        // label assigned in between are therefore already there when it runs.
        scene.BeginBatch();
        AdButton* offer = b->gameObject().AddComponent<AdButton>();
        offer->placement = p;
        offer->cooldownSeconds = cooldown;
        offer->label.Reset(b->gameObject().GetComponentInChildren<engine::TextLabel>(true));
        scene.EndBatch();
        return offer;
    }
    // Advances game time by 0.1 seconds and updates the scene, but leaves `wall` alone. Repeated
    // frames therefore never shorten a cooldown; they only refresh what is shown.
    void Frame() {
        engine::Time::BeginFrame(0.1f);
        scene.Tick();
    }
    static std::string LabelOf(AdButton* b) { return b->label.Get()->Text(); }

    int64_t wall = 1'700'000'000;
    SaveData save;
    std::vector<std::string> sounds;
    engine::Scene scene;
    engine::GameObject* canvas = nullptr;
    AdService* service = nullptr;
};

TEST_F(AdsSceneTest, ServiceGrantsAtOnceAndCountsTheGrant) {
    EXPECT_EQ(AdService::I(), service);
    std::vector<AdPlacement> granted;
    service->RewardGranted().Add([&granted](AdPlacement p) { granted.push_back(p); });
    int paid = 0;
    // A known scale before the offers, so the check below can tell that granting a reward did not
    // freeze or slow the game.
    engine::Time::SetTimeScale(1);
    service->ShowRewarded(AdPlacement::DiveRefill, [&paid] { ++paid; });
    // A null callback is allowed: the grant is still announced and counted, which is why
    // adsWatched reaches 2 while `paid` stays 1.
    service->ShowRewarded(AdPlacement::FreeSupply, nullptr);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(granted, (std::vector<AdPlacement>{AdPlacement::DiveRefill, AdPlacement::FreeSupply}));
    EXPECT_EQ(save.adsWatched, 2);
    EXPECT_FALSE(service->Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(service->RewardedReady(AdPlacement::Interstitial));
    // An interstitial shows nothing here and leaves the watched count as it was.
    service->TryInterstitial("dive_summary");
    EXPECT_FALSE(service->Showing());
    EXPECT_EQ(save.adsWatched, 2);
}

TEST_F(AdsSceneTest, ServiceFindsTheMockProviderEvenWhenInactive) {
    // Drops the service made in SetUp. The provider has to exist before the new service is added,
    // because the service is expected to have found it as soon as it is created.
    scene.Clear();
    engine::GameObject* overlay = scene.CreateObject("MockAd");
    MockAdProvider* mock = overlay->AddComponent<MockAdProvider>();
    overlay->SetActive(false);
    service = scene.CreateObject("AdService")->AddComponent<AdService>();
    EXPECT_EQ(service->Provider(), mock);
}

TEST_F(AdsSceneTest, OfferCaptionIsReworded) {
    AdButton* offer = MakeOffer(AdPlacement::DiveDouble, 0, "看广告双倍");
    EXPECT_EQ(LabelOf(offer), "免费双倍");
    EXPECT_EQ(offer->ReadyText(), "免费双倍");
    // The optional second argument replaces the ready caption, and the new text goes through the
    // same rewording as the authored one.
    offer->SetReward([] {}, std::string("观看一段广告，即可免费领取补给"));
    EXPECT_EQ(LabelOf(offer), "免费领取补给");
}

TEST_F(AdsSceneTest, CooldownCountsDownOnTheWallClockFromThirtyMinutes) {
    AdButton* offer = MakeOffer(AdPlacement::RodUpgrade, 1800, "升级鱼竿");
    int paid = 0;
    // Runs inside the click. Since the cooldown is stored before the reward, a reward that looks
    // at the save already sees the offer as used.
    offer->SetReward([&] {
        // The cooldown is already stored when the reward runs.
        EXPECT_EQ(save.AdCooldownUntil(static_cast<int>(AdPlacement::RodUpgrade)), wall + 1800);
        ++paid;
    });
    Frame();
    EXPECT_EQ(LabelOf(offer), "升级鱼竿");
    EXPECT_TRUE(offer->TargetButton()->Interactable());

    offer->TargetButton()->Click();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(save.adsWatched, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"click"});
    // The list grew to the placement, zeros before it.
    ASSERT_EQ(save.adCooldowns.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(save.adCooldowns[i], 0);

    Frame();
    EXPECT_EQ(LabelOf(offer), "30:00");
    EXPECT_FALSE(offer->TargetButton()->Interactable());
    EXPECT_FLOAT_EQ(offer->Remaining(), 1800);

    // A click while cooling only plays the error sound.
    offer->Click();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(sounds.back(), "error");

    // 1741 seconds pass, leaving 59. Another 58 leave 1, and the final second reaches the stored
    // end time, at which point the offer is ready again.
    wall += 1800 - 59;
    Frame();
    EXPECT_EQ(LabelOf(offer), "0:59");
    wall += 58;
    Frame();
    EXPECT_EQ(LabelOf(offer), "0:01");
    wall += 1;
    Frame();
    EXPECT_EQ(LabelOf(offer), "升级鱼竿");
    EXPECT_TRUE(offer->TargetButton()->Interactable());
    EXPECT_EQ(offer->Remaining(), 0);
}

TEST_F(AdsSceneTest, CooldownSurvivesARestartThroughTheSaveAndIsSharedByPlacement) {
    AdButton* offer = MakeOffer(AdPlacement::RodUpgrade, 1800, "升级鱼竿");
    offer->Click();
    // The save goes to its file and comes back in a new session.
    SaveData reloaded;
    ASSERT_TRUE(engine::FromJson(engine::ToJson(save), reloaded));
    // Clearing the scene destroys the old canvas and service, so both are created again against
    // the reloaded save, as a new session would do.
    scene.Clear();
    AdService::UseSave(&reloaded);
    canvas = engine::UIBuild::CreateCanvas(scene, "Canvas");
    service = scene.CreateObject("AdService")->AddComponent<AdService>();
    // 1800 − 600 = 1200 seconds left, or 20:00. The second offer has a 60-second cooldown of its
    // own but shows the same time, because what remains is read from the placement's saved end
    // time.
    wall += 600;
    AdButton* again = MakeOffer(AdPlacement::RodUpgrade, 1800, "升级鱼竿");
    AdButton* other = MakeOffer(AdPlacement::RodUpgrade, 60, "另一个");
    Frame();
    EXPECT_EQ(LabelOf(again), "20:00");
    EXPECT_EQ(LabelOf(other), "20:00");
}

TEST_F(AdsSceneTest, ShortCooldownListMeansNoCooldown) {
    // OfflineTriple is placement 0 and finds its entry. AchievementDouble lies past the end of the
    // list, which reads as no cooldown instead of failing.
    save.adCooldowns = {wall + 500};  // only placement 0
    AdButton* offer = MakeOffer(AdPlacement::AchievementDouble, 300, "双倍");
    EXPECT_EQ(offer->Remaining(), 0);
    AdButton* first = MakeOffer(AdPlacement::OfflineTriple, 300, "三倍");
    // The remaining time is not capped by the offer's own length: 500 seconds are left although it
    // is set to 300.
    EXPECT_FLOAT_EQ(first->Remaining(), 500);
}

TEST_F(AdsSceneTest, WithoutCooldownTheButtonIsNeverTouchedByTheOffer) {
    AdButton* offer = MakeOffer(AdPlacement::FreeSupply, 0, "领取");
    offer->TargetButton()->SetInteractable(false);  // the panel's own choice
    // A saved end time is ignored when the offer's own cooldown is 0: the caption stays and
    // nothing is left to wait for.
    save.SetAdCooldown(static_cast<int>(AdPlacement::FreeSupply), wall + 1000);
    Frame();
    EXPECT_EQ(LabelOf(offer), "领取");
    EXPECT_FALSE(offer->TargetButton()->Interactable());
    EXPECT_EQ(offer->Remaining(), 0);
    int paid = 0;
    offer->SetReward([&paid] { ++paid; });
    // Click pays although the button is disabled, because the offer looks only at its cooldown.
    // With none set, it can pay twice in a row, and neither payment overwrites the saved end time.
    offer->Click();
    offer->Click();
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(save.AdCooldownUntil(static_cast<int>(AdPlacement::FreeSupply)), wall + 1000);
}

TEST_F(AdsSceneTest, SetPlacementKeepsTheAuthoredCooldownForMinusOne) {
    AdButton* offer = MakeOffer(AdPlacement::FreeSupply, 120, "领取");
    // A value of -1 means "keep what was authored", so 120 remains. Zero is a real value and
    // switches the cooldown off.
    offer->SetPlacement(AdPlacement::SupplyGold, -1);
    EXPECT_EQ(offer->Placement(), AdPlacement::SupplyGold);
    EXPECT_EQ(offer->cooldownSeconds, 120);
    offer->SetPlacement(AdPlacement::SupplyWood, 0);
    EXPECT_EQ(offer->cooldownSeconds, 0);
}

TEST_F(AdsSceneTest, FractionalCooldownIsStoredInWholeSeconds) {
    AdButton* offer = MakeOffer(AdPlacement::BaitPack, 90.9f, "鱼饵");
    offer->Click();
    // The fraction is cut off, not rounded: 90.9 is stored as 90 seconds, where rounding would
    // have given 91.
    EXPECT_EQ(save.AdCooldownUntil(static_cast<int>(AdPlacement::BaitPack)), wall + 90);
}

TEST_F(AdsSceneTest, BadgeIsHiddenAtSetUp) {
    engine::Button* b = engine::UIBuild::CreateButton(*canvas, "Offer", "x", {1, 1, 1, 1});
    engine::GameObject* badge = scene.CreateObject("Badge", &b->transform());
    scene.BeginBatch();
    AdButton* offer = b->gameObject().AddComponent<AdButton>();
    // Assigned within the batch so that set-up finds the badge and can hide it.
    offer->badge = badge;
    scene.EndBatch();
    EXPECT_FALSE(badge->ActiveSelf());
}

struct CountdownCase {
    float seconds;
    const char* text;
};

class CountdownTextTest : public ::testing::TestWithParam<CountdownCase> {};

// Fractions are dropped, so 59.5 reads 0:59 and 0.4 already reads 0:00. Minutes are not carried
// into hours: 7200 seconds read 120:00.
TEST_P(CountdownTextTest, MinutesPlainSecondsTwoDigits) {
    EXPECT_EQ(AdButton::CountdownText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(CountdownCase{1800, "30:00"}, CountdownCase{1799, "29:59"}, CountdownCase{59.5f, "0:59"},
                                           CountdownCase{61, "1:01"}, CountdownCase{1, "0:01"}, CountdownCase{0.4f, "0:00"},
                                           CountdownCase{7200, "120:00"}));

// --- Mock provider ----------------------------------------------------------

class MockAdTest : public AdsSceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the overlay below is built on its canvas.
        AdsSceneTest::SetUp();
        overlay = &engine::UIBuild::CreateElement(*canvas, "MockAd").gameObject();
        group = overlay->AddComponent<engine::CanvasGroup>();
        closeButton = engine::UIBuild::CreateButton(*overlay, "Close", "", {1, 1, 1, 1});
        closeText = closeButton->gameObject().GetComponentInChildren<engine::TextLabel>(true);
        kind = engine::UIBuild::CreateLabel(*overlay, "Kind", "", 20, {1, 1, 1, 1});
        countdown = engine::UIBuild::CreateLabel(*overlay, "Count", "", 20, {1, 1, 1, 1});
        // The references are filled in before the provider's set-up runs at EndBatch. That set-up
        // hides the overlay, as the first check of the rewarded test shows.
        scene.BeginBatch();
        mock = overlay->AddComponent<MockAdProvider>();
        mock->root.Reset(overlay);
        mock->group.Reset(group);
        mock->closeButton.Reset(closeButton);
        mock->closeText.Reset(closeText);
        mock->kindText.Reset(kind);
        mock->countdownText.Reset(countdown);
        scene.EndBatch();
        // A scale other than 1 makes it visible whether the provider restores the earlier value
        // after an ad or simply sets 1.
        engine::Time::SetTimeScale(0.5f);
    }
    void TearDown() override {
        // The scale is global, so it returns to 1 before the shared tear-down.
        engine::Time::SetTimeScale(1);
        AdsSceneTest::TearDown();
    }
    // Plays whole frames of 0.25 seconds, so Run(2) is eight frames and a length in between is
    // rounded up. The small margin avoids an extra frame when the sum only just misses the target.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) {
            engine::Time::BeginFrame(0.25f);
            scene.Tick();
        }
    }

    engine::GameObject* overlay = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* closeButton = nullptr;
    engine::TextLabel* closeText = nullptr;
    engine::TextLabel* kind = nullptr;
    engine::TextLabel* countdown = nullptr;
    MockAdProvider* mock = nullptr;
};

TEST_F(MockAdTest, RewardedAdFreezesTheGameAndReportsWhetherItWasWatched) {
    EXPECT_FALSE(overlay->ActiveSelf());
    std::vector<bool> results;
    mock->ShowRewarded(AdPlacement::DiveDouble, [&results](bool w) { results.push_back(w); });
    EXPECT_TRUE(overlay->ActiveSelf());
    // Scaled time stands still while the ad is open. The countdown still has to run in the steps
    // below, so it cannot depend on scaled time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(mock->IsRewardedReady(AdPlacement::DiveDouble));
    EXPECT_EQ(kind->Text(), MockAdProvider::kRewardedKind);
    EXPECT_EQ(countdown->Text(), "6");
    EXPECT_EQ(closeText->Text(), MockAdProvider::kSkip);
    EXPECT_TRUE(closeButton->Interactable());

    Run(2);
    // Four of the six seconds are still to go. Skipping is allowed, but the callback gets false,
    // so the caller knows not to pay.
    closeButton->Click();  // skipped early
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    // The time scale is back as soon as the ad closes, while the overlay needs these two frames to
    // fade before it is switched off.
    Run(0.5f);  // the fade out, then the overlay hides
    EXPECT_FALSE(overlay->ActiveSelf());

    mock->ShowRewarded(AdPlacement::DiveDouble, [&results](bool w) { results.push_back(w); });
    // The full six seconds pass, so the caption turns into the claim text, the number is cleared,
    // and closing now reports true.
    Run(6);
    EXPECT_EQ(closeText->Text(), MockAdProvider::kClaim);
    EXPECT_EQ(countdown->Text(), "");
    mock->OnClose();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mock->IsRewardedReady(AdPlacement::DiveDouble));
}

TEST_F(MockAdTest, InterstitialClosesOnlyAfterItsDelay) {
    int closed = 0;
    mock->ShowInterstitial([&closed] { ++closed; });
    EXPECT_EQ(closeText->Text(), "3 秒后可关闭");
    EXPECT_FALSE(closeButton->Interactable());
    Run(1);
    // Calls OnClose directly, past the disabled button. With two seconds left, the provider itself
    // has to ignore it: no callback, and the ad stays open.
    mock->OnClose();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(mock->Active());
    EXPECT_EQ(closeText->Text(), "2 秒后可关闭");
    // The three seconds are up, so the same call now closes the ad, runs the callback once and
    // restores the scale of 0.5.
    Run(2);
    EXPECT_EQ(closeText->Text(), MockAdProvider::kCloseAd);
    mock->OnClose();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(MockAdTest, DebugCompleteFinishesAnOpenAdAsWatched) {
    mock->DebugComplete();  // nothing open: nothing happens
    std::vector<bool> results;
    mock->ShowRewarded(AdPlacement::FishDouble, [&results](bool w) { results.push_back(w); });
    // Finishes the ad at once, without waiting for the countdown, and still reports it as watched.
    mock->DebugComplete();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(mock->Active());
}

}  // namespace
}  // namespace game::test
