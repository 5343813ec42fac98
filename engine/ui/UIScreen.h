#pragma once
// UIScreen: the screen size and safe area the UI lays out against.
//
// The size follows engine::Input::ScreenSize() until UISystem::Render (or a
// test) sets it. The safe area is the part of the screen free of notches and
// rounded corners, in pixels from the bottom left; on desktop it is the
// whole screen. Tests and the platform layer may set it.

#include "engine/ui/UIRect.h"

namespace engine {

class UIScreen {
public:
    // Screen size in pixels.
    static glm::vec2 Size();
    static void SetSize(glm::vec2 size);
    // Forget a set size and follow Input::ScreenSize() again.
    static void ClearSize();

    // Safe area in pixels (origin bottom left); the full screen unless set.
    static UIRect SafeArea();
    static void SetSafeArea(const UIRect& area);
    static void ClearSafeArea();

private:
    static inline bool hasSize_ = false;
    static inline glm::vec2 size_{0.0f};
    static inline bool hasSafeArea_ = false;
    static inline UIRect safeArea_{};
};

}  // namespace engine
