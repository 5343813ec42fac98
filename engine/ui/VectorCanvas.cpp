/*
 * Paints shapes into a square buffer of float pixels and converts the result to bytes. Part calls
 * Fill and Gradient, Fill calls Gradient, and Gradient alone writes pixels, blending each shape
 * over what is already there, so the order of calls is the stacking order. The static shape
 * functions return distances in unit coordinates and are meant to be wrapped in the callable that
 * the painting methods sample once per pixel.
 */
#include "engine/ui/VectorCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

// size_ is declared before px_, so it is already clamped to at least 1 when the buffer is sized
// from it. Every pixel starts transparent.
VectorCanvas::VectorCanvas(int size) : size_(std::max(1, size)), px_(static_cast<size_t>(size_) * size_, glm::vec4(0.0f)) {}

void VectorCanvas::Gradient(const Sdf& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    const float n = static_cast<float>(size_);
    // The floor keeps the division below finite when y0 equals y1.
    const float span = std::max(1e-4f, y1 - y0);
    for (int y = 0; y < size_; ++y) {
        // Row 0 is the top while y points up, and samples sit at pixel centres: with size 4, row 0
        // gives 0.875.
        float py = 1.0f - (y + 0.5f) / n;
        glm::vec4 col = bottom + (top - bottom) * std::clamp((py - y0) / span, 0.0f, 1.0f);
        for (int x = 0; x < size_; ++x) {
            glm::vec2 p{(x + 0.5f) / n, py};
            // Multiplying by n turns the distance into pixels. A centre on the edge gets coverage
            // 0.5, one a quarter pixel outside gets 0.25, and one half a pixel outside gets none.
            float cov = std::clamp(0.5f - shape(p) * n, 0.0f, 1.0f);
            if (cov <= 0.0f) continue;
            float a = col.w * cov;
            glm::vec4& d = px_[static_cast<size_t>(y) * size_ + x];
            // Source-over blending on premultiplied values: colour and alpha of the old pixel both
            // fade by 1 - a.
            d = glm::vec4(glm::vec3(col) * a, a) + d * (1.0f - a);
        }
    }
}

void VectorCanvas::Fill(const Sdf& shape, glm::vec4 color) { Gradient(shape, color, color); }

// The two limits meet between 24 and 25 pixels: size 16 gives 0.06875 (1.1 pixels), size 64 gives
// 0.045 (about 2.9 pixels).
float VectorCanvas::RimWidth() const { return std::max(1.1f / size_, 0.045f); }

void VectorCanvas::Part(const Sdf& shape, glm::vec4 base, float y0, float y1) {
    float rim = RimWidth();
    glm::vec4 dark{glm::vec3(base) * 0.45f, 1.0f};
    // Subtracting the rim from the distance grows the shape outwards by that much. This larger
    // copy must be painted first, so that the body then covers all but its border. It is opaque
    // whatever base.w is, so a translucent base lets it show through.
    Fill([&](glm::vec2 p) { return shape(p) - rim; }, dark);
    glm::vec4 top{glm::min(glm::vec3(base) * 1.12f + 0.08f, glm::vec3(1.0f)), base.w};
    glm::vec4 bottom{glm::vec3(base) * 0.82f, base.w};
    Gradient(shape, top, bottom, y0, y1);
}

void VectorCanvas::ToRGBA8(std::vector<uint8_t>& out) const {
    out.resize(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        glm::vec4 c = px_[i];
        // Dividing by alpha undoes the premultiplication; nearly transparent pixels become black
        // instead of dividing by zero.
        glm::vec3 rgb = c.w > 1e-5f ? glm::vec3(c) / c.w : glm::vec3(0.0f);
        out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(rgb.x, 0.0f, 1.0f) * 255.0f));
        out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(rgb.y, 0.0f, 1.0f) * 255.0f));
        out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(rgb.z, 0.0f, 1.0f) * 255.0f));
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(c.w, 0.0f, 1.0f) * 255.0f));
    }
}

float VectorCanvas::Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

namespace {
glm::vec2 Rotate(glm::vec2 v, float deg) {
    float a = deg * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

float VectorCanvas::Ellipse(glm::vec2 p, glm::vec2 c, float rx, float ry, float angleDeg) {
    glm::vec2 q = Rotate(p - c, -angleDeg);
    // Scaled-circle distance: exact on the axes, close enough elsewhere for
    // anti-aliasing at icon sizes.
    float k = glm::length(q / glm::vec2(rx, ry));
    return (k - 1.0f) * std::min(rx, ry);
}

float VectorCanvas::Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius, float angleDeg) {
    // half includes the rounding: the corner centres move in by radius, which is taken off again
    // at the end. With half.x 0.3 and radius 0.05, a point 0.4 along x gives q.x 0.15 and a
    // distance of 0.1.
    glm::vec2 q = glm::abs(Rotate(p - c, -angleDeg)) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float VectorCanvas::Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest position along the segment, clamped to its ends. When a equals b the floor
    // avoids 0/0 and the shape becomes a circle.
    float h = std::clamp(glm::dot(pa, ba) / std::max(1e-8f, glm::dot(ba, ba)), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float VectorCanvas::Ring(glm::vec2 p, glm::vec2 c, float r, float thickness) {
    // thickness reaches to both sides of r, so the band is twice as wide.
    return std::fabs(glm::length(p - c) - r) - thickness;
}

float VectorCanvas::Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    size_t n = v.size();
    // A distance of 1 is far outside at any canvas size, so fewer than three points paint nothing.
    if (n < 3) return 1.0f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(1e-8f, glm::dot(e, e)), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // The sign flips for each edge crossed by a ray from p, so an odd number of crossings
        // means inside, for either winding. Using >= at one end and < at the other stops a shared
        // vertex from counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<glm::vec2> VectorCanvas::StarPoints(glm::vec2 c, float outer, float inner, int n, float rotDeg) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n * 2; ++i) {
        // Points alternate outer and inner every 180 / n degrees: n = 5 from 90 gives an outer
        // point at 90 and an inner one at 126.
        float a = (rotDeg + 180.0f * i / n) * 3.14159265f / 180.0f;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

glm::vec4 VectorCanvas::Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

}  // namespace engine
