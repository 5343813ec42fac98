/*
 * Converts tutorial targets into screen rectangles and tests whether a floating item can be
 * tapped. World points are projected and boxed, UI elements use their corners, and the tap test
 * builds on the projected box. Nothing is stored between calls.
 */
#include "Core/TutorialTargets.h"

#include <algorithm>
#include <array>

#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

std::optional<engine::UIRect> TutorialTargets::WorldRect(const engine::Camera& cam, const glm::vec3& p, float r,
                                                         glm::vec2 screen) {
    // Four points around p, one above and p itself: with r = 1.1 the top lies 0.66 higher.
    const std::array<glm::vec3, 6> points = {
        p + glm::vec3(r, 0, 0), p - glm::vec3(r, 0, 0), p + glm::vec3(0, 0, r),
        p - glm::vec3(0, 0, r), p + glm::vec3(0, 0.6f * r, 0), p,
    };
    glm::vec2 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        bool behind = false;
        const glm::vec3 s = cam.WorldToScreenPoint(points[i], screen, &behind);
        // One point behind the camera spoils the box, so there is no result.
        if (behind || s.z < 0) return std::nullopt;
        const glm::vec2 s2(s.x, s.y);
        lo = i == 0 ? s2 : glm::min(lo, s2);
        hi = i == 0 ? s2 : glm::max(hi, s2);
    }
    // Partly visible boxes are kept, unclipped.
    if (hi.x < 0 || hi.y < 0 || lo.x > screen.x || lo.y > screen.y) return std::nullopt;
    return engine::UIRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<engine::UIRect> TutorialTargets::UiRect(const engine::RectTransform* element) {
    if (!element || !element->gameObject().ActiveInHierarchy()) return std::nullopt;
    glm::vec2 c[4];
    element->GetWorldCorners(c);
    // Taking minimum and maximum of opposite corners works whichever comes first.
    const glm::vec2 lo = glm::min(c[0], c[2]), hi = glm::max(c[0], c[2]);
    return engine::UIRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool TutorialTargets::TappableInWater(const engine::Camera& cam, const RaftGrid& raft, const glm::vec3& point,
                                      glm::vec2 screen) {
    const std::optional<engine::UIRect> rect = WorldRect(cam, point, kItemRadius, screen);
    if (!rect) return false;
    // Tests the box centre, where the controller's pointer aims.
    const engine::Ray ray = cam.ScreenPointToRay(rect->Center(), screen);
    RaftTile* tile = nullptr;
    if (raft.TryPickTile(ray, tile)) return false;
    const float deck = raft.RootPosition().y;
    for (float h : kStoreyProbes) {
        glm::vec3 hit(0.0f);
        float distance = 0;
        // Skips planes the ray misses or meets behind its start.
        if (!engine::RayPlaneY(ray, deck + h, hit, &distance) || distance <= 0) continue;
        if (raft.IsOnRaft(hit, 0)) return false;
    }
    return true;
}

}  // namespace game
