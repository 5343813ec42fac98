#include "Util/Ease.h"

#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kBack = 1.70158f;         // overshoot of the Back curves
constexpr float kBackCube = kBack + 1.0f;  // 2.70158

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        float s = t - 1.5f / d;
        return n * s * s + 0.75f;
    }
    // This breakpoint is compared in double precision on purpose: the curve
    // has always been evaluated that way and moving it shifts one float.
    if (static_cast<double>(t) < 2.5 / 2.75) {
        float s = t - 2.25f / d;
        return n * s * s + 0.9375f;
    }
    float s = t - 2.625f / d;
    return n * s * s + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease e, float t) {
    float u = 1.0f - t;
    switch (e) {
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            float v = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * v * v;
        }
        case Ease::OutBack: {
            float s = t - 1.0f;
            return 1.0f + kBackCube * s * s * s + kBack * s * s;
        }
        case Ease::OutElastic: {
            // Exact end points: the formula alone misses 1 by 2^-10.
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float c4 = 2.0f * std::numbers::pi_v<float> / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InBack:
            return kBackCube * t * t * t - kBack * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::Linear:
        default:
            return t;
    }
}

}  // namespace game
