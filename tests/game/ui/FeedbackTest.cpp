// The feedback layer: toasts, banners, floating texts, flying icons,
// counters, the combo text, the flash and the storm vignette.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Core/ResourceBank.h"
#include "UI/Banner.h"
#include "UI/FloatingText.h"
#include "UI/FlyingIcon.h"
#include "UI/HUD.h"
#include "UI/ResourceCounter.h"
#include "UI/Toast.h"
#include "UITestGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::BannerStyle;
using game::ResourceType;

// A world point the scene's camera sees.
glm::vec3 Visible() {
    // Twelve units straight ahead of the main camera, which is the middle of the view. The camera
    // is used unchecked, so call this only after Begin has built the scene.
    engine::Camera* cam = engine::Camera::Main();
    return cam->transform().Position() + cam->transform().Forward() * 12.0f;
}

// Passing false leaves out inactive objects. Icons and texts that have gone back to their pool are
// therefore not counted, only those in use.
template <class T>
int ActiveUnder(engine::GameObject& root) {
    std::vector<T*> all;
    root.GetComponentsInChildren<T>(all, false);
    return static_cast<int>(all.size());
}

TEST(UIToast, TheSameTextOnScreenOrWaitingShowsOnce) {
    test::UITestGame g;
    g.Begin();
    game::Toast& t = *g.UI().toast;
    g.UI().ShowToast("木材不足！");
    g.UI().ShowToast("木材不足！");
    // Waiting does not include the toast on screen. The repeated text matches the one showing and
    // is dropped, so nothing queues.
    EXPECT_EQ(t.Waiting(), 0u);
    g.UI().ShowToast("废料不足！");
    g.UI().ShowToast("废料不足！");
    // The second text queues once; its repeat matches the one already waiting and is dropped as
    // well.
    EXPECT_EQ(t.Waiting(), 1u);
    ASSERT_TRUE(t.Current().has_value());
    EXPECT_EQ(*t.Current(), "木材不足！");
    // After the first has gone, the same text may show again.
    g.StepSeconds(2.4f);
    EXPECT_EQ(*t.Current(), "废料不足！");
    g.UI().ShowToast("木材不足！");
    // The wood text is no longer on screen or in the queue, so it is accepted again and waits
    // behind the scrap text.
    EXPECT_EQ(t.Waiting(), 1u);
}

TEST(UIToast, ThreeToastsHoldTheirTimesLessTheOverlapWhileOthersWait) {
    test::UITestGame g;
    g.Begin();
    game::Toast& t = *g.UI().toast;
    g.UI().ShowToast("一", 2);
    g.UI().ShowToast("二", 2);
    g.UI().ShowToast("三", 2);
    // The first started with nothing waiting.
    EXPECT_FLOAT_EQ(t.CurrentHold(), 2.0f);
    EXPECT_TRUE(t.gameObject().ActiveSelf());

    // Each shows for hold + 0.25 s fade: 2.25, then 1.95, then 2.25.
    struct Phase {
        // Seconds since the first toast appeared, not the length of the phase; the loop steps by
        // the difference.
        float until;
        const char* text;
        float hold;
    };
    // The samples sit close to either side of each change. The first toast ends at 2.25 s, the
    // second at 2.25 + 1.95 = 4.20 s and the third at 4.20 + 2.25 = 6.45 s. The second holds 1.7 s
    // instead of 2 because another is waiting when it starts; the third has none behind it and
    // keeps its full 2 s.
    const Phase phases[] = {{2.15f, "一", 2.0f}, {2.35f, "二", 1.7f}, {4.1f, "二", 1.7f}, {4.3f, "三", 2.0f}, {6.4f, "三", 2.0f}};
    float now = 0;
    for (const Phase& p : phases) {
        g.StepSeconds(p.until - now);
        now = p.until;
        ASSERT_TRUE(t.Current().has_value()) << "at " << now;
        EXPECT_EQ(*t.Current(), p.text) << "at " << now;
        EXPECT_FLOAT_EQ(t.CurrentHold(), p.hold) << "at " << now;
    }
    // Brings the clock to 6.6 s, past the end of the last toast at 6.45 s.
    g.StepSeconds(0.2f);
    EXPECT_FALSE(t.Showing());
    EXPECT_FALSE(t.gameObject().ActiveSelf());
}

