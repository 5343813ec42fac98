/*
 * Sums waves, two scales of noise and a rising rim into one floor height, and finds where a ray
 * meets that floor by stepping and bisecting. Raycast tests its points with Height itself, so a
 * hit agrees with anything placed by Height.
 */
#include "Diving/Seabed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace game {

float Seabed::Height(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    // Subtracting 0.5 centres the noise near zero. The rim term is 0 up to r = 28 and reaches 4.5
    // at r = 38.
    return BaseY + 0.6f * std::sin(0.13f * x) + 0.7f * std::cos(0.11f * z + 1.3f) +
           0.25f * std::sin(0.27f * (x + z)) +
           3.5f * (engine::PerlinNoise(0.045f * x + 10.3f, 0.045f * z + 7.1f) - 0.5f) +
           0.8f * (engine::PerlinNoise(0.16f * x + 3.7f, 0.16f * z + 1.9f) - 0.5f) +
           0.45f * std::max(0.0f, r - PlayRadius - 4);
}

bool Seabed::Raycast(const engine::Ray& ray, glm::vec3& point) {
    constexpr float kStep = 1.5f;
    constexpr int kSamples = 160;
    // Normalising a zero direction would give NaN, so it becomes straight down.
    const glm::vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : glm::vec3(0, -1, 0);
    auto below = [](const glm::vec3& p) { return Height(p.x, p.z) >= p.y; };
    float prev = 0;
    for (int i = 1; i <= kSamples; ++i) {
        const float t = kStep * static_cast<float>(i);
        if (!below(ray.origin + dir * t)) {
            prev = t;
            continue;
        }
        // Ten halvings narrow the 1.5-unit bracket to about 0.0015.
        float hi = prev, lo = t;  // hi above the floor, lo on or below it
        for (int k = 0; k < 10; ++k) {
            const float mid = 0.5f * (hi + lo);
            if (below(ray.origin + dir * mid))
                lo = mid;
            else
                hi = mid;
        }
        point = ray.origin + dir * lo;
        return true;
    }
    point = glm::vec3(0.0f);
    return false;
}

}  // namespace game
