#include "engine/ui/UIAtlas.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/Log.h"

namespace engine {

UIAtlas& UIAtlas::I() {
    static UIAtlas atlas;
    return atlas;
}

UIAtlas::UIAtlas() {
    AtlasRegion white;
    Allocate(4, 4, white);
    uint8_t px[4 * 4 * 4];
    std::memset(px, 255, sizeof(px));
    WriteRGBA(white, px, 16);
    whiteUV_ = {(white.x + 2.0f) / kPageSize, (white.y + 2.0f) / kPageSize};
}

namespace {

constexpr size_t kPageBytes = static_cast<size_t>(UIAtlas::kPageSize) * UIAtlas::kPageSize * 4;

}  // namespace

void UIAtlas::PixelsDeleter::operator()(uint8_t* p) const { munmap(p, kPageBytes); }

UIAtlas::Page& UIAtlas::AddPage() {
    // Fresh anonymous pages read as zero and only become resident when
    // written (a zeroed vector would make all 16 MB resident at once).
    void* mem = mmap(nullptr, kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) throw std::bad_alloc();
    pages_.emplace_back();
    Page& p = pages_.back();
    p.pixels.reset(static_cast<uint8_t*>(mem));
    return p;
}

bool UIAtlas::AllocateOn(Page& p, int w, int h, int& x, int& y) {
    // A skyline fills the page from the top with few gaps, so the
    // renderer's copy, which stores only the rows in use, stays small.
    if (!p.packer.Place(w, h, x, y)) return false;
    p.nextY = std::max(p.nextY, y + h);
    return true;
}

bool UIAtlas::Allocate(int w, int h, AtlasRegion& out) {
    out = {};
    if (w <= 0 || h <= 0) return false;
    int pw = w + 2, ph = h + 2;  // one clear pixel around each region
    if (pw > kPageSize || ph > kPageSize) {
        Log::Error("UI atlas: a " + std::to_string(w) + "x" + std::to_string(h) + " region does not fit a page");
        return false;
    }
    int x = 0, y = 0;
    int page = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (AllocateOn(pages_[i], pw, ph, x, y)) {
            page = static_cast<int>(i);
            break;
        }
    if (page < 0) {
        AddPage();
        page = static_cast<int>(pages_.size()) - 1;
        AllocateOn(pages_.back(), pw, ph, x, y);
    }
    out.page = page;
    out.x = x + 1;
    out.y = y + 1;
    out.w = w;
    out.h = h;
    const float inv = 1.0f / kPageSize;
    out.uv = {out.x * inv, out.y * inv, (out.x + w) * inv, (out.y + h) * inv};
    return true;
}

void UIAtlas::MarkDirty(Page& p, const AtlasRegion& r) {
    // With the clear rows above and below: filtering at a region's edge
    // reads them, and the renderer's copy holds only rows sent to it.
    const int y0 = std::max(r.y - 1, 0), y1 = std::min(r.y + r.h + 1, kPageSize);
    if (p.dirtyX1 <= p.dirtyX0) {
        p.dirtyX0 = r.x;
        p.dirtyY0 = y0;
        p.dirtyX1 = r.x + r.w;
        p.dirtyY1 = y1;
        return;
    }
    p.dirtyX0 = std::min(p.dirtyX0, r.x);
    p.dirtyY0 = std::min(p.dirtyY0, y0);
    p.dirtyX1 = std::max(p.dirtyX1, r.x + r.w);
    p.dirtyY1 = std::max(p.dirtyY1, y1);
}

void UIAtlas::WriteRGBA(const AtlasRegion& r, const uint8_t* rgba, int pitchBytes) {
    if (!r.Valid() || r.page >= PageCount()) return;
    Page& p = pages_[r.page];
    for (int row = 0; row < r.h; ++row)
        std::memcpy(p.pixels.get() + (static_cast<size_t>(r.y + row) * kPageSize + r.x) * 4, rgba + static_cast<size_t>(row) * pitchBytes,
                    static_cast<size_t>(r.w) * 4);
    MarkDirty(p, r);
}

void UIAtlas::WriteCoverage(const AtlasRegion& r, const uint8_t* coverage, int pitchBytes) {
    if (!r.Valid() || r.page >= PageCount()) return;
    Page& p = pages_[r.page];
    for (int row = 0; row < r.h; ++row) {
        uint8_t* dst = p.pixels.get() + (static_cast<size_t>(r.y + row) * kPageSize + r.x) * 4;
        const uint8_t* src = coverage + static_cast<size_t>(row) * pitchBytes;
        for (int col = 0; col < r.w; ++col) {
            dst[col * 4 + 0] = 255;
            dst[col * 4 + 1] = 255;
            dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
        }
    }
    MarkDirty(p, r);
}

int UIAtlas::TextureRowsFor(int usedRows) {
    // Powers of two: v scaled by the page height over the stored rows is
    // then exact, so a region samples the same texels at any size.
    int rows = kMinTextureRows;
    while (rows < usedRows && rows < kPageSize) rows *= 2;
    return rows;
}

int UIAtlas::TextureRows(int page) const {
    if (page < 0 || page >= PageCount() || !pages_[page].created) return 0;
    return pages_[page].textureRows;
}

TextureId UIAtlas::Texture(int page) const {
    if (page < 0 || page >= PageCount()) return 0;
    return pages_[page].texture;
}

void UIAtlas::Flush(IDraw2D& draw) {
    if (backend_ != draw.Draw2DId()) {
        // A new renderer knows none of our textures.
        backend_ = draw.Draw2DId();
        for (Page& p : pages_) {
            p.created = false;
            p.texture = 0;
        }
    }
    for (Page& p : pages_) {
        // The renderer's copy of a page stores only the rows from the top
        // that shelves reach (rounded up), growing with them: a page made
        // whole would be all resident there (16 MB) while most of it is
        // still unused. Made or grown, it is clear: the rows in use are
        // sent again.
        bool resend = false;
        if (!p.created) {
            p.textureRows = TextureRowsFor(p.nextY);
            p.texture = draw.CreatePartialTexture(kPageSize, kPageSize, p.textureRows, PixelFormat::RGBA8);
            p.created = true;
            resend = true;
            if (p.texture == 0) Log::Error("UI atlas: the renderer could not create a page texture");
        } else if (p.texture != 0 && p.nextY > p.textureRows) {
            int rows = TextureRowsFor(p.nextY);
            if (draw.ResizePartialTexture(p.texture, rows)) {
                p.textureRows = rows;
                resend = true;
            } else {
                Log::Error("UI atlas: the renderer could not grow a page texture");
            }
        }
        if (resend) {
            p.dirtyX0 = 0;
            p.dirtyY0 = 0;
            p.dirtyX1 = p.nextY > 0 ? kPageSize : 0;
            p.dirtyY1 = std::min(p.nextY, kPageSize);
        }
        p.dirtyY1 = std::min(p.dirtyY1, p.textureRows);
        if (p.dirtyX1 <= p.dirtyX0 || p.dirtyY1 <= p.dirtyY0 || p.texture == 0) continue;
        // Whole rows, which lie one after another in the page: no copy.
        int h = p.dirtyY1 - p.dirtyY0;
        draw.UpdateTexture(p.texture, 0, p.dirtyY0, kPageSize, h,
                           p.pixels.get() + static_cast<size_t>(p.dirtyY0) * kPageSize * 4);
        p.dirtyX1 = p.dirtyX0;
    }
}

}  // namespace engine
