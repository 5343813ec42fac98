#include "engine/ui/UIShapes.h"

#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>

#include "engine/ui/UIAtlas.h"

namespace engine {

namespace {

glm::vec4 ColorAt(const UIRect& r, float y, const glm::vec4& top, const glm::vec4& bottom) {
    float t = r.height > 0 ? std::clamp((y - r.y) / r.height, 0.0f, 1.0f) : 1.0f;
    return bottom + (top - bottom) * t;
}

// One point of a rounded rectangle's outline pushed `offset` units outwards
// (negative: inwards) at angle `a` of the corner with centre `c` and
// radius `radius`. A corner sharper than the offset stays square.
glm::vec2 ContourPoint(glm::vec2 c, float radius, float a, float offset) {
    glm::vec2 dir{std::cos(a), std::sin(a)};
    if (radius + offset >= 0 && radius >= std::abs(offset)) return c + dir * (radius + offset);
    glm::vec2 side{std::abs(dir.x) < 1e-4f ? 0.0f : (dir.x > 0 ? 1.0f : -1.0f), std::abs(dir.y) < 1e-4f ? 0.0f : (dir.y > 0 ? 1.0f : -1.0f)};
    return c + side * offset + dir * std::max(0.0f, radius);
}

}  // namespace

void UIShapes::RoundedRing(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& radii, float width, float feather,
                           const glm::vec4& color, float pixelsPerUnit) {
    if (r.width <= 0 || r.height <= 0 || width <= 0) return;
    width = std::min(width, std::min(r.width, r.height) * 0.5f);
    const float maxRadius = std::min(r.width, r.height) * 0.5f;
    feather = std::clamp(feather, 1e-4f, width);
    const float half = feather * 0.5f;
    glm::vec2 w = UIAtlas::I().WhiteUV();
    mb.SetPage(0);
    // Outer and inner outlines share the corner centres, so the band keeps
    // its width round the corners; an inner corner sharper than the band
    // comes out square.
    float rad[4];
    for (int i = 0; i < 4; ++i) rad[i] = std::clamp(radii[i], 0.0f, maxRadius);
    const UIRect in{r.x + width, r.y + width, r.width - 2 * width, r.height - 2 * width};
    auto centre = [](const UIRect& b, int c, float radius) {
        switch (c) {
            case 0: return glm::vec2(b.XMax() - radius, b.YMax() - radius);
            case 1: return glm::vec2(b.XMin() + radius, b.YMax() - radius);
            case 2: return glm::vec2(b.XMin() + radius, b.YMin() + radius);
            default: return glm::vec2(b.XMax() - radius, b.YMin() + radius);
        }
    };
    glm::vec4 clear = color;
    clear.w = 0;
    UIVertex prev[4]{}, first[4]{};
    bool started = false;
    auto band = [&](const UIVertex* a, const UIVertex* b) {
        for (int k = 0; k < 3; ++k) mb.Quad(a[k], a[k + 1], b[k + 1], b[k]);
    };
    for (int c = 0; c < 4; ++c) {
        const float outerR = rad[c];
        const float innerR = std::max(0.0f, outerR - width);
        const glm::vec2 oc = centre(r, c, outerR), ic = centre(in, c, innerR);
        const int seg = outerR <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(1.0f, outerR * pixelsPerUnit)) * 1.6f)), 1, 16);
        for (int s = 0; s <= seg; ++s) {
            float a = (c * 90.0f + 90.0f * s / seg) * 3.14159265f / 180.0f;
            // Outside to inside: feathered edge, solid band, feathered edge.
            UIVertex v[4] = {{ContourPoint(oc, outerR, a, half), w, clear},
                             {ContourPoint(oc, outerR, a, -half), w, color},
                             {ContourPoint(ic, innerR, a, half), w, color},
                             {ContourPoint(ic, innerR, a, -half), w, clear}};
            if (!started) {
                std::copy(v, v + 4, first);
                started = true;
            } else {
                band(prev, v);
            }
            std::copy(v, v + 4, prev);
        }
    }
    band(prev, first);
}

void UIShapes::Rect(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& top, const glm::vec4& bottom) {
    glm::vec2 w = UIAtlas::I().WhiteUV();
    mb.SetPage(0);
    mb.Quad({{r.XMin(), r.YMin()}, w, bottom}, {{r.XMin(), r.YMax()}, w, top}, {{r.XMax(), r.YMax()}, w, top},
            {{r.XMax(), r.YMin()}, w, bottom});
}

void UIShapes::RoundedRect(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& radii, float feather, const glm::vec4& top,
                           const glm::vec4& bottom, float pixelsPerUnit) {
    if (r.width <= 0 || r.height <= 0) return;
    const float maxRadius = std::min(r.width, r.height) * 0.5f;
    float rad[4];
    for (int i = 0; i < 4; ++i) rad[i] = std::clamp(radii[i], 0.0f, maxRadius);
    feather = std::max(feather, 1e-4f);
    glm::vec2 w = UIAtlas::I().WhiteUV();
    mb.SetPage(0);
    const float half = feather * 0.5f;
    // Corner centres counter-clockwise from the top right.
    const glm::vec2 centres[4] = {{r.XMax() - rad[0], r.YMax() - rad[0]},
                                  {r.XMin() + rad[1], r.YMax() - rad[1]},
                                  {r.XMin() + rad[2], r.YMin() + rad[2]},
                                  {r.XMax() - rad[3], r.YMin() + rad[3]}};
    // Inner corners shrink with the feather so a thin panel keeps its size.
    const glm::vec2 innerMin{r.XMin() + half, r.YMin() + half}, innerMax{r.XMax() - half, r.YMax() - half};
    UIVertex centre{r.Center(), w, ColorAt(r, r.Center().y, top, bottom)};
    UIVertex prevIn{}, prevOut{}, firstIn{}, firstOut{};
    bool first = true;
    for (int c = 0; c < 4; ++c) {
        const float radius = rad[c];
        const int seg = radius <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(1.0f, radius * pixelsPerUnit)) * 1.6f)), 1, 16);
        for (int s = 0; s <= seg; ++s) {
            float a = (c * 90.0f + 90.0f * s / seg) * 3.14159265f / 180.0f;
            glm::vec2 dir{std::cos(a), std::sin(a)};
            glm::vec2 pin = glm::clamp(centres[c] + dir * std::max(0.0f, radius - half), innerMin, innerMax);
            glm::vec2 pout = centres[c] + dir * (radius + half);
            if (radius < half) pout = centres[c] + glm::sign(dir) * glm::vec2(half) + dir * radius;
            glm::vec4 cin = ColorAt(r, pin.y, top, bottom);
            glm::vec4 cout = ColorAt(r, pout.y, top, bottom);
            cout.w = 0.0f;
            UIVertex vin{pin, w, cin}, vout{pout, w, cout};
            if (first) {
                firstIn = vin, firstOut = vout;
                first = false;
            } else {
                mb.Triangle(centre, prevIn, vin);
                mb.Quad(prevIn, prevOut, vout, vin);
            }
            prevIn = vin, prevOut = vout;
        }
    }
    mb.Triangle(centre, prevIn, firstIn);
    mb.Quad(prevIn, prevOut, firstOut, firstIn);
}

}  // namespace engine
