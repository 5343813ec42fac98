// Where feedback goes on the real game screen: hints, toasts and banners
// each keep a band of their own that covers no other band, no HUD readout
// and no open panel's header; banners wait for a cutscene; speech bubbles
// do not overlap. The busy moment is kept as docs/busy-hud.png (a real
// frame under SDL's offscreen GL driver, skipped without GL 3.3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SizedScreenGame.h"
#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "Core/TutorialController.h"
#include "Data/GameConfig.h"
#include "Diving/DiveController.h"
#include "HeadlessGame.h"
#include "LookShot.h"
#include "Story/StoryManager.h"
#include "UI/Banner.h"
#include "UI/DiveHud.h"
#include "UI/HUD.h"
#include "UI/ResourceCounter.h"
#include "UI/ScreenBubble.h"
#include "UI/TitleScreen.h"
#include "UI/Toast.h"
#include "UI/TutorialView.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/WarehousePanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// The real game scene, past the tutorial, on a screen of the given size.
class BandsGame : public test::SizedScreenGame {
public:
    using SizedScreenGame::SizedScreenGame;
    void Begin(int raftLevel = 4) { BeginPastTutorial(raftLevel, {1280, 356, 94, 2450}); }
    // Dereferences the view unchecked, so call Begin first: the tutorial and its view belong to
    // the scene.
    game::TutorialView& View() { return *Hub().Tutorial()->view.Get(); }
};

engine::UIRect Screen(engine::RectTransform* rt) { return rt->ScreenRect(); }
// The object must carry a RectTransform, since the component is used without a null check.
engine::UIRect Screen(engine::GameObject& go) { return go.GetComponent<engine::RectTransform>()->ScreenRect(); }

// Counts as an overlap only when the shared area is more than half a pixel in both directions, so
// touching edges and rounding pass. A strip 200 wide but 0.3 high is not an overlap.
bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    engine::UIRect i = engine::UIRect::Intersect(a, b);
    return i.width > 0.5f && i.height > 0.5f;
}

// The name is there for the failure message, to tell which two elements collide.
struct Named {
    std::string name;
    engine::UIRect rect;
};

// The HUD's readouts and top-row buttons.
std::vector<Named> HudReadouts(game::HUD& hud) {
    // The food rate is measured by the text's parent, so the whole box around the number has to
    // stay clear, not just its glyphs.
    std::vector<Named> out = {{"level", Screen(*hud.levelPanel)},
                              {"settings", Screen(hud.settingsButton->gameObject())},
                              {"trophy", Screen(hud.achievementButton->gameObject())},
                              {"population", Screen(*hud.populationChip)},
                              {"habitability", Screen(hud.habitButton->gameObject())},
                              {"food rate", Screen(hud.foodRateText->transform().Parent()->gameObject())},
                              {"tech", Screen(*hud.techChip)}};
    for (auto* c : hud.counters) out.push_back({"counter", Screen(c->gameObject())});
    return out;
}

// Compares each entry of one list with each of the other, but never two entries of the same list,
// so a banner's ribbon and subtitle may touch. EXPECT lets one run report all the colliding pairs.
void ExpectApart(const std::vector<Named>& a, const std::vector<Named>& b) {
    for (const Named& x : a)
        for (const Named& y : b) EXPECT_FALSE(Overlap(x.rect, y.rect)) << x.name << " covers " << y.name;
}

