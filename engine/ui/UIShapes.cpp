#include "engine/ui/UIShapes.h"

#include <glm/glm.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/SkylinePacker.h"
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

// Corner tiles. A rounded rectangle drawn as a fan and a feathered band
// costs three thin triangles per corner step (hundreds per panel), and the
// software rasteriser pays for each. Its anti-aliased corner is drawn once
// instead, as coverage in the atlas, and the shape becomes a nine-slice of
// textured quads. A tile is measured in feather widths from the corner of
// the feathered outline, so it serves every size and scale with the same
// radius-to-feather ratio; coverage is linear in distance across the
// feather, the same ramp the band of vertex colours gives.
namespace tiles {

constexpr float kStep = 0.125f;       // key resolution, in feather widths
constexpr float kTexel = 0.25f;       // texel spacing, in feather widths
constexpr int kMaxTexels = 193;       // tile side
// Coarser texels than these soften an edge (a thin border's most).
constexpr float kMaxFillTexel = 1.0f / 3.0f, kMaxBandTexel = kTexel;

int Quantize(float v) { return static_cast<int>(std::lround(v / kStep)); }

struct Tile {
    AtlasRegion region;
    int n = 0;       // texels per side
    float size = 0;  // feather widths the tile spans (texel centre 0 to n-1)
};

// Coverage of a rounded box's corner at (x, y) feather widths inwards from
// the corner of the feathered outline: the box edge lies half a feather in,
// the corner's centre `radius` further. `sharp` keeps a zero radius square.
float Inside(float x, float y, float edge, float radius, bool sharp) {
    const float c = edge + radius;
    const float dx = c - x, dy = c - y;
    float d;
    if (dx > 0 && dy > 0 && !sharp)
        d = std::sqrt(dx * dx + dy * dy) - radius;
    else
        d = std::max(dx, dy) - radius;
    return std::clamp(0.5f - d, 0.0f, 1.0f);  // d: signed distance outside the edge
}

// Tiles live in a few blocks of the atlas, each packed on a skyline; a
// block is taken from the atlas only when the ones before it are full, so
// the room tiles take there (and in the renderer's copy of the page) grows
// with the tiles in use. A key becomes a tile only once it has been asked
// for a few times, so the sizes a scale animation passes through draw as
// triangles and take no room; when every block is full they are emptied at
// the start of a frame (not more often than every few seconds) and the
// shapes still on screen make their tiles again.
constexpr int kBlockW = 512, kBlockH = kMaxTexels + 2 + 5;
constexpr int kMaxBlocks = 5;
constexpr int kHitsToMake = 3;
constexpr int kFramesBetweenWipes = 300;

struct Block {
    AtlasRegion region;
    // Squares of every size packed on a skyline fill a block evenly.
    SkylinePacker packer{kBlockW, kBlockH};
};

struct Cache {
    std::unordered_map<uint64_t, Tile> tiles;
    std::unordered_map<uint64_t, int> asked;  // keys without a tile yet
    std::vector<Block> blocks;  // kept through wipes, packers emptied
    bool full = false;
    long frame = 0, lastWipe = -kFramesBetweenWipes;

