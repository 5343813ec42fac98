#pragma once
// Bounds: an axis-aligned box (centre and half extents) used for culling.

#include "engine/core/MathUtil.h"

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half sizes; negative means empty

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // The box around this box after an affine transform.
    Bounds Transformed(const glm::mat4& m) const;
};

inline Bounds Bounds::Transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    return {c, e};
}

}  // namespace engine
