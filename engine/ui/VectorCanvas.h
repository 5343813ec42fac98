#pragma once
// VectorCanvas: a small software painter for procedural icons.
//
// Shapes are signed distance functions over the unit square (0..1, y up;
// negative inside), so every edge is anti-aliased at the exact pixel size
// the icon is drawn at. Parts are painted in order, each optionally with a
// darker rim, which gives the icons their sticker-like mobile-game look.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class VectorCanvas {
public:
    using Sdf = std::function<float(glm::vec2)>;

    explicit VectorCanvas(int size);
    int Size() const { return size_; }

    // Painting.
    // Flat fill.
    void Fill(const Sdf& shape, glm::vec4 color);
    // Fill with a vertical gradient from `bottom` (y = y0) to `top` (y = y1).
    void Gradient(const Sdf& shape, glm::vec4 top, glm::vec4 bottom, float y0 = 0.0f, float y1 = 1.0f);
    // An outlined, shaded part: a darker rim around a soft vertical gradient
    // of `base`, spanning the part's own height [y0, y1].
    void Part(const Sdf& shape, glm::vec4 base, float y0 = 0.0f, float y1 = 1.0f);
    // Rim width in unit coordinates (grows to at least one pixel).
    float RimWidth() const;

    // Straight-alpha RGBA8, rows top to bottom.
    void ToRGBA8(std::vector<uint8_t>& out) const;

    // Shapes.
    static float Circle(glm::vec2 p, glm::vec2 c, float r);
    static float Ellipse(glm::vec2 p, glm::vec2 c, float rx, float ry, float angleDeg = 0.0f);
    static float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0.0f, float angleDeg = 0.0f);
    static float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
    static float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness);
    static float Polygon(glm::vec2 p, const std::vector<glm::vec2>& pts);
    // Regular star with n points.
    static std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int n, float rotDeg = 90.0f);
    // Colour from 0xRRGGBB.
    static glm::vec4 Hex(uint32_t rgb, float a = 1.0f);

private:
    int size_;
    std::vector<glm::vec4> px_;  // premultiplied
};

}  // namespace engine
