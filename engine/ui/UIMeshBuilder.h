#pragma once
// UIMeshBuilder: turns the shapes of UI graphics into a DrawList2D.
//
// Graphics emit triangles in their local space; the builder maps them to
// screen pixels with the current matrix and groups consecutive triangles
// that share an atlas page and clip rectangle into one draw command.
// Optional clip planes (for partial fills) cut triangles in local space.
// The list's vectors keep their capacity between frames.

#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct UIVertex {
    glm::vec2 pos;  // local space
    glm::vec2 uv;
    glm::vec4 color;
};

class UIMeshBuilder {
public:
    // Starts filling `list` (cleared).
    void Begin(DrawList2D& list);
    // Replaces the atlas page numbers of the commands with renderer
    // textures; call after the atlas was flushed.
    void End();

    // State for the triangles that follow.
    void SetMatrix(const glm::mat3& localToScreen) { matrix_ = localToScreen; }
    const glm::mat3& Matrix() const { return matrix_; }
    void SetPage(int page) { page_ = page; }
    // Scissor in screen pixels; nullptr for none.
    void SetClip(const UIRect* clip);
    // Keep only points with dot(plane, (x, y, 1)) >= 0 (local space); up to
    // two planes, count 0 for none.
    void SetClipPlanes(const glm::vec3* planes, int count);

    // Emission.
    void Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
    // Quad in corner order bottom-left, top-left, top-right, bottom-right.
    void Quad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    // Quad already in screen pixels (pixel-snapped glyphs); ignores the
    // matrix and clip planes.
    void ScreenQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& uv, const glm::vec4& color);

    size_t CommandCount() const { return list_ ? list_->commands.size() : 0; }

private:
    void EnsureCommand();
    uint32_t Push(glm::vec2 screen, glm::vec2 uv, const glm::vec4& color);

    DrawList2D* list_ = nullptr;
    glm::mat3 matrix_{1.0f};
    int page_ = 0;
    bool hasClip_ = false;
    UIRect clip_{};
    glm::vec3 planes_[2]{};
    int planeCount_ = 0;
};

}  // namespace engine
