#pragma once
// LineRenderer: a camera-facing ribbon through a list of points (ropes,
// fishing lines, tethers). Points are world positions, or local to the
// object when useWorldSpace is false. Width and colour run linearly from
// the first point to the last.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(RendererKind::Line) { castShadows = false; }

    bool useWorldSpace = true;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    void SetPositions(const std::vector<glm::vec3>& points) { points_ = points; }
    void SetPositionCount(int n) { points_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int i, const glm::vec3& p);
    int PositionCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int i) const;
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const glm::vec4& c) { startColor = endColor = c; }

    Bounds WorldBounds() const override;
    void BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const override;

private:
    std::vector<glm::vec3> points_;
};

// Appends a camera-facing ribbon through points (shared by lines and trails).
void AppendRibbon(const ViewBasis& view, const glm::vec3* points, size_t count, const float* widths,
                  const glm::vec4* colors, std::vector<ColorVertex>& out);

}  // namespace engine
