#include "engine/ui/Image.h"

#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIShapes.h"

namespace engine {

void Image::SetSprite(const std::string& name) { sprite_ = Sprites::Get(name); }

void Image::SetFillAmount(float a) { fillAmount_ = std::clamp(std::isfinite(a) ? a : 0.0f, 0.0f, 1.0f); }

void Image::EmitSprite(UIMeshBuilder& mb, const UIDrawContext& ctx, const glm::vec4& color) {
    UIRect r = ctx.rect;
    if (preserveAspect_ && sprite_->width > 0 && sprite_->height > 0 && r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(sprite_->width) / sprite_->height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    float pixelHeight = r.height * uimath::AxisScale(ctx.world).y;
    if (sprite_->kind == Sprite::Kind::Icon && r.width > 0) pixelHeight = std::max(pixelHeight, r.width * uimath::AxisScale(ctx.world).x);
    AtlasRegion reg;
    if (!Sprites::Resolve(*sprite_, pixelHeight, reg)) return;
    mb.SetPage(reg.page);
    glm::vec4 top = color, bottom = color;
    if (gradient_) {
        bottom = gradientBottom_ * tint_;
        bottom.w *= ctx.alpha;
    }
    auto vtx = [&](float x, float y, float u, float v) {
        float t = r.height > 0 ? std::clamp((y - r.y) / r.height, 0.0f, 1.0f) : 1.0f;
        return UIVertex{{x, y}, {u, v}, bottom + (top - bottom) * t};
    };
    if (type_ == Type::Sliced && sprite_->HasBorder()) {
        // Border sizes in canvas units (one sprite pixel per unit), shrunk
        // together when the rectangle is smaller than the borders.
        glm::vec4 b = sprite_->border;  // left, bottom, right, top
        float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
        float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
        float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
        float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
        float du = reg.uv.z - reg.uv.x, dv = reg.uv.w - reg.uv.y;
        float us[4] = {reg.uv.x, reg.uv.x + du * b.x / sprite_->width, reg.uv.z - du * b.z / sprite_->width, reg.uv.z};
        // v runs from the top row: the bottom edge has the largest v.
        float vs[4] = {reg.uv.w, reg.uv.w - dv * b.y / sprite_->height, reg.uv.y + dv * b.w / sprite_->height, reg.uv.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mb.Quad(vtx(xs[i], ys[j], us[i], vs[j]), vtx(xs[i], ys[j + 1], us[i], vs[j + 1]),
                        vtx(xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1]), vtx(xs[i + 1], ys[j], us[i + 1], vs[j]));
            }
        return;
    }
    if (!sprite_->clearCells.empty()) {
        EmitAroundClearCells(mb, r, reg.uv, vtx);
        return;
    }
    mb.Quad(vtx(r.XMin(), r.YMin(), reg.uv.x, reg.uv.w), vtx(r.XMin(), r.YMax(), reg.uv.x, reg.uv.y),
            vtx(r.XMax(), r.YMax(), reg.uv.z, reg.uv.y), vtx(r.XMax(), r.YMin(), reg.uv.z, reg.uv.w));
}

// The sprite's rectangle less its wholly transparent cells: each row of
// cells as runs of visible cells, equal neighbouring rows merged, with the
// texture coordinates the whole quad would give there, so the picture is
// the same and the empty middle is not blended. Where two bands of rows
// meet, both carry a corner at every run end of either, so a rotated or
// scaled picture has no T-junctions to crack or blend twice along.
template <class Vtx>
void Image::EmitAroundClearCells(UIMeshBuilder& mb, const UIRect& r, const glm::vec4& uv, const Vtx& vtx) {
    const int nx = sprite_->clearCellsX, ny = sprite_->clearCellsY;
    auto xAt = [&](int i) { return r.XMin() + r.width * static_cast<float>(i) / static_cast<float>(nx); };
    auto uAt = [&](int i) { return uv.x + (uv.z - uv.x) * static_cast<float>(i) / static_cast<float>(nx); };
    // Row j counts from the top: y falls and v rises with it.
    auto yAt = [&](int j) { return r.YMax() - r.height * static_cast<float>(j) / static_cast<float>(ny); };
    auto vAt = [&](int j) { return uv.y + (uv.w - uv.y) * static_cast<float>(j) / static_cast<float>(ny); };
    auto at = [&](int i, int j) { return vtx(xAt(i), yAt(j), uAt(i), vAt(j)); };
    const uint8_t* cells = sprite_->clearCells.data();
    auto sameRow = [&](int a, int b) { return std::equal(cells + a * nx, cells + (a + 1) * nx, cells + b * nx); };
    // Run ends of a row (row < 0 or >= ny: none).
    auto isEnd = [&](int row, int i) {
        if (row < 0 || row >= ny || i <= 0 || i >= nx) return false;
        return cells[row * nx + i] != cells[row * nx + i - 1];
    };
    std::vector<int> top, bottom;
    for (int j = 0; j < ny;) {
        int j1 = j + 1;
        while (j1 < ny && sameRow(j, j1)) ++j1;
        const uint8_t* row = cells + j * nx;
        for (int i = 0; i < nx;) {
            if (row[i]) {
                ++i;
                continue;
            }
            int i1 = i + 1;
            while (i1 < nx && !row[i1]) ++i1;
            // The run's corners along its top (shared with the band above)
            // and its bottom (shared with the band below).
            top.assign(1, i);
            bottom.assign(1, i);
            for (int k = i + 1; k < i1; ++k) {
                if (isEnd(j - 1, k)) top.push_back(k);
                if (isEnd(j1, k)) bottom.push_back(k);
            }
            top.push_back(i1);
            bottom.push_back(i1);
            if (top.size() == 2 && bottom.size() == 2) {
                mb.Quad(at(i, j1), at(i, j), at(i1, j), at(i1, j1));
            } else {
                // Zip the two edges together left to right.
                size_t a = 0, b = 0;
                while (a + 1 < top.size() || b + 1 < bottom.size()) {
                    const bool stepTop = b + 1 >= bottom.size() || (a + 1 < top.size() && top[a + 1] <= bottom[b + 1]);
                    if (stepTop) {
                        mb.Triangle(at(top[a], j), at(top[a + 1], j), at(bottom[b], j1));
                        ++a;
                    } else {
                        mb.Triangle(at(top[a], j), at(bottom[b + 1], j1), at(bottom[b], j1));
                        ++b;
                    }
                }
            }
            i = i1;
        }
        j = j1;
    }
}

void Image::EmitShape(UIMeshBuilder& mb, const UIDrawContext& ctx, const glm::vec4& color) {
    if (sprite_) {
        EmitSprite(mb, ctx, color);
        return;
    }
    glm::vec2 axis = uimath::AxisScale(ctx.world);
    float ppu = std::max(1e-3f, std::max(axis.x, axis.y));
    float feather = 1.0f / ppu;
    glm::vec4 top = color;
    glm::vec4 bottom = color;
    if (gradient_) {
        bottom = gradientBottom_ * tint_;
        bottom.w *= ctx.alpha;
    }
    UIRect r = ctx.rect;
    if (cornerRadius_ <= 0 && outlineWidth_ <= 0) {
        UIShapes::Rect(mb, r, top, bottom);
        return;
    }
    if (outlineWidth_ > 0 && outlineColor_.w > 0) {
        // The fill's soft edge tucks under the border so no seam shows, and
        // the border is a ring on top: a transparent fill stays see-through.
        float w = outlineWidth_;
        if (top.w > 0 || bottom.w > 0) {
            float inset = std::min(std::max(0.0f, w - feather), std::min(r.width, r.height) * 0.5f);
            UIRect fr{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
            UIShapes::RoundedRect(mb, fr, corners_ * std::max(0.0f, cornerRadius_ - inset), feather, top, bottom, ppu);
        }
        glm::vec4 oc = outlineColor_;
        oc.w *= ctx.alpha;
        UIShapes::RoundedRing(mb, r, corners_ * cornerRadius_, w, feather, oc, ppu);
        return;
    }
    UIShapes::RoundedRect(mb, r, corners_ * cornerRadius_, feather, top, bottom, ppu);
}

void Image::Populate(UIMeshBuilder& mb, const UIDrawContext& ctx) {
    glm::vec4 color = FinalColor(ctx.alpha);
    const UIRect& r = ctx.rect;
    if (shadowColor_.w > 0 && !sprite_) {
        glm::vec4 sc = shadowColor_;
        sc.w *= ctx.alpha * (color_.w > 0 ? 1.0f : 0.0f);
        float s = std::max(1.0f, shadowSoftness_);
        UIRect sr{r.x + shadowOffset_.x, r.y + shadowOffset_.y, r.width, r.height};
        glm::vec2 axis = uimath::AxisScale(ctx.world);
        UIShapes::RoundedRect(mb, sr, corners_ * cornerRadius_ + glm::vec4(s * 0.5f), s, sc, sc, std::max(axis.x, axis.y));
    }
    if (color.w <= 0.0f && outlineColor_.w <= 0.0f) return;
    if (fillMethod_ == FillMethod::None || fillAmount_ >= 1.0f) {
        EmitShape(mb, ctx, color);
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    const float a = fillAmount_;
    glm::vec3 planes[2];
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            planes[0] = fillOrigin_ == FillOrigin::Start ? glm::vec3(-1, 0, r.XMin() + r.width * a) : glm::vec3(1, 0, -(r.XMax() - r.width * a));
            mb.SetClipPlanes(planes, 1);
            EmitShape(mb, ctx, color);
            break;
        case FillMethod::Vertical:
            planes[0] = fillOrigin_ == FillOrigin::Start ? glm::vec3(0, -1, r.YMin() + r.height * a) : glm::vec3(0, 1, -(r.YMax() - r.height * a));
            mb.SetClipPlanes(planes, 1);
            EmitShape(mb, ctx, color);
            break;
        case FillMethod::Radial360: {
            // Clockwise from the top: the right half fills first, then the
            // left; each piece is the intersection of two half-planes.
            glm::vec2 c = r.Center();
            float theta = a * 2.0f * 3.14159265f;
            glm::vec2 d{std::sin(theta), std::cos(theta)};
            glm::vec3 ray(-d.y, d.x, d.y * c.x - d.x * c.y);  // counter-clockwise side of the fill ray
            glm::vec3 right(1, 0, -c.x), left(-1, 0, c.x);
            auto mirror = [&](glm::vec3 p) { return fillClockwise_ ? p : glm::vec3(-p.x, p.y, p.z + 2 * p.x * c.x); };
            if (a <= 0.5f) {
                planes[0] = mirror(right);
                planes[1] = mirror(ray);
                mb.SetClipPlanes(planes, 2);
                EmitShape(mb, ctx, color);
            } else {
                planes[0] = mirror(right);
                mb.SetClipPlanes(planes, 1);
                EmitShape(mb, ctx, color);
                planes[0] = mirror(left);
                planes[1] = mirror(ray);
                mb.SetClipPlanes(planes, 2);
                EmitShape(mb, ctx, color);
            }
            break;
        }
        case FillMethod::None:
            break;
    }
    mb.SetClipPlanes(nullptr, 0);
}

}  // namespace engine
