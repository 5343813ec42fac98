/*
 * Keeps named sprites and finds the atlas pixels to draw them with. The registry starts with an
 * entry for each icon name but no pixels; Resolve paints an icon when a size is first asked for
 * and caches the region. Raster sprites go the other way: Register copies their pixels into the
 * atlas at once, and Resolve just hands the region back. Get adds the two built-in shapes through
 * Register on first request.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <vector>

#include "engine/ui/IconPainter.h"
#include "engine/ui/VectorCanvas.h"

namespace engine {

// Entries are overwritten in place and never erased, so sprite pointers handed out stay valid and
// see replaced pixels. iconCache is keyed by name and painted size; scratch is reused between icon
// paints.
struct Sprites::Registry {
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::map<std::pair<std::string, int>, AtlasRegion> iconCache;
    std::vector<uint8_t> scratch;
};

namespace {

// Sizes an icon is painted at; a request uses the smallest step at least as
// large, so the icon is shrunk by at most 25% and stays sharp.
constexpr int kIconSteps[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 256};

// Shapes are given in 0..1 coordinates and stop half a pixel short of the edge at the sizes Get
// uses, 64 for the circle and 48 for the panel. The circle ignores radius.
void PaintBuiltIn(const std::string& name, int size, float radius, std::vector<uint8_t>& out) {
    VectorCanvas c(size);
    float r = radius;
    if (name == "ui/circle")
        c.Fill([](glm::vec2 p) { return VectorCanvas::Circle(p, {0.5f, 0.5f}, 0.5f - 0.5f / 64.0f); }, glm::vec4(1.0f));
    else
        c.Fill([r](glm::vec2 p) { return VectorCanvas::Box(p, {0.5f, 0.5f}, {0.5f - 0.5f / 48.0f, 0.5f - 0.5f / 48.0f}, r); }, glm::vec4(1.0f));
    c.ToRGBA8(out);
}

}  // namespace

Sprites::Registry& Sprites::R() {
    // Built on first use and never deleted, so sprites outlive any static object that still refers
    // to them.
    static Registry* reg = [] {
        auto* r = new Registry();
        for (const std::string& n : IconPainter::Names()) {
            auto s = std::make_unique<Sprite>();
            s->name = n;
            s->kind = Sprite::Kind::Icon;
            r->sprites[n] = std::move(s);
        }
        return r;
    }();
    return *reg;
}

const Sprite* Sprites::Get(const std::string& name) {
    Registry& r = R();
    auto it = r.sprites.find(name);
    if (it != r.sprites.end()) return it->second.get();
    // Reached only when the name is not registered yet, so a game that registers one of these
    // names first keeps its own picture.
    if (name == "ui/panel" || name == "ui/circle") {
        bool circle = name == "ui/circle";
        int size = circle ? 64 : 48;
        std::vector<uint8_t> px;
        PaintBuiltIn(name, size, 16.0f / 48.0f, px);
        // The panel's 20 pixel border is wider than its 16 pixel corner radius, which keeps the
        // curves inside the parts that do not stretch.
        return Register(name, size, size, px.data(), circle ? glm::vec4(0.0f) : glm::vec4(20.0f));
    }
    return nullptr;
}

namespace {

// Cells of a 16 x 16 grid (32 x 32 from 128 pixels, so a big picture
// stretched over the screen, a vignette, hugs its clear middle closer)
// whose texels, one texel around included (what bilinear filtering reads),
// all have zero alpha. Past the sprite's edge filtering reads the atlas's
// clear one-pixel gutter, so edge cells count too (the corners of a round
// picture).
void MarkClearCells(Sprite& s, const uint8_t* rgba) {
    // Register may be refilling an existing sprite, so the old grid must go before any early
    // return.
    s.clearCells.clear();
    s.clearCellsX = s.clearCellsY = 0;
    const int kCells = std::min(s.width, s.height) >= 128 ? 32 : 16;
    // Cells under 4 pixels are not worth keeping: the 48 pixel panel gets no grid, the 64 pixel
    // circle gets 16 x 16.
    if (s.width < kCells * 4 || s.height < kCells * 4) return;
    std::vector<uint8_t> cells(static_cast<size_t>(kCells * kCells), 0);
    bool any = false;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            // At width 64 with 16 cells, cell 1 spans columns 4 to 7 and is tested over 3 to 8.
            const int x0 = std::max(cx * s.width / kCells - 1, 0), x1 = std::min((cx + 1) * s.width / kCells + 1, s.width);
            const int y0 = std::max(cy * s.height / kCells - 1, 0), y1 = std::min((cy + 1) * s.height / kCells + 1, s.height);
            bool clear = true;
            for (int y = y0; y < y1 && clear; ++y)
                for (int x = x0; x < x1; ++x)
                    if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4 + 3] != 0) {
                        clear = false;
                        break;
                    }
            cells[static_cast<size_t>(cy * kCells + cx)] = clear ? 1 : 0;
            any = any || clear;
        }
    if (!any) return;
    s.clearCellsX = s.clearCellsY = kCells;
    s.clearCells = std::move(cells);
}

}  // namespace

const Sprite* Sprites::Register(const std::string& name, int width, int height, const uint8_t* rgba, glm::vec4 border) {
    Registry& r = R();
    AtlasRegion region;
    // Fails before the registry is touched, so an existing sprite of that name keeps its pixels.
    if (!rgba || !UIAtlas::I().Allocate(width, height, region)) return nullptr;
    UIAtlas::I().WriteRGBA(region, rgba, width * 4);
    auto& slot = r.sprites[name];
    // Registering an icon's name turns that entry into a raster sprite, and Resolve then bypasses
    // the icon cache for it.
    if (!slot) slot = std::make_unique<Sprite>();
    slot->name = name;
    slot->kind = Sprite::Kind::Raster;
    slot->width = width;
    slot->height = height;
    slot->border = border;
    slot->region = region;
    MarkClearCells(*slot, rgba);
    return slot.get();
}

bool Sprites::Resolve(const Sprite& sprite, float pixelHeight, AtlasRegion& out) {
    if (sprite.kind == Sprite::Kind::Raster) {
        out = sprite.region;
        return out.Valid();
    }
    // Requests above the largest step fall back to it.
    int size = kIconSteps[std::size(kIconSteps) - 1];
    for (int s : kIconSteps)
        if (s >= pixelHeight - 0.5f) {
            // The half pixel of slack keeps 24.4 on step 24, while 24.6 moves up to 28.
            size = s;
            break;
        }
    Registry& r = R();
    auto key = std::make_pair(sprite.name, size);
    auto it = r.iconCache.find(key);
    if (it != r.iconCache.end()) {
        out = it->second;
        return out.Valid();
    }
    VectorCanvas canvas(size);
    AtlasRegion region;
    // Painting comes first, so a name the painter rejects takes no atlas space.
    if (IconPainter::Paint(sprite.name, canvas) && UIAtlas::I().Allocate(size, size, region)) {
        canvas.ToRGBA8(r.scratch);
        UIAtlas::I().WriteRGBA(region, r.scratch.data(), size * 4);
    }
    // A failed attempt is cached as well, so that icon is not painted again at this size.
    r.iconCache[key] = region;
    out = region;
    return out.Valid();
}

}  // namespace engine
