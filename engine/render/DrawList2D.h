#pragma once
// DrawList2D: screen-space textured triangles, the contract between the UI
// toolkit (which fills it) and the renderer backends (which draw it after
// the 3D scene, in list order).
//
// Coordinates are in window pixels, origin at the bottom left, y up.
// Colours are straight (not premultiplied) RGBA in 0..1, multiplied with the
// texture sample; alpha blending is "src alpha, one minus src alpha".
// Texture 0 means a plain white texel, so untextured quads need no atlas.

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// A texture the renderer owns; 0 is the built-in white texel.
using TextureId = uint32_t;

enum class PixelFormat : uint8_t {
    R8,     // one channel, sampled as (1, 1, 1, r): glyph coverage
    RGBA8,  // straight-alpha colour
};

struct Vertex2D {
    float x, y;      // pixels, origin bottom left
    float u, v;      // texture coordinates, v = 0 at the top row of the image
    float r, g, b, a;
};

struct DrawCmd2D {
    TextureId texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor in pixels (x, y from the bottom left, width, height);
    // width < 0 means no clipping.
    float clipX = 0, clipY = 0, clipW = -1, clipH = -1;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// What the UI needs from a renderer backend: textures for atlases and a way
// to draw a list. Both the GL backend and the null backend implement it.
class IDraw2D {
public:
    virtual ~IDraw2D() = default;
    // Data rows run top to bottom; returns 0 on failure.
    virtual TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) = 0;
    // A texture of width x height of which only the top `rows` rows are
    // stored for now, clear: texture coordinates in draw lists still span
    // the whole height, and draws must sample only the stored rows. For an
    // image that fills from the top (an atlas), so the rows it does not use
    // yet cost no memory. Returns 0 on failure.
    virtual TextureId CreatePartialTexture(int width, int height, int rows, PixelFormat format) = 0;
    // Stores `rows` rows of such a texture from now on (at most its height);
    // every row is clear again afterwards, so the caller sends the rows in
    // use again. False on failure (the texture is left as it was).
    virtual bool ResizePartialTexture(TextureId id, int rows) = 0;
    // Replaces a rectangle of a texture (rows top to bottom; within the
    // stored rows).
    virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // Queues a list to draw over the 3D frame being rendered.
    virtual void SubmitDrawList(const DrawList2D& list) = 0;

    // Tells renderers apart even when a new one takes the address of one
    // that was destroyed (its textures went with it).
    uint64_t Draw2DId() const { return draw2DId_; }

private:
    static inline std::atomic<uint64_t> nextDraw2DId_{1};
    uint64_t draw2DId_ = nextDraw2DId_++;
};

}  // namespace engine