TEST(FeedbackBands, HintToastAndBannerAtOnceEachKeepTheirOwnBand) {
    // Two 16:9 sizes, a 4:3 one and a wide 20:9 one, each with a fresh game, because the bands
    // must hold across aspect ratios.
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        std::unique_ptr<test::LookShot> shot;
        // Only the 1920 × 1080 pass takes a picture. The shot is declared before the game and so
        // is destroyed after it.
        if (size.x == 1920) shot = std::make_unique<test::LookShot>(1920, 1080);
        BandsGame g(size);
        g.Begin();
        // The condition passed last never comes true, so it cannot end the hint while the other
        // two are on show.
        g.Hub().Tutorial()->ShowHint("建造【研究所】产出科技值，再点【科研】研究新技术", {}, {}, [] { return false; });
        g.StepSeconds(0.2f);
        g.UI().ShowToast("<sprite name=\"trophy\"> 成就达成「初出茅庐」  <size=80%>点击右上角奖杯领取奖励</size>");
        g.UI().ShowBanner("木筏升级！", "小木筏\n<size=70%>解锁：锯木厂、厨房</size>", game::BannerStyle::LevelUp);
        g.StepSeconds(0.7f);
        // Brings the rectangles up to date before they are read; the comparisons below use these
        // positions.
        engine::UISystem::UpdateLayout(g.Scene());
        // These three checks make sure that all the feedback is up at the same moment. Otherwise
        // an element that is not showing could pass the comparisons without proving anything.
        ASSERT_TRUE(g.View().Visible());
        ASSERT_TRUE(g.UI().toast->Current());
        ASSERT_TRUE(g.UI().banner->Showing());

        game::Banner& banner = *g.UI().banner;
        std::vector<Named> hint = {{"hint", Screen(g.View().panel)}};
        std::vector<Named> toast = {{"toast", Screen(g.UI().toast->panel)}};
        std::vector<Named> ban = {{"ribbon", Screen(banner.ribbon->Rect())},
                                  {"subtitle", Screen(banner.subtitleText->transform().Parent()->gameObject())}};
        ExpectApart(hint, toast);
        ExpectApart(hint, ban);
        ExpectApart(toast, ban);
        std::vector<Named> hud = HudReadouts(*g.UI().Hud());
        ExpectApart(hint, hud);
        ExpectApart(toast, hud);
        ExpectApart(ban, hud);
        // Without a usable GL context only the picture is left out; the geometry has been checked
        // by then.
        if (shot && shot->Ready()) shot->Take(g.Scene(), test::LookShot::Docs("busy-hud.png"));
    }
}

TEST(FeedbackBands, AnOpenPanelsHeaderStaysClear) {
    BandsGame g({1280, 720});
    g.Begin();
    g.Hub().Tutorial()->ShowHint("第 2 层解锁了！点击【扩建】，在上方选「第 2 层」", {}, {}, [] { return false; });
    g.StepSeconds(0.5f);
    g.UI().ShowWarehouse();
    g.UI().ShowToast("仓库已满");
    g.StepSeconds(0.6f);
    engine::UISystem::UpdateLayout(g.Scene());
    // The hint steps aside under the popup; the toast stays low, clear of
    // the window's top (title and tabs).
    ASSERT_NE(g.View().panelGroup, nullptr);
    // Visibility is read from the panel group's alpha: exactly 0 while the warehouse is open, and
    // back to exactly 1 within half a second of closing it.
    EXPECT_EQ(g.View().panelGroup->Alpha(), 0.0f);
    engine::UIRect window = Screen(g.UI().warehousePanel->window);
    // The header is taken as the top quarter of the window. Y grows upwards, so it starts a
    // quarter below YMax: a window at y 100 with height 400 ends at 500, and its header covers 400
    // to 500.
    engine::UIRect header{window.x, window.YMax() - 0.25f * window.height, window.width, 0.25f * window.height};
    EXPECT_FALSE(Overlap(Screen(g.UI().toast->panel), header));
    g.UI().warehousePanel->Close();
    g.StepSeconds(0.5f);
    EXPECT_EQ(g.View().panelGroup->Alpha(), 1.0f);
}

