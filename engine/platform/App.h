#pragma once
// App: the frame loop of the desktop player and of headless runs.
//
// Windowed: an SDL2 window (resizable; F11 or Alt+Enter toggles full
// screen) with a GL 3.3 context and the GL renderer. Headless: no window,
// no GL, the null renderer, fixed 1/60 s frames. With no display, SDL
// falls back to its "offscreen" driver, which still gives real GL frames.
//
// One frame (StepFrame), in order:
//   events -> Input::BeginFrame -> Time::BeginFrame(dt) -> Scheduler::Tick
//   -> frame hooks -> Scene::Tick -> render the 3D scene -> overlay hooks
//   (2D draw lists) -> finish and present.
// Losing focus or minimising sends Scene::SendApplicationPause(true);
// coming back sends false; with SetRunInBackground(true) the app keeps
// running (and at full rate) while in the background. Quitting (window closed, RequestQuit, the frame
// limit) sends pause(true) once if not paused, then SendApplicationQuit,
// then the shutdown hooks run and the scene is cleared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/DrawList2D.h"

struct SDL_Window;

namespace engine {

class Scene;
class RenderBackend;

struct AppConfig {
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Brinevale";
    // Quit after this many frames (<= 0: run until closed).
    int maxFrames = 0;
    // Frame time for every frame instead of measured real time (> 0).
    // Headless runs use 1/60 unless told otherwise.
    float fixedDeltaTime = 0.0f;
};

class App {
public:
    explicit App(Scene& scene);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window and GL context (or the null renderer when headless).
    // False with a message when the platform cannot be brought up.
    // Init is OpenWindow then StartRenderer.
    bool Init(const AppConfig& config, std::string* error = nullptr);
    // The two steps of Init. OpenWindow touches only the platform (SDL, the
    // GL driver), nothing of the engine's, so it may run while a helper
    // thread builds the scene (Scene::BeginLoad); StartRenderer then makes
    // the renderer and installs it as RenderBackend::Current().
    bool OpenWindow(const AppConfig& config, std::string* error = nullptr);
    bool StartRenderer(std::string* error = nullptr);
    // Runs frames until quit is requested or the frame limit is reached
    // (does not shut down: capture the last frame first if wanted).
    void Run();
    // One frame with the given frame time, without waiting.
    void StepFrame(float dt);
    // Quit callbacks, shutdown hooks, scene teardown, window close.
    // Runs once; the destructor calls it too.
    void Shutdown();

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool Paused() const { return paused_; }
    int FramesRun() const { return framesRun_; }

    // Hooks, so other modules join the frame without the platform knowing them.
    using Hook = std::function<void()>;
    using OverlayHook = std::function<void(IDraw2D&, int width, int height)>;
    // Before the scene's frame (after the async scheduler).
    void AddFrameHook(Hook h) { frameHooks_.push_back(std::move(h)); }
    // After the 3D scene is rendered: submit 2D draw lists here.
    void AddOverlayHook(OverlayHook h) { overlayHooks_.push_back(std::move(h)); }
    // After the frame is presented.
    void AddEndOfFrameHook(Hook h) { endHooks_.push_back(std::move(h)); }
    // At shutdown, after the quit callbacks and before the scene is cleared.
    void AddShutdownHook(Hook h) { shutdownHooks_.push_back(std::move(h)); }

    // The renderer (valid after Init).
    RenderBackend& Renderer() { return *backend_; }
    bool Headless() const { return config_.headless; }
    // Drawable size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Window* Window() const { return window_; }
    void SetFullscreen(bool on);
    // Frame time of every following frame (> 0), or back to measured real
    // time (<= 0; headless runs keep their fixed 1/60).
    void SetFixedDeltaTime(float dt);
    bool Fullscreen() const { return fullscreen_; }
    // Whether frames are drawn (on by default). Off, the scene still runs
    // every frame but nothing is rendered or presented: an automated run
    // draws only the frames it captures.
    void SetDrawFrames(bool on) { drawFrames_ = on; }
    bool DrawFrames() const { return drawFrames_; }
    // Keep running, unpaused, while the window has no focus or is
    // minimised (automation runs); switching it on resumes a paused app.
    void SetRunInBackground(bool on);
    bool RunInBackground() const { return runInBackground_; }

private:
    void PumpEvents();
    void SetPaused(bool paused);
    void ApplyDisplaySettings();
    void UpdateSize();

    Scene& scene_;
    AppConfig config_;
    std::unique_ptr<RenderBackend> backend_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool sdlVideo_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool runInBackground_ = false;
    bool shutDown_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    uint32_t displayRequest_ = 0;
    int width_ = 0;
    int height_ = 0;
    int framesRun_ = 0;
    bool drawFrames_ = true;
    double lastTime_ = 0.0;
    std::vector<Hook> frameHooks_;
    std::vector<OverlayHook> overlayHooks_;
    std::vector<Hook> endHooks_;
    std::vector<Hook> shutdownHooks_;
    // Touches in progress: SDL finger ids and positions.
    std::vector<std::pair<long long, glm::vec2>> touches_;
};

}  // namespace engine
