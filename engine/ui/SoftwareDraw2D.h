#pragma once
// SoftwareDraw2D: a CPU implementation of IDraw2D.
//
// Draws submitted lists straight into an RGBA framebuffer with bilinear
// sampling, straight-alpha blending and scissor clipping, exactly as the
// GL backend is meant to. Used for headless screenshots and tests, and as
// a reference to compare backends against.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"

namespace engine {

class SoftwareDraw2D : public IDraw2D {
public:
    SoftwareDraw2D(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Clear(const glm::vec4& color);
    // Vertical gradient background (top colour at the top row).
    void ClearGradient(const glm::vec4& top, const glm::vec4& bottom);
    // Pixel at (x, y) from the bottom left, RGBA in 0..1.
    glm::vec4 Pixel(int x, int y) const;
    // Writes the framebuffer as a PNG (top row first); false on failure.
    bool SavePng(const std::string& path) const;

    int SubmitCount() const { return submits_; }
    int DrawCallCount() const { return drawCalls_; }
    size_t TextureCount() const;
    // Rows a texture stores (its height unless made partial); 0 if unknown.
    int TextureRows(TextureId id) const;

    TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) override;
    TextureId CreatePartialTexture(int width, int height, int rows, PixelFormat format) override;
    bool ResizePartialTexture(TextureId id, int rows) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    void SubmitDrawList(const DrawList2D& list) override;

private:
    struct Texture {
        int w = 0, h = 0;
        int rows = 0;  // stored, from the top: h unless partial
        PixelFormat format = PixelFormat::RGBA8;
        std::vector<uint8_t> data;  // w x rows
        bool live = false;
    };
    glm::vec4 Sample(const Texture* t, float u, float v) const;
    void DrawTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Texture* tex, int x0, int y0, int x1, int y1);

    int width_, height_;
    std::vector<glm::vec4> fb_;  // row 0 is the bottom row
    std::vector<Texture> textures_;  // id - 1
    int submits_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
