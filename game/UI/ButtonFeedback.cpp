/*
 * Pointer events set or clear down_ and hand a target scale to TweenTo, which moves there from
 * whatever scale the object has at that moment. Awake samples baseScale_ once, so a resting scale
 * set later is overwritten by the next press or release.
 */
#include "UI/ButtonFeedback.h"

#include <algorithm>

#include "Util/Tween.h"
#include "engine/core/GameObject.h"

namespace game {

void ButtonFeedback::Awake() { baseScale_ = transform().LocalScale(); }

void ButtonFeedback::OnDisable() {
    down_ = false;
    Tween::KillOwner(&transform());
    transform().SetLocalScale(baseScale_);
}

void ButtonFeedback::OnPointerDown(engine::PointerEventData&) {
    down_ = true;
    TweenTo(baseScale_ * pressedScale, 0.08f, false);
}

void ButtonFeedback::OnPointerUp(engine::PointerEventData&) { Release(); }

void ButtonFeedback::OnPointerExit(engine::PointerEventData&) {
    if (down_) Release();
}

void ButtonFeedback::Release() {
    down_ = false;
    TweenTo(baseScale_, 0.3f, true);
}

void ButtonFeedback::TweenTo(const glm::vec3& to, float seconds, bool overshoot) {
    engine::Transform* tr = &transform();
    Tween::KillOwner(tr);
    glm::vec3 from = tr->LocalScale();
    engine::Weak<engine::GameObject> go(&gameObject());
    Tween::Run(
        seconds,
        [go, from, to, overshoot](float e) {
            if (engine::GameObject* g = go.Get()) {
                // OutBack runs past 1 on its way, and clamping would cut off the spring: from 0.9
                // to 1.0, e = 1.1 gives a scale of 1.01.
                float k = overshoot ? e : std::clamp(e, 0.0f, 1.0f);
                g->transform().SetLocalScale(from + (to - from) * k);
            }
        },
        overshoot ? Ease::OutBack : Ease::OutQuad, {}, 0, true, &gameObject());
}

}  // namespace game