    // A square of `side` texels in the first block with room, taking a new
    // block from the atlas when none has; the region's texel (x, y).
    bool Place(int side, const AtlasRegion*& block, int& x, int& y) {
        for (Block& b : blocks)
            if (b.packer.Place(side, side, x, y)) {
                block = &b.region;
                return true;
            }
        if (static_cast<int>(blocks.size()) >= kMaxBlocks) return false;
        Block b;
        if (!UIAtlas::I().Allocate(kBlockW, kBlockH, b.region)) return false;
        blocks.push_back(std::move(b));
        if (!blocks.back().packer.Place(side, side, x, y)) return false;
        block = &blocks.back().region;
        return true;
    }
    void EmptyBlocks() {
        for (Block& b : blocks) b.packer.Clear();
    }
};

Cache& C() {
    static Cache c;
    return c;
}

// The tile for a corner of outer radius `radius` (key steps), an optional
// band `width` (-1: a filled corner) and a side of `size` key steps;
// nullptr when the shape should draw as triangles this time.
const Tile* Get(int radius, int width, int size) {
    Cache& c = C();
    const uint64_t key = (static_cast<uint64_t>(radius) << 40) | (static_cast<uint64_t>(width + 1) << 20) | static_cast<uint64_t>(size);
    if (auto it = c.tiles.find(key); it != c.tiles.end()) return &it->second;
    if (c.full) return nullptr;
    Tile t;
    t.size = size * kStep;
    t.n = std::min(kMaxTexels, static_cast<int>(std::ceil(t.size / kTexel)) + 1);
    if (t.size / static_cast<float>(t.n - 1) > (width >= 0 ? kMaxBandTexel : kMaxFillTexel) + 1e-5f) return nullptr;
    if (c.asked.size() > 4096) c.asked.clear();  // passing sizes, long gone
    if (++c.asked[key] < kHitsToMake) return nullptr;
    const int side = t.n + 2;  // a clear texel around, for filtering
    int x = 0, y = 0;
    const AtlasRegion* block = nullptr;
    if (!c.Place(side, block, x, y)) {
        c.full = true;
        return nullptr;
    }
    c.asked.erase(key);
    t.region = *block;
    t.region.x = block->x + x + 1;
    t.region.y = block->y + y + 1;
    t.region.w = t.region.h = t.n;
    const float ro = radius * kStep, w = width * kStep, step = t.size / static_cast<float>(t.n - 1);
    const float ri = std::max(0.0f, ro - w);
    std::vector<uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    for (int j = 0; j < t.n; ++j)
        for (int i = 0; i < t.n; ++i) {
            const float px0 = static_cast<float>(i) * step, py0 = static_cast<float>(j) * step;
            float a = Inside(px0, py0, 0.5f, ro, ro <= 0.0f);
            // A band: less the hole inside it, whose feather is centred on
            // the inner outline; a hole sharper than the band is square.
            if (width >= 0) a *= 1.0f - Inside(px0, py0, 0.5f + w, ri, ri <= 0.0f);
            px[static_cast<size_t>(j + 1) * static_cast<size_t>(side) + static_cast<size_t>(i + 1)] =
                static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    AtlasRegion all = t.region;
    all.x -= 1, all.y -= 1, all.w = all.h = side;
    UIAtlas::I().WriteCoverage(all, px.data(), side);
    return &c.tiles.emplace(key, t).first->second;
}

// Texture coordinate `s` feather widths into a tile along its x or y.
float U(const Tile& t, float s) {
    return (static_cast<float>(t.region.x) + 0.5f + s / t.size * static_cast<float>(t.n - 1)) / UIAtlas::kPageSize;
}
float V(const Tile& t, float s) {
    return (static_cast<float>(t.region.y) + 0.5f + s / t.size * static_cast<float>(t.n - 1)) / UIAtlas::kPageSize;
}

// Draws a rounded box (band < 0) or the band of its border `band` local
// units wide as a nine-slice of tiles; false when the shape does not suit
// tiles (the caller falls back to triangles). Radii: top right, top left,
// bottom left, bottom right, already clamped to the box.
bool Draw(UIMeshBuilder& mb, const UIRect& r, const float rad[4], float band, float feather, const glm::vec4& top,
          const glm::vec4& bottom) {
    if (feather <= 0 || !UIShapes::CornerTiles()) return false;
    const float f = feather, half = f * 0.5f;
    const bool ring = band >= 0;
    const int w = ring ? Quantize(band / f) : -1;
    // The side every corner cell shares: past the corner's centre and past
    // the feather (and the band's inner feather) the outline runs straight.
    int q[4];
    float need = ring ? w * kStep + 1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        q[i] = Quantize(rad[i] / f);
        need = std::max(need, q[i] * kStep + 0.5f);
        if (ring) need = std::max(need, 0.5f + std::max(w * kStep, q[i] * kStep));
    }
    if (need > kMaxTexels * kMaxFillTexel) return false;  // a corner too round for a tile
    // Square corners are a few triangles anyway.
    if (std::max({q[0], q[1], q[2], q[3]}) * kStep < 1.0f) return false;
    const int size = static_cast<int>(std::ceil(need / kStep - 1e-4f));
    const float ew = (r.width + f) / f, eh = (r.height + f) / f;  // feathered box, in feathers
    const float side = std::min({size * kStep, ew * 0.5f, eh * 0.5f});
    if (side < need - 0.3f) return false;  // a box too small for its corners
    // Every corner's tile is asked for (once per distinct corner), so a
    // box whose corners differ gets all its tiles in the same frame.
    const Tile* t[4];
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        t[i] = nullptr;
        for (int k = 0; k < i && !t[i]; ++k)
            if (q[k] == q[i]) t[i] = t[k];
        if (!t[i] && (i == 0 || std::find(q, q + i, q[i]) == q + i)) t[i] = Get(q[i], w, size);
        all = all && t[i];
    }
    if (!all) return false;
    for (int i = 1; i < 4; ++i)
        if (t[i]->region.page != t[0]->region.page) return false;
    mb.SetPage(t[0]->region.page);

