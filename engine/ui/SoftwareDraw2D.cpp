/*
 * Rasterises 2D draw lists on the CPU into a float framebuffer. SubmitDrawList resolves the
 * texture and clip rectangle of a command and passes its triangles to DrawTriangle, which tests
 * pixel centres, reads the texture through Sample and blends over what is already there. Drawing
 * is immediate, so textures must be filled before the submit that uses them, and later commands
 * land on top. A texture id is its index in textures_ plus one, with 0 for none, and slots are
 * never removed, so ids stay stable.
 */
#include "engine/ui/SoftwareDraw2D.h"

#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_image_write.h>

namespace engine {

// Sizes below 1 become 1, so the framebuffer always has a pixel and the clamps in Pixel have a
// valid range.
SoftwareDraw2D::SoftwareDraw2D(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), fb_(static_cast<size_t>(width_) * height_, glm::vec4(0, 0, 0, 1)) {}

void SoftwareDraw2D::Clear(const glm::vec4& color) { std::fill(fb_.begin(), fb_.end(), color); }

void SoftwareDraw2D::ClearGradient(const glm::vec4& top, const glm::vec4& bottom) {
    for (int y = 0; y < height_; ++y) {
        // Row 0 is the bottom, so t runs from 0 there to 1 at the top; three rows give 0, 0.5 and
        // 1. A single row gets the bottom colour.
        float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.0f;
        glm::vec4 c = bottom + (top - bottom) * t;
        std::fill(fb_.begin() + static_cast<ptrdiff_t>(y) * width_, fb_.begin() + static_cast<ptrdiff_t>(y + 1) * width_, c);
    }
}

glm::vec4 SoftwareDraw2D::Pixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return fb_[static_cast<size_t>(y) * width_ + x];
}

bool SoftwareDraw2D::SavePng(const std::string& path) const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // PNG rows start at the top, so with a height of 4 output row 0 reads framebuffer row
            // 3.
            const glm::vec4& c = fb_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
            uint8_t* d = &out[(static_cast<size_t>(y) * width_ + x) * 4];
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            // The image is written opaque, whatever alpha blending left in the framebuffer.
            d[3] = 255;
        }
    return stbi_write_png(path.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

size_t SoftwareDraw2D::TextureCount() const {
    return static_cast<size_t>(std::count_if(textures_.begin(), textures_.end(), [](const Texture& t) { return t.live; }));
}

// A full texture is a partial one that stores all its rows. The pixels must be tightly packed,
// width x height texels in the given format; null leaves the texture zeroed.
TextureId SoftwareDraw2D::CreateTexture(int width, int height, PixelFormat format, const void* pixels) {
    TextureId id = CreatePartialTexture(width, height, height, format);
    if (id != 0 && pixels) std::memcpy(textures_[id - 1].data.data(), pixels, textures_[id - 1].data.size());
    return id;
}

TextureId SoftwareDraw2D::CreatePartialTexture(int width, int height, int rows, PixelFormat format) {
    if (width <= 0 || height <= 0 || rows <= 0 || rows > height) return 0;
    Texture t;
    t.w = width;
    t.h = height;
    t.rows = rows;
    t.format = format;
    size_t bpp = format == PixelFormat::RGBA8 ? 4 : 1;
    t.data.assign(static_cast<size_t>(width) * rows * bpp, 0);
    t.live = true;
    // Growing the vector may move the textures, so a Texture pointer or reference must not be held
    // across a creation.
    textures_.push_back(std::move(t));
    return static_cast<TextureId>(textures_.size());
}

bool SoftwareDraw2D::ResizePartialTexture(TextureId id, int rows) {
    if (id == 0 || id > textures_.size()) return false;
    Texture& t = textures_[id - 1];
    if (!t.live || rows <= 0 || rows > t.h) return false;
    size_t bpp = t.format == PixelFormat::RGBA8 ? 4 : 1;
    t.rows = rows;
    // The old contents are dropped, not carried over, so the caller has to upload them again. The
    // nominal height t.h stays, and with it the meaning of v.
    t.data.assign(static_cast<size_t>(t.w) * rows * bpp, 0);
    return true;
}

int SoftwareDraw2D::TextureRows(TextureId id) const {
    return id != 0 && id <= textures_.size() && textures_[id - 1].live ? textures_[id - 1].rows : 0;
}

void SoftwareDraw2D::UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) {
    if (id == 0 || id > textures_.size() || !pixels) return;
    Texture& t = textures_[id - 1];
    // A rectangle reaching outside the stored rows is ignored whole, not clipped.
    if (!t.live || x < 0 || y < 0 || x + width > t.w || y + height > t.rows) return;
    size_t bpp = t.format == PixelFormat::RGBA8 ? 4 : 1;
    const auto* src = static_cast<const uint8_t*>(pixels);
    // Source rows are packed at the rectangle's width, while destination rows are t.w texels
    // apart.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t.data[(static_cast<size_t>(y + row) * t.w + x) * bpp], src + static_cast<size_t>(row) * width * bpp,
                    static_cast<size_t>(width) * bpp);
}

