/*
 * Runs the frame loop over an SDL window and a GL renderer, or over the null renderer without a
 * window when headless. OpenWindow comes before StartRenderer, which makes the backend; until
 * there is one, StepFrame and Run return at once. Each step pumps events into Input, advances Time
 * and the Scheduler, ticks the scene, then draws and presents. Quitting is a flag that Run checks
 * between frames, and the teardown itself waits for Shutdown.
 */
#include "engine/platform/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQuality.h"

namespace engine {
namespace {

bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_w: out = Key::W; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        // Needs the F keys of Key to be declared in a row, as SDL's are: F5 is SDLK_F1 + 4 and so
        // becomes Key::F1 + 4.
        out = static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
        return true;
    }
    return false;
}

}  // namespace

App::App(Scene& scene) : scene_(scene) {}

App::~App() { Shutdown(); }

void App::SetFixedDeltaTime(float dt) {
    if (dt > 0.0f) config_.fixedDeltaTime = dt;
    else config_.fixedDeltaTime = config_.headless ? 1.0f / 60.0f : 0.0f;
}

bool App::Init(const AppConfig& config, std::string* error) {
    return OpenWindow(config, error) && StartRenderer(error);
}

bool App::OpenWindow(const AppConfig& config, std::string* error) {
    config_ = config;
    width_ = std::max(config.width, 1);
    height_ = std::max(config.height, 1);
    if (config_.headless) return true;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    // Set as soon as the subsystem is up, so Shutdown closes it even if the window or the context
    // then fails.
    sdlVideo_ = true;
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own targets
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) return fail("cannot open a window");
    fullscreen_ = config_.fullscreen;
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) return fail("cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
    return true;
}

bool App::StartRenderer(std::string* error) {
    if (config_.headless) {
        if (config_.fixedDeltaTime <= 0.0f) config_.fixedDeltaTime = 1.0f / 60.0f;
        backend_ = std::make_unique<NullRenderBackend>();
        RenderBackend::SetCurrent(backend_.get());
        Input::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
        lastTime_ = Time::RealtimeSinceStartup();
        return true;
    }
    if (!glContext_) {
        if (error) *error = "renderer: no window (OpenWindow first)";
        return false;
    }
    // The swap interval acts on the context current on this thread, the one OpenWindow made
    // current.
    vsync_ = RenderQuality::I().vsync;
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    auto gl = std::make_unique<GLRenderBackend>();
    std::string why;
    if (!gl->Init(&why)) {
        if (error) *error = "renderer: " + why;
        return false;
    }
    Log::Info(std::string("renderer: ") + gl->DeviceName() + " (video driver " + SDL_GetCurrentVideoDriver() + ")");
    backend_ = std::move(gl);
    RenderBackend::SetCurrent(backend_.get());
    // Takes the present request as already served, so ApplyDisplaySettings acts only when the
    // number changes later.
    displayRequest_ = RenderQuality::I().displayRequest;
    UpdateSize();
    lastTime_ = Time::RealtimeSinceStartup();
    return true;
}

