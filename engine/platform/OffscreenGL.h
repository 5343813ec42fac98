#pragma once
// OffscreenGL: a real OpenGL 3.3 core context without a window on screen,
// for tests and tools. It asks SDL for the "offscreen" video driver (EGL;
// llvmpipe renders real frames) unless SDL_VIDEODRIVER already names one,
// creates a hidden window of the given size and makes its context current.
//
//   std::string why;
//   auto gl = engine::OffscreenGL::Create(320, 180, &why);
//   if (!gl) GTEST_SKIP() << "no GL: " << why;
//   engine::GLRenderBackend r; r.Init();

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class OffscreenGL {
public:
    static std::unique_ptr<OffscreenGL> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    SDL_Window* Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void MakeCurrent();

private:
    OffscreenGL() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