void SoftwareDraw2D::DestroyTexture(TextureId id) {
    if (id == 0 || id > textures_.size()) return;
    // The slot stays as a dead entry: its id stops resolving and is not handed out again.
    textures_[id - 1].live = false;
    textures_[id - 1].data.clear();
}

glm::vec4 SoftwareDraw2D::Sample(const Texture* t, float u, float v) const {
    // No texture samples as white, so the vertex colour shows unchanged.
    if (!t) return glm::vec4(1.0f);
    // Bilinear with clamp-to-edge, texel centres at half coordinates (v
    // spans the whole height, of which the top rows are stored).
    float fx = u * t->w - 0.5f, fy = v * t->h - 0.5f;
    // Floor, not truncation, keeps the weights right below zero: u = 0 gives fx = -0.5, x0 = -1
    // and ax = 0.5, and both columns clamp to 0. On a texture 4 wide, u = 0.5 gives fx = 1.5, an
    // even mix of columns 1 and 2.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, t->w - 1);
        // Clamps to the stored rows, so a v below them in a partial texture repeats the last one.
        y = std::clamp(y, 0, t->rows - 1);
        // Single-channel texels act as coverage: white, with the value as alpha.
        if (t->format == PixelFormat::R8) return glm::vec4(1, 1, 1, t->data[static_cast<size_t>(y) * t->w + x] / 255.0f);
        const uint8_t* p = &t->data[(static_cast<size_t>(y) * t->w + x) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    glm::vec4 a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    // Interpolate premultiplied so transparent texels do not bleed colour.
    auto pm = [](glm::vec4 p) { return glm::vec4(glm::vec3(p) * p.w, p.w); };
    glm::vec4 top = pm(a) * (1 - ax) + pm(b) * ax, bottom = pm(c) * (1 - ax) + pm(d) * ax;
    glm::vec4 r = top * (1 - ay) + bottom * ay;
    // Back to straight alpha for the blend. Halfway between opaque red and a clear texel the sum
    // is (0.5, 0, 0, 0.5), which becomes full red at alpha 0.5. Near-zero alpha is not divided by.
    return r.w > 1e-6f ? glm::vec4(glm::vec3(r) / r.w, r.w) : glm::vec4(0.0f);
}

// Fills one triangle of either winding. The clip bounds are half-open and must lie inside the
// framebuffer, since pixels are written without another check; SubmitDrawList limits them.
void SoftwareDraw2D::DrawTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Texture* tex, int cx0, int cy0, int cx1, int cy1) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Slivers with almost no area are skipped, as the weights below divide by it.
    if (std::fabs(area) < 1e-9f) return;
    int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const float sign = area > 0 ? 1.0f : -1.0f;
    // Each edge is evaluated in one canonical vertex order, so the two
    // triangles sharing it get exactly opposite values and no pixel on the
    // seam is dropped or drawn twice.
    auto edge = [](const Vertex2D& p, const Vertex2D& q, float x, float y) {
        bool swap = q.x < p.x || (q.x == p.x && q.y < p.y);
        const Vertex2D& a0 = swap ? q : p;
        const Vertex2D& b0 = swap ? p : q;
        double e = (static_cast<double>(b0.x) - a0.x) * (static_cast<double>(y) - a0.y) -
                   (static_cast<double>(b0.y) - a0.y) * (static_cast<double>(x) - a0.x);
        return static_cast<float>(swap ? -e : e);
    };
    // Shared edges are filled once: a pixel centre exactly on an edge
    // belongs to the triangle only for "top-left" edges.
    auto owns = [&](const Vertex2D& p, const Vertex2D& q, float w) {
        if (w != 0) return w > 0;
        // Multiplying by sign gives both windings the same edge directions. Two triangles on
        // either side of an edge then see it run opposite ways, so exactly one of them owns it.
        float dx = (q.x - p.x) * sign, dy = (q.y - p.y) * sign;
        return dy < 0 || (dy == 0 && dx > 0);
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float w0 = edge(b, c, px, py) * sign, w1 = edge(c, a, px, py) * sign, w2 = edge(a, b, px, py) * sign;
            if (!owns(b, c, w0) || !owns(c, a, w1) || !owns(a, b, w2)) continue;
            // Each weight is the share of the area opposite its vertex. For (0,0), (4,0), (0,4)
            // the area value is 16, and the centre (0.5, 0.5) has w0 = 12 and w1 = 2, giving 0.75,
            // 0.125 and 0.125. Taking l2 as the remainder keeps the sum at 1.
            float l0 = w0 / (area * sign), l1 = w1 / (area * sign), l2 = 1.0f - l0 - l1;
            float u = a.u * l0 + b.u * l1 + c.u * l2, v = a.v * l0 + b.v * l1 + c.v * l2;
            glm::vec4 col{a.r * l0 + b.r * l1 + c.r * l2, a.g * l0 + b.g * l1 + c.g * l2, a.b * l0 + b.b * l1 + c.b * l2,
                          a.a * l0 + b.a * l1 + c.a * l2};
            glm::vec4 s = Sample(tex, u, v) * col;
            glm::vec4& d = fb_[static_cast<size_t>(y) * width_ + x];
            float sa = std::clamp(s.w, 0.0f, 1.0f);
            // Colour is weighted by alpha here, so s must be straight, not premultiplied. Half
            // alpha over an opaque pixel leaves it opaque: 0.5 + 1 * 0.5.
            d = glm::vec4(glm::vec3(s) * sa + glm::vec3(d) * (1 - sa), sa + d.w * (1 - sa));
        }
}

