#include "engine/ui/Sprites.h"

#include <algorithm>
#include <vector>

#include "engine/ui/IconPainter.h"
#include "engine/ui/VectorCanvas.h"

namespace engine {

struct Sprites::Registry {
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::map<std::pair<std::string, int>, AtlasRegion> iconCache;
    std::vector<uint8_t> scratch;
};

namespace {

// Sizes an icon is painted at; a request uses the smallest step at least as
// large, so the icon is shrunk by at most 25% and stays sharp.
constexpr int kIconSteps[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 256};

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
    if (name == "ui/panel" || name == "ui/circle") {
        bool circle = name == "ui/circle";
        int size = circle ? 64 : 48;
        std::vector<uint8_t> px;
        PaintBuiltIn(name, size, 16.0f / 48.0f, px);
        return Register(name, size, size, px.data(), circle ? glm::vec4(0.0f) : glm::vec4(20.0f));
    }
    return nullptr;
}

const Sprite* Sprites::Register(const std::string& name, int width, int height, const uint8_t* rgba, glm::vec4 border) {
    Registry& r = R();
    AtlasRegion region;
    if (!rgba || !UIAtlas::I().Allocate(width, height, region)) return nullptr;
    UIAtlas::I().WriteRGBA(region, rgba, width * 4);
    auto& slot = r.sprites[name];
    if (!slot) slot = std::make_unique<Sprite>();
    slot->name = name;
    slot->kind = Sprite::Kind::Raster;
    slot->width = width;
    slot->height = height;
    slot->border = border;
    slot->region = region;
    return slot.get();
}

bool Sprites::Resolve(const Sprite& sprite, float pixelHeight, AtlasRegion& out) {
    if (sprite.kind == Sprite::Kind::Raster) {
        out = sprite.region;
        return out.Valid();
    }
    int size = kIconSteps[std::size(kIconSteps) - 1];
    for (int s : kIconSteps)
        if (s >= pixelHeight - 0.5f) {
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
    if (IconPainter::Paint(sprite.name, canvas) && UIAtlas::I().Allocate(size, size, region)) {
        canvas.ToRGBA8(r.scratch);
        UIAtlas::I().WriteRGBA(region, r.scratch.data(), size * 4);
    }
    r.iconCache[key] = region;
    out = region;
    return out.Valid();
}

}  // namespace engine
