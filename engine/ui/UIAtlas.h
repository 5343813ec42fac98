#pragma once
// UIAtlas: the one texture atlas every UI element draws from.
//
// Glyphs (white with coverage in alpha), icons and sprites share RGBA pages
// of 2048 x 2048, and page 0 holds a white block for plain shapes, so a
// whole canvas usually draws with a single texture and a single draw call.
// Pixels live on the CPU; Flush uploads the rows that changed since the last
// flush to the renderer (creating the textures empty on first use, and
// again if the renderer changes, then sending the rows in use). A page's
// pixels are mapped zero memory, so the part no region has touched yet costs
// no resident memory here, and the renderer's copy stores only the rows
// from the top that regions reach, growing with them (texture coordinates
// stay those of the whole page). Regions are packed along a skyline (each
// where it ends highest) with a one-pixel clear border, and never move or
// get freed while the process runs.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/ui/SkylinePacker.h"

namespace engine {

struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y from the top row
    glm::vec4 uv{0.0f};              // u0, v0 (top), u1, v1 (bottom)
    bool Valid() const { return page >= 0; }
};

class UIAtlas {
public:
    static constexpr int kPageSize = 2048;

    static UIAtlas& I();

    // Reserves w x h pixels; false (with a logged error) for a region larger
    // than a page.
    bool Allocate(int w, int h, AtlasRegion& out);
    // Fills a region: straight RGBA rows, or one coverage byte per pixel
    // stored as white with that alpha. Rows run top to bottom.
    void WriteRGBA(const AtlasRegion& r, const uint8_t* rgba, int pitchBytes);
    void WriteCoverage(const AtlasRegion& r, const uint8_t* coverage, int pitchBytes);

    // Texture coordinate of a white texel on page 0.
    glm::vec2 WhiteUV() const { return whiteUV_; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // kPageSize x kPageSize RGBA rows, top to bottom.
    const uint8_t* PagePixels(int page) const { return pages_[page].pixels.get(); }
    // Renderer texture of a page (valid after Flush).
    TextureId Texture(int page) const;
    // Rows from the top the renderer's copy of a page stores (after Flush;
    // 0 before): a power of two covering the regions, at least
    // kMinTextureRows.
    int TextureRows(int page) const;
    static constexpr int kMinTextureRows = 64;
    // Uploads dirty regions (rows top to bottom) to the renderer.
    void Flush(IDraw2D& draw);
    // A renderer going away: the next Flush uploads every page again. (A
    // new renderer is told apart by its Draw2DId, whatever its address.)
    void ForgetRenderer(const IDraw2D* draw) {
        if (draw && backend_ == draw->Draw2DId()) backend_ = 0;
    }

private:
    UIAtlas();
    struct PixelsDeleter {
        void operator()(uint8_t* p) const;
    };
    struct Page {
        std::unique_ptr<uint8_t, PixelsDeleter> pixels;
        SkylinePacker packer{kPageSize, kPageSize};
        int nextY = 0;               // rows in use from the top
        TextureId texture = 0;
        int textureRows = 0;  // rows the renderer's copy stores
        bool created = false;
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // empty when x1 <= x0
    };
    bool AllocateOn(Page& p, int w, int h, int& x, int& y);
    static int TextureRowsFor(int usedRows);
    void MarkDirty(Page& p, const AtlasRegion& r);
    Page& AddPage();

    std::vector<Page> pages_;
    glm::vec2 whiteUV_{0.0f};
    uint64_t backend_ = 0;  // Draw2DId of the renderer holding the pages
};

}  // namespace engine
