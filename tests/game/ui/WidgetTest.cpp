// The common widgets: bar, safe area, adaptive scaler, press feedback, hold
// button, drag pad, item cell, option row, speech bubble, confirm dialog
// and reward offer.
#include <gtest/gtest.h>

#include "Ads/AdButton.h"
#include "UI/AdOfferPopup.h"
#include "UI/AdaptiveCanvasScaler.h"
#include "UI/ButtonFeedback.h"
#include "UI/ConfirmDialog.h"
#include "UI/DragPad.h"
#include "UI/HoldButton.h"
#include "UI/ItemCell.h"
#include "UI/OptionRow.h"
#include "UI/SafeArea.h"
#include "UI/ScreenBubble.h"
#include "UI/UIBar.h"
#include "UITestGame.h"
#include "Core/GameManager.h"
#include "Data/QualityInfo.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace {

// Puts a bare named element directly under the UI root and returns its object, so a test can add
// just the widget it drives and wire the parts by hand.
engine::GameObject& Element(test::UITestGame& g, const std::string& name) {
    return engine::UIBuild::CreateElement(g.UI().gameObject(), name).gameObject();
}

TEST(UIBarWidget, ValuesClampAndANearlyEmptyBarHidesItsFill) {
    test::UITestGame g;
    g.Begin();
    // The track comes with a child called Fill, whose rect and image are handed to the bar below.
    // The bar works through these two pointers, so they have to be set before the first SetValue.
    engine::Image* track = engine::UIBuild::CreateBar(g.UI().gameObject(), "Bar", {0, 0, 0, 1}, {0, 1, 0, 1}, 1);
    auto* bar = track->gameObject().AddComponent<game::UIBar>();
    engine::Transform* fill = track->transform().Find("Fill");
    bar->fill = fill->gameObject().GetComponent<engine::RectTransform>();
    bar->fillImage = fill->gameObject().GetComponent<engine::Image>();
    struct Case {
        float set, stored;
        bool fillShown;
    };
    // 1.4 and -0.3 clamp to the ends. 0.01 is still stored and anchored as 0.01 while its image is
    // off, and 0.02 shows, so the hiding threshold lies above 0.01 and no higher than 0.02.
    const Case cases[] = {{1.4f, 1, true}, {-0.3f, 0, false}, {0.01f, 0.01f, false}, {0.02f, 0.02f, true}, {0.5f, 0.5f, true}};
    for (const Case& c : cases) {
        // No frame is stepped between setting and reading. With smoothing left at its default, the
        // shown value, the anchor and the image have to follow within this call.
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->Value(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(bar->Shown(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(bar->fill->AnchorMax().x, c.stored) << c.set;
        EXPECT_EQ(bar->fillImage->Enabled(), c.fillShown) << c.set;
    }
    bar->SetColor({1, 0, 0, 1});
    EXPECT_EQ(bar->fillImage->Color(), glm::vec4(1, 0, 0, 1));
}

TEST(UIBarWidget, SmoothingTwoTakesHalfASecondFromEmptyToFull) {
    test::UITestGame g;
    g.Begin();
    engine::Image* track = engine::UIBuild::CreateBar(g.UI().gameObject(), "Bar", {0, 0, 0, 1}, {0, 1, 0, 1}, 0);
    auto* bar = track->gameObject().AddComponent<game::UIBar>();
    bar->fill = track->transform().Find("Fill")->gameObject().GetComponent<engine::RectTransform>();
    bar->smoothing = 2;
    // SetInstant fixes the shown value at 0 so the ramp has a known start. The SetValue after it
    // only moves the target, which is why Shown still reads 0 before a frame has run.
    bar->SetInstant(0);
    bar->SetValue(1);
    EXPECT_FLOAT_EQ(bar->Shown(), 0);
    g.StepSeconds(0.25f);
    // Smoothing is a rate per second: 2 * 0.25 s = 0.5, with 0.02 of slack for whole frames. At
    // 0.45 s the ramp stands near 0.9, and at 0.52 s it would pass 1.04, so it must stop at
    // exactly 1.
    EXPECT_NEAR(bar->Shown(), 0.5f, 0.02f);
    g.StepSeconds(0.2f);
    EXPECT_LT(bar->Shown(), 1.0f);
    g.StepSeconds(0.07f);
    EXPECT_FLOAT_EQ(bar->Shown(), 1.0f);
}

TEST(UIScaler, WeightMatchesHeightOnWideScreensAndWidthOnNarrowOnes) {
    struct Case {
        float w, h, weight;
    };
    // The weight depends on width / height alone. 1024x768 (1.333) and 1400x1000 (1.4) give 0,
    // 16:9 and the wider 2400x1080 give 1, and 2400x1600 (1.5) falls in between with 0.2857.
    const Case cases[] = {{1920, 1080, 1}, {1280, 720, 1}, {2400, 1600, 0.2857f}, {1024, 768, 0}, {1400, 1000, 0}, {2400, 1080, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(game::AdaptiveCanvasScaler::WeightFor(c.w / c.h), c.weight, 0.001f) << c.w << "x" << c.h;

    // The component applies it to the canvas scaler when the aspect changes.
    test::UITestGame g;
    g.Begin();
    auto* scaler = g.UI().gameObject().GetComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
    engine::UIScreen::SetSize({1024, 768});
    // The component notices the new size while a frame runs, so the scaler is read only after a
    // step.
    g.Step();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
    engine::UIScreen::SetSize({2400, 1600});
    g.Step();
    EXPECT_NEAR(scaler->MatchWidthOrHeight(), 0.2857f, 0.001f);
}

TEST(UISafeArea, AnchorsFollowTheSafeRectangle) {
    test::UITestGame g;
    g.Begin();
    engine::UIScreen::SetSize({1920, 1080});
    // The rectangle is x, y, width, height. Its right edge is 80 + 1760 = 1840 and its top edge 0
    // + 1040 = 1040, and dividing these by the 1920x1080 screen gives the anchors expected below.
    engine::UIScreen::SetSafeArea({80, 0, 1760, 1040});
    g.Step();
    auto* safe = g.UI().transform().Find("SafeArea")->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(safe->AnchorMin().x, 80.0f / 1920, 1e-6f);
    EXPECT_NEAR(safe->AnchorMin().y, 0.0f, 1e-6f);
    EXPECT_NEAR(safe->AnchorMax().x, 1840.0f / 1920, 1e-6f);
    EXPECT_NEAR(safe->AnchorMax().y, 1040.0f / 1080, 1e-6f);
    // With both offsets at zero the rect coincides with its anchors. A leftover offset would shift
    // the content out of the safe rectangle even with correct anchors.
    EXPECT_EQ(safe->OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(safe->OffsetMax(), glm::vec2(0, 0));
    // Back to the full screen.
    engine::UIScreen::ClearSafeArea();
    g.Step();
    EXPECT_EQ(safe->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(safe->AnchorMax(), glm::vec2(1, 1));
}

TEST(UIButtonFeedback, PressSquashesAndSlidingOffSpringsBackWithoutRelease) {
    test::UITestGame g;
    g.Begin();
    engine::GameObject& go = Element(g, "Button");
    auto* fb = go.AddComponent<game::ButtonFeedback>();
    engine::PointerEventData e;
    fb->OnPointerDown(e);
    g.StepSeconds(0.1f);
    EXPECT_NEAR(go.transform().LocalScale().x, 0.9f, 1e-4f);
    // Leaving the element while pressed ends the press just as a release would: Down turns false
    // in this call, and the scale then needs frames to travel from 0.9 back to 1.
    fb->OnPointerExit(e);
    EXPECT_FALSE(fb->Down());
    g.StepSeconds(0.35f);
    EXPECT_NEAR(go.transform().LocalScale().x, 1.0f, 1e-4f);
    // Exit without a press does nothing; disabling snaps back.
    fb->OnPointerDown(e);
    g.StepSeconds(0.04f);
    // No frame follows the disable, so the scale has to be put back to exactly 1 inside
    // SetEnabled. A disabled component gets no more updates to finish the animation with.
    fb->SetEnabled(false);
    EXPECT_EQ(go.transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(fb->Down());
}

TEST(UIHoldButton, DisablingWhileHeldReportsTheReleaseOnce) {
    test::UITestGame g;
    g.Begin();
    engine::GameObject& go = Element(g, "Hold");
    auto* hb = go.AddComponent<game::HoldButton>();
    std::vector<bool> changes;
    // Records each notification in order, so a missing, doubled or swapped report shows up in the
    // comparison with the expected list.
    hb->Changed.Add([&changes](bool held) { changes.push_back(held); });
    engine::PointerEventData e;
    hb->OnPointerDown(e);
    EXPECT_TRUE(hb->Held());
    // Read without stepping a frame: the hold button takes its pressed scale at once, whereas the
    // feedback widget above is given time to reach its own.
    EXPECT_NEAR(go.transform().LocalScale().x, 0.93f, 1e-6f);
    hb->SetEnabled(false);
    hb->SetEnabled(true);
    hb->SetEnabled(false);  // not held any more: nothing
    // Three enable changes yield a single false. The first disable ends the hold and reports it,
    // and by the second one there is no hold left to end.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(go.transform().LocalScale(), glm::vec3(1.0f));
    hb->SetEnabled(true);
    hb->OnPointerDown(e);
    hb->OnPointerUp(e);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST(UIDragPad, DragDeflectsAndReleaseRecentresOnScaledTime) {
    test::UITestGame g;
    g.Begin();
    auto* pad = Element(g, "Pad").AddComponent<game::DragPad>();
    engine::PointerEventData e;
    e.position = {400, 300};
    pad->OnPointerDown(e);
    // Deflection is measured from the press point at x = 400. Moving 0.11 * 1280 = 140.8 pixels to
    // the right gives 0.5.
    e.position.x += 0.11f * 1280;
    pad->OnDrag(e);
    EXPECT_NEAR(pad->Value(), 0.5f, 1e-5f);
    // Going to x = 0 is 400 pixels left of the press point, more than twice the distance that gave
    // one half, so the value clamps at -1.
    e.position.x = 0;
    pad->OnDrag(e);
    EXPECT_FLOAT_EQ(pad->Value(), -1.0f);
    e.position.x = 400 + 0.11f * 1280;
    pad->OnDrag(e);
    g.StepSeconds(0.5f);
    EXPECT_NEAR(pad->Value(), 0.5f, 1e-5f) << "held while dragging";
    pad->OnPointerUp(e);
    // After the release the value runs back at a steady rate: 0.5 falls to 0.25 in 0.1 s, which is
    // 2.5 per second. At 0.21 s it would reach -0.025, so it has to stop at exactly 0 and not
    // cross over.
    g.StepSeconds(0.1f);
    EXPECT_NEAR(pad->Value(), 0.25f, 0.02f);
    g.StepSeconds(0.11f);
    EXPECT_FLOAT_EQ(pad->Value(), 0.0f);
}

TEST(UIItemCell, UnknownItemsShowAsSilhouettesAndRebindingDropsTheOldClick) {
    test::UITestGame g;
    g.Begin();
    engine::GameObject& go = Element(g, "Cell");
    auto* cell = go.AddComponent<game::ItemCell>();
    cell->button = go.AddComponent<engine::Button>();
    cell->frame = engine::UIBuild::CreatePanel(go, "Frame", {1, 1, 1, 1});
    cell->icon = engine::UIBuild::CreateIcon(go, "Icon", "fish", 64);
    cell->countText = engine::UIBuild::CreateLabel(go, "Count", "", 24, {1, 1, 1, 1});
    cell->nameText = engine::UIBuild::CreateLabel(go, "Name", "", 24, {1, 1, 1, 1});
    engine::GameObject& sel = Element(g, "Selected");
    cell->selected = &sel;

    int first = 0, second = 0;
    // The trailing false, true make this the binding of an unknown item. The real name is replaced
    // by question marks, and the frame turns grey although the quality passed is Epic, so neither
    // gives the item away.
    cell->Bind(engine::Sprites::Get("fish"), game::ItemQuality::Epic, "金枪鱼", "x3", 7, [&first](game::ItemCell&) { ++first; },
               false, true);
    EXPECT_EQ(cell->nameText->Text(), "？？？");
    EXPECT_EQ(cell->frame->Color(), glm::vec4(0.45f, 0.45f, 0.5f, 1));
    EXPECT_EQ(cell->icon->Color(), glm::vec4(0.08f, 0.1f, 0.14f, 0.85f));
    EXPECT_FALSE(sel.ActiveSelf());
    // The payload is a std::any, so it must be read back as the exact type that was bound.
    // any_cast throws when the types differ.
    EXPECT_EQ(std::any_cast<int>(cell->Payload()), 7);

    cell->Bind(engine::Sprites::Get("fish"), game::ItemQuality::Epic, "金枪鱼", "x3", 8,
               [&second](game::ItemCell& c) { second += std::any_cast<int>(c.Payload()); });
    EXPECT_EQ(cell->nameText->Text(), "金枪鱼");
    EXPECT_EQ(cell->frame->Color(), game::QualityInfo::Color(game::ItemQuality::Epic));
    EXPECT_EQ(cell->countText->Text(), "x3");
    // One click runs only the callback of the latest Bind. It reads the payload from the cell it
    // is handed, so second becomes 8 and not the 7 bound earlier.
    cell->button->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 8);
    cell->SetSelected(true);
    EXPECT_TRUE(sel.ActiveSelf());

    // No sprite: the icon hides.
    cell->Bind(nullptr, game::ItemQuality::Common, "木板", "1", {}, {});
    EXPECT_FALSE(cell->icon->Enabled());
}

TEST(UIOptionRow, ArrowsStepThroughTheStepperAndTheOwnerRefreshes) {
    test::UITestGame g;
    g.Begin();
    engine::GameObject& go = Element(g, "Row");
    auto* row = go.AddComponent<game::OptionRow>();
    row->label = engine::UIBuild::CreateLabel(go, "Label", "", 24, {1, 1, 1, 1});
    row->value = engine::UIBuild::CreateLabel(go, "Value", "", 24, {1, 1, 1, 1});
    row->left = engine::UIBuild::CreateButton(go, "Left", "<", {1, 1, 1, 1});
    row->right = engine::UIBuild::CreateButton(go, "Right", ">", {1, 1, 1, 1});
    row->Awake();  // wires the arrows now that they are set

    row->Step(1);  // nothing bound: nothing happens
    // Drops whatever was logged so far, so the list compared at the end holds only the sounds of
    // the three arrow clicks.
    g.sounds.clear();
    int level = 2;
    // The row keeps a getter for the text and a stepper for the change, both working on the local
    // level. Bind reads the getter once, which gives the first "2".
    row->Bind("画质", [&level] { return std::to_string(level); }, [&level](int d) { level += d; });
    EXPECT_EQ(row->label->Text(), "画质");
    EXPECT_EQ(row->value->Text(), "2");
    // The right arrow passes +1 and the left one -1, so level goes 2, 3, 2, 1. The text is not
    // read again until Refresh is called.
    row->right->Click();
    EXPECT_EQ(level, 3);
    EXPECT_EQ(row->value->Text(), "2") << "the owner refreshes";
    row->left->Click();
    row->left->Click();
    EXPECT_EQ(level, 1);
    row->Refresh();
    EXPECT_EQ(row->value->Text(), "1");
    EXPECT_EQ(g.sounds, (std::vector<std::string>{"click", "click", "click"}));
}

TEST(UIConfirmDialog, NoNeverRunsTheCallbackEvenAfterReopening) {
    test::UITestGame g;
    g.Begin();
    game::ConfirmDialog& d = *g.UI().confirmDialog;
    int first = 0, second = 0;
    g.UI().Confirm("重置进度", "所有进度都会丢失。", "重置", [&first] { ++first; });
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.titleText->Text(), "重置进度");
    EXPECT_EQ(d.yesText->Text(), "重置");
    // The dialog counts as closed as soon as the click returns. The callback given for yes stays
    // uncalled, which is checked after the second opening too.
    d.noButton->Click();
    EXPECT_FALSE(d.IsOpen());
    g.StepSeconds(0.3f);

    // Reopened with a new callback: yes runs only that one, after closing,
    // so it may open the dialog again.
    g.UI().Confirm("再来", "b", "好", [&] {
        ++second;
        EXPECT_FALSE(d.IsOpen());
    });
    // Confirm must have replaced the callback of the first opening, or this click would raise
    // first as well.
    d.yesButton->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    d.yesButton->Click();  // nothing pending any more
    EXPECT_EQ(second, 1);
}

TEST(UIAdOffer, RewardClosesThePopupThenPays) {
    test::UITestGame g;
    g.Begin();
    game::AdOfferPopup& p = *g.UI().adOffer;
    int paid = 0;
    // A null sprite turns the icon image off, and a later Show with a sprite has to turn it on
    // again. The callback itself checks that the popup is closed by the time it pays.
    p.Show("补给", "免费领取", nullptr, game::AdPlacement::FreeSupply, "领取", [&] {
        ++paid;
        EXPECT_FALSE(p.IsOpen());
    });
    EXPECT_TRUE(p.IsOpen());
    EXPECT_FALSE(p.icon->Enabled());
    g.Step();
    p.adButton->Click();
    // The reward arrives within the click, with no frame stepped in between.
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(p.IsOpen());
    // The close button only closes.
    p.Show("补给", "免费领取", engine::Sprites::Get("food"), game::AdPlacement::FreeSupply, "领取", [&] { ++paid; });
    EXPECT_TRUE(p.icon->Enabled());
    p.closeButton->Click();
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(paid, 1);
}

TEST(UIScreenBubble, HiddenBehindModalUiAndBehindTheCamera) {
    test::UITestGame g;
    g.Begin();
    game::UIManager& ui = g.UI();
    engine::Camera* cam = engine::Camera::Main();
    engine::GameObject* speaker = g.Scene().CreateObject("Speaker");
    // Ten units along the camera's forward axis puts the speaker in view. The same offset
    // subtracted further down puts it behind.
    speaker->transform().SetPosition(cam->transform().Position() + cam->transform().Forward() * 10.0f);
    game::ScreenBubble* b = ui.SpawnBubble();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->gameObject().ActiveSelf());

    // Shown for 3 s while a popup is open: never visible, over after 3 s.
    ui.Confirm("t", "b", "y", {});
    b->Show(speaker, "今天的海风真舒服。", 3);
    float most = 0;
    // At 60 frames a second, 170 frames are 2.83 s, just short of the 3 s asked for, and 0.2 s
    // more passes the end. The highest alpha of all frames is kept, so a single visible frame
    // would fail the test.
    for (int i = 0; i < 170; ++i) {
        g.Step();
        most = std::max(most, b->group->Alpha());
    }
    EXPECT_EQ(most, 0.0f);
    // Being hidden by the popup touches only the alpha. The object stays active and its time runs
    // on until the bubble is over.
    EXPECT_TRUE(b->gameObject().ActiveSelf());
    g.StepSeconds(0.2f);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    ui.confirmDialog->Close();
    g.StepSeconds(0.3f);

    // Free screen: it fades in; the anchor behind the camera keeps it
    // nearly transparent, back in front it fades in again.
    b->Show(speaker, "再说一句。", 5);
    g.StepSeconds(0.3f);
    EXPECT_NEAR(b->group->Alpha(), 1.0f, 1e-5f);
    speaker->transform().SetPosition(cam->transform().Position() - cam->transform().Forward() * 10.0f);
    g.StepSeconds(0.3f);
    EXPECT_LT(b->group->Alpha(), 0.15f);
    speaker->transform().SetPosition(cam->transform().Position() + cam->transform().Forward() * 10.0f);
    g.StepSeconds(0.3f);
    EXPECT_NEAR(b->group->Alpha(), 1.0f, 1e-5f);

    // The anchor gone: the bubble ends.
    g.Scene().Destroy(speaker);
    // The bubble has to notice by itself that its anchor is gone and switch off long before its 5
    // s are up.
    g.Step(2);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
}

}  // namespace
