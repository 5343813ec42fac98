#pragma once
// RenderBackend: draws a scene each frame. Two implementations: the GL 3.3
// backend (GLRenderBackend) and the null backend (NullRenderBackend), which
// records what would be drawn and draws nothing (headless runs, tests).
//
// A frame: RenderScene (3D and post-processing), then any number of
// SubmitDrawList calls (the 2D overlay, drawn in submission order), then
// FinishFrame, which draws the overlay and presents the frame to the
// window's framebuffer (swapping is the platform's job). CaptureFrame reads
// the last finished frame back, optionally re-rendered at a super-size
// factor.
//
// Current() is the backend of the running app (or a test), for code that
// needs to create textures.

#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderList.h"

namespace engine {

class Scene;

class RenderBackend : public IDraw2D {
public:
    ~RenderBackend() override;

    virtual bool IsNull() const = 0;
    // The device that draws (GL_RENDERER for GL; empty for the null backend).
    virtual std::string DeviceName() const { return {}; }
    // A software rasteriser or a similarly weak device, where every pixel's
    // shader runs on the CPU: llvmpipe, softpipe, swrast, SwiftShader,
    // Microsoft's basic render driver, the generic GDI renderer.
    static bool IsWeakDevice(const std::string& deviceName);
    virtual void RenderScene(const Scene& scene, int width, int height) = 0;
    virtual void FinishFrame() = 0;
    // Last finished frame, RGBA rows top to bottom; superSize >= 1 renders it
    // again at that multiple of the size. False (with *error) when there is
    // nothing to read (null backend, no frame yet).
    virtual bool CaptureFrame(ImageRGBA& out, int superSize = 1, std::string* error = nullptr) = 0;

    // What the last RenderScene collected (draw lists, counts).
    const RenderList& LastFrame() const { return list_; }
    const FrameStats& Stats() const { return list_.stats; }

    static RenderBackend* Current() { return current_; }
    static void SetCurrent(RenderBackend* b) { current_ = b; }

protected:
    RenderList list_;

private:
    static inline RenderBackend* current_ = nullptr;
};

}  // namespace engine
