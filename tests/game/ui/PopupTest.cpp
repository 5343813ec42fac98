// Popups: the open count, open/close animation and sounds, the modal rule
// from each of its sources, and the back key's order with the popups it
// must not close.
#include <gtest/gtest.h>

#include "UITestGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuild.h"

namespace {

using game::UIPopup;

// A popup that counts its notifications and may refuse the back key.
class TestPopup : public UIPopup {
public:
    int opened = 0, closed = 0;
    bool closesOnBack = true;
    bool ClosesOnBack() const override { return closesOnBack; }

protected:
    void OnOpened() override { ++opened; }
    void OnClosed() override { ++closed; }
};

// A popup under the UI hub's popup layer, built at run time: its set-up
// runs as it is added and hides it.
TestPopup* MakePopup(test::UITestGame& g, const std::string& name, bool withWindow = true) {
    engine::GameObject* layer = g.UI().transform().Find("Popups") ? &g.UI().transform().Find("Popups")->gameObject()
                                                                   : &g.UI().gameObject();
    engine::GameObject* go = g.Scene().CreateObject(name, &layer->transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* window = nullptr;
    if (withWindow) window = &engine::UIBuild::CreateElement(*go, "Window");
    auto* p = go->AddComponent<TestPopup>();
    p->group = group;
    p->window = window;
    return p;
}

void PressEscape(test::UITestGame& g) {
    engine::Input::FeedKey(engine::Key::Escape, true);
    g.Step();
    engine::Input::FeedKey(engine::Key::Escape, false);
    g.Step();
}

TEST(UIPopupCount, OpenCloseReopenAndDestroyKeepTheCountRight) {
    test::UITestGame g;
    g.Begin();
    TestPopup* a = MakePopup(g, "A");
    EXPECT_FALSE(a->gameObject().ActiveSelf()) << "a closed popup is hidden after set-up";

    a->Open();
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_EQ(UIPopup::OpenCount(), 1);
    a->Open();  // refresh: counted once, notified twice
    EXPECT_EQ(UIPopup::OpenCount(), 1);
    EXPECT_EQ(a->opened, 2);

    a->Close();
    a->Close();
    EXPECT_EQ(UIPopup::OpenCount(), 0);
    EXPECT_EQ(a->closed, 1);

    // Reopened within the close fade: stays active and ends opaque.
    g.Step(3);
    a->Open();
    g.StepSeconds(0.5f);
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_NEAR(a->group->Alpha(), 1.0f, 1e-4f);
    EXPECT_EQ(UIPopup::OpenCount(), 1);

    // Closed and left alone: inactive after the fade.
    a->Close();
    g.StepSeconds(0.3f);
    EXPECT_FALSE(a->gameObject().ActiveSelf());

    // Destroyed while open (a scene reload): the count comes back.
    TestPopup* b = MakePopup(g, "B");
    b->Open();
    EXPECT_EQ(UIPopup::OpenCount(), 1);
    g.Scene().Destroy(&b->gameObject());
    g.Step();
    EXPECT_EQ(UIPopup::OpenCount(), 0);
}

TEST(UIPopupCount, ReloadWithOpenPopupsReturnsTheCountToZero) {
    test::UITestGame g;
    g.Begin();
    MakePopup(g, "A")->Open();
    MakePopup(g, "B")->Open();
    EXPECT_EQ(UIPopup::OpenCount(), 2);
    g.Reload();
    EXPECT_EQ(UIPopup::OpenCount(), 0);
}

TEST(UIPopupAnimation, OpenScalesTheWindowInAndPlaysSoundsOnce) {
    test::UITestGame g;
    g.Begin();
    TestPopup* p = MakePopup(g, "P");
    g.sounds.clear();
    p->Open();
    EXPECT_NEAR(p->window->transform().LocalScale().x, 0.7f, 1e-4f);
    EXPECT_EQ(p->group->Alpha(), 0.0f);
    EXPECT_TRUE(p->group->BlocksRaycasts());
    p->Open();  // no second sound or animation
    EXPECT_EQ(g.sounds, std::vector<std::string>{"open"});
    g.StepSeconds(0.4f);
    EXPECT_NEAR(p->window->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(p->group->Alpha(), 1.0f, 1e-4f);

    p->Close();
    EXPECT_FALSE(p->group->BlocksRaycasts());
    EXPECT_EQ(g.sounds.back(), "close");
    g.StepSeconds(0.3f);
    EXPECT_NEAR(p->window->transform().LocalScale().x, 0.8f, 1e-4f);
}

TEST(UIPopupAnimation, APopupWithoutWindowOnlyFades) {
    test::UITestGame g;
    g.Begin();
    TestPopup* p = MakePopup(g, "P", false);
    p->Open();
    g.StepSeconds(0.3f);
    EXPECT_NEAR(p->group->Alpha(), 1.0f, 1e-4f);
    p->Close();
    g.StepSeconds(0.3f);
    EXPECT_FALSE(p->gameObject().ActiveSelf());
}

TEST(UIModalRule, EachSourceMakesTheInterfaceModal) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    EXPECT_FALSE(ui.IsModalOpen());

    // An open popup.
    TestPopup* p = MakePopup(g, "P");
    p->Open();
    EXPECT_TRUE(ui.IsModalOpen());
    p->Close();
    EXPECT_FALSE(ui.IsModalOpen());

    // The title screen while its object is active.
    engine::GameObject* title = g.Scene().CreateObject("Title", &ui.transform());
    ui.titleScreen = engine::Weak<engine::GameObject>(title);
    EXPECT_TRUE(ui.IsModalOpen());
    title->SetActive(false);
    EXPECT_FALSE(ui.IsModalOpen());

    // A cutscene.
    bool playing = true;
    game::UILinks::I().storyPlaying = [&playing] { return playing; };
    EXPECT_TRUE(ui.IsModalOpen());
    playing = false;
    EXPECT_FALSE(ui.IsModalOpen());
}

TEST(UIBackKey, ClosesTheFirstOpenPopupInHierarchyOrderAndSkipsTheExemptOnes) {
    test::UITestGame g;
    g.Begin();
    TestPopup* build = MakePopup(g, "Build");
    TestPopup* catchPopup = MakePopup(g, "Catch");
    catchPopup->closesOnBack = false;
    TestPopup* settings = MakePopup(g, "Settings");

    // Closed in hierarchy order, not newest first (opening moves a popup to
    // the end of its siblings, so the older one comes first here).
    build->Open();
    settings->Open();
    PressEscape(g);
    EXPECT_FALSE(build->IsOpen());
    EXPECT_TRUE(settings->IsOpen());
    PressEscape(g);
    EXPECT_FALSE(settings->IsOpen());

    // Only an exempt popup open: nothing happens; with another open, that
    // other one closes.
    catchPopup->Open();
    PressEscape(g);
    EXPECT_TRUE(catchPopup->IsOpen());
    settings->Open();
    PressEscape(g);
    EXPECT_TRUE(catchPopup->IsOpen());
    EXPECT_FALSE(settings->IsOpen());

    // During a cutscene the back key does nothing.
    build->Open();
    game::UILinks::I().storyPlaying = [] { return true; };
    PressEscape(g);
    EXPECT_TRUE(build->IsOpen());
}

TEST(UIBackKey, TheCommonPopupsCloseOnBackAndTheConfirmCallbackIsDiscarded) {
    test::UITestGame g;
    g.Begin();
    int yes = 0;
    g.UI().Confirm("重置进度", "确定吗？", "重置", [&yes] { ++yes; });
    EXPECT_TRUE(g.UI().IsModalOpen());
    PressEscape(g);
    EXPECT_FALSE(g.UI().IsModalOpen());
    EXPECT_EQ(yes, 0);
}

}  // namespace
