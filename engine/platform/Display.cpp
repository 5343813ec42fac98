/*
 * Answers questions about the screen through the SDL window of the process, looked up afresh on
 * each call because no state is kept here. With no window, or when SDL reports nothing usable,
 * sizes fall back to the frame size from Input and the mode to windowed.
 */
#include "engine/platform/Display.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {
namespace {
SDL_Window* AppWindow() {
    // Before video start-up there is no window to look for, so the search is skipped.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // The player has one window; take the first that exists.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}
glm::ivec2 FrameSize() {
    glm::vec2 s = Input::ScreenSize();
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}
}  // namespace

bool Display::HasWindow() { return AppWindow() != nullptr; }

std::vector<glm::ivec2> Display::SupportedResolutions() {
    std::vector<glm::ivec2> out;
    SDL_Window* w = AppWindow();
    int display = w ? SDL_GetWindowDisplayIndex(w) : -1;
    if (display >= 0) {
        int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            // A mode SDL cannot describe is skipped.
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            glm::ivec2 s(m.w, m.h);
            // SDL lists a size once per refresh rate, so 1920x1080 at 60 and 144 Hz must become
            // one entry.
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
    }
    if (out.empty()) out.push_back(FrameSize());
    std::sort(out.begin(), out.end(), [](const glm::ivec2& a, const glm::ivec2& b) {
        return a.x != b.x ? a.x > b.x : a.y > b.y;
    });
    return out;
}

glm::ivec2 Display::DesktopSize() {
    SDL_Window* w = AppWindow();
    SDL_DisplayMode m;
    // An unknown display (-1) becomes display 0.
    if (w && SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(w), 0), &m) == 0) return {m.w, m.h};
    return FrameSize();
}

DisplayMode Display::CurrentMode() {
    SDL_Window* w = AppWindow();
    if (!w) return DisplayMode::Windowed;
    Uint32 f = SDL_GetWindowFlags(w);
    // The desktop flag contains the plain fullscreen bit, so it must be tested first.
    if ((f & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return DisplayMode::BorderlessFullscreen;
    if (f & SDL_WINDOW_FULLSCREEN) return DisplayMode::ExclusiveFullscreen;
    return DisplayMode::Windowed;
}

}  // namespace engine
