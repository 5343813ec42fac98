/*
 * Tracks one press through held_: pointer down sets it, and pointer up or disabling clears it.
 */
#include "UI/HoldButton.h"

#include "engine/core/GameObject.h"

namespace game {

void HoldButton::OnPointerDown(engine::PointerEventData&) {
    held_ = true;
    Changed.Invoke(true);
    transform().SetLocalScale(glm::vec3(kHeldScale));
}

void HoldButton::OnPointerUp(engine::PointerEventData&) {
    held_ = false;
    Changed.Invoke(false);
    transform().SetLocalScale(glm::vec3(1.0f));
}

void HoldButton::OnDisable() {
    if (held_) {
        // Cleared before Invoke, so a listener reading Held() already sees the release.
        held_ = false;
        Changed.Invoke(false);
    }
    transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace game
