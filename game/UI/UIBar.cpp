/*
 * Keeps a target and a displayed fraction apart, so that Update can slide the fill towards the
 * target while Apply alone writes the result to the widgets.
 */
#include "UI/UIBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
// NaN needs its own case, because std::clamp would let it through.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

bool Approximately(float a, float b) {
    // The epsilon floor keeps the tolerance above zero when both values are 0.
    float tol = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
    return std::fabs(a - b) < tol;
}
}  // namespace

void UIBar::SetValue(float v) {
    value_ = Clamp01(v);
    if (smoothing <= 0) {
        shown_ = value_;
        Apply();
    }
}

void UIBar::SetInstant(float v) {
    value_ = shown_ = Clamp01(v);
    Apply();
}

void UIBar::SetColor(const glm::vec4& c) {
    if (fillImage) fillImage->SetColor(c);
}

void UIBar::Update() {
    if (smoothing <= 0 || Approximately(shown_, value_)) return;
    float step = smoothing * engine::Time::UnscaledDeltaTime();
    // min and max stop the step at the target: from 0.9 towards 1, a step of 0.2 lands on 1.
    if (shown_ < value_)
        shown_ = std::min(value_, shown_ + step);
    else
        shown_ = std::max(value_, shown_ - step);
    Apply();
}

void UIBar::Apply() {
    if (fill) {
        fill->SetAnchors({0, 0}, {shown_, 1});
        fill->SetOffsetMin({0, 0});
        fill->SetOffsetMax({0, 0});
    }
    if (fillImage) fillImage->SetEnabled(shown_ > kHideBelow);
}

}  // namespace game