TEST(UIBanner, StylesColourTheRibbonAndRaysAndUnknownStylesKeepThePrevious) {
    test::UITestGame g;
    g.Begin();
    game::Banner& b = *g.UI().banner;
    struct Case {
        BannerStyle style;
        glm::vec4 ribbon, rays;
    };
    const Case cases[] = {
        {BannerStyle::LevelUp, {1, 0.72f, 0.15f, 1}, {1, 0.92f, 0.5f, 0.9f}},
        {BannerStyle::Danger, {0.9f, 0.25f, 0.2f, 1}, {1, 0.4f, 0.3f, 0.7f}},
        {BannerStyle::Storm, {0.35f, 0.45f, 0.75f, 1}, {0.6f, 0.8f, 1, 0.7f}},
        {static_cast<BannerStyle>(7), {0.35f, 0.45f, 0.75f, 1}, {0.6f, 0.8f, 1, 0.7f}},  // keeps Storm's
    };
    // All the cases share one banner and their order matters: the unknown style must come straight
    // after Storm, as it is expected to keep Storm's colours.
    for (const Case& c : cases) {
        g.UI().ShowBanner("标题", "副标题", c.style);
        EXPECT_TRUE(b.Showing());
        EXPECT_EQ(b.ribbon->Color(), c.ribbon) << static_cast<int>(c.style);
        EXPECT_EQ(b.raysImage->Color(), c.rays) << static_cast<int>(c.style);
        // Hold 2.6 s, fade 0.35 s, then idle.
        g.StepSeconds(3.1f);
        // The banner must be idle before the next case. While one is showing, a new one would only
        // queue, and the ribbon would still have the old colour.
        EXPECT_FALSE(b.Showing());
    }
}

TEST(UIBanner, BannersQueueWithoutDeduplicationAndTheRaysTurn) {
    test::UITestGame g;
    g.Begin();
    game::Banner& b = *g.UI().banner;
    g.UI().ShowBanner("木筏升级！", "", BannerStyle::LevelUp);
    g.UI().ShowBanner("木筏升级！", "", BannerStyle::LevelUp);
    // Unlike toasts, a banner with the same text as the one showing still queues.
    EXPECT_EQ(b.Waiting(), 1u);
    EXPECT_EQ(b.titleText->Text(), "木筏升级！");
    float z0 = b.rays->transform().LocalEulerAngles().z;
    g.StepSeconds(1.0f);
    float turned = b.rays->transform().LocalEulerAngles().z - z0;
    // The remainder folds the difference into -180 to 180, so passing through zero does no harm:
    // from 10° to 340° is a difference of 330, which becomes -30. The rays turn by 30° a second.
    EXPECT_NEAR(std::remainder(turned, 360.0f), -30.0f, 1.0f);
    // The content sprang into shape.
    EXPECT_NEAR(b.content->transform().LocalScale().x, 1.0f, 1e-3f);
    // Four seconds in, the first banner is over. Even at the full 2.95 s each the second ends by
    // about 5.9 s, so the check after seven seconds finds none.
    g.StepSeconds(3.0f);
    EXPECT_TRUE(b.Showing()) << "the second banner follows";
    g.StepSeconds(3.0f);
    EXPECT_FALSE(b.Showing());
}

TEST(UIFlyingIcons, CountsFollowTheAmountThresholds) {
    struct Case {
        double amount;
        int icons;
    };
    // Most amounts come in pairs on either side of a threshold: 7 gives two icons and 8 gives
    // three, 532 gives six and 533 gives seven. A million still gives seven. Zero, negative
    // amounts and NaN give one.
    const Case cases[] = {{0, 1},   {1, 1},   {2, 2},     {7, 2},  {8, 3},   {22, 3},  {23, 4},
                          {64, 4},  {65, 5},  {186, 5},   {187, 6}, {532, 6}, {533, 7}, {1'000'000, 7},
                          {-5, 1},  {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : cases) EXPECT_EQ(game::UIManager::FlyingIconCount(c.amount), c.icons) << c.amount;
}

TEST(UIFlyingIcons, IconsFlyIntoTheCounterAndReturnToThePool) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    engine::GameObject& layer = ui.feedbackLayer->gameObject();
    ui.FlyResource(ResourceType::Wood, 30, Visible());
    // 30 lies between 23 and 64, so four icons fly, with a single text for the whole amount.
    EXPECT_EQ(ActiveUnder<game::FlyingIcon>(layer), 4);
    EXPECT_EQ(ActiveUnder<game::FloatingText>(layer), 1);
    g.StepSeconds(0.5f);
    // Midway every icon is on its way (grown, inside the screen).
    for (game::FlyingIcon* f : [&] {
             // The list is built in a lambda so that the loop can run over it directly; the
             // returned vector lives until the loop ends.
             std::vector<game::FlyingIcon*> v;
             layer.GetComponentsInChildren<game::FlyingIcon>(v, false);
             return v;
         }())
        EXPECT_GT(f->transform().LocalScale().x, 0.5f);
    // Two seconds after the start, the icons and the text must all be inactive again.
    g.StepSeconds(1.5f);
    EXPECT_EQ(ActiveUnder<game::FlyingIcon>(layer), 0);
    EXPECT_EQ(ActiveUnder<game::FloatingText>(layer), 0);

    // Behind the camera: no text, no icons.
    engine::Camera* cam = engine::Camera::Main();
    ui.FlyResource(ResourceType::Gold, 100, cam->transform().Position() - cam->transform().Forward() * 5.0f);
    EXPECT_EQ(ActiveUnder<game::FlyingIcon>(layer), 0);
}

