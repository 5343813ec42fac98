/*
 * Works out pixels per canvas unit from the screen size.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float m) { match_ = std::clamp(std::isfinite(m) ? m : 0.0f, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    if (screen.x <= 0 || screen.y <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    // At match 0.5, a 3840 x 1080 screen against 1920 x 1080 has logs 1 and 0, giving 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * match_);
}

}  // namespace engine
