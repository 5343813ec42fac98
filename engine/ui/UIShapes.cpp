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

}  // namespace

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