void SoftwareDraw2D::SubmitDrawList(const DrawList2D& list) {
    ++submits_;
    for (const DrawCmd2D& cmd : list.commands) {
        ++drawCalls_;
        const Texture* tex = nullptr;
        // An unknown or destroyed id leaves tex null, so the command draws untextured instead of
        // being dropped.
        if (cmd.texture != 0 && cmd.texture <= textures_.size() && textures_[cmd.texture - 1].live) tex = &textures_[cmd.texture - 1];
        int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
        // A negative clipW means no clipping. Otherwise the rectangle grows to whole pixels: clipX
        // 10.4 with clipW 5 covers columns 10 to 15.
        if (cmd.clipW >= 0) {
            x0 = std::max(0, static_cast<int>(std::floor(cmd.clipX)));
            y0 = std::max(0, static_cast<int>(std::floor(cmd.clipY)));
            x1 = std::min(width_, static_cast<int>(std::ceil(cmd.clipX + cmd.clipW)));
            y1 = std::min(height_, static_cast<int>(std::ceil(cmd.clipY + cmd.clipH)));
        }
        for (uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
            uint32_t base = cmd.firstIndex + i;
            // Later triangles of this command would lie past the end too, whereas a bad vertex
            // index below skips just its own triangle.
            if (base + 2 >= list.indices.size()) break;
            uint32_t ia = list.indices[base], ib = list.indices[base + 1], ic = list.indices[base + 2];
            if (ia >= list.vertices.size() || ib >= list.vertices.size() || ic >= list.vertices.size()) continue;
            DrawTriangle(list.vertices[ia], list.vertices[ib], list.vertices[ic], tex, x0, y0, x1, y1);
        }
    }
}

}  // namespace engine
