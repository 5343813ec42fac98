#pragma once
// 2D affine helpers for the UI: 3x3 matrices acting on (x, y, 1).

#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::uimath {

inline glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

inline glm::mat3 RotateScale(float radians, glm::vec2 s) {
    float c = std::cos(radians), sn = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    return m;
}

inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// Length of a local unit along x and y in the target space (for pixel
// snapping, feathering and glyph sizes).
inline glm::vec2 AxisScale(const glm::mat3& m) {
    return {std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]), std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1])};
}

}  // namespace engine::uimath
