#pragma once
// LookShot: real frames of the game scene under SDL's offscreen GL driver
// for the look-and-feel tests, and the checks they share.
//
//   test::LookShot shot(1920, 1080);
//   if (!shot.Ready()) GTEST_SKIP() << shot.Why();
//   engine::ImageRGBA frame = shot.Take(g.Scene(), docs + "/busy-hud.png");
//
// The pictures go to BRINEVALE_DOCS_DIR (the build tree unless the docs are
// being updated); set BRINEVALE_LOOK_SHOT to a folder to keep every frame.

#include <cstdlib>
#include <memory>
#include <string>

#include "Ocean/OceanWaves.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"

namespace test {

class LookShot {
public:
    LookShot(int width, int height) : w_(width), h_(height) {
        engine::RenderQuality::Reset();
        gl_ = engine::OffscreenGL::Create(width, height, &why_);
        if (gl_ && !backend_.Init(&why_)) gl_.reset();
    }
    ~LookShot() { engine::UIAtlas::I().ForgetRenderer(&backend_); }
    LookShot(const LookShot&) = delete;
    LookShot& operator=(const LookShot&) = delete;
    bool Ready() const { return gl_ != nullptr; }
    const std::string& Why() const { return why_; }

    // Renders the scene and its interface; writes the frame to `path` when
    // given.
    engine::ImageRGBA Take(engine::Scene& scene, const std::string& path = {}) {
        game::OceanWaves::PushToShaders();
        backend_.RenderScene(scene, w_, h_);
        engine::UISystem::Render(scene, backend_, w_, h_);
        backend_.FinishFrame();
        engine::ImageRGBA frame;
        backend_.CaptureFrame(frame, 1, &why_);
        if (!path.empty()) frame.WritePng(path, &why_);
        return frame;
    }
    // A frame kept only for looking at (BRINEVALE_LOOK_SHOT).
    void Keep(engine::Scene& scene, const std::string& name) {
        if (const char* dir = std::getenv("BRINEVALE_LOOK_SHOT")) Take(scene, std::string(dir) + "/" + name + ".png");
    }

    // What the last frame drew (items left out behind the storeys, ...).
    const engine::FrameStats& Stats() const { return backend_.Stats(); }

    static std::string Docs(const std::string& file) { return std::string(BRINEVALE_DOCS_DIR) + "/" + file; }

private:
    int w_, h_;
    std::string why_;
    std::unique_ptr<engine::OffscreenGL> gl_;
    engine::GLRenderBackend backend_;
};

}  // namespace test
