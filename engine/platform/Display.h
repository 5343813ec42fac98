#pragma once
// Display: what the screen offers, for the graphics options' resolution
// list and window-mode choice. Answers from SDL while a window exists;
// headless and before start-up it reports the app's own frame size as the
// only mode.

#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/RenderQuality.h"

namespace engine {

class Display {
public:
    // Distinct full-screen sizes of the window's display, largest first.
    static std::vector<glm::ivec2> SupportedResolutions();
    // The desktop size of the main display.
    static glm::ivec2 DesktopSize();
    // The window's current mode (windowed, borderless or exclusive).
    static DisplayMode CurrentMode();
    // False headless and in tests without a window.
    static bool HasWindow();
};

}  // namespace engine
