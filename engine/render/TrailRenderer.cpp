/*
 * Records where the object has been and turns those points into a ribbon. LateUpdate ages the
 * points, drops expired ones and then may add the current position; BuildGeometry adds the live
 * position as a head, so the ribbon reaches the object between recordings.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    float dt = Time::DeltaTime();
    for (auto& p : points_) p.age += dt;
    // Points share the same ageing and new ones join at the back, so ages fall along the list and
    // the expired ones form a prefix. With time 0.35, ages 0.40, 0.36, 0.20 lose the first two.
    auto dead = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age < time; });
    points_.erase(points_.begin(), dead);
    if (!emitting) return;
    glm::vec3 pos = transform().Position();
    if (points_.empty() || glm::distance(points_.back().position, pos) >= minVertexDistance) {
        if (points_.size() >= 256) points_.erase(points_.begin());
        points_.push_back({pos, 0.0f});
    }
}

Bounds TrailRenderer::WorldBounds() const {
    glm::vec3 lo = transform().Position(), hi = lo;
    for (const auto& p : points_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    float pad = std::max(startWidth, endWidth);
    return Bounds::FromMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
}

void TrailRenderer::BuildGeometry(const ViewBasis& view, std::vector<ColorVertex>& out) const {
    constexpr size_t kMax = 258;
    // Leaves one array slot free for the head.
    size_t n = std::min(points_.size(), kMax - 1);
    if (n < 1) return;
    glm::vec3 pts[kMax];
    float widths[kMax];
    glm::vec4 cols[kMax];
    glm::vec4 tint = (material() ? material()->color : glm::vec4(1.0f)) * TintColor();
    size_t first = points_.size() - n;
    for (size_t k = 0; k < n; ++k) {
        const Point& p = points_[first + k];
        // With time 0.35, an age of 0.07 gives t = 0.2 and, at the default widths, 0.096.
        float t = time > 0 ? Clamp01(p.age / time) : 1.0f;  // 0 at the head, 1 at the tail
        pts[k] = p.position;
        widths[k] = LerpUnclamped(startWidth, endWidth, t);
        cols[k] = glm::mix(startColor, endColor, t) * tint;
    }
    // The live head: the object itself.
    pts[n] = transform().Position();
    widths[n] = startWidth;
    cols[n] = startColor * tint;
    // A head lying on the newest point is left out to avoid a zero-length segment.
    size_t count = glm::distance(pts[n], pts[n - 1]) > 1e-5f ? n + 1 : n;
    AppendRibbon(view, pts, count, widths, cols, out);
}

}  // namespace engine