    // Grid lines: the feathered box and the corner cells inside it.
    const float s = side * f;
    const float xs[4] = {r.XMin() - half, r.XMin() - half + s, r.XMax() + half - s, r.XMax() + half};
    const float ys[4] = {r.YMin() - half, r.YMin() - half + s, r.YMax() + half - s, r.YMax() + half};
    auto colorAt = [&](float y) { return ColorAt(r, y, top, bottom); };
    // Depth (feathers from the outline) at a grid line, per axis.
    auto depthX = [&](int i) { return i == 0 || i == 3 ? 0.0f : side; };
    auto depthY = [&](int j) { return j == 0 || j == 3 ? 0.0f : side; };
    // Corner tile of a cell: which corner's tile a grid point reads.
    auto vert = [&](float x, float y, const Tile& tile, float dx, float dy) {
        return UIVertex{{x, y}, {U(tile, dx), V(tile, dy)}, colorAt(y)};
    };
    auto cell = [&](int i, int j, const Tile& tile) {
        // Cell between grid lines i..i+1 and j..j+1 (j counts up).
        mb.Quad(vert(xs[i], ys[j], tile, depthX(i), depthY(j)), vert(xs[i], ys[j + 1], tile, depthX(i), depthY(j + 1)),
                vert(xs[i + 1], ys[j + 1], tile, depthX(i + 1), depthY(j + 1)), vert(xs[i + 1], ys[j], tile, depthX(i + 1), depthY(j)));
    };
    // Corners: top right, top left, bottom left, bottom right.
    cell(2, 2, *t[0]);
    cell(0, 2, *t[1]);
    cell(0, 0, *t[2]);
    cell(2, 0, *t[3]);
    if (!ring) {
        cell(1, 0, *t[0]);
        cell(1, 2, *t[0]);
        cell(0, 1, *t[0]);
        cell(2, 1, *t[0]);
        cell(1, 1, *t[0]);
        return true;
    }
    // A band's sides are strips as deep as the band and its feathers; its
    // middle is left alone.
    const float depth = std::min(side, w * kStep + 1.5f), d = depth * f;
    const Tile& e = *t[0];
    auto strip = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        mb.Quad({{x0, y0}, {U(e, u0), V(e, v0)}, colorAt(y0)}, {{x0, y1}, {U(e, u0), V(e, v1)}, colorAt(y1)},
                {{x1, y1}, {U(e, u1), V(e, v1)}, colorAt(y1)}, {{x1, y0}, {U(e, u1), V(e, v0)}, colorAt(y0)});
    };
    strip(xs[1], ys[3] - d, xs[2], ys[3], side, depth, side, 0);  // top
    strip(xs[1], ys[0], xs[2], ys[0] + d, side, 0, side, depth);  // bottom
    strip(xs[0], ys[1], xs[0] + d, ys[2], 0, side, depth, side);  // left
    strip(xs[3] - d, ys[1], xs[3], ys[2], depth, side, 0, side);  // right
    return true;
}

}  // namespace tiles

}  // namespace

void UIShapes::ForgetCornerTiles() {
    tiles::Cache& c = tiles::C();
    c.tiles.clear();
    c.asked.clear();
    c.EmptyBlocks();
    c.full = false;
}

void UIShapes::BeginFrame() {
    tiles::Cache& c = tiles::C();
    ++c.frame;
    if (!c.full || c.frame - c.lastWipe < tiles::kFramesBetweenWipes) return;
    c.tiles.clear();
    c.EmptyBlocks();
    c.full = false;
    c.lastWipe = c.frame;
}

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
    if (tiles::Draw(mb, r, rad, width, feather, color, color)) return;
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
    if (tiles::Draw(mb, r, rad, -1.0f, feather, top, bottom)) return;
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
