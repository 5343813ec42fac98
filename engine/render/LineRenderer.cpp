/*
 * Stores a line's points and turns them into triangles that face the camera. BuildGeometry moves
 * the points to world space, works out width and colour per point, and hands them in chunks to
 * AppendRibbon, which adds the vertices to the caller's list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPosition(int i, const glm::vec3& p) {
    // An index outside the list is ignored; the list grows only through SetPositions or
    // SetPositionCount.
    if (i >= 0 && static_cast<size_t>(i) < points_.size()) points_[static_cast<size_t>(i)] = p;
}

glm::vec3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= points_.size()) return glm::vec3(0.0f);
    return points_[static_cast<size_t>(i)];
}

Bounds LineRenderer::WorldBounds() const {
    if (points_.empty()) return Bounds{transform().Position(), glm::vec3(0.0f)};
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().LocalToWorld();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& p : points_) {
        glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // The ribbon reaches half its width to either side of the line; padding by the full larger
    // width covers that whichever way it turns.
    float pad = std::max(startWidth, endWidth);
    return Bounds::FromMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
}

void AppendRibbon(const ViewBasis& view, const glm::vec3* p, size_t n, const float* widths, const glm::vec4* colors,
                  std::vector<ColorVertex>& out) {
    if (n < 2) return;
    auto side = [&](size_t i) {
        // The direction runs from the previous point to the next, which shares the bend between
        // both segments; an end point uses its only neighbour.
        glm::vec3 tangent = p[i + 1 < n ? i + 1 : i] - p[i > 0 ? i - 1 : i];
        glm::vec3 toCam = view.position - p[i];
        glm::vec3 s = glm::cross(tangent, toCam);
        float len = glm::length(s);
        // The cross product vanishes when the line points straight at the camera or neighbouring
        // points coincide. The view's right axis then stands in, avoiding a division by zero.
        if (len < 1e-7f) s = view.right, len = 1.0f;
        return s / len * (widths[i] * 0.5f);
    };
    glm::vec3 prevSide = side(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec3 nextSide = side(i + 1);
        ColorVertex a{p[i] - prevSide, colors[i], {-1, 0}}, b{p[i] + prevSide, colors[i], {-1, 0}};
        ColorVertex c{p[i + 1] + nextSide, colors[i + 1], {-1, 0}}, d{p[i + 1] - nextSide, colors[i + 1], {-1, 0}};
        // Two triangles per segment, so n points add 6 * (n - 1) vertices. Reusing prevSide makes
        // neighbouring segments meet without a gap.
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
        out.push_back(a);
        out.push_back(c);
        out.push_back(d);
        prevSide = nextSide;
    }
}

void LineRenderer::BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const {
    size_t n = points_.size();
    if (n < 2) return;
    // Small fixed scratch: ropes and lines have few points; longer ones are
    // drawn in chunks that share their end points.
    constexpr size_t kChunk = 64;
    glm::vec3 pts[kChunk];
    float widths[kChunk];
    glm::vec4 cols[kChunk];
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().LocalToWorld();
    glm::vec4 tint = material() ? material()->color : glm::vec4(1.0f);
    tint *= TintColor();
    // Stepping by 63 repeats each chunk's last point as the next one's first: 100 points give
    // 0..63 and 63..99.
    for (size_t start = 0; start + 1 < n; start += kChunk - 1) {
        size_t count = std::min(kChunk, n - start);
        for (size_t k = 0; k < count; ++k) {
            size_t i = start + k;
            // Measured over the whole line, not the chunk, so width and colour run on across chunk
            // borders. n is at least 2 here, so the divisor is never 0.
            float t = static_cast<float>(i) / static_cast<float>(n - 1);
            pts[k] = glm::vec3(m * glm::vec4(points_[i], 1.0f));
            widths[k] = LerpUnclamped(startWidth, endWidth, t);
            cols[k] = glm::mix(startColor, endColor, t) * tint;
        }
        AppendRibbon(view, pts, count, widths, cols, out);
    }
}

}  // namespace engine
