/*
 * Builds a hidden SDL window with a current OpenGL 3.3 core context. Create fills the object step
 * by step, and an early return destroys it, which frees just the parts made so far.
 */
#include "engine/platform/OffscreenGL.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine {

std::unique_ptr<OffscreenGL> OffscreenGL::Create(int width, int height, std::string* error) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once video is up, since the destructor ends with the matching SDL_QuitSubSystem.
    std::unique_ptr<OffscreenGL> gl(new OffscreenGL());
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    gl->width_ = width;
    gl->height_ = height;
    gl->window_ = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl->window_) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (!gl->context_) {
        if (error) *error = std::string("GL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    gl->MakeCurrent();
    // The version query needs a current context, hence MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "the context is older than OpenGL 3.3";
        return nullptr;
    }
    return gl;
}

void OffscreenGL::MakeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

OffscreenGL::~OffscreenGL() {
    // The context goes before its window, and video last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
