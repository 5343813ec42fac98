/*
 * Places the instruction panel and animates a tapping hand from state that callers set. The
 * PointAt calls only record a target and a wanted flag; Update then runs Arrange for the panel and
 * MoveHand to chase the target. The flag forced_ decides who owns the panel's placement: SetForced
 * while it is on, Arrange on every update while it is off. Both go through PlacePanel, which
 * relies on CaptureTop having run before its first move.
 */
#include "UI/TutorialView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"

namespace game {

namespace {

// Text and SubText return references, so a missing label needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

void TutorialView::Awake() { CaptureTop(); }

void TutorialView::CaptureTop() {
    // The authored placement is the top one the panel returns to. An
    // inactive view gets its Awake only when first shown, so a forced step
    // reaching it before that captures the placement itself.
    if (topCaptured_ || !panel) return;
    // Captured once: a second capture while the panel sits at the bottom would save that as its
    // top placement.
    topCaptured_ = true;
    topAnchor_ = panel->AnchorMin();
    topAnchorMax_ = panel->AnchorMax();
    topPivot_ = panel->Pivot();
    topPos_ = panel->AnchoredPosition();
}

UIManager* TutorialView::Hub() const {
    if (ui) return ui;
    // The scene search runs only while the weak reference is empty; hub_ is mutable so that const
    // queries can fill it.
    if (!hub_) hub_ = engine::Weak<UIManager>(scene().FindObjectOfType<UIManager>(true));
    return hub_.Get();
}

engine::RectTransform* TutorialView::Layer() const {
    UIManager* h = Hub();
    return h ? h->FeedbackLayer() : nullptr;
}

const std::string& TutorialView::Text() const { return label ? label->Text() : kEmpty; }
const std::string& TutorialView::SubText() const { return subLabel ? subLabel->Text() : kEmpty; }

// --- Panel ---------------------------------------------------------------------

void TutorialView::Show() {
    gameObject().SetActive(true);
    if (visible_) {
        // A nudge marks a new instruction on a panel already shown.
        if (panel) Tween::Punch(&panel->transform(), 0.08f, 0.25f, true);
        return;
    }
    visible_ = true;
    if (group) {
        // The entrance fade uses this group, while Arrange writes panelGroup, so hiding the panel
        // under a popup does not disturb the fade.
        group->SetAlpha(0);
        Tween::Fade(group, 1.0f, 0.3f, {}, true);
    }
    if (panel) Tween::Scale(&panel->transform(), glm::vec3(0.6f), glm::vec3(1.0f), 0.4f, Ease::OutBack, {}, 0, true);
}

// Hand target, texts and forced state survive hiding, so the next Show resumes with them. Clearing
// visible_ makes that Show play the full entrance instead of the nudge.
void TutorialView::Hide() {
    visible_ = false;
    gameObject().SetActive(false);
}

void TutorialView::SetText(const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

void TutorialView::SetSubText(const std::string& text) {
    if (subLabel && subLabel->Text() != text) subLabel->SetText(text);
}

// --- Hand ------------------------------------------------------------------------

void TutorialView::PointAtUI(engine::RectTransform* target) {
    engine::RectTransform* layer = Layer();
    if (!target || !layer) {
        handVisible_ = false;
        return;
    }
    glm::vec2 local(0.0f);
    // The element's world position serves as the screen point here. A failed conversion hides the
    // hand, whereas PointAtScreen keeps the previous target.
    if (!layer->ScreenToLocal(target->WorldPosition(), local)) {
        handVisible_ = false;
        return;
    }
    handTarget_ = local;
    handVisible_ = true;
}

void TutorialView::PointAtWorld(const glm::vec3& world) {
    UIManager* h = Hub();
    glm::vec2 local(0.0f);
    if (h && h->WorldToLayer(world + glm::vec3(0, kWorldLift, 0), local)) {
        handTarget_ = local;
        handVisible_ = true;
    } else {
        handVisible_ = false;
    }
}

void TutorialView::PointAtScreen(glm::vec2 screen) {
    engine::RectTransform* layer = Layer();
    glm::vec2 local(0.0f);
    if (!layer || !layer->ScreenToLocal(screen, local)) return;
    handTarget_ = local;
    handVisible_ = true;
}

void TutorialView::PointAt(glm::vec2 local) {
    handTarget_ = local;
    handVisible_ = true;
}

bool TutorialView::HandShown() const {
    if (!handVisible_) return false;
    if (forced_) return true;
    UIManager* h = Hub();
    return !(h && h->IsModalOpen());
}

void TutorialView::Update() {
    Arrange();
    MoveHand();
}

bool TutorialView::Diving() const { return UILinks::Ask(UILinks::I().diveActive); }

void TutorialView::Arrange() {
    // During a forced step SetForced has already chosen the side, and a dive must not override it.
    if (!forced_) PlacePanel(Diving());
    if (panelGroup) {
        UIManager* h = Hub();
        const bool covered = !forced_ && (h ? h->IsModalOpen() : false);
        panelGroup->SetAlpha(covered ? 0.0f : 1.0f);
    }
}

void TutorialView::MoveHand() {
    if (!hand) return;
    const bool shown = HandShown();
    if (hand->gameObject().ActiveSelf() != shown) hand->gameObject().SetActive(shown);
    // Tests the wish, not what is drawn: a hand hidden by a popup keeps following its target and
    // is in place when the popup closes.
    if (!handVisible_) return;
    const float t = static_cast<float>(engine::Time::UnscaledTime());
    // The absolute sine bounces between 0 and 22 units, once every pi / 4 (about 0.79) seconds.
    const float tap = kTapHeight * std::fabs(std::sin(kTapRate * t));
    glm::vec2 goal(handTarget_.x + kHandDx, handTarget_.y - kHandDy - tap);
    // The target is in feedback-layer space; the hand moves in its parent's.
    engine::RectTransform* layer = Layer();
    engine::RectTransform* parent = hand->ParentRect();
    auto toParent = [&](glm::vec2 p) { return layer && parent && layer != parent ? layer->TransformPointTo(*parent, p) : p; };
    goal = toParent(goal);
    // A hand resting on the instruction text points from above instead.
    bool flip = false;
    if (panel && parent && panel->ParentRect() == parent && visible_) {
        const glm::vec2 half = hand->Size() * 0.5f, ps = panel->Size();
        // The panel's centre measured from the parent's centre. A panel 150 high, hung by its top
        // edge at y -228 in a parent 1080 high, gives -228 - 75 + 540 = 237.
        const glm::vec2 pc = panel->AnchoredPosition() + (glm::vec2(0.5f) - panel->Pivot()) * ps +
                             (panel->AnchorMin() - glm::vec2(0.5f)) * parent->Size();
        // The rest position leaves out the tap, so the bounce cannot toggle the flip from frame to
        // frame; kTapHeight widens the vertical reach instead. For a hand 96 high and a panel 150
        // high that reach is 48 + 75 + 22 = 145.
        const glm::vec2 restGoal = toParent({handTarget_.x + kHandDx, handTarget_.y - kHandDy});
        flip = std::fabs(restGoal.x - pc.x) < half.x + ps.x * 0.5f && std::fabs(restGoal.y - pc.y) < half.y + ps.y * 0.5f + kTapHeight;
    }
    if (flip) goal = toParent({handTarget_.x + kHandDx, handTarget_.y + kHandDy + tap});
    if (flip != handFlipped_) {
        handFlipped_ = flip;
        hand->transform().SetLocalRotation(engine::Euler(0, 0, flip ? kHandAngle + 90.0f : kHandAngle));
    }
    // Exponential easing keeps the follow speed independent of frame rate: k is about 0.21 at 60
    // frames per second and about 0.37 at 30.
    const float k = std::clamp(1.0f - std::exp(-kHandFollow * engine::Time::UnscaledDeltaTime()), 0.0f, 1.0f);
    const glm::vec2 at = hand->AnchoredPosition();
    hand->SetAnchoredPosition(at + (goal - at) * k);
}

// --- Forced steps ------------------------------------------------------------------

bool TutorialView::HoleUnderTopPanel(const engine::UIRect& hole, glm::vec2 screen, float s) const {
    if (!panel) return false;
    const glm::vec2 size = panel->Size();
    const float w = size.x, h = size.y, W = screen.x, H = screen.y;
    const float m = kHoleMargin * s;
    // Assumes a panel centred horizontally and hung by its top edge, with y growing upwards. At
    // 1920 x 1080 and scale 1, a 1100 x 150 panel at y -228 spans x 410 to 1510 and y 702 to 852.
    // A hole in that x range whose top is at 680 reaches 710 with the margin, so it overlaps.
    const float left = W / 2 - s * w / 2, right = W / 2 + s * w / 2;
    const float top = H + s * topPos_.y, bottom = top - s * h;
    return hole.x + hole.width + m > left && hole.x - m < right && hole.y + hole.height + m > bottom &&
           hole.y - m < top;
}

void TutorialView::SetForced(bool on, std::optional<engine::UIRect> hole) {
    CaptureTop();
    forced_ = on;
    // The sorting order is applied only on entering, so a change to forcedSortingOrder during a
    // forced step waits for the next one.
    if (canvas && canvas->OverrideSorting() != on) {
        canvas->SetOverrideSorting(on);
        if (on) canvas->SetSortingOrder(forcedSortingOrder);
    }
    // Outside forced steps the panel keeps its own band (Arrange).
    bool bottom = !on && Diving();
    if (on && hole && panel) {
        // Canvas units to pixels along x, the canvas scale included.
        const float s = glm::length(glm::vec2(panel->WorldMatrix()[0]));
        // Tests the top placement even when the panel is already at the bottom; testing its
        // current place would send it back up on the next call with the same hole.
        bottom = HoleUnderTopPanel(*hole, engine::UIScreen::Size(), s);
    }
    PlacePanel(bottom);
}

void TutorialView::PlacePanel(bool bottom) {
    // Relies on panelAtBottom_ starting false, which matches the authored top placement.
    if (bottom == panelAtBottom_) return;
    panelAtBottom_ = bottom;
    if (!panel) return;
    if (bottom) {
        // The pivot moves to the lower edge as well, so kBottomY is the gap beneath the panel.
        panel->SetAnchors({0.5f, 0}, {0.5f, 0}).SetPivot({0.5f, 0}).SetAnchoredPosition({0, kBottomY});
    } else {
        panel->SetAnchors(topAnchor_, topAnchorMax_).SetPivot(topPivot_).SetAnchoredPosition(topPos_);
    }
}

}  // namespace game