TEST(UIFlyingIcons, DuringACutsceneTheAmountHidesButIconsStillFly) {
    test::UITestGame g;
    g.Begin();
    // Replacing the link makes the interface believe that a chapter is playing, without having to
    // start one.
    game::UILinks::I().storyPlaying = [] { return true; };
    engine::GameObject& layer = g.UI().feedbackLayer->gameObject();
    g.UI().FlyResource(ResourceType::Food, 1, Visible());
    EXPECT_EQ(ActiveUnder<game::FloatingText>(layer), 0);
    EXPECT_EQ(ActiveUnder<game::FlyingIcon>(layer), 1);
    // A text asked for directly is held back too, not only the amount that comes with flying
    // icons.
    g.UI().FloatText(Visible(), "+5", {1, 1, 1, 1});
    EXPECT_EQ(ActiveUnder<game::FloatingText>(layer), 0);
}

TEST(UIFlyingIcons, FlightPathBurstsThenLandsOnTheTarget) {
    // The path and the size are plain functions of progress from 0 to 1, so no scene is needed.
    // The burst point is reached at 0.3, where the icon is also larger than at either end: 0.3 at
    // the start, 1.1 at the burst, 0.6 on landing.
    glm::vec2 from{0, 0}, burst{50, 80}, to{400, 300};
    EXPECT_EQ(game::FlyingIcon::PositionAt(0, from, burst, to), from);
    EXPECT_NEAR(glm::distance(game::FlyingIcon::PositionAt(0.3f, from, burst, to), burst), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(game::FlyingIcon::PositionAt(1, from, burst, to), to), 0.0f, 1e-3f);
    EXPECT_NEAR(game::FlyingIcon::SizeAt(0), 0.3f, 1e-5f);
    EXPECT_NEAR(game::FlyingIcon::SizeAt(0.3f), 1.1f, 1e-5f);
    EXPECT_NEAR(game::FlyingIcon::SizeAt(1), 0.6f, 1e-5f);
}

TEST(UICounter, SmallJumpsSnapLargeOnesEase) {
    test::UITestGame g;
    g.Begin();
    game::ResourceCounter& c = *g.UI().Hud()->Counter(ResourceType::Scrap);
    game::ResourceBank& bank = g.Hub().Bank();
    double start = bank.Get(ResourceType::Scrap);
    // Lets the counter catch up with the bank, so that the jumps below start from a known value.
    g.Step();
    EXPECT_DOUBLE_EQ(c.Shown(), start);

    bank.Add(ResourceType::Scrap, 0.4);
    g.Step();
    EXPECT_DOUBLE_EQ(c.Shown(), start + 0.4);

    bank.Add(ResourceType::Scrap, 1000);
    g.Step();  // one frame of 1/60 s closes 8/60 of the gap
    // 1000 × 8 / 60 is about 133.3, measured from the value shown before the jump.
    EXPECT_NEAR(c.Shown() - (start + 0.4), 1000 * 8.0 / 60.0, 0.01);
    g.StepSeconds(2);
    // Easing by 8/60 of the gap for about 120 frames would still leave roughly 0.00003 of the
    // 1000. Exact equality therefore depends on the last small gap being snapped shut.
    EXPECT_DOUBLE_EQ(c.Shown(), bank.Get(ResourceType::Scrap));
    // The bank holds fractions, such as the 0.4 added above; the label shows the amount rounded to
    // a whole number.
    EXPECT_EQ(c.valueText->Text(), game::NumberFormat::Short(std::nearbyint(bank.Get(ResourceType::Scrap))));
}

