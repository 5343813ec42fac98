#pragma once
// Frustum: six planes from a view-projection matrix, for culling boxes.

#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;

private:
    glm::vec4 planes_[6]{};
};

inline Frustum::Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    for (auto& p : planes_) {
        float l = glm::length(glm::vec3(p));
        if (l > 1e-12f) p /= l;
    }
}

inline bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        glm::vec3 n(p);
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -r) return false;
    }
    return true;
}

}  // namespace engine
