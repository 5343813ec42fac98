/*
 * Feeding gathers pending state; BeginFrame copies it into what button, key and wheel queries
 * read, then clears the edges and wheel. Pointer and touch data skip this and change at once.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::FeedMouseButton(MouseButton b, bool pressed) {
    int i = Idx(b);
    if (pressed) pendDown_[i] = true;
    else pendUp_[i] = true;
    pendHeld_[i] = pressed;
}

void Input::FeedKey(Key k, bool pressed) {
    int i = KIdx(k);
    // A repeated press while the key is already held makes no new edge.
    if (pressed && !kPendHeld_[i]) kPendDown_[i] = true;
    if (!pressed && kPendHeld_[i]) kPendUp_[i] = true;
    kPendHeld_[i] = pressed;
}

void Input::FeedTouches(int count, const glm::vec2* positions) {
    touchCount_ = std::clamp(count, 0, 10);
    for (int i = 0; i < touchCount_; ++i) touches_[i] = positions[i];
}

void Input::BeginFrame() {
    for (int i = 0; i < kButtons; ++i) {
        down_[i] = pendDown_[i];
        up_[i] = pendUp_[i];
        // A press and release inside one frame still counts as a click,
        // and the button reads as held for that frame.
        held_[i] = pendHeld_[i] || (pendDown_[i] && pendUp_[i]);
        pendDown_[i] = pendUp_[i] = false;
    }
    for (int i = 0; i < kKeys; ++i) {
        keyDown_[i] = kPendDown_[i];
        keyUp_[i] = kPendUp_[i];
        // Unlike a button, a key tapped within one frame gives both edges without reading as held.
        keyHeld_[i] = kPendHeld_[i];
        kPendDown_[i] = kPendUp_[i] = false;
    }
    wheel_ = pendingWheel_;
    pendingWheel_ = 0.0f;
}

void Input::Reset() {
    // Pending state is dropped too, so the next BeginFrame reports no release for held inputs.
    held_ = down_ = up_ = pendDown_ = pendUp_ = pendHeld_ = {};
    keyHeld_ = keyDown_ = keyUp_ = kPendDown_ = kPendUp_ = kPendHeld_ = {};
    wheel_ = pendingWheel_ = 0.0f;
    touchCount_ = 0;
}

}  // namespace engine