TEST(UICounter, SpendFlashesRedAndRefusalHoldsRedAndShakes) {
    test::UITestGame g;
    g.Begin();
    game::ResourceCounter& c = *g.UI().Hud()->Counter(ResourceType::Wood);
    game::ResourceBank& bank = g.Hub().Bank();
    bank.Add(ResourceType::Wood, 100);
    // Lets the gain settle first, so that the spend below is the only change being watched.
    g.StepSeconds(1);
    const glm::vec4 red{1, 0.3f, 0.25f, 1};

    // A spend: red at once, fading back over 0.35 s.
    bank.Add(ResourceType::Wood, -10);
    // Read before any frame runs, so the timer must be set by the bank's change itself.
    EXPECT_FLOAT_EQ(c.RedTimer(), 0.35f);
    g.Step();
    // Compares red with green. Full flash red differs by 1 - 0.3 = 0.7, so more than 0.5 means
    // that the flash has hardly faded after one frame.
    EXPECT_GT(c.valueText->Color().x - c.valueText->Color().y, 0.5f);
    g.StepSeconds(0.4f);
    EXPECT_EQ(c.valueText->Color(), c.baseColor);
    // Gains and other resources do not flash.
    bank.Add(ResourceType::Wood, 5);
    bank.Add(ResourceType::Gold, -1);
    // The timer may run slightly below zero when it ends, hence not an exact comparison with 0.
    EXPECT_LE(c.RedTimer(), 0.0f);

    // A refusal: fully red for 0.25 s, shaken sideways, then back in place.
    engine::RectTransform* target = c.punchTarget;
    // The resting place is noted before the first shake and compared exactly at the end.
    glm::vec2 rest = target->AnchoredPosition();
    g.UI().PunchCounter(ResourceType::Wood);
    g.Step();
    // Arrives while the target may be off its place. If the shake took the current position as its
    // resting place, the counter would stay shifted for good.
    g.UI().PunchCounter(ResourceType::Wood);  // a second refusal mid-shake
    g.StepSeconds(0.05f);
    EXPECT_NE(target->AnchoredPosition().x, rest.x);
    EXPECT_EQ(target->AnchoredPosition().y, rest.y);
    // This is 0.2 s after the second refusal, still inside the 0.25 s of full red, so the colour
    // must match exactly.
    g.StepSeconds(0.15f);
    EXPECT_EQ(c.valueText->Color(), red);
    g.StepSeconds(0.5f);
    EXPECT_EQ(target->AnchoredPosition(), rest);
    EXPECT_EQ(c.valueText->Color(), c.baseColor);
}

TEST(UICombo, ShortAndLongTextsWithTheirColoursAndSizes) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    struct Case {
        int count;
        const char* text;
        glm::vec4 color;
        float size;
    };
    const Case cases[] = {{4, "连捞 x4！", {1, 0.85f, 0.2f, 1}, 1.24f}, {5, "超级连捞 x5！", {1, 0.45f, 0.9f, 1}, 1.3f}};
    for (const Case& c : cases) {
        // Cleared for each case so that the list must hold exactly one sound, the one for this
        // combo.
        g.sounds.clear();
        ui.ShowCombo(c.count, Visible());
        EXPECT_TRUE(ui.comboText->gameObject().ActiveSelf());
        EXPECT_EQ(ui.comboText->Text(), c.text);
        // Compares the colour without its alpha, which the animation may change.
        EXPECT_EQ(glm::vec3(ui.comboText->Color()), glm::vec3(c.color));
        EXPECT_EQ(g.sounds, std::vector<std::string>{"coin"});
        g.StepSeconds(0.5f);
        // By now the text has settled at its final size. Both sizes fit 1 + 0.06 per catch: 4
        // gives 1.24 and 5 gives 1.30.
        EXPECT_NEAR(ui.comboText->transform().LocalScale().x, c.size, 1e-4f);
    }
    // A new combo restarted the animation; it ends 1.1 s after the last.
    g.StepSeconds(0.7f);
    // The last combo is 0.5 + 0.7 = 1.2 s old, just past the 1.1 s end.
    EXPECT_FALSE(ui.comboText->gameObject().ActiveSelf());
}

TEST(UIFlashAndVignette, FlashFadesOutAndTheVignetteFollowsTheStorm) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    EXPECT_EQ(ui.flashOverlay->Color(), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(ui.StormVignette(), 0.0f);
    ui.Flash({1, 1, 0.8f, 0.9f}, 0.5f);
    g.Step();
    // One frame into a half-second flash, the alpha must still be close to its starting 0.9.
    EXPECT_GT(ui.flashOverlay->Color().w, 0.5f);
    // Only the alpha fades; the flash keeps the colour it was given.
    EXPECT_FLOAT_EQ(ui.flashOverlay->Color().z, 0.8f);
    g.StepSeconds(0.6f);
    EXPECT_NEAR(ui.flashOverlay->Color().w, 0.0f, 1e-5f);

    ui.SetStormVignette(0.5f);
    // The strength is scaled by 0.85, so half a storm gives 0.5 × 0.85 = 0.425 and a full one
    // stops at 0.85, never fully opaque.
    EXPECT_FLOAT_EQ(ui.StormVignette(), 0.425f);
    ui.SetStormVignette(1);
    EXPECT_FLOAT_EQ(ui.StormVignette(), 0.85f);
    ui.SetStormVignette(0);
    EXPECT_FLOAT_EQ(ui.StormVignette(), 0.0f);
}

}  // namespace
