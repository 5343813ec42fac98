#pragma once
// TrailRenderer: a fading ribbon behind a moving object (projectiles,
// wakes). While `emitting`, the object's position is recorded whenever it
// moved minVertexDistance; points live `time` seconds of scaled time.
// Clear() drops the whole trail (a pooled projectile reused elsewhere).

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer() : Renderer(RendererKind::Trail) { castShadows = false; }

    float time = 0.35f;
    float minVertexDistance = 0.08f;
    float startWidth = 0.12f;  // at the object
    float endWidth = 0.0f;     // at the oldest point
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;

    void Clear() { points_.clear(); }
    int PositionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override { points_.clear(); }
    void LateUpdate() override;
    Bounds WorldBounds() const override;
    void BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const override;

private:
    struct Point {
        glm::vec3 position;
        float age;
    };
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
