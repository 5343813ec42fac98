/*
 * Shows one line of text at a world object and keeps it there as the camera moves. Show sets the
 * anchor, text and timer and places the bubble once; from then on LateUpdate re-places it, pushes
 * it clear of earlier bubbles, fades it and finally deactivates it. Stacking relies on sibling
 * order: a bubble moves only for siblings before it, so those must already have been placed in the
 * frame.
 */
#include "UI/ScreenBubble.h"

#include <algorithm>
#include <cmath>

#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ScreenBubble::Awake() {
    rect_ = &engine::RectTransform::Of(gameObject());
    parentRect_ = rect_->ParentRect();
}

void ScreenBubble::Show(engine::GameObject* worldAnchor, const std::string& line, float seconds) {
    anchor_ = engine::Weak<engine::GameObject>(worldAnchor);
    if (text) text->SetText(line);
    timer_ = seconds;
    gameObject().SetActive(true);
    // Placed at once, so a reused bubble does not keep its previous spot until LateUpdate runs.
    Place();
    if (body) Tween::Scale(&body->transform(), glm::vec3(0.0f), glm::vec3(1.0f), 0.35f, Ease::OutBack, {}, 0, true);
}

void ScreenBubble::LateUpdate() {
    if (!anchor_) {
        gameObject().SetActive(false);
        return;
    }
    timer_ -= engine::Time::DeltaTime();
    // Place writes the anchor's point over last frame's lift, so lifts do not add up.
    if (Place()) StackAboveEarlier();
    UIManager* ui = scene().FindObjectOfType<UIManager>();
    bool hidden = UILinks::Ask(UILinks::I().storyPlaying) || UILinks::Ask(UILinks::I().diveActive) ||
                  (ui ? ui->IsModalOpen() : UIPopup::OpenCount() > 0);
    // The timer also runs down while the bubble is hidden, so a cutscene can use up its time
    // unseen.
    float target = (timer_ > 0 && !hidden) ? 1.0f : 0.0f;
    // Stays 0 without a group, so such a bubble goes away as soon as its time is up.
    float alpha = 0;
    if (group) {
        float a = group->Alpha();
        float step = kFadePerSecond * engine::Time::UnscaledDeltaTime();
        // Clamping at the target stops the fade from overshooting; at 60 frames a second the step
        // is 0.1, so a full fade takes about ten frames.
        a = a < target ? std::min(target, a + step) : std::max(target, a - step);
        group->SetAlpha(a);
        alpha = a;
    }
    if (timer_ <= 0 && alpha <= 0) gameObject().SetActive(false);
}

void ScreenBubble::StackAboveEarlier() {
    engine::Transform* parent = transform().Parent();
    if (!parent || !rect_) return;
    const int mine = transform().SiblingIndex();
    const glm::vec2 size = rect_->Size();
    // Bubbles hang from their anchor (pivot at the bottom middle); earlier
    // siblings were placed first this frame. A few passes settle a stack.
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (int i = 0; i < mine; ++i) {
            engine::Transform* t = parent->Child(static_cast<size_t>(i));
            if (!t->gameObject().ActiveSelf()) continue;
            auto* other = t->gameObject().GetComponent<ScreenBubble>();
            // Bubbles without an anchor, or all but transparent, take up no room.
            if (!other || !other->rect_ || !other->anchor_ || (other->group && other->group->Alpha() <= 0.01f)) continue;
            const glm::vec2 a = rect_->AnchoredPosition(), b = other->rect_->AnchoredPosition();
            const glm::vec2 os = other->rect_->Size();
            const bool overlapX = std::abs(a.x - b.x) < (size.x + os.x) * 0.5f;
            const bool overlapY = a.y < b.y + os.y && b.y < a.y + size.y;
            if (overlapX && overlapY) {
                // With the other bubble at y 100 and 60 high, this one moves to 168. It may now
                // touch a bubble checked earlier in the loop, hence another pass.
                rect_->SetAnchoredPosition({a.x, b.y + os.y + kStackGap});
                moved = true;
            }
        }
        if (!moved) break;
    }
}

bool ScreenBubble::Place() {
    engine::Camera* cam = nullptr;
    // The hub's camera controller when there is a hub: searching the scene
    // for it in every bubble's every frame was a noticeable share of a
    // late-game frame's logic.
    const GameManager* hub = GameManager::I();
    if (CameraController* cc = hub && hub->Cam() ? hub->Cam() : scene().FindObjectOfType<CameraController>()) cam = cc->Cam();
    if (!cam) cam = engine::Camera::Main();
    engine::GameObject* a = anchor_.Get();
    if (!cam || !a || !rect_) return false;
    bool behind = false;
    glm::vec3 s = cam->WorldToScreenPoint(a->transform().Position(), &behind);
    if (behind || s.z <= 0) {
        if (group) group->SetAlpha(0);
        return false;
    }
    glm::vec2 local;
    if (parentRect_ && parentRect_->ScreenToLocal({s.x, s.y}, local)) rect_->SetAnchoredPosition(local);
    return true;
}

}  // namespace game
