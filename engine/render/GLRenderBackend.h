#pragma once
// GLRenderBackend: the OpenGL 3.3 core backend (through libepoxy).
//
// Needs a current GL 3.3 context (the platform's window, or a test's
// offscreen context) for its whole life; Init() compiles the programs and
// reports failure instead of drawing garbage.
//
// Per frame: shadow map (if the sun casts shadows) -> scene target at
// render scale, multisampled -> sky, opaque batches (instanced), the sea,
// transparent items back to front, lines/trails/particles -> resolve ->
// post pass (occlusion, depth of field, underwater grade) into the frame
// target at window size (or the window's framebuffer itself, when its size
// is known and matches) -> 2D overlay -> copy to the window's framebuffer
// (none when drawn there directly). CaptureFrame reads the frame target,
// drawing the frame again into it when it went straight to the window. Buffers keep their size
// between frames, so the draw loop does not allocate.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    // Compiles shaders and creates fixed resources; false with a message.
    bool Init(std::string* error = nullptr);
    // The GL_RENDERER string (tests print it).
    std::string DeviceName() const override;
    // The framebuffer the frame goes to (0 = the window). Given its size,
    // frames of exactly that size are drawn straight into it, which saves
    // a full-screen copy per frame; other sizes (and no size) go through
    // the own frame target and are copied at FinishFrame.
    void SetOutputFramebuffer(unsigned fbo, int width = 0, int height = 0);

    bool IsNull() const override { return false; }
    void RenderScene(const Scene& scene, int width, int height) override;
    void FinishFrame() override;
    bool CaptureFrame(ImageRGBA& out, int superSize = 1, std::string* error = nullptr) override;

    TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) override;
    TextureId CreatePartialTexture(int width, int height, int rows, PixelFormat format) override;
    bool ResizePartialTexture(TextureId id, int rows) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    void SubmitDrawList(const DrawList2D& list) override;

    // Test aid: the sea writes its height instead of its colour (red =
    // floor(v), green = fract(v) of v = ((y - rest) / 4 + 0.5) * 255).
    void SetDebugWaterHeight(bool on);

    // Reads a rectangle of the last frame (rows top to bottom); a frame
    // drawn straight into the output is readable until it is presented.
    bool ReadPixels(int x, int yFromTop, int w, int h, std::vector<uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    unsigned outputFbo_ = 0;
};

}  // namespace engine