TEST(FeedbackBands, DuringADiveTheHintLeavesTheOxygenReadoutAlone) {
    BandsGame g({1280, 720});
    g.Begin(8);
    game::DiveController* dive = g.Hub().Dive();
    ASSERT_NE(dive, nullptr);
    // Lifts the unlock condition so that the dive can start without playing up to it.
    dive->ForceUnlockedForTest();
    dive->StartDive();
    g.StepSeconds(1.5f);
    // The hint is raised only once the dive is running, so its panel is placed for the dive and
    // not moved there from the normal screen.
    ASSERT_TRUE(dive->Active());
    g.Hub().Tutorial()->ShowHint("潜水时注意氧气！", {}, {}, [] { return false; });
    g.StepSeconds(0.8f);
    engine::UISystem::UpdateLayout(g.Scene());
    ASSERT_TRUE(g.View().Visible());
    game::DiveHUD* hud = g.UI().diveHud;
    ASSERT_TRUE(hud && hud->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(g.View().PanelAtBottom());
    EXPECT_FALSE(Overlap(Screen(g.View().panel), Screen(hud->oxygenPanel)));
    // No toast is raised in this test; the hint is compared with the place where the toast panel
    // sits.
    EXPECT_FALSE(Overlap(Screen(g.View().panel), Screen(g.UI().toast->panel)));
}

TEST(FeedbackBands, BannersWaitForACutsceneAndPlayAfterIt) {
    BandsGame g({1280, 720});
    g.Begin();
    // A banner on show when a chapter starts goes back to the queue...
    g.UI().ShowBanner("木筏升级！", "拼接木筏", game::BannerStyle::LevelUp);
    g.StepSeconds(0.3f);
    bool ended = false;
    // The callback sets `ended` by reference when the chapter finishes, and both loops below stop
    // on it.
    ASSERT_TRUE(g.Hub().Story()->PlayById("ch1", [&] { ended = true; }));
    g.StepSeconds(0.2f);
    g.UI().ShowBanner("危险！", "鲨鱼来袭", game::BannerStyle::Danger);
    // ...and nothing of the banner shows while the cutscene plays.
    for (int i = 0; i < 8 && !ended; ++i) {
        g.StepSeconds(0.5f);
        // Checked every half second for up to four seconds, so a banner that appears briefly
        // between two dialogue lines has several chances to be caught.
        EXPECT_EQ(g.UI().banner->group->Alpha(), 0.0f);
    }
    // Two are waiting: the level-up banner that was interrupted and the danger banner raised
    // during the cutscene.
    EXPECT_EQ(g.UI().banner->Waiting(), 2u);
    g.Hub().Story()->Skip();
    // Skipping need not end the chapter at once, so this allows up to 40 × 0.25 = 10 seconds for
    // the callback.
    for (int i = 0; i < 40 && !ended; ++i) g.StepSeconds(0.25f);
    ASSERT_TRUE(ended);
    g.StepSeconds(0.5f);
    // Then both play in order.
    EXPECT_GT(g.UI().banner->group->Alpha(), 0.5f);
    // The interrupted banner comes back ahead of the one raised later, so returning it to the
    // queue must keep its place in front.
    EXPECT_EQ(g.UI().banner->titleText->Text(), "木筏升级！");
    EXPECT_EQ(g.UI().banner->Waiting(), 1u);
}

TEST(FeedbackBands, SpeechBubblesStackInsteadOfOverlapping) {
    BandsGame g({1280, 720});
    g.Begin();
    engine::GameObject* a = g.Scene().CreateObject("SpeakerA");
    engine::GameObject* b = g.Scene().CreateObject("SpeakerB");
    a->transform().SetPosition({0, 1.5f, 0});
    // The speakers stand 0.3 apart at the same height, so bubbles placed only by their speaker
    // would land almost on top of each other.
    b->transform().SetPosition({0.3f, 1.5f, 0});
    game::ScreenBubble* first = g.UI().SpawnBubble();
    game::ScreenBubble* second = g.UI().SpawnBubble();
    ASSERT_TRUE(first && second);
    first->Show(a, "今天的鱼真多！", 4);
    second->Show(b, "我去修一下船帆。", 4);
    g.StepSeconds(0.5f);
    engine::UISystem::UpdateLayout(g.Scene());
    EXPECT_FALSE(Overlap(Screen(first->gameObject()), Screen(second->gameObject())));
}

}  // namespace
