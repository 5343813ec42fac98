/*
 * Averages the wave height and normal around the centre, smooths both over time and writes the
 * result to the root's local pose. The smoothed values are kept unscaled; heave and tilt only
 * scale them when the pose is written.
 */
#include "Raft/RaftBob.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Ocean/OceanWaves.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// Spherical interpolation between two unit directions.
glm::vec3 SlerpDir(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A near-zero vector has no direction to turn, so a plain blend stands in.
    if (la < 1e-5f || lb < 1e-5f) return glm::mix(a, b, t);
    const glm::vec3 ua = a / la, ub = b / lb;
    const float d = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(d);
    // Nearly equal directions would divide by a sine close to zero.
    if (theta < 1e-4f) return glm::mix(a, b, t);
    const float s = std::sin(theta);
    const glm::vec3 dir = (std::sin((1.0f - t) * theta) * ua + std::sin(t * theta) * ub) / s;
    return dir * glm::mix(la, lb, t);
}

}  // namespace

void RaftBob::LateUpdate() {
    static const float kPoints[4][2] = {{2.5f, 0.0f}, {0.0f, 2.5f}, {-2.5f, 0.0f}, {0.0f, -2.5f}};
    float sum = 0.0f;
    glm::vec3 normals(0.0f);
    for (const auto& p : kPoints) {
        glm::vec3 n(0.0f, 1.0f, 0.0f);
        sum += OceanWaves::Height(p[0], p[1], n);
        normals += n;
    }
    const float meanHeight = sum * 0.25f;
    const float len = glm::length(normals);
    const glm::vec3 meanNormal = len > 0.00001f ? normals / len : glm::vec3(0.0f);

    const float dt = engine::Time::DeltaTime();
    // The exponential makes easing independent of frame rate: with smoothing 3 and a step of 1/60
    // s, k is about 0.049. A zero step gives k = 0.
    const float k = std::clamp(1.0f - std::exp(-smoothing * dt), 0.0f, 1.0f);
    smoothedHeight_ += (meanHeight - smoothedHeight_) * k;
    smoothedNormal_ = SlerpDir(smoothedNormal_, meanNormal, k);

    glm::vec3 up = SlerpDir({0.0f, 1.0f, 0.0f}, smoothedNormal_, tilt);
    if (glm::length(up) < 1e-5f) up = {0.0f, 1.0f, 0.0f};
    transform().SetLocalPosition({0.0f, baseHeight + smoothedHeight_ * heave, 0.0f});
    transform().SetLocalRotation(engine::FromToRotation({0.0f, 1.0f, 0.0f}, glm::normalize(up)));
}

}  // namespace game