void App::UpdateSize() {
    if (window_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // An empty drawable size is ignored, so width_ and height_ stay at 1 or more and the scale
        // factors in PumpEvents stay usable.
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
    Input::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

void App::SetFullscreen(bool on) {
    fullscreen_ = on;
    // Keep the graphics options' view of the mode in step (not a new request).
    RenderQuality::I().displayMode = on ? DisplayMode::BorderlessFullscreen : DisplayMode::Windowed;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

void App::ApplyDisplaySettings() {
    RenderQuality& q = RenderQuality::I();
    if (window_ && q.vsync != vsync_) {
        vsync_ = q.vsync;
        SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    }
    // The mode is applied only when the request number changes, not when displayMode does. That is
    // why SetFullscreen can write displayMode without the mode being set a second time here.
    if (q.displayRequest == displayRequest_) return;
    displayRequest_ = q.displayRequest;
    if (!window_) return;
    switch (q.displayMode) {
    case DisplayMode::ExclusiveFullscreen: {
        SDL_DisplayMode mode;
        // Starts from the window's present mode so that only the size is replaced and the format
        // and refresh rate still guide the match. If the display has no mode large enough, the
        // earlier mode stays in force.
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0) {
            mode.w = q.displayWidth;
            mode.h = q.displayHeight;
            SDL_DisplayMode closest;
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
        fullscreen_ = true;
        break;
    }
    case DisplayMode::BorderlessFullscreen:
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullscreen_ = true;
        break;
    case DisplayMode::Windowed:
        SDL_SetWindowFullscreen(window_, 0);
        if (q.displayWidth > 0 && q.displayHeight > 0) SDL_SetWindowSize(window_, q.displayWidth, q.displayHeight);
        fullscreen_ = false;
        break;
    }
    UpdateSize();
}

void App::SetPaused(bool paused) {
    // PumpEvents calls this every frame, so this test is what limits the scene to one message per
    // change. Input is reset on entering the pause only, before the scene hears of it.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) Input::Reset();
    scene_.SendApplicationPause(paused);
}

void App::PumpEvents() {
    if (!sdlVideo_) return;
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // On a high-density display a 1280x720 window may have a 2560x1440 drawable, giving factors of
    // 2: the window point (100, 50) becomes the pixel (200, 1340).
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(winW, 1));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(winH, 1));
    // Window points (origin top left) to drawable pixels (origin bottom left).
    auto toScreen = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
    };
    bool touchesChanged = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
            case SDL_WINDOWEVENT_CLOSE: quitRequested_ = true; break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. They are skipped here and
            // for buttons because the finger events below already carry them.
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedPointer(toScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedPointer(toScreen(e.button.x, e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) Input::FeedMouseButton(MouseButton::Left, down);
            else if (e.button.button == SDL_BUTTON_RIGHT) Input::FeedMouseButton(MouseButton::Right, down);
            else if (e.button.button == SDL_BUTTON_MIDDLE) Input::FeedMouseButton(MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float steps = e.wheel.preciseY;
            // With flipped scrolling SDL reports the opposite sign, so this makes the same steps
            // mean the same direction either way.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            Input::FeedWheel(steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            long long id = static_cast<long long>(e.tfinger.fingerId);
            // Finger positions run from 0 to 1 with y downwards: y 0.25 on a drawable 720 pixels
            // high becomes 540 from the bottom.
            glm::vec2 p(e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_));
            auto it = std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t.first == id; });
            if (e.type == SDL_FINGERUP) {
                if (it != touches_.end()) touches_.erase(it);
            } else if (it != touches_.end()) {
                it->second = p;
            } else if (touches_.size() < 10) {
                // Ten touches at most, the size of pos below. An eleventh finger is left out until
                // another lifts, and then joins on its next motion.
                touches_.push_back({id, p});
            }
            touchesChanged = true;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            // Repeats are excluded so that holding the keys does not keep toggling. The break
            // keeps the key-down from Input, though the matching key-up still goes through.
            if (down && !e.key.repeat &&
                (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                SetFullscreen(!fullscreen_);
                break;
            }
            Key key;
            if (MapKey(k, key) && !e.key.repeat) Input::FeedKey(key, down);
            break;
        }
        default: break;
        }
    }
    // The whole list is fed once, after the queue is empty, so Input gets only the final
    // positions. Lifting the last finger feeds a count of 0.
    if (touchesChanged) {
        glm::vec2 pos[10];
        for (size_t i = 0; i < touches_.size(); ++i) pos[i] = touches_[i].second;
        Input::FeedTouches(static_cast<int>(touches_.size()), pos);
    }
    // Decided after all events are read, so focus lost and regained within one pump causes no
    // pause.
    SetPaused(!runInBackground_ && (!focused_ || minimised_));
}

