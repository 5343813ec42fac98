/*
 * Compares the screen's aspect with the last one on each update and passes a new weight to the
 * scaler on the same object only after a change of at least 0.0001.
 */
#include "UI/AdaptiveCanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIScreen.h"

namespace game {

// An aspect of 1.6 gives 0.2 / 0.35, about 0.57.
float AdaptiveCanvasScaler::WeightFor(float aspect) { return std::clamp((aspect - kNarrow) / kRange, 0.0f, 1.0f); }

void AdaptiveCanvasScaler::Awake() {
    scaler_ = gameObject().GetComponent<engine::CanvasScaler>();
    // lastAspect_ starts at 0, so this call passes the change test and sets the first weight at
    // once.
    Update();
}

void AdaptiveCanvasScaler::Update() {
    glm::vec2 size = engine::UIScreen::Size();
    float aspect = size.y > 0 ? size.x / size.y : 1.78f;
    if (std::fabs(aspect - lastAspect_) < 0.0001f) return;
    lastAspect_ = aspect;
    if (scaler_) scaler_->SetMatchWidthOrHeight(WeightFor(aspect));
}

}  // namespace game