void App::SetRunInBackground(bool on) {
    runInBackground_ = on;
    // The focus and minimised flags are tracked even while this is on, so switching it off pauses
    // at once if the window is already in the background. Headless runs have no such state and are
    // left alone.
    if (on) SetPaused(false);
    else if (sdlVideo_) SetPaused(!focused_ || minimised_);
}

void App::StepFrame(float dt) {
    // Does not look at paused_: a paused app still steps and draws whole frames, and only Run
    // slows them down.
    if (shutDown_ || !backend_) return;
    PumpEvents();
    ApplyDisplaySettings();
    Input::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    Input::BeginFrame();
    Time::BeginFrame(dt);
    Scheduler::Tick();
    // A hook must not add to the list being walked, as push_back may move the elements under the
    // loop.
    for (auto& h : frameHooks_) h();
    scene_.Tick();
    if (drawFrames_) {
        // The window's drawable is the frame's size: drawn into directly.
        if (auto* gl = window_ ? dynamic_cast<GLRenderBackend*>(backend_.get()) : nullptr) gl->SetOutputFramebuffer(0, width_, height_);
        backend_->RenderScene(scene_, width_, height_);
        for (auto& h : overlayHooks_) h(*backend_, width_, height_);
        backend_->FinishFrame();
        if (window_) SDL_GL_SwapWindow(window_);
    }
    // These hooks and the count also run for frames that are not drawn, so maxFrames limits frames
    // stepped, not frames presented. With a limit of 3, the third step sets the flag and Run
    // starts no fourth.
    for (auto& h : endHooks_) h();
    ++framesRun_;
    if (config_.maxFrames > 0 && framesRun_ >= config_.maxFrames) quitRequested_ = true;
}

void App::Run() {
    if (!backend_) return;
    // Restarts the measurement, so time spent between StartRenderer and Run does not land in the
    // first frame.
    lastTime_ = Time::RealtimeSinceStartup();
    while (!quitRequested_ && !shutDown_) {
        double now = Time::RealtimeSinceStartup();
        float dt = config_.fixedDeltaTime > 0.0f ? config_.fixedDeltaTime : static_cast<float>(now - lastTime_);
        lastTime_ = now;
        StepFrame(dt < 0.0f ? 0.0f : dt);
        // Frame-rate cap (real runs only): sleep off what is left of the frame.
        int cap = Time::TargetFrameRate();
        if (config_.fixedDeltaTime <= 0.0f) {
            // With a cap of 60 the target is about 16.7 ms; a frame that took 10 ms then sleeps 6
            // ms, as the cast drops the fraction. Without a cap the target is 0 and an unpaused
            // loop does not sleep.
            double target = cap > 0 ? 1.0 / cap : 0.0;
            // A paused (minimised, unfocused) window idles at about 10 frames a second.
            if (paused_) target = std::max(target, 0.1);
            double spent = Time::RealtimeSinceStartup() - now;
            if (target > spent) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
}

void App::Shutdown() {
    if (shutDown_) return;
    // Set before any callback runs, so a hook that calls Shutdown or StepFrame returns at once
    // instead of starting over.
    shutDown_ = true;
    // Without a backend the renderer never started, so the scene gets no pause or quit message and
    // is not cleared here.
    if (backend_) {
        // As a player quitting: the game sees the app go to the background, then quit.
        if (!paused_) {
            paused_ = true;
            scene_.SendApplicationPause(true);
        }
        scene_.SendApplicationQuit();
        for (auto& h : shutdownHooks_) h();
        // Cleared while the backend and its context still exist, so objects going away with the
        // scene can still reach the renderer.
        scene_.Clear();
        Scheduler::Clear();
    }
    // Another backend may have been installed since, and that one is left in place.
    if (RenderBackend::Current() == backend_.get()) RenderBackend::SetCurrent(nullptr);
    backend_.reset();  // GL objects go while the context still exists
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    glContext_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
}

}  // namespace engine
